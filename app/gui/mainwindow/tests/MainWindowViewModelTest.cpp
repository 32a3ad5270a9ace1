// The main window's view model over the client's real models and the local platform server: the
// set-up, the sign-in steps with the account SDK's stand-in, the channel game's purchase and the
// launch-channel check, the dialogs it opens, toasts, the network retry, tool apps, hidden games
// and the roll state.
#include "MainWindowViewModelTest.h"

#include "AppRegularModel.h"
#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "DialogBase.h"
#include "DevServer.h"
#include "FriendListModel.h"
#include "GatewayWsModel.h"
#include "KivFloatWidget.h"
#include "KivToast.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "MyGamesModel.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "SettingsStore.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "WebDialogs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <VarskBase/VarskStub.h>

TEST_F(MainWindowViewModelTest, InitAsksForAPureSignInOnTheNextTurnAndKeepsTheSdkLanguage)
{
    settings::SettingsStore().setValue(QStringLiteral("data/token"), QStringLiteral("stored"));
    repository()->setAutoLogin(false);
    const auto session = ModelProvider::getModel<UserSessionModel>();
    QSignalSpy pure(session.get(), &UserSessionModel::sigRequestPureLogin);

    RecordingWindowDelegate window;
    MainWindowViewModel second(window);
    second.init();
    EXPECT_TRUE(session->pureLoginPending);
    EXPECT_EQ(pure.count(), 0) << "on the next turn";
    ASSERT_TRUE(pure.wait(kWaitMs));
    EXPECT_EQ(pure.count(), 1);
    // "zh_Hans" has no place in the language table: the SDK's keys stay unwritten.
    EXPECT_FALSE(repository()->hasVskI18n());
    EXPECT_FALSE(repository()->hasVarskI18n());
}

TEST_F(MainWindowViewModelTest, ASignInBuysTheStartOrChannelGameOrAsksForTheLibrary)
{
    struct Row
    {
        const char *name;
        int startGame;
        bool downgraded;
        bool subChannelHide;
        const char *channelGameId;
        bool autologin;
        QStringList expected;
    };
    const QStringList brief{QStringLiteral("brief")};
    const Row rows[] = {
        {"start game 1", 1, false, false, "", false, {"buy 1", "buy 81", "group 1"}},
        {"start game 5", 5, false, false, "", false, {"buy 5", "group 5"}},
        {"no start game", 0, false, false, "", false, brief},
        {"downgraded", 5, true, false, "", false, brief},
        {"automatic", 5, false, false, "", true, {"buy 5", "group 5"}},
        {"hidden sub-channel, channel game", 0, false, true, "37x", false, {"buy 37", "group 37"}},
        // Nothing to buy: the library instead of a purchase of game 0.
        {"hidden sub-channel, no game", 0, false, true, "", false, brief},
        {"hidden sub-channel, no digits", 0, false, true, "abc", false, brief},
    };
    const auto session = ModelProvider::getModel<UserSessionModel>();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        libraryRequests.clear();
        KivToast::instance()->dialog()->textLabel()->clear();
        startRequests->startGame = row.startGame;
        session->setDowngradedLogin(row.downgraded);
        repository()->setSubChannelHideFunction(row.subChannelHide ? 1 : 0);
        settings::SettingsStore().setValue(QStringLiteral("setting/channel/gameid"),
                                           QString::fromLatin1(row.channelGameId));

        emit session->sigUserDidLogin(false, row.autologin);
        EXPECT_EQ(libraryRequests, row.expected);
        EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(),
                  row.autologin ? QString() : QStringLiteral("Logged In"));
    }
}

