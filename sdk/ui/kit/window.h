// CWindowWnd: a kit window. It owns one QWidget: with WS_CHILD a child of its parent's widget,
// otherwise a frameless top-level window with its owner as transient parent. Its handle is a
// handle of the posted-message core, unmapped when the widget dies; a handle may also name an
// in-process QWindow (its winId) or, under xcb, a foreign X11 window. Messages reach
// HandleMessage under their usual numbers; what the window does not consume goes to
// DefWindowProc. GUI thread only.
#pragma once

#include "posted_message.h"
#include "ui_defs.h"

#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QWidget;
class QWindow;

namespace Tolv_DuiLib {

using WindowHandle = tkit::WindowHandle;

class HostWidget;

class CWindowWnd
{
public:
    CWindowWnd();
    virtual ~CWindowWnd();
    CWindowWnd(const CWindowWnd &) = delete;
    CWindowWnd &operator=(const CWindowWnd &) = delete;

    WindowHandle GetHWND() const { return m_hwnd; }
    QWidget *GetWidget() const;
    // The kit window of a handle; null for any other handle.
    static CWindowWnd *FromHandle(WindowHandle hwnd);
    // The widget a handle names (a kit window or a native in-process widget); null otherwise.
    static QWidget *WidgetFromHandle(WindowHandle hwnd);
    // The QWindow a handle names: a kit window's, an in-process window's, or under xcb a
    // foreign window's; null when none.
    static QWindow *QWindowFromHandle(WindowHandle hwnd);
    static bool IsWindow(WindowHandle hwnd);

    // Creates the window; WM_CREATE arrives inside. 0 when it cannot be made. A default
    // position or size (-1) leaves it to the layout.
    WindowHandle Create(WindowHandle parent, const QString &name, std::uint32_t style,
                        std::uint32_t exStyle, int x = -1, int y = -1, int cx = -1, int cy = -1);

    // Slots 0-6.
    virtual QString GetWindowClassName() const = 0;
    virtual QString GetSuperClassName() const { return {}; }
    virtual UINT GetClassStyle() const { return 0; }
    virtual LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
    virtual void OnFinalMessage(WindowHandle hwnd);
    virtual void AdjustOffset(int &x, int &y);

    void ShowWindow(bool show = true, bool takeFocus = true);
    // Runs a nested event loop until the window is gone; the result is the code of the closing
    // WM_CLOSE. With the owner already disabled the window gets WM_CLOSE and the result is -1.
    // An application quit ends the loop (result -1) and is posted again.
    int ShowModal(bool keepOwnerEnabled = false);
    // The modal show without a nested loop: under ShowModal's owner rules it shows the window
    // and returns at once; `done` gets the closing code once the window is gone. With the owner
    // disabled already the window gets WM_CLOSE and `done` runs at once with -1. Otherwise the
    // owner (unless `keepOwnerEnabled`) is disabled until the window goes.
    void ShowModalAsync(std::function<void(int code)> done, bool keepOwnerEnabled = false);
    // Posts WM_CLOSE with `code`.
    void Close(UINT code = 1);
    // Centres over the owner, or over the work area of the screen without an owner or with a
    // minimised one, kept inside the work area, AdjustOffset applied.
    void CenterWindow();
    void ResizeClient(int cx, int cy);
    void MoveWindow(int x, int y);
    LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
    bool PostMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0);

    // Window timers: every tick arrives as WM_TIMER with the id.
    bool SetTimer(UINT id, int elapse_ms);
    bool KillTimer(UINT id);

    std::uint32_t GetStyle() const { return m_style; }
    void SetStyle(std::uint32_t style) { m_style = style; }
    std::uint32_t GetExStyle() const;
    // WS_EX_TOPMOST becomes WindowStaysOnTopHint.
    void SetExStyle(std::uint32_t exStyle);
    // The parent (WS_CHILD) or the owner the window was created with.
    WindowHandle GetParentHandle() const { return m_parent; }
    QWidget *GetOwnerWidget() const;
    QString GetWindowText() const;
    void SetWindowText(const QString &text);

    // The paint manager that paints the window's widget and receives its messages' effects.
    void SetPaintManager(class CPaintManagerUI *manager) { m_manager = manager; }
    class CPaintManagerUI *GetPaintManager() const { return m_manager; }

protected:
    // Default handling: WM_CLOSE destroys the window, SC_CLOSE closes it, SC_MAXIMIZE
    // maximises, message 1025 runs its task; everything else gives 0.
    LRESULT DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam);
    // Destroys the window: WM_DESTROY, the handle goes, then OnFinalMessage, after which the
    // kit never touches the object.
    void DestroyWindow(int code);
    // Called once with the closing code when the window is destroyed (after the handle goes,
    // before OnFinalMessage), or with -1 when the object is deleted while its window exists.
    void SetDestroyObserver(std::function<void(int code)> observer);

private:
    friend class HostWidget;
    friend class WindowMessageSink;
    struct Life
    {
        bool destroyed = false;
        int code = 0;
        class QEventLoop *loop = nullptr;
        std::function<void(int code)> observer;
    };

    QRect AvailableArea() const;
    LRESULT RunPostedTask(UINT message, WPARAM wparam, LPARAM lparam);

    WindowHandle m_hwnd = 0;
    WindowHandle m_parent = 0;
    QPointer<HostWidget> m_widget;
    QPointer<QWidget> m_owner;
    class WindowMessageSink *m_sink = nullptr;
    std::uint32_t m_style = 0;
    std::uint32_t m_exStyle = 0;
    std::shared_ptr<Life> m_life;
    class CPaintManagerUI *m_manager = nullptr;
    bool m_showDefaulted = false;
};

} // namespace Tolv_DuiLib
