/*
 * Makes a frameless window answer Windows' non-client messages as a system frame would.
 * nativeEvent is the entry: for a hit test it takes a fresh snapshot from hitFrame and hands it to
 * the static hitTest, which reads no member and names a border, the caption or nothing. Non-client
 * button messages go to one of three helpers chosen by hit code, and a press that is not released
 * on its helper is forgotten in all of them. What is not answered here goes on to QMainWindow.
 */
#include "KivIndependentWindow.h"

#include "Monitors.h"
#include "NonClientLayer.h"

#include <QAbstractAnimation>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWindow>

namespace {

// Over the title bar, the top strip that still resizes and the width of its corners.
constexpr int kTitleTopStrip = 2;
constexpr int kTitleCorner = 3;

} // namespace

// Works in two units: the borders are compared in physical pixels, the title bar in logical ones.
// The borders are tested first, so they win over a title bar that reaches the window's edge.
std::optional<LRESULT> KivIndependentWindow::hitTest(const HitFrame &frame, QPoint point)
{
    const int b = frame.border;
    const int x = point.x();
    const int y = point.y();
    const int left = frame.window.left();
    const int top = frame.window.top();
    const int right = left + frame.window.width(); // exclusive
    const int bottom = top + frame.window.height();
    const bool nearTop = y < top + b;
    const bool nearBottom = y >= bottom - b;
    // The sides come before the top and bottom, so a corner point gets its diagonal code. With a
    // border of 5, a point 3 px from the left and 4 px from the top is HTTOPLEFT, not HTTOP.
    if (x < left + b)
        return nearTop ? HTTOPLEFT : nearBottom ? HTBOTTOMLEFT : HTLEFT;
    if (x >= right - b)
        return nearTop ? HTTOPRIGHT : nearBottom ? HTBOTTOMRIGHT : HTRIGHT;
    if (nearTop)
        return HTTOP;
    if (nearBottom)
        return HTBOTTOM;
    if (!frame.titleBar)
        return std::nullopt;

    // A ratio of zero or less counts as 1, which keeps the divisions below defined.
    const qreal ratio = frame.ratio > 0 ? frame.ratio : 1.0;
    const QPoint local(int((x - left) / ratio), int((y - top) / ratio));
    // Matters on dense screens, where the physical border is thinner in logical terms. At ratio 2
    // a point 5 px below the top has passed the border test, becomes int(2.5) = 2 and still
    // resizes; at ratio 1 it stays 5 and falls through to the title bar.
    if (local.y() <= kTitleTopStrip) {
        if (local.x() < kTitleCorner)
            return HTTOPLEFT;
        if (local.x() > frame.width - kTitleCorner)
            return HTTOPRIGHT;
        return HTTOP;
    }
    if (!frame.titleBar->contains(local))
        return std::nullopt;
    // childAt expects title-bar coordinates, hence the subtraction. Bare title bar (no child)
    // drags the window, as does a child listed in captions; another child, such as a button, must
    // get the mouse itself.
    QWidget *child = frame.childAt ? frame.childAt(local - frame.titleBar->topLeft()) : nullptr;
    if (!child || frame.captions.contains(child))
        return HTCAPTION;
    return std::nullopt;
}

KivIndependentWindow::KivIndependentWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowFlags(windowFlags() | Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    QPalette pal = palette();
    pal.setBrush(QPalette::All, QPalette::Window, Qt::transparent);
    setPalette(pal);
    setAttribute(Qt::WA_TranslucentBackground);

    // Changing a window flag hides a shown widget, so the visibility is noted here and put back at
    // the end.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The layer gives the frameless window the borders, snapping and maximising that the
    // system frame would.
    platform::NonClientLayer::install(this);
    setVisible(visible);
}

KivIndependentWindow::~KivIndependentWindow()
{
    // The title bar dies with the window's children, after this part of the window is gone.
    if (m_titleBar)
        disconnect(m_titleBar, &QObject::destroyed, this,
                   &KivIndependentWindow::onTitleBarDestroyed);
}

// The window does not take ownership. Null is allowed and leaves it without a caption: every point
// inside the borders then goes to the client.
void KivIndependentWindow::setTitleBar(QWidget *widget)
{
    if (m_titleBar)
        disconnect(m_titleBar, &QObject::destroyed, this,
                   &KivIndependentWindow::onTitleBarDestroyed);
    m_titleBar = widget;
    if (widget)
        connect(widget, &QObject::destroyed, this, &KivIndependentWindow::onTitleBarDestroyed);
}

void KivIndependentWindow::setCaptionMaximizeFlag(bool allowed)
{
    m_captionDoubleClick = allowed;
}

// `destroyed` comes when the widget part is already gone, so the pointer is only compared, never
// used.
void KivIndependentWindow::onTitleBarDestroyed(QObject *object)
{
    if (object == m_titleBar)
        m_titleBar = nullptr;
}

