// The download worker: the commands it sends the acceleration library (the stand-in over real
// HTTP against the local platform server), the blocks and messages it makes of the library's
// callbacks, its speed samples and limits, and the network retry.
#include "EditionLists.h"
#include "worker/WorkerDownload.h"

#include "DevServer.h"
#include "Installed.h"
#include "LauncherConfig.h"
#include "LauncherHost.h"
#include "ServiceSettings.h"
#include "TestFiles.h"
#include "utils/PipelineTiming.h"
#include "worker/DlTaskList.h"
#include "worker/DownloadBlock.h"

#include "VarskHelvo/VarskHelvoStub.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <random>
#include <thread>

namespace {

using json = nlohmann::json;
using Messages = std::vector<WorkerMessage>;

constexpr qint64 MiB = 1048576;

bool has(const Messages &messages, int code, const QString &msg = QStringLiteral("*"))
{
    return std::any_of(messages.begin(), messages.end(), [&](const WorkerMessage &m) {
        return m.code == code && (msg == QLatin1String("*") || m.msg == msg);
    });
}

std::ptrdiff_t indexOf(const Messages &messages, int code, const QString &msg = QStringLiteral("*"))
{
    const auto it = std::find_if(messages.begin(), messages.end(), [&](const WorkerMessage &m) {
        return m.code == code && (msg == QLatin1String("*") || m.msg == msg);
    });
    return it == messages.end() ? -1 : it - messages.begin();
}

// The library's commands, parsed, with the given method.
std::vector<json> commands(const char *method)
{
    std::vector<json> found;
    for (const std::string &text : VarskHelvo::stubCommands()) {
        json command = json::parse(text);
        if (command["methodId"] == method)
            found.push_back(std::move(command));
    }
    return found;
}

class LimitHost : public LauncherHost
{
public:
    bool limitDownloadSpeed() override { return true; }
    int limitDownloadSpeedValue() override { return 4000; }
};

// The worker alone, its callbacks driven by the test with a fake clock.
class WorkerDownloadCallbacks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VarskHelvo::stubReset();
        worker.setBlockList(&blocks, &blockLock);
        worker.setClock([this] { return nowMs; });
    }

    void TearDown() override
    {
        VarskHelvo::stubReset();
        Installed<LauncherHost>::set(nullptr);
        qDeleteAll(blocks);
    }

    void progress(qint64 atMs, qint64 bytes, qint64 speed, qint64 size = 100 * MiB)
    {
        nowMs = atMs;
        worker.onProgress(json{{"speed", speed}, {"bytes", bytes}, {"size", size}}.dump().c_str());
    }

    void finish(const json &report, const void *data = nullptr)
    {
        worker.onFinish(report.dump().c_str(), data);
    }

    static json end(bool finished, int code)
    {
        return {{"type", "job"}, {"filename", "__DOWNLOAD_END__"}, {"finished", finished},
                {"code", code},  {"error", ""}};
    }

    Messages drain()
    {
        Messages messages;
        WorkerMessage message;
        while (worker.takeMessage(message))
            messages.push_back(message);
        return messages;
    }

    QStringList texts()
    {
        QStringList all;
        for (QString text = worker.takeSpeedText(); !text.isEmpty(); text = worker.takeSpeedText())
            all << text;
        return all;
    }

    QList<DownloadBlock *> blocks;
    QMutex blockLock;
    qint64 nowMs = 0;
    WorkerDownload worker{0};
};

TEST(WorkerDownloadThreads, LeavesTwoForTheClientAndAsksForAtLeastOne)
{
    const std::vector<std::pair<int, int>> cases = {{1, 1}, {2, 1}, {3, 1}, {4, 2}, {10, 8}, {16, 8}};
    for (const auto &[ideal, threads] : cases)
        EXPECT_EQ(WorkerDownload::threadCount(ideal), threads) << ideal;
}

