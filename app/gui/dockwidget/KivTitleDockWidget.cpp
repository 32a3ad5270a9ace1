/*
 * Builds the dock's row of controls and translates between button clicks, model signals and the
 * view model. The constructor creates the children, wires them and starts the view model last;
 * from then on the view model drives the dock through the Delegate overrides. The current mode is
 * not stored in a variable: it is read back from the tab area's hidden flag and the checked tab,
 * so the order of hiding, checking and recomputing matters. Simulated actions mostly go through
 * click() on the real button, so that they share the handler of a player's click.
 */
#include "KivTitleDockWidget.h"


#include "BehaviorModel.h"
#include "ConfigData.h"
#include "FriendListModel.h"
#include "GlobalSignalModel.h"
#include "KivFriendEntry.h"
#include "KivMainViewManager.h"
#include "KivSearchView.h"
#include "KivSvgWidget.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"
#include "SqlModel.h"
#include "TitleDockResources.h"
#include "UserSessionModel.h"
#include "gamerun/GameStateModel.h"
#include "gamerun/IpcModel.h"
#include "install/GameDiscussionModel.h"
#include "install/GameRegularModel.h"
#include "svgbutton/KivButtons.h"
#include "svgbutton/KivLottieButton.h"
#include "svgbutton/TitleDockButtons.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QSpacerItem>
#include <QStackedLayout>
#include <QSvgWidget>

#include <spdlog/spdlog.h>

namespace {

const QString kUnderline = QStringLiteral(":/svg/svg/vsep/horizon_redline_16x3.svg");
const QString kDownloadLottie = QStringLiteral(":/lottie/lottie/downloading_2nd.json");
constexpr int kUpgradeGuardSeconds = 3;
constexpr int kTabAnimationMs = 200;

QSvgWidget *newUnderline()
{
    auto *line = new QSvgWidget(kUnderline);
    line->setFixedSize(12, 2);
    return line;
}

} // namespace

// This query and the two below ask the models afresh on each call, so no cached copy can go stale.
// setupUi already uses them, so the models must exist before the dock is constructed.
bool KivTitleDockWidget::signedIn()
{
    return ModelProvider::getModel<UserSessionModel>()->isSignedIn();
}

bool KivTitleDockWidget::channelReleased()
{
    return ModelProvider::getModel<RepositoryModel>()->isChannelReleased();
}

bool KivTitleDockWidget::subChannelHidesFunctions()
{
    return ModelProvider::getModel<RepositoryModel>()->subChannelHideFunction();
}

KivTitleDockWidget::KivTitleDockWidget(int enterFrom, QWidget *parent)
    : QWidget(parent)
    , m_enterFrom(enterFrom)
    , m_viewModel(std::make_shared<KivTitleDockWidgetViewModel>(this))
{
    initTitleDockResources();
    setupUi();
    // The Delegate overrides dereference the child widgets, so the view model starts after setupUi
    // has created them.
    m_viewModel->init();
}

KivTitleDockWidget::~KivTitleDockWidget()
{
    qDebug() << "~KivTitleDockWidget";
}

