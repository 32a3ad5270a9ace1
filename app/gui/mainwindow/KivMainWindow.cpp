/*
 * Holds the client's two scenes, the store's web page and the player's games, and moves between
 * them. The store view is a page of the stack, while the games widget lies outside it and is
 * raised or hidden, so switchScene has to keep both, the stored scene and the tool bar in step.
 * Requests come from the view model and from signals of the shared models; those for the store
 * first call createCefView and then speak to the page. Many of them change the page at once and
 * the scene a little later, through timers that end with this widget.
 */
#include "KivMainWindow.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "FeedbackTokenModel.h"
#include "FriendListModel.h"
#include "GameConfirmDialogs.h"
#include "GameDiscussionModel.h"
#include "GatewayWsModel.h"
#include "GlobalSignalModel.h"
#include "KivMainViewManager.h"
#include "KivMessageCenterWidget.h"
#include "KivMyGameWrapper.h"
#include "KivWebFloatWidget.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "QCefContext.h"
#include "RepositoryModel.h"
#include "StrategyDialog.h"
#include "ToolBar.h"
#include "UserSessionModel.h"
#include "WebUrlPolicy.h"
#include "WebviewWrapper.h"
#include "WsBizModel.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <climits>

namespace {

// The wait between telling the store page what to load and bringing the store forward.
constexpr int kStoreDelayMs = 300;
// Added to kStoreDelayMs for a search started in the game scene, so the keyword reaches the page
// about 500 ms after the request.
constexpr int kSearchDelayMs = 200;
constexpr int kSceneTimerMs = 5000;
// Two shows of the window closer together than this count as one page view.
constexpr qint64 kPageViewGapMs = 2000;

} // namespace

// The initialiser of m_lastPageView calls m_clock, so m_clock has to be declared before it. The
// mark starts at construction: a window first shown within two seconds of that sends no page view
// from showEvent.
KivMainWindow::KivMainWindow(QWidget *parent)
    : MainWindowCentral(parent)
    , m_viewModel(std::make_shared<KivMainWindowViewModel>(this))
    , m_clock(&QDateTime::currentMSecsSinceEpoch)
    , m_lastPageView(m_clock())
{
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    // Connected before createCefView, whose first inserted page becomes the current one and so
    // already runs onViewTypeChanged.
    connect(m_stack, &QStackedWidget::currentChanged, this, &KivMainWindow::onViewTypeChanged);

    createCefView();
    QCefContext *runtime = QCefContext::instance();
    // The game scene's web pages need the web-view runtime, as the store page does.
    if (!m_myGames && runtime) {
        // A child of this widget and not a page of the stack, so no layout sizes it; resizeEvent
        // does that.
        m_myGames = new KivMyGameWrapper(this);
        m_myGames->setGeometry(rect());
        m_myGames->lower();
        // Hidden as well as lowered in the store scene: its web views would otherwise still be
        // drawn over the store page's.
        m_myGames->hide();
    }
    QCefContext::deleteWithContext(m_myGames);
    ModelProvider::getModel<RepositoryModel>()->setCurrentScene(ui::SceneTypeStore);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games->getHideMoreGames()) {
        // The scene is noted at once, so code that asks before the event loop runs already gets
        // the game scene. The switch itself has to wait, because switchScene raises the tool bar,
        // which is created only below.
        m_scene = ui::SceneTypeGame;
        QTimer::singleShot(0, this, [this] { switchScene(ui::SceneTypeGame); });
    }
    m_toolBar = new ToolBar(this);

    setupConnection();
    m_viewModel->setupConnection();
    // Comes after both sets of connections, so that whatever the models announce from here on
    // finds its receivers.
    games->resetAllGameLibraryApps();
}

KivMainWindow::~KivMainWindow()
{
    qDebug() << "~KivMainWindow";
}

WebviewWrapper *KivMainWindow::storeView() const
{
    return m_storeView;
}

KivMyGameWrapper *KivMainWindow::myGames() const
{
    return m_myGames;
}

KivWebFloatWidget *KivMainWindow::webFloatPanel() const
{
    return m_webFloat;
}

KivMessageCenterWidget *KivMainWindow::messageCentre() const
{
    return m_messageCentre;
}

StrategyDialog *KivMainWindow::strategyDialog() const
{
    return m_strategy;
}

CommonConfirmDialog *KivMainWindow::runtimeErrorDialog() const
{
    return m_runtimeError;
}

void KivMainWindow::focusToolBar()
{
    m_toolBar->setFocus(Qt::OtherFocusReason);
}

