/*
 * Draws a frameless menu with its own shadow and runs panels that hang below an anchor widget. The
 * panel base watches the anchor and itself through an event filter; the subclasses turn those
 * events into open() and scheduleHide(). Neither acts on visibility directly: each starts a
 * zero-length timer, and timerEvent() shows or hides once the event loop runs again. A leave
 * followed at once by an enter therefore cancels out without flicker. setAnchorWidget() has to
 * come first, as open() does nothing without an anchor.
 */
#include "KivMenu.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QTimerEvent>
#include <QVBoxLayout>

KivMenu::KivMenu(QWidget *parent)
    : QMenu(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(32);
    // An alpha of 51 out of 255 makes the black shadow 20% opaque.
    shadow->setColor(QColor(0, 0, 0, 51));
    setGraphicsEffect(shadow);
}

void KivMenu::mouseReleaseEvent(QMouseEvent *event)
{
    QMenu::mouseReleaseEvent(event);
}

KivMenuPanel::KivMenuPanel(QWidget *parent)
    : QDialog(parent)
    , m_layout(new QVBoxLayout(this))
    , m_bodyLayout(new QVBoxLayout)
    , m_body(new QWidget)
    , m_bridge(new QWidget)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    // The strip fills the gap between anchor and body, so the pointer stays inside the panel on
    // its way down and no lasting leave occurs.
    m_bridge->setFixedHeight(8);
    m_bridge->setObjectName(QStringLiteral("menuSpaceWidget"));
    // Almost invisible but not fully transparent, because Windows can pass the mouse through the
    // fully transparent pixels of a translucent window.
    m_bridge->setStyleSheet(
        QStringLiteral("#menuSpaceWidget{background: rgba(255, 255, 255, 1%);}"));
    m_layout->addWidget(m_bridge);

    m_body->setObjectName(QStringLiteral("menuWidget"));
    m_body->setStyleSheet(QStringLiteral(
        "#menuWidget{border-radius: 4px; background:#323339; border: 1px solid #464649}"));
    m_layout->addWidget(m_body);
    m_body->setLayout(m_bodyLayout);
    m_bodyLayout->setSpacing(4);
    m_bodyLayout->setContentsMargins(4, 4, 4, 4);
}

void KivMenuPanel::addItem(QWidget *row)
{
    // The body already has this layout, so adding the row also makes the body its parent and
    // owner.
    m_bodyLayout->addWidget(row);
}

void KivMenuPanel::addSeparator()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setObjectName(QStringLiteral("separatorLine"));
    line->setStyleSheet(QStringLiteral("#separatorLine{background:rgba(255, 255, 255, 8%);}"));
    m_bodyLayout->addWidget(line);
}

void KivMenuPanel::setAnchorWidget(QWidget *anchor)
{
    if (!anchor || anchor == m_anchor)
        return;
    if (m_anchor) {
        m_anchor->removeEventFilter(this);
        // Without this the destruction of the former anchor would still delete the panel.
        disconnect(m_anchorDestroyed);
    }
    m_anchor = anchor;
    anchor->installEventFilter(this);
    // The panel filters its own events too, so one eventFilter() sees both widgets. Qt does not
    // install the same filter twice, so repeating this for a new anchor is harmless.
    installEventFilter(this);
    anchor->setMouseTracking(true);
    setMouseTracking(true);
    m_anchorDestroyed = connect(anchor, &QObject::destroyed, this, &QObject::deleteLater);
}

void KivMenuPanel::open()
{
    if (!m_anchor)
        return;
    const QPoint corner = m_anchor->mapToGlobal(QPoint(0, 0));
    // Centres the panel under the anchor: an anchor 100 wide at x 500 and a panel 160 wide give
    // 500 + (100 - 160) / 2 = 470. The top edge touches the anchor's bottom, where the bridge
    // begins.
    m_lastPos = QPoint(corner.x() + (m_anchor->width() - width()) / 2,
                       corner.y() + m_anchor->height());
    move(m_lastPos);
    if (!m_showTimer.isActive())
        m_showTimer.start(0, this);
    // Moving from the anchor onto the panel sends a leave and then an enter; stopping the timer
    // here drops the hide which the leave scheduled.
    m_hideTimer.stop();
}

void KivMenuPanel::scheduleHide()
{
    if (!m_hideTimer.isActive())
        m_hideTimer.start(0, this);
}

void KivMenuPanel::timerEvent(QTimerEvent *event)
{
    // QBasicTimer repeats, so each branch stops its timer to make it fire once. When a show and a
    // hide are both pending, the hide wins in whichever order they fire: the first branch checks
    // for it and the second stops the show.
    if (event->timerId() == m_showTimer.timerId()) {
        m_showTimer.stop();
        if (!m_hideTimer.isActive() && isHidden())
            show();
    } else if (event->timerId() == m_hideTimer.timerId()) {
        m_showTimer.stop();
        m_hideTimer.stop();
        if (!isHidden())
            hide();
    } else {
        QDialog::timerEvent(event);
    }
}

KivMenuWidget::KivMenuWidget(QWidget *parent)
    : KivMenuPanel(parent)
{
    // Hovering must not take the keyboard focus from the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

bool KivMenuWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The events are only observed: the base call below still decides whether they go on to the
    // widget.
    if (watched == anchorWidget() || watched == this) {
        if (event->type() == QEvent::Enter)
            open();
        else if (event->type() == QEvent::Leave)
            scheduleHide();
    }
    return KivMenuPanel::eventFilter(watched, event);
}

KivMenuClickWidget::KivMenuClickWidget(QWidget *parent)
    : KivMenuPanel(parent)
{
}

bool KivMenuClickWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A press while the panel is already visible only places it below the anchor again, since
    // timerEvent() shows nothing that is not hidden.
    if ((watched == anchorWidget() || watched == this)
        && event->type() == QEvent::MouseButtonPress)
        open();
    return KivMenuPanel::eventFilter(watched, event);
}
