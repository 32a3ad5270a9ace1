// The web game page in the real engine, on the local server's game page ("/hybird/"): the load
// retries over real failed loads, the events the page receives, the launch areas per game and
// group, the inner web window, the removal of a game from the server and the launch-area row's
// margins.
#include "H5GamesWidget.h"
#include "SceneTest.h"
#include "SceneTimings.h"

#include "BackButtonWebViewWindow.h"
#include "CefGameWidget.h"
#include "DevServer.h"
#include "FriendListModel.h"
#include "GameStateModel.h"
#include "H5ButtonWidget.h"
#include "LoadingGameWidget.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "NetworkErrorPage.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"
#include "ReservationTips.h"
#include "ArrowTip.h"
#include "SaveShot.h"
#include "SettingsStore.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>


namespace {

// Used both to script replies and to count requests, so the two stay on the same path.
constexpr char kPagePath[] = "/hybird/";

// Holds one web game page on a plain ground widget over the main window. SetUp starts the engine
// but makes no page: a case first sets the last game, timings, records or scripted replies that
// the first load should meet, then calls open().
class WebGamePageTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        startWebEngine();
    }

    void TearDown() override
    {
        // The web views go before the engine's context.
        page.reset();
        // The page goes before its host, which it was given as parent: Qt deletes children with
        // their parent, and the unique_ptr would then delete the page a second time.
        host.reset();
        closeClient();
        stopWebEngine();
        SceneTest::TearDown();
    }

    // The page over the main window at 1280 x 720, on the scene's dark ground; with `loaded`,
    // once its first load succeeded.
    void open(bool loaded = true)
    {
        host = std::make_unique<QWidget>(main);
        host->setObjectName(QStringLiteral("sceneGround"));
        host->setAttribute(Qt::WA_StyledBackground);
        host->setStyleSheet(QStringLiteral("#sceneGround {background: #121214;}"));
        host->setGeometry(0, 0, 1280, 720);
        host->show();
        page = std::make_unique<H5GamesWidget>(host.get());
        // Connected before the event loop runs again, so a load result delivered through the loop
        // is counted.
        success = std::make_unique<QSignalSpy>(page->webView(), &CefGameWidget::sigLoadSuccess);
        page->setGeometry(0, 0, 1280, 720);
        page->show();
        // Without the wait the call returns with the first load still under way, which is enough
        // for cases that look at the client's side alone or want the load to fail.
        if (loaded) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return success->count() > 0; }, kWaitMs));
        }
    }

    // Runs `code` as a function body in the page and returns its value.
    QVariant run(const QString &code) { return evaluate(page->webView(), code); }

    // The events the page received, as it recorded them.
    QString events() { return run(QStringLiteral("return JSON.stringify(gamePage.events);")).toString(); }
    // Compares the whole recorded list as JSON text, so order, arguments and number of events must
    // all match. Each poll is itself a round trip through the page.
    bool eventsBecome(const QString &expected)
    {
        return QTest::qWaitFor([&] { return events() == expected; }, kWaitMs);
    }

    // The opening load counts too: after a plain open() the result is 1, and the nth reload makes
    // it 1 + n.
    int pageRequests() { return server->requestsTo(kPagePath).size(); }

    // The next `count` requests of the page get their connection reset: real failed loads.
    void failPage(int count)
    {
        DevServer::Reply reply;
        reply.reset = true;
        server->script("GET", kPagePath, reply, count);
    }

    // The ids in the stack's own order, whichever area is in front; the expected lists therefore
    // also pin where a new area is inserted.
    QList<int> launchAreaGames() const
    {
        QList<int> ids;
        for (int i = 0; i < page->launchAreas()->count(); ++i)
            ids << qobject_cast<H5ButtonWidget *>(page->launchAreas()->widget(i))->gameId();
        return ids;
    }
    // 0 when no launch area is in front.
    int currentGame() const
    {
        const H5ButtonWidget *current = page->currentLaunchArea();
        return current ? current->gameId() : 0;
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<H5GamesWidget> page;
    // Belongs to the page of the latest open(), which replaces it.
    std::unique_ptr<QSignalSpy> success;

private:
};

