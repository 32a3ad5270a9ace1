// Windows' windows and window messages, for C++ and Qt code: the message bus of components/ipc.
//
// Stands in for CreateWindowEx (top-level, child and message-only windows), DestroyWindow,
// FindWindow/FindWindowEx, IsWindow, GetWindowThreadProcessId, GetAncestor(GA_ROOTOWNER),
// EnumWindows, PostMessage, SendMessageTimeout, ReplyMessage, DefWindowProc and the message loop.
// The Windows types, message numbers and last-error codes are kept: ERROR_ACCESS_DENIED (5),
// ERROR_INVALID_WINDOW_HANDLE (1400), ERROR_TIMEOUT (1460), ERROR_NOT_ENOUGH_QUOTA (1816, a full
// message queue), plus ERROR_BAD_ENVIRONMENT (10) for an unusable runtime folder,
// ERROR_INVALID_PARAMETER (87) and ERROR_MESSAGE_SYNC_ONLY (1159).
// Only programs on this bus (its C client) can reach these windows; the receiver checks the
// sender's user, and the runtime folder is the user's own.
//
// Windows created on the application's main thread are served by the Qt event loop, a bounded
// batch of messages per turn; windows of another thread are served by runMessageLoop() on that
// thread. A send never waits unbounded. The bus's limits (queue, connections) are in zgbus.h.
#pragma once

#include "zgbus.h"

#include <QRect>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

using HWND = zg_hwnd;
using WPARAM = zg_wparam;
using LPARAM = zg_lparam;
using LRESULT = zg_lresult;
using UINT = quint32;
using DWORD = quint32;
using ULONG_PTR = quint64;
using MSG = zg_msg;
using COPYDATASTRUCT = zg_copydata;
using PCOPYDATASTRUCT = COPYDATASTRUCT *;

constexpr UINT WM_DESTROY = ZG_WM_DESTROY;
constexpr UINT WM_SETTEXT = ZG_WM_SETTEXT;
constexpr UINT WM_CLOSE = ZG_WM_CLOSE;
constexpr UINT WM_QUERYENDSESSION = ZG_WM_QUERYENDSESSION;
constexpr UINT WM_QUIT = ZG_WM_QUIT;
constexpr UINT WM_COPYDATA = ZG_WM_COPYDATA;
constexpr UINT WM_DISPLAYCHANGE = ZG_WM_DISPLAYCHANGE;
constexpr UINT WM_NCDESTROY = ZG_WM_NCDESTROY;
constexpr UINT WM_SYSCOMMAND = ZG_WM_SYSCOMMAND;
constexpr UINT WM_LBUTTONDOWN = ZG_WM_LBUTTONDOWN;
constexpr UINT WM_APP = ZG_WM_APP;
constexpr WPARAM SC_CLOSE = ZG_SC_CLOSE;

// The non-client messages of a frameless window (components/platform/widgets, NonClientLayer).
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_SIZING = 0x0214;
constexpr UINT WM_MOVING = 0x0216;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr LRESULT WVR_REDRAW = 0x0300;

// WM_NCHITTEST answers.
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTMAXBUTTON = 9;
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTCLOSE = 20;

// WM_SIZING's wParam: the edge being dragged (WMSZ_LEFT 1 ... WMSZ_BOTTOMRIGHT 8 = HT code - 9).
constexpr WPARAM WMSZ_LEFT = 1;
constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

using LONG = qint32;

struct POINT
{
    LONG x;
    LONG y;
};

struct RECT
{
    LONG left;
    LONG top;
    LONG right;  // exclusive
    LONG bottom; // exclusive
};

