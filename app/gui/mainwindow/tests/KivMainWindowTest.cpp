// The central scene window in the main window the client makes (its parts installed), against the
// local server's web site: the store view fills it and hears the store's signals, the scene switch
// raises the my-games area over it and back, the store-tab and navigation requests reach the page,
// and the windows pages ask for open as asked; outside addresses other than http and https are
// refused; a game's end brings the store's start page back only when the client configuration
// asks for it. The tool bar over it follows the scene, the page's scroll and the window buttons.
#include "KivMainWindow.h"

#include "AppEnvironment.h"
#include "AppModels.h"
#include "BackButtonWebViewWindow.h"
#include "BehaviorModel.h"
#include "CefViewWidget.h"
#include "DialogTest.h"
#include "FeedbackTokenModel.h"
#include "FriendListModel.h"
#include "GameConfirmDialogs.h"
#include "GameDiscussionModel.h"
#include "GameStateModel.h"
#include "GlobalSignalModel.h"
#include "Installed.h"
#include "KivMainViewManager.h"
#include "KivMainWindowViewModel.h"
#include "KivMessageCenterWidget.h"
#include "KivMyGameWrapper.h"
#include "IpcModel.h"
#include "KivWebFloatWidget.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MultiMediaDialogFromWeb.h"
#include "MyGameDialogResources.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "QCefContext.h"
#include "RepositoryModel.h"
#include "ShellParts.h"
#include "ToolBar.h"
#include "WebDialogs.h"
#include "WebviewWrapper.h"

#include "DevServer.h"
#include "LogCapture.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "SaveShot.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Upper limit in milliseconds for one wait. The waits return as soon as their condition holds, so
// the long limit costs time only when a check is about to fail.
constexpr int kWait = 30000;

