// The start-up after the configuration check, in-process: the rolled-up state, the start at
// log-on, the deferred step, the first push, and the time-out and E93 paths against the local
// platform server.
#include "ClientEntry.h"
#include "DevServer.h"
#include "GameStateModel.h"
#include "KivApplication.h"
#include "KivMainViewManager.h"
#include "KivUpgradeError.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "MyGamesModel.h"
#include "OwnProcess.h"
#include "PushSrvImpl.h"
#include "QtPrinters.h"
#include "Registry.h"
#include "RepositoryModel.h"
#include "SandboxHome.h"
#include "SqlModel.h"
#include "TestClient.h"
#include "ThreadEntry.h"
#include "UpgradeModel.h"
#include "UserSessionModel.h"
#include "WsBizModel.h"

#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QHostInfo>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

void setStore(const QVariantMap &values)
{
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ZorvaGames"),
                    QStringLiteral("ZorvaGamesInstaller"));
    for (auto it = values.begin(); it != values.end(); ++it)
        store.setValue(it.key(), it.value());
    store.sync();
}

struct StartCase
{
    const char *name;
    QStringList arguments;
    QVariantMap store;
    bool autoRun;
    const char *rollingStatus;
    // What the main window and the store show after the start.
    std::function<void(MainWindow *, RepositoryModel &)> check;
};

void PrintTo(const StartCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each case starts from an empty store: the cases write different values to it.
class StartupStateTest : public SandboxHomeTest, public ::testing::WithParamInterface<StartCase>
{
};

} // namespace

TEST_P(StartupStateTest, AfterTheCheck)
{
    // Its client shows the main window, which starts the web engine: once per process.
    inOwnProcess([] {
        const StartCase &c = GetParam();
        setStore(c.store);
        TestClient client(c.arguments);
        client.app().initialize();
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        if (c.autoRun)
            repository->setAutoRun(true);
        LogCapture &log = client.log();
        const auto misc = ModelProvider::getModel<MiscModel>();
        QSignalSpy deferred(misc.get(), &MiscModel::sigCheckSilentUpgrade);
        const auto games = ModelProvider::getModel<MyGamesModel>();
        QSignalSpy tourists(games.get(), &MyGamesModel::sigFetchTouristGame);

        client.app().afterCheckVersion();
        EXPECT_TRUE(log.contains(std::string("rollingStatus:") + c.rollingStatus)) << log.text();
        MainWindow *main = getMainWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(client.app().threadEntry(), nullptr);
        EXPECT_TRUE(client.app().threadEntry()->thread()->isRunning()) << "the worker thread runs";
        EXPECT_NE(client.app().threadEntry()->thread(), QThread::currentThread());
        // Once the worker has made its managers, which ask for these models:
        QMetaObject::invokeMethod(
            client.app().threadEntry(), [] {}, Qt::BlockingQueuedConnection);
        for (const int id :
             {UserSessionModel::kModelId, MyGamesModel::kModelId, GameStateModel::kModelId,
              UpgradeModel::kModelId, MiscModel::kModelId, WsBizModel::kModelId}) {
            SCOPED_TRACE(id);
            const auto object = std::dynamic_pointer_cast<QObject>(client.app().getModel(id));
            ASSERT_NE(object, nullptr);
            EXPECT_EQ(object->thread(), QThread::currentThread())
                << "the worker's models live here";
        }
        ASSERT_TRUE(deferred.wait(10000)) << "the deferred step runs on the next turn";
        c.check(main, *repository);
        if (c.store.contains(QStringLiteral("setting/homeEnum"))
            && c.store.value(QStringLiteral("setting/channel/gameid")) == 1) {
            ASSERT_EQ(tourists.size(), 2);
            EXPECT_EQ(tourists[0], QVariantList{1});
            EXPECT_EQ(tourists[1], QVariantList{81});
            EXPECT_EQ(ModelProvider::getModel<SqlModel>()->touristGameId(), 81);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupStateTest,
    ::testing::Values(
        StartCase{"plain",
                  {},
                  {},
                  false,
                  "false",
                  [](MainWindow *main, RepositoryModel &) {
                      EXPECT_TRUE(main->isVisible());
                      EXPECT_FALSE(main->isMinimized());
                  }},
        StartCase{"with-target",
                  {QStringLiteral("-g"), QStringLiteral("8")},
                  {},
                  false,
                  "true",
                  [](MainWindow *, RepositoryModel &) {
                  }},
        StartCase{"sub-channel-hidden",
                  {},
                  {{QStringLiteral("setting/subChannelHideFunction"), 1}},
                  false,
                  "true",
                  [](MainWindow *, RepositoryModel &) {
                  }},
        StartCase{"channel-not-released",
                  {},
                  {{QStringLiteral("setting/channel/gameid"), QStringLiteral("1")},
                   {QStringLiteral("setting/homeEnum"), 0},
                   {QStringLiteral("game/1/HalfDownloadFlag"), 1},
                   {QStringLiteral("game/1/LastDownloadProgressDesc"), QStringLiteral("43%")}},
                  false,
                  "true",
                  [](MainWindow *, RepositoryModel &repository) {
                      qint64 seconds = 0;
                      EXPECT_TRUE(repository.behaviorDownloadContinueForBehavior(1, seconds));
                      EXPECT_GT(seconds, 0);
                  }},
        StartCase{"channel-released",
                  {},
                  {{QStringLiteral("setting/channel/gameid"), QStringLiteral("21")},
                   {QStringLiteral("setting/behavior/DownloadContinueForBehavior21"), 5}},
                  false,
                  "false",
                  [](MainWindow *, RepositoryModel &repository) {
                      qint64 seconds = 0;
                      EXPECT_FALSE(repository.behaviorDownloadContinueForBehavior(21, seconds))
                          << "no half download: removed";
                  }},
        StartCase{"auto-start-with-auto-run",
                  {QStringLiteral("--auto")},
                  {},
                  true,
                  "false",
                  [](MainWindow *main, RepositoryModel &) {
                      EXPECT_TRUE(main->isHidden());
                  }},
        StartCase{"auto-start-without-auto-run",
                  {QStringLiteral("--auto")},
                  {},
                  false,
                  "false",
                  [](MainWindow *main, RepositoryModel &) {
                      EXPECT_TRUE(main->isVisible());
                      EXPECT_TRUE(main->isMinimized());
                  }}),
    [](const ::testing::TestParamInfo<StartCase> &info) {
        std::string name = info.param.name;
        for (char &ch : name)
            if (ch == '-')
                ch = '_';
        return name;
    });

// A home of its own: a case writes the client's address into the machine store.
class StartupCheckTest : public SandboxHomeTest
{
protected:
    // Each case's client reads the service hosts and starts the web engine, both once per
    // process: the case runs in a process of its own, against a server started there.
    void inOwnProcessWithServer(const std::function<void()> &body)
    {
        inOwnProcess([&] {
            startServerWithConfiguration(server);
            body();
        });
    }

    static KivUpgradeError *errorPage()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *page = qobject_cast<KivUpgradeError *>(widget))
                return page;
        }
        return nullptr;
    }

    // The server resets every configuration call: no check gets an answer.
    void resetEveryConfigurationCall()
    {
        DevServer::Reply reset;
        reset.reset = true;
        server.clear();
        server.script("GET", "/app/v1/config/init", reset, 1000);
    }

    // The player's retry, with the platform's host found.
    static void retryWithTheHostFound(KivUpgradeError *page)
    {
        KivUpgradeError::environment().lookupHost
            = [](const QString &, std::function<void(const QHostInfo &)> done) {
                  done(QHostInfo());
              };
        page->onRetryAction();
    }

    DevServer server;
};