void KivMainWindow::createCefView()
{
    // Does nothing once the view exists, so callers can ask for it before every use. Without a
    // runtime it leaves m_storeView null, which is why they still test the pointer afterwards; a
    // later call makes the view if the runtime has come up by then.
    if (m_storeView || !QCefContext::instance())
        return;
    SPDLOG_INFO("createCefView: about to create cef.");
    m_storeView
        = new WebviewWrapper(QString::fromStdString(AppEnvironment::instance().webBaseUrl()));
    m_storeView->setWebVisible();
    QCefContext::deleteWithContext(m_storeView);
    ModelProvider::getModel<BehaviorModel>()->storePage();
    // The stack receives this one page only. Going to the games leaves its current index as it is,
    // which is why switchScene emits the change itself.
    m_stack->insertWidget(0, m_storeView);
    connect(m_storeView, &WebviewWrapper::loadingStateChanged, this,
            &KivMainWindow::onLoadingStateChanged);
    connect(m_storeView, &WebviewWrapper::sigAddressChanged, this,
            &KivMainWindow::onAddressedChanged);
    connect(m_storeView, &WebviewWrapper::fullscreenModeChanged,
            ModelProvider::getModel<GlobalSignalModel>().get(),
            &GlobalSignalModel::fullscreenModeChanged);
    connect(m_storeView, &WebviewWrapper::sigReconnectClicked, this,
            &KivMainWindow::onReconnectClicked);
}

void KivMainWindow::setupConnection()
{
    const auto discussion = ModelProvider::getModel<GameDiscussionModel>();
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // The connections hold plain pointers and do not keep the models alive. With this widget as
    // receiver or context they end when it is destroyed.
    connect(discussion.get(), &GameDiscussionModel::sigOpenCommunityDetails, this,
            &KivMainWindow::onOpenCommunityDetails);
    connect(hub.get(), &GlobalSignalModel::sigTitleDocketBackBtnClicked, this,
            &KivMainWindow::onTitleDockBackBtnClicked);
    // Queued, so the user's data are requested after the emission has returned and not in the
    // middle of it.
    connect(
        ModelProvider::getModel<WsBizModel>().get(), &WsBizModel::sigAvatarUpdated, this,
        [] { ModelProvider::getModel<UserSessionModel>()->getUserInfo(); }, Qt::QueuedConnection);
    connect(ModelProvider::getModel<NotificationsModel>().get(),
            &NotificationsModel::sigJumpByDialog, this, &KivMainWindow::openWebFloatDialog);
    connect(discussion.get(), &GameDiscussionModel::sigOpenPictureByWindowViewer, this,
            &KivMainWindow::onOpenPictureWindowViewer);
    connect(discussion.get(), &GameDiscussionModel::sigOpenVideoByWindowViewer, this,
            &KivMainWindow::onOpenVideoWindowViewer);
    connect(discussion.get(), &GameDiscussionModel::sigExitMediaWindowFullScreen, this,
            &KivMainWindow::ExitMediaWindowFullScreen);
    connect(ModelProvider::getModel<FeedbackTokenModel>().get(),
            &FeedbackTokenModel::sigShowFeedBackWindow, this,
            &KivMainWindow::onOpenBackButtonWebViewWindow);
    // switchScene emits this signal itself on the way to the store, so a change of scene also
    // arrives at onExposeStore.
    connect(hub.get(), &GlobalSignalModel::sigSwitchToStore, this, &KivMainWindow::onExposeStore);
    connect(hub.get(), &GlobalSignalModel::sigJsReady, this, &KivMainWindow::onJsReady);
    connect(hub.get(), &GlobalSignalModel::sigIsWindowShow, this, &KivMainWindow::onWindowIsShow);
    connect(games.get(), &MyGamesModel::sigNuboPlayerRuntimeError, this, [this] {
        SPDLOG_INFO("sigNuboPlayerRuntimeError,show dialog");
        showRuntimeErrorNotice();
    });
}

// --- scenes ----------------------------------------------------------------------------------