// Each test gets its own models, local server, web runtime and main window. showStore() has to run
// first in a test body: until then server, context, main and central are null.
class KivMainWindowTest : public SandboxTest
{
public:
    // The controls' art and style sheet and the English texts, for the pictures.
    static void SetUpTestSuite() { DialogTest::SetUpTestSuite(); }

protected:
    // The settings path is set before the model provider exists, because QSettings::setPath() has
    // no effect on QSettings objects that are already open.
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path("config"));
        registry = std::make_unique<ModelProvider>(createAppModel);
        initMyGameDialogResources();
    }

    // The order matters: the window goes first, while the web runtime and the models it uses are
    // still there, then the runtime, and the models last, once no background job or queued result
    // can reach them.
    void TearDown() override
    {
        delete getMainWindow();
        context.reset();
        QThreadPool::globalInstance()->waitForDone();
        // Jobs that finished in the pool may have posted their results to this thread. They are
        // delivered here, while the receiving models still exist, and not in the middle of the
        // next test.
        QCoreApplication::sendPostedEvents();
        registry->clear();
    }

    // Starts the local server's web site and the web-view runtime, then shows the main window
    // with the client's parts, whose store view has loaded and reported "jsReady".
    // One set of roles for the whole binary: a process reads the service hosts once.
    WebviewWrapper *showStore()
    {
        // The server has to be up before AppEnvironment::instance() is asked for an address below,
        // since the hosts read first stay in force for the whole process.
        const QStringList roles{QStringLiteral("web"), QStringLiteral("webapi")};
        server = std::make_unique<DevServer>();
        if (!server->startWithSettings(roles)) {
            ADD_FAILURE() << server->errorString().toStdString();
            return nullptr;
        }
        const QString storeUrl = QString::fromStdString(AppEnvironment::instance().webBaseUrl());
        // The name of the script object through which the page talks to the client; the scripts in
        // recordStoreEvents() use it, so the two must agree.
        config.setBridgeObjectName(QStringLiteral("CallBridge"));
        config.setCachePath(QDir::homePath() + QStringLiteral("/cef-cache"));
        config.addTrustedOrigin(QUrl(storeUrl));
        context = std::make_unique<QCefContext>(qApp, 0, nullptr, &config);

        // Captures the log from before the window is made, so the "js ready" line cannot slip by
        // before the wait below looks for it.
        LogCapture log;
        // The parts are installed just around createWindow() and taken out right after it, so they
        // do not stay behind in process-wide state for later tests.
        Installed<MainWindowParts>::set(std::make_shared<ShellParts>());
        views.createWindow(0, {}, nullptr, false);
        Installed<MainWindowParts>::set(nullptr);
        main = getMainWindow();
        // The cast also checks that the installed parts were used: with any other kind of central
        // window it gives null and the test stops here with a message.
        central = dynamic_cast<KivMainWindow *>(main->centralWindow());
        if (!central) {
            ADD_FAILURE() << "no central scene window";
            return nullptr;
        }
        main->setGeometry(0, 0, 1400, 900);
        main->showNormal();
        WebviewWrapper *store = central->storeView();
        if (!store) {
            ADD_FAILURE() << "no store view";
            return nullptr;
        }
        // Two separate stages have to be reached: the wrapper has turned to its web view, and the
        // page's script has reported itself ready. Events sent to the page before the second could
        // be lost. The waits run one after the other, each with the full limit.
        if (!QTest::qWaitFor([&] { return store->currentIndex() == WebviewWrapper::kViewIndex; },
                             kWait)
            || !QTest::qWaitFor([&] { return log.contains("[ws] receive js ready signal"); },
                                kWait)) {
            ADD_FAILURE() << "the store page did not come up:\n" << log.text();
            return nullptr;
        }
        return store;
    }

    // Runs `code` as a function body in `page` and returns its value as text.
    static QString evaluate(WebviewWrapper *page, const QString &code)
    {
        // Numbers the calls so that each answer can be matched to its question. If "probe 3" times
        // out and answers late, the next call looks for "probe 4" and drops the late one.
        static int probes = 0;
        const QString context = QStringLiteral("probe %1").arg(++probes);
        // The spy is attached before the script is sent, so that even a very quick answer is
        // recorded.
        QSignalSpy results(page->view(), &QCefView::reportJavascriptResult);
        page->executeJavascriptWithResult(0, code, QString(), context);
        QString value;
        // Takes the answers off the spy one by one. Argument 2 of the signal is the context text
        // sent along, argument 3 the script's value; answers with another context are thrown away.
        const bool answered = QTest::qWaitFor(
            [&] {
                while (!results.isEmpty()) {
                    const QList<QVariant> result = results.takeFirst();
                    if (result[2].toString() == context) {
                        // Numbers arrive as text as well, which is why callers compare with
                        // strings such as "1".
                        value = result[3].toString();
                        return true;
                    }
                }
                return false;
            },
            kWait);
        // A timeout marks the test as failed but does not stop it; the caller then gets an empty
        // string.
        EXPECT_TRUE(answered) << "no answer to: " << code.toStdString();
        return value;
    }

    // Asks the page again on each poll until the element's text is equal to `text`, so a value
    // that the page writes some time after loading is found as well. The whole text has to match,
    // not a part of it.
    static bool pageShows(WebviewWrapper *page, const QString &id, const QString &text)
    {
        const QString code
            = QStringLiteral("return document.getElementById('%1').textContent;").arg(id);
        return QTest::qWaitFor([&] { return evaluate(page, code) == text; }, kWait);
    }

    // The store page records the client's "openNewStorePage" and "notifyStoreSearch" events.
    static void recordStoreEvents(WebviewWrapper *store)
    {
        // The list belongs to the page's window object, so it is gone once the page loads another
        // document. Running this twice in one document would register the listeners twice and
        // record each event double.
        evaluate(store,
                 QStringLiteral("window.seen = [];"
                                "CallBridge.addEventListener('openNewStorePage', function () {"
                                "  seen.push('home'); });"
                                "CallBridge.addEventListener('notifyStoreSearch', function (d) {"
                                "  seen.push('search ' + d.keyword); });"
                                "return 0;"));
    }
    // Reads the list and empties it in the same script, so each call returns just the events since
    // the previous one, joined by commas. It does not wait for events still to come.
    static QString storeEvents(WebviewWrapper *store)
    {
        return evaluate(store, QStringLiteral("var s = seen.join(','); seen = []; return s;"));
    }

    std::unique_ptr<ModelProvider> registry;
    std::unique_ptr<DevServer> server;
    KivMainViewManager views;
    QCefConfig config; // the runtime reads it while it lives
    std::unique_ptr<QCefContext> context;
    // Borrowed pointers, set by showStore() and valid until TearDown() deletes the main window.
    MainWindow *main = nullptr;
    KivMainWindow *central = nullptr;
};

