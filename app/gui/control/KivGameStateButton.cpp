/*
 * Draws a game's state button: icon and caption, a divider and a menu part side by side, with a
 * queue badge, a colour dot, a QR switch and a disabled mask laid over fixed spots. Captions
 * travel as picture paths, which loadCaption() turns into translated text. Hover events of the
 * whole button and of its menu part are combined into hoverIn, hoverOut and, after a delay,
 * delayHoverIn. While clicks are disabled, a tip parented to the top-level window follows the
 * button; signals from the models ask for it, and showLimitedAccessTip() decides whether it may
 * appear.
 */
#include "KivGameStateButton.h"

#include "ControlStyle.h"
#include "GuiUtil.h"
#include "KivLabels.h"
#include "KivLottieLabel.h"
#include "KivSvgWidget.h"
#include "LimitedAccessTip.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QColor>
#include <QCursor>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QLabel>
#include <QSvgRenderer>
#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

// The tip shows only while the repository's current scene equals this value.
constexpr int kGameScene = 1;
// The tip needs the games model at exactly this stage; a change to another one hides it.
constexpr int kGamePagesShown = 4;
constexpr int kHoverDelayMs = 500;

// Reads the digits at the front of the text: "61_a" gives 61. Text without leading digits gives 0,
// and so does a number too large for int, because toInt() returns 0 on failure.
int leadingNumber(const QString &text)
{
    int digits = 0;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    return text.leftRef(digits).toInt();
}

ViewParams hoverStyles(const QString &normal, const QString &hover, const QString &pressed,
                       const QString &disabled = {})
{
    ViewParams styles{{QStringLiteral("normalstyle"), normal},
                      {QStringLiteral("hoverstyle"), hover},
                      {QStringLiteral("pressedstyle"), pressed}};
    if (!disabled.isEmpty())
        styles.insert(QStringLiteral("disabledstyle"), disabled);
    return styles;
}

const QString kTransparent = QStringLiteral("background-color: transparent;");
// The main part squares its right corners and the menu part its left ones, so the two tints end
// flat at the divider.
const QString kRightSquare
    = QStringLiteral("border-top-right-radius: 0px; border-bottom-right-radius: 0px;");
const QString kLeftSquare
    = QStringLiteral("border-top-left-radius: 0px; border-bottom-left-radius: 0px;");
const QString kHoverTint = QStringLiteral("background-color: rgba(255, 255, 255, 10%);");
const QString kPressTint = QStringLiteral("background-color: rgba(0, 0, 0, 10%);");

// Every caption is drawn in the client's language: the game states name a caption as they would
// name its picture (the folder below, the caption's name, "-y38" for the group style, ".svg"),
// but no such picture exists; the caption's name is its catalogue key.
const QLatin1String kCaptionFolder(":/svg/svg/text/");
const QLatin1String kGroupForm("-y38");
const QLatin1String kPictureEnd(".svg");
const QColor kCaptionColour(0xFF, 0xFF, 0xFF);
const QColor kGroupCaptionColour(0xFF, 0xE9, 0xB0);
// A name missing from this list is loaded as an ordinary picture path, so a new caption needs an
// entry here. The macro only marks the strings for translation; the lookup itself happens in
// loadCaption().
const char *const kCaptions[] = {
    QT_TRANSLATE_NOOP("KIV", "download"),
    QT_TRANSLATE_NOOP("KIV", "pause"),
    QT_TRANSLATE_NOOP("KIV", "continue-download"),
    QT_TRANSLATE_NOOP("KIV", "verifying"),
    QT_TRANSLATE_NOOP("KIV", "update"),
    QT_TRANSLATE_NOOP("KIV", "game-loading"),
    QT_TRANSLATE_NOOP("KIV", "continue-update"),
    QT_TRANSLATE_NOOP("KIV", "start-game"),
    QT_TRANSLATE_NOOP("KIV", "start-game-ex"),
    QT_TRANSLATE_NOOP("KIV", "start-game-qrcode"),
    QT_TRANSLATE_NOOP("KIV", "started"),
    QT_TRANSLATE_NOOP("KIV", "stop"),
    QT_TRANSLATE_NOOP("KIV", "repairing"),
    QT_TRANSLATE_NOOP("KIV", "continue-repair"),
    QT_TRANSLATE_NOOP("KIV", "uninstalling"),
    QT_TRANSLATE_NOOP("KIV", "installing"),
    QT_TRANSLATE_NOOP("KIV", "offline"),
    QT_TRANSLATE_NOOP("KIV", "offline_hover"),
    QT_TRANSLATE_NOOP("KIV", "removing"),
};

