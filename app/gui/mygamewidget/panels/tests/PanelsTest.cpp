#include "PanelsTest.h"

#include "PanelTimings.h"
#include "PanelsResources.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include "DevServer.h"
#include "DiskLayer.h"

#include "SettingsStore.h"

#include <QDir>
#include <QTest>

void PanelsTest::SetUpTestSuite()
{
    startServer({QStringLiteral("webapi"), QStringLiteral("web")});
    initPanelsResources();
}

void PanelsTest::SetUp()
{
    m_home = std::make_unique<SandboxHome>(sandbox.path());
    // The disk layer keeps the home it was made under as a drive of its own: one per case.
    platform::DiskLayer::setInstance(nullptr);
    // The fresh settings store learns the local server's hosts and trust again.
    server->writeServiceSettings();
    panels::PanelTimings::current() = {};
    panels::PanelTimings::current().menuUnblockMs = 20;
    showMainWindow();
}

void PanelsTest::TearDown()
{
    closeClient();
    panels::PanelTimings::current() = {};
    m_home.reset();
    platform::DiskLayer::setInstance(nullptr);
}

std::shared_ptr<MyGamesModel> PanelsTest::games()
{
    return ModelProvider::getModel<MyGamesModel>();
}

std::shared_ptr<RepositoryModel> PanelsTest::repository()
{
    return ModelProvider::getModel<RepositoryModel>();
}

void PanelsTest::fetchRecord(int gameId)
{
    if (!ModelProvider::getModel<UserSessionModel>()->isLogin())
        signIn();
    bool answered = false;
    ModelResult result;
    games()->getGameLibraryAppForce(gameId, 0, [&](ModelResult r, AppInfo) {
        result = r;
        answered = true;
    });
    // The bound is only against a hang.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 30000));
    ASSERT_TRUE(games()->hasGameInfo(gameId)) << "no record of game " << gameId;
}

void PanelsTest::setting(const QString &key, const QVariant &value)
{
    settings::SettingsStore().setValue(key, value);
}

QVariant PanelsTest::settingValue(const QString &key)
{
    return settings::SettingsStore().value(key);
}

bool PanelsTest::hasSetting(const QString &key)
{
    return settings::SettingsStore().contains(key);
}

std::unique_ptr<QWidget> PanelsTest::darkHost()
{
    auto host = std::make_unique<QWidget>(getMainWindow());
    host->setGeometry(0, 0, 700, 400);
    host->setObjectName(QStringLiteral("darkHost"));
    host->setAttribute(Qt::WA_StyledBackground);
    host->setStyleSheet(QStringLiteral("#darkHost {background: #16171A;}"));
    host->show();
    return host;
}

QString PanelsTest::installDriftwing()
{
    const QString folder = QDir::home().filePath(QStringLiteral("Games/Driftwing"));
    QDir().mkpath(folder + QStringLiteral("/bin"));
    repository()->setInstallPath(43, folder);
    return folder;
}

ViewParams PanelsTest::paramsOf(int gameId)
{
    return {{QStringLiteral("gameId"), QString::number(gameId)}};
}
