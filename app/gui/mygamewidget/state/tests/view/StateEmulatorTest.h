// The emulator tests' fixture: the state button over the client's real models, with the
// stand-in emulator interface library placed as the installed emulator when a test asks, and the
// emulator's download information listing the files a test gives.
#pragma once

#include "GameStateViewTest.h"

#include "FSM.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"
#include "StateButtonTimings.h"

#include "DistributionData.h"
#include "FileNames.h"
#include "GameStateModel.h"
#include "IpcModel.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepairModel.h"
#include "RepositoryModel.h"
#include "RuvoApi.h"
#include "RuvoStubControl.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>

constexpr int kGame = 7;
constexpr int kNubo = 101;

// The library model with the emulator's download information listing the files a test gives.
class ListedFiles : public MyGamesModel
{
public:
    std::vector<DownloadFileEntry> getDownloadFiles(int gameId, bool forUpdate) const override
    {
        if (gameId != kNubo)
            return MyGamesModel::getDownloadFiles(gameId, forUpdate);
        return forUpdate ? nuboUpdateFiles : nuboFiles;
    }
    // The full and the update download information of the emulator.
    std::vector<DownloadFileEntry> nuboFiles;
    std::vector<DownloadFileEntry> nuboUpdateFiles;
};

class StateEmulatorTest : public GameStateViewTest
{
protected:
    using json = nlohmann::json;

    StateEmulatorTest()
        : GameStateViewTest({{MyGamesModel::kModelId, std::make_shared<ListedFiles>()}})
        , listed(std::static_pointer_cast<ListedFiles>(m_doubles.at(MyGamesModel::kModelId)))
    {
    }
    // After the fixture's fresh home and settings store are in place.
    void SetUp() override
    {
        GameStateViewTest::SetUp();
        fsm::StateButtonTimings::current().nuboSetupDelayMs = 1;
        fsm::StateButtonTimings::current().nuboArchiveRemovalMs = 1;
        fsm::StateButtonTimings::current().nuboProgressTickMs = 1;
        QDir().mkpath(home("client"));
        RuvoApi::instance().setClientFolder(home("client"));
        storeEntry(kGame, QStringLiteral("\"app_type\": 3, \"extend_data\": "
                                         "{\"nubo_game_pkg_name\": \"pkg.seven\"}"));
    }
    // No callback of the stand-in may reach the models once the registry is gone. The bridge
    // lives as long as the process: once the library is unloaded, asking it whether the emulator
    // is installed makes it forget the binding and the player, as when a player removes the
    // emulator, so that the next case loads its own stand-in.
    void TearDown() override
    {
        RuvoApi::instance().unload();
        NuboManager::getInstance().isNuboInstalled();
        GameStateViewTest::TearDown();
    }

    static QString home(const QString &relative) { return QDir::home().filePath(relative); }
    static QString emulatorFolder() { return home(QStringLiteral("emu")); }

    // The stand-in placed as the installed emulator and loaded; its controls.
    std::unique_ptr<RuvoStubControl> loadEmulator(const json &script = json::object())
    {
        const QString folder = emulatorFolder() + QStringLiteral("/nx_main");
        QDir().mkpath(folder);
        QFile::copy(RUVO_STUB, folder + "/" + platform::libraryFileName("ruvo-api.dll"));
        repository()->setInstallPath(kNubo, emulatorFolder());
        repository()->setNuboInstalled(true);
        EXPECT_TRUE(NuboManager::getInstance().init());
        auto stub = std::make_unique<RuvoStubControl>(
            home("client/") + platform::libraryFileName("oem-api.dll"));
        EXPECT_TRUE(stub->valid());
        stub->script(script);
        return stub;
    }

    // A game package install that waits for a player which never becomes ready: the bridge
    // holds the game as installing.
    std::unique_ptr<RuvoStubControl> startWaitingPackageInstall(KivGameStateWidget &widget)
    {
        auto stub = loadEmulator(
            {{"launch_finished", {{"code", 0}, {"message", ""}, {"status3", "never"}}}});
        NuboManager::getInstance().setGameDownloading(kGame, true);
        viewModelOf(widget).installNuboGame();
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return NuboManager::getInstance().getInstallGameId() == kGame; }, 20000));
        return stub;
    }

    // The installed game's uninstall that waits for a player which never becomes ready: the
    // bridge holds the game as uninstalling.
    std::unique_ptr<RuvoStubControl> startWaitingUninstall()
    {
        auto stub = loadEmulator(
            {{"launch_finished", {{"code", 0}, {"message", ""}, {"status3", "never"}}}});
        install(kGame);
        NuboManager::getInstance().uninstallAppAsync(kGame, "pkg.seven");
        EXPECT_EQ(NuboManager::getInstance().getUninstallGameId(), kGame);
        return stub;
    }

    std::shared_ptr<ListedFiles> listed;
    LogCapture log;
};

