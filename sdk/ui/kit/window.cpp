/*
 * Gives a kit window two Qt halves: a HostWidget that paints and turns Qt events into messages,
 * and a WindowMessageSink that supplies the window's handle and brings in posted messages. Both
 * feed the virtual HandleMessage, whose base version goes to DefWindowProc. Create builds the
 * halves, registers the handle and sends WM_CREATE; DestroyWindow takes them down and ends with
 * OnFinalMessage, where the object may be deleted. Because a handler can destroy its own window,
 * creation and the modal loop keep a shared Life record that outlives the object.
 */
#include "window.h"

#include "game_windows.h"
#include "paint_manager.h"
#include "timer_source.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace Tolv_DuiLib {
namespace {

QHash<WindowHandle, CWindowWnd *> &KitWindows()
{
    static QHash<WindowHandle, CWindowWnd *> windows; // GUI thread only
    return windows;
}

QHash<WindowHandle, QPointer<QWindow>> &ForeignWindows()
{
    static QHash<WindowHandle, QPointer<QWindow>> windows;
    return windows;
}

// Qt's codes for letters and digits equal the virtual-key codes and pass unchanged; function keys
// are shifted, F5 giving 0x70 + 4 = 0x74. A result of 0 means the key has no code here, and
// keyPressEvent then sends nothing.
WPARAM VirtualKey(const QKeyEvent &event)
{
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return WPARAM(key); // 'A'..'Z'
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return WPARAM(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + WPARAM(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    default:
        return 0;
    }
}

Qt::Edges EdgesOf(LRESULT hit)
{
    switch (hit) {
    case HTLEFT:
        return Qt::LeftEdge;
    case HTRIGHT:
        return Qt::RightEdge;
    case HTTOP:
        return Qt::TopEdge;
    case HTBOTTOM:
        return Qt::BottomEdge;
    case HTTOPLEFT:
        return Qt::TopEdge | Qt::LeftEdge;
    case HTTOPRIGHT:
        return Qt::TopEdge | Qt::RightEdge;
    case HTBOTTOMLEFT:
        return Qt::BottomEdge | Qt::LeftEdge;
    case HTBOTTOMRIGHT:
        return Qt::BottomEdge | Qt::RightEdge;
    default:
        return {};
    }
}

// Width goes in the low word and height in the high word, each cut to 16 bits: 800 x 600 becomes
// 0x02580320.
LPARAM SizeParam(QSize size)
{
    return LPARAM(std::uint32_t(size.width() & 0xFFFF)
                  | (std::uint32_t(size.height() & 0xFFFF) << 16));
}

} // namespace

// The window's posted messages arrive here, in posting order, and go to HandleMessage.
class WindowMessageSink : public tkit::MessageWindow
{
public:
    explicit WindowMessageSink(CWindowWnd *window)
        : m_window(window)
    {}
    void Detach() { m_window = nullptr; }
    void CloseSink() { Close(); }
    LRESULT RunTask(UINT message, WPARAM wparam, LPARAM lparam)
    {
        // The qualified call goes past the override below; a virtual one would lead through
        // DefWindowProc back to here without end.
        return MessageWindow::HandleMessage(message, wparam, lparam);
    }

protected:
    std::intptr_t HandleMessage(unsigned message, std::uintptr_t wparam,
                                std::intptr_t lparam) override
    {
        return m_window ? m_window->HandleMessage(message, wparam, lparam) : 0;
    }

private:
    CWindowWnd *m_window;
};

// The window's widget: it paints through the paint manager and turns Qt's events into messages.
class HostWidget : public QWidget
{
public:
    HostWidget(CWindowWnd *window, QWidget *parent, Qt::WindowFlags flags)
        : QWidget(parent, flags)
        , m_window(window)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setProperty(kLibraryWindowProperty, true); // not one of the game's windows
    }
    ~HostWidget() override
    {
        if (CWindowWnd *window = m_window) {
            // Both links are cut first, so DestroyWindow does not hide or delete this widget,
            // which is already being destroyed.
            m_window = nullptr;
            window->m_widget = nullptr;
            window->DestroyWindow(0); // the parent widget went first
        }
    }
    void Detach() { m_window = nullptr; }
    void HideByKit()
    {
        // hideEvent runs inside hide(), and the flag tells it that the system did not make this
        // hide, so no WM_SHOWWINDOW is sent.
        m_kitHiding = true;
        hide();
        m_kitHiding = false;
    }
    void MaximizeByKit()
    {
        // Lets changeEvent accept this state change; without the flag it would undo it and send
        // SC_MAXIMIZE again.
        m_kitMaximizing = true;
        showMaximized();
        m_kitMaximizing = false;
    }

protected:
    LRESULT Send(UINT message, WPARAM wparam = 0, LPARAM lparam = 0)
    {
        return m_window ? m_window->SendMessage(message, wparam, lparam) : 0;
    }