TEST_F(KivMainWindowTest, TheStoreViewFillsTheCentralWindowAndHearsTheStoresSignals)
{
    WebviewWrapper *store = showStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(central->stack()->currentWidget(), store);
    // Polled because layouts and native web views may take their new size only after further turns
    // of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return store->size() == central->size(); }, kWait))
        << "the page fills the central window";
    // Compares in screen coordinates: the central window's top left corner is mapped to the
    // screen, and the result has to be the main window's content area exactly.
    EXPECT_EQ(QRect(central->mapToGlobal(QPoint()), central->size()), main->contentGeometry());
    main->resize(1500, 950);
    // Equal sizes alone would prove nothing, as they were already equal before the resize. The
    // width makes sure the new layout has arrived: 1500 - 147 gives 1353.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return store->size() == central->size() && central->width() == 1500 - 147; }, kWait))
        << "and follows the window's size";
    EXPECT_EQ(central->toolBar()->width(), central->width());
    EXPECT_EQ(central->toolBar()->height(), 56);

    EXPECT_TRUE(pageShows(store, QStringLiteral("lang"), QStringLiteral("zh_Hans")));
    EXPECT_TRUE(pageShows(store, QStringLiteral("visible"), QStringLiteral("yes")));
    EXPECT_TRUE(pageShows(store, QStringLiteral("token"), QStringLiteral("no")));

    // Emitted by hand in place of a real dialog's answer; the page shows "confirmed" in its
    // "answer" element once the signal has travelled through the central window into its script.
    emit ModelProvider::getModel<MyGamesModel>()->sigDialoCallbackToWeb(
        QStringLiteral("onDialogConfirm"));
    EXPECT_TRUE(pageShows(store, QStringLiteral("answer"), QStringLiteral("confirmed")));
    EXPECT_TRUE(saveShot(main, QStringLiteral("main-window-store-scene")));
}

// Drives the window with a fake clock and reads the outcome from what the local server received,
// using marker events to tell which show caused which page view.
TEST_F(KivMainWindowTest, ShowingTheStoreReportsAPageViewOnlyWhen2000MsPassedSinceTheLast)
{
    ASSERT_NE(showStore(), nullptr);
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    // Left empty until the callback runs, so that "no answer yet" and "answered with an error"
    // stay apart: the first assertion waits for any answer, the second demands a good one.
    std::optional<bool> configured;
    behavior->requestConfig([&](ModelResult result, auto) { configured = result.ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return configured.has_value(); }, kWait));
    ASSERT_TRUE(*configured) << "the analytics service's configuration";

    // Events reach the sink in the order they were raised: markers bracket each show.
    qint64 now = 1000000;
    // The window reads `now` through the reference, so adding to it moves time on at once and
    // nothing here has to sleep for two seconds.
    central->setClock([&] { return now; });
    // Moves the clock first and then hides and shows the window, so the show sees the new time.
    // Hiding is needed because show() on a visible widget raises no show event.
    const auto showAfter = [&](qint64 ms) {
        now += ms;
        central->hide();
        central->show();
    };
    // Counted from 1000000, the shows come at 1001999 (1999 ms, no report), 1002000 (2000 ms,
    // report), 1003999 (1999 ms after that report, none) and 1006499 (4499 ms after it, report).
    // The second one reports although the previous show was 1 ms earlier: the time runs from the
    // last report, not from the last show.
    behavior->reportEvent("marker_0");
    showAfter(1999);
    behavior->reportEvent("marker_1");
    showAfter(1);
    behavior->reportEvent("marker_2");
    showAfter(1999);
    showAfter(2500);
    behavior->reportEvent("marker_3");

    // Rebuilds the order of events from the server's requests. Whatever came before marker_0, such
    // as a page view from showStore() itself, is skipped; events that are neither markers nor page
    // views are left out.
    const auto seen = [&] {
        QStringList names;
        bool started = false;
        for (const DevServer::Request &request : server->requestsTo("/sdk/events")) {
            // Each request's body is read as one JSON object holding a single event.
            const QJsonObject event = QJsonDocument::fromJson(request.body).object();
            const QString name = event.value("event").toString();
            started = started || name == QLatin1String("marker_0");
            if (!started)
                continue;
            if (name == QLatin1String("page_view"))
                names << name + " " + event.value("fields")["page_name"].toString();
            else if (name.startsWith(QLatin1String("marker_")))
                names << name;
        }
        return names;
    };
    // Events arrive in the order they were raised, so once marker_3 is there, everything before it
    // is there too and the list can be compared as a whole.
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen().contains("marker_3"); }, kWait));
    EXPECT_EQ(seen(), (QStringList{"marker_0", "marker_1", "page_view store", "marker_2",
                                   "page_view store", "marker_3"}))
        << "1999 ms after the last: none; 2000 ms: one";
}

