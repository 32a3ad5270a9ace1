// The download command's decisions before the manager takes over, the final move of a finished
// job and the delayed end of the process.
#include "Cmd.h"
#include "FinalMove.h"
#include "FinishExit.h"
#include "PatchState.h"
#include "RunState.h"

#include "QtPrinters.h"
#include "Sandbox.h"
#include "base/ErrorCollector.h"
#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>

namespace fetchrelay::download {
namespace {

TEST(DLCListEquality, IsEqualityOfMultisets)
{
    const DLCInfo a{7, "1.2"};
    const DLCInfo b{8, "2"};
    const DLCInfo a2{7, "1.3"};
    struct Case
    {
        const char *name;
        std::vector<DLCInfo> first, second;
        bool equal;
    };
    const Case cases[] = {
        {"both empty", {}, {}, true},
        {"same order", {a, b}, {a, b}, true},
        {"other order", {a, b}, {b, a}, true},
        {"lengths differ", {a}, {a, a}, false},
        {"repeated entry against two entries", {a, a}, {a, b}, false},
        {"two entries against a repeated entry", {a, b}, {a, a}, false},
        {"other version code", {a}, {a2}, false},
        {"empty against one", {}, {a}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isDLCListEqual(c.first, c.second), c.equal);
    }
}

// The states a run sends, in order.
class StateRecorder
{
public:
    StateCallback callback()
    {
        return [this](int code, const std::string &) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_codes.push_back(code);
            m_changed.notify_all();
        };
    }
    bool waitFor(int code)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] {
            return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
        });
    }
    std::vector<int> codes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_codes;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_codes;
};

class CmdTest : public SandboxTest
{
protected:
    static constexpr std::int64_t gameId = 70;
    static constexpr std::int64_t contentId = 7;

    void SetUp() override
    {
        SandboxTest::SetUp();
        gamePath = path("game").toStdString();
        QDir().mkpath(QString::fromStdString(gamePath));
        fm = common::NewFileManager(contentId, gamePath, 2);
        ASSERT_TRUE(fm);
        steps.initDownloadableInfoByVersion
            = [this](const ContextPtr &, DownloadableInfo &info, const DownloadableQuery &query,
                     const AppStateRecord &) {
                  queries.push_back(query);
                  flagAtQuery = cmd ? cmd->downloadState().StateFlags() : -1;
                  info.TargetManifestId = "200";
                  return serviceError;
              };
        steps.initRunSwitches = [](const ContextPtr &, DownloadableInfo &, const AppStateRecord &) {
        };
        steps.readManifest
            = [this](const ContextPtr &, const std::string &id, const std::string &,
                     const std::string &, const std::vector<api::SubDownloadableInfo> &, bool) {
                  manifestsRead.push_back(id);
                  // Ends the run before the manager: what is checked here is decided by then.
                  base::ErrorCollector.Panic(Error("stop"), "test stops before the manager", 304);
                  return ManifestWithKeys{};
              };
    }

    // The app state file as the client and earlier runs left it.
    void writeAppState(const std::function<void(AppState &)> &fill)
    {
        EngineSettings settings;
        std::shared_ptr<AppState> state
            = AppState::InitOrOpenAppState(settings, fm->DownloadingPath, gameId);
        fill(*state);
        state->Close();
    }
    AppStateRecord readAppState()
    {
        EngineSettings settings;
        return AppState::InitOrOpenAppState(settings, fm->DownloadingPath, gameId)->record();
    }

    Cmd *makeCmd(std::string origin, std::string target)
    {
        CmdInit init;
        init.gameId = gameId;
        init.contentId = contentId;
        init.path = gamePath;
        init.originVersion = std::move(origin);
        init.targetVersion = std::move(target);
        cmd = std::make_unique<Cmd>(init, *fm, steps, Clock::real(), [](int) {});
        cmd->InitCallback(states.callback());
        return cmd.get();
    }

    std::string gamePath;
    std::shared_ptr<common::FileManager> fm;
    CmdSteps steps;
    Error serviceError;
    std::vector<DownloadableQuery> queries;
    std::vector<std::string> manifestsRead;
    int flagAtQuery = -1;
    StateRecorder states;
    std::unique_ptr<Cmd> cmd;
};

TEST_F(CmdTest, AnInstalledTargetWithAnOriginGivenReportsTwoThenEightAndReadsNoManifest)
{
    writeAppState([](AppState &state) { state.UpdateInstalledContent(contentId, "100", "A", {}); });
    makeCmd("local", "A");
    cmd->Download(Context::background());

    ASSERT_TRUE(states.waitFor(8));
    EXPECT_EQ(flagAtQuery, 2);
    const std::vector<int> codes = states.codes();
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end())) << "states never go back";
    EXPECT_EQ(codes.back(), 8);
    EXPECT_TRUE(manifestsRead.empty());
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].OriginVersion, "A") << "\"local\" stands for the installed version";
    EXPECT_EQ(readAppState().StateFlag, 8);
    EXPECT_FALSE(cmd->IsDownloading());
}

