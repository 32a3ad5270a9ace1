// The engine put together: a first install of the local server's content through the download
// command with the program's steps, from the service request to the installed record.
#include "Cmd.h"
#include "EngineSteps.h"
#include "LocalService.h"

#include "QtPrinters.h"
#include "Sandbox.h"
#include "testsupport/InstallChecks.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace fetchrelay::download {
namespace {

using testsupport::statesInPhaseOrder;
using testsupport::treeOf;

// The states of a first install (and of a repair): its build is shown as the download phase.
const std::vector<int> kFirstInstall{2, 3, 4, 8};

class EngineInstallTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        ASSERT_TRUE(startLocalService(server));
        content = server.generateContent(QStringLiteral("update"));
        game = path("game");
        fm = common::NewFileManager(31, game.toStdString(), 2);
        ASSERT_TRUE(fm);
    }

    // One process's run from `origin` to `target`, until it ends with state 8 after the states
    // of `phases`.
    void download(const std::string &origin, const std::string &target,
                  const std::vector<int> &phases)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            codes.clear();
            events.clear();
        }
        CmdInit init;
        init.gameId = 31;
        init.contentId = 31;
        init.path = game.toStdString();
        init.originVersion = origin;
        init.targetVersion = target;
        Cmd cmd(init, *fm, steps(init), Clock::real(), [](int) {});
        cmd.InitCallback(recordStates());
        cmd.Download(Context::background());
        ASSERT_TRUE(waitForState(8));
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(statesInPhaseOrder(codes, phases)) << ::testing::PrintToString(codes);
    }

    // The app state records `version` installed and nothing staged.
    void expectRecordedInstalled(const QString &version)
    {
        EngineSettings settings;
        const AppStateRecord record
            = AppState::InitOrOpenAppState(settings, fm->DownloadingPath, 31)->record();
        ASSERT_EQ(record.installed_contents.count("31"), 1u);
        EXPECT_EQ(record.installed_contents.at("31").Version, version.toStdString());
        EXPECT_TRUE(record.staged_contents.empty());
        EXPECT_EQ(record.StateFlag, 8);
    }

    // The game folder holds `version`, and no stage, chunk or patch file is left.
    void expectInstalled(const QString &version)
    {
        expectRecordedInstalled(version);
        EXPECT_EQ(treeOf(game), treeOf(content.tree(31, version)));
        EXPECT_FALSE(QDir(QString::fromStdString(fm->downloadStagePath)).exists());
        EXPECT_FALSE(QDir(QString::fromStdString(fm->downloadChunkPath)).exists());
        EXPECT_FALSE(QFile::exists(QString::fromStdString(fm->GetPatchPath())));
    }

    // The program's steps, with the analytics events recorded.
    CmdSteps steps(const CmdInit &init)
    {
        CmdSteps steps = engineSteps(init);
        steps.logEvent = [this](const std::string &name, const nlohmann::json &, bool) {
            std::lock_guard<std::mutex> lock(mutex);
            analytics.push_back(name);
        };
        return steps;
    }
    bool sent(const std::string &event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::find(analytics.begin(), analytics.end(), event) != analytics.end();
    }

    StateCallback recordStates()
    {
        return [this](int code, const std::string &) {
            std::lock_guard<std::mutex> lock(mutex);
            (code < 1000 ? codes : events).push_back(code);
            changed.notify_all();
        };
    }
    bool waitForState(int code)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(60), [&] {
            return std::find(codes.begin(), codes.end(), code) != codes.end();
        });
    }

    DevServer server;
    DevServer::Content content;
    QString game;
    std::shared_ptr<common::FileManager> fm;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> codes;
    std::vector<int> events;
    std::vector<std::string> analytics;
};

TEST_F(EngineInstallTest, AFirstInstallBuildsTheGeneratedTreeAndRecordsItInstalled)
{
    download("", "A", kFirstInstall);
    EXPECT_EQ(events, (std::vector<int>{2001, 2002, 2005, 2006}));
    expectInstalled(QStringLiteral("A"));
}