struct WINDOWPOS
{
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// WM_NCCALCSIZE's lParam when its wParam is TRUE: the proposed window rectangle first.
struct NCCALCSIZE_PARAMS
{
    RECT rgrc[3];
    WINDOWPOS *lppos;
};

// WM_GETMINMAXINFO's lParam; the maximised position is relative to the monitor.
struct MINMAXINFO
{
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// The low and high signed 16-bit words of a message's point parameter.
constexpr LPARAM MAKELPARAM_POINT(int x, int y)
{
    return LPARAM((quint32(x) & 0xFFFF) | ((quint32(y) & 0xFFFF) << 16));
}
constexpr int GET_X_LPARAM(LPARAM lParam)
{
    return int(qint16(quint16(lParam & 0xFFFF)));
}
constexpr int GET_Y_LPARAM(LPARAM lParam)
{
    return int(qint16(quint16((lParam >> 16) & 0xFFFF)));
}

constexpr DWORD ERROR_SUCCESS = ZG_ERROR_SUCCESS;
constexpr DWORD ERROR_ACCESS_DENIED = ZG_ERROR_ACCESS_DENIED;
constexpr DWORD ERROR_BAD_ENVIRONMENT = ZG_ERROR_BAD_ENVIRONMENT;
constexpr DWORD ERROR_INVALID_PARAMETER = ZG_ERROR_INVALID_PARAMETER;
constexpr DWORD ERROR_MESSAGE_SYNC_ONLY = ZG_ERROR_MESSAGE_SYNC_ONLY;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = ZG_ERROR_INVALID_WINDOW_HANDLE;
constexpr DWORD ERROR_TIMEOUT = ZG_ERROR_TIMEOUT;
constexpr DWORD ERROR_NOT_ENOUGH_QUOTA = ZG_ERROR_NOT_ENOUGH_QUOTA;

namespace platform {

enum class WindowKind {
    TopLevel = ZG_WINDOW_TOPLEVEL,
    Child = ZG_WINDOW_CHILD,
    MessageOnly = ZG_WINDOW_MESSAGE
};

struct WindowSpec
{
    WindowKind kind = WindowKind::TopLevel;
    QString className;
    QString title;
    HWND parent = 0; // a child's parent, a top-level window's owner
    bool visible = false;
    QRect rect;
    // Fail with ERROR_ACCESS_DENIED when a live window of this kind, class and title exists.
    bool exclusive = false;
};

struct WindowInfo
{
    HWND hwnd = 0;
    WindowKind kind = WindowKind::TopLevel;
    HWND parent = 0;
    qint64 pid = 0;
    bool visible = false;
    QRect rect;
    QString className;
    QString title;
};

// A window procedure; what it does not handle goes to WindowBus::defWindowProc. The last
// message a window gets is WM_NCDESTROY.
using WindowProc = std::function<LRESULT(const MSG &msg)>;

class WindowBus
{
public:
    // The calling thread's last error and the text of its last failure that has one.
    static DWORD lastError();
    static void setLastError(DWORD error);
    static QString failureText();

    // The runtime folder (see zgbus_runtime_dir); empty with `error` set when it is unusable.
    static QString runtimeFolder(QString *error = nullptr);

    // Registers a window served by the calling thread; 0 on failure (lastError()).
    static HWND createWindow(const WindowSpec &spec, WindowProc proc = {});
    // Only the thread that created a window destroys it; otherwise ERROR_ACCESS_DENIED.
    static bool destroyWindow(HWND hwnd);
    static bool updateWindow(HWND hwnd, const QString &title, bool visible, const QRect &rect,
                             HWND owner);

    // The first created live window of `kind` (TopLevel or MessageOnly) whose class and title
    // equal the given ones without regard to case; a null text matches any. 0 when none.
    static HWND findWindow(WindowKind kind, const QString &className, const QString &title);
    static bool isWindow(HWND hwnd);
    // The process serving the window (SO_PEERCRED), 0 when there is no such window.
    static qint64 windowProcessId(HWND hwnd);
    static std::optional<WindowInfo> windowInfo(HWND hwnd);
    static HWND rootOwner(HWND hwnd);
    // The live top-level windows in creation order; message-only and child windows never
    // appear.
    static QVector<WindowInfo> topLevelWindows();

    // False with ERROR_NOT_ENOUGH_QUOTA when the window's queue is full,
    // ERROR_INVALID_WINDOW_HANDLE, ERROR_MESSAGE_SYNC_ONLY or ERROR_TIMEOUT.
    static bool postMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // WM_SETTEXT's lParam is an 8-bit text here and UTF-16 in the W form; WM_COPYDATA's is a
    // COPYDATASTRUCT, its wParam the sending window. False with ERROR_TIMEOUT after `timeoutMs`
    // or ERROR_INVALID_WINDOW_HANDLE.
    static bool sendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   uint timeoutMs, LRESULT *result = nullptr);
    static bool sendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    uint timeoutMs, LRESULT *result = nullptr);
    static bool replyMessage(LRESULT result);
    static LRESULT defWindowProc(const MSG &msg);

    // Serves the calling thread's windows until one of them gets WM_QUIT; returns its wParam.
    // For threads without a Qt event loop.
    static int runMessageLoop();
};

} // namespace platform
