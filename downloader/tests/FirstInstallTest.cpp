// A first install by the real program: the scripted client starts fetchrelay with signed
// arguments over the real channel, the local server answers the service and serves the content.
#include "QtPrinters.h"
#include "testsupport/FetchrelayRun.h"
#include "testsupport/InstallChecks.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <map>
#include <optional>

using namespace std::chrono_literals;

namespace {

using fetchrelay::testsupport::FetchrelayRun;
using fetchrelay::testsupport::FetchrelayTest;
using fetchrelay::testsupport::kRelayContent;
using fetchrelay::testsupport::kVersionA;
using fetchrelay::testsupport::statesInPhaseOrder;
using fetchrelay::testsupport::treeOf;

class FirstInstallTest : public FetchrelayTest
{
protected:
    void SetUp() override
    {
        FetchrelayTest::SetUp();
        content = server.generateContent(QStringLiteral("update"));
    }

    DevServer::Content content;
};

TEST_F(FirstInstallTest, InstallsVersionAAndEndsOnCancel)
{
    FetchrelayRun run(launchOptions(kVersionA));
    ASSERT_TRUE(run.started());

    ASSERT_TRUE(run.client().waitForCode(8, 120s)) << "no state 8";
    const auto codes = run.codes();
    EXPECT_TRUE(statesInPhaseOrder(codes.states, {2, 3, 4, 8}))
        << ::testing::PrintToString(codes.states);
    EXPECT_EQ(codes.events, (std::vector<int>{2001, 2002, 2005, 2006}));
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kRelayContent, kVersionA)));

    EXPECT_EQ(run.cancel(kRelayContent), 0);
}

// With verification on, a held head and a held chunk: the held phases are seen while held, the
// states come in phase order, the verifier checks every built file, and only the manifests and
// the app state stay in storage.
TEST_F(FirstInstallTest, AVerifiedInstallPassesEveryPhaseAndLeavesOnlyTheManifestsAndTheAppState)
{
    DevServer::ServiceSwitches switches;
    switches.diskVerifyOpen = true;
    server.setServiceSwitches(int(kRelayContent), switches);
    const QString head = content.headObject(int(kRelayContent), kVersionA,
                                            QStringLiteral("data/large.pak"));
    server.holdObject(head, QStringLiteral("head"), -1);
    const QStringList chunks
        = content.chunkObjects(int(kRelayContent), kVersionA, QStringLiteral("data/medium.pak"));
    ASSERT_FALSE(chunks.isEmpty());
    server.holdObject(chunks.last(), QStringLiteral("chunk"), -1);

    FetchrelayRun run(launchOptions(kVersionA));
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(server.waitHeld(QStringLiteral("head")));
    ASSERT_TRUE(run.client().waitForCode(3, 60s)) << "no state 3 while a head is held";
    server.release(QStringLiteral("head"));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("chunk")));
    ASSERT_TRUE(run.client().waitForCode(4, 60s)) << "no state 4 while a chunk is held";
    server.release(QStringLiteral("chunk"));
    ASSERT_TRUE(run.client().waitForCode(8, 120s)) << "no state 8";

    const auto codes = run.codes();
    EXPECT_TRUE(statesInPhaseOrder(codes.states, {2, 3, 4, 11, 8}))
        << ::testing::PrintToString(codes.states);
    EXPECT_EQ(codes.events, (std::vector<int>{2001, 2002, 2005, 2006}));
    EXPECT_EQ(codes.failures, std::vector<int>{});
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kRelayContent, kVersionA)));
    EXPECT_EQ(run.cancel(kRelayContent), 0);

    const QString storage = path("game/.dlstorage");
    QFile log(storage + "/downloading/download.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logText = log.readAll();
    for (const char *line : {"set global verify open: true", "[verify] verify success",
                             "[verify] all file finish, exit verify"})
        EXPECT_TRUE(logText.contains(line)) << line;
    EXPECT_FALSE(logText.contains("[verify] handle verify hash not match"));

    EXPECT_EQ(QDir(storage + "/depotcache").entryList(QDir::Files),
              QStringList{QStringLiteral("31_3101.manifest")});
    QStringList left = QDir(storage + "/downloading").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left.removeAll(QStringLiteral("download.log"));
    left.removeAll(QStringLiteral("download_old.log"));
    EXPECT_EQ(left, QStringList{QStringLiteral("31_app.state")})
        << "no stage, chunk or patch file is left";

    QFile appState(storage + "/downloading/31_app.state");
    ASSERT_TRUE(appState.open(QIODevice::ReadOnly));
    EXPECT_EQ(appState.readAll().toStdString(), R"({
    "Name": "",
    "AppId": "31",
    "HelvoMode": 0,
    "DiskVerifyMode": 0,
    "DownloadConfig": null,
    "installed_contents": {
        "31": {
            "AppContentId": "31",
            "DownloadableId": "3101",
            "Version": "A",
            "DLCs": null,
            "UseCompatibleGzip": false,
            "Mode": 0,
            "RepairFiles": null
        }
    },
    "staged_contents": {},
    "StateFlag": 8
})");
}

// A first install of many small files: more files than the build workers of the small-file
// group, each in chunks of its own.
class ManySmallFilesTest : public FetchrelayTest
{
protected:
    static constexpr int kFiles = 240;