// `key` points at a literal from kCaptions, which lives as long as the program, so a Caption can
// be copied and returned freely.
struct Caption
{
    const char *key = nullptr;
    bool groupStyle = false;
};

// The caption that a picture path names; no key for any other path.
Caption captionOf(const QString &picture)
{
    // Traced for ":/svg/svg/text/pause-y38.svg": the folder and ending are cut off to leave
    // "pause-y38", the group form is chopped, and the key "pause" is returned with groupStyle set.
    // The same path without "-y38" gives the same key with groupStyle false.
    if (!picture.startsWith(kCaptionFolder) || !picture.endsWith(kPictureEnd))
        return {};
    QStringRef name = picture.midRef(kCaptionFolder.size(),
                                     picture.size() - kCaptionFolder.size() - kPictureEnd.size());
    const bool groupStyle = name.endsWith(kGroupForm);
    if (groupStyle)
        name.chop(kGroupForm.size());
    for (const char *key : kCaptions) {
        if (name == QLatin1String(key))
            return {key, groupStyle};
    }
    return {};
}

// The text is translated at this moment, so a caption already on show keeps its language until it
// is loaded again.
void loadCaption(KivSvgWidget *widget, const QString &picture)
{
    const Caption caption = captionOf(picture);
    if (caption.key)
        widget->load(captionArt(kivTr(caption.key),
                                caption.groupStyle ? kGroupCaptionColour : kCaptionColour));
    else
        widget->load(picture);
}

std::shared_ptr<MyGamesModel> myGames()
{
    return ModelProvider::getModel<MyGamesModel>();
}

} // namespace

// The id has to be set before buildWidget() runs, because that asks the models about the game by
// its id. Without a "gameId" parameter the id is 0.
KivGameStateButton::KivGameStateButton(QWidget *parent, const ViewParams &params)
    : KivBasePushButton(parent, params)
    , m_gameId(leadingNumber(params.value(QStringLiteral("gameId"))))
{
    buildWidget();
    connectTipInputs();
}

KivGameStateButton::~KivGameStateButton()
{
    // The tip belongs to the window and would otherwise outlive the button, still on show.
    delete m_limitedAccessTip;
}

QString KivGameStateButton::captionPicture(const QString &name)
{
    return kCaptionFolder + name + kPictureEnd;
}

bool KivGameStateButton::isCaption(const QString &textImagePath)
{
    return captionOf(textImagePath).key != nullptr;
}

