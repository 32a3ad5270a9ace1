/*
 * Builds the title bar and keeps its look in step with the models. The constructor makes the
 * widgets first and connects the model signals last, so their slots find the child widgets in
 * place. The background depends on m_scene: in scene 0 it follows the page's scroll position, in
 * scene 1 it is transparent or black at up to 40%. After construction a scene change goes through
 * applyScene, which also selects the title dock's tab and writes the shared GlobalSignalModel. The
 * main window is looked up again for each action, because getMainWindow may return null.
 */
#include "ToolBar.h"

#include "GameRegularModel.h"
#include "GlobalSignalModel.h"
#include "KivMainViewManager.h"
#include "KivSvgWidget.h"
#include "KivTitleDockWidget.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "RepositoryModel.h"
#include "UINotificationModel.h"
#include "UserSessionModel.h"
#include "svgbutton/KivButtons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <spdlog/spdlog.h>

namespace {

constexpr int kHeight = 56;
// The game that can hide the logo while the games strip is rolled up, and whose running download
// makes the exit ask for confirmation first.
constexpr int kLogoGameId = 37;
const char *const kTransparent = "#topContainer{background:rgba(0,0,0,0%);}";
// The 40% equals the upper end of animateBackground (100 * 0.4), so a finished roll down looks the
// same as a scene set directly by applyScene. Change both together.
const char *const kDimmed = "#topContainer{background:rgba(0,0,0,40%);}";

// Whether the main window was maximised when it went full screen.
bool maximizedBeforeFullScreen = false;

// Looks the key up in the "KIV" translation context. Without a matching translation Qt returns the
// key itself, so the dialog would show "k6_exit_tips" as its text.
QString kivText(const char *key)
{
    return QCoreApplication::translate("KIV", key);
}

} // namespace

ToolBar::ToolBar(QWidget *parent)
    : QWidget(parent)
{
    setupWindowButtons();
    connectModels();
    // The zero timer runs once control is back in the event loop, so the main window may still be
    // under construction when the bar is created. There is no second try: if the window is null
    // then, the bar is not registered as its title bar. Passing this as context drops the call if
    // the bar is destroyed first.
    QTimer::singleShot(0, this, [this] {
        MainWindow *main = getMainWindow();
        if (!main)
            return;
        main->setTitleBar(this);
        main->addCaptionWidget(m_topContainer);
        main->addCaptionWidget(m_titleDock);
        main->addCaptionWidget(m_logoFull);
    });
}

void ToolBar::setTopStyle(const QString &background)
{
    m_topContainer->setStyleSheet(background);
}

void ToolBar::setupUi()
{
    setFixedHeight(kHeight);
    setObjectName(QStringLiteral("ToolBar"));
    setStyleSheet(QStringLiteral("#ToolBar{background:transparent;}"));
    setFocusPolicy(Qt::ClickFocus);

    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setAlignment(Qt::AlignTop);

    m_topContainer = new QWidget(this);
    m_topContainer->setObjectName(QStringLiteral("topContainer"));
    m_topContainer->setAttribute(Qt::WA_StyledBackground);
    m_topContainer->setFixedHeight(kHeight);
    m_layout->addWidget(m_topContainer);
    m_topLayout = new QHBoxLayout(m_topContainer);
    m_topLayout->setContentsMargins(0, 0, 16, 0);
    m_topLayout->setSpacing(0);

    m_separator = new QWidget(this);
    m_separator->setObjectName(QStringLiteral("ToolBarSeperator"));
    m_separator->setAttribute(Qt::WA_StyledBackground);
    m_separator->setFixedHeight(1);
    m_separator->setStyleSheet(
        QStringLiteral("#ToolBarSeperator{background:rgba(255,255,255,12%);}"));
    m_layout->addWidget(m_separator);

    // The starting scene is set directly because applyScene returns early for an unchanged scene
    // and needs the title dock, which does not exist yet. The separator must already exist here,
    // since both branches change its visibility.
    if (ModelProvider::getModel<MyGamesModel>()->isRolledUp()) {
        m_scene = 1;
        setTopStyle(QLatin1String(kTransparent));
        m_separator->hide();
    } else {
        m_scene = 0;
        applyScrollBackground(true);
    }
    ModelProvider::getModel<GlobalSignalModel>()->sceneType = m_scene;
}