    void SetUp() override
    {
        FetchrelayTest::SetUp();
        QJsonArray files{QJsonObject{{"name", "small"}, {"dir", true}}};
        for (int i = 0; i < kFiles; ++i)
            files.append(QJsonObject{{"name", QStringLiteral("small/f%1.bin").arg(i)},
                                     {"size", 1000 + 37 * i}});
        DevServer::ContentRequest request;
        request.description = QJsonObject{
            {"content_id", kRelayContent},
            {"app_id", kRelayContent},
            {"seed", 7},
            {"block_length", 4096},
            {"blocks_per_chunk", 1},
            {"versions", QJsonArray{QJsonObject{
                             {"version", kVersionA}, {"downloadable_id", 3101}, {"files", files}}}}};
        content = server.generateContent(request);
    }

    // The process's threads now, by name; none when it is gone.
    static std::map<QByteArray, int> threadsOf(qint64 pid)
    {
        std::map<QByteArray, int> threads;
        const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
        for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks + QLatin1Char('/') + task + QStringLiteral("/comm"));
            // The file reports no size, so it is read whole rather than up to its end.
            if (comm.open(QIODevice::ReadOnly))
                ++threads[comm.readAll().trimmed()];
        }
        return threads;
    }

    // The threads that run something: all but those whose task ended ("idle"), which wait a
    // while for the next task or are on their way out.
    static int busyThreads(const std::map<QByteArray, int> &threads)
    {
        int busy = 0;
        for (const auto &[name, count] : threads)
            busy += name == "idle" ? 0 : count;
        return busy;
    }

    // The downloader sizes its fetch threads and build workers by the processors it may run on,
    // and so the connections it opens: it runs on two of this process's, whatever the machine.
    class TwoProcessors
    {
    public:
        TwoProcessors()
        {
            CPU_ZERO(&m_saved);
            sched_getaffinity(0, sizeof m_saved, &m_saved);
            cpu_set_t two;
            CPU_ZERO(&two);
            for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
                if (CPU_ISSET(cpu, &m_saved)) {
                    CPU_SET(cpu, &two);
                    ++taken;
                }
            }
            m_count = CPU_COUNT(&two);
            sched_setaffinity(0, sizeof two, &two);
        }
        ~TwoProcessors() { sched_setaffinity(0, sizeof m_saved, &m_saved); }
        int count() const { return m_count; }

    private:
        cpu_set_t m_saved;
        int m_count = 0;
    };

    DevServer::Content content;
};

// Every chunk is held until as many builds as can run at once wait for theirs, then released: the
// threads at work, sampled over the whole run, stay within a few per processor, not one or more
// per build worker and connection (idle ones are the task threads' own, a few at most), and the objects travel over far fewer connections than there are.
TEST_F(ManySmallFilesTest, RunsOnBoundedThreadsAndReusesConnections)
{
    for (int i = 0; i < kFiles; ++i) {
        const QStringList chunks = content.chunkObjects(
            int(kRelayContent), kVersionA, QStringLiteral("small/f%1.bin").arg(i));
        ASSERT_FALSE(chunks.isEmpty());
        for (const QString &chunk : chunks)
            server.holdObject(chunk, QStringLiteral("chunks"), -1);
    }
    const qint64 acceptedBefore = server.connectionsAccepted(server.httpPort());

    std::optional<TwoProcessors> processors(std::in_place);
    const int cores = processors->count();
    FetchrelayRun run(launchOptions(kVersionA));
    processors.reset();
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(server.waitHeld(QStringLiteral("chunks"), 4));
    std::map<QByteArray, int> peak = threadsOf(run.pid());
    server.release(QStringLiteral("chunks"));
    const bool done = QTest::qWaitFor(
        [&] {
            std::map<QByteArray, int> now = threadsOf(run.pid());
            if (busyThreads(now) > busyThreads(peak))
                peak = std::move(now);
            const std::vector<int> states = run.codes().states;
            return std::find(states.begin(), states.end(), 8) != states.end();
        },
        120000);
    ASSERT_TRUE(done) << "no state 8";
    EXPECT_EQ(treeOf(path("game")), treeOf(content.tree(kRelayContent, kVersionA)));

    // Eight per processor for the fetches, the builds and their syncs, and the tasks of the
    // process and of the run (channel, heartbeat, forwarders, readers, dispatcher) besides.
    constexpr int kOwnTasks = 20;
    const int peakThreads = busyThreads(peak);
    EXPECT_GT(peakThreads, 0);
    EXPECT_LE(peakThreads, 8 * cores + kOwnTasks)
        << peakThreads << " threads on " << cores << " processors: "
        << ::testing::PrintToString(peak);
    const DevServer::CdnCounters counters = server.cdnCounters();
    const qint64 objects
        = counters.manifests.requests + counters.heads.requests + counters.chunks.requests;
    const qint64 connections = server.connectionsAccepted(server.httpPort()) - acceptedBefore;
    EXPECT_GE(objects, 2 * kFiles);
    EXPECT_GT(connections, 0);
    EXPECT_LE(connections * 4, objects) << connections << " connections for " << objects
                                        << " objects";
    EXPECT_EQ(run.cancel(kRelayContent), 0);
}

} // namespace