TEST_F(MainWindowViewModelTest, TheSdksSignInSignsInToThePlatformAndAsksForTheLibrary)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    QSignalSpy briefs(ModelProvider::getModel<MyGamesModel>().get(),
                      &MyGamesModel::sigFetchGamesBrief);

    ASSERT_NO_FATAL_FAILURE(signInThroughTheSdk());
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->isLogin() && briefs.count() == 1; }, kWaitMs));
    EXPECT_EQ(sdkSignIns(), 1);
    EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(), QStringLiteral("Logged In"));
    EXPECT_EQ(countOf(eventsUpToNow(), "login_success"), 1);
}

TEST_F(MainWindowViewModelTest, TheServersSignInInAChannelPackageChecksOwnershipBuysAndRunsTheCheck)
{
    // A single-game channel package of game 1 with a launch-channel check pending.
    settings::SettingsStore().setValue(QStringLiteral("setting/homeEnum"), 2);
    settings::SettingsStore().setValue(QStringLiteral("setting/channel/gameid"), QStringLiteral("1"));
    repository()->setNeedLaunchChannelCheck(true);
    ASSERT_FALSE(repository()->isChannelReleased());
    const auto games = ModelProvider::getModel<MyGamesModel>();
    QSignalSpy ownership(games.get(), &MyGamesModel::sigCheckOwnerShip);
    LogCapture log;

    ASSERT_NO_FATAL_FAILURE(signInThroughTheSdk());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownership.count() == 1; }, kWaitMs)) << log.text();
    EXPECT_EQ(countOf(eventsUpToNow(), "login_success"), 1);
    // The server's reply buys the channel's game and its second volume.
    const int bought = int(libraryRequests.indexOf(QStringLiteral("buy 1")));
    ASSERT_GE(bought, 0) << libraryRequests.join(", ").toStdString();
    EXPECT_EQ(libraryRequests.mid(bought, 2), (QStringList{"buy 1", "buy 81"}));
    EXPECT_TRUE(log.contains("Login finish detected pending launch channel check"));
    EXPECT_TRUE(log.contains("No auto-buy triggered, clearing check flag immediately"));
    EXPECT_FALSE(repository()->needLaunchChannelCheck());
}

TEST_F(MainWindowViewModelTest, ARefusedPlatformSignInIsReportedAndCode1000ShowsTheServersMessage)
{
    struct Row
    {
        int code;
        const char *message;
        bool toast;
    };
    const Row rows[] = {{1000, "This account is suspended", true}, {2001, "refused", false}};
    const auto session = ModelProvider::getModel<UserSessionModel>();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.code);
        KivToast::instance()->dialog()->textLabel()->clear();
        server->clear();
        server->script("POST", "/app/v1/login", apiReply(row.code, row.message));
        LogCapture log;

        viewModel.onLoginFinish(R"({"account_id":"a","token":"t"})");
        EXPECT_TRUE(log.contains("onLoginFinish"));
        QList<QJsonObject> events;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                events = eventsUpToNow();
                return countOf(events, "login_fail") == 1;
            },
            kWaitMs));
        const auto fail = std::find_if(events.begin(), events.end(), [](const QJsonObject &e) {
            return e.value("event") == QLatin1String("login_fail");
        });
        EXPECT_EQ(fail->value("fields").toObject().value("errorcode").toInt(), row.code);
        EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(),
                  row.toast ? QString::fromUtf8(row.message) : QStringLiteral("Signing in…"));
        EXPECT_FALSE(session->isLogin());
    }
}

TEST_F(MainWindowViewModelTest, ASignInReplyThatNeverArrivedDoesNothing)
{
    DevServer::Reply dropped;
    dropped.reset = true;
    server->script("POST", "/app/v1/login", dropped);
    LogCapture log;

    viewModel.onLoginFinish(R"({"account_id":"a","token":"t"})");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server->requestsTo("/app/v1/login").size() == 1; }, kWaitMs));
    const QList<QJsonObject> events = eventsUpToNow();
    EXPECT_EQ(countOf(events, "login_fail") + countOf(events, "login_success"), 0);
    EXPECT_TRUE(libraryRequests.isEmpty());
}

