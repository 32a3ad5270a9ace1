/*
 * Turns the Qt events of one widget's native window into Windows messages and carries out the
 * default action for those left unanswered. The event filter sits on both the widget, for native
 * window and state changes, and its `QWindow`, for mouse and geometry. A press is hit-tested
 * first; its code is kept in `m_pressCode` until the release and may start a drag. A drag is
 * either handed to the platform or run here from the rectangle and point saved at its start.
 * Rectangles in messages are physical and are converted back just before the widget is moved.
 */
#include "NonClientLayer.h"

#include "Monitors.h"
#include "WidgetWindows.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include <unistd.h>

namespace platform {
namespace {

const char kLayerProperty[] = "zg_nonClientLayer";
constexpr int kMaxExtent = 0x7FFF; // a window extent that still fits a message's 16-bit word

// Reaches QWidget::nativeEvent, which is protected; the call still dispatches virtually.
struct NativeEventAccess : QWidget
{
    using QWidget::nativeEvent;
};

// An unanswered hit test leaves `code` without meaning, so it counts as client area whatever its
// value.
bool isClientCode(bool answered, LRESULT code)
{
    return !answered || code == HTCLIENT || code == HTTRANSPARENT;
}

bool isBorderCode(LRESULT code)
{
    return code >= HTLEFT && code <= HTBOTTOMRIGHT;
}

bool hasLeft(LRESULT code)
{
    return code == HTLEFT || code == HTTOPLEFT || code == HTBOTTOMLEFT;
}
bool hasRight(LRESULT code)
{
    return code == HTRIGHT || code == HTTOPRIGHT || code == HTBOTTOMRIGHT;
}
bool hasTop(LRESULT code)
{
    return code == HTTOP || code == HTTOPLEFT || code == HTTOPRIGHT;
}
bool hasBottom(LRESULT code)
{
    return code == HTBOTTOM || code == HTBOTTOMLEFT || code == HTBOTTOMRIGHT;
}

Qt::Edges edgesOf(LRESULT code)
{
    Qt::Edges edges;
    if (hasLeft(code))
        edges |= Qt::LeftEdge;
    if (hasRight(code))
        edges |= Qt::RightEdge;
    if (hasTop(code))
        edges |= Qt::TopEdge;
    if (hasBottom(code))
        edges |= Qt::BottomEdge;
    return edges;
}

// Meant for border codes; the default branch then serves the two remaining corners, top right and
// bottom left.
Qt::CursorShape cursorOf(LRESULT code)
{
    switch (code) {
    case HTLEFT:
    case HTRIGHT:
        return Qt::SizeHorCursor;
    case HTTOP:
    case HTBOTTOM:
        return Qt::SizeVerCursor;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return Qt::SizeFDiagCursor;
    default:
        return Qt::SizeBDiagCursor;
    }
}

// RECT's right and bottom lie one past the last pixel, while QRect's `right()` is the last pixel.
// With left 10 and width 100, RECT gets 110 where `right()` would give 109.
RECT toRECT(const QRect &rect)
{
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect fromRECT(const RECT &rect)
{
    return QRect(QPoint(rect.left, rect.top),
                 QSize(rect.right - rect.left, rect.bottom - rect.top));
}

// Qt's default maximum widget size is 16777215 per side, which this cuts to 32767.
QSize clampedSize(QSize size)
{
    return size.boundedTo(QSize(kMaxExtent, kMaxExtent));
}

} // namespace

NonClientLayer *NonClientLayer::install(QWidget *window)
{
    if (!window || !window->isWindow())
        return nullptr;
    if (NonClientLayer *existing = of(window))
        return existing;
    return new NonClientLayer(window);
}

NonClientLayer *NonClientLayer::of(const QWidget *window)
{
    return window ? window->property(kLayerProperty).value<NonClientLayer *>() : nullptr;
}

// Calls `nativeEvent` directly and synchronously, so pointers passed in `lParam` need to live just
// until it returns, and the handler may write through them. `result` is written even when the
// message is unanswered, and is then normally 0.
bool NonClientLayer::send(QWidget *window, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT *result)
{
    MSG msg = {};
    msg.hwnd = WidgetWindows::nativeWindowId(window);
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.senderPid = int32_t(::getpid());
    msg.sent = 1;
    long value = 0;
    // The using-declaration keeps QWidget as the class in the pointer's type, which is why it can
    // be applied to a plain QWidget.
    const auto nativeEvent = &NativeEventAccess::nativeEvent;
    const bool answered
        = (window->*nativeEvent)(QByteArrayLiteral("windows_generic_MSG"), &msg, &value);
    if (result)
        *result = value;
    return answered;
}

void NonClientLayer::post(QWidget *window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window)
        return;
    // The parameters are carried as plain numbers, so a pointer in `lParam` must still be valid
    // when the event loop delivers the call.
    QMetaObject::invokeMethod(
        window, [window, message, wParam, lParam] { send(window, message, wParam, lParam); },
        Qt::QueuedConnection);
}

NonClientLayer::NonClientLayer(QWidget *window)
    : QObject(window)
    , m_widget(window)
{
    // The property comes first so that `of()` already finds the layer while `winId()` creates the
    // native window and events start to arrive.
    window->setProperty(kLayerProperty, QVariant::fromValue(this));
    window->installEventFilter(this);
    window->winId();
    watchWindow();
    watchScreens();
}

// Qt may replace the native window during the widget's life, for example on reparenting. The
// filter has to follow it, or mouse and geometry events would stop reaching the layer. Calling
// this again for the same window changes nothing.
void NonClientLayer::watchWindow()
{
    QWindow *window = m_widget->windowHandle();
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void NonClientLayer::watchScreens()
{
    const auto watch = [this](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, &NonClientLayer::desktopResized);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen *screen) {
        watch(screen);
        emit desktopResized();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &NonClientLayer::desktopResized);
}

bool NonClientLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        if (event->type() == QEvent::WinIdChange)
            watchWindow();
        else if (event->type() == QEvent::WindowStateChange && m_widget->isMaximized())
            maximized();
        // The widget's own events are just observed and still reach it.
        return false;
    }
    if (watched == m_window)
        return windowEvent(event);
    return false;
}

