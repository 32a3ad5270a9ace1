#include "KivButtons.h"

#include "ControlStyle.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

FeedbackButton::FeedbackButton()
{
    setObjectName(QStringLiteral("feedbackButton"));
    setToolTip(kivTr("feedback_button_tip"));
}

KivTextButtonShallow::KivTextButtonShallow(QWidget *parent)
    : KivBasePushButton(parent)
{
    setObjectName(QStringLiteral("textButtonShallow"));
}

KivBlueTextButton::KivBlueTextButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
{
    setObjectName(QStringLiteral("blueTextButton"));
}

KivCloseButton::KivCloseButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
{
    setObjectName(QStringLiteral("closeButton"));
}

KivTipCloseButton::KivTipCloseButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
{
    setObjectName(QStringLiteral("closeTipButton"));
}

KivGoBackButton::KivGoBackButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
{
    setObjectName(QStringLiteral("backButton"));
}

KivMinButton::KivMinButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
{
    setObjectName(QStringLiteral("minButton"));
}

KivMaxButton::KivMaxButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
{
    setObjectName(QStringLiteral("maxButton"));
    setProperty("isMax", false);
}

KivMenuStateButton::KivMenuStateButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
{
    setObjectName(QStringLiteral("menuStateButton"));
    setIcon(QIcon(QStringLiteral(":/svg/svg/download/download_button_download.svg")));
    setIconSize(QSize(20, 20));
}

KivDlcMoreButton::KivDlcMoreButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
{
    setObjectName(QStringLiteral("dlcMoreButton"));
}

KivStoreButton::KivStoreButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
{
    setObjectName(QStringLiteral("titleDockButton"));
    setCheckable(true);
    setText(kivTr("store"));
}

T8SwitchToNewButton::T8SwitchToNewButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
{
    setObjectName(QStringLiteral("tfSwitchToNewButton"));
}

KivDlcStateButton::KivDlcStateButton()
{
    setObjectName(QStringLiteral("dlcStateButton"));
}

void KivDlcStateButton::resizeEvent(QResizeEvent *event)
{
    KivBasePushButton::resizeEvent(event);
    setFixedWidth(QFontMetrics(font()).boundingRect(text()).width() + 22);
}

KivHomeButton::KivHomeButton(QWidget *parent)
    : KivBasePushButton(parent)
{
    setObjectName(QStringLiteral("homeButton"));
}

void KivHomeButton::enterEvent(QEvent *event)
{
    KivBasePushButton::enterEvent(event);
    emit sigHoverIn();
}

void KivHomeButton::leaveEvent(QEvent *event)
{
    KivBasePushButton::leaveEvent(event);
    emit sigHoverOut();
}

QLabel *newNotifyDot(QWidget *button, int size, const QString &objectName, const QString &style)
{
    auto *dot = new QLabel(button);
    dot->setObjectName(objectName);
    dot->setStyleSheet(style);
    dot->setFixedSize(size, size);
    dot->setScaledContents(true);
    dot->setPixmap(QPixmap(QStringLiteral(":/svg/svg/notification/dot.svg")));
    dot->setAttribute(Qt::WA_TransparentForMouseEvents);
    dot->setAttribute(Qt::WA_TranslucentBackground);
    dot->hide();
    return dot;
}

KivMyGameButton::KivMyGameButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
    , m_dot(newNotifyDot(this, 6, QStringLiteral("myGameDotImg"),
                         QStringLiteral("#myGameDotImg{background:transparent}")))
{
    setObjectName(QStringLiteral("titleDockButton"));
    setCheckable(true);
    setText(kivTr("my-game"));
}

void KivMyGameButton::setDotVisible(bool visible)
{
    if (visible)
        m_dot->move(sizeHint().width() - 16, 0);
    m_dot->setVisible(visible);
}

KivTitleBarMenuButton::KivTitleBarMenuButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
    , m_dot(newNotifyDot(this, 8, QStringLiteral("notifyDotImg"),
                         QStringLiteral("#notifyDotImg{background:transparent}")))
{
    setObjectName(QStringLiteral("titleMenuButton"));
    setToolTip(kivTr("account_menu_button_tip"));
}

void KivTitleBarMenuButton::onShowDotImg(bool show)
{
    if (show)
        m_dot->move(width() - 8, 0);
    m_dot->setVisible(show);
}