    void paintEvent(QPaintEvent *event) override
    {
        CPaintManagerUI *manager = m_window ? m_window->GetPaintManager() : nullptr;
        if (!manager)
            return;
        QPainter painter(this);
        if (manager->GetOpacity() < 255 && parentWidget())
            painter.setOpacity(manager->GetOpacity() / 255.0);
        manager->Paint(painter, event->rect());
    }
    void resizeEvent(QResizeEvent *event) override
    {
        Send(WM_NCCALCSIZE, 1, 0);
        Send(WM_SIZE, 0, SizeParam(event->size()));
    }
    void moveEvent(QMoveEvent *event) override { Send(WM_MOVE, 0, MakePointParam(event->pos())); }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        if (isWindow() && !isActiveWindow()) {
            // The activating press is not delivered: the window decides on WM_ACTIVATE.
            activateWindow();
            Send(WM_ACTIVATE, WA_CLICKACTIVE, 0);
            return;
        }
        // Only a top-level window is hit-tested; a child counts as client area throughout. Hit
        // tests and non-client presses carry global coordinates, client messages carry the
        // widget's own.
        const LRESULT hit
            = isWindow() ? Send(WM_NCHITTEST, 0, MakePointParam(event->globalPos())) : HTCLIENT;
        if (hit == HTCLIENT || hit == HTNOWHERE) {
            Send(WM_LBUTTONDOWN, 1, MakePointParam(event->pos()));
            return;
        }
        Send(WM_NCLBUTTONDOWN, WPARAM(hit), MakePointParam(event->globalPos()));
        // The handler may have closed the window. DestroyWindow detaches this widget but defers
        // its deletion, so the member can still be read.
        if (!m_window)
            return;
        QWindow *native = windowHandle();
        const bool started = native
                             && (hit == HTCAPTION ? native->startSystemMove()
                                                  : native->startSystemResize(EdgesOf(hit)));
        if (!started && (hit == HTCAPTION || EdgesOf(hit))) {
            m_dragHit = hit; // the platform refused: move or size it here until the release
            m_dragStart = event->globalPos();
            m_dragGeometry = geometry();
        }
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_dragHit != HTNOWHERE) {
            DragTo(event->globalPos());
            return;
        }
        Send(WM_SETCURSOR, 0, HTCLIENT);
        Send(WM_MOUSEMOVE, 0, MakePointParam(event->pos()));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        if (m_dragHit != HTNOWHERE) {
            DragTo(event->globalPos());
            m_dragHit = HTNOWHERE;
            return;
        }
        Send(WM_LBUTTONUP, 0, MakePointParam(event->pos()));
    }
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            Send(WM_LBUTTONDBLCLK, 1, MakePointParam(event->pos()));
    }
    void wheelEvent(QWheelEvent *event) override
    {
        const int delta = event->angleDelta().y();
        // The signed step sits in the high word: 120 becomes 0x00780000 and -120 becomes
        // 0xFF880000. The unsigned casts keep a negative step from spreading into the upper half
        // of a 64-bit WPARAM.
        Send(WM_MOUSEWHEEL, WPARAM(std::uint32_t(std::uint16_t(std::int16_t(delta))) << 16),
             MakePointParam(event->position().toPoint()));
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // lParam tells only whether Shift is down. That sets Shift+Tab, which Qt reports as
        // Key_Backtab, apart from plain Tab, as both map to VK_TAB.
        if (const WPARAM vk = VirtualKey(*event))
            Send(WM_KEYDOWN, vk, event->modifiers() & Qt::ShiftModifier ? 1 : 0);
    }
    bool focusNextPrevChild(bool) override { return false; } // Tab is a key for the controls
    void leaveEvent(QEvent *) override { Send(WM_MOUSELEAVE); }
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore(); // the window closes through its messages
        Send(WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    void showEvent(QShowEvent *) override
    {
        if (CPaintManagerUI *manager = m_window ? m_window->GetPaintManager() : nullptr)
            manager->LayoutIfNeeded();
    }
    void hideEvent(QHideEvent *) override
    {
        if (!m_kitHiding)
            Send(WM_SHOWWINDOW, 0, 0); // a hide the system made
    }
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::ActivationChange) {
            Send(WM_NCACTIVATE, isActiveWindow() ? 1 : 0, 0);
        } else if (event->type() == QEvent::WindowStateChange && !m_kitMaximizing
                   && (windowState() & Qt::WindowMaximized)) {
            // A maximise request becomes SC_MAXIMIZE; the window decides.
            const auto *change = static_cast<QWindowStateChangeEvent *>(event);
            // The old state is put back before the request, so a window that consumes SC_MAXIMIZE
            // stays as it was; the default handling maximises through MaximizeByKit.
            setWindowState(change->oldState());
            Send(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        }
        QWidget::changeEvent(event);
    }