TEST_F(StartupCheckTest, ATimeOutShowsTheErrorPageALateReplyClosesItAndTheRetryChecksAgain)
{
    inOwnProcessWithServer([this] {
        TestClient client({});
        client.app().initialize();
        const auto misc = ModelProvider::getModel<MiscModel>();
        emit misc->sigLoadingTimeout();
        KivUpgradeError *page = errorPage();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());

        // The check's reply arrives while the page shows, under a running event loop: the client
        // starts, the page goes and the loop runs on. A quit would end every loop of the thread,
        // this one too, before its next turn.
        LogCapture &log = client.log();
        QEventLoop loop;
        QObject::connect(misc.get(), &MiscModel::sigResponseForceUpgrade, &loop, [&] {
            QMetaObject::invokeMethod(
                &loop, [&] { loop.exit(2); }, Qt::QueuedConnection);
        });
        QTimer::singleShot(0, &client.app(), &KivApplication::onCheckForceVersion);
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &loop, [&] { loop.exit(1); });
        bound.start(20000);
        EXPECT_EQ(loop.exec(), 2) << log.text();
        bound.stop();
        EXPECT_FALSE(log.contains("[exit] the network error page was closed"));
        EXPECT_NE(getMainWindow(), nullptr);
        EXPECT_FALSE(page->isVisible());

        // The page's retry asks again (its loading page asks once more when the network comes
        // online meanwhile); nothing starts a second time.
        retryWithTheHostFound(page);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return server.requestsTo("/app/v1/config/init").size() >= 2; }, 20000));
        emit misc->sigResponseCheckClientNetWork();
        EXPECT_EQ(QString::fromStdString(log.text()).count(QStringLiteral("not auto Start")), 1);
    });
}