void ToolBar::setupLogo()
{
    // Grace period between leaving the logo or the home button and hiding the button. Entering
    // either one within 150 ms stops the timer through revealHomeButton, so the pointer can cross
    // between them without losing the button.
    m_homeTimer = new QTimer(this);
    m_homeTimer->setSingleShot(true);
    m_homeTimer->setInterval(150);
    connect(m_homeTimer, &QTimer::timeout, this, [this] { m_homeButton->hide(); });

    m_logoContainer = new KivSvgWidget(this);
    m_logoContainer->setObjectName(QStringLiteral("logoContainer"));
    m_logoContainer->setStyleSheet(QStringLiteral("#logoContainer{background:transparent;}"));
    // Placed by hand, outside the bar's layout, so it lies over m_topContainer. It spans x 28 to
    // 169 and the home button starts at 150, so the two overlap by 19 pixels and the pointer can
    // pass from one to the other without a gap.
    m_logoContainer->setGeometry(28, 5, 141, 45);
    auto *logoLayout = new QHBoxLayout(m_logoContainer);
    logoLayout->setSpacing(0);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    m_logoFull = new KivSvgWidget(this);
    m_logoFull->setObjectName(QStringLiteral("logoFull"));
    m_logoFull->setStyleSheet(QStringLiteral("#logoFull{background:transparent;}"));
    m_logoFull->setFixedSize(120, 45);
    m_logoFull->load(QStringLiteral(":/svg/title/svg/title/navbar_logomark.svg"));
    logoLayout->addWidget(m_logoFull);
    logoLayout->addItem(
        new QSpacerItem(25, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));

    m_homeButton = new KivHomeButton(this);
    m_homeButton->setGeometry(150, 15, 28, 28);
    // Starts the button fully transparent but not hidden, so it can still receive the pointer and
    // reveal itself through sigHoverIn. It is really hidden only when the channel package hides
    // its functions.
    fadeHomeButton(true, 0);
    if (ModelProvider::getModel<RepositoryModel>()->subChannelHideFunction())
        m_homeButton->hide();

    connect(m_logoContainer, &KivSvgWidget::hoverIn, this, [this] {
        if (homeButtonAllowed()) {
            revealHomeButton();
            m_homeButton->show();
        }
        SPDLOG_INFO("LOGO hoverIn");
    });
    connect(m_logoContainer, &KivSvgWidget::hoverOut, this, [this] {
        concealHomeButton();
        SPDLOG_INFO("LOGO hoverOut");
    });
    connect(m_homeButton, &KivHomeButton::sigHoverIn, this, [this] {
        SPDLOG_INFO("KivHomeButton sigHoverIn");
        if (homeButtonAllowed())
            revealHomeButton();
    });
    connect(m_homeButton, &KivHomeButton::sigHoverOut, this, [this] {
        SPDLOG_INFO("KivHomeButton sigHoverOut");
        concealHomeButton();
    });
    connect(m_homeButton, &QPushButton::clicked, this, [this] {
        SPDLOG_INFO("m_homeButton click");
        const auto games = ModelProvider::getModel<MyGamesModel>();
        emit games->sigSimTitleDockAction();
        emit games->sigJumpToHomePage();
        fadeHomeButton(true, 0);
    });
}

bool ToolBar::homeButtonAllowed() const
{
    // Reads m_titleDock, which is created after setupLogo has connected the hover signals. That
    // works because hover events arrive later, from the event loop; do not call this during
    // setupLogo.
    return m_titleDock->tabArea()->isHidden()
           && !ModelProvider::getModel<RepositoryModel>()->subChannelHideFunction();
}

void ToolBar::revealHomeButton()
{
    fadeHomeButton(false, 0);
    m_homeTimer->stop();
}