// The badge, QR background, dot, QR frame and mask have fixed coordinates outside the root layout,
// measured for a button of 290 × 70 px. Siblings created later are stacked above earlier ones, so
// the order of creation matters: the QR background lies beneath the main part, the QR frame above
// it, and the mask, made last, on top of them all.
void KivGameStateButton::buildWidget()
{
    m_queueBadge = new QLabel(this);
    // A 16 px square with a radius of 8 px draws a circle; the colour dot does the same with 6 and
    // 3.
    m_queueBadge->setGeometry(270, 15, 16, 16);
    m_queueBadge->setAlignment(Qt::AlignCenter);
    m_queueBadge->setStyleSheet(
        QStringLiteral("font-size: 12px; color: #EB2F39; background-color: #FFFFFF; border: none; "
                       "border-radius: 8px;"));
    m_queueBadge->hide();

    m_qrBackground = new QLabel(this);
    m_qrBackground->setPixmap(QPixmap(QStringLiteral(":/png/icon/qrcode/qrcode_bk.png")));
    m_qrBackground->setScaledContents(true);
    m_qrBackground->setStyleSheet(QStringLiteral(
        "font-size: 12px; color: #EB2F39; background-color: transparent; border: none; "
        "border-radius: 0px;"));
    m_qrBackground->setGeometry(170, 0, 70, 70);
    m_qrBackground->hide();

    m_stateColorDot = new QLabel(this);
    m_stateColorDot->setGeometry(274, 19, 6, 6);
    m_stateColorDot->setAlignment(Qt::AlignCenter);
    m_stateColorDot->setStyleSheet(
        QStringLiteral("background-color: #FFFFFF; border: none; border-radius: 3px;"));
    m_stateColorDot->hide();

    m_mainStyles = hoverStyles(kTransparent, kHoverTint + kRightSquare, kPressTint + kRightSquare);
    m_menuStyles = hoverStyles(kTransparent, kHoverTint + kLeftSquare, kPressTint + kLeftSquare,
                               kTransparent + kLeftSquare);
    const ViewParams qrFrameStyles
        = hoverStyles(kTransparent, kTransparent + kLeftSquare, kTransparent + kLeftSquare);

    m_rootLayout = new QHBoxLayout(this);
    m_rootLayout->setContentsMargins(0, 0, 0, 0);
    m_rootLayout->setSpacing(0);

    m_mainPart = new KivHoverLabel(m_mainStyles, this);
    auto *mainLayout = new QHBoxLayout(m_mainPart);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    m_startGameWidget = new QWidget(m_mainPart);
    m_startGameWidget->setObjectName(QStringLiteral("startGameWidget"));
    m_startGameWidget->setStyleSheet(
        QStringLiteral("#startGameWidget{background: transparent;}"
                       "#startGameWidget:hover{background-color: rgba(255, 255, 255, 10%);}"
                       "#startGameWidget:pressed{background-color: rgba(0, 0, 0, 100%);}"));
    mainLayout->addWidget(m_startGameWidget);
    m_startLayout = new QHBoxLayout(m_startGameWidget);
    m_startLayout->setContentsMargins(0, 0, 0, 0);
    m_startLayout->setSpacing(8);
    // The matching spacers at both ends keep the icon and caption centred together, whatever the
    // caption's width.
    m_startLayout->addSpacerItem(new QSpacerItem(25, 0, QSizePolicy::Expanding));
    m_stateIcon = new KivLottieLabel(QSize(24, 24), m_startGameWidget);
    m_stateIcon->setFixedSize(24, 24);
    m_stateIcon->setObjectName(QStringLiteral("gameStateLottie"));
    m_stateIcon->setStyleSheet(QStringLiteral("#gameStateLottie{background: transparent}"));
    m_startLayout->addWidget(m_stateIcon);
    m_statusText = new KivSvgWidget(m_startGameWidget);
    m_statusText->setObjectName(QStringLiteral("gameStatusSvgWidget"));
    m_statusText->setStyleSheet(QStringLiteral("#gameStatusSvgWidget{background: transparent}"));
    loadCaption(m_statusText, captionPicture(QStringLiteral("start-game")));
    // Captions differ in width, so the widget takes the size of the loaded drawing to show it
    // unstretched. The later loads in setIcon() and onQrcodeButtonClicked() are followed by the
    // same step.
    m_statusText->setFixedSize(m_statusText->renderer()->defaultSize());
    m_startLayout->addWidget(m_statusText, 0, Qt::AlignVCenter);
    m_startLayout->addSpacerItem(new QSpacerItem(25, 0, QSizePolicy::Expanding));
    m_rootLayout->addWidget(m_mainPart);

    m_divider = new QWidget(this);
    // Decided once, at construction. If the games model is not available then, the game counts as
    // outside the group and gets the plain full-height divider.
    if (isGroup132Game()) {
        m_divider->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0.22);"));
        m_divider->setFixedSize(2, 24);
    } else {
        m_divider->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 0.15);"));
        m_divider->setFixedSize(1, 70);
    }
    m_rootLayout->addWidget(m_divider, 0, Qt::AlignVCenter);

    m_menuFrame = new KivHoverLabel(m_menuStyles, this);
    m_menuFrame->setFixedSize(48, 70);
    auto *menuLayout = new QHBoxLayout(m_menuFrame);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    m_menuButton = new KivBasePushButton(m_menuFrame);
    m_menuButton->setFixedSize(48, 70);
    menuLayout->addWidget(m_menuButton);
    // Passes the menu button's hover events to filterMenuButtonHover(), since the pointer being
    // over the menu must not count as hovering the main part.
    m_menuButton->installEventFilter(this);
    connect(m_menuButton, &QPushButton::clicked, this, &KivGameStateButton::clickedMenu);
    m_rootLayout->addWidget(m_menuFrame);

    m_qrFrame = new KivHoverLabel(qrFrameStyles, this);
    m_qrFrame->setFixedSize(32, 32);
    auto *qrLayout = new QHBoxLayout(m_qrFrame);
    qrLayout->setContentsMargins(0, 0, 0, 0);
    m_qrButton = new KivBasePushButton(m_qrFrame);
    m_qrButton->setFixedSize(32, 32);
    m_qrButton->setObjectName(QStringLiteral("qrcodeBtn"));
    qrLayout->addWidget(m_qrButton);
    connect(m_qrButton, &QPushButton::clicked, this, &KivGameStateButton::onQrcodeButtonClicked);
    m_qrFrame->setGeometry(0, 0, 32, 32);
    m_qrFrame->hide();
    if (const auto repository = ::repository();
        repository && repository->loginUseOtherAccount(m_gameId))
        m_qrMode = true;
    // Has to follow the reading of m_qrMode above, which selects the set of pictures.
    updateQrcodeButtonStyle();

    m_disabledMask = new QWidget(this);
    m_disabledMask->setStyleSheet(
        QStringLiteral("background-color: rgba(0, 0, 0, 25%);border-top-right-radius : 0px;"
                       "border-bottom-right-radius : 0px;"));
    m_disabledMask->setMouseTracking(true);
    // 242 is 290 less the menu's 48 px, so the mask covers the main part and the divider but
    // leaves the menu part clear.
    m_disabledMask->setGeometry(0, 0, 242, 70);
    m_disabledMask->hide();
}