private:
    // Works from the geometry at the press and not from the last step, so errors of single steps
    // do not add up. With the left edge at 100, a width of 300 and a delta of -20, dragging that
    // edge gives left 80 and width 320.
    void DragTo(QPoint global)
    {
        const QPoint delta = global - m_dragStart;
        if (m_dragHit == HTCAPTION) {
            move(m_dragGeometry.topLeft() + delta);
            return;
        }
        QRect rc = m_dragGeometry;
        const Qt::Edges edges = EdgesOf(m_dragHit);
        if (edges & Qt::LeftEdge)
            rc.setLeft(rc.left() + delta.x());
        if (edges & Qt::RightEdge)
            rc.setRight(rc.right() + delta.x());
        if (edges & Qt::TopEdge)
            rc.setTop(rc.top() + delta.y());
        if (edges & Qt::BottomEdge)
            rc.setBottom(rc.bottom() + delta.y());
        setGeometry(rc.normalized());
    }

    CWindowWnd *m_window;
    bool m_kitHiding = false;
    bool m_kitMaximizing = false;
    LRESULT m_dragHit = HTNOWHERE;
    QPoint m_dragStart;
    QRect m_dragGeometry;
};

CWindowWnd::CWindowWnd() = default;

// Also covers a window deleted without DestroyWindow: no WM_DESTROY or OnFinalMessage goes out
// then, but a modal loop still ends and the observer gets -1. After DestroyWindow the handle,
// sink, widget and observer are already cleared.
CWindowWnd::~CWindowWnd()
{
    StopKitTimers(this);
    if (m_hwnd)
        KitWindows().remove(m_hwnd);
    if (m_sink) {
        m_sink->Detach();
        delete m_sink; // queued messages are released unhandled
    }
    if (HostWidget *widget = m_widget) {
        widget->Detach();
        delete widget;
    }
    if (m_life) {
        m_life->destroyed = true;
        if (m_life->loop)
            m_life->loop->exit();
        if (const std::function<void(int)> observer = std::exchange(m_life->observer, nullptr))
            observer(-1);
    }
}

QWidget *CWindowWnd::GetWidget() const
{
    return m_widget;
}

CWindowWnd *CWindowWnd::FromHandle(WindowHandle hwnd)
{
    return KitWindows().value(hwnd);
}

// A kit handle belongs to the message sink and not to the widget, so the kit's own map is asked
// first; other handles are looked up as Qt widget ids.
QWidget *CWindowWnd::WidgetFromHandle(WindowHandle hwnd)
{
    if (!hwnd)
        return nullptr;
    if (CWindowWnd *window = FromHandle(hwnd))
        return window->GetWidget();
    return QWidget::find(WId(hwnd));
}

QWindow *CWindowWnd::QWindowFromHandle(WindowHandle hwnd)
{
    if (!hwnd)
        return nullptr;
    if (QWidget *widget = WidgetFromHandle(hwnd))
        return widget->window()->windowHandle();
    for (QWindow *window : QGuiApplication::allWindows()) {
        // handle() is tested first because winId() would create a native window for a QWindow that
        // has none yet.
        if (window->handle() && window->winId() == WId(hwnd))
            return window;
    }
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    // operator[] adds an empty entry for a new id; it is filled here, and filled again if the
    // wrapper has been deleted since.
    QPointer<QWindow> &foreign = ForeignWindows()[hwnd];
    if (!foreign)
        foreign = QWindow::fromWinId(WId(hwnd));
    return foreign;
}

bool CWindowWnd::IsWindow(WindowHandle hwnd)
{
    if (!hwnd)
        return false;
    if (FromHandle(hwnd) || WidgetFromHandle(hwnd))
        return true;
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (window->handle() && window->winId() == WId(hwnd))
            return true;
    }
    return false;
}