TEST_F(MainWindowViewModelTest, TheLaunchChannelCheckClearsBuysOrKeepsAndClearsItsFlagAfterwards)
{
    constexpr int kOwned = 12;         // in the catalogue's library
    constexpr int kMarked = 9001;      // not owned, first purchase pending
    constexpr int kToBuy = 9002;       // not owned, no marker
    ASSERT_TRUE(loadLibrary());
    for (const int gameId : {kOwned, kMarked, kToBuy})
        repository()->setLaunchChannel(gameId, QStringLiteral("ch%1").arg(gameId));
    repository()->setFirstPurchaseMarker(kMarked);
    repository()->setNeedLaunchChannelCheck(true);
    LogCapture log;

    emit ModelProvider::getModel<GlobalSignalModel>()->sigProcessDelayedLaunchChannelCheck();
    EXPECT_TRUE(repository()->launchChannel(kOwned).isEmpty()) << "owned: its channel goes";
    EXPECT_EQ(repository()->launchChannel(kMarked), QStringLiteral("ch9001"));
    EXPECT_EQ(libraryRequests, QStringList{"buy 9002"});
    EXPECT_TRUE(log.contains("User doesn't own game 9001 but has first purchase marker, skipping "
                             "auto-buy"));
    EXPECT_TRUE(repository()->needLaunchChannelCheck()) << "cleared only after the delay";
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains("Auto-buy timeout, clearing"); },
                                kWaitMs));
    EXPECT_FALSE(repository()->needLaunchChannelCheck());

    // Without auto-buy the flag goes at once.
    repository()->removeLaunchChannel(kToBuy);
    repository()->setNeedLaunchChannelCheck(true);
    viewModel.onProcessDelayedLaunchChannelCheck();
    EXPECT_FALSE(repository()->needLaunchChannelCheck());

    // A view model gone before the delay leaves the flag set.
    repository()->setLaunchChannel(kToBuy, QStringLiteral("again"));
    repository()->setNeedLaunchChannelCheck(true);
    {
        RecordingWindowDelegate window;
        MainWindowViewModel shortLived(window);
        shortLived.setDelays(shortDelays());
        shortLived.onProcessDelayedLaunchChannelCheck();
    }
    // A timer of the same delay started after it fires after it.
    QEventLoop afterIt;
    QTimer::singleShot(shortDelays().launchChannelClearMs, &afterIt, &QEventLoop::quit);
    afterIt.exec();
    EXPECT_TRUE(repository()->needLaunchChannelCheck());
}

TEST_F(MainWindowViewModelTest, WebPageDialogsFollowTheirStyleAndReplaceEachOther)
{
    struct Row
    {
        const char *name;
        QJsonObject params;
        bool emphasised;
    };
    const Row rows[] = {
        {"no style", {{"content", "A"}}, false},
        {"empty style", {{"content", "B"}, {"style", ""}}, false},
        {"a style", {{"content", "C"}, {"style", "1"}}, true},
    };
    const auto games = ModelProvider::getModel<MyGamesModel>();
    QPointer<KivFloatWidget> previous;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        emit games->sigDialogCallFromWeb(row.params.toVariantMap());
        KivFloatWidget *dialog = viewModel.webDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(qobject_cast<EmphasizedDialogFromWeb *>(dialog) != nullptr, row.emphasised);
        EXPECT_EQ(qobject_cast<ConfirmDialogFromWeb *>(dialog) != nullptr, !row.emphasised);
        if (previous)
            ASSERT_TRUE(QTest::qWaitFor([&] { return previous.isNull(); }, kWaitMs));
        previous = dialog;
    }
}

