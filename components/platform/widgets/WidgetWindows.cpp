/*
 * Gives top-level widgets handles on the window bus and feeds Windows-style messages to the
 * application's native event filters. A single tracker filters the application's events, registers
 * a window when it shows or its handle is asked for, and passes later changes to the bus in
 * batches. Messages from the bus, close requests, left presses, session ends and display changes
 * meet in `filterNativeMessage`, whose outcome decides whether the default action follows.
 */
#include "WidgetWindows.h"

#include "NonClientLayer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <spdlog/spdlog.h>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// Qt's window class name for top-level windows on Windows.
const QString kWidgetWindowClass = QStringLiteral("Qt5QWindowIcon");
constexpr WPARAM kLeftButton = MK_LBUTTON;

// At file scope because a signal handler gets no context pointer. The handler is installed only
// after both ends are open.
int termPipe[2] = {-1, -1};

// Runs in signal context, where Qt calls are not allowed. `write` is async-signal-safe, and the
// byte wakes the notifier in the event loop, which does the real work.
void onTerminate(int)
{
    const char byte = 1;
    const ssize_t written = ::write(termPipe[1], &byte, 1);
    (void)written;
}

// Menus, combo box lists and tool tips are windows to Qt too, but get no handle.
bool isTracked(const QWidget *widget)
{
    if (!widget || !widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Desktop:
    case Qt::ForeignWindow:
        return false;
    default:
        return true;
    }
}

MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool sent)
{
    MSG msg = {};
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.senderPid = int32_t(::getpid());
    msg.sent = sent;
    return msg;
}

class Tracker : public QObject
{
public:
    // The tracker is a child of the application and dies with it. The QPointer then turns null, so
    // callers must cope with null before the application exists and after it is gone.
    static Tracker *instance()
    {
        static QPointer<Tracker> tracker;
        if (!tracker && qApp)
            tracker = new Tracker;
        return tracker;
    }

    // Registers the window on first use and answers the same handle afterwards; 0 means untracked
    // or refused by the bus. Looking up the owner may register the parent window first, through
    // `ownerOf`.
    HWND handleOf(QWidget *window)
    {
        if (!isTracked(window))
            return 0;
        if (const HWND known = m_handles.value(window))
            return known;
        WindowSpec spec;
        spec.kind = WindowKind::TopLevel;
        spec.className = kWidgetWindowClass;
        spec.title = window->windowTitle();
        spec.visible = window->isVisible();
        spec.rect = window->frameGeometry();
        spec.parent = ownerOf(window);
        // The bus keeps the procedure longer than a raw pointer could be relied on; the guarded
        // one turns null when the widget dies.
        QPointer<QWidget> guarded(window);
        const HWND hwnd = WindowBus::createWindow(
            spec, [guarded](const MSG &msg) { return procedure(guarded, msg); });
        if (!hwnd) {
            SPDLOG_ERROR("[bus] no window for {}: {}", window->windowTitle().toStdString(),
                         WindowBus::failureText().toStdString());
            return 0;
        }
        m_handles.insert(window, hwnd);
        m_order.append(window);
        // By the time `destroyed` is emitted the widget part is already gone, so the pointer
        // serves as a key and is not dereferenced. Removing it from `m_dirty` keeps `flush` from
        // touching a dead window.
        connect(window, &QObject::destroyed, this, [this, window, hwnd] {
            m_handles.remove(window);
            m_order.removeAll(window);
            m_dirty.remove(window);
            WindowBus::destroyWindow(hwnd);
        });
        return hwnd;
    }

    HWND mainWindowHandle()
    {
        QWidget *main = m_locator ? m_locator() : nullptr;
        // Falls back to the window registered earliest among those still alive.
        if (!main && !m_order.isEmpty())
            main = m_order.first();
        return main ? handleOf(main) : 0;
    }