// Goes from store to game scene and back, checking that window, repository, hub signals and
// visible widgets agree after each switch.
TEST_F(KivMainWindowTest, TheSceneSwitchRaisesTheMyGamesAreaOverTheStoreAndBack)
{
    WebviewWrapper *store = showStore();
    ASSERT_NE(store, nullptr);
    KivMyGameWrapper *area = central->myGames();
    ASSERT_NE(area, nullptr);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    // The last game's id is stored before the switch, because the switch reads it and passes it
    // on: the game-page signal has to carry 42.
    repository->setLastGameId(42);
    QSignalSpy gamePage(games.get(), &MyGamesModel::sigSwitchToGamePage);
    QSignalSpy otherPage(games.get(), &MyGamesModel::sigSwitchToOtherPage);
    QSignalSpy toStore(hub.get(), &GlobalSignalModel::sigSwitchToStore);
    QSignalSpy backButton(hub.get(), &GlobalSignalModel::sigUpdateBackBtnEnable);
    EXPECT_FALSE(area->isVisible());

    emit games->sigSwitchScene(ui::SceneTypeGame);
    EXPECT_TRUE(main->isGameScene());
    EXPECT_EQ(repository->currentScene(), 1);
    ASSERT_EQ(gamePage.count(), 1);
    EXPECT_EQ(gamePage.at(0).at(0).toInt(), 42);
    EXPECT_TRUE(area->isVisible());
    EXPECT_FALSE(store->isVisible());
    // The area takes the central window's whole rectangle, not just the part below the tool bar,
    // so the tool bar's visibility is checked separately.
    EXPECT_EQ(area->geometry(), central->rect());
    ASSERT_FALSE(backButton.isEmpty());
    EXPECT_FALSE(backButton.last().at(0).toBool());
    EXPECT_EQ(hub->sceneType, 1) << "the tool bar publishes the scene";
    EXPECT_TRUE(central->toolBar()->isVisible());
    EXPECT_TRUE(saveShot(main, QStringLiteral("main-window-game-scene")));

    // Going back differs from going to the games: that switch was complete when emit returned,
    // this one is only queued, so the scene is still the game scene on the next line.
    emit games->sigSwitchScene(ui::SceneTypeStore);
    EXPECT_TRUE(main->isGameScene()) << "the store tab's switch comes on the next turn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isGameScene(); }));
    EXPECT_EQ(repository->currentScene(), 0);
    EXPECT_EQ(otherPage.count(), 1);
    EXPECT_EQ(toStore.count(), 1);
    EXPECT_TRUE(store->isVisible());
    EXPECT_FALSE(area->isVisible());
    EXPECT_EQ(hub->sceneType, 0);
}

TEST_F(KivMainWindowTest, TheStoreTabResetsThePageAsTheDiscussionAndFriendsFlagsSay)
{
    WebviewWrapper *store = showStore();
    ASSERT_NE(store, nullptr);
    recordStoreEvents(store);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto discussion = ModelProvider::getModel<GameDiscussionModel>();
    const auto friends = ModelProvider::getModel<FriendListModel>();
    // One row for each flag that can hold the reset back, and one where it happens. Leaving the
    // game scene sends "home" only if a page other than the store's is shown, a reload is allowed
    // and the friends flag is set.
    struct Case
    {
        const char *name;
        bool isStore;
        bool allowReload;
        bool friendsReset;
        QString events;
    };
    const Case cases[] = {
        {"store page shown", true, true, true, ""},
        {"community page, reload allowed", false, true, true, "home"},
        {"community page, reload not allowed", false, false, true, ""},
        {"community page, friends keep the page", false, true, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the game scene. The flags are set after this switch, so nothing the
        // switch does can overwrite the row's values.
        emit games->sigSwitchScene(ui::SceneTypeGame);
        discussion->isStore = c.isStore;
        discussion->allowStoreReload = c.allowReload;
        friends->setResetOnStoreTab(c.friendsReset);
        central->onViewTypeSelected(KivMainWindow::ViewTypeStore);
        // A ban on reloading holds for one selection: the third row sets the flag to false, and it
        // is true again straight after the tab was selected.
        EXPECT_TRUE(discussion->allowStoreReload);
        EXPECT_TRUE(main->isGameScene()) << "the switch comes on the next turn";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !main->isGameScene(); }));
        EXPECT_EQ(storeEvents(store), c.events);
    }

    // In the store scene each selection resets while the friends flag is set.
    friends->setResetOnStoreTab(true);
    // The last row left isStore false and a reload allowed, so here the friends flag alone
    // decides. Two selections in a row give two resets, "home,home".
    central->onViewTypeSelected(KivMainWindow::ViewTypeStore);
    central->onViewTypeSelected(KivMainWindow::ViewTypeStore);
    EXPECT_EQ(storeEvents(store), QStringLiteral("home,home"));
    friends->setResetOnStoreTab(false);
    central->onViewTypeSelected(KivMainWindow::ViewTypeStore);
    EXPECT_EQ(storeEvents(store), QString());

    // A person page opened from the friends list in the game scene survives the switch: the
    // title dock's simulated store tab finds the friends flag cleared.
    friends->setResetOnStoreTab(true);
    emit games->sigSwitchScene(ui::SceneTypeGame);
    // The flag has to be sampled inside the signal, because it is cleared only for that moment;
    // read after the wait, it would already be set again. The optional also tells whether the
    // signal came at all.
    std::optional<bool> flagAtTab;
    QObject::connect(games.get(), &MyGamesModel::sigSimTitleDockAction, central,
                     [&] { flagAtTab = friends->resetOnStoreTab(); });
    emit friends->sigOpenPlayerMainPage(QStringLiteral("77"), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return flagAtTab.has_value(); }, kWait));
    EXPECT_FALSE(*flagAtTab);
    EXPECT_FALSE(main->isGameScene());
    EXPECT_TRUE(friends->resetOnStoreTab()) << "the flag is set again afterwards";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return central->currentAddress().contains(QStringLiteral("/person?id=77")); }, kWait))
        << central->currentAddress().toStdString();
}