TEST_F(MainWindowViewModelTest, OnlyTheMissingToolsErrorOpensItsDialog)
{
    const auto tools = ModelProvider::getModel<AppRegularModel>();
    emit tools->sigError(2, 208, 0);
    EXPECT_EQ(openDialogButton("confirm"), nullptr);
    emit tools->sigError(-9999, 208, 0);
    QPushButton *confirm = openDialogButton("confirm");
    ASSERT_NE(confirm, nullptr);
    const auto *dialog = qobject_cast<TextDialogBase *>(confirm->window());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->text(), kivTr("download-tools-miss"));
    EXPECT_TRUE(pressDialogButton("confirm"));
}

TEST_F(MainWindowViewModelTest, ToastsByTypeAckAndServerText)
{
    struct Row
    {
        const char *name;
        std::function<void()> act;
        QString text;
    };
    const auto misc = ModelProvider::getModel<MiscModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const Row rows[] = {
        {"type 0", [&] { viewModel.onToast(0); }, "Connection failed. Please check your network settings."},
        {"type 1", [&] { viewModel.onToast(1); }, "Operation succeeded"},
        {"type 2", [&] { viewModel.onToast(2); }, "Operation failed"},
        {"type 3", [&] { viewModel.onToast(3); }, QString()},
        {"ack true", [&] { emit misc->sigOperationAck(true); }, "Operation succeeded"},
        {"ack false", [&] { emit misc->sigOperationAck(false); }, "Operation failed"},
        {"server text", [&] { emit misc->sigServerToast("Maintenance at 3"); }, "Maintenance at 3"},
        {"sign-out confirmed", [&] { emit session->sigLogoutConfirm(); }, "Signed out"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        KivToast::instance()->dialog()->textLabel()->clear();
        row.act();
        EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(), row.text);
    }
    EXPECT_EQ(window.calls.last(), QStringLiteral("setShownFlag 0")) << "the sign-out";
}

TEST_F(MainWindowViewModelTest, TwoNetworkErrorsStartOneRetryThatEndsWhenTheServersHostResolves)
{
    const auto friends = ModelProvider::getModel<FriendListModel>();
    QSignalSpy online(friends.get(), &FriendListModel::sigNetworkStateChange);
    QSignalSpy tokens(ModelProvider::getModel<GatewayWsModel>().get(),
                      &GatewayWsModel::sigRequireNewWsToken);
    const auto misc = ModelProvider::getModel<MiscModel>();
    LogCapture log;

    for (int error = 1; error <= 2; ++error) {
        SCOPED_TRACE(error);
        KivToast::instance()->dialog()->textLabel()->clear();
        emit misc->sigNetworkError();
        EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(),
                  QStringLiteral("Connection failed. Please check your network settings."));
    }
    ASSERT_EQ(online.count(), 1);
    EXPECT_FALSE(online.first().at(0).toBool());
    EXPECT_TRUE(viewModel.isRetrying());

    // A failed look-up waits for the next tick.
    QHostInfo unresolved;
    unresolved.setError(QHostInfo::HostNotFound);
    viewModel.onLookupHost(unresolved);
    EXPECT_TRUE(log.contains("Retry: offline"));
    EXPECT_TRUE(viewModel.isRetrying());

    // The tick looks up the local server's web host, which resolves.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokens.count() == 1; }, kWaitMs)) << log.text();
    EXPECT_TRUE(log.contains("Retry: online now"));
    EXPECT_FALSE(viewModel.isRetrying());
    ASSERT_EQ(online.count(), 2);
    EXPECT_TRUE(online.last().at(0).toBool());
}

TEST_F(MainWindowViewModelTest, TheFriendsListsNetworkErrorLooksUpOnceWithoutTheTimer)
{
    QSignalSpy tokens(ModelProvider::getModel<GatewayWsModel>().get(),
                      &GatewayWsModel::sigRequireNewWsToken);
    emit ModelProvider::getModel<FriendListModel>()->sigToastNetworkError();
    EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(),
              QStringLiteral("Connection failed. Please check your network settings."));
    EXPECT_FALSE(viewModel.isRetrying());
    ASSERT_TRUE(tokens.wait(kWaitMs));
}

