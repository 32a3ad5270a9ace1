#include "DiskSpace.h"
#include "WorkerGroups.h"

#include "DownloadState.h"
#include "PatchState.h"
#include "RunState.h"

#include "PassThroughFileSystem.h"
#include "QtPrinters.h"
#include "QueueDownloader.h"
#include "Sandbox.h"
#include "base/ErrorCollector.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace fetchrelay::download {
namespace {

using GroupList = std::vector<WorkerGroupConfig>;

TEST(WorkerGroupsTest, TheJobAndTheDiskChooseGroupsBuffersTimeoutsAndChunkConnections)
{
    struct Case
    {
        const char *name;
        bool direct, isSSD;
        GroupList groups;
        std::vector<std::int64_t> buffers;
        FetchTimeouts timeouts;
        int chunkConnections;
    };
    const FetchTimeouts directTimeouts{10, 10, 60, 180};
    const std::vector<Case> cases = {
        {"first download, SSD",
         true,
         true,
         {{10239, 200, 1}, {1048575, 60, 1}, {1073741824, 12, 1}},
         {1 * MiB, 2 * MiB},
         directTimeouts,
         45},
        {"first download, HDD",
         true,
         false,
         {{10239, 150, 1}, {5242879, 6, 1}, {1073741824, 2, 6}},
         {1 * MiB, 36 * MiB},
         directTimeouts,
         45},
        {"update, SSD", false, true, {{6291456, 1, 16}}, {2 * MiB, 8 * MiB}, FetchTimeouts{}, 45},
        {"update, HDD", false, false, {{6291456, 1, 16}}, {64 * MiB}, FetchTimeouts{}, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EngineSettings settings;
        settings.isSSD = c.isSSD;
        setDirectBuildMode(settings, c.direct);
        const BuildTuningPtr tuning = settings.tuning();
        EXPECT_EQ(settings.DirectBuildMode.load(), c.direct);
        EXPECT_EQ(tuning->groups, c.groups);
        EXPECT_EQ(tuning->flushBufferSizes, c.buffers);
        EXPECT_EQ(tuning->timeouts, c.timeouts);
        EXPECT_EQ(tuning->chunkDownloadWorkerNum, c.chunkConnections);
        const downloader::QueueSettings &fetch = downloader::queueSettings();
        EXPECT_EQ(FetchTimeouts({fetch.SingleReadTimeoutMin, fetch.SingleReadTimeoutInc,
                                 fetch.SingleReadTimeoutMax, fetch.DownloadTimeoutSeconds}),
                  c.timeouts);
    }
}

TEST(WorkerGroupsTest, AFileGoesToTheFirstGroupThatHoldsItsStageSizeElseToTheLast)
{
    EngineSettings settings;
    setDirectBuildMode(settings, true);
    const BuildTuningPtr tuning = settings.tuning();
    const std::vector<std::pair<std::int64_t, std::size_t>> cases
        = {{1024, 0}, {10239, 0}, {10240, 1}, {1048575, 1}, {1048576, 2}, {GiB, 2}, {GiB + 1, 2}};
    for (const auto &[size, group] : cases) {
        SCOPED_TRACE(size);
        EXPECT_EQ(tuning->groupIndexFor(size), group);
    }
}

TEST(WorkerGroupsTest, AdjustmentsAfterTheHeadStepLastOneRunAndNeverChangeASnapshotInUse)
{
    struct Case
    {
        const char *name;
        bool direct, isSSD;
        GroupList adjusted;
    };
    const std::vector<Case> cases = {
        {"update, SSD: two workers, then the library's connections",
         false,
         true,
         {{6291456, 2, 10}}},
        {"update, HDD: one worker whatever the room", false, false, {{6291456, 1, 10}}},
        {"first download: one group of the library's tasks", true, true, {{1073741824, 10, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EngineSettings settings;
        settings.isSSD = c.isSSD;
        setDirectBuildMode(settings, c.direct);
        const BuildTuningPtr run = settings.tuning();
        const GroupList atStart = run->groups;

        setMultiBuildWorkerInUpdate(settings);
        setHelvoBuildWorker(settings, 10);
        EXPECT_EQ(settings.tuning()->groups, c.adjusted);
        EXPECT_EQ(run->groups, atStart) << "a task keeps the snapshot it was given";

        setDirectBuildMode(settings, c.direct);
        EXPECT_EQ(settings.tuning()->groups, atStart) << "the next run starts afresh";
    }
}

// The volume's free bytes as the test sets them; a negative value fails the query.
class FreeSpace final : public PassThroughFileSystem
{
public:
    Result<common::DiskSize> diskSize(const std::string &) override
    {
        if (free < 0)
            return Error("statfs: not available", EIO);
        return common::DiskSize{std::uint64_t(free) * 2, std::uint64_t(free)};
    }
    std::int64_t free = 1000 * GiB;
};

// A run's check: its comparison, patch state and download state, and a volume with chosen free
// bytes.
class DiskSpaceTest : public SandboxTest
{
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(path("game"))); }
    void add(std::int64_t stageSize, std::vector<common::Manifest> &list)
    {
        common::Manifest file;
        file.Name = "data/f" + std::to_string(cm.New.size() + cm.DiffNew.size());
        file.StageSize = stageSize;
        list.push_back(file);
    }
    void setChunks(std::int64_t toDownload, std::int64_t downloaded)
    {
        psm->state().ByteToDownload = toDownload;
        psm->state().DownloadedChunk.Store("c0", downloaded);
    }
    bool check() { return checkDiskSizeEnough(cm, services); }

    EngineSettings settings;
    FakeClock clock;
    RunState run{Context::background(), path().toStdString(), settings, clock};
    DownloadState &state = *run.state;
    std::shared_ptr<PatchStateManager> psm = run.psm;
    FreeSpace fs;
    common::FileOperator ops{fs, clock};
    common::CompareManifest cm;
    DiskSpaceServices services{
        settings, state, *psm, path("game").toStdString(), path("stage").toStdString(), ops};
    LogCapture log;
};

TEST_F(DiskSpaceTest, TheNeedCountsWhatTheRestOfTheJobWrites)
{
    struct Case
    {
        const char *name;
        bool direct;
        bool resumed;
        std::int64_t need;
    };
    // 100 files of 1,000 to 100,000 bytes (5,050,000 in all), half new and half changed; chunks
    // of 1,000,000 bytes, 300,000 of them on disk.
    const std::vector<Case> cases = {
        {"update: the one largest file, the chunks left and a 150th", false, false,
         100000 + 700000 + 5050000 / 150},
        {"first download: every file and a 150th", true, false, 5050000 + 5050000 / 150},
        {"resumed update: only the chunks left", false, true, 700000},
        {"resumed first download: nothing", true, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cm = {};
        for (int i = 1; i <= 100; ++i)
            add(i * 1000, i % 2 ? cm.New : cm.DiffNew);
        setChunks(1000000, 300000);
        if (c.resumed) {
            for (const common::Manifest &file : cm.New)
                psm->StoreDownloadingFile2Offset(file.Name, 10);
            for (const common::Manifest &file : cm.DiffNew)
                psm->StoreDownloadedFile(file.Name, true);
        }
        setDirectBuildMode(settings, c.direct);
        check();
        EXPECT_EQ(settings.currentNeedDiskSize.load(), c.need);
        EXPECT_TRUE(log.contains("Need size: " + std::to_string(c.need)
                                 + " Available size: " + std::to_string(fs.free)
                                 + " Already staged size: 0 Left download size: 700000"));
        for (const common::Manifest &file : cm.New)
            psm->DeleteDownloadingFile2Offset(file.Name);
        for (const common::Manifest &file : cm.DiffNew)
            psm->DeleteDownloadedFile(file.Name);
    }
}

TEST_F(DiskSpaceTest, AnUpdateBuildsTwoFilesAtOnceOnlyWithRoomBeyondTheSecondLargestFile)
{
    for (const auto &[second, twoWorkers] : {std::pair{4 * GiB, true}, std::pair{6 * GiB, false}}) {
        SCOPED_TRACE(second / GiB);
        cm = {};
        add(10 * GiB, cm.DiffNew);
        add(second, cm.New);
        setDirectBuildMode(settings, false);
        const std::int64_t need = 10 * GiB + (10 * GiB + second) / 150;
        fs.free = need + 25 * GiB;
        EXPECT_EQ(check(), twoWorkers);
        EXPECT_EQ(settings.currentNeedDiskSize.load(), need);
    }
}

TEST_F(DiskSpaceTest, TooLittleRoomSetsState7ThenFailsWith206AndTheNeed)
{
    setDirectBuildMode(settings, true);
    add(150000, cm.New);
    const std::int64_t need = 151000;
    struct Case
    {
        const char *name;
        std::int64_t free;
        std::optional<std::int64_t> stagedFile; // the stage entry is a file of this size
        bool stagedFolder;
        bool enough;
    };
    const std::vector<Case> cases = {
        {"exactly the need", need, {}, false, true},
        {"one byte short", need - 1, {}, false, false},
        {"the free-space query fails", -1, {}, false, false},
        {"a stage entry that is a file counts", need - 10, 10, false, true},
        {"a stage folder counts nothing", need - 1, {}, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(path("stage")).removeRecursively();
        QFile::remove(path("stage"));
        if (c.stagedFile)
            writeFile("stage", QByteArray(int(*c.stagedFile), 'x'));
        if (c.stagedFolder) {
            ASSERT_TRUE(QDir().mkpath(path("stage/data")));
        }
        fs.free = c.free;
        state.UpdateStateFlag(3);
        if (c.enough) {
            EXPECT_NO_THROW(check());
            EXPECT_EQ(state.StateFlags(), 3);
            continue;
        }
        try {
            check();
            ADD_FAILURE() << "no failure";
        } catch (const base::Exception &e) {
            EXPECT_EQ(e.Code, 206);
            EXPECT_EQ(e.Msg, "{\"NeedSpaceSize\":" + std::to_string(need) + "}");
        }
        EXPECT_EQ(state.StateFlags(), 7);
        EXPECT_EQ(settings.currentNeedDiskSize.load(), need);
    }
}

} // namespace
} // namespace fetchrelay::download
