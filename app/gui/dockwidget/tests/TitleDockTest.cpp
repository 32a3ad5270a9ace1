#include "TitleDockTest.h"

#include "DevServer.h"
#include "Installed.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SettingsStore.h"
#include "UpgradeModel.h"
#include "UserSessionModel.h"
#include "gamerun/IpcModel.h"
#include "ProcessLayer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <VarskBase/VarskStub.h>

namespace {

constexpr int kWaitMs = 30000;
constexpr int kStarted = 1;

DevServer::Reply apiReply(const QJsonValue &data)
{
    DevServer::Reply reply;
    reply.headers = {{"Content-Type", "application/json"}};
    reply.body = QJsonDocument(QJsonObject{{"code", 200}, {"msg", "ok"}, {"data", data}})
                     .toJson(QJsonDocument::Compact);
    return reply;
}

} // namespace

void TitleDockTest::SetUpTestSuite()
{
    startServer({QStringLiteral("webapi"), QStringLiteral("sdkaccount")});
}

TitleDockTest::TitleDockTest()
    : ServedDialogTest({{UpgradeModel::kModelId, std::make_shared<UpgradeModel>()}})
{}

void TitleDockTest::SetUp()
{
    ServedDialogTest::SetUp();
    startServedCase(sandbox.path());
    Installed<StartRequests>::set(requests);
    KivTitleDockWidgetViewModel::delays() = {};
    showMainWindow();
}

void TitleDockTest::TearDown()
{
    bar.reset();
    if (runningGame) {
        runningGame->kill();
        runningGame->waitForFinished();
    }
    closeClient();
    KivTitleDockWidgetViewModel::delays() = {};
    Installed<StartRequests>::set(nullptr);
    varskStubReset();
    endServedCase();
    ServedDialogTest::TearDown();
}

std::shared_ptr<RepositoryModel> TitleDockTest::repository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

std::shared_ptr<MyGamesModel> TitleDockTest::games()
{
    return ModelProvider::getModel<MyGamesModel>();
}

std::shared_ptr<UserSessionModel> TitleDockTest::session()
{
    return ModelProvider::getModel<UserSessionModel>();
}

void TitleDockTest::setting(const QString &key, const QVariant &value)
{
    settings::SettingsStore().setValue(key, value);
}

void TitleDockTest::setReleased(bool released)
{
    settings::SettingsStore store;
    store.remove(QStringLiteral("setting/channel/release"));
    store.setValue(QStringLiteral("setting/homeEnum"), released ? 1 : 2);
}

void TitleDockTest::signInLocally()
{
    UserInfo user;
    user.token = "token";
    user.userId = "1001";
    repository()->setTokenInfo(user);
    session()->loadSession();
    ASSERT_TRUE(session()->isLogin());
}

void TitleDockTest::applyClientConfig(const QJsonObject &config)
{
    server->script("GET", "/app/v1/config/init", apiReply(config));
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy answered(misc.get(), &MiscModel::sigResponseForceUpgrade);
    misc->checkForceUpgrade();
    ASSERT_TRUE(answered.wait(kWaitMs));
}

void TitleDockTest::fetchBriefList(const QString &variant)
{
    server->scriptBriefList(variant);
    bool answered = false;
    games()->getInstalledGameListBrief(0, 0, [&](ModelResult, auto) { answered = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, kWaitMs));
}

KivTitleDockWidget &TitleDockTest::makeDock()
{
    bar = std::make_unique<QWidget>();
    bar->setObjectName(QStringLiteral("testToolBar"));
    bar->setStyleSheet(QStringLiteral("#testToolBar{background:#17181C;}"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedSize(DialogTest::kWidth, 56);
    auto *layout = new QHBoxLayout(bar.get());
    layout->setContentsMargins(0, 0, 0, 0);
    dock = new KivTitleDockWidget(0, bar.get());
    // After the view model's construction, on a whole second: the guards count whole seconds.
    nowMs = (QDateTime::currentMSecsSinceEpoch() / 1000 + 1) * 1000;
    dock->setFixedHeight(56);
    dock->viewModel()->setClock([this] { return nowMs; });
    layout->addWidget(dock);
    bar->move(getMainWindow()->geometry().topLeft());
    bar->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
    return *dock;
}

int TitleDockTest::startRunningGame(int gameId)
{
    const QString folder = QDir::home().filePath(QStringLiteral("standin/%1").arg(gameId));
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/game");
    QFile::remove(program);
    EXPECT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), program));
    QFile steps(program + QStringLiteral(".script"));
    EXPECT_TRUE(steps.open(QIODevice::WriteOnly));
    steps.write("record\nwait-usr1\n");
    steps.close();
    repository()->setInstallPath(gameId, folder);

    runningGame = std::make_unique<QProcess>();
    runningGame->setWorkingDirectory(folder);
    runningGame->start(program, QStringList());
    EXPECT_TRUE(runningGame->waitForStarted());
    const int pid = int(runningGame->processId());
    // What the game runtime records of a game it started and then heard from.
    const auto ipc = ModelProvider::getModel<IpcModel>();
    ipc->updateGameExePidAndPath(gameId, pid, program);
    repository()->setRunningPids(gameId, QString::number(pid));
    ipc->updateGameStatus(gameId, kStarted);
    EXPECT_FALSE(ipc->hasNoRunningGame());
    return pid;
}

bool TitleDockTest::isRunning(int pid)
{
    return platform::ProcessLayer::instance()->process(quint32(pid)).has_value();
}