WindowHandle CWindowWnd::Create(WindowHandle parent, const QString &name, std::uint32_t style,
                                std::uint32_t exStyle, int x, int y, int cx, int cy)
{
    AssertGuiThread();
    if (m_widget || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return 0;
    QWidget *parentWidget = WidgetFromHandle(parent);
    HostWidget *widget;
    if (style & WS_CHILD) {
        if (!parentWidget)
            return 0;
        widget = new HostWidget(this, parentWidget, Qt::Widget);
    } else {
        Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
        if (exStyle & WS_EX_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
        widget = new HostWidget(this, nullptr, flags);
        // winId() forces the native window into being now; windowHandle() could otherwise be null
        // when the owner is set.
        widget->winId();
        if (QWindow *owner = QWindowFromHandle(parent))
            widget->windowHandle()->setTransientParent(owner);
    }
    m_widget = widget;
    m_parent = parent;
    m_owner = (style & WS_CHILD) ? nullptr : parentWidget;
    m_style = style;
    // The topmost bit is held by the widget's window flag alone; GetExStyle adds it back from
    // there.
    m_exStyle = exStyle & ~WS_EX_TOPMOST;
    widget->setWindowTitle(name);
    if (cx > 0 && cy > 0)
        widget->resize(cx, cy);
    // -1 for both leaves the position unset; otherwise negatives are raised to 0, so (-1, 50)
    // moves to (0, 50).
    if (x != -1 || y != -1)
        widget->move(std::max(x, 0), std::max(y, 0));
    m_sink = new WindowMessageSink(this);
    m_hwnd = m_sink->handle();
    KitWindows().insert(m_hwnd, this);
    m_life = std::make_shared<Life>();

    // This copy outlives the object, which the WM_CREATE handler may destroy; members may be read
    // again only after checking it.
    const std::shared_ptr<Life> life = m_life;
    const LRESULT created = SendMessage(WM_CREATE, 0, 0);
    if (life->destroyed)
        return 0; // the object may be gone
    if (created == -1) {
        DestroyWindow(-1);
        return 0;
    }
    if (style & WS_VISIBLE)
        ShowWindow(true, true);
    return m_hwnd;
}

LRESULT CWindowWnd::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProc(message, wparam, lparam);
}

void CWindowWnd::OnFinalMessage(WindowHandle) {}

void CWindowWnd::AdjustOffset(int &, int &) {}

LRESULT CWindowWnd::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CLOSE:
        // WM_CLOSE carries the exit code in wparam, so WPARAM(-1) reaches DestroyWindow as -1.
        DestroyWindow(int(std::intptr_t(wparam)));
        return 0;
    case WM_SHOWWINDOW:
        // Tells ShowWindow that the message was not consumed; a handler that does not pass
        // WM_SHOWWINDOW on to here keeps the window from being hidden.
        m_showDefaulted = true;
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_SYSCOMMAND:
        // The low four bits are ignored: 0xF032 is handled as SC_MAXIMIZE.
        switch (wparam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(WM_CLOSE, 0, 0);
            break;
        case SC_MAXIMIZE:
            if (m_widget)
                m_widget->MaximizeByKit();
            break;
        case SC_MINIMIZE:
            if (m_widget)
                m_widget->showMinimized();
            break;
        case SC_RESTORE:
            if (m_widget)
                m_widget->showNormal();
            break;
        default:
            break;
        }
        return 0;
    case tkit::kWmTask:
        return m_sink ? m_sink->RunTask(message, wparam, lparam) : 0;
    default:
        return 0;
    }
}

// Once the handle is cleared, further calls return at once. WM_DESTROY goes out while the handle
// is still registered, so its handler can still look the window up or post to it. The code reaches
// modal callers through Life and the observer.
void CWindowWnd::DestroyWindow(int code)
{
    if (!m_hwnd)
        return;
    StopKitTimers(this);
    HandleMessage(WM_DESTROY, 0, 0);
    const WindowHandle hwnd = m_hwnd;
    KitWindows().remove(hwnd);
    m_hwnd = 0;
    if (m_sink) {
        m_sink->Detach();
        // Closed and not deleted, because this call may come from a message the sink is
        // delivering, such as a posted WM_CLOSE.
        m_sink->CloseSink(); // messages still queued are released unhandled
        m_sink = nullptr;
    }
    if (HostWidget *widget = m_widget) {
        m_widget = nullptr;
        widget->Detach();
        widget->HideByKit();
        // Deferred because one of the widget's own event handlers may be on the stack, as when
        // closeEvent sent SC_CLOSE.
        widget->deleteLater();
    }
    const std::shared_ptr<Life> life = m_life;
    life->destroyed = true;
    life->code = code;
    // exit() only tells the loop to end; ShowModal goes on after this call has unwound and then
    // reads the code set above.
    if (life->loop)
        life->loop->exit();
    // The slot is emptied before the call, so the destructor cannot report the same end twice.
    if (const std::function<void(int)> observer = std::exchange(life->observer, nullptr))
        observer(code);
    OnFinalMessage(hwnd); // may delete this object: nothing of it is touched afterwards
}