void KivTitleDockWidget::setupUi()
{
    // A QWidget subclass does not paint a style sheet background without this attribute. The
    // object name selector below keeps the rule from applying to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("KivTitleDockWidget"));
    setStyleSheet(QStringLiteral("#KivTitleDockWidget{background:transparent;}"));

    m_mainLayout = new QHBoxLayout(this);
    m_mainLayout->setContentsMargins(160, 0, 12, 0);
    m_mainLayout->setSpacing(16);
    // Must run before setupMoreGameButton, which computes the switch's visibility from
    // m_myGamesTab and m_tabArea.
    setupTabs();
    m_mainLayout->addStretch(1);

    auto *right = new QWidget(this);
    m_mainLayout->addWidget(right, 0, Qt::AlignVCenter);
    m_rightLayout = new QHBoxLayout(right);
    m_rightLayout->setSpacing(12);
    m_rightLayout->setContentsMargins(0, 0, 0, 0);
    m_rightLayout->setAlignment(Qt::AlignRight);

    m_searchView = new KivSearchView(right);
    m_rightLayout->addWidget(m_searchView);
    m_searchView->raise();
    // The order of these calls is the left-to-right order on screen, because each one appends its
    // button to m_rightLayout.
    setupMoreGameButton();
    setupFeedbackButton();
    setupDownloadButton();
    setupFriendEntry();
    setupMenuButton();
    setupUpgradeWidget();
    setupSignInButton();
    m_separator = new KivVSeperatorWidget(right);
    m_rightLayout->addWidget(m_separator);

    // The last word on the initial visibility, overriding what the setup methods chose. The tab
    // area shows on a released channel whose getHideMoreGames() is false; in the other cases it is
    // hidden and the search view is told so.
    const bool released = channelReleased();
    if (released)
        m_feedbackButton->hide();
    else
        m_downloadButton->hide();
    m_tabArea->setHidden(!released || ModelProvider::getModel<MyGamesModel>()->getHideMoreGames());
    // isHidden() reads the flag set just above. isVisible() would be false here in either case,
    // because the dock itself is not on screen yet.
    if (m_tabArea->isHidden())
        m_searchView->toHide(true);
}

// Each tab sits in row 0 of a grid with its underline below it in row 1, so both stay centred on
// the same column. Id 0 is the store and 1 is my-games, in the button group as well as in
// switchTab and selectTab.
void KivTitleDockWidget::setupTabs()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();

    m_tabArea = new QWidget(this);
    m_mainLayout->addWidget(m_tabArea);
    auto *stack = new QStackedLayout(m_tabArea);
    stack->setContentsMargins(8, 0, 0, 0);
    stack->setSpacing(0);
    auto *page = new QWidget(m_tabArea);
    stack->addWidget(page);

    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 10);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignTop);
    row->addItem(new QSpacerItem(8, 25, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto *backRow = new QHBoxLayout;
    backRow->setSpacing(0);
    backRow->setContentsMargins(0, 10, 0, 0);
    m_backButton = new KivGoBackButton(page);
    // Stays disabled until sigUpdateBackBtnEnable reports that there is something to go back to.
    m_backButton->setEnabled(false);
    backRow->addWidget(m_backButton);
    row->addLayout(backRow);
    row->addItem(new QSpacerItem(8, 25, QSizePolicy::Fixed, QSizePolicy::Minimum));

    auto *grid = new QWidget(page);
    grid->setObjectName(QStringLiteral("gridlayoutContainer"));
    grid->setStyleSheet(QStringLiteral("#gridlayoutContainer{background: transparent; border: none}"));
    grid->setContentsMargins(0, 0, 0, 0);
    auto *cells = new QGridLayout(grid);
    cells->setRowStretch(0, 1);
    cells->setRowStretch(1, 0);
    cells->setVerticalSpacing(5);
    cells->setHorizontalSpacing(0);
    cells->setAlignment(Qt::AlignCenter);
    cells->setContentsMargins(0, 0, 0, 0);
    m_storeTab = new KivStoreButton(grid);
    m_myGamesTab = new KivMyGameButton(grid);
    m_storeUnderline = newUnderline();
    m_myGamesUnderline = newUnderline();
    const Qt::Alignment cell = Qt::AlignHCenter | Qt::AlignBottom;
    cells->addWidget(m_storeTab, 0, 0, cell);
    cells->addWidget(m_storeUnderline, 1, 0, cell);
    cells->addWidget(m_myGamesTab, 0, 1, cell);
    cells->addWidget(m_myGamesUnderline, 1, 1, cell);
    row->addWidget(grid);
    row->addItem(new QSpacerItem(25, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));

    m_storeTab->setCheckable(true);
    m_myGamesTab->setCheckable(true);
    m_tabGroup.addButton(m_storeTab, 0);
    m_tabGroup.addButton(m_myGamesTab, 1);
    m_tabGroup.setExclusive(true);

    // This sets the look and nothing more: setChecked does not emit clicked, so no page switch or
    // behavior report results from it.
    if (games->getHideMoreGames())
        m_storeUnderline->hide();
    else
        m_myGamesUnderline->hide();
    (games->isRolledUp() ? static_cast<QAbstractButton *>(m_myGamesTab) : m_storeTab)
        ->setChecked(true);

    connect(m_storeTab, &QAbstractButton::clicked, this, &KivTitleDockWidget::onStoreTabClicked);
    connect(m_myGamesTab, &QAbstractButton::clicked, this,
            &KivTitleDockWidget::onMyGamesTabClicked);
    // The clicked tab's underline shows, the other's hides: one hidden at start would else never
    // come back.
    connect(&m_tabGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_storeUnderline->setHidden(id != 0);
        m_myGamesUnderline->setHidden(id != 1);
    });

    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    connect(m_backButton, &QAbstractButton::clicked, hub.get(),
            &GlobalSignalModel::sigTitleDocketBackBtnClicked);
    connect(hub.get(), &GlobalSignalModel::sigUpdateBackBtnEnable, m_backButton,
            &QWidget::setEnabled);
    connect(ModelProvider::getModel<NotificationsModel>().get(),
            &NotificationsModel::sigSwitchReservationStatus, m_myGamesTab,
            &KivMyGameButton::setDotVisible);

    // The dock is the context object of these lambdas, so Qt drops the connections when it is
    // destroyed and they cannot run on a dead m_viewModel.
    const auto ipc = ModelProvider::getModel<IpcModel>();
    connect(ipc.get(), &IpcModel::sigSimulateUIFromCommand, this,
            [this](int gameId, bool startGame, int targetGameId) {
                m_viewModel->processSimUIFromCommand(gameId, startGame, targetGameId);
            });
    connect(ipc.get(), &IpcModel::sigT8Downgrade, this,
            [this](int gameId) { m_viewModel->processT8Downgrade(gameId); });
    connect(ipc.get(), &IpcModel::sigT8Init, this,
            [this](int gameId) { m_viewModel->processT8Init(gameId); });

    const auto discussion = ModelProvider::getModel<GameDiscussionModel>();
    connect(discussion.get(), &GameDiscussionModel::sigSwitchToCommunityDetails, this,
            &KivTitleDockWidget::gotoStroeAndSetButtonUnchecked);
    connect(discussion.get(), &GameDiscussionModel::sigRefreshStoreTabStatus, this,
            &KivTitleDockWidget::RefreshStoreTabStatus);
}

