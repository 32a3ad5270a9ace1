// The window kit's shared vocabulary: the window-message numbers its windows keep, the style
// bits, and the event and notification records that travel between controls and windows.
#pragma once

#include <QPoint>
#include <QString>

#include <cstdint>

namespace Tolv_DuiLib {

class CControlUI;

using LRESULT = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using UINT = unsigned;

// Messages to CWindowWnd::HandleMessage, under their usual numbers.
enum : UINT {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_CLOSE = 0x0010,
    WM_SHOWWINDOW = 0x0018,
    WM_SETCURSOR = 0x0020,
    WM_NCCALCSIZE = 0x0083,
    WM_NCHITTEST = 0x0084,
    WM_NCACTIVATE = 0x0086,
    WM_NCLBUTTONDOWN = 0x00A1,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_MOUSEWHEEL = 0x020A,
    WM_MOUSELEAVE = 0x02A3,
    WM_USER = 0x0400,
};

enum : WPARAM { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
enum : WPARAM {
    SC_SIZE = 0xF000,
    SC_MOVE = 0xF010,
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_RESTORE = 0xF120
};
enum : LRESULT {
    HTNOWHERE = 0,
    HTCLIENT = 1,
    HTCAPTION = 2,
    HTLEFT = 10,
    HTRIGHT = 11,
    HTTOP = 12,
    HTTOPLEFT = 13,
    HTTOPRIGHT = 14,
    HTBOTTOM = 15,
    HTBOTTOMLEFT = 16,
    HTBOTTOMRIGHT = 17
};

// Window style bits. The clip bits are kept in the style word and change nothing in painting.
enum : std::uint32_t {
    WS_OVERLAPPED = 0x00000000,
    WS_MAXIMIZEBOX = 0x00010000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_THICKFRAME = 0x00040000,
    WS_SYSMENU = 0x00080000,
    WS_CAPTION = 0x00C00000,
    WS_CLIPCHILDREN = 0x02000000,
    WS_CLIPSIBLINGS = 0x04000000,
    WS_VISIBLE = 0x10000000,
    WS_POPUP = 0x80000000,
    WS_CHILD = 0x40000000,
    WS_OVERLAPPEDWINDOW = 0x00CF0000,
};
enum : std::uint32_t { WS_EX_TOPMOST = 0x00000008, WS_EX_LAYERED = 0x00080000 };

// Virtual-key codes the kit produces from Qt keys.
enum : WPARAM {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_DELETE = 0x2E,
    VK_F1 = 0x70
};

// Events a window hands to its controls (CControlUI::DoEvent).
enum EventType {
    UIEVENT_MOUSEMOVE,
    UIEVENT_MOUSELEAVE,
    UIEVENT_MOUSEENTER,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
    UIEVENT_DBLCLICK,
    UIEVENT_SCROLLWHEEL,
    UIEVENT_KEYDOWN,
    UIEVENT_SETFOCUS,
    UIEVENT_KILLFOCUS,
    UIEVENT_TIMER,
    UIEVENT_SETCURSOR,
    UIEVENT_NOTIFY, // a control's own signal to itself, for controls that define one
};

struct TEventUI
{
    EventType Type = UIEVENT_MOUSEMOVE;
    CControlUI *pSender = nullptr;
    std::uint64_t dwTimestamp = 0;
    QPoint ptMouse;
    WPARAM chKey = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A control's notification to its window's notifiers ("click", "selectchanged", ...).
struct TNotifyUI
{
    QString sType;
    QString sVirtualWnd; // the page (virtualwnd) the sender sits in, if any
    CControlUI *pSender = nullptr;
    std::uint64_t dwTimestamp = 0;
    QPoint ptMouse;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class INotifyUI
{
public:
    virtual ~INotifyUI() = default;
    virtual void Notify(TNotifyUI &msg) = 0;
};

// The lParam of mouse messages: x in the low word, y in the high word, both signed.
inline LPARAM MakePointParam(QPoint p)
{
    return LPARAM(
        (std::uint32_t(std::uint16_t(p.x())) | (std::uint32_t(std::uint16_t(p.y())) << 16)));
}
inline QPoint PointFromParam(LPARAM l)
{
    return QPoint(std::int16_t(l & 0xFFFF), std::int16_t((l >> 16) & 0xFFFF));
}

// Asserts that the caller runs on the GUI thread; windows and timers live only there.
void AssertGuiThread();

} // namespace Tolv_DuiLib