TEST_F(MainWindowViewModelTest, AToolAppsInformationStartsItsDownloadAndAFailureIsAskedAgainThrice)
{
    constexpr int kToolApp = 208;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    QSignalSpy downloads(games.get(), &MyGamesModel::sigRequestDownloadToolApp);
    QSignalSpy checks(games.get(), &MyGamesModel::sigDownloadCheckStatus);
    const QByteArray path = "/app/v1/file_distribution/download_tool_app";

    EXPECT_TRUE(viewModel.downloadToolApp(kToolApp));
    ASSERT_TRUE(downloads.wait(kWaitMs));
    EXPECT_EQ(downloads.first().at(0).toInt(), kToolApp);
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks.first(), (QList<QVariant>{kToolApp, 1}));

    // Four failures: the first request and three more, then the warning.
    server->clear();
    downloads.clear();
    checks.clear();
    server->script("GET", path, apiReply(500, "busy"), 4);
    KivToast::instance()->dialog()->textLabel()->clear();
    EXPECT_TRUE(viewModel.downloadToolApp(kToolApp));
    ASSERT_TRUE(QTest::qWaitFor([&] { return checks.count() == 1; }, kWaitMs));
    EXPECT_EQ(checks.first(), (QList<QVariant>{kToolApp, 0}));
    EXPECT_EQ(server->requestsTo(path).size(), 4);
    EXPECT_TRUE(downloads.isEmpty());
    EXPECT_EQ(KivToast::instance()->dialog()->textLabel()->text(),
              QStringLiteral("Connection failed. Please check your network settings."));

    // A failure later on counts from the start again, and a success in between ends the retries.
    server->script("GET", path, apiReply(500, "busy"), 1);
    checks.clear();
    viewModel.downloadToolAppInfo(kToolApp);
    ASSERT_TRUE(downloads.wait(kWaitMs));
    EXPECT_EQ(checks.last(), (QList<QVariant>{kToolApp, 1}));
}

TEST_F(MainWindowViewModelTest, ARestoreMarkerIsUsedOnceThenHideAndRestoreReachTheHiddenList)
{
    constexpr int kGame = 12;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto quick = ModelProvider::getModel<QuickModel>();
    QSignalSpy hidden(quick.get(), &QuickModel::sigPrependHiddenGame);
    QSignalSpy restored(quick.get(), &QuickModel::sigRestoreGame);

    games->setCommandRestoreMarker();
    emit games->sigHideGame(true, kGame, 1);
    EXPECT_EQ(hidden.count(), 0) << "the marker is consumed";
    emit games->sigHideGame(false, kGame, 1);
    EXPECT_EQ(hidden.count(), 0) << "a failed request";
    emit games->sigHideGame(true, kGame, 1);
    EXPECT_EQ(hidden.count(), 1);
    emit games->sigHideGame(true, kGame, 7);
    EXPECT_EQ(hidden.count() + restored.count(), 1) << "another action";

    KivToast::instance()->dialog()->textLabel()->clear();
    emit games->sigHideGame(true, kGame, 0);
    ASSERT_EQ(restored.count(), 1);
    EXPECT_TRUE(KivToast::instance()->dialog()->textLabel()->text().isEmpty())
        << "the toast comes on the next turn";
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return KivToast::instance()->dialog()->textLabel()->text()
                   == QStringLiteral("The game has been restored to your library");
        },
        kWaitMs));
}

TEST_F(MainWindowViewModelTest, TheStripsRollStateReachesTheWindow)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    window.calls.clear();
    emit games->sigRolledUp(true);
    emit games->sigFlipRollState(37, false);
    emit games->sigBeginRolledUpAnimate(true);
    emit games->sigClearTouristGame();
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    EXPECT_EQ(window.calls,
              (QStringList{"setRolledUp 1", "animate 1", "flipRollState 37 0", "setShownFlag 1",
                           "animate 0", "setShownFlag 0"}));
}