    std::function<QWidget *()> m_locator;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowTitleChange:
        case QEvent::WindowStateChange:
        case QEvent::ParentChange:
            if (object->isWidgetType())
                follow(static_cast<QWidget *>(object), event->type() == QEvent::Show);
            break;
        case QEvent::Close:
            // Only closes that come from the window system are offered to the filters here. A
            // WM_CLOSE from the bus has passed them already in `procedure`, and its
            // `widget->close()` is not spontaneous, so it isn't offered twice.
            if (event->spontaneous() && object->isWidgetType())
                return refuseClose(static_cast<QWidget *>(object),
                                   static_cast<QCloseEvent *>(event));
            break;
        case QEvent::MouseButtonPress:
            // Qt delivers a press to the QWindow and then to a widget. Taking the first gives one
            // message per press, ahead of the widgets.
            if (object->isWindowType())
                return leftButtonDown(static_cast<QWindow *>(object),
                                      static_cast<QMouseEvent *>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    Tracker()
        : QObject(qApp)
    {
        qApp->installEventFilter(this);
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, termPipe) == 0) {
            auto *notifier = new QSocketNotifier(termPipe[0], QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, [this] {
                char byte;
                // One byte stands for one SIGTERM and leads to one session end.
                if (::read(termPipe[0], &byte, 1) == 1)
                    endSession(nullptr);
            });
            struct sigaction action = {};
            action.sa_handler = onTerminate;
            sigemptyset(&action.sa_mask);
            // Lets interrupted system calls resume where the system supports it, rather than fail
            // with EINTR.
            action.sa_flags = SA_RESTART;
            sigaction(SIGTERM, &action, nullptr);
        }
        connect(qApp, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager &manager) { endSession(&manager); });
        connect(qApp, &QGuiApplication::screenAdded, this, &Tracker::watchScreen);
        connect(qApp, &QGuiApplication::screenAdded, this, &Tracker::displayChanged);
        connect(qApp, &QGuiApplication::screenRemoved, this, &Tracker::displayChanged);
        connect(qApp, &QGuiApplication::primaryScreenChanged, this, &Tracker::displayChanged);
        for (QScreen *screen : QGuiApplication::screens())
            watchScreen(screen);
        m_flush.setSingleShot(true);
        // An interval of 0 fires on the next pass of the event loop, so a burst of moves and
        // resizes becomes one update.
        m_flush.setInterval(0);
        connect(&m_flush, &QTimer::timeout, this, &Tracker::flush);
        m_display.setSingleShot(true);
        m_display.setInterval(0);
        connect(&m_display, &QTimer::timeout, this, &Tracker::sendDisplayChange);
    }

    static LRESULT procedure(const QPointer<QWidget> &widget, const MSG &msg)
    {
        // Destruction messages end here without reaching the filters.
        if (msg.message == WM_DESTROY || msg.message == WM_NCDESTROY)
            return 0;
        // Filters receive a mutable message, so they get a copy of the bus's.
        MSG filtered = msg;
        LRESULT result = 0;
        if (WidgetWindows::filterNativeMessage(filtered, &result))
            return result;
        if (msg.message == WM_CLOSE) {
            if (widget)
                widget->close();
            return 0;
        }
        return WindowBus::defWindowProc(msg);
    }

    HWND ownerOf(QWidget *window)
    {
        QWidget *parent = window->parentWidget();
        return parent ? handleOf(parent->window()) : 0;
    }

    void follow(QWidget *widget, bool shown)
    {
        if (!isTracked(widget))
            return;
        // Showing is what registers a window here. Other changes to one not yet registered are
        // dropped, as `handleOf` reads the current state when it registers it.
        if (shown)
            handleOf(widget);
        if (!m_handles.contains(widget))
            return;
        m_dirty.insert(widget);
        m_flush.start();
    }

    void flush()
    {
        // The set is emptied before the loop, so a window marked while the updates run goes into
        // the next batch instead of changing the set being walked.
        const QSet<QWidget *> dirty = std::exchange(m_dirty, {});
        for (QWidget *window : dirty) {
            const HWND hwnd = m_handles.value(window);
            if (hwnd)
                WindowBus::updateWindow(hwnd, window->windowTitle(), window->isVisible(),
                                        window->frameGeometry(), ownerOf(window));
        }
    }

    bool refuseClose(QWidget *widget, QCloseEvent *event)
    {
        const HWND hwnd = handleOf(widget);
        if (!hwnd)
            return false;
        MSG msg = makeMessage(hwnd, WM_CLOSE, 0, 0, true);
        LRESULT result = 0;
        // Consuming the message is enough to keep the window open, whatever the result value.
        if (!WidgetWindows::filterNativeMessage(msg, &result))
            return false;
        event->ignore();
        return true;
    }

    bool leftButtonDown(QWindow *window, QMouseEvent *event)
    {
        if (event->button() != Qt::LeftButton)
            return false;
        QWidget *widget = nullptr;
        for (QWidget *candidate : QApplication::topLevelWidgets()) {
            if (candidate->windowHandle() == window)
                widget = candidate;
        }
        // A window with the layer does its own hit test and calls `WidgetWindows::leftButtonDown`
        // for client presses; going on here would send the message twice.
        if (NonClientLayer::of(widget))
            return false;
        return WidgetWindows::leftButtonDown(widget, event->pos());
    }

    // The session manager is refused only by a filter that consumes the message and answers 0. On
    // SIGTERM, where `manager` is null, a consumed message leaves quitting to the application, and
    // an unconsumed one quits.
    void endSession(QSessionManager *manager)
    {
        MSG msg = makeMessage(mainWindowHandle(), WM_QUERYENDSESSION, 0, 0, true);
        LRESULT result = 0;
        const bool consumed = WidgetWindows::filterNativeMessage(msg, &result);
        if (manager && consumed && result == 0)
            manager->cancel();
        if (!manager && !consumed)
            QCoreApplication::quit();
    }

    void watchScreen(QScreen *screen)
    {
        connect(screen, &QScreen::geometryChanged, this, &Tracker::displayChanged);
    }

    // Restarting the timer merges the several signals one screen change can raise into a single
    // message.
    void displayChanged() { m_display.start(); }

    void sendDisplayChange()
    {
        QScreen *primary = QGuiApplication::primaryScreen();
        if (!primary)
            return;
        const QSize size = primary->size();
        // The low word holds the width and the next 16 bits the height: 1920x1080 gives
        // 0x04380780.
        MSG msg = makeMessage(mainWindowHandle(), WM_DISPLAYCHANGE, WPARAM(primary->depth()),
                              LPARAM((size.width() & 0xFFFF) | ((size.height() & 0xFFFF) << 16)),
                              false);
        LRESULT result = 0;
        WidgetWindows::filterNativeMessage(msg, &result);
    }

    QHash<QWidget *, HWND> m_handles;
    QList<QWidget *> m_order;
    QSet<QWidget *> m_dirty;
    QTimer m_flush;
    QTimer m_display;
};

} // namespace