void KivTitleDockWidget::onStoreTabClicked()
{
    // clearTabs leaves the group non-exclusive, where a checked tab could be clicked off.
    // Exclusivity comes back first, then the check is enforced, and the underline is reloaded
    // because clearTabs emptied it.
    m_tabGroup.setExclusive(true);
    m_storeTab->setChecked(true);
    m_storeUnderline->load(kUnderline);
    m_viewModel->switchTab(0);
    ModelProvider::getModel<BehaviorModel>()->clickTabStore();
}

void KivTitleDockWidget::onMyGamesTabClicked()
{
    m_viewModel->switchTab(1);
    m_tabGroup.setExclusive(true);
    m_myGamesTab->setChecked(true);
    m_myGamesUnderline->load(kUnderline);
}

// Leaves both tabs unchecked for a page that belongs to neither. It first leaves the more-games
// mode if its button is on screen, then moves to the store if a game scene is showing under
// my-games. clearTabs has to come last, since the store click checks that tab and loads its
// underline again.
void KivTitleDockWidget::gotoStroeAndSetButtonUnchecked()
{
    if (m_moreGameButton->isVisible())
        m_moreGameButton->click();
    const MainWindow *main = getMainWindow();
    if (main && main->isGameScene() && m_myGamesTab->isChecked())
        m_storeTab->click();
    clearTabs();
}

void KivTitleDockWidget::clearTabs()
{
    // An exclusive group refuses to leave all its buttons unchecked, so exclusivity goes first. It
    // stays off until a tab is clicked, selectTab picks one, or RefreshStoreTabStatus(true)
    // restores the store tab.
    m_tabGroup.setExclusive(false);
    m_storeTab->setChecked(false);
    m_myGamesTab->setChecked(false);
    if (m_storeUnderline && m_myGamesUnderline) {
        // Empty content draws nothing, while the widget keeps its size and its hidden flag. An
        // underline is thus seen when it is both loaded and not hidden: clearTabs controls the
        // first, the group's idClicked handler the second.
        m_storeUnderline->load(QByteArray());
        m_myGamesUnderline->load(QByteArray());
    }
}