// The stored last game decides the first address. 24 is a web game, so the hash ends in app-24 and
// its launch area is there from the start; 42 is a native game, so the hash ends in app-0 and
// there is no area.
TEST_F(WebGamePageTest, TheLastWebGameOpensItsPageAndLaunchAreaAnotherLastGameOpensAppZero)
{
    struct Case
    {
        const char *name;
        int lastGame;
        const char *hash;
        QList<int> launchAreas;
    };
    const Case cases[] = {
        {"a web game", 24, "#/games/app-24", {24}},
        {"a native game", 42, "#/games/app-0", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be stored before open(), since the page's first address depends on it.
        repository()->setLastGameId(c.lastGame);
        open();
        EXPECT_EQ(run(QStringLiteral("return location.hash;")).toString(), c.hash);
        EXPECT_EQ(launchAreaGames(), c.launchAreas);
        // value(0) of an empty list is 0, which is also what currentGame() gives without an area,
        // so the line serves both rows.
        EXPECT_EQ(currentGame(), c.launchAreas.value(0));
        EXPECT_FALSE(page->retryTimerRunning()) << "a successful load ends the periodic reload";
        EXPECT_TRUE(page->webView()->isVisible());
        EXPECT_FALSE(page->errorPage()->isVisible());
        EXPECT_FALSE(page->loadingPage()->isVisible());
        // The next row needs a page built anew, as the last game matters at the first load.
        page.reset();
        host.reset();
    }
}

TEST_F(WebGamePageTest, TenFailedLoadsReloadBehindThePlaceholderAndTheEleventhShowsTheErrorPage)
{
    scene::SceneTimings::current().webPageShortRetryMs = 1;
    // Twelve resets: the opening load, its ten reloads and the one that Reconnect asks for.
    failPage(12);
    QList<bool> placeholderAtReload;
    open(false);
    // Connected after open(), so the start of the first load may or may not be recorded. The check
    // below therefore takes the last ten entries, which are the reloads.
    QObject::connect(page->webView(), &QCefView::loadStart, page.get(),
                     [&] { placeholderAtReload << page->loadingPage()->isVisible(); });
    // All three layers show until the first load result.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pageRequests() == 11 && !page->loadingPage()->isVisible(); }, kWaitMs));
    EXPECT_TRUE(page->errorPage()->isVisible());
    EXPECT_FALSE(page->retryTimerRunning());
    EXPECT_FALSE(page->loadingPage()->isVisible());
    EXPECT_FALSE(page->webView()->isVisible());
    EXPECT_TRUE(page->loadingPage()->isAnimationStopped());
    ASSERT_GE(placeholderAtReload.size(), 10);
    for (int i = placeholderAtReload.size() - 10; i < placeholderAtReload.size(); ++i)
        EXPECT_TRUE(placeholderAtReload[i]) << "reload " << i;
    EXPECT_TRUE(shot(page.get(), QStringLiteral("web-game-page-error")));

    // A periodic tick under the error page reloads nothing.
    page->onRetryLoadingGamePage();

    // Reconnect reloads once; its failure goes straight back to the error page.
    auto *reconnect = page->errorPage()->findChild<QPushButton *>();
    ASSERT_NE(reconnect, nullptr);
    // The click shows the placeholder again and starts its animation within the call; the request
    // itself goes out later, as number 12.
    reconnect->click();
    EXPECT_TRUE(page->loadingPage()->isVisible());
    EXPECT_FALSE(page->loadingPage()->isAnimationStopped());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pageRequests() == 12 && page->errorPage()->isVisible(); }, kWaitMs));
    // A 1 ms short retry would run during a round trip through the server.
    bool answered = false;
    games()->getServerInformation([&](ModelResult, ServerInfoData) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, kWaitMs));
    EXPECT_TRUE(page->errorPage()->isVisible());
    // A short retry after this failure would have made it 13.
    EXPECT_EQ(pageRequests(), 12) << "one reload, no short retry after the limit";
}