// There is one slot: a new observer replaces the last, and ShowModalAsync uses it too. Before
// Create there is no Life, and the observer is dropped.
void CWindowWnd::SetDestroyObserver(std::function<void(int code)> observer)
{
    if (m_life)
        m_life->observer = std::move(observer);
}

void CWindowWnd::ShowWindow(bool show, bool takeFocus)
{
    AssertGuiThread();
    if (!m_widget)
        return;
    if (!show) {
        m_showDefaulted = false;
        const std::shared_ptr<Life> life = m_life;
        SendMessage(WM_SHOWWINDOW, 0, 0);
        // destroyed is tested first, since the members after it belong to an object that may be
        // deleted.
        if (life->destroyed || !m_showDefaulted || !m_widget)
            return; // consumed: the window stays
        m_widget->HideByKit();
        return;
    }
    SendMessage(WM_SHOWWINDOW, 1, 0);
    if (!m_widget)
        return;
    m_widget->setAttribute(Qt::WA_ShowWithoutActivating, !takeFocus);
    m_widget->show();
    if (takeFocus && m_widget->isWindow()) {
        m_widget->raise();
        m_widget->activateWindow();
    }
}

// Blocks in a nested event loop until the window is destroyed, and returns the code it was
// destroyed with. The result is -1 without a widget, when the owner is already disabled, or when
// the application quits first.
int CWindowWnd::ShowModal(bool keepOwnerEnabled)
{
    AssertGuiThread();
    if (!m_widget)
        return -1;
    const QPointer<QWidget> owner = GetOwnerWidget();
    if (owner && !owner->isEnabled()) {
        SendMessage(WM_CLOSE, WPARAM(-1), 0);
        return -1;
    }
    const bool disabled = owner && !keepOwnerEnabled;
    if (disabled)
        owner->setEnabled(false);
    const std::shared_ptr<Life> life = m_life;
    ShowWindow(true, true);
    int result = -1;
    // The WM_SHOWWINDOW handler may have closed the window already; a loop started then would miss
    // the exit that ends it.
    if (!life->destroyed) {
        QEventLoop loop;
        life->loop = &loop;
        const int exitCode = loop.exec();
        life->loop = nullptr;
        if (!life->destroyed) {
            // The application is quitting: end here and let the outer loop see the quit too.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); },
                Qt::QueuedConnection);
        }
    }
    // From here on only locals are used, as the window object may be gone.
    if (life->destroyed)
        result = life->code;
    if (owner) {
        if (disabled)
            owner->setEnabled(true);
        owner->activateWindow();
        owner->setFocus();
    }
    return result;
}

// Does not wait: done runs when the window is destroyed, after the owner has been enabled and
// focused again. The observer is set before the show, so a window that closes while being shown
// still reports its code.
void CWindowWnd::ShowModalAsync(std::function<void(int code)> done, bool keepOwnerEnabled)
{
    AssertGuiThread();
    if (!m_widget) {
        if (done)
            done(-1);
        return;
    }
    const QPointer<QWidget> owner = GetOwnerWidget();
    if (owner && !owner->isEnabled()) {
        SendMessage(WM_CLOSE, WPARAM(-1), 0);
        if (done)
            done(-1);
        return;
    }
    const bool disable = owner && !keepOwnerEnabled;
    if (disable)
        owner->setEnabled(false);
    SetDestroyObserver([owner, disable, done = std::move(done)](int code) {
        if (owner) {
            if (disable)
                owner->setEnabled(true);
            owner->activateWindow();
            owner->setFocus();
        }
        if (done)
            done(code);
    });
    ShowWindow(true, true);
}

void CWindowWnd::Close(UINT code)
{
    PostMessage(WM_CLOSE, WPARAM(code), 0);
}