// Does nothing while my-games is checked, so a late signal from the community page cannot take the
// selection away. Restoring the store tab uses setChecked and not click, so the view model does
// not switch pages and no store click is reported.
void KivTitleDockWidget::RefreshStoreTabStatus(bool isStore)
{
    if (m_myGamesTab->isChecked())
        return;
    if (!isStore) {
        clearTabs();
        return;
    }
    // clearTabs emptied both images, so both are reloaded; the hidden flags still decide which one
    // is seen.
    m_storeUnderline->load(kUnderline);
    m_myGamesUnderline->load(kUnderline);
    m_tabGroup.setExclusive(true);
    m_storeTab->setChecked(true);
}

// Page 0 holds the ordinary button and page 1 the entry button; onRolledUp chooses between them.
// The other ways out of the more-games mode are routed through m_moreGameButton->click(), so they
// end in onMoreGameButtonClicked.
void KivTitleDockWidget::setupMoreGameButton()
{
    m_moreGamesSwitch = new QWidget(this);
    m_moreGamesSwitch->setFixedHeight(26);
    m_moreGamesPages = new QStackedLayout(m_moreGamesSwitch);
    m_moreGameButton = new MoreGameButton(m_moreGamesSwitch);
    m_moreGameEntryButton = new MoreGameEntryButton(m_moreGamesSwitch);
    m_moreGameButton->setFixedHeight(26);
    m_moreGameEntryButton->setFixedHeight(26);
    m_moreGamesPages->addWidget(m_moreGameButton);
    m_moreGamesPages->addWidget(m_moreGameEntryButton);
    m_rightLayout->addWidget(m_moreGamesSwitch);

    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(m_moreGameButton, &QAbstractButton::clicked, this,
            &KivTitleDockWidget::onMoreGameButtonClicked);
    // click() needs an enabled button but not a visible one, so this works while the entry
    // button's page is the current one. The games strip is told to roll down after the dock is
    // back in tab mode.
    const auto backFromEntry = [this] {
        m_moreGameButton->click();
        emit ModelProvider::getModel<MyGamesModel>()->sigRolledUp(false);
    };
    connect(m_moreGameEntryButton, &QAbstractButton::clicked, this, backFromEntry);
    const auto sql = ModelProvider::getModel<SqlModel>();
    connect(sql.get(), &SqlModel::sigAppendHiddenGame, this, backFromEntry);
    connect(sql.get(), &SqlModel::sigRemoveHiddenGame, this, backFromEntry);
    connect(ModelProvider::getModel<GameStateModel>().get(), &GameStateModel::sigExpandGameList,
            this, [this] {
                // In tab mode the button is not on screen and the signal is ignored; a click would
                // repeat the signals and the behavior report.
                if (m_moreGameButton->isVisible())
                    m_moreGameButton->click();
            });
    connect(games.get(), &MyGamesModel::sigSimMoreGameAction, m_moreGameButton,
            &QAbstractButton::click);
    connect(games.get(), &MyGamesModel::sigSimTitleDockAction, this, [this] {
        m_moreGameButton->click();
        m_storeTab->click();
    });
    connect(games.get(), &MyGamesModel::sigGameStart, this,
            &KivTitleDockWidget::updateMoreGamesVisibility);
    connect(games.get(), &MyGamesModel::sigInstalledGameBriefList, this,
            &KivTitleDockWidget::onInstalledGameBriefList);

    const auto session = ModelProvider::getModel<UserSessionModel>();
    // Connected to two signals, so it may run twice for one sign-out. A click toggles the friend
    // entry, and the state check keeps a second run from opening it again. m_friendEntry is
    // created later in setupUi; the lambda reads the member when the signal arrives, not now.
    const auto signedOut = [this] {
        if (!subChannelHidesFunctions())
            showTabMode();
        if (m_friendEntry->entryState() != 0)
            m_friendEntry->click();
    };
    connect(session.get(), &UserSessionModel::sigLogoutConfirm, this, signedOut);
    connect(session.get(), &UserSessionModel::sigUserDidLogout, this, signedOut);

    SPDLOG_INFO("setupMoreGameButton subChannelHideFunction{}, StartGameStatus={},channelFree={}, "
                "shouldHideMoreGames={}",
                subChannelHidesFunctions(), !games->getHideMoreGames(), !channelReleased(),
                shouldHideMoreGames());
    updateMoreGamesVisibility();
}