// Makes the button transparent at once but leaves it in place until the timer fires, so it can
// still catch the pointer in the meantime.
void ToolBar::concealHomeButton()
{
    fadeHomeButton(true, 0);
    m_homeTimer->start();
}

// Gives the button a new opacity effect on each call; setGraphicsEffect deletes the previous one,
// so no effects pile up. With seconds at 0 the animation jumps straight to its end value and stops
// inside start(), after which it deletes itself and the QPointer m_homeAnimation becomes null.
void ToolBar::fadeHomeButton(bool out, int seconds)
{
    auto *effect = new QGraphicsOpacityEffect(m_homeButton);
    effect->setOpacity(out ? 0 : 1);
    m_homeButton->setGraphicsEffect(effect);
    m_homeAnimation = new QPropertyAnimation(effect, "opacity", this);
    m_homeAnimation->setEasingCurve(QEasingCurve::Linear);
    m_homeAnimation->setDuration(seconds * 1000);
    m_homeAnimation->setStartValue(out ? 1 : 0);
    m_homeAnimation->setEndValue(out ? 0 : 1);
    m_homeAnimation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The order matters: setupUi creates m_topContainer and m_topLayout, which the dock and the button
// container are then added to. The dock comes before the buttons in that layout, so it sits to
// their left.
void ToolBar::setupWindowButtons()
{
    setupUi();
    setupLogo();

    m_titleDock = new KivTitleDockWidget(0, this);
    m_titleDock->setFixedHeight(kHeight);
    m_topLayout->addWidget(m_titleDock);

    m_topRightContainer = new QWidget(m_topContainer);
    m_topRightContainer->setObjectName(QStringLiteral("topRightContainer"));
    m_topRightContainer->setStyleSheet(
        QStringLiteral("#topRightContainer{background:transparent;}"));
    m_topLayout->addWidget(m_topRightContainer);
    auto *buttons = new QHBoxLayout(m_topRightContainer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    buttons->setAlignment(Qt::AlignRight);

    m_minButton = new KivMinButton(m_topRightContainer);
    m_maxButton = new KivMaxButton(m_topRightContainer);
    m_closeButton = new KivCloseButton(m_topRightContainer);
    m_closeButton->setObjectName(QStringLiteral("closeButtonWarning"));
    buttons->addWidget(m_minButton);
    buttons->addWidget(m_maxButton);
    buttons->addWidget(m_closeButton);

    connect(m_minButton, &QPushButton::clicked, this, [] {
        if (MainWindow *main = getMainWindow())
            main->showMinimized();
    });
    connect(m_maxButton, &QPushButton::clicked, this, [this] {
        MainWindow *main = getMainWindow();
        if (!main)
            return;
        if (main->isMaximized())
            main->restore();
        else
            main->maximize();
        // Reads the state back from the window instead of assuming that the request took effect.
        setMaxState(main->isMaximized());
    });
    connect(m_closeButton, &QPushButton::clicked, this, &ToolBar::onClose);

    // Sets the visibility for a start with the strip already rolled up, because the model signals
    // are connected only after this method. Unlike onRolledUp, it does not look at the game page's
    // stage.
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games->isRolledUp()
        && (ModelProvider::getModel<GlobalSignalModel>()->singleGameChannelPending
            || ModelProvider::getModel<UserSessionModel>()->isLogin())) {
        m_maxButton->hide();
        if (ModelProvider::getModel<RepositoryModel>()->lastGameId() == kLogoGameId)
            m_logoContainer->hide();
    }
}

// Qt does not re-evaluate style sheet rules when a dynamic property changes, so the button must be
// repolished for a rule on isMax to take effect.
void ToolBar::setMaxState(bool maximized)
{
    m_maxButton->setProperty("isMax", maximized);
    repolish(m_maxButton);
}

// With closeSetting on, closing means leaving the program, and that path works without a main
// window. Otherwise the window is minimised, and also hidden when there is a tray icon and the
// program is not running under Wine.
void ToolBar::onClose()
{
    MainWindow *main = getMainWindow();
    if (ModelProvider::getModel<RepositoryModel>()->closeSetting()) {
        checkExistOnDownloading();
        return;
    }
    if (!main)
        return;
    main->showMinimized();
    // Without a tray icon a hidden window could not be brought back.
    if (!Util::isRunningUnderWine() && main->trayIcon())
        main->hide();
}

// Emits sigExit at once unless kLogoGameId is downloading. In that case the exit waits for the
// dialog to be accepted; cancelling it, or getting no dialog at all, leaves the program running.
void ToolBar::checkExistOnDownloading()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!ModelProvider::getModel<GameRegularModel>()->isDownloading(kLogoGameId)) {
        SPDLOG_WARN("[exit] sigExit from ToolBar");
        emit games->sigExit();
        return;
    }
    QDialog *dialog = ModelProvider::getModel<UINotificationModel>()->showTextDialog(
        kivText("k6_exit_tips"), kivText("dialog_title_tips"), kivText("confirm"),
        kivText("cancel"), getMainWindow());
    if (!dialog)
        return;
    connect(dialog, &QDialog::accepted, this, [games] {
        SPDLOG_WARN("[exit] sigExit from ToolBar (after download confirm)");
        emit games->sigExit();
    });
}

