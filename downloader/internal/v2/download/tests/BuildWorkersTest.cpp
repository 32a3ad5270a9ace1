#include "BuildWorkers.h"

#include "ManifestEntries.h"
#include "RunState.h"

#include "base/ErrorCollector.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>

namespace fetchrelay::download {
namespace {

// The build step: records which pool built each file with which key; the files in `held` build
// until the run is cancelled, and then until `released` returns.
class FakeBuild
{
public:
    struct Built
    {
        std::string pool; // the pool's name without its id
        std::string key;
        std::string entryName;
    };

    explicit FakeBuild(std::set<std::string> held = {}, std::function<void()> released = {})
        : m_held(std::move(held))
        , m_released(std::move(released))
    {}

    bool operator()(const ContextPtr &ctx, const BuildFileTask &task)
    {
        const std::string &path = task.record.New.Path;
        const std::string &pool = task.pool->NameWithId();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_started[path] = Built{pool.substr(0, pool.rfind('-')), task.aesKey, task.entry.Name};
            m_changed.notify_all();
        }
        if (m_held.count(path)) {
            ctx->wait();
            if (m_released)
                m_released();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_finished;
        return !ctx->done();
    }

    std::map<std::string, Built> started() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_started;
    }
    int finished() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finished;
    }
    bool waitStarted(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20),
                                  [&] { return m_started.size() >= count; });
    }

private:
    const std::set<std::string> m_held;
    const std::function<void()> m_released;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, Built> m_started;
    int m_finished = 0;
};

// A run's build phase: the target's entries, the key map and the run's state; the test plays the
// head-group reader.
class BuildWorkersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::tie(ctx, cancel) = WithCancel(Context::background());
        base::SetCurrentContext(ctx, cancel);
        run = std::make_unique<RunState>(ctx, std::getenv("HOME"), settings, stateClock);
        useGroups(threeGroups);
        file("small.bin", 10239);
        file("edge.bin", 10240);
        file("huge.bin", 1073741825);
        file("data/a.pak", 5);
        pathToAesKey["data/a.pak"] = "sub-key";
    }
    void TearDown() override
    {
        cancel();
        run->psm->close();
        base::UnsetCurrentContext();
    }

    void useGroups(std::vector<WorkerGroupConfig> groups)
    {
        BuildTuning tuning;
        tuning.groups = std::move(groups);
        settings.setTuning(std::move(tuning));
    }
    void file(const std::string &name, std::int64_t stageSize)
    {
        common::Manifest entry;
        entry.Name = name;
        entry.StageSize = stageSize;
        manifest[name] = entry;
    }
    BuildWorkerServices services(FakeBuild &build)
    {
        index = indexOf(manifest);
        return BuildWorkerServices{settings,     *run->state,  run->psm,        index,
                                   "target-key", pathToAesKey, std::ref(build), monitorClock};
    }
    // A closed queue of the records of `paths`, as the reader leaves it after the last one.
    // The records of `paths`, in a queue that is closed after them unless `keepOpen`.
    static std::shared_ptr<HeadGroupQueue> records(const std::vector<std::string> &paths,
                                                   bool keepOpen = false)
    {
        auto queue = std::make_shared<HeadGroupQueue>(paths.size());
        for (const std::string &path : paths) {
            auto record = std::make_shared<HeadGroupBrief>();
            record->New.Path = path;
            record->DownloadSize = 7;
            record->CopySize = 3;
            EXPECT_TRUE(queue->push(Context::background(), record));
        }
        if (!keepOpen)
            queue->close();
        return queue;
    }

    const std::vector<WorkerGroupConfig> threeGroups{
        {10239, 2, 1}, {1048575, 1, 1}, {1073741824, 1, 2}};
    LogCapture log;
    FakeClock stateClock;
    FakeClock monitorClock;
    EngineSettings settings;
    ContextPtr ctx;
    CancelFunc cancel;
    std::unique_ptr<RunState> run;
    std::map<std::string, common::Manifest> manifest;
    ManifestIndex index;
    std::map<std::string, std::string> pathToAesKey;
};

