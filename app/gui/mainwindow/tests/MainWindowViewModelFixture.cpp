#include "MainWindowViewModelTest.h"

#include "BehaviorModel.h"
#include "LoginDialog.h"
#include "MainWindow.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "ServiceSettings.h"
#include "TextDialog.h"
#include "UINotificationModel.h"
#include "VarskModel.h"

#include <QJsonDocument>
#include <QTest>
#include <QThreadPool>

#include <optional>

#include <VarskBase/VarskStub.h>

void MainWindowViewModelTest::SetUpTestSuite()
{
    startServer({QStringLiteral("webapi"), QStringLiteral("sdkaccount"), QStringLiteral("web")});
    // The exit question comes from the dialog library's builder, as the client installs it.
    UINotificationModel::setTextDialogFactory(&createTextDialog);
}

void MainWindowViewModelTest::SetUp()
{
    ASSERT_TRUE(sandbox.isValid());
    startServedCase(sandbox.path());
    ServiceSettings::setValue(QStringLiteral("service/varsk/accountHost"),
                              QStringLiteral("127.0.0.1:%1").arg(server->httpsPort()));
    Installed<StartRequests>::set(startRequests);
    showMainWindow();

    viewModel.setDelays(shortDelays());
    MainWindowViewModel::ProcessEnd end;
    end.exitEventLoop = [this](int code) { processEnds << QStringLiteral("exit loop %1").arg(code); };
    end.terminate = [this] { processEnds << QStringLiteral("terminate"); };
    viewModel.setProcessEnd(end);
    viewModel.init();

    const auto games = ModelProvider::getModel<MyGamesModel>();
    QObject::connect(games.get(), &MyGamesModel::sigAutoBuyGame, &viewModel,
                     [this](int gameId) { libraryRequests << QStringLiteral("buy %1").arg(gameId); });
    QObject::connect(games.get(), &MyGamesModel::sigFetchAppGroup, &viewModel, [this](int gameId) {
        libraryRequests << QStringLiteral("group %1").arg(gameId);
    });
    QObject::connect(games.get(), &MyGamesModel::sigFetchGamesBrief, &viewModel,
                     [this] { libraryRequests << QStringLiteral("brief"); });

    ModelProvider::getModel<VarskModel>();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return varskStubCalls().contains(QStringLiteral("init")); }, kWaitMs));
    ASSERT_NO_FATAL_FAILURE(enableUsageEvents());
}

void MainWindowViewModelTest::TearDown()
{
    varskStubReset();
    // The web API exchanges the view model started (start-up data, sign-in) end before the
    // models go, as the client's own shutdown waits for them.
    QThreadPool::globalInstance()->waitForDone();
    closeClient();
    Installed<StartRequests>::set(nullptr);
    endServedCase();
}

MainWindowViewModel::Delays MainWindowViewModelTest::shortDelays()
{
    MainWindowViewModel::Delays delays;
    delays.retryIntervalMs = 50;
    delays.launchChannelClearMs = 20;
    delays.pollIntervalMs = 20;
    delays.toolAppInfoRetryMs = 10;
    return delays;
}

std::shared_ptr<RepositoryModel> MainWindowViewModelTest::repository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

DevServer::Reply MainWindowViewModelTest::apiReply(int code, const char *message)
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = QJsonDocument(QJsonObject{{"code", code}, {"msg", message}})
                     .toJson(QJsonDocument::Compact);
    return reply;
}

QList<QJsonObject> MainWindowViewModelTest::eventsUpToNow()
{
    ModelProvider::getModel<BehaviorModel>()->reportEvent("marker");
    QList<QJsonObject> events;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            events = usageEvents();
            return !events.isEmpty() && events.back().value("event") == "marker";
        },
        kWaitMs));
    return events;
}

int MainWindowViewModelTest::countOf(const QList<QJsonObject> &events, const char *name)
{
    return int(std::count_if(events.begin(), events.end(), [name](const QJsonObject &event) {
        return event.value("event") == QLatin1String(name);
    }));
}

int MainWindowViewModelTest::sdkSignIns()
{
    return int(varskStubCalls().count(QStringLiteral("login")));
}

void MainWindowViewModelTest::signInThroughTheSdk()
{
    ASSERT_EQ(varskStubScript(R"({"credentials": {"account": "player@example.org", )"
                              R"("password": "player-pass-1"}})"),
              0);
    LoginDialog dialog(getMainWindow());
    dialog.login(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return sdkSignIns() == 1; }, kWaitMs));
}

bool MainWindowViewModelTest::loadLibrary()
{
    std::optional<bool> loaded;
    ModelProvider::getModel<MyGamesModel>()->getInstalledGameListBrief(
        0, 0, [&](ModelResult result, auto) { loaded = result.ok && result.code == 200; });
    return QTest::qWaitFor([&] { return loaded.has_value(); }, kWaitMs) && *loaded
           && ModelProvider::getModel<MyGamesModel>()->isInBriefList(12);
}