void KivGameStateButton::connectTipInputs()
{
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        // A session that is already logged in suppresses the tip from the start, and a later login
        // or logout does so too. Within this class only the installation of this very game lifts
        // the suppression again.
        m_tipSuppressed = session->isLogin();
        const auto suppress = [this] {
            m_tipSuppressed = true;
            hideLimitedAccessTip();
        };
        connect(session.get(), qOverload<bool, bool>(&UserSessionModel::sigUserDidLogin), this,
                suppress);
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this, suppress);
    }
    const auto games = myGames();
    if (!games)
        return;
    const auto showWhenDisabled = [this] {
        if (m_clicksDisabled)
            showLimitedAccessTip();
    };
    connect(games.get(), &MyGamesModel::sigSwitchToGamePage, this, showWhenDisabled);
    connect(games.get(), &MyGamesModel::sigSwitchToOtherPage, this,
            &KivGameStateButton::hideLimitedAccessTip);
    connect(games.get(), &MyGamesModel::sigGamePageStageChanged, this,
            [this, showWhenDisabled](int stage) {
                if (stage == kGamePagesShown)
                    showWhenDisabled();
                else
                    hideLimitedAccessTip();
            });
    // The id is compared with this button's own, so a switch hides the tip of the game being left
    // and asks for the tip of the one being entered.
    connect(games.get(), &MyGamesModel::sigSwitchGame, this, [this, showWhenDisabled](int gameId) {
        if (gameId == m_gameId)
            showWhenDisabled();
        else
            hideLimitedAccessTip();
    });
    connect(games.get(), &MyGamesModel::sigInstalledGame, this, [this](const AppInfo &game) {
        if (game.app_id != m_gameId)
            return;
        // Only lifts the suppression and does not show the tip; that waits for the next request,
        // such as a page switch, a stage change or the button being shown.
        hideLimitedAccessTip();
        m_tipSuppressed = false;
    });
}