// Errors reported by the web layer have their own limit, kWebRetryLimit, apart from the one for
// failed loads. Up to the limit an error brings a reload behind the placeholder; the next one
// brings the error page.
TEST_F(WebGamePageTest, FiveWebLayerErrorsReloadAtOnceAndTheSixthShowsTheErrorPage)
{
    open();
    // Reloads stay at the gate, so that no load result comes between the errors.
    DevServer::Reply held;
    held.hold = QStringLiteral("reloads");
    // The count must cover kWebRetryLimit reloads. One beyond it would be answered at once and
    // bring a load result between two errors.
    server->script("GET", kPagePath, held, 6);
    // A reload that cuts a pending one short reports a failed load; its short retry waits.
    scene::SceneTimings::current().webPageShortRetryMs = 600000;
    for (int reload = 1; reload <= H5GamesWidget::kWebRetryLimit; ++reload) {
        emit page->webView()->sigH5LoadError();
        EXPECT_TRUE(page->loadingPage()->isVisible()) << "error " << reload;
        // The reload must reach the server before the next error is sent. The opening load is
        // request 1, so the third error has to bring the count to 4.
        ASSERT_TRUE(QTest::qWaitFor([&] { return pageRequests() == 1 + reload; }, kWaitMs))
            << "reload " << reload;
    }
    // The limit is used up, so the error page stands when the emit returns and no wait is needed.
    emit page->webView()->sigH5LoadError();
    EXPECT_TRUE(page->errorPage()->isVisible());
    EXPECT_FALSE(page->loadingPage()->isVisible());
    EXPECT_FALSE(page->retryTimerRunning());
    server->release(QStringLiteral("reloads"));
}

// The page keeps a list of the events it receives. Each block empties that list, sends client
// signals and compares the complete result, so an event too many fails as surely as a missing one.
TEST_F(WebGamePageTest, ThePageRecordsTheClientsEvents)
{
    // The group has to be known first: it is what turns branch 207 into its main app 206 in the
    // event below.
    fetchGroup(207);
    open();
    // Drops whatever the page recorded while loading.
    run(QStringLiteral("gamePage.events = [];"));

    emit games()->sigSwitchGame(24);
    emit games()->sigSwitchGame(207);
    EXPECT_TRUE(eventsBecome(QStringLiteral(R"([{"name":"switchGame","args":[{"appid":24}]},)"
                                            R"({"name":"switchGame","args":[{"appid":206}]}])")))
        << events().toStdString() << " (a branch app is shown in its main app's page)";
    run(QStringLiteral("gamePage.events = [];"));

    // Three different signals reach the page under the one name "rolling", with their flag passed
    // on as it is: true, false, true.
    emit games()->sigRollUpGamesBanner(true);
    emit games()->sigSwitchGameWidgetStatus(false);
    emit games()->sigSwitchTitleDockStatus(true);
    EXPECT_TRUE(eventsBecome(QStringLiteral(R"([{"name":"rolling","args":[{"isUp":true}]},)"
                                            R"({"name":"rolling","args":[{"isUp":false}]},)"
                                            R"({"name":"rolling","args":[{"isUp":true}]}])")))
        << events().toStdString();
    run(QStringLiteral("gamePage.events = [];"));

    const auto state = ModelProvider::getModel<GameStateModel>();
    // Sent before the sign-in, so it must leave no trace. The page records in order, so an event
    // for 24 would stand ahead of the one for 36.
    emit state->sigSwitchToCommunity(24);
    signIn();
    emit state->sigSwitchToCommunity(36);
    EXPECT_TRUE(eventsBecome(
        QStringLiteral(R"([{"name":"switchToCommunity","args":[{"gameID":36}]}])")))
        << events().toStdString() << " (only while signed in)";
    run(QStringLiteral("gamePage.events = [];"));

    page->whenShow();
    // No polling is needed to show that nothing came: the page answers in order, so an event sent
    // before this script would already be in its list.
    EXPECT_EQ(events(), QStringLiteral("[]")) << "not in the store scene";
    emit games()->sigSwitchScene(ui::SceneTypeGame);
    // Show and hide are each called twice, yet the page must hear of each once: an event marks a
    // change, not a call.
    page->whenShow();
    page->whenShow();
    page->whenHide();
    page->whenHide();
    EXPECT_TRUE(
        eventsBecome(QStringLiteral(R"([{"name":"notifyWebVisible","args":[{"visible":true}]},)"
                                    R"({"name":"notifyWebVisible","args":[{"visible":false}]}])")))
        << events().toStdString();
    EXPECT_TRUE(shot(page.get(), QStringLiteral("web-game-page-loaded")));
}