TEST_F(WorkerDownloadCallbacks, SpeedTextsAverageTheSamplesAndShowTheRemainingTime)
{
    progress(1000, 3 * MiB, 1048575); // the first report of a job takes the library's figure
    progress(2000, 4 * MiB + 1, 0);   // (1048575 + 1048577) / 2
    progress(3000, 5 * MiB + 1, 0);
    EXPECT_EQ(texts(), QStringList({QStringLiteral("LOW_SPEED"),
                                    QStringLiteral("1MB/s|00:01:35"),
                                    QStringLiteral("1MB/s|00:01:34")}));
    worker.onProgress("not json");
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(WorkerDownloadCallbacks, SlowReportsAfterAFastOneAreNotCountedAsOne)
{
    // 3 MiB/s, then a steady 0.5 MiB/s, one report late by a second.
    progress(0, 3 * MiB, 3 * MiB);
    qint64 bytes = 3 * MiB;
    qint64 at = 0;
    for (int i = 0; i < 12; ++i) {
        const qint64 gap = i == 7 ? 2000 : 1000;
        at += gap;
        bytes += MiB / 2 * gap / 1000;
        progress(at, bytes, 0);
    }
    const QStringList all = texts();
    ASSERT_EQ(all.size(), 13);
    for (int i = 5; i < all.size(); ++i)
        EXPECT_EQ(all[i], QStringLiteral("LOW_SPEED")) << i;
}

TEST_F(WorkerDownloadCallbacks, WriterBacklogLimitsTheSpeed)
{
    struct Case
    {
        const char *name;
        bool slow;
        qint64 average;
        bool playerLimit;
        qint64 limit; // -1: left alone
    };
    const Case cases[] = {
        {"slow below 5 MiB/s", true, 5242879, false, -1},
        {"slow at 5 MiB/s", true, 5242880, false, 4194304},
        {"caught up, player limit lower", false, 4000000, true, -1},
        {"caught up, no player limit", false, 4000000, false, 5000000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        worker.setLimit(0); // forgets the samples of the case before
        VarskHelvo::stubReset();
        Installed<LauncherHost>::set(c.playerLimit ? std::make_shared<LimitHost>() : nullptr);
        worker.onWriteSlowLimit(c.slow); // no samples yet: nothing
        progress(0, 0, c.average);
        worker.onWriteSlowLimit(c.slow);
        const Messages messages = drain();
        const auto limits = commands("downloadsetoptions");
        if (c.limit < 0) {
            EXPECT_TRUE(messages.empty());
            EXPECT_TRUE(limits.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].code, WorkerCode::ReportRequest);
            EXPECT_EQ(messages[0].msg, QStringLiteral("WorkerDownload write slow, limit speed:%1").arg(c.limit));
            EXPECT_EQ(messages[0].param, QStringLiteral("LAUNCHER_DOWNLOAD"));
            ASSERT_EQ(limits.size(), 1u);
            EXPECT_EQ(limits[0]["options"]["netlimit"], c.limit);
            worker.onWriteSlowLimit(c.slow); // the limit cleared the samples
            EXPECT_EQ(commands("downloadsetoptions").size(), 1u);
        }
        texts();
    }
}

TEST_F(WorkerDownloadCallbacks, LibraryErrorsAreReportedOncePerCodeUntilTheJobEnds)
{
    const json failed = {{"type", "task"}, {"finished", false}, {"code", 5},
                         {"error", "http status 503"}, {"filepath", "1|0|0"}, {"filebytes", 0}};
    finish(failed);
    finish(failed);
    finish(end(false, 1));
    finish(failed);
    Messages messages = drain();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].code, WorkerCode::ReportRequest);
    EXPECT_EQ(messages[0].msg, QStringLiteral("[Download] Error error_str:http status 503 error_code:5 type:task"));
    EXPECT_EQ(messages[0].param, QStringLiteral("LAUNCHER_ERROR"));
    EXPECT_EQ(messages[0].reason, QStringLiteral("DownloadError"));
    EXPECT_EQ(messages[1].code, WorkerCode::DownloadBadData);
    EXPECT_EQ(messages[2].code, WorkerCode::DownloadJobEnded);
    EXPECT_EQ(messages[2].msg, QStringLiteral("0"));
    EXPECT_EQ(messages[3].code, WorkerCode::ReportRequest);
    EXPECT_TRUE(blocks.isEmpty()) << "a failed task adds no block";
}