bool KivGameStateButton::isGroup132Game() const
{
    const auto games = myGames();
    return games && games->isGroup132Game(m_gameId);
}

// An empty path keeps the current caption or icon. The QR parts are hidden first, so a call
// without `qrAvailable` removes them; with it the switch returns, while the background also needs
// the repository's other-account setting for this game.
void KivGameStateButton::setIcon(const QString &textImagePath, const QString &iconPath,
                                 bool qrAvailable)
{
    m_qrFrame->hide();
    m_qrBackground->hide();
    if (!textImagePath.isEmpty())
        loadCaption(m_statusText, textImagePath);
    if (!iconPath.isEmpty()) {
        if (iconPath.endsWith(QLatin1String(".json")))
            m_stateIcon->setLottieFile(iconPath);
        else
            m_stateIcon->setImageFile(iconPath);
    }
    if (qrAvailable) {
        m_qrFrame->show();
        const auto repository = ::repository();
        if (repository && repository->loginUseOtherAccount(m_gameId))
            m_qrBackground->show();
    }
    m_statusText->setFixedSize(m_statusText->renderer()->defaultSize());
    repolish(this);
}

// An empty colour keeps the last one, so the dot can be shown or hidden without naming it again.
void KivGameStateButton::setStateColor(bool visible, const QString &color)
{
    m_stateColorDot->setVisible(visible);
    if (!color.isEmpty())
        m_stateColorDot->setStyleSheet(
            QStringLiteral("background-color: %1; border: none; border-radius: 3px;").arg(color));
}

void KivGameStateButton::setQueuePosition(int position)
{
    // Zero and negative positions mean there is no place to show, so the badge goes away.
    if (position <= 0) {
        m_queueBadge->hide();
        return;
    }
    m_queueBadge->setText(QString::number(position));
    m_queueBadge->show();
}

void KivGameStateButton::setProgressColor(const QString &, const QString &)
{
    // The constructor applies neither the frame style nor the menu icon; both come in with this
    // call.
    applyFrameStyle();
    setMenuIcon();
}

void KivGameStateButton::setButtonsEnabled(bool enabled)
{
    m_menuButton->setEnabled(enabled);
    m_menuFrame->setEnabled(enabled);
}

void KivGameStateButton::applyFrameStyle()
{
    // The sheet has no selector, so it also applies to the child widgets. A child that must look
    // different needs the same property in its own sheet.
    setStyleSheet(QStringLiteral("width: 290px; height: 70px; border: none; border-radius: %1px;")
                      .arg(isGroup132Game() ? 5 : 4));
}

void KivGameStateButton::setMenuIcon()
{
    QString name = QStringLiteral("ic_menu_normal");
    // Tested before the group, so game 61 gets its own picture whether or not it belongs to the
    // group.
    if (m_gameId == 61)
        name = QStringLiteral("ic_menu_normal_qb806");
    else if (isGroup132Game())
        name = QStringLiteral("ic_menu_normal_y38");
    // A name that is not empty tells event() that there is an icon to draw again.
    m_menuIconName = name;
    const QSize size(48, 70);
    m_menuButton->setIcon(Util::svgPixmap(QStringLiteral(":/svg/svg/download/%1.svg").arg(name),
                                          size, m_menuButton->devicePixelRatioF()));
    m_menuButton->setIconSize(size);
    m_menuButton->setObjectName(QStringLiteral("menuStyle"));
    m_menuButton->setStyleSheet(QStringLiteral(
        "#menuStyle{border: none; background: transparent; border-top-left-radius: 0px; "
        "border-bottom-left-radius: 0px;}"
        "#menuStyle:hover{background: rgba(255, 255, 255, 10%);}"
        "#menuStyle:pressed{background: rgba(0, 0, 0, 10%);}"
        "#menuStyle:disabled{background: rgba(255, 255, 255, 30%);}"));
}