// Also reached by simulated clicks, and it emits its signals even if the tab mode is already on.
// Callers that must not repeat them check the button's visibility first.
void KivTitleDockWidget::onMoreGameButtonClicked()
{
    qDebug() << "more game button clicked";
    SPDLOG_INFO("setEnterFrom from={}", 0);
    showTabMode();
    emit ModelProvider::getModel<MyGamesModel>()->sigSwitchGameWidgetStatus(false);
    emit ModelProvider::getModel<NotificationsModel>()->sigShowOrHideReservationTips(true);
    ModelProvider::getModel<BehaviorModel>()->moreGameClick();
}

void KivTitleDockWidget::onInstalledGameBriefList()
{
    SPDLOG_INFO("sigInstalledGameBriefList StartGame={},channelFree={},shouldHideMoreGames={}",
                !ModelProvider::getModel<MyGamesModel>()->getHideMoreGames(), !channelReleased(),
                shouldHideMoreGames());
    updateMoreGamesVisibility();
}

// Showing the tab area also changes the answer of shouldHideMoreGames, which for a signed-in
// player requires the area to be hidden before the switch may appear.
void KivTitleDockWidget::showTabMode()
{
    m_tabArea->show();
    m_moreGamesSwitch->hide();
}

// The switch needs four things at once: a sub-channel that does not hide functions,
// getHideMoreGames() true, a released channel, and no objection from shouldHideMoreGames. Callers
// that change the tab area do so before calling this, because the result depends on it.
void KivTitleDockWidget::updateMoreGamesVisibility()
{
    const bool shown = !subChannelHidesFunctions()
                       && ModelProvider::getModel<MyGamesModel>()->getHideMoreGames()
                       && channelReleased() && !shouldHideMoreGames();
    m_moreGamesSwitch->setVisible(shown);
}

// Signed out, the answer is true. Otherwise the player must be in my-games with the tab area
// hidden, which is enough on a platform channel. Elsewhere the number of installed games decides:
// none hides the switch, two or more allow it, and a single one allows it if the channel has a
// start game and hide_more_games is off. For example, one game, a start game and hide_more_games
// off give false, so the switch may show.
bool KivTitleDockWidget::shouldHideMoreGames() const
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const ClientConfigRecord config = ModelProvider::getModel<MiscModel>()->clientConfig();
    const std::size_t count = games->installedGameBriefList().size();
    const bool hasStartGame = repository->hasChannelStartGame();
    SPDLOG_INFO("shouldHideMoreGames hide_more_games={},games count={},hasStartGame={},"
                "m_enterFrom={}",
                config.hide_more_games, count, hasStartGame, m_enterFrom);
    if (!signedIn())
        return true;
    const bool mine = m_myGamesTab->isChecked() && m_tabArea->isHidden();
    if (config.is_platform_channel)
        return !mine;
    if (!mine || count == 0)
        return true;
    if (count > 1)
        return false;
    return hasStartGame ? config.hide_more_games : true;
}

void KivTitleDockWidget::setupFeedbackButton()
{
    // Created without a parent; addWidget gives it to the widget that owns m_rightLayout, which
    // then also deletes it.
    m_feedbackButton = new FeedbackButton;
    m_rightLayout->addWidget(m_feedbackButton);
    m_feedbackButton->setHidden(signedIn());
    connect(m_feedbackButton, &QAbstractButton::clicked, this, [] {
        ModelProvider::getModel<BehaviorModel>()->feedbackButtonClick(false);
        emit ModelProvider::getModel<MyGamesModel>()->sigFeedback();
    });
}