void KivIndependentWindow::showNormal()
{
    QMainWindow::showNormal();
}

void KivIndependentWindow::showFullScreen()
{
    if (isMaximized())
        setContentsMargins(0, 0, 0, 0);
    showNormal();
    QMainWindow::showFullScreen();
}

void KivIndependentWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Visible only once the first frame is painted.
    setWindowOpacity(0);
    // The end value arrives on a later turn of the event loop, so the window stays transparent
    // until the loop runs again. Each show starts its own animation, which deletes itself when it
    // stops.
    auto *fade = new QPropertyAnimation(this, "windowOpacity", this);
    fade->setDuration(1);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

KivIndependentWindow::HitFrame KivIndependentWindow::hitFrame() const
{
    HitFrame frame;
    const QWindow *window = windowHandle();
    frame.window = platform::Monitors::source().windowRect(window);
    // Before the native window exists there is no handle, and the primary screen's ratio stands
    // in.
    const QScreen *screen
        = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    frame.ratio = screen ? screen->devicePixelRatio() : 1.0;
    frame.border = m_borderWidth;
    frame.width = width();
    if (QWidget *bar = m_titleBar) {
        frame.titleBar = QRect(bar->mapTo(this, QPoint(0, 0)), bar->size());
        // The lambda holds a plain pointer to the bar, so a frame must be used at once and not
        // stored.
        frame.childAt = [bar](QPoint at) {
            return bar->childAt(at);
        };
        // Captions are held weakly; those destroyed meanwhile are skipped.
        for (const QPointer<QWidget> &caption : m_captionList) {
            if (caption)
                frame.captions << caption.data();
        }
    }
    return frame;
}

// The indexes must match minimizeHelper, maximizeHelper and closeHelper in the header.
ButtonHelper *KivIndependentWindow::helperOf(WPARAM code)
{
    switch (LRESULT(code)) {
    case HTMINBUTTON:
        return &m_helpers[0];
    case HTMAXBUTTON:
        return &m_helpers[1];
    case HTCLOSE:
        return &m_helpers[2];
    default:
        return nullptr;
    }
}

void KivIndependentWindow::dropStaleHovers(LPARAM lParam)
{
    // The macros keep the sign, which a monitor left of or above the primary one needs: x = -10
    // would read as 65526 if taken as an unsigned word.
    const QPoint at = platform::Monitors::toLogical(
        windowHandle(), QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    for (ButtonHelper &helper : m_helpers)
        helper.dropStaleHover(at);
}

bool KivIndependentWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    if (eventType != "windows_generic_MSG")
        return QMainWindow::nativeEvent(eventType, message, result);
    const MSG &msg = *static_cast<const MSG *>(message);
    switch (msg.message) {
    case WM_GETMINMAXINFO:
        // A maximised frameless window covers exactly the work area: no frame to make up for.
        if (isMaximized()) {
            setContentsMargins(0, 0, 0, 0);
            m_justMaximized = true;
        } else if (m_justMaximized) {
            // The flag lets the normal margins return once, on the first such message after
            // leaving the maximised state; later ones leave the margins alone.
            setContentsMargins(m_margins);
            m_justMaximized = false;
        }
        break;
    case WM_NCHITTEST: {
        dropStaleHovers(msg.lParam);
        const std::optional<LRESULT> code
            = hitTest(hitFrame(), QPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)));
        if (!code)
            break;
        *result = *code;
        return true;
    }
    case WM_NCLBUTTONDOWN: {
        dropStaleHovers(msg.lParam);
        ButtonHelper *helper = helperOf(msg.wParam);
        if (helper && helper->takePress()) {
            *result = 0;
            return true;
        }
        break;
    }
    case WM_NCLBUTTONUP: {
        ButtonHelper *helper = helperOf(msg.wParam);
        if (helper && helper->takeRelease(true)) {
            *result = 0;
            return true;
        }
        // The release hit no helper, or its helper did not take it. Clearing all three keeps an
        // old press from pairing with a later release.
        for (ButtonHelper &each : m_helpers)
            each.forgetPress();
        break;
    }
    case WM_NCLBUTTONDBLCLK:
        if (!m_captionDoubleClick && LRESULT(msg.wParam) == HTCAPTION) {
            *result = 0;
            return true;
        }
        break;
    // A release over the client area is offered to every helper and still reaches Qt, so ordinary
    // widgets get their mouse release.
    case WM_LBUTTONUP:
        for (ButtonHelper &helper : m_helpers)
            helper.takeRelease(false);
        break;
    case WM_EXITSIZEMOVE:
        // Windows' own move and size loop swallows the button release. The posted one carries
        // HTNOWHERE, for which helperOf gives null, so it ends in forgetPress for all helpers.
        platform::NonClientLayer::post(this, WM_NCLBUTTONUP, WPARAM(HTNOWHERE), 0);
        break;
    default:
        break;
    }
    return QMainWindow::nativeEvent(eventType, message, result);
}