// The timer is created at the first hover and kept. Calling start() while it runs begins the full
// 500 ms again, so the delay counts from the last call.
void KivGameStateButton::setupHoverTimer()
{
    if (!m_hoverTimer) {
        m_hoverTimer = new QTimer(this);
        m_hoverTimer->setObjectName(QStringLiteral("hoverTimer"));
        m_hoverTimer->setInterval(kHoverDelayMs);
        connect(m_hoverTimer, &QTimer::timeout, this, [this] {
            SPDLOG_INFO("HoverTimer timeout gameId={}", m_gameId);
            emit delayHoverIn();
            // A QTimer repeats by default; stopping it here gives one delayHoverIn per wait.
            m_hoverTimer->stop();
        });
    }
    m_hoverTimer->start();
}

void KivGameStateButton::stopHoverTimer()
{
    if (m_hoverTimer)
        m_hoverTimer->stop();
}

bool KivGameStateButton::event(QEvent *event)
{
    const auto type = event->type();
    // The icon is a pixmap rendered for one pixel ratio, so it is drawn again when the button is
    // shown or changes screen. Before the first setMenuIcon() the name is empty and nothing is
    // drawn.
    if ((type == QEvent::Show || type == QEvent::ScreenChangeInternal) && !m_menuIconName.isEmpty())
        setMenuIcon();
    return KivBasePushButton::event(event);
}

void KivGameStateButton::enterEvent(QEvent *event)
{
    // The menu button sits inside m_menuFrame, so its position has to be mapped into this button's
    // coordinates before the pointer is tested against it.
    const QRect menuRect(m_menuButton->mapTo(this, QPoint(0, 0)), m_menuButton->size());
    if (menuRect.contains(mapFromGlobal(QCursor::pos()))) {
        // The menu part counts as outside: a pointer that enters the button there starts no hover
        // delay.
        emit hoverOut();
    } else {
        emit hoverIn();
        setupHoverTimer();
    }
    KivBasePushButton::enterEvent(event);
}

void KivGameStateButton::leaveEvent(QEvent *event)
{
    // hoverOut may already have been emitted when the pointer crossed the menu part, so receivers
    // have to accept it more than once in a row.
    emit hoverOut();
    // Without this, delayHoverIn could still fire after the pointer has gone.
    stopHoverTimer();
    KivBasePushButton::leaveEvent(event);
}

bool KivGameStateButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_menuButton)
        return filterMenuButtonHover(event) || KivBasePushButton::eventFilter(watched, event);
    if (watched == m_watchedWindow
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        if (m_clicksDisabled && tipVisible())
            positionLimitedAccessTip();
        // The window's events are only observed; returning true would keep the window from
        // handling its own move or resize.
        return false;
    }
    return KivBasePushButton::eventFilter(watched, event);
}

bool KivGameStateButton::filterMenuButtonHover(QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::HoverEnter && type != QEvent::HoverMove && type != QEvent::HoverLeave)
        return false;
    if (!m_menuButton->isEnabled()) {
        emit hoverOut();
        if (type == QEvent::HoverLeave) {
            QRect ownRect = geometry();
            ownRect.setWidth(35);
            if (ownRect.contains(static_cast<QHoverEvent *>(event)->oldPos()))
                emit hoverIn();
        }
        // Returning true keeps hover events from the menu button while it is disabled.
        return true;
    }
    if (type == QEvent::HoverEnter) {
        emit hoverOut();
        stopHoverTimer();
    } else if (type == QEvent::HoverLeave) {
        // Leaving the menu can lead back to the main part or off the button altogether, and only
        // the first starts the delay again. With a width of 290 and a menu of 48 the main part
        // ends at 242: a pointer at x = 100 restarts the timer, one at x = 300 does not.
        const QRect mainRect(0, 0, width() - m_menuButton->width(), height());
        if (mainRect.contains(mapFromGlobal(QCursor::pos())))
            setupHoverTimer();
    }
    // The enabled menu button still needs the event for its own hover look.
    return false;
}