void KivTitleDockWidget::setupDownloadButton()
{
    m_downloadButton = new KivLottieButton(this);
    m_downloadButton->setLottieFile(kDownloadLottie);
    m_downloadButton->setToolTip(kivTr("download_button_tip"));
    m_rightLayout->addWidget(m_downloadButton);
    m_downloadButton->hide();
    connect(m_downloadButton, &QAbstractButton::clicked, this, [this] {
        // The popup's position is measured from the button's bottom right corner, 548 to the left
        // and 34 up. A 28x28 button at global (1000, 10) gives (480, 4).
        const QPoint point = m_downloadButton->mapToGlobal(QPoint(0, 0))
                             + QPoint(m_downloadButton->width() - 548,
                                      m_downloadButton->height() - 34);
        qDebug() << "+++++++++++++++Download Click";
        m_viewModel->popupDownloadMenu(point);
    });
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigSyncPauseStatus,
            m_downloadButton, &KivLottieButton::onPaused);
}

void KivTitleDockWidget::setupFriendEntry()
{
    m_friendEntry = new KivFriendEntry(this);
    m_friendEntry->setFixedSize(28, 28);
    m_rightLayout->addWidget(m_friendEntry);
    m_friendEntry->hide();
    connect(m_friendEntry, &QAbstractButton::clicked, this,
            &KivTitleDockWidget::onFriendEntryClicked);
    const auto friends = ModelProvider::getModel<FriendListModel>();
    connect(friends.get(), &FriendListModel::sigHiddenFriendsBar, m_friendEntry,
            &QAbstractButton::click);
    connect(friends.get(), &FriendListModel::sigShowFriendList, m_friendEntry,
            &QAbstractButton::click);
}

// Each click flips the state: 0 becomes 1 and sigFoldFriendList carries true, 1 becomes 0 and it
// carries false. The same value goes to RepositoryModel. The state is changed before the signal,
// so a receiver that reads the entry sees the new one.
void KivTitleDockWidget::onFriendEntryClicked()
{
    const bool open = m_friendEntry->entryState() == 0;
    m_friendEntry->setEntryState(open ? 1 : 0);
    emit ModelProvider::getModel<MyGamesModel>()->sigFoldFriendList(open);
    ModelProvider::getModel<RepositoryModel>()->setFriendentry(open);
}

void KivTitleDockWidget::setupMenuButton()
{
    m_menuButton = new KivTitleBarMenuButton(this);
    // Being checkable, the button stays checked after the click that opens the menu;
    // uncheckMenuButton resets it.
    m_menuButton->setCheckable(true);
    m_rightLayout->addWidget(m_menuButton);
    connect(m_menuButton, &QAbstractButton::clicked, this, [this] {
        // The menu is anchored at the button's bottom right corner, 4 pixels lower: a 28x28 button
        // at global (900, 8) gives (928, 40).
        const QPoint point = m_menuButton->mapToGlobal(QPoint(0, 0))
                             + QPoint(m_menuButton->width(), m_menuButton->height() + 4);
        emit ModelProvider::getModel<MiscModel>()->sigAccountMenu(point);
        emit ModelProvider::getModel<MyGamesModel>()->sigClearPopper();
    });
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigMenuStatus, this,
            [this](bool hidden) {
                m_menuButton->setHidden(hidden);
                setStyleSheet(QStringLiteral("#titleBarStyle{boarder: none; background: %1}")
                                  .arg(hidden ? QStringLiteral("#B2000000")
                                              : QStringLiteral("transparent")));
            });
}

void KivTitleDockWidget::setupUpgradeWidget()
{
    m_upgradeButton = new UpgradeButton(this);
    m_rightLayout->addWidget(m_upgradeButton);
    m_upgradeButton->hide();
    connect(ModelProvider::getModel<MiscModel>().get(), &MiscModel::sigUpgradeResult, this,
            [this](int errorCode) {
                // Code 0 reveals the button. Another code leaves it as it is, so a later failure
                // does not take back an upgrade already offered.
                if (errorCode == 0)
                    m_upgradeButton->show();
            });
    connect(m_upgradeButton, &QAbstractButton::clicked, this,
            &KivTitleDockWidget::onUpgradeClicked);
}