bool NonClientLayer::windowEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        return mouseMove(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonPress:
        return mousePress(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return mouseRelease(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonDblClick:
        return mouseDoubleClick(static_cast<QMouseEvent *>(event));
    // While the platform runs the move or resize it may hold the pointer, so the button release
    // may not arrive here. The pointer or focus coming back is taken as the end of the drag.
    case QEvent::Enter:
    case QEvent::FocusIn:
        if (m_drag == Drag::System)
            endDrag();
        return false;
    case QEvent::Move:
    case QEvent::Resize:
        geometryChanged();
        return false;
    default:
        return false;
    }
}

bool NonClientLayer::mouseMove(QMouseEvent *event)
{
    const QPoint screenPoint = Monitors::toPhysical(m_window, event->globalPos());
    // A manual drag swallows moves, so widgets see none until the release ends it.
    if (m_drag == Drag::Manual) {
        dragTo(screenPoint);
        return true;
    }
    // With a button held, the move belongs to a press already handed out; a new hit test would
    // change the cursor in the middle of it.
    if (event->buttons() != Qt::NoButton)
        return false;
    // Client coordinates are relative to the window and need scaling alone: at ratio 1.5, (10, 20)
    // becomes (15, 30).
    const QPoint client = event->pos() * m_window->devicePixelRatio();
    const bool answered = send(m_widget, WM_MOUSEMOVE, 0, MAKELPARAM_POINT(client.x(), client.y()));
    bool hit = false;
    const LRESULT code = hitTest(screenPoint, &hit);
    showHitCursor(hit ? code : HTCLIENT, event->pos());
    return answered;
}

bool NonClientLayer::mousePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const QPoint screenPoint = Monitors::toPhysical(m_window, event->globalPos());
    bool answered = false;
    const LRESULT code = hitTest(screenPoint, &answered);
    if (isClientCode(answered, code)) {
        m_pressCode = HTCLIENT;
        return WidgetWindows::leftButtonDown(m_widget, event->pos());
    }
    // Kept before the message goes out, since its handler may run code that depends on the press,
    // and the release needs the code later.
    m_pressCode = code;
    const LPARAM point = MAKELPARAM_POINT(screenPoint.x(), screenPoint.y());
    // The default drag starts only when the message is unanswered. Other non-client codes, such as
    // a caption button's, have no default here, yet the press is still kept from the widgets.
    if (!send(m_widget, WM_NCLBUTTONDOWN, WPARAM(code), point)
        && (code == HTCAPTION || isBorderCode(code)))
        beginDrag(code, screenPoint);
    return true;
}