// Sends each request from the game scene, where the page must wait for the switch to the store,
// and the search from the store scene as well, where it acts at once.
TEST_F(KivMainWindowTest, NavigationRequestsReachTheStorePageAndSwitchToTheStore)
{
    WebviewWrapper *store = showStore();
    ASSERT_NE(store, nullptr);
    recordStoreEvents(store);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    QSignalSpy scroll(hub.get(), &GlobalSignalModel::sigMainPageScroll);

    // Search from the game scene: the store first, the search 200 ms later.
    emit games->sigSwitchScene(ui::SceneTypeGame);
    // Made after the switch to the game scene, so it records what the search request causes and
    // nothing earlier.
    QSignalSpy simulated(games.get(), &MyGamesModel::sigSimTitleDockAction);
    emit games->sigOpenStoreSearchPage(QStringLiteral("brindle"));
    ASSERT_TRUE(simulated.wait(kWait));
    EXPECT_FALSE(main->isGameScene());
    // The length is polled first because storeEvents() reads only once and empties the list;
    // called too early it would return nothing and the check would fail.
    EXPECT_TRUE(QTest::qWaitFor([&] { return evaluate(store, "return seen.length;") == "1"; }));
    EXPECT_EQ(storeEvents(store), QStringLiteral("search brindle"));

    // In the store scene at once.
    emit games->sigOpenStoreSearchPage(QStringLiteral("k6"));
    // No wait is needed here: the event was sent to the page before emit returned, ahead of the
    // script that reads the list.
    EXPECT_EQ(storeEvents(store), QStringLiteral("search k6"));

    emit games->sigJumpToHomePage();
    EXPECT_EQ(storeEvents(store), QStringLiteral("home"));
    ASSERT_FALSE(scroll.isEmpty());
    EXPECT_TRUE(scroll.last().at(0).toBool());

    // A game's detail page, from the game scene, 300 ms later in the store.
    emit games->sigSwitchScene(ui::SceneTypeGame);
    emit games->sigJumpToGameDetailPage(42);
    // QSignalSpy::wait() waits for a further emission, so the signal recorded during the search
    // above does not satisfy it.
    ASSERT_TRUE(simulated.wait(kWait));
    EXPECT_FALSE(main->isGameScene());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return central->currentAddress().endsWith(QStringLiteral("/detail?appid=42")); },
        kWait))
        << central->currentAddress().toStdString();
    ASSERT_FALSE(scroll.isEmpty());
    // The same signal carried true after the jump to the start page; the last value has to be
    // false now that the detail page is shown.
    EXPECT_FALSE(scroll.last().at(0).toBool()) << "a page other than the start page";
}