// A download state's entry hands the worker a new list while the library's threads still deliver
// blocks; the old list may go right after, so no block may reach it from the hand-over on.
TEST_F(WorkerDownloadCallbacks, NoBlockReachesTheOldListAfterTheHandOver)
{
    constexpr int kBlocks = 2000;
    std::atomic<int> delivered{0};
    std::thread library([&] {
        for (int i = 0; i < kBlocks; ++i) {
            finish({{"type", "task"}, {"finished", true}, {"code", 0}, {"error", ""},
                    {"filepath", "0|" + std::to_string(i) + "|0"}, {"filebytes", 1}},
                   "x");
            delivered.store(i + 1);
        }
    });
    while (delivered.load() < kBlocks / 2)
        QThread::yieldCurrentThread();
    QList<DownloadBlock *> second;
    QMutex secondLock;
    worker.setBlockList(&second, &secondLock);
    int old;
    {
        QMutexLocker locker(&blockLock);
        old = blocks.size();
    }
    library.join();
    worker.setBlockList(&blocks, &blockLock);
    EXPECT_EQ(blocks.size(), old);
    EXPECT_EQ(blocks.size() + second.size(), kBlocks);
    qDeleteAll(second);
}

TEST_F(WorkerDownloadCallbacks, FinishedTasksBecomeBlocksAndJobEventsBecomeMessages)
{
    const QByteArray bytes("abcdef");
    finish({{"type", "task"}, {"finished", true}, {"code", 0}, {"error", ""},
            {"filepath", "2|1|10485760"}, {"filebytes", 6}},
           bytes.constData());
    finish({{"type", "task"}, {"finished", true}, {"code", 0}, {"error", ""},
            {"filepath", "3|0|0"}, {"filebytes", 0}},
           "");
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[0]->data, bytes);
    EXPECT_EQ(std::make_tuple(blocks[0]->piece, blocks[0]->block, blocks[0]->offset),
              std::make_tuple(2, 1, qint64(10485760)));
    EXPECT_EQ(blocks[1]->length(), 0);

    const std::vector<std::pair<const char *, int>> events = {
        {"__DOWNLOAD_PARAMS_ERROR__", WorkerCode::DownloadParameterError},
        {"__DOWNLOAD_CONFIG_ERROR__", WorkerCode::DownloadParameterError},
        {"__DOWNLOAD_STORAGE_ERROR__", WorkerCode::DiskSpaceError},
        {"__DOWNLOAD_NETWORK_LOST__", WorkerCode::NetworkError},
    };
    for (const auto &[name, code] : events) {
        SCOPED_TRACE(name);
        finish({{"type", "job"}, {"filename", name}, {"finished", false}, {"code", 0}, {"error", ""}});
        const Messages messages = drain();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].code, code);
    }
    EXPECT_TRUE(drain().empty());
    finish({{"type", "job"}, {"filename", "__DOWNLOAD_CANCEL__"}, {"finished", false}, {"code", 0}, {"error", ""}});
    EXPECT_TRUE(drain().empty());
}