// Areas are made when a game first needs one and are kept afterwards, so the list grows along the
// test while currentGame() moves. The exact lists also show that no switch makes a second area for
// the same game.
TEST_F(WebGamePageTest, LaunchAreasFollowTheGameItsEditionsAndItsGroup)
{
    // Both answers must be in before the switches: the group names the members that get areas, and
    // the record of 203 gives its app type.
    fetchGroup(207);
    fetchRecord(203);
    open();
    ASSERT_EQ(launchAreaGames(), QList<int>{});

    emit games()->sigSwitchGame(81);
    EXPECT_EQ(launchAreaGames(), QList<int>{1}) << "the second edition shows on game 1's area";
    // Edition 1 and edition 81 in turn must leave the single area for game 1 in place.
    emit games()->sigSwitchGame(1);
    emit games()->sigSwitchGame(81);
    EXPECT_EQ(launchAreaGames(), QList<int>{1});
    EXPECT_EQ(currentGame(), 1);

    // One switch to the branch makes areas for the main app 206 and for 207 itself, behind the
    // existing one.
    emit games()->sigSwitchGame(207);
    EXPECT_EQ(launchAreaGames(), (QList<int>{1, 206, 207})) << "the group's members are made";
    EXPECT_EQ(currentGame(), 207) << "the branch's own area in front";
    emit games()->sigSwitchGame(206);
    EXPECT_EQ(launchAreaGames(), (QList<int>{1, 206, 207}));
    EXPECT_EQ(currentGame(), 206);
    // isVisibleTo looks at the hidden state between the stack and the page, so the answer does not
    // depend on the page being on screen.
    EXPECT_TRUE(page->launchAreas()->isVisibleTo(page.get()));

    emit games()->sigSwitchGame(203);
    // 203 does become the current area; what app type 4 hides is the stack holding the areas.
    EXPECT_EQ(currentGame(), 203);
    EXPECT_FALSE(page->launchAreas()->isVisibleTo(page.get())) << "app type 4 has no launch area";
    // The hiding lasts only as long as such a game is shown.
    emit games()->sigSwitchGame(24);
    EXPECT_TRUE(page->launchAreas()->isVisibleTo(page.get()));
}

// The two-edition title's requests reach game 1's launch area: a start request for either
// edition fronts that area (made when missing) with the edition picked; a volume switch acts
// only on the area in front, and only when it is that game's.
TEST_F(WebGamePageTest, EditionRequestsPickTheEditionOnGameOnesLaunchArea)
{
    open(false);
    emit games()->sigSwitchGame(24);
    ASSERT_EQ(currentGame(), 24);
    // Looks at game 1's area whether or not it is in front, which the refused switches below rely
    // on. It is false as well when there is no such area.
    const auto secondEditionShown = [&] {
        const H5ButtonWidget *area = page->launchArea(1);
        return area && area->currentStateWidget() == area->secondVolumeStateWidget();
    };

    emit games()->sigSwitchV63GameToStart(24, false);
    EXPECT_EQ(launchAreaGames(), QList<int>{24}) << "not an edition";
    // Game 1 has no area yet, so the request for edition 81 makes one after 24's, fronts it and
    // picks the second edition.
    emit games()->sigSwitchV63GameToStart(81, false);
    EXPECT_EQ(launchAreaGames(), (QList<int>{24, 1}));
    EXPECT_EQ(currentGame(), 1);
    EXPECT_TRUE(secondEditionShown());

    // The first argument names the game, the second the edition: (1, 1) goes back to the first
    // edition. The calls after it must leave that choice alone.
    page->switchVolume(1, 1);
    EXPECT_FALSE(secondEditionShown());
    page->switchVolume(24, 81);
    EXPECT_FALSE(secondEditionShown()) << "another game's switch";
    emit games()->sigSwitchGame(24);
    // The same request would pick the second edition if game 1's area were in front; now 24's is.
    page->switchVolume(1, 81);
    EXPECT_FALSE(secondEditionShown()) << "game 1's area is not in front";
    emit games()->sigSwitchV63GameToStart(1, false);
    EXPECT_EQ(currentGame(), 1);
    EXPECT_FALSE(secondEditionShown());
}

// Back online, the page is reloaded (the page counts the reloads it is asked for); going
// offline leaves it.
TEST_F(WebGamePageTest, ThePageReloadsWhenTheNetworkComesBack)
{
    open();
    const auto friends = ModelProvider::getModel<FriendListModel>();
    emit friends->sigNetworkStateChange(false);
    // The script's answer comes after anything sent to the page earlier, so 0 here means that
    // going offline asked for no reload.
    EXPECT_EQ(run(QStringLiteral("return gamePage.reloads;")).toInt(), 0);
    emit friends->sigNetworkStateChange(true);
    EXPECT_EQ(run(QStringLiteral("return gamePage.reloads;")).toInt(), 1);
}