// The K6 title (game 37, whose catalogue entry opens the discussion after the game) ends while
// its page is current and the main window is minimised: the running-game channel reports it
// closed, then its exit. The client configuration's open_homepage_on_game_exit takes the player
// to the store's start page; without it the game scene stays. Either way the game's community
// is asked for and the window comes back.
TEST_F(KivMainWindowTest, AGamesEndOpensTheStoresStartPageOnlyWhenTheConfigurationAsks)
{
    constexpr int kK6Game = 37;
    constexpr int kClosed = 2;
    WebviewWrapper *store = showStore();
    ASSERT_NE(store, nullptr);
    recordStoreEvents(store);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    const auto misc = ModelProvider::getModel<MiscModel>();
    const auto ipc = ModelProvider::getModel<IpcModel>();
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    // The game state model reaches the window through these functions only, so the test hands it
    // the real main window. Without them it could neither see that the window is minimised nor
    // bring it back.
    GameStateModel::WindowHooks hooks;
    hooks.isMainWindowMinimised = [this] { return main->isMinimized(); };
    hooks.showMainWindowNormal = [this] { main->showNormal(); };
    gameState->setWindowHooks(std::move(hooks));
    bool entry = false;
    // The library entry is loaded first, since getGameDiscussionOpen() is answered without a
    // callback and so needs it at hand. The assertion after the wait checks that this game does
    // open its discussion, on which the rest of the test depends.
    games->getGameLibraryAppForce(kK6Game, 0, [&](ModelResult, AppInfo) { entry = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return entry; }, kWait));
    ASSERT_TRUE(games->getGameDiscussionOpen(kK6Game));
    QSignalSpy community(gameState.get(), &GameStateModel::sigSwitchToCommunity);

    struct Case
    {
        const char *name;
        bool openHomePage;
        bool storeAfter;
    };
    // The row with true comes first on purpose: when the second row starts, the configuration
    // still holds true, so its wait for false cannot pass before the new reply has been taken in.
    const Case cases[] = {
        {"the configuration opens the start page", true, true},
        {"the configuration keeps the game's page", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the server's reply to the configuration request; the first row sends
        // {"code":200,"msg":"ok","data":{"open_homepage_on_game_exit":true}}. It has to be in
        // place before checkForceUpgrade() asks for it.
        server->script("GET", "/app/v1/config/init",
                       {200,
                        {{"Content-Type", "application/json"}},
                        QByteArray(R"({"code":200,"msg":"ok","data":{"open_homepage_on_game_exit":)")
                            + (c.openHomePage ? "true" : "false") + "}}"});
        misc->checkForceUpgrade();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return misc->clientConfig().open_homepage_on_game_exit == c.openHomePage; },
            kWait));
        repository->setLastGameId(kK6Game);
        emit games->sigSwitchScene(ui::SceneTypeGame);
        ASSERT_TRUE(main->isGameScene());
        // Called only to empty the page's list, so that a "home" left from the previous row is not
        // counted in this one.
        storeEvents(store);
        main->showMinimized();
        // Drops signals from the set-up and from the previous row, so that the count of 1 below
        // belongs to this game's end.
        community.clear();

        emit ipc->sigGameStatus(kK6Game, kClosed);
        emit ipc->sigGameClosedForZone(kK6Game);
        // The store tab's switch comes on the next turn.
        bool turned = false;
        // Lets the event loop turn once before checking. In the second row nothing is supposed to
        // change, so there is no condition to wait for; without the turn, a wrongly queued switch
        // would go unnoticed.
        QTimer::singleShot(0, central, [&] { turned = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return turned; }));
        EXPECT_FALSE(main->isMinimized());
        ASSERT_EQ(community.count(), 1);
        EXPECT_EQ(community.at(0).at(0).toInt(), kK6Game);
        // The checks that follow all hang on storeAfter: scene, published scene type, the store's
        // visibility and the "home" event have to tell the same story, while the restored window
        // and the community signal are expected in both rows.
        EXPECT_EQ(main->isGameScene(), !c.storeAfter);
        EXPECT_EQ(hub->sceneType, c.storeAfter ? 0 : 1);
        EXPECT_EQ(store->isVisible(), c.storeAfter);
        EXPECT_EQ(storeEvents(store).contains(QStringLiteral("home")), c.storeAfter);
    }
}

TEST_F(KivMainWindowTest, TheStartPageAddressEmitsNothingAndOtherAddressesLeaveTheTop)
{
    WebviewWrapper *store = showStore();
    ASSERT_NE(store, nullptr);
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    // Attached after the store has loaded, so signals from that first load are not counted.
    QSignalSpy scroll(hub.get(), &GlobalSignalModel::sigMainPageScroll);
    const QString base = QString::fromStdString(AppEnvironment::instance().webBaseUrl());
    // The handler is called directly, with no real navigation, so its effect can be checked on the
    // next line.
    central->onAddressedChanged(0, base + QLatin1Char('/'));
    EXPECT_TRUE(scroll.isEmpty());
    central->onAddressedChanged(0, base + QStringLiteral("/detail?appid=1"));
    ASSERT_EQ(scroll.count(), 1);
    EXPECT_FALSE(scroll.at(0).at(0).toBool());
}