TEST_F(BuildWorkersTest, EachFileGoesToTheFirstGroupThatHoldsItsSizeElseTheLast)
{
    struct Case
    {
        const char *name;
        std::vector<WorkerGroupConfig> groups;
        std::map<std::string, std::string> pools;
    };
    const std::vector<Case> cases = {
        {"three groups",
         threeGroups,
         {{"small.bin", "build-dl-0"},
          {"edge.bin", "build-dl-1"},
          {"huge.bin", "build-dl-2"},
          {"data\\a.pak", "build-dl-0"}}},
        {"one group",
         {{6291456, 1, 16}},
         {{"small.bin", "build-dl-0"},
          {"edge.bin", "build-dl-0"},
          {"huge.bin", "build-dl-0"},
          {"data\\a.pak", "build-dl-0"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useGroups(c.groups);
        FakeBuild build;
        Download(ctx, services(build),
                 *records({"small.bin", "edge.bin", "huge.bin", "data\\a.pak"}));

        const std::map<std::string, FakeBuild::Built> started = build.started();
        ASSERT_EQ(c.pools.size(), started.size());
        for (const auto &[path, pool] : c.pools) {
            SCOPED_TRACE(path);
            EXPECT_EQ(pool, started.at(path).pool);
        }
    }
    EXPECT_FALSE(ctx->done());
    EXPECT_FALSE(log.contains("download canceled，close build worker monitor"));
    EXPECT_TRUE(log.contains("download worker dispatch routine completed, exit"));
}

TEST_F(BuildWorkersTest, TheBuildGetsTheEntryOfTheHeadPathAndTheFilesKey)
{
    FakeBuild build;
    Download(ctx, services(build), *records({"small.bin", "data\\a.pak"}));

    const std::map<std::string, FakeBuild::Built> started = build.started();
    ASSERT_EQ(2u, started.size());
    EXPECT_EQ("small.bin", started.at("small.bin").entryName);
    EXPECT_EQ("target-key", started.at("small.bin").key);
    EXPECT_EQ("data/a.pak", started.at("data\\a.pak").entryName);
    EXPECT_EQ("sub-key", started.at("data\\a.pak").key);
    EXPECT_TRUE(log.contains(", complete handle file: data\\a.pak"));
    EXPECT_TRUE(log.contains("start handle file: small.bin, download size: 7, copy size: 3, "
                             "compress method: 0"));
}

TEST_F(BuildWorkersTest, AFileTheStateListsAsDownloadedIsNotDispatched)
{
    run->psm->StoreDownloadedFile("data/a.pak", true);
    FakeBuild build;
    Download(ctx, services(build), *records({"data\\a.pak", "small.bin"}));

    const std::map<std::string, FakeBuild::Built> started = build.started();
    EXPECT_EQ(1u, started.size());
    EXPECT_EQ(1u, started.count("small.bin"));
    EXPECT_FALSE(log.contains("handle file: data\\a.pak"));
}

TEST_F(BuildWorkersTest, AFileWithoutManifestEntryGoesToTheLastGroupAndFailsTheRunWith100)
{
    FakeBuild build;
    Download(ctx, services(build), *records({"ghost.bin"}));

    EXPECT_TRUE(build.started().empty());
    EXPECT_TRUE(log.contains("not found manifest when download: ghost.bin"));
    const std::vector<std::string> lines = log.lines();
    const auto startLine = std::find_if(lines.begin(), lines.end(), [](const std::string &line) {
        return line.find("start handle file: ghost.bin") != std::string::npos;
    });
    ASSERT_NE(lines.end(), startLine);
    EXPECT_NE(std::string::npos, startLine->find("[worker] [2-"));
    EXPECT_TRUE(log.contains("panic log entry, send runtime error"));
    EXPECT_TRUE(ctx->done());
}

// The only worker builds the first file until the run is cancelled and the dispatcher is done, so
// the dispatcher waits to hand over the second one.
TEST_F(BuildWorkersTest, CancellingWhileTheDispatcherWaitsDropsTheWaitingRecords)
{
    useGroups({{1073741824, 1, 1}});
    FakeBuild build({"small.bin"}, [this] {
        EXPECT_TRUE(log.waitFor("download worker dispatch routine completed, exit"));
    });
    std::shared_ptr<HeadGroupQueue> queue = records({"small.bin", "edge.bin", "huge.bin"});
    int finishedWhenReturned = -1;
    std::thread download([&] {
        Download(ctx, services(build), *queue);
        finishedWhenReturned = build.finished();
    });
    ASSERT_TRUE(build.waitStarted(1));
    cancel();
    download.join();

    EXPECT_EQ(1, finishedWhenReturned);
    EXPECT_EQ(1u, build.started().size());
    EXPECT_EQ(1u, log.count("download head dispatch canceled edge.bin"));
    EXPECT_EQ(1u, log.count("download head dispatch canceled huge.bin"));
    EXPECT_TRUE(log.contains(", cancel handle file: small.bin"));
    EXPECT_TRUE(log.contains("all head group already read or pause, start close download worker"));
    EXPECT_TRUE(log.contains("download canceled，close build worker monitor"));
}

// Every 3 seconds the monitor logs the groups its run started with, also after a new run
// installed other groups. The head-group queue stays open, so that no worker ends before the
// tick.
TEST_F(BuildWorkersTest, TheMonitorLogsTheLoadOfItsOwnRunsGroups)
{
    useGroups({{10239, 2, 1}, {1073741824, 1, 4}});
    FakeBuild build({"small.bin"});
    std::shared_ptr<HeadGroupQueue> queue = records({"small.bin"}, true);
    std::thread download([&] { Download(ctx, services(build), *queue); });
    ASSERT_TRUE(build.waitStarted(1));
    useGroups({{5, 9, 9}});

    ASSERT_TRUE(monitorClock.waitForTimers(1));
    monitorClock.advance(std::chrono::seconds(3));
    EXPECT_TRUE(log.waitFor("[worker-monitor][0] max size: 10239, worker num: 2/2, handling "
                            "count: 1, per download worker num: 1"));
    EXPECT_TRUE(log.waitFor("[worker-monitor][1] max size: 1073741824, worker num: 1/1, handling "
                            "count: 0, per download worker num: 4"));
    EXPECT_FALSE(log.contains("max size: 5,"));

    cancel();
    queue->close();
    download.join();
    EXPECT_TRUE(log.contains("download canceled，close build worker monitor"));
}

TEST_F(BuildWorkersTest, TheVerifyRetryWorkerRebuildsWhatIsNotDownloaded)
{
    run->psm->StoreDownloadedFile("small.bin", true);
    FakeBuild build;
    VerifyRetryDownloadWorker(ctx, services(build), *records({"small.bin", "data\\a.pak"}));

    const std::map<std::string, FakeBuild::Built> started = build.started();
    ASSERT_EQ(1u, started.size());
    EXPECT_EQ("verify-retry", started.at("data\\a.pak").pool);
    EXPECT_EQ("sub-key", started.at("data\\a.pak").key);
    EXPECT_TRUE(log.contains(", complete file handle: data\\a.pak"));
    EXPECT_TRUE(log.contains("[verify-retry-worker] [0-"));
    EXPECT_FALSE(ctx->done());
}

TEST_F(BuildWorkersTest, AVerifyRetryWithoutManifestEntryFailsTheRunWith100)
{
    FakeBuild build;
    VerifyRetryDownloadWorker(ctx, services(build), *records({"ghost.bin", "small.bin"}));

    EXPECT_TRUE(build.started().empty());
    EXPECT_TRUE(log.contains("not found manifest when verify retry download: ghost.bin"));
    EXPECT_TRUE(log.contains("panic log entry, send runtime error"));
    EXPECT_TRUE(ctx->done());
}

} // namespace
} // namespace fetchrelay::download