void KivGameStateButton::moveEvent(QMoveEvent *event)
{
    KivBasePushButton::moveEvent(event);
    // A layout can move the button while the window stays put, which the filter on the window
    // would not notice.
    if (m_clicksDisabled && tipVisible())
        positionLimitedAccessTip();
}

void KivGameStateButton::resizeEvent(QResizeEvent *event)
{
    KivBasePushButton::resizeEvent(event);
    if (m_clicksDisabled && tipVisible())
        positionLimitedAccessTip();
}

void KivGameStateButton::showEvent(QShowEvent *event)
{
    KivBasePushButton::showEvent(event);
    // Qt has already marked the widget visible when it delivers this event, so the isVisible()
    // test in showLimitedAccessTip() passes.
    if (m_clicksDisabled)
        showLimitedAccessTip();
}

void KivGameStateButton::hideEvent(QHideEvent *event)
{
    // The tip is a child of the window, not of this button, so it does not disappear along with
    // it.
    hideLimitedAccessTip();
    KivBasePushButton::hideEvent(event);
}

// Flips the QR mode, stores it, and then redraws the caption and icon for the new mode. Without a
// repository the click changes nothing, as the mode could not be stored.
void KivGameStateButton::onQrcodeButtonClicked()
{
    const auto repository = ::repository();
    if (!repository)
        return;
    repository->setSwitchAccountTipsClosed(m_gameId);
    m_qrMode = !m_qrMode;
    const auto games = myGames();
    if (m_qrMode && !repository->isQrCodeQuestionWindowDisplayed(m_gameId) && games)
        emit games->sigShowQrCodeQuestionWindow(m_gameId);
    updateQrcodeButtonStyle();
    repository->setLoginUseOtherAccount(m_gameId, m_qrMode);

    // The setting is read back rather than taken from m_qrMode, so the caption, icon and
    // background follow what the repository holds.
    if (repository->loginUseOtherAccount(m_gameId)) {
        m_qrBackground->show();
        loadCaption(m_statusText, captionPicture(QStringLiteral("start-game-qrcode")));
        m_stateIcon->setImageFile(QStringLiteral(":/svg/svg/download/ic_qrcode_start.svg"));
        if (games)
            emit games->sigSetQrCodeTipsVisible(m_gameId, false);
    } else {
        m_qrBackground->hide();
        loadCaption(m_statusText, captionPicture(m_gameId == 37 ? QStringLiteral("start-game-ex")
                                                                : QStringLiteral("start-game")));
        // The returned value picks the icon: true gives the still picture, false the start
        // animation. Game 63 gets a still picture in either case, from ic_startgame_jt41.svg; for
        // the others the placeholder is empty and the file is ic_startgame.svg.
        const bool played = repository->setParticularFlag(m_gameId);
        if (played || m_gameId == 63)
            m_stateIcon->setImageFile(
                QStringLiteral(":/svg/svg/download/ic_startgame%1.svg")
                    .arg(m_gameId == 63 ? QStringLiteral("_jt41") : QString()));
        else
            m_stateIcon->setLottieFile(QStringLiteral(":/lottie/lottie/lottie_start.json"));
    }
    m_statusText->setFixedSize(m_statusText->renderer()->defaultSize());
    repolish(this);
}

void KivGameStateButton::updateQrcodeButtonStyle()
{
    // The %1 takes the state in the second step: in QR mode the three addresses end in
    // back_normal.svg, back_hover.svg and back_press.svg, otherwise in the matching qrcode_ names.
    const QString base = m_qrMode ? QStringLiteral(":/svg/svg/qrcode/back_%1.svg")
                                  : QStringLiteral(":/svg/svg/qrcode/qrcode_%1.svg");
    m_qrButton->setStyleSheet(
        QStringLiteral("#qrcodeBtn{border: none; background: transparent; border-style: none; "
                       "border-radius: 0px; border-image: url(%1);}"
                       "#qrcodeBtn:hover{border-image: url(%2);}"
                       "#qrcodeBtn:pressed{border-image: url(%3);}")
            .arg(base.arg(QLatin1String("normal")), base.arg(QLatin1String("hover")),
                 base.arg(QLatin1String("press"))));
}