void KivMainWindow::switchScene(int scene)
{
    // Set before the emission below, whose handler asks isGameScene() and would otherwise act on
    // the scene being left.
    m_scene = scene;
    // Emitted by hand, as the stack's index stays the same when the games cover the store. The
    // handler ignores the index, so the 0 carries no meaning there.
    emit m_stack->currentChanged(0);
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->setCurrentScene(scene);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (scene == ui::SceneTypeGame) {
        emit games->sigSwitchToGamePage(repository->lastGameId());
        if (m_myGames) {
            // The games are brought up before the store is hidden, so there is no moment with
            // neither of them visible.
            m_myGames->show();
            m_myGames->raise();
            m_myGames->whenShow();
        }
        if (m_storeView) {
            // The web content is switched off separately from its widget. The store branch undoes
            // the two in the opposite order: first the widget, then the content.
            m_storeView->setWebHidden();
            m_storeView->hide();
        }
    } else {
        emit games->sigSwitchToOtherPage();
        m_stack->setCurrentIndex(scene);
        if (m_myGames) {
            m_myGames->lower();
            m_myGames->hide();
            m_myGames->whenHide();
        }
        if (m_storeView) {
            m_storeView->show();
            m_storeView->setWebVisible();
        }
        emit ModelProvider::getModel<GlobalSignalModel>()->sigSwitchToStore();
    }
    // The tool bar stays above the scene.
    m_toolBar->raise();
}

void KivMainWindow::emitBackButtonState()
{
    // Without a store view the result is false, so the button is disabled.
    emit ModelProvider::getModel<GlobalSignalModel>()->sigUpdateBackBtnEnable(
        m_storeView && m_storeView->canGoBack());
}

void KivMainWindow::onViewTypeSelected(int type)
{
    if (!m_stack)
        return;
    if (type == ViewTypeGame) {
        // The back button belongs to the store page's history and has nothing to act on in the
        // game scene.
        emit ModelProvider::getModel<GlobalSignalModel>()->sigUpdateBackBtnEnable(false);
        switchScene(ui::SceneTypeGame);
        return;
    }
    if (type != ViewTypeStore)
        return;
    const auto discussion = ModelProvider::getModel<GameDiscussionModel>();
    const auto friends = ModelProvider::getModel<FriendListModel>();
    createCefView();
    if (isGameScene()) {
        // Coming from the games, the store starts afresh only if all three conditions hold. With
        // allowStoreReload false, for example, the player finds the page as it was left. With the
        // store already in front, resetOnStoreTab() alone decides.
        const bool reset
            = !discussion->isStore && discussion->allowStoreReload && friends->resetOnStoreTab();
        if (reset && m_storeView)
            m_storeView->openNewStorePage();
    } else {
        if (friends->resetOnStoreTab() && m_storeView)
            m_storeView->openNewStorePage();
        emitBackButtonState();
    }
    // Makes a false value count for one selection: the next one may reload again.
    discussion->allowStoreReload = true;
    // The switch waits for the next turn of the event loop. The button state is sent after it
    // because the game scene had disabled the button, and the branch above for that scene does not
    // send it.
    QTimer::singleShot(0, this, [this] {
        switchScene(ui::SceneTypeStore);
        emitBackButtonState();
    });
}

void KivMainWindow::switchToStoreLater()
{
    // The timer is tied to this widget and lapses if the widget is destroyed during the wait.
    QTimer::singleShot(kStoreDelayMs, this, [this] {
        emit ModelProvider::getModel<MyGamesModel>()->sigSimTitleDockAction();
        switchScene(ui::SceneTypeStore);
    });
}

void KivMainWindow::enterStoreKeepingPage(bool resetOnSelect)
{
    const auto friends = ModelProvider::getModel<FriendListModel>();
    // The flag has the caller's value only while the signal and the switch run, and then goes back
    // to true. onViewTypeSelected reads the same flag, so a selection made directly during the
    // emission keeps the current page when the value is false. A listener that runs later, through
    // a queued connection, would see true.
    friends->setResetOnStoreTab(resetOnSelect);
    emit ModelProvider::getModel<MyGamesModel>()->sigSimTitleDockAction();
    switchScene(ui::SceneTypeStore);
    friends->setResetOnStoreTab(true);
}

void KivMainWindow::onViewTypeChanged(int)
{
    const bool game = isGameScene();
    SPDLOG_WARN(game ? "onViewTypeChanged: game is current, continue"
                     : "onViewTypeChanged: store is current, continue");
    // Made on the first change of scene and reused afterwards, so the timeout is connected once.
    if (!m_sceneTimer) {
        m_sceneTimer = new QTimer(this);
        m_sceneTimer->setSingleShot(true);
        m_sceneTimer->setInterval(kSceneTimerMs);
        connect(m_sceneTimer, &QTimer::timeout, this, &KivMainWindow::onCefTimeout);
    }
    if (game) {
        // Starting a running timer begins the five seconds again, so they count from the latest
        // change to the games.
        m_sceneTimer->start();
        SPDLOG_WARN("onViewTypeChanged: timer is start.");
    } else {
        m_sceneTimer->stop();
        SPDLOG_WARN("onViewTypeChanged: timer is stopped.");
    }
}