TEST_F(StartupCheckTest, EachRetryChecksAgainUnderItsOwnTimeOutUntilTheServerAnswers)
{
    inOwnProcessWithServer([this] {
        resetEveryConfigurationCall();

        TestClient client({});
        client.app().setCheckTimeout(300);
        client.app().initialize();
        const auto misc = ModelProvider::getModel<MiscModel>();
        QSignalSpy timeouts(misc.get(), &MiscModel::sigLoadingTimeout);
        client.app().startup(0, nullptr);
        ASSERT_TRUE(timeouts.wait(20000));
        KivUpgradeError *page = errorPage();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisible());

        // Each retry checks again; each failed check shows the page again.
        for (const char *name : {"first retry", "second retry"}) {
            SCOPED_TRACE(name);
            const int requests = server.requestsTo("/app/v1/config/init").size();
            retryWithTheHostFound(page);
            EXPECT_FALSE(page->isVisible());
            ASSERT_TRUE(timeouts.wait(20000)) << "the retry has a time-out of its own";
            EXPECT_TRUE(page->isVisible());
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return server.requestsTo("/app/v1/config/init").size() > requests; }, 20000));
            EXPECT_EQ(getMainWindow(), nullptr);
        }

        // The server answers again: the next retry reaches the main window.
        server.clear();
        scriptConfiguration(server);
        retryWithTheHostFound(page);
        ASSERT_TRUE(QTest::qWaitFor([] { return getMainWindow() != nullptr; }, 20000));
        EXPECT_FALSE(page->isVisible());
    });
}

TEST_F(StartupCheckTest, ClosingTheNetworkErrorPageEndsTheClientWithoutAnotherCheck)
{
    inOwnProcessWithServer([this] {
        resetEveryConfigurationCall();

        TestClient client({});
        client.app().setCheckTimeout(300);
        client.app().initialize();
        LogCapture &log = client.log();
        const auto misc = ModelProvider::getModel<MiscModel>();
        QSignalSpy timeouts(misc.get(), &MiscModel::sigLoadingTimeout);
        client.app().startup(0, nullptr);
        ASSERT_TRUE(timeouts.wait(20000));
        KivUpgradeError *page = errorPage();
        ASSERT_NE(page, nullptr);
        QSignalSpy closes(page, &KivUpgradeError::sigCloseUpgradeDialog);

        QTimer::singleShot(0, page->closeButton(), &QAbstractButton::click);
        // Only a client that never quits reaches this exit code.
        QTimer::singleShot(20000, &client.app(), [] { QCoreApplication::exit(1); });
        EXPECT_EQ(QCoreApplication::exec(), 0);
        EXPECT_FALSE(page->isVisible());
        EXPECT_EQ(closes.count(), 0);
        EXPECT_NE(log.text().find("[exit] the network error page was closed"), std::string::npos);
    });
}

TEST_F(StartupCheckTest, AClientAddressInTheMachineStoreRunsTheE93CheckFirst)
{
    inOwnProcessWithServer([this] {
        platform::RegistryKey(
            platform::RegistryHive::LocalMachine,
            QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"))
            .setString(QStringLiteral("KIV_CLIENT_IP"), QStringLiteral("10.1.2.3"));
        DevServer::Reply e93;
        e93.headers = {{"Content-Type", "application/json"}};
        e93.body
            = R"({"code":200,"msg":"ok","data":{"is_on_e93_device":false,"varsk_encrypt_data":""}})";
        server.script("POST", "/app/v1/client/varsk_encrypt_data", e93);

        TestClient client({});
        client.app().initialize();
        LogCapture &log = client.log();
        const auto misc = ModelProvider::getModel<MiscModel>();
        QSignalSpy network(misc.get(), &MiscModel::sigResponseCheckClientNetWork);
        client.app().onCheckForceVersion();
        ASSERT_TRUE(network.wait(20000)) << log.text();
        EXPECT_TRUE(log.contains("getKivClientIp is not empty,10.1.2.3"));
        EXPECT_TRUE(log.contains("onCheckClientNetwork"));
        EXPECT_NE(getMainWindow(), nullptr);
        const auto requests = server.requestsTo("/app/v1/client/varsk_encrypt_data");
        ASSERT_EQ(requests.size(), 1);
        EXPECT_TRUE(requests.first().body.contains("10.1.2.3"));
    });
}

// The push service emits on the worker thread; only a business hub that exists by then relays it.
using StartupPushTest = StartupCheckTest;

TEST_F(StartupPushTest, APushRightAfterTheStartReachesTheBusinessHub)
{
    inOwnProcessWithServer([this] {
        TestClient client({});
        client.app().initialize();
        client.app().afterCheckVersion();
        ASSERT_NE(client.app().threadEntry(), nullptr);

        // A friend's status arrives on the worker thread as its first event; the hub is looked up
        // only afterwards, so that the test does not create it.
        const nlohmann::json status
            = {{"type", 10006}, {"user_id", "f7"}, {"is_online", true}, {"client_device_count", 1}};
        QMetaObject::invokeMethod(
            client.app().threadEntry(),
            [&status] {
                ws::PushSrvImpl::instance()->onPushMessage({200, 3, {}, {}}, status);
            },
            Qt::BlockingQueuedConnection);
        const auto biz = ModelProvider::getModel<WsBizModel>();
        EXPECT_EQ(biz->thread(), QThread::currentThread());
        QSignalSpy friendStatus(biz.get(), &WsBizModel::sigFriendStatus);
        ASSERT_TRUE(friendStatus.wait(20000)) << "the push was dropped";
        EXPECT_EQ(friendStatus.first().first().toList().value(0).toMap()["uid"].toString(), "f7");
    });
}