bool NonClientLayer::mouseRelease(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    if (m_drag != Drag::None)
        endDrag();
    // The release follows the code of its press, not the place where the button comes up.
    // Resetting it here keeps a later release from being reported as non-client again.
    const LRESULT code = std::exchange(m_pressCode, HTCLIENT);
    if (code != HTCLIENT) {
        const QPoint screenPoint = Monitors::toPhysical(m_window, event->globalPos());
        send(m_widget, WM_NCLBUTTONUP, WPARAM(code),
             MAKELPARAM_POINT(screenPoint.x(), screenPoint.y()));
        return true;
    }
    const QPoint client = event->pos() * m_window->devicePixelRatio();
    return send(m_widget, WM_LBUTTONUP, 0, MAKELPARAM_POINT(client.x(), client.y()));
}

bool NonClientLayer::mouseDoubleClick(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const QPoint screenPoint = Monitors::toPhysical(m_window, event->globalPos());
    bool answered = false;
    const LRESULT code = hitTest(screenPoint, &answered);
    if (isClientCode(answered, code))
        return false;
    // Makes the release that follows the double-click go out as WM_NCLBUTTONUP with this code.
    m_pressCode = code;
    if (!send(m_widget, WM_NCLBUTTONDBLCLK, WPARAM(code),
              MAKELPARAM_POINT(screenPoint.x(), screenPoint.y()))) {
        if (m_widget->isMaximized())
            m_widget->showNormal();
        else
            m_widget->showMaximized();
    }
    return true;
}

LRESULT NonClientLayer::hitTest(QPoint screenPoint, bool *answered)
{
    LRESULT code = HTNOWHERE;
    *answered = send(m_widget, WM_NCHITTEST, 0, MAKELPARAM_POINT(screenPoint.x(), screenPoint.y()),
                     &code);
    return code;
}

// The cursor is put back once, on leaving a border. After that `m_cursorSet` is false and the
// window's cursor is left to the widgets.
void NonClientLayer::showHitCursor(LRESULT code, QPoint windowPos)
{
    if (isBorderCode(code)) {
        m_window->setCursor(cursorOf(code));
        m_cursorSet = true;
    } else if (std::exchange(m_cursorSet, false)) {
        const QWidget *under = m_widget->childAt(windowPos);
        m_window->setCursor((under ? under : m_widget)->cursor());
    }
}

// WM_ENTERSIZEMOVE precedes the attempt at a system drag, so the handler hears of the drag before
// its first geometry change. The start values are saved for both kinds, as the attempt may be
// refused.
void NonClientLayer::beginDrag(LRESULT code, QPoint screenPoint)
{
    send(m_widget, WM_ENTERSIZEMOVE, 0, 0);
    m_dragCode = code;
    m_dragStart = screenPoint;
    m_startRect = windowRect();
    const bool system = code == HTCAPTION ? m_window->startSystemMove()
                                          : m_window->startSystemResize(edgesOf(code));
    if (system) {
        m_drag = Drag::System;
        return;
    }
    m_drag = Drag::Manual;
    if (code == HTCAPTION)
        return;
    MINMAXINFO info = {};
    // The answer is ignored because the defaults are filled in either way. The limits are read
    // once and hold for the whole drag.
    minMaxInfo(&info);
    m_minTrack = QSize(info.ptMinTrackSize.x, info.ptMinTrackSize.y);
    m_maxTrack = QSize(info.ptMaxTrackSize.x, info.ptMaxTrackSize.y);
}