void KivGameStateButton::updateGameStateButtonDisableClick(bool disable)
{
    SPDLOG_INFO("[LimitedAccessTip] updateGameStateButtonDisableClick gameId={} disable={}",
                m_gameId, disable);
    // Set before the tip is requested, because showLimitedAccessTip() returns at once while this
    // flag is false.
    m_clicksDisabled = disable;
    if (disable) {
        m_disabledMask->show();
        showLimitedAccessTip();
    } else {
        m_disabledMask->hide();
        hideLimitedAccessTip();
    }
}

// Tests all its conditions afresh on each call, so the signal handlers can call it freely. If
// clicks are allowed, the button is hidden, the tip is suppressed or the scene differs, it returns
// and leaves the tip as it is; a wrong stage or another last game also hides a tip on show.
void KivGameStateButton::showLimitedAccessTip()
{
    if (!m_clicksDisabled || !isVisible() || m_tipSuppressed)
        return;
    const auto repository = ::repository();
    if (!repository || repository->currentScene() != kGameScene)
        return;
    const auto games = myGames();
    if (!games || games->getGamePageStage() != kGamePagesShown
        || repository->lastGameId() != m_gameId) {
        hideLimitedAccessTip();
        return;
    }

    QWidget *topWindow = window();
    if (!m_limitedAccessTip) {
        m_limitedAccessTip = new LimitedAccessTip(topWindow);
        // The tip is centred by its width, so a new content size calls for a new position.
        connect(m_limitedAccessTip, &LimitedAccessTip::sigContentResized, this, [this] {
            if (tipVisible())
                positionLimitedAccessTip();
        });
    } else if (m_limitedAccessTip->parentWidget() != topWindow) {
        // setParent() also hides a widget; the show() further down brings the tip back.
        m_limitedAccessTip->setParent(topWindow);
    }
    // The filter stays on one window at a time, so after a change of window the old one no longer
    // triggers repositioning.
    if (m_watchedWindow != topWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        topWindow->installEventFilter(this);
        m_watchedWindow = topWindow;
    }
    // The order matters: the content determines the size, and the centring needs the final width.
    // Raising comes last to put the tip above its siblings in the window.
    m_limitedAccessTip->refreshContent();
    m_limitedAccessTip->adjustSize();
    positionLimitedAccessTip();
    m_limitedAccessTip->show();
    m_limitedAccessTip->raise();
    SPDLOG_INFO("[LimitedAccessTip] show gameId={} size=({},{})", m_gameId,
                m_limitedAccessTip->width(), m_limitedAccessTip->height());
}

void KivGameStateButton::hideLimitedAccessTip()
{
    if (m_limitedAccessTip)
        m_limitedAccessTip->hide();
}

bool KivGameStateButton::tipVisible() const
{
    return m_limitedAccessTip && m_limitedAccessTip->isVisible();
}

void KivGameStateButton::positionLimitedAccessTip()
{
    if (!m_limitedAccessTip || !m_limitedAccessTip->parentWidget())
        return;
    // Goes through global coordinates because the button may sit several levels below the tip's
    // parent. For a button at (100, 500) of 290 × 70 px and a tip 200 px wide, x is 100 + 90 / 2 =
    // 145 and y is 500 + 70 + 4 = 574. A tip wider than the button gets a negative offset and
    // sticks out equally on both sides.
    const QPoint topLeft = m_limitedAccessTip->parentWidget()->mapFromGlobal(mapToGlobal(QPoint()));
    m_limitedAccessTip->move(topLeft.x() + (width() - m_limitedAccessTip->width()) / 2,
                             topLeft.y() + height() + 4);
}
