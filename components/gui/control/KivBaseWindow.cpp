#include "KivBaseWindow.h"

#include "Monitors.h"
#include "NonClientLayer.h"

#include <QScreen>
#include <QWindow>

#include <cmath>

namespace {

bool rightCutApplies(const QWidget *rightEdge)
{
    return rightEdge && rightEdge->property("check").toBool();
}

} // namespace

KivBaseWindow::KivBaseWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_TranslucentBackground);
    const bool visible = isVisible();
    // The frameless hint and the translucent background give the window what Windows' style bits
    // and extended frame would; the layer makes its non-client messages.
    platform::NonClientLayer *layer = platform::NonClientLayer::install(this);
    setVisible(visible);
    connect(layer, &platform::NonClientLayer::desktopResized, this, &KivBaseWindow::onResized);
    if (QWindow *window = windowHandle())
        connect(window, &QWindow::screenChanged, this, &KivBaseWindow::onScreenChanged);
}

KivBaseWindow::~KivBaseWindow()
{
    // The title bar dies with the window's children, after this part of the window is gone.
    if (m_titleBar)
        disconnect(m_titleBar, &QObject::destroyed, this, &KivBaseWindow::onTitleBarDestroyed);
}

void KivBaseWindow::setTitleBar(QWidget *widget)
{
    if (m_titleBar)
        disconnect(m_titleBar, &QObject::destroyed, this, &KivBaseWindow::onTitleBarDestroyed);
    m_titleBar = widget;
    if (widget)
        connect(widget, &QObject::destroyed, this, &KivBaseWindow::onTitleBarDestroyed);
}

void KivBaseWindow::addCaptionWidget(QWidget *widget)
{
    if (widget && !isCaptionWidget(widget))
        m_captionWidgets.append(widget);
}

void KivBaseWindow::setTopEdgeWidget(QWidget *widget)
{
    m_topEdge = widget;
}

void KivBaseWindow::setEdgeWidget(QWidget *widget)
{
    m_edge = widget;
}

void KivBaseWindow::setLeftEdgeWidget(QWidget *widget)
{
    m_leftEdge = widget;
}

void KivBaseWindow::setRightEdgeWidget(QWidget *widget)
{
    m_rightEdge = widget;
}

void KivBaseWindow::setBottomEdgeWidget(QWidget *widget)
{
    m_bottomEdge = widget;
}

void KivBaseWindow::setShownFlag(bool blockDoubleClick)
{
    m_blockDoubleClick = blockDoubleClick;
}

void KivBaseWindow::setBorderWidth(int width)
{
    m_borderWidth = width <= 0 ? 1 : width;
}

void KivBaseWindow::maximize()
{
    showMaximized();
    fitEdgeWidgetsTo(true);
}

void KivBaseWindow::restore()
{
    fitEdgeWidgetsTo(false);
    showNormal();
}

LRESULT KivBaseWindow::borderHitTest(const Frame &frame, QPoint point)
{
    const int left = frame.window.left() + frame.leftInset;
    const int top = frame.window.top() + frame.topInset;
    const int right = frame.window.left() + frame.window.width(); // exclusive, as a RECT
    const int bottom = frame.window.top() + frame.window.height();
    const int b = frame.border;
    const QRect outer = QRect(left, top, right - frame.rightCut - left - 13, bottom - top - 21)
                            .adjusted(-b, -b, 0, 0);
    const QRect inner = outer.adjusted(b, b, -b, -b);
    if (!outer.contains(point) || inner.contains(point))
        return HTNOWHERE;

    const int x = point.x();
    const int y = point.y();
    const bool onLeft = outer.left() <= x && x < inner.left();
    const bool onRight = inner.right() <= x && x < outer.right();
    const bool onBottom = inner.bottom() <= y && y < outer.bottom();
    const bool onTop = outer.top() <= y && y < inner.top();
    LRESULT code = HTNOWHERE;
    if (onLeft)
        code = HTLEFT;
    if (onRight)
        code = HTRIGHT;
    if (onBottom)
        code = HTBOTTOM;
    if (onTop)
        code = HTTOP;
    if (onLeft && onBottom)
        code = HTBOTTOMLEFT;
    if (onRight && onBottom)
        code = HTBOTTOMRIGHT;
    if (onLeft && onTop)
        code = HTTOPLEFT;
    if (onRight && onTop)
        code = HTTOPRIGHT;
    return code;
}

QSize KivBaseWindow::minTrackSize(QSize minimum, int dpi)
{
    return QSize(int(std::lround(dpi * minimum.width() / 96.0)),
                 int(std::lround(dpi * minimum.height() / 96.0)));
}

void KivBaseWindow::onTitleBarDestroyed(QObject *object)
{
    if (object == m_titleBar)
        m_titleBar = nullptr;
}

void KivBaseWindow::onResized()
{
    clearMask();
    update();
}

void KivBaseWindow::onScreenChanged()
{
    m_screenChanged = true;
}

void KivBaseWindow::showFullScreen()
{
    if (isMaximized())
        setContentsMargins(0, 0, 0, 0);
    QMainWindow::showFullScreen();
}