TEST_F(EngineInstallTest, AnUpdateFetchesTheChangedChunksAndBuildsTheNewVersion)
{
    download("", "A", kFirstInstall);
    server.resetCdn();
    download("local", "B", {2, 3, 4, 5, 8});
    EXPECT_EQ(events, (std::vector<int>{2001, 2002, 2003, 2004, 2005, 2006}));
    expectInstalled(QStringLiteral("B"));
    EXPECT_EQ(server.cdnCounters().chunks.bytes, content.changedChunkBytes(31, QStringLiteral("B")))
        << "only the chunks that hold a changed block are fetched";
}

TEST_F(EngineInstallTest, AnUpdateAbandonedAfterMovingFilesIsRepairedByARunBackToTheInstalledVersion)
{
    download("", "A", kFirstInstall);
    // The update builds and moves its other files while the chunks of one stay held.
    for (const QString &chunk :
         content.chunkObjects(31, QStringLiteral("B"), QStringLiteral("data/small_edge.bin")))
        server.holdObject(chunk, QStringLiteral("chunks"), -1);
    {
        CmdInit init;
        init.gameId = 31;
        init.contentId = 31;
        init.path = game.toStdString();
        init.originVersion = "local";
        init.targetVersion = "B";
        Cmd cmd(init, *fm, steps(init), Clock::real(), [](int) {});
        cmd.InitCallback(recordStates());
        auto [ctx, cancel] = WithCancel(Context::background());
        std::thread run([&cmd, ctx = ctx] { cmd.Download(ctx); });
        ASSERT_TRUE(server.waitHeld(QStringLiteral("chunks")));
        {
            std::unique_lock<std::mutex> lock(mutex);
            ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] {
                return cmd.downloadState().GetDownloadedFileCount() > 0;
            })) << "no file of the update was built";
        }
        cmd.Pause(cancel);
        run.join();
        EXPECT_EQ(cmd.downloadState().StateFlags(), 6);
    }
    ASSERT_NE(treeOf(game), treeOf(content.tree(31, QStringLiteral("A"))))
        << "the update moved none of its files";
    server.release(QStringLiteral("chunks"));
    server.resetCdn();

    download("local", "A", kFirstInstall);
    expectInstalled(QStringLiteral("A"));
}

TEST_F(EngineInstallTest, TheAccelerationLibrarysOwnDecisionShapesTheBuildAndItsFinalEvent)
{
    const struct
    {
        const char *name;
        bool service;
        int localMode; // the app state's HelvoMode: 1 forces the library on, 2 off
        bool open;
    } cases[] = {
        {"service on, forced off", true, 2, false},
        {"service off, forced on", false, 1, true},
        {"service on, forced on", true, 1, true},
        {"service off, forced off", false, 2, false},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        game = path(QStringLiteral("game-%1").arg(++round));
        fm = common::NewFileManager(31, game.toStdString(), 2);
        ASSERT_TRUE(fm);
        QFile appState(QString::fromStdString(fm->DownloadingPath) + "/31_app.state");
        ASSERT_TRUE(appState.open(QIODevice::WriteOnly));
        appState.write(
            QStringLiteral(R"({"AppId": "31", "HelvoMode": %1})").arg(c.localMode).toUtf8());
        appState.close();
        DevServer::ServiceSwitches switches;
        switches.useHelvo = c.service;
        server.setServiceSwitches(31, switches);
        {
            std::lock_guard<std::mutex> lock(mutex);
            analytics.clear();
        }
        LogCapture log;

        download("", "A", kFirstInstall);
        EXPECT_EQ(log.contains("set helvo build worker config, max tasks:"), c.open);
        EXPECT_EQ(sent("fetchrelay_helvo"), c.open);
        EXPECT_EQ(sent("fetchrelay_helvo_final_success"), c.open);
        EXPECT_EQ(treeOf(game), treeOf(content.tree(31, QStringLiteral("A"))));
    }
}

TEST_F(EngineInstallTest, AnInstalledTargetWithAnOriginGivenEndsAtOnceWithoutAManifest)
{
    download("", "A", kFirstInstall);
    server.resetCdn();
    download("local", "A", {2, 8});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(server.cdnCounters().manifests.requests, 0);
    expectInstalled(QStringLiteral("A"));
}

} // namespace
} // namespace fetchrelay::download