// Travel is measured from the press, not from the previous move, so rounding and a handler's
// changes to the rectangle don't add up.
void NonClientLayer::dragTo(QPoint screenPoint)
{
    const QPoint travel = screenPoint - m_dragStart;
    if (m_dragCode == HTCAPTION) {
        RECT rect = toRECT(m_startRect.translated(travel));
        send(m_widget, WM_MOVING, 0, LPARAM(&rect));
        setWindowRect(fromRECT(rect));
        return;
    }
    QRect proposed = m_startRect;
    // The minimum wins over a smaller maximum: extent 80 with least 100 and most 50 gives 100.
    const auto limit = [](int extent, int least, int most) {
        return std::max(least, std::min(extent, std::max(least, most)));
    };
    const int width = limit(m_startRect.width() + (hasLeft(m_dragCode) ? -travel.x() : travel.x()),
                            m_minTrack.width(), m_maxTrack.width());
    const int height = limit(m_startRect.height() + (hasTop(m_dragCode) ? -travel.y() : travel.y()),
                             m_minTrack.height(), m_maxTrack.height());
    // Dragging left or top keeps the opposite edge still, even at a size limit. From left 100 and
    // width 400, a travel of -30 gives width 430 and left 500 - 430 = 70.
    if (hasLeft(m_dragCode))
        proposed.setLeft(m_startRect.right() + 1 - width);
    else if (hasRight(m_dragCode))
        proposed.setWidth(width);
    if (hasTop(m_dragCode))
        proposed.setTop(m_startRect.bottom() + 1 - height);
    else if (hasBottom(m_dragCode))
        proposed.setHeight(height);
    RECT rect = toRECT(proposed);
    // Both code series list the edges in the same order, so shifting by the first of each converts
    // them: HTTOP is two after HTLEFT, as WMSZ_TOP is two after WMSZ_LEFT.
    send(m_widget, WM_SIZING, WPARAM(m_dragCode - HTLEFT + WMSZ_LEFT), LPARAM(&rect));
    // The handler may have edited `rect`, for example to snap it, so the window takes what came
    // back.
    setWindowRect(fromRECT(rect));
}

void NonClientLayer::endDrag()
{
    // Cleared first, so `isDragging()` is already false in the handler and a move made there sends
    // no WM_MOVING.
    m_drag = Drag::None;
    send(m_widget, WM_EXITSIZEMOVE, 0, 0);
}

void NonClientLayer::geometryChanged()
{
    const QRect rect = windowRect();
    NCCALCSIZE_PARAMS params = {};
    params.rgrc[0] = toRECT(rect);
    params.rgrc[1] = params.rgrc[0];
    params.rgrc[2] = params.rgrc[0];
    // The three rectangles start out equal, and what the handler writes to them is not used.
    send(m_widget, WM_NCCALCSIZE, 1, LPARAM(&params));
    if (m_drag != Drag::System)
        return;
    // In a system drag the platform has already placed the window, so these messages just inform;
    // changes to the rectangle are dropped.
    RECT current = toRECT(rect);
    if (m_dragCode == HTCAPTION)
        send(m_widget, WM_MOVING, 0, LPARAM(&current));
    else
        send(m_widget, WM_SIZING, WPARAM(m_dragCode - HTLEFT + WMSZ_LEFT), LPARAM(&current));
}

void NonClientLayer::maximized()
{
    MINMAXINFO info = {};
    const std::optional<MonitorInfo> monitor = Monitors::source().monitorFromWindow(m_window);
    // Without an answer to WM_GETMINMAXINFO the platform's own maximised geometry stays.
    if (!minMaxInfo(&info) || !monitor)
        return;
    // `ptMaxPosition` is relative to the monitor: (0, 0) on a monitor at (1920, 0) gives a window
    // at (1920, 0).
    const QRect rect(monitor->rect.topLeft() + QPoint(info.ptMaxPosition.x, info.ptMaxPosition.y),
                     QSize(info.ptMaxSize.x, info.ptMaxSize.y));
    if (rect.isValid())
        setWindowRect(rect);
}

bool NonClientLayer::minMaxInfo(MINMAXINFO *info)
{
    // Windows' defaults: the whole monitor, and the window's own size limits.
    const std::optional<MonitorInfo> monitor = Monitors::source().monitorFromWindow(m_window);
    const QSize monitorSize = monitor ? monitor->rect.size() : windowRect().size();
    const qreal ratio = m_window->devicePixelRatio();
    const QSize least = clampedSize(m_widget->minimumSize() * ratio);
    const QSize most = clampedSize(m_widget->maximumSize() * ratio);
    info->ptMaxSize = POINT{monitorSize.width(), monitorSize.height()};
    info->ptMaxPosition = POINT{0, 0};
    info->ptMinTrackSize = POINT{least.width(), least.height()};
    info->ptMaxTrackSize = POINT{most.width(), most.height()};
    // The handler edits the defaults in place, so fields it leaves alone keep them.
    return send(m_widget, WM_GETMINMAXINFO, 0, LPARAM(info));
}

QRect NonClientLayer::windowRect() const
{
    return Monitors::source().windowRect(m_window);
}

void NonClientLayer::setWindowRect(const QRect &physical)
{
    // `setGeometry` leaves out a window frame while `windowRect()` includes it, so the two agree
    // only for a frameless window.
    m_widget->setGeometry(Monitors::toLogical(m_window, physical));
}

} // namespace platform