// The worker against the stand-in and the local platform server.
class WorkerDownloadJob : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start({QStringLiteral("--roles"), QStringLiteral("k204")}))
            << server.errorString().toStdString();
        ServiceSettings::setValue(QStringLiteral("service/caFile"), server.caFile());
        for (const char *key : {"updateBaseUrl", "innerListBaseUrl", "innerPatchBaseUrl",
                                "packageBaseUrl", "reportEndpoint"}) {
            const QString path = key == QLatin1String("packageBaseUrl") ? QStringLiteral("/k204/packages")
                                 : key == QLatin1String("reportEndpoint") ? QStringLiteral("/k204/report")
                                 : key == QLatin1String("updateBaseUrl")  ? QStringLiteral("/k204")
                                                                          : QStringLiteral("/k204inner");
            ServiceSettings::setValue(QStringLiteral("service/k204/") + QLatin1String(key),
                                      server.httpsUrl(path));
        }
        VarskHelvo::stubReset();
        worker = std::make_unique<WorkerDownload>(0);
        worker->setBlockList(&blocks, &blockLock);
        taskList = DlTaskList::path(*LauncherConfig::instanceOf(0));
        QFile::remove(taskList);
    }

    void TearDown() override
    {
        VarskHelvo::stubReset();
        worker.reset();
        qDeleteAll(blocks);
    }

    // Generates the title's content and loads its launcher list into edition 0.
    QString generate()
    {
        const QJsonObject generated =
            server.command({{QStringLiteral("cmd"), QStringLiteral("k204.generate")},
                            {QStringLiteral("cache"), QStringLiteral(ZG_K204_CACHE)},
                            {QStringLiteral("program"), QStringLiteral(ZG_BUSPEER_PATH)}});
        EXPECT_TRUE(generated.value(QStringLiteral("ok")).toBool());
        LauncherConfig *config = LauncherConfig::instanceOf(0);
        EXPECT_TRUE(loadEditionLists(*config));
        config->setDownLoadPath(downloads.path());
        return generated.value(QStringLiteral("folder")).toString();
    }

    // A plain file of `size` random bytes served at the returned address.
    QString servePlain(const QString &name, qint64 size)
    {
        std::mt19937 random(25);
        plain.resize(int(size));
        for (char &c : plain)
            c = char(random());
        writeFile(files.filePath(name), plain);
        return server.servePlainFiles(files.path()).httpsBase + QLatin1Char('/') + name;
    }

    void writeTaskList(QString text)
    {
        text.chop(1);
        writeFile(taskList, text.toLocal8Bit());
    }

    // Takes the worker's messages as the download state does, one per tick of the test's event
    // loop, arming and disarming the retry on 2 and 100, until `done` holds.
    void pump(const std::function<bool()> &done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            ASSERT_LT(clock.elapsed(), 60000) << "no end in sight";
            WorkerMessage message;
            if (!worker->takeMessage(message)) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                QThread::msleep(1);
                continue;
            }
            if (message.code == WorkerCode::NetworkError)
                worker->startRetry();
            else if (message.code == WorkerCode::NetworkRetryEnded)
                worker->stopRetry();
            seen.push_back(message);
        }
    }

    void pumpUntil(int code, const QString &msg = QStringLiteral("*"))
    {
        pump([&] { return has(seen, code, msg); });
    }

    DevServer server;
    QTemporaryDir files;
    QTemporaryDir downloads;
    QByteArray plain;
    QString taskList;
    QList<DownloadBlock *> blocks;
    QMutex blockLock;
    std::unique_ptr<WorkerDownload> worker;
    Messages seen;
};

TEST_F(WorkerDownloadJob, DownloadCommandHasExactlyTheKeysAndTypes)
{
    LauncherConfig::instanceOf(0)->settings().setValue(EditionSettings::Download,
                                                       QStringLiteral("total_piece"), 0);
    writeFile(taskList, {});
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    worker->start();
    pumpUntil(WorkerCode::DownloadJobEnded);
    EXPECT_EQ(seen.back().msg, QStringLiteral("1")) << "an empty list ends finished";
    EXPECT_EQ(worker->status(), WorkerBase::Stopped);

    const auto sent = VarskHelvo::stubCommands();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(json::parse(sent[0]), json::parse(R"({"methodId":"downloadsetoptions","options":{"netlimit":0}})"));
    const json command = json::parse(sent[1]);
    std::vector<std::string> keys;
    for (const auto &item : command.items())
        keys.push_back(item.key());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"callback_interval", "downlist", "downloadid", "logopen",
                                              "methodId", "projectid", "ramlimit", "rammode",
                                              "threadnum", "type"}));
    EXPECT_EQ(command["methodId"], "download");
    EXPECT_EQ(command["projectid"], "k204");
    EXPECT_EQ(command["callback_interval"], "1000");
    EXPECT_EQ(command["type"], "patch");
    EXPECT_EQ(command["rammode"], true);
    EXPECT_EQ(command["logopen"], true);
    ASSERT_TRUE(command["ramlimit"].is_number_integer());
    EXPECT_EQ(command["ramlimit"], 209715200);
    ASSERT_TRUE(command["threadnum"].is_number_integer());
    EXPECT_EQ(command["threadnum"], WorkerDownload::threadCount(QThread::idealThreadCount()));
    ASSERT_TRUE(command["downloadid"].is_string());
    const qint64 id = std::stoll(command["downloadid"].get<std::string>());
    EXPECT_GE(id, before);
    EXPECT_LE(id, QDateTime::currentMSecsSinceEpoch());
    const json &list = command["downlist"];
    EXPECT_EQ(list.size(), 4u);
    EXPECT_EQ(list["filelist"], taskList.toStdString());
    for (const char *key : {"size", "offset", "count"})
        EXPECT_TRUE(list[key].is_number_integer()) << key;
    EXPECT_EQ(list["size"], LauncherConfig::instanceOf(0)->getTotalSize());
    EXPECT_EQ(list["offset"], 0);
    EXPECT_EQ(list["count"], 0);
}