QWidget *CWindowWnd::GetOwnerWidget() const
{
    if (m_style & WS_CHILD)
        return m_widget ? m_widget->parentWidget() : nullptr;
    return m_owner;
}

// The screen comes from the parent's window, else from this window, else it is the primary one. An
// empty rectangle means there is no screen, and CenterWindow then does not clamp.
QRect CWindowWnd::AvailableArea() const
{
    QScreen *screen = nullptr;
    if (QWindow *owner = QWindowFromHandle(m_parent))
        screen = owner->screen();
    if (!screen && m_widget && m_widget->windowHandle())
        screen = m_widget->windowHandle()->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void CWindowWnd::CenterWindow()
{
    AssertGuiThread();
    if (!m_widget)
        return;
    const QSize size = m_widget->size();
    int x = 0;
    int y = 0;
    if (m_style & WS_CHILD) {
        const QWidget *parent = m_widget->parentWidget();
        if (!parent)
            return;
        x = parent->width() / 2 - size.width() / 2;
        y = parent->height() / 2 - size.height() / 2;
    } else {
        const QRect area = AvailableArea();
        QRect center = area;
        QWindow *owner = QWindowFromHandle(m_parent);
        if (owner && owner->isVisible() && !(owner->windowStates() & Qt::WindowMinimized))
            center = owner->geometry();
        // Over an owner at (100, 100) of 800 x 600, a 400 x 300 window lands at (300, 250).
        x = center.left() + center.width() / 2 - size.width() / 2;
        y = center.top() + center.height() / 2 - size.height() / 2;
        if (!area.isEmpty()) {
            // min is applied before max, so a window larger than the area sits at its left and top
            // edges: with a width of 2000 on an area from 0 to 1920, min gives at most -80 and max
            // brings that back to 0.
            x = std::max(area.left(), std::min(x, area.left() + area.width() - size.width()));
            y = std::max(area.top(), std::min(y, area.top() + area.height() - size.height()));
        }
    }
    // Called after the clamp, so an override may place the window beyond the available area.
    AdjustOffset(x, y);
    m_widget->move(x, y);
}

void CWindowWnd::ResizeClient(int cx, int cy)
{
    if (m_widget)
        m_widget->resize(std::max(cx, 0), std::max(cy, 0));
}

void CWindowWnd::MoveWindow(int x, int y)
{
    if (m_widget)
        m_widget->move(x, y);
}

// The message is handled before this returns, ahead of those still queued by PostMessage, and its
// handler may destroy the window.
LRESULT CWindowWnd::SendMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    AssertGuiThread();
    return HandleMessage(message, wparam, lparam);
}

bool CWindowWnd::PostMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    return m_hwnd && tkit::PostMessage(m_hwnd, message, wparam, lparam);
}

bool CWindowWnd::SetTimer(UINT id, int elapse_ms)
{
    if (!m_hwnd)
        return false;
    // The key includes this object, so two windows can use the same id. The tick holds a bare
    // pointer, which is why DestroyWindow and the destructor stop the window's timers.
    StartKitTimer(this, id, elapse_ms, [this, id] { SendMessage(WM_TIMER, id, 0); });
    return true;
}

bool CWindowWnd::KillTimer(UINT id)
{
    return StopKitTimer(this, id);
}

std::uint32_t CWindowWnd::GetExStyle() const
{
    std::uint32_t style = m_exStyle;
    if (m_widget && (m_widget->windowFlags() & Qt::WindowStaysOnTopHint))
        style |= WS_EX_TOPMOST;
    return style;
}

void CWindowWnd::SetExStyle(std::uint32_t exStyle)
{
    m_exStyle = exStyle & ~WS_EX_TOPMOST;
    if (!m_widget || !m_widget->isWindow())
        return;
    const bool topmost = exStyle & WS_EX_TOPMOST;
    // An unchanged topmost state returns early, because setting the flag would hide the window and
    // show it again for nothing.
    if (bool(m_widget->windowFlags() & Qt::WindowStaysOnTopHint) == topmost)
        return;
    const bool visible = m_widget->isVisible();
    m_widget->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible)
        m_widget->show(); // changing the flags hides the window
}

QString CWindowWnd::GetWindowText() const
{
    return m_widget ? m_widget->windowTitle() : QString();
}

void CWindowWnd::SetWindowText(const QString &text)
{
    if (m_widget)
        m_widget->setWindowTitle(text);
}

} // namespace Tolv_DuiLib