void KivTitleDockWidget::onUpgradeClicked()
{
    // Whole seconds are compared, so the guard lasts between two and three seconds: a click at
    // 10.9 s counts as 10, and one at 13.0 s is accepted again.
    const qint64 now = m_viewModel->nowMs() / 1000;
    // Zero means that no click was accepted yet. Ignored clicks do not update the time, so
    // impatient clicking does not prolong the wait.
    if (m_lastUpgradeClickAt != 0 && now < m_lastUpgradeClickAt + kUpgradeGuardSeconds) {
        SPDLOG_INFO("upgrade button duplicate click, end");
        return;
    }
    SPDLOG_INFO("upgrade button clicked, will upgrade");
    m_lastUpgradeClickAt = now;
    emit ModelProvider::getModel<MiscModel>()->sigUpgradeAck();
}

void KivTitleDockWidget::setupSignInButton()
{
    m_signInButton = new KivAccountButton(this);
    m_rightLayout->addWidget(m_signInButton);
    m_signInButton->setHidden(signedIn());
    connect(m_signInButton, &QAbstractButton::clicked, this,
            [this] { m_viewModel->requestLoginIfSignedOut(); });
}

// Brings the tabs in line with a scene the view model has already chosen, without asking for
// another switch. Scene types other than 0 and 1 change nothing.
void KivTitleDockWidget::selectTab(int sceneType, int)
{
    QAbstractButton *tab = nullptr;
    if (sceneType == 0)
        tab = m_storeTab;
    else if (sceneType == 1)
        tab = m_myGamesTab;
    if (!tab)
        return;
    // Blocks the tab's own clicked signal, so the clicked handlers do not run and switchTab is not
    // called back. The button group is a separate object and still emits idClicked, which moves
    // the underline; that is what the click below is for.
    const QSignalBlocker blocker(tab);
    // Without exclusivity the click below would toggle the tab just checked back off.
    m_tabGroup.setExclusive(true);
    tab->setChecked(true);
    tab->click();
    if (sceneType == 0)
        m_moreGamesSwitch->hide();
}

// 0 enters the tab mode and 1 the more-games mode; other values are just logged.
void KivTitleDockWidget::setEnterFrom(int from)
{
    SPDLOG_INFO("setEnterFrom from={}", from);
    if (from == 0) {
        showTabMode();
    } else if (from == 1) {
        // Hidden first, because shouldHideMoreGames answers true as long as the tab area is not
        // hidden.
        m_tabArea->hide();
        m_moreGamesSwitch->setHidden(subChannelHidesFunctions() || shouldHideMoreGames());
    }
}

void KivTitleDockWidget::setDownloadButtonHidden(bool hidden)
{
    // A request to show the button has no effect on an unreleased channel: hidden = false still
    // ends up hidden there.
    m_downloadButton->setHidden(hidden || !channelReleased());
}

void KivTitleDockWidget::refreshMessageDot()
{
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    bool dot = false;
    // One unread message in any of the three groups is enough: counts of 0, 2 and 0 set the dot,
    // and the third group is then no longer asked.
    for (int group : {1, 2, 3})
        dot = dot || notifications->getUnreadCount(group) > 0;
    setMenuDot(dot);
}

// Changes to the dot go through here, so that the button and the view model's copy of the flag
// stay equal.
void KivTitleDockWidget::setMenuDot(bool visible)
{
    m_menuButton->onShowDotImg(visible);
    m_viewModel->setMessageDotVisible(visible);
}

void KivTitleDockWidget::refreshFriendEntry()
{
    m_friendEntry->setEntryState(m_friendEntry->entryState());
}

// Works one way: showing the sign-in button hides the friend entry, but hiding it does not bring
// the entry back.
void KivTitleDockWidget::setSignInButtonHidden(bool hidden, bool)
{
    m_signInButton->setHidden(hidden);
    if (!hidden)
        m_friendEntry->hide();
}

