/*
 * A frameless dialog base that centres itself over the main window and leaves title, close button,
 * top widget and mouse handling to m_frame. The constructor builds the overlay and the panel that
 * the frame fills. The ways of showing it differ in whether they place the top widget and animate,
 * but all of them centre first, because the animation takes the current position as its goal.
 */
#include "KivDialog.h"

#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "UserSessionModel.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

KivDialog::KivDialog(QWidget *parent, int titleFontSize, int titleBarHeight,
                     const QMargins &titleMargins, Qt::Alignment titleAlignment)
    : QDialog(parent)
    , m_frame(
          this,
          {titleFontSize, titleBarHeight, titleMargins, titleAlignment, familyTitleStyleTemplate()},
          true)
    , m_overlay(new QWidget(this))
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *layout = new QVBoxLayout(this);
    // With the translucent background these margins stay see-through, so the window is 100 pixels
    // wider and 100 higher than its overlay.
    layout->setContentsMargins(50, 42, 50, 58);
    layout->setSpacing(0);
    styleDialogBackground(m_overlay);
    layout->addWidget(m_overlay);

    auto *overlayLayout = new QVBoxLayout(m_overlay);
    overlayLayout->setContentsMargins(0, 0, 0, 0);
    overlayLayout->setSpacing(0);
    auto *panel = new QWidget(m_overlay);
    panel->setObjectName(QStringLiteral("dialogBackgroundWidget"));
    overlayLayout->addWidget(panel);
    m_frame.build(panel);
    connect(m_frame.closeButton(), &QPushButton::released, this, &KivDialog::closeButtonClicked);

    // The direct connection runs the slot inside the emit, so the dialog has handled the logout
    // before the emitter goes on.
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        connect(session.get(), &UserSessionModel::sigPassiveLogout, this,
                &KivDialog::onPassiveLogout, Qt::DirectConnection);
}

KivDialog::~KivDialog()
{
    qDebug("~KivDialog");
}

void KivDialog::showDialog()
{
    // A visible dialog is only brought to the front; it keeps the place it was dragged to and does
    // not animate again.
    if (isVisible()) {
        raise();
        return;
    }
    centerOnMainWindow();
    m_frame.placeTopWidget();
    popIn();
    show();
}

void KivDialog::showCentered()
{
    if (isVisible()) {
        raise();
        return;
    }
    centerOnMainWindow();
    show();
}

void KivDialog::showWithoutAnimation()
{
    if (isVisible()) {
        raise();
        return;
    }
    centerOnMainWindow();
    m_frame.placeTopWidget();
    show();
}

int KivDialog::exec()
{
    centerOnMainWindow();
    m_frame.placeTopWidget();
    // Started before the blocking call, whose event loop then drives the animations.
    popIn();
    return QDialog::exec();
}

void KivDialog::onPassiveLogout()
{
    // reject is virtual, so a subclass with its own closing rules applies them here too.
    reject();
}

void KivDialog::setTitle(const QString &text)
{
    m_frame.setTitleWithoutClose(text);
}

void KivDialog::setBackTitle(const QString &text)
{
    m_frame.setBackTitle(text, this, [this] { emit backward(); });
}

void KivDialog::setTitleText(const QString &text)
{
    m_frame.setTitleText(text);
}

void KivDialog::createTopWidget(int height, int left, int top, int right, int bottom,
                                bool closeVisible)
{
    auto *widget = new QWidget(this);
    auto *layout = new QHBoxLayout(widget);
    layout->setSpacing(8);
    layout->setContentsMargins(left, top, right, bottom);
    QPushButton *close = m_frame.newCloseButton(widget);
    connect(close, &QPushButton::released, this, &KivDialog::closeButtonClicked);
    layout->addWidget(close, 0, Qt::AlignRight);
    close->setVisible(closeVisible);
    m_frame.setTopWidget(height, widget);
}

void KivDialog::setTopWidget(int height, QWidget *widget)
{
    m_frame.setTopWidget(height, widget);
}

void KivDialog::centerOnMainWindow()
{
    const MainWindow *main = getMainWindow();
    if (!main)
        return;
    const QRect area = main->contentGeometry();
    // The 8 makes up for the uneven margins: with 42 above and 58 below, the panel's middle lies 8
    // pixels above the window's. In an area with top 100 and height 800, a window 400 high gets y
    // = 100 + 200 + 8 = 308.
    move(area.x() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2 + 8);
}

void KivDialog::popIn()
{
    auto *slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(200);
    // The dialog must already be at its final place: at y = 308 it slides from 268 down to 308.
    slide->setStartValue(pos() - QPoint(0, 40));
    slide->setEndValue(pos());
    slide->start(QAbstractAnimation::DeleteWhenStopped);

    auto *effect = new QGraphicsOpacityEffect(this);
    // Transparent before the window is shown, so that it does not flash up at full opacity first.
    effect->setOpacity(0);
    setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(100);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::InQuad);
    // Deleting the effect takes it off the dialog, which from then on is painted directly again.
    connect(fade, &QPropertyAnimation::finished, effect, &QObject::deleteLater);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Swallows the keys that QDialog would act on, so Escape does not reject the dialog and Enter does
// not press a default button.
void KivDialog::keyPressEvent(QKeyEvent *) {}

void KivDialog::mousePressEvent(QMouseEvent *event)
{
    m_frame.mousePress(event);
}

void KivDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_frame.mouseRelease(event);
}

void KivDialog::mouseMoveEvent(QMouseEvent *event)
{
    m_frame.mouseMove(event);
}