TEST_F(KivMainWindowTest, PagesWindowsOpenOnceAndOutsideAddressesOtherThanWebOnesAreRefused)
{
    WebviewWrapper *store = showStore();
    ASSERT_NE(store, nullptr);
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    const QString page = QString::fromStdString(AppEnvironment::instance().webBaseUrl())
                         + QStringLiteral("/static/message/platform");

    // The last argument chooses the window: 1 opens the float panel, 2 further down the message
    // centre.
    emit notifications->sigJumpByDialog(12, page, 1);
    // A QPointer turns null when its object is deleted. That is how the wait below sees the first
    // panel go, where a plain pointer would be left dangling.
    QPointer<KivWebFloatWidget> first = central->webFloatPanel();
    ASSERT_NE(first, nullptr);
    emit notifications->sigJumpByDialog(12, page, 1);
    ASSERT_NE(central->webFloatPanel(), nullptr);
    EXPECT_NE(central->webFloatPanel(), first.data()) << "the second panel replaces the first";
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, kWait));

    emit notifications->sigJumpByDialog(12, page, 2);
    ASSERT_NE(central->messageCentre(), nullptr);
    EXPECT_TRUE(central->messageCentre()->isVisible());

    // Fault 11: a script or file address is dropped with its scheme named.
    LogCapture log;
    // Remembers the panel now open. A refused address must leave it alone: it is neither closed
    // nor replaced by a new one.
    QPointer<KivWebFloatWidget> panel = central->webFloatPanel();
    emit notifications->sigJumpByDialog(12, QStringLiteral("javascript:alert(1)"), 1);
    EXPECT_EQ(central->webFloatPanel(), panel.data());
    EXPECT_TRUE(log.contains("address refused: its scheme is \"javascript\""));
    emit ModelProvider::getModel<MyGamesModel>()->sigJumpToGameDiscussionPage(
        QStringLiteral("file:///etc/passwd"));
    EXPECT_TRUE(log.contains("address refused: its scheme is \"file\""));
    emit ModelProvider::getModel<GameDiscussionModel>()->sigOpenPictureByWindowViewer(
        QStringLiteral("javascript:alert(2)"));
    // No viewer was opened earlier in this test, so null means that the refused address did not
    // even create the window.
    EXPECT_EQ(central->webWindows().viewer(), nullptr);

    // The back-button web window: the configured size, else 1100 x 421 (the web window's own
    // minimum of 880 x 531 then makes it 1100 x 531).
    emit ModelProvider::getModel<FeedbackTokenModel>()->sigShowFeedBackWindow(12, page);
    BackButtonWebViewWindow *feedback = central->webWindows().feedbackWindow();
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(feedback->size(), QSize(1100, 531));
    delete feedback;
    // The check above expects null here, and deleting null does nothing; the line matters if a
    // viewer was opened after all, so that it does not outlive the test.
    delete central->webWindows().viewer();
}

// Raises the error twice and answers once with accept and once with reject, checking that the same
// dialog object comes back the second time.
TEST_F(KivMainWindowTest, TheEmulatorsRuntimeErrorNoticeIsBuiltOnceAndShownEachTime)
{
    ASSERT_NE(showStore(), nullptr);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // One capture serves both answers, because accepting and rejecting write different lines.
    LogCapture log;
    emit games->sigNuboPlayerRuntimeError(12);
    CommonConfirmDialog *notice = central->runtimeErrorDialog();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->parentWidget(), main);
    EXPECT_TRUE(log.contains("sigNuboPlayerRuntimeError,show dialog"));
    notice->accept();
    EXPECT_TRUE(log.contains("m_nuboRuntimeErrorDialog accepted click"));
    emit games->sigNuboPlayerRuntimeError(12);
    // The same pointer as before: accepting only hid the dialog, so it must not be deleted on
    // close.
    EXPECT_EQ(central->runtimeErrorDialog(), notice);
    EXPECT_TRUE(notice->isVisible());
    notice->reject();
    EXPECT_TRUE(log.contains("m_nuboRuntimeErrorDialog rejected click"));
}