TEST_F(WorkerDownloadJob, PieceOf25MiBArrivesAsThreeBlocks)
{
    const qint64 size = 25 * MiB;
    const QString url = servePlain(QStringLiteral("vorm_1_4.7z"), size);
    QString text;
    ASSERT_EQ(DlTaskList::appendPiece(text, url, 4, size, QJsonArray{}, {}), 3);
    writeTaskList(text);
    worker->start();
    pumpUntil(WorkerCode::DownloadJobEnded);
    EXPECT_EQ(seen.back().msg, QStringLiteral("1"));

    QMutexLocker locker(&blockLock);
    ASSERT_EQ(blocks.size(), 3);
    std::sort(blocks.begin(), blocks.end(),
              [](const DownloadBlock *a, const DownloadBlock *b) { return a->block < b->block; });
    const qint64 offsets[] = {0, 10 * MiB, 20 * MiB};
    const qint64 lengths[] = {10 * MiB, 10 * MiB, 5 * MiB};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(blocks[i]->piece, 4);
        EXPECT_EQ(blocks[i]->block, i);
        EXPECT_EQ(blocks[i]->offset, offsets[i]);
        ASSERT_EQ(blocks[i]->length(), lengths[i]);
        EXPECT_TRUE(blocks[i]->data == plain.mid(int(offsets[i]), int(lengths[i])));
    }
}

TEST_F(WorkerDownloadJob, PauseCancelsTheJobAndEndsItUnfinished)
{
    const QString url = servePlain(QStringLiteral("vorm_1_1.7z"), 1000);
    server.holdObject(QStringLiteral("files/vorm_1_1.7z"), QStringLiteral("pause"));
    QString text;
    DlTaskList::appendPiece(text, url, 1, 1000, QJsonArray{}, {});
    writeTaskList(text);
    worker->start();
    ASSERT_TRUE(server.waitHeld(QStringLiteral("pause")));
    worker->setCancelRequested(true);
    worker->stop();
    pumpUntil(WorkerCode::DownloadJobEnded);
    server.release(QStringLiteral("pause"));

    ASSERT_EQ(commands("downloadcancel").size(), 1u);
    const auto cancelled = indexOf(seen, WorkerCode::DownloadCancelled);
    ASSERT_GE(cancelled, 0);
    EXPECT_LT(cancelled, indexOf(seen, WorkerCode::DownloadJobEnded, QStringLiteral("0")));
    EXPECT_TRUE(blocks.isEmpty());
}

TEST_F(WorkerDownloadJob, UnreadableTaskListFailsWith22)
{
    worker->start(); // no task list was written
    pumpUntil(WorkerCode::DownloadParameterError);
    VarskHelvo::stubReset(); // the job is over once the library has let go
    pump([] { return true; });
    WorkerMessage message;
    while (worker->takeMessage(message))
        seen.push_back(message);
    EXPECT_EQ(seen.back().code, WorkerCode::DownloadParameterError);
    EXPECT_EQ(seen.back().msg, QStringLiteral("DownloadError"));
    EXPECT_FALSE(has(seen, WorkerCode::DownloadJobEnded)) << "a configuration error is no job end";
}