void KivMainWindow::onCefTimeout()
{
    if (!m_storeView) {
        SPDLOG_WARN("onCefTimeout: cefview is null, no need to destroy.");
        return;
    }
    SPDLOG_WARN("onCefTimeout: cefview is not null, continue.");
    if (isGameScene())
        SPDLOG_WARN("onCefTimeout: cefview is not current, continue.");
    else
        SPDLOG_WARN("onCefTimeout: cefview is current, no need to destroy.");
}

// --- delegate --------------------------------------------------------------------------------

void KivMainWindow::selectScene(int scene)
{
    if (scene == ui::SceneTypeStore) {
        // This only queues the switch, so the page view below is recorded before the store has
        // come forward.
        onViewTypeSelected(ViewTypeStore);
        const auto behavior = ModelProvider::getModel<BehaviorModel>();
        behavior->pageView("store", INT_MAX, 1);
        behavior->storePage();
    } else if (scene == ui::SceneTypeGame && m_stack) {
        emit ModelProvider::getModel<GlobalSignalModel>()->sigUpdateBackBtnEnable(false);
        switchScene(ui::SceneTypeGame);
    }
}

void KivMainWindow::reloadHomePage()
{
    createCefView();
    if (!m_storeView)
        return;
    // Loads the page without changing the scene: in the game scene the store is renewed behind the
    // games.
    m_storeView->navigateToUrl(QString::fromStdString(AppEnvironment::instance().webBaseUrl()));
    m_storeView->setGeometry(0, 0, m_stack->width(), m_stack->height());
}

void KivMainWindow::callStorePage(const QString &text)
{
    createCefView();
    if (m_storeView)
        m_storeView->callPageFunction(text);
}

void KivMainWindow::clearPopper()
{
    createCefView();
    if (m_storeView)
        m_storeView->batchUninstallByCategory(QStringLiteral("POPPER"));
}

void KivMainWindow::reloadWebView()
{
    createCefView();
    if (m_storeView)
        m_storeView->reload();
}

void KivMainWindow::reloadStoreIfCurrent()
{
    // The view is created even in the game scene, but an existing page is reloaded only while the
    // store is in front.
    createCefView();
    if (m_storeView && !isGameScene())
        m_storeView->reload();
}

void KivMainWindow::openGameDetail(int appId)
{
    createCefView();
    if (m_storeView)
        m_storeView->openDetail(appId, false);
    // Runs whatever the scene is, unlike the two variants for friends and search, which leave out
    // the switch when the store is already in front.
    switchToStoreLater();
}

void KivMainWindow::openDlcDetail(int appId, int contentId)
{
    createCefView();
    if (m_storeView)
        m_storeView->openContentDetail(appId, contentId);
    // Does not use switchToStoreLater, because the window has to be restored after the switch and
    // within the same delayed step. A minimised window then comes up with the store already in
    // front.
    QTimer::singleShot(kStoreDelayMs, this, [this] {
        emit ModelProvider::getModel<MyGamesModel>()->sigSimTitleDockAction();
        switchScene(ui::SceneTypeStore);
        restoreMainWindowIfMinimised();
    });
}

void KivMainWindow::openHomePage()
{
    createCefView();
    // Renews the page and reports its state, but leaves the choice of scene to the caller.
    if (m_storeView)
        m_storeView->openNewStorePage();
    emitBackButtonState();
    emit ModelProvider::getModel<GlobalSignalModel>()->sigMainPageScroll(true);
}

void KivMainWindow::openUrl(const QString &url, bool resetOnSelect)
{
    // Checked first, so a refused address neither creates the store view nor changes the scene.
    if (!WebUrlPolicy::isWebUrl(url))
        return;
    createCefView();
    if (m_storeView)
        m_storeView->navigateToUrl(url);
    // With the store in front the page simply navigates, and resetOnSelect has no effect.
    if (isGameScene()) {
        QTimer::singleShot(kStoreDelayMs, this,
                           [this, resetOnSelect] { enterStoreKeepingPage(resetOnSelect); });
    }
}

void KivMainWindow::openGameDetailFromFriend(int appId)
{
    createCefView();
    if (m_storeView)
        m_storeView->openDetail(appId, false);
    if (isGameScene())
        switchToStoreLater();
}

