// The engine put together: a first install of the local server's content through the download
// command with the program's steps, from the service request to the installed record.
#include "Cmd.h"
#include "EngineSteps.h"
#include "LocalService.h"

#include "QtPrinters.h"
#include "Sandbox.h"
#include "testsupport/InstallChecks.h"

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

    // One process's run from `origin` to `target`, until it ends.
    void download(const std::string &origin, const std::string &target)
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
        Cmd cmd(init, *fm, engineSteps(init), Clock::real(), [](int) {});
        cmd.InitCallback(recordStates());
        cmd.Download(Context::background());
        ASSERT_TRUE(waitForState(8));
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_TRUE(statesInPhaseOrder(codes)) << ::testing::PrintToString(codes);
        EXPECT_EQ(codes.back(), 8);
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
};

TEST_F(EngineInstallTest, AFirstInstallBuildsTheGeneratedTreeAndRecordsItInstalled)
{
    download("", "A");
    EXPECT_EQ(events, (std::vector<int>{2001, 2002, 2005, 2006}));
    expectInstalled(QStringLiteral("A"));
}

TEST_F(EngineInstallTest, AnUpdateFetchesTheChangedChunksAndBuildsTheNewVersion)
{
    download("", "A");
    server.resetCdn();
    download("local", "B");
    EXPECT_EQ(events, (std::vector<int>{2001, 2002, 2003, 2004, 2005, 2006}));
    expectInstalled(QStringLiteral("B"));
    EXPECT_EQ(server.cdnCounters().chunks.bytes, content.changedChunkBytes(31, QStringLiteral("B")))
        << "only the chunks that hold a changed block are fetched";
}

TEST_F(EngineInstallTest, AnUpdatePausedMidChunksIsDroppedByARunBackToTheInstalledVersion)
{
    download("", "A");
    const QJsonObject chunksByFile = content.report.value("31")
                                         .toObject()
                                         .value("B")
                                         .toObject()
                                         .value("objects")
                                         .toObject()
                                         .value("chunks")
                                         .toObject();
    for (const QString &file : chunksByFile.keys()) {
        for (const QString &chunk : content.chunkObjects(31, QStringLiteral("B"), file))
            server.holdObject(chunk, QStringLiteral("chunks"), -1);
    }
    {
        CmdInit init;
        init.gameId = 31;
        init.contentId = 31;
        init.path = game.toStdString();
        init.originVersion = "local";
        init.targetVersion = "B";
        Cmd cmd(init, *fm, engineSteps(init), Clock::real(), [](int) {});
        cmd.InitCallback(recordStates());
        auto [ctx, cancel] = WithCancel(Context::background());
        std::thread run([&cmd, ctx = ctx] { cmd.Download(ctx); });
        ASSERT_TRUE(server.waitHeld(QStringLiteral("chunks")));
        cmd.Pause(cancel);
        run.join();
        EXPECT_EQ(cmd.downloadState().StateFlags(), 6);
    }
    EngineSettings settings;
    EXPECT_EQ(AppState::InitOrOpenAppState(settings, fm->DownloadingPath, 31)
                  ->record()
                  .staged_contents.count("31"),
              1u);
    server.release(QStringLiteral("chunks"));
    server.resetCdn();

    download("local", "A");
    const DevServer::CdnCounters fetched = server.cdnCounters();
    EXPECT_EQ(fetched.manifests.requests, 0);
    EXPECT_EQ(fetched.heads.requests, 0);
    EXPECT_EQ(fetched.chunks.requests, 0);
    // Files of B built before the pause stay in the game folder, as do its stage and chunk files.
    expectRecordedInstalled(QStringLiteral("A"));
}

TEST_F(EngineInstallTest, AnInstalledTargetWithAnOriginGivenEndsAtOnceWithoutAManifest)
{
    download("", "A");
    server.resetCdn();
    download("local", "A");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(server.cdnCounters().manifests.requests, 0);
    expectInstalled(QStringLiteral("A"));
}

} // namespace
} // namespace fetchrelay::download