TEST_F(CmdTest, AStagedContentOfAnotherVersionIsClearedAndEveryOtherRecordKept)
{
    writeAppState([](AppState &state) {
        state.UpdateInstalledContent(contentId, "100", "A", {});
        state.UpdateInstalledContent(contentId + 1, "300", "D", {});
        state.UpdateStagedContent(contentId, "200", "B", {}, false, 2, {});
        state.UpdateStagedContent(contentId + 1, "301", "E", {}, false, 2, {});
    });
    serviceError = base::PauseError(); // the run stops at the service request
    makeCmd("local", "C");
    cmd->Download(Context::background());

    const AppStateRecord record = readAppState();
    EXPECT_EQ(record.staged_contents.count(std::to_string(contentId)), 0u);
    EXPECT_EQ(record.staged_contents.count(std::to_string(contentId + 1)), 1u);
    ASSERT_EQ(record.installed_contents.count(std::to_string(contentId)), 1u);
    EXPECT_EQ(record.installed_contents.at(std::to_string(contentId)).Version, "A");
    EXPECT_EQ(record.installed_contents.count(std::to_string(contentId + 1)), 1u);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].OriginVersion, "A") << "the installed record still serves as origin";
    EXPECT_TRUE(manifestsRead.empty());
}

TEST_F(CmdTest, AStagedContentOfTheTargetVersionIsKept)
{
    writeAppState([](AppState &state) {
        state.UpdateStagedContent(contentId, "200", "B", {}, false, 1, {});
    });
    serviceError = base::PauseError();
    makeCmd("", "B");
    cmd->Download(Context::background());

    EXPECT_EQ(readAppState().staged_contents.count(std::to_string(contentId)), 1u);
}

TEST_F(CmdTest, APauseWithoutARunStillReportsStateSix)
{
    makeCmd("", "B");
    cmd->Pause([] {});
    EXPECT_TRUE(states.waitFor(6));
    EXPECT_EQ(cmd->downloadState().StateFlags(), 6);
    EXPECT_FALSE(cmd->IsPausing());
}

class FinalMoveTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        root = path().toStdString();
        stage = root + "/stage";
        game = root + "/game";
        run = std::make_unique<RunState>(Context::background(), root, settings, Clock::real());
    }

    std::string readGameFile(const std::string &name)
    {
        std::ifstream in(game + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void cleanFiles(const common::CompareManifest &cm)
    {
        FinalMove(Context::background(), FinalMoveServices{settings, *run->psm, stage, game, 70})
            .cleanFiles(cm);
    }

    EngineSettings settings;
    std::string root, stage, game;
    std::unique_ptr<RunState> run;
};

common::Manifest entry(const std::string &name, std::int64_t stageSize)
{
    common::Manifest m;
    m.Name = name;
    m.StageSize = stageSize;
    return m;
}

TEST_F(FinalMoveTest, BuiltFilesMoveOverTheGameAndOldNamesGoOnlyWithTheirExactLetterCase)
{
    writeFile("stage/data/a.pak", "new a");
    writeFile("stage/empty.txt", "");
    writeFile("game/data/a.pak", "old a");
    writeFile("game/old.bin", "old");
    writeFile("game/Case.txt", "kept");
    common::CompareManifest cm;
    cm.New = {entry("empty.txt", 0)};
    cm.DiffNew = {entry("data/a.pak", 5)};
    cm.DeleteOld = {entry("old.bin", 3), entry("case.txt", 4)};

    cleanFiles(cm);

    EXPECT_EQ(readGameFile("data/a.pak"), "new a");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(game + "/empty.txt")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(game + "/old.bin")));
    EXPECT_EQ(readGameFile("Case.txt"), "kept");
}

TEST_F(FinalMoveTest, AnEmptyStagedFileOfANonEmptyEntryIsNeverMovedAndEndsTheRunWith205)
{
    writeFile("stage/data/a.pak", "");
    writeFile("game/data/a.pak", "old a");
    run->psm->StoreDownloadedFile("data/a.pak", true);
    run->psm->StoreDownloadingFile2Offset("data/a.pak", 10);
    common::CompareManifest cm;
    cm.DiffNew = {entry("data/a.pak", 10)};

    try {
        cleanFiles(cm);
        FAIL() << "the final move went on";
    } catch (const base::Exception &e) {
        EXPECT_EQ(e.Code, 205);
        EXPECT_NE(e.Msg.find("final move download file"), std::string::npos) << e.Msg;
        EXPECT_NE(e.Msg.find("0 != 10"), std::string::npos) << e.Msg;
    }
    EXPECT_EQ(readGameFile("data/a.pak"), "old a");

    // The saved patch state makes the next run build the file again.
    run->psm->close();
    EngineSettings nextSettings;
    RunState next(Context::background(), root, nextSettings, Clock::real());
    EXPECT_FALSE(next.psm->IsFileDownloaded("data/a.pak"));
    EXPECT_FALSE(next.psm->LoadDownloadingFile2Offset("data/a.pak").has_value());
}

TEST(FinishExit, EndsTheProcessWithZeroTenSecondsAfterTheTrigger)
{
    FakeClock clock;
    std::promise<int> exitCode;
    std::future<int> exited = exitCode.get_future();
    FinishExit finish(clock, std::chrono::seconds(10), [&](int code) { exitCode.set_value(code); });
    finish.triggerFinishExit();
    finish.triggerFinishExit();
    ASSERT_TRUE(clock.waitForTimers(1));
    clock.advance(std::chrono::seconds(9));
    EXPECT_EQ(exited.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    clock.advance(std::chrono::seconds(1));
    ASSERT_EQ(exited.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(exited.get(), 0);
}

} // namespace
} // namespace fetchrelay::download