TEST_F(KivMainWindowTest, StorePagesDialogOpensOnceOverThePageAndAnswersIt)
{
    WebviewWrapper *store = showStore();
    ASSERT_NE(store, nullptr);
    // Clicks the page's own button by script, so the request takes the real way from the page
    // through the bridge to the client.
    evaluate(store, QStringLiteral("document.getElementById('callDialog').click(); return 0;"));
    ConfirmDialogFromWeb *dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (dialog = main->findChild<ConfirmDialogFromWeb *>()) != nullptr; }, kWait))
        << "the page's dialog opens as a confirmation panel of the main window";
    EXPECT_EQ(main->findChildren<ConfirmDialogFromWeb *>().size(), 1);
    QPushButton *confirm = nullptr;
    // The button is found by its text, which works because SetUpTestSuite() loads the English
    // texts; in another language confirm would stay null and the assertion below would stop the
    // test.
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Yes"))
            confirm = button;
    }
    ASSERT_NE(confirm, nullptr);
    // The window has to be on screen before positions are compared, or the hit test below could
    // run on a layout that is not final.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    ASSERT_TRUE(confirm->isVisible());
    // childAt() gives the innermost visible child at that point, which may be a label inside the
    // button, so descendants of the button count as well. A null result means that no child lies
    // there.
    QWidget *hit = main->childAt(confirm->mapTo(main, confirm->rect().center()));
    EXPECT_TRUE(hit == confirm || confirm->isAncestorOf(hit))
        << "the panel lies over the page, not under "
        << (hit ? hit->metaObject()->className() : "nothing");
    confirm->click();
    EXPECT_TRUE(pageShows(store, QStringLiteral("answer"), QStringLiteral("confirmed")));
}

// The store's "Pictures" and "Video" buttons open the viewer on the site's media page.
TEST_F(KivMainWindowTest, TheStoresMediaButtonsShowThePictureAndPlayTheVideoInTheViewer)
{
    WebviewWrapper *store = showStore();
    ASSERT_NE(store, nullptr);
    const WebWindows &windows = central->webWindows();
    // Each row names the page's button and a script that proves the medium works, which the
    // viewer's being open does not.
    struct Case
    {
        const char *button;
        QString shown;
    };
    // A picture's `complete` is also true after a failed load, hence the check of its natural
    // width. For the video, readyState 2 or more means a frame is available, and a currentTime
    // above 0 that it has really begun to play. String() turns the result into the text "true".
    const Case cases[] = {
        {"openPictureByWindow",
         QStringLiteral("var p = document.getElementById('picture');"
                        "return String(!!p && p.complete && p.naturalWidth > 0);")},
        {"openVideoByWindow",
         QStringLiteral(
             "var v = document.getElementById('video');"
             "return String(!!v && !v.error && v.readyState >= 2 && v.currentTime > 0);")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        LogCapture log;
        evaluate(store, QStringLiteral("document.getElementById('%1').click(); return 0;")
                            .arg(QLatin1String(c.button)));
        // In the second round the viewer from the first may still be open, so this wait and the
        // next can pass at once. What shows that the new medium came up is the polling of c.shown,
        // which looks for the row's own element.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return windows.viewer() && windows.viewer()->pageHost(); }, kWait));
        WebviewWrapper *page = windows.viewer()->pageHost();
        EXPECT_TRUE(windows.viewer()->isVisible());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return page->currentIndex() == WebviewWrapper::kViewIndex; }, kWait))
            << log.text();
        EXPECT_TRUE(QTest::qWaitFor([&] { return evaluate(page, c.shown) == "true"; }, kWait))
            << log.text();
    }
    // Deleted once after both rows and not inside the loop, so the second button is also tried
    // with the first one's viewer still there.
    delete windows.viewer();
}

} // namespace

// Last in the binary: it reads the service hosts without a local server, and a process reads them
// only once.
TEST(KivMainWindowViewModel, ThePersonPageCarriesTheUserIdAsAQueryValue)
{
    // A local provider stands in for the fixture's, as this test needs neither a window nor a
    // server.
    ModelProvider registry(createAppModel);
    const QString pattern = QString::fromStdString(AppEnvironment::instance().personPageUrl());
    // The id is percent-encoded before it goes into the address: the space becomes %20, & %26, =
    // %3D and # %23. Left as it is, & would start a second parameter and # would cut off the rest
    // as a fragment.
    EXPECT_EQ(KivMainWindowViewModel::personPageUrl(QStringLiteral("u 1&x=2#f")),
              pattern.arg(QStringLiteral("u%201%26x%3D2%23f")));
    // Digits need no encoding, so an ordinary id appears in the address unchanged.
    EXPECT_EQ(KivMainWindowViewModel::personPageUrl(QStringLiteral("1234")), pattern.arg("1234"));
}