TEST_F(WorkerDownloadJob, ServerResetArmsTheRetryAndTheFirstBlockDisarmsIt)
{
    const QString folder = generate();
    const ScopedPipelinePeriodScale fast(0.001); // after the list's fetch, which has a period too
    LauncherConfig *config = LauncherConfig::instanceOf(0);
    const QString version = config->getGameVersion(true);
    const QString piece1 = QStringLiteral("vorm_%1_1.7z").arg(version);
    server.truncateObject(QStringLiteral("k204/") + piece1, 1000);

    const qint64 size1 = qint64(config->getGameSizeList().at(1).toDouble());
    QString text;
    ASSERT_EQ(DlTaskList::appendPiece(text, DlTaskList::pieceUrl(*config, 1), 1, size1,
                                      config->getCheckDataMd5s(1).toArray(), {}), 2);
    writeTaskList(text);
    // A block of piece 2 was written before; its piece file is gone, so the retry fetches it too.
    config->settings().setValue(EditionSettings::Download, QStringLiteral("download/file_2/finish_subs"),
                                QStringList{QStringLiteral("0")});
    worker->start();
    pumpUntil(WorkerCode::DownloadJobEnded, QStringLiteral("1"));

    const auto lost = indexOf(seen, WorkerCode::NetworkError);
    ASSERT_GE(lost, 0);
    EXPECT_LT(lost, indexOf(seen, WorkerCode::DownloadJobEnded, QStringLiteral("0")));
    EXPECT_LT(lost, indexOf(seen, WorkerCode::NetworkRetryEnded));
    EXPECT_EQ(commands("download").size(), 2u);

    // The rebuilt list holds every block of the three pieces of the first package set.
    const int pieces = config->getPackageCount();
    ASSERT_EQ(pieces, 3);
    qint64 blockTotal = 0;
    for (int i = 0; i < pieces; ++i)
        blockTotal += DlTaskList::blockCount(qint64(config->getGameSizeList().at(i).toDouble()));
    QFile list(taskList);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    EXPECT_EQ(list.readAll().split('\n').size(), blockTotal);
    EXPECT_EQ(config->settings().value(EditionSettings::Download, QStringLiteral("total_piece")).toLongLong(),
              blockTotal);
    EXPECT_FALSE(config->settings().contains(EditionSettings::Download,
                                             QStringLiteral("download/file_2/finish_subs")));

    // Every block of the retried job arrived whole; the first job's may come twice.
    QMutexLocker locker(&blockLock);
    QSet<QPair<int, int>> arrived;
    for (const DownloadBlock *block : blocks) {
        const QString name = block->piece == 0
                                 ? QStringLiteral("vorm_%1_0_zorvan.7z").arg(version)
                                 : QStringLiteral("vorm_%1_%2.7z").arg(version).arg(block->piece);
        QFile file(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        ASSERT_TRUE(file.seek(block->offset));
        EXPECT_TRUE(file.read(block->length()) == block->data) << name.toStdString();
        arrived.insert({block->piece, block->block});
    }
    EXPECT_EQ(arrived.size(), blockTotal);
}

TEST(DlTaskListLines, BlocksOfTenMiBWithTheFinishedOnesLeftOut)
{
    struct Case
    {
        const char *name;
        qint64 size;
        QStringList finished;
        QStringList lines; // first,end,md5,id
        qint64 done;
    };
    const qint64 B = DlTaskList::kBlockSize;
    const QJsonArray md5s{QStringLiteral("m0"), QStringLiteral("m1")};
    const Case cases[] = {
        {"20 MiB", 2 * B, {}, {"0,10485760,m0,7|0|0", "10485760,20971520,m1,7|1|10485760"}, 0},
        {"20 MiB and a byte", 2 * B + 1, {},
         {"0,10485760,m0,7|0|0", "10485760,20971520,m1,7|1|10485760", "20971520,20971521,,7|2|20971520"}, 0},
        {"empty", 0, {}, {}, 0},
        {"blocks 0 and 2 of 4 done", 4 * B - 5, {"0", "2"},
         {"10485760,20971520,m1,7|1|10485760", "31457280,41943035,,7|3|31457280"}, 2 * B},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        qint64 done = 0;
        const QString url = QStringLiteral("https://h/p%2F_7.7z");
        EXPECT_EQ(DlTaskList::appendPiece(text, url, 7, c.size, md5s, c.finished, &done), c.lines.size());
        QStringList expected;
        for (const QString &line : c.lines) {
            const QStringList f = line.split(QLatin1Char(','));
            expected << QStringLiteral("%1,%2,%3,-1,%4,%5\n").arg(url, f[0], f[1], f[2], f[3]);
        }
        EXPECT_EQ(text, expected.join(QString()));
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(DlTaskList::blockCount(c.size), c.size ? (c.size + B - 1) / B : 0);
    }
}

} // namespace