TEST_F(WebGamePageTest, ARecordOfTheShownGameDecidesWhetherItsLaunchAreaShows)
{
    open(false);
    emit games()->sigSwitchGame(24);
    // Switching through 24 gives that game an area too, so the first record below is for a game
    // the page knows but does not show.
    emit games()->sigSwitchGame(36);
    ASSERT_EQ(currentGame(), 36);
    // Fills in the two fields that matter here, the id and the app type.
    const auto record = [](int gameId, int appType) {
        CommonDataType::InstalledGame game;
        game.app_id = gameId;
        game.app_type = appType;
        return game;
    };
    emit games()->sigInstalledGame(record(24, 4));
    EXPECT_TRUE(page->launchAreas()->isVisibleTo(page.get())) << "another game's record";
    emit games()->sigInstalledGame(record(36, 4));
    EXPECT_FALSE(page->launchAreas()->isVisibleTo(page.get())) << "app type 4: no launch area";
    // A later record with another app type brings the area back, so the latest record of the shown
    // game counts.
    emit games()->sigInstalledGame(record(36, 0));
    EXPECT_TRUE(page->launchAreas()->isVisibleTo(page.get()));
}

// The delayed fetch is passed on as detail requests: the game itself first, then what shares its
// page. So 1 asks for 1 and 81, branch 207 asks for 207 and its main app 206, and native game 42
// asks for nothing here.
TEST_F(WebGamePageTest, ADelayedDetailFetchAsksForTheWebGameItsSecondEditionAndItsGroup)
{
    // Without the group, 207 could not be traced to its main app 206.
    fetchGroup(207);
    open(false);
    struct Case
    {
        const char *name;
        int gameId;
        QList<int> requested;
    };
    const Case cases[] = {
        {"a plain web game", 24, {24}},
        {"the two-edition title", 1, {1, 81}},
        {"a branch app", 207, {207, 206}},
        {"a native game", 42, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so it holds that row's requests alone. They are read straight
        // after the emit, as the page sends them within that call.
        QSignalSpy requests(games().get(), &MyGamesModel::sigFetchGameDetail);
        emit games()->sigFetchGameDetailDelay(c.gameId);
        QList<int> ids;
        for (const QList<QVariant> &call : requests)
            ids << call.value(0).toInt();
        EXPECT_EQ(ids, c.requested);
    }
}

// A group's acknowledgement has two effects with separate conditions. For the channel's own group
// the members' guest records are requested even while another game is shown; the move to the main
// app needs the group to be on show.
TEST_F(WebGamePageTest, AGroupsRecordSwitchesToItsMainAppOnlyWhileTheGroupIsShown)
{
    fetchGroup(207);
    open();
    // Makes 206 the channel's group, which the guest record requests depend on.
    settings::SettingsStore().setValue(QStringLiteral("setting/channel/gameid"),
                                       QStringLiteral("206"));
    QSignalSpy branchRecords(games().get(), &MyGamesModel::sigFetchBranchTouristGame);
    emit games()->sigSwitchGame(24);

    emit games()->sigFetchAppGroupAck(206, true);
    EXPECT_EQ(currentGame(), 24) << "another game is shown";
    ASSERT_EQ(branchRecords.count(), 2) << "the channel's group: every member's guest record";
    EXPECT_EQ(branchRecords.at(1).value(0).toInt(), 207);

    emit games()->sigSwitchGame(207);
    // The failed answer has to be tried before the successful one: after that the main app is in
    // front, and a wrong switch to it would not show.
    emit games()->sigFetchAppGroupAck(206, false);
    EXPECT_EQ(currentGame(), 207) << "a failed group request changes nothing";
    // The switch to 207 has already sent the page an event with appid 206; left in the list, it
    // would stand beside the one expected below.
    run(QStringLiteral("gamePage.events = [];"));
    emit games()->sigFetchAppGroupAck(206, true);
    EXPECT_EQ(currentGame(), 206);
    EXPECT_TRUE(eventsBecome(QStringLiteral(R"([{"name":"switchGame","args":[{"appid":206}]}])")))
        << events().toStdString();
}

// The page's view model keeps at most one inner window here. A second start takes it over with a
// new address and size, and closing it empties the slot, so a later start would find none.
TEST_F(WebGamePageTest, AWebStartOpensOneInnerWindowSizedFromTheGamesConfiguration)
{
    open();
    const auto model = games();
    const QString first = server->httpsUrl(QStringLiteral("/detail?appid=24"),
                                           QStringLiteral("127.0.0.1"));
    const QString second = server->httpsUrl(QStringLiteral("/detail?appid=36"),
                                            QStringLiteral("127.0.0.1"));

    // Two starts that must be refused, the first for its type 1 and the second for its game 0.
    // They come first, while there is no window that could hide a mistake.
    emit model->sigStartGameFromWeb(1, 24, first, QString());
    emit model->sigStartGameFromWeb(0, 0, first, QString());
    EXPECT_EQ(page->viewModel()->innerWindow(), nullptr) << "type 1 and game 0 open nothing";

    emit model->sigStartGameFromWeb(0, 24, first, QStringLiteral("argument"));
    // A QPointer turns null when the window is destroyed, which is how the end of the test sees
    // the deletion.
    const QPointer<BackButtonWebViewWindow> window = page->viewModel()->innerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->url(), first);
    // The size used when the game has no record to name one.
    EXPECT_EQ(window->size(), QSize(480, 756));
    EXPECT_EQ(window->titleLabel()->text(), QStringLiteral("Web game"));

    // Game 36's record names its inner window's size; game 24 has no record.
    const QJsonObject size{{"width", 900}, {"height", 600}};
    // The size lies two levels down, in webview_config within extend_data. The reply is scripted
    // for a single request, which the fetchRecord below uses up.
    scriptData("GET", "/app/v1/game_library/app",
               {{"app_id", 36}, {"extend_data", QJsonObject{{"webview_config", size}}}});
    fetchRecord(36);
    emit model->sigStartGameFromWeb(0, 36, second, QString());
    EXPECT_EQ(page->viewModel()->innerWindow(), window.data()) << "the window is reused";
    EXPECT_EQ(window->url(), second);
    EXPECT_EQ(window->size(), QSize(900, 600));

    window->close();
    // The view model lets go of the window at once, while the object itself is destroyed later
    // from the event loop.
    EXPECT_EQ(page->viewModel()->innerWindow(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, kWaitMs));
}