void ToolBar::connectModels()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // Rolling down brings the maximise button and the logo back as the animation begins. Rolling
    // up hides nothing here; that is left to onRolledUp.
    connect(games.get(), &MyGamesModel::sigBeginRolledUpAnimate, this, [this](bool isUp) {
        animateBackground(isUp);
        if (!isUp) {
            m_maxButton->show();
            m_logoContainer->show();
        }
    });
    connect(games.get(), &MyGamesModel::sigRolledUp, this, [this](bool isUp) {
        onRolledUp(ModelProvider::getModel<RepositoryModel>()->lastGameId(), isUp);
    });
    // A game id of 0 stands for the last game, so onRolledUp gets a real id to compare with
    // kLogoGameId.
    connect(games.get(), &MyGamesModel::sigFlipRollState, this, [this](int gameId, bool isUp) {
        onRolledUp(gameId == 0 ? ModelProvider::getModel<RepositoryModel>()->lastGameId() : gameId,
                   isUp);
    });
    connect(games.get(), &MyGamesModel::sigTouristGame, this, [this] { applyScene(1); });
    connect(games.get(), &MyGamesModel::sigSwitchSceneFromAction, this,
            [this](ui::SceneType scene) { applyScene(scene); });
    connect(games.get(), &MyGamesModel::sigSwitchScene, this,
            [this](ui::SceneType scene) { applyScene(scene); });
    connect(games.get(), &MyGamesModel::sigSwitchGameFromPush, this, [this] { applyScene(1); });
    connect(hub.get(), &GlobalSignalModel::fullscreenModeChanged, this, &ToolBar::onFullScreen);
    connect(hub.get(), &GlobalSignalModel::sigWindowShowMaximize, this, [this](bool) {
        if (MainWindow *main = getMainWindow())
            setMaxState(main->isMaximized());
    });
    const auto showLogoAndMax = [this] {
        m_logoContainer->show();
        m_maxButton->show();
    };
    connect(session.get(), &UserSessionModel::sigLogoutConfirm, this, showLogoAndMax);
    connect(session.get(), &UserSessionModel::sigUserDidLogout, this, showLogoAndMax);
    // Scrolling is ignored outside scene 0, so m_atTop keeps the last position seen there and
    // applyScene can restore the matching background on return.
    connect(hub.get(), &GlobalSignalModel::sigMainPageScroll, this, [this](bool scrolToTop) {
        if (m_scene != 0)
            return;
        m_atTop = scrolToTop;
        applyScrollBackground(scrolToTop);
    });
}