void KivMainWindow::openGameDetailFromSearch(int appId)
{
    createCefView();
    if (m_storeView)
        m_storeView->openDetail(appId, true);
    if (isGameScene())
        switchToStoreLater();
}

void KivMainWindow::openStoreSearch(const QString &keyword)
{
    createCefView();
    // The store page is already visible, so the keyword can go to it without either wait.
    if (!isGameScene()) {
        if (m_storeView)
            m_storeView->notifyStoreSearch(keyword);
        return;
    }
    // Two waits in a row: the scene changes after 300 ms and the keyword follows 200 ms later. The
    // keyword is captured by value, since the caller's text may be gone by then.
    QTimer::singleShot(kStoreDelayMs, this, [this, keyword] {
        emit ModelProvider::getModel<MyGamesModel>()->sigSimTitleDockAction();
        switchScene(ui::SceneTypeStore);
        QTimer::singleShot(kSearchDelayMs, this, [this, keyword] {
            if (m_storeView)
                m_storeView->notifyStoreSearch(keyword);
        });
    });
}

// --- windows ---------------------------------------------------------------------------------

void KivMainWindow::restoreMainWindowIfMinimised()
{
    MainWindow *main = getMainWindow();
    // A window that is not minimised is left as it is, so this never takes the focus from another
    // program on its own account.
    if (main && main->isMinimized())
        main->restoreAndActivate();
}

void KivMainWindow::openWebFloatDialog(int gameId, const QString &url, int jumpType)
{
    // For the four known kinds a refused address opens nothing but still brings a minimised window
    // back. Any other kind, 7 for example, skips this test, reaches the default branch and has the
    // same effect.
    if (jumpType >= 0 && jumpType <= 3 && !WebUrlPolicy::isWebUrl(url)) {
        restoreMainWindowIfMinimised();
        return;
    }
    MainWindow *main = getMainWindow();
    switch (jumpType) {
    case 0:
        createCefView();
        if (m_storeView)
            m_storeView->navigateToUrl(url);
        // Passing true keeps the flag at its normal value, so this route differs from openUrl with
        // false.
        if (isGameScene())
            QTimer::singleShot(kStoreDelayMs, this, [this] { enterStoreKeepingPage(true); });
        break;
    case 1:
        // A panel that is still open is replaced, so at most one is held at a time.
        if (m_webFloat)
            m_webFloat->deleteLater();
        m_webFloat = new KivWebFloatWidget(main);
        connect(m_webFloat, &KivWebFloatWidget::sigDialogClosed, this, [this] {
            // Deleted later and not at once, because the panel is still emitting the signal that
            // led here. The pointer is cleared straight away, so webFloatPanel() reports no panel
            // from now on.
            if (m_webFloat)
                m_webFloat->deleteLater();
            m_webFloat = nullptr;
        });
        m_webFloat->open();
        m_webFloat->openUrlInContainer(url);
        break;
    case 2:
        // Follows the same pattern as the float panel: replace the old one, and give it up when it
        // closes.
        if (m_messageCentre)
            m_messageCentre->deleteLater();
        m_messageCentre = new KivMessageCenterWidget(main);
        connect(m_messageCentre, &KivMessageCenterWidget::sigDialogClosed, this, [this] {
            if (m_messageCentre)
                m_messageCentre->deleteLater();
            m_messageCentre = nullptr;
        });
        m_messageCentre->showWithoutAnimation();
        m_messageCentre->openUrl(url);
        break;
    case 3:
        if (m_strategy)
            m_strategy->deleteLater();
        // The one kind that uses the game id. It is built without the main window as an argument,
        // and the previous dialog goes when the next is requested.
        m_strategy = new StrategyDialog(gameId, url);
        m_strategy->showDialog();
        break;
    default:
        break;
    }
    restoreMainWindowIfMinimised();
}

void KivMainWindow::onOpenPictureWindowViewer(const QString &url)
{
    // An address that is no web address is dropped without a message.
    if (WebUrlPolicy::isWebUrl(url))
        m_webWindows.openPictureViewer(url);
}

void KivMainWindow::onOpenBackButtonWebViewWindow(int gameId, const QString &url)
{
    m_webWindows.showFeedbackWindow(gameId, url);
}

void KivMainWindow::onOpenVideoWindowViewer(const QString &url)
{
    if (WebUrlPolicy::isWebUrl(url))
        m_webWindows.openVideoViewer(url);
}