bool KivBaseWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    if (eventType != "windows_generic_MSG")
        return QMainWindow::nativeEvent(eventType, message, result);
    const MSG &msg = *static_cast<const MSG *>(message);
    switch (msg.message) {
    case WM_GETMINMAXINFO:
        if (!minMaxInfo(msg))
            break;
        *result = 0;
        return true;
    case WM_NCCALCSIZE: {
        if (m_moving)
            m_maskAllowed = false;
        RECT &proposed = *reinterpret_cast<RECT *>(msg.lParam);
        if (proposed.top != 0)
            proposed.top -= 1;
        *result = WVR_REDRAW;
        return true;
    }
    case WM_NCHITTEST:
        return hitTest(msg, result);
    case WM_NCLBUTTONDOWN:
        onNonClientPress();
        return false;
    case WM_NCLBUTTONDBLCLK:
        if (!m_blockDoubleClick) {
            if (windowState() == Qt::WindowMaximized) {
                fitEdgeWidgetsTo(false);
                showNormal();
            } else {
                showMaximized();
            }
        }
        *result = 0;
        return true;
    case WM_MOUSEMOVE:
        return captionUnderMouse(msg, result);
    case WM_SIZING: {
        m_maskAllowed = false;
        const RECT &proposed = *reinterpret_cast<const RECT *>(msg.lParam);
        const QSize size(proposed.right - proposed.left, proposed.bottom - proposed.top);
        if (size.width() > 0 && size.height() > 0)
            emit sigSizeChanging(size);
        break;
    }
    case WM_MOVING:
        m_moving = true;
        break;
    case WM_ENTERSIZEMOVE:
        m_dragStartSize = size();
        m_screenChanged = false;
        break;
    case WM_EXITSIZEMOVE:
        m_moving = false;
        m_screenChanged = false;
        break;
    default:
        break;
    }
    return QMainWindow::nativeEvent(eventType, message, result);
}

void KivBaseWindow::onNonClientPress() {}

bool KivBaseWindow::hitTest(const MSG &msg, long *result)
{
    *result = HTNOWHERE;
    const qreal ratio = devicePixelRatioF();
    Frame frame;
    frame.window = platform::Monitors::source().windowRect(windowHandle());
    frame.border = m_borderWidth;
    if (m_leftEdge)
        frame.leftInset = int(m_leftEdge->width() * ratio);
    if (m_topEdge)
        frame.topInset = int(m_topEdge->height() * ratio);
    if (rightCutApplies(m_rightEdge))
        frame.rightCut = int(m_rightEdge->width() * ratio);
    const QPoint point(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
    if (const LRESULT code = borderHitTest(frame, point); code != HTNOWHERE) {
        *result = code;
        return true;
    }
    if (!m_titleBar)
        return false;

    m_maskAllowed = true;
    // Where the pointer is: the point of the message, which the layer makes from the pointer
    // event itself.
    const QPoint inTitleBar
        = m_titleBar->mapFromGlobal(platform::Monitors::toLogical(windowHandle(), point));
    if (!m_titleBar->rect().contains(inTitleBar) && std::abs(ratio - 1.0) < 0.000001)
        return false;
    if (!isCaptionWidget(m_titleBar->childAt(inTitleBar)))
        return false;
    *result = HTCAPTION;
    return true;
}

bool KivBaseWindow::captionUnderMouse(const MSG &msg, long *result)
{
    *result = 0;
    const qreal ratio = devicePixelRatioF();
    // The client point taken as a position inside the title bar.
    const QPoint point(int(GET_X_LPARAM(msg.lParam) / ratio),
                       int(GET_Y_LPARAM(msg.lParam) / ratio));
    if (!m_titleBar || point.x() < 0 || point.y() < 0 || point.x() >= m_titleBar->width()
        || point.y() >= m_titleBar->height() || !isCaptionWidget(m_titleBar->childAt(point)))
        return false;
    *result = HTCAPTION;
    return true;
}

bool KivBaseWindow::minMaxInfo(const MSG &msg)
{
    fitEdgeWidgetsTo(isMaximized());
    const std::optional<platform::MonitorInfo> monitor
        = platform::Monitors::source().monitorFromWindow(windowHandle());
    if (!monitor)
        return false;
    auto &info = *reinterpret_cast<MINMAXINFO *>(msg.lParam);
    const QPoint position = monitor->workArea.topLeft() - monitor->rect.topLeft();
    const QSize area = monitor->workArea.size();
    info.ptMaxPosition = POINT{position.x(), position.y()};
    info.ptMaxSize = POINT{area.width(), area.height()};
    info.ptMaxTrackSize = info.ptMaxSize;
    const QSize minimum = minimumSize();
    if (minimum.isValid() && !minimum.isEmpty()) {
        const QSize track = minTrackSize(minimum, platform::Monitors::windowDpi(windowHandle()));
        info.ptMinTrackSize = POINT{track.width(), track.height()};
    }
    return true;
}

bool KivBaseWindow::isCaptionWidget(const QWidget *widget) const
{
    if (!widget)
        return false;
    for (const QPointer<QWidget> &caption : m_captionWidgets) {
        if (caption == widget)
            return true;
    }
    return false;
}

void KivBaseWindow::fitEdgeWidgetsTo(bool zoomed)
{
    for (QWidget *widget : {m_topEdge.data(), m_edge.data(), m_leftEdge.data(), m_rightEdge.data(),
                            m_bottomEdge.data()}) {
        if (!widget)
            continue;
        // The right side panel stays beside a maximised window unless it is checked.
        if (zoomed && widget == m_rightEdge && !rightCutApplies(widget))
            continue;
        widget->setVisible(!zoomed);
    }
}