void WidgetWindows::install()
{
    Tracker::instance();
}

HWND WidgetWindows::nativeWindowId(QWidget *widget)
{
    Tracker *tracker = Tracker::instance();
    return tracker && widget ? tracker->handleOf(widget->window()) : 0;
}

void WidgetWindows::setMainWindowLocator(std::function<QWidget *()> locator)
{
    // Without an application there is no tracker, and the locator is dropped, so it has to be set
    // after the application is created.
    if (Tracker *tracker = Tracker::instance())
        tracker->m_locator = std::move(locator);
}

bool WidgetWindows::leftButtonDown(QWidget *window, QPoint pos)
{
    Tracker *tracker = Tracker::instance();
    const HWND hwnd = tracker && window ? tracker->handleOf(window) : 0;
    if (!hwnd)
        return false;
    MSG msg
        = makeMessage(hwnd, WM_LBUTTONDOWN, kLeftButton, MAKELPARAM_POINT(pos.x(), pos.y()), false);
    LRESULT result = 0;
    return filterNativeMessage(msg, &result);
}

bool WidgetWindows::filterNativeMessage(MSG &msg, LRESULT *result)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    long value = 0;
    // Without an event dispatcher the message counts as unconsumed with result 0.
    const bool consumed
        = dispatcher
          && dispatcher->filterNativeEvent(QByteArrayLiteral("windows_generic_MSG"), &msg, &value);
    if (result)
        *result = value;
    return consumed;
}

} // namespace platform