void KivMainWindow::ExitMediaWindowFullScreen()
{
    m_webWindows.toggleViewerFullScreen();
}

void KivMainWindow::showRuntimeErrorNotice()
{
    MainWindow *main = getMainWindow();
    // The dialog is made at the first error and shown again for later ones, so a run of errors
    // does not pile up dialogs or connect the log lines twice.
    if (!m_runtimeError) {
        m_runtimeError
            = new CommonConfirmDialog(kivTr("nubo_runtime_error"), main, kivTr("got-it"));
        connect(m_runtimeError, &QDialog::accepted, this,
                [] { SPDLOG_INFO("m_nuboRuntimeErrorDialog accepted click"); });
        connect(m_runtimeError, &QDialog::rejected, this,
                [] { SPDLOG_INFO("m_nuboRuntimeErrorDialog rejected click"); });
    }
    // open() returns at once, unlike exec, so the window can be brought forward while the notice
    // is showing.
    m_runtimeError->open();
    if (main)
        main->comeForward();
}

// --- store page ------------------------------------------------------------------------------

void KivMainWindow::onTitleDockBackBtnClicked()
{
    if (!m_storeView || m_stack->currentWidget() != m_storeView)
        return;
    m_storeView->browserGoBack();
    // The history may not have moved yet at this point; onLoadingStateChanged sends the state
    // again as the page loads.
    emitBackButtonState();
}

void KivMainWindow::onOpenCommunityDetails(const QString &appid, const QString &momentid,
                                           const QString &sectionid)
{
    createCefView();
    if (m_storeView)
        m_storeView->openCommunityDetails(appid, momentid, sectionid);
}

void KivMainWindow::onReconnectClicked()
{
    emit ModelProvider::getModel<GatewayWsModel>()->sigRequireNewWsToken();
}

void KivMainWindow::onAddressedChanged(qlonglong, const QString &url)
{
    // Kept for every address, the main page's included, and therefore before the early return.
    m_address = url;
    // The main page is matched exactly: the base address plus "/". Any longer address counts as
    // another page and sends false; the true for the main page comes from openHomePage.
    if (url == QString::fromStdString(AppEnvironment::instance().webBaseUrl()) + QLatin1Char('/'))
        return;
    SPDLOG_INFO("sigAddressChanged,not mainPage");
    emit ModelProvider::getModel<GlobalSignalModel>()->sigMainPageScroll(false);
}

void KivMainWindow::onLoadingStateChanged()
{
    if (!m_storeView)
        return;
    m_storeView->resize(size());
    // The page can go on loading behind the games. Its history must not enable the button there,
    // so the state is sent as false.
    if (isGameScene())
        emit ModelProvider::getModel<GlobalSignalModel>()->sigUpdateBackBtnEnable(false);
    else
        emitBackButtonState();
}

void KivMainWindow::onExposeStore()
{
    createCefView();
    if (m_storeView)
        m_storeView->exposeStore();
}

void KivMainWindow::onJsReady(bool isReady)
{
    // A report of false is ignored and does not undo an earlier true.
    if (isReady && m_storeView)
        m_storeView->onJsReady();
}

void KivMainWindow::onWindowIsShow(bool isShow)
{
    if (m_storeView)
        m_storeView->windowIsShow(isShow);
}

void KivMainWindow::showEvent(QShowEvent *event)
{
    MainWindowCentral::showEvent(event);
    const qint64 now = m_clock();
    // The gap is measured from the last page view sent, not from the last show. With a mark of
    // 10000, a show at 11500 sends nothing and leaves the mark alone, and one at 12000 sends a
    // page view and becomes the new mark.
    if (now - m_lastPageView < kPageViewGapMs)
        return;
    m_lastPageView = now;
    ModelProvider::getModel<BehaviorModel>()->pageView("store", INT_MAX, 1);
}

void KivMainWindow::setClock(Clock clock)
{
    m_clock = std::move(clock);
    // The mark is taken again from the new clock, as a difference between readings of two clocks
    // would mean nothing. The two-second gap therefore starts anew.
    m_lastPageView = m_clock();
}

void KivMainWindow::resizeEvent(QResizeEvent *event)
{
    MainWindowCentral::resizeEvent(event);
    // The tool bar and the games widget are outside the layout and have to be sized here, while
    // the stack follows by itself. The tool bar takes the new width and keeps its height.
    m_toolBar->resize(width(), m_toolBar->height());
    if (m_myGames)
        m_myGames->resize(size());
}