// The value is not kept, because the dock asks RepositoryModel through channelReleased() whenever
// it needs the state.
void KivTitleDockWidget::setChannelReleased(bool) {}

void KivTitleDockWidget::updateMessageDot(std::pair<std::int32_t, std::int32_t> counts)
{
    // The second count alone decides: (5, 0) clears the dot and (0, 3) sets it.
    if (m_menuButton)
        setMenuDot(counts.second > 0);
}

void KivTitleDockWidget::releaseChannel()
{
    SPDLOG_INFO("releaseChannel");
    // Set directly and not through setDownloadButtonHidden, so the result depends on
    // hasDownloader() and not on channelReleased().
    m_downloadButton->setVisible(ModelProvider::getModel<GameRegularModel>()->hasDownloader());
    m_tabArea->hide();
    m_feedbackButton->hide();
}

// Has no effect once the channel is released. Otherwise it selects my-games silently and then
// removes the navigation, leaving feedback available to a signed-out player.
void KivTitleDockWidget::lockChannel()
{
    if (channelReleased())
        return;
    selectTab(1, 0);
    m_downloadButton->hide();
    m_tabArea->hide();
    m_moreGamesSwitch->hide();
    m_feedbackButton->setHidden(signedIn());
}

void KivTitleDockWidget::clearMessageDot()
{
    setMenuDot(false);
}

void KivTitleDockWidget::onLoginStateChanged(bool signedIn)
{
    // The parameter shadows the static signedIn(), so the state passed in is used and not the
    // session's. The button shows for a signed-out player on an unreleased channel.
    m_feedbackButton->setHidden(channelReleased() || signedIn);
    animateTabs(false);
    m_separator->show();
}

// Rolling up with last game id 37 swaps in the entry button and drops the separator; any other
// case restores the ordinary button and the separator. Rolling down stops there and leaves the tab
// area to the code that switches modes.
void KivTitleDockWidget::onRolledUp(bool isUp)
{
    const bool game37 = isUp && ModelProvider::getModel<RepositoryModel>()->lastGameId() == 37;
    m_moreGamesPages->setCurrentIndex(game37 ? 1 : 0);
    m_separator->setHidden(game37);
    if (!isUp)
        return;
    // The tab area is hidden before the recomputation, which would otherwise see the tab mode and
    // keep the switch hidden.
    m_tabArea->hide();
    updateMoreGamesVisibility();
}

// Fades the opacity and nothing else: after a fade out the area is transparent but still takes its
// place in the layout and is not hidden for the mode checks. A hidden dock skips the animation.
void KivTitleDockWidget::animateTabs(bool out)
{
    if (isHidden())
        return;
    auto *effect = new QGraphicsOpacityEffect(m_tabArea);
    // The widget takes ownership of the effect and deletes the previous one, which is why each run
    // needs a new animation aimed at the new effect.
    m_tabArea->setGraphicsEffect(effect);
    delete m_tabAnimation;
    m_tabAnimation = new QPropertyAnimation(effect, "opacity", this);
    m_tabAnimation->setEasingCurve(QEasingCurve::Linear);
    m_tabAnimation->setDuration(kTabAnimationMs);
    m_tabAnimation->setStartValue(out ? 1.0 : 0.0);
    m_tabAnimation->setEndValue(out ? 0.0 : 1.0);
    // KeepWhenStopped leaves the finished animation alive, so m_tabAnimation stays valid for the
    // delete in the next run. Letting it delete itself would leave a dangling pointer there.
    m_tabAnimation->start(QAbstractAnimation::KeepWhenStopped);
}

void KivTitleDockWidget::uncheckMenuButton()
{
    m_menuButton->setChecked(false);
    // repaint() draws at once, where update() would wait for the event loop.
    m_menuButton->repaint();
}

// Goes through the button so that the clicked handler works out the popup's position; this also
// works while the button is hidden.
void KivTitleDockWidget::clickDownloadButton()
{
    if (m_downloadButton)
        m_downloadButton->click();
}