TEST_F(WebGamePageTest, ARemovalFromTheServerRefetchesTheListAndDropsTheLaunchAreaOnTheNextTurn)
{
    repository()->setLastGameId(24);
    const QString shortcut = QDir::home().filePath(QStringLiteral("Game 24.desktop"));
    QFile file(shortcut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The removal finds the file through this stored path, so both the file and the entry are
    // needed.
    repository()->setShortcutPath(24, shortcut);
    open();
    QSignalSpy brief(games().get(), &MyGamesModel::sigFetchGamesBrief);

    emit games()->sigRemoveGameFromServer(24, false);
    // Gives a wrongly deferred removal the chance to run before the checks; without it they would
    // pass too early.
    QApplication::processEvents();
    EXPECT_EQ(brief.count(), 0) << "a failed removal only logs";
    EXPECT_EQ(launchAreaGames(), QList<int>{24});
    EXPECT_TRUE(QFile::exists(shortcut));

    emit games()->sigRemoveGameFromServer(24, true);
    // The list request and the deletion of the shortcut happen within the emit, the removal of the
    // area does not. So a caller still holding the area during the signal finds it in place.
    EXPECT_EQ(brief.count(), 1);
    EXPECT_EQ(launchAreaGames(), QList<int>{24}) << "the area goes on the next turn";
    EXPECT_FALSE(QFile::exists(shortcut));
    ASSERT_TRUE(QTest::qWaitFor([&] { return launchAreaGames().isEmpty(); }, kWaitMs));
}

// The side margins leave a band of 1200 px where there is room and are 40 px otherwise: 2000 - 2 x
// 400 and 1280 - 2 x 40 both give 1200, while 1000 - 2 x 40 gives 920.
TEST_F(WebGamePageTest, TheLaunchAreaRowKeepsToACentredBand)
{
    repository()->setLastGameId(24);
    open(false);
    const struct
    {
        int width;
        int side;
    } cases[] = {{1000, 40}, {1280, 40}, {2000, 400}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        page->resize(c.width, 720);
        EXPECT_EQ(page->launchAreaRow()->contentsMargins(), QMargins(c.side, 0, c.side, 0));
        // The web view is one pixel smaller than the page both ways, so the positions below are
        // measured against the view and not the page.
        EXPECT_EQ(page->webView()->size(), QSize(c.width - 1, 719));
        // The launch area stands at the band's right end, 30 px above the page's bottom, over
        // the web page.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Taken after the pending layout requests were delivered; before that the area could still
        // have its place from the previous width.
        const QRect area(page->launchAreas()->mapTo(page.get(), QPoint(0, 0)),
                         page->launchAreas()->size());
        EXPECT_FALSE(area.isEmpty());
        // QRect's right() and bottom() name the last pixel inside, hence the + 1. At a width of
        // 1280 the view is 1279 wide and the area ends at 1239; at a height of 719 it ends at 689.
        EXPECT_EQ(area.right() + 1, page->webView()->width() - c.side);
        EXPECT_EQ(area.bottom() + 1, page->webView()->height() - 30);
    }
}

TEST_F(WebGamePageTest, ThePlaceholderShowsWhileAReloadIsPending)
{
    open();
    DevServer::Reply held;
    held.hold = QStringLiteral("reload");
    // Scripted after the first load, so the reload is the request that is held.
    server->script("GET", kPagePath, held);
    // Ten minutes, far beyond kWaitMs, so no short retry comes in while the reload is held.
    scene::SceneTimings::current().webPageShortRetryMs = 600000;
    emit page->webView()->sigH5LoadError();
    // The engine's reload needs this thread's event loop: wait here, not in the server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageRequests() == 2; }, kWaitMs));
    // The state lasts until the release below, so the picture does not depend on timing.
    EXPECT_TRUE(page->loadingPage()->isVisible());
    EXPECT_TRUE(shot(page.get(), QStringLiteral("web-game-page-loading")));
    server->release(QStringLiteral("reload"));
}

// A tip takes two steps: the page answers the create signal by asking for a position, and the tip
// is built when sigBuildTips brings one. The test sends that answer itself, so it can choose the
// positions.
TEST_F(WebGamePageTest, TheNotificationsPlaceTheReservationTipsOverThePage)
{
    open(false);
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    QSignalSpy asked(notifications.get(), &NotificationsModel::sigGetTipsPosition);

    emit notifications->sigCreatOrCloseReservationTips(24, true);
    ASSERT_EQ(asked.count(), 1);
    // The request carries the page as the widget the tip goes on, together with the game.
    EXPECT_EQ(asked.last().value(0).value<QWidget *>(), page.get());
    EXPECT_EQ(asked.last().value(1).toInt(), 24);
    // A negative position stands for a game without an entry, so no tip may come of it.
    emit notifications->sigBuildTips(QPoint(-50, -40), 24);
    EXPECT_EQ(page->reservationTips()->tip(24), nullptr) << "the strip has no entry for it";
    emit notifications->sigBuildTips(QPoint(300, 10), 24);
    ArrowTip *tip = page->reservationTips()->tip(24);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parentWidget(), page.get());
    EXPECT_EQ(tip->pos(), QPoint(300, 10));
    // A second position for the same game moves the existing tip; the pointer comparison below
    // would catch a new one.
    emit notifications->sigBuildTips(QPoint(320, 10), 24);
    EXPECT_EQ(page->reservationTips()->tip(24), tip) << "moved, not made again";
    EXPECT_EQ(tip->pos(), QPoint(320, 10));

    games()->setRolledUp(true);
    emit notifications->sigBuildTips(QPoint(330, 10), 24);
    EXPECT_FALSE(tip->isVisible()) << "hidden while the strip is rolled up";
    games()->setRolledUp(false);
    emit notifications->sigShowOrHideReservationTips(false);
    EXPECT_FALSE(tip->isVisible());

    // The first launch area fronted revises the tips once, on the next turn.
    asked.clear();
    emit games()->sigSwitchGame(24);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->reservationTips()->revisionPending(); },
                                kWaitMs));
    // Closing removes the tip within the call, unlike the revision above, which waits for the
    // event loop.
    emit notifications->sigCreatOrCloseReservationTips(24, false);
    EXPECT_EQ(page->reservationTips()->tip(24), nullptr);
}

} // namespace