// Leaves both widgets untouched while the window is maximised. Otherwise the maximise button is
// hidden exactly when the strip is up, while the logo also needs game 37 and stage 2 or 4: game 37
// rolled up at stage 3 keeps its logo but loses the button.
void ToolBar::onRolledUp(int gameId, bool isUp)
{
    MainWindow *main = getMainWindow();
    if (main && main->isMaximized())
        return;
    const int stage = ModelProvider::getModel<MyGamesModel>()->getGamePageStage();
    m_logoContainer->setHidden(isUp && gameId == kLogoGameId && (stage == 4 || stage == 2));
    m_maxButton->setHidden(isUp);
}

// Calls that ask for the current state return early. This matters on entry, where a repeated call
// would otherwise overwrite maximizedBeforeFullScreen with the state of a window that is already
// full screen.
void ToolBar::onFullScreen(bool full)
{
    MainWindow *main = getMainWindow();
    if (!main)
        return;
    if (full) {
        if (main->isFullScreen())
            return;
        hide();
        // Must be read before showFullScreen changes the window state, as leaving full screen
        // relies on it.
        maximizedBeforeFullScreen = main->isMaximized();
        main->showFullScreen();
        return;
    }
    if (!main->isFullScreen())
        return;
    show();
    if (maximizedBeforeFullScreen)
        main->showMaximized();
    else
        main->showNormal();
}

// Switches the background, the dock's tab and the published scene together. An unchanged scene
// returns before anything is touched, the pending flag included. A scene other than 0 or 1 keeps
// the current background but is still stored, selected and published.
void ToolBar::applyScene(int scene)
{
    if (scene == m_scene)
        return;
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    if (scene == 0) {
        hub->singleGameChannelPending = false;
        applyScrollBackground(m_atTop);
    } else if (scene == 1) {
        // The pending flag works once: the first switch to scene 1 gets the transparent background
        // and clears it, and later switches get the dimmed one.
        if (hub->singleGameChannelPending) {
            setTopStyle(QLatin1String(kTransparent));
            hub->singleGameChannelPending = false;
        } else {
            setTopStyle(QLatin1String(kDimmed));
        }
        m_separator->hide();
    }
    // Stored before selectTab, so a nested applyScene call for the same scene would return at once
    // instead of recursing.
    m_scene = scene;
    m_titleDock->selectTab(scene, 0);
    hub->sceneType = scene;
}

void ToolBar::applyScrollBackground(bool atTop)
{
    // A running roll animation would repaint the background on its next step and undo the style
    // set below. The pointer may be null, since a finished animation deletes itself.
    if (m_backgroundAnimation && m_backgroundAnimation->state() == QAbstractAnimation::Running)
        m_backgroundAnimation->stop();
    if (atTop) {
        setTopStyle(QStringLiteral(
            "#topContainer{background:qlineargradient(x1:0, y1:0, x2:0, y2:1,stop : 0 "
            "rgba(0,0,0,0%),stop : 1 rgba(0,0,0,0%));}"));
        m_separator->hide();
    } else {
        setTopStyle(QStringLiteral(
            "#topContainer{background:qlineargradient(x1:0, y1:0, x2:0, y2:1,stop : 0 "
            "rgba(0,0,0,90%),stop : 1 rgba(0,0,0,85%));}"));
        m_separator->show();
    }
}

// Fades the dimming out when the strip rolls up and in when it rolls down. Scene 0 is skipped
// because its background belongs to applyScrollBackground.
void ToolBar::animateBackground(bool isUp)
{
    if (isHidden() || m_scene == 0)
        return;
    if (m_backgroundAnimation)
        m_backgroundAnimation->stop();
    m_backgroundAnimation = new QVariantAnimation(this);
    m_backgroundAnimation->setDuration(200);
    m_backgroundAnimation->setStartValue(isUp ? 100 : 0);
    m_backgroundAnimation->setEndValue(isUp ? 0 : 100);
    connect(m_backgroundAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) {
                // Maps the animated 0 to 100 onto 0% to 40% black: a value of 50 gives
                // rgba(0,0,0,20%).
                setTopStyle(QStringLiteral("#topContainer{background:rgba(0,0,0,%1%);}")
                                .arg(value.toDouble() * 0.4, 0, 'g'));
            });
    m_backgroundAnimation->start(QAbstractAnimation::DeleteWhenStopped);
}
