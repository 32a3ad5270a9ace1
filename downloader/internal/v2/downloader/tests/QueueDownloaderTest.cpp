/*
 * Drives download pools against a content server in the same process and checks the bytes, the
 * request counts and the log lines that come out. The fixture generates three files, takes their
 * index addresses from the manifest and hands each test a context, a rate meter and a fast clock
 * for its pools. A test sets its fault on the server first, queues objects with a collecting
 * writer, waits for that writer or for a log line, and only then reads the results. Queue settings
 * and the library's switch outlive a single test, so set-up and tear-down put them back. The last
 * test needs no server: it calls the dial rule with a stub resolver and a stub dial function.
 */
#include "QueueDownloader.h"

#include "CollectingWriter.h"

#include "Checksum.h"
#include "HelvoStub.h"
#include "SumHead.h"
#include "helvo/Helvo.h"
#include "http_dns/Dial.h"
#include "sumhead.pb.h"

#include "DevServer.h"
#include "base/ErrorCollector.h"
#include "base/Http.h"
#include "testsupport/LogCapture.h"
#include "testsupport/SmallContent.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <thread>

namespace fetchrelay::downloader {
namespace {

// Time that runs `factor` times faster than the real clock.
class ScaledClock final : public Clock
{
public:
    explicit ScaledClock(int factor)
        : m_factor(factor)
    {}
    // Real time since construction is stretched, not the reading itself: at factor 20, 100 ms
    // after construction reads as m_start plus 2 s. It must agree with afterFunc, or a timer would
    // fire at a moment that now() does not show as due.
    TimePoint now() const override { return m_start + (Clock::real().now() - m_start) * m_factor; }
    // Wall time stays unscaled; only intervals measured with now() and timers run fast.
    WallTime wallNow() const override { return Clock::real().wallNow(); }
    std::shared_ptr<Timer> afterFunc(Duration delay, std::function<void()> fn) override
    {
        // The inverse of now(): a 2 s delay at factor 20 becomes a real timer of 100 ms.
        return Clock::real().afterFunc(delay / m_factor, std::move(fn));
    }

private:
    const int m_factor;
    const TimePoint m_start = Clock::real().now();
};

// Filled by position in SetUp, so the field order has to match the braces there: name, xxh,
// index_url, index_url_v2, compress_method.
struct GeneratedFile
{
    std::string name, xxh, indexUrl, indexUrlV2;
    int compressMethod = 0;
};

// Generated content on the local platform server's CDN; pools on a clock 20 times real time.
class QueueDownloaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        // Read limits of 2, 3 and then 4 seconds, which the clock shortens to 100, 150 and 200 ms
        // of real time. Setting them here also undoes the limit of 1000 that two tests below put
        // in place.
        queueSettings().SingleReadTimeoutMin = 2;
        queueSettings().SingleReadTimeoutInc = 1;
        queueSettings().SingleReadTimeoutMax = 4;
        QJsonArray files;
        for (const auto &[name, method, cptb] :
             {std::tuple{"a.gz.bin", 0, false}, {"b.zst.bin", 2, false}, {"c.cptb.bin", 2, true}})
            files.append(QJsonObject{{"name", name},
                                     {"size", 10000},
                                     {"compress_method", method},
                                     {"cptb", cptb},
                                     {"shuffle_blocks", true}});
        // The tests pick files by position: generated_[0] is used with method 0 and generated_[1]
        // with method 2, so the order of the list above matters.
        DevServer::ContentRequest request;
        request.description = testsupport::smallContentDescription(files);
        const DevServer::Content generated = server.generateContent(request);
        const QJsonObject a = generated.record(testsupport::kSmallContent, QStringLiteral("A"));
        key = a["aes_key"].toString().toStdString();
        cdnBase = generated.base.toStdString();
        const std::string manifest = rawGet(a["manifest_url"].toString().toStdString());
        // Stops before the parser, which throws on empty text. rawGet returns an empty string when
        // the request fails.
        ASSERT_FALSE(manifest.empty());
        const nlohmann::json parsed = nlohmann::json::parse(manifest);
        for (const nlohmann::json &f : parsed["files"])
            generated_.push_back(
                {f["name"], f["xxh"], f["index_url"], f["index_url_v2"], f["compress_method"]});
    }
    void TearDown() override
    {
        // Faults are lifted first, then the context is cancelled, and only then is the pool
        // closed: a download still held by a stall would otherwise keep Close waiting. Tests that
        // closed their pool themselves have reset the pointer, so it is not closed twice.
        server.command({{"cmd", "cdn.reset"}});
        cancel();
        if (pool)
            pool->Close();
        // The switch belongs to the process, and the library test turns it on; left on, it would
        // change how later tests download.
        helvo::SetGlobalHelvoOpen(false);
    }

    std::shared_ptr<QueueDownloader> makePool(int workers)
    {
        // Kept in the fixture so that TearDown can close it. A second call in one test would
        // replace the first pool without closing it.
        pool = QueueDownloader::NewQueueDownloader("chunk-downloader", ctx, workers, meter, clock);
        return pool;
    }
    // One object through a pool of its own: its plain bytes.
    std::string fetch(const std::string &url, int method)
    {
        // A context and a single-worker pool of its own keep this download apart from the pool
        // under test, though both count into the same meter. The writer has to be closed before
        // its bytes are read, since only then is the object complete.
        auto [fetchCtx, stop] = WithCancel(Context::background());
        auto one
            = QueueDownloader::NewQueueDownloader("head-downloader", fetchCtx, 1, meter, clock);
        auto writer = std::make_shared<CollectingWriter>();
        one->AddDownloadQueue(fetchCtx, url, "obj", "/g/obj", 0, key, method, writer);
        EXPECT_TRUE(writer->waitClosed());
        one->Close();
        stop();
        return writer->bytes;
    }
    std::string rawGet(const std::string &url)
    {
        Result<base::HttpResponse> r = base::HttpGet(url, false, 0);
        EXPECT_TRUE(r.ok());
        return r.ok() ? r.value().Body : std::string();
    }
    // An index object decodes to a protobuf message, the global ::SumHead, which is converted to
    // the program's own common::SumHead. A failed parse marks the test as failed but does not stop
    // it.
    std::shared_ptr<common::SumHead> head(const std::string &url, int method)
    {
        ::SumHead pb;
        EXPECT_TRUE(pb.ParseFromString(fetch(url, method)));
        return common::ConvertPbToHead(pb);
    }
    // The URL must begin with cdnBase; the extra one drops the slash after it. A URL shorter than
    // that makes substr throw.
    std::string objectOf(const std::string &url) const { return url.substr(cdnBase.size() + 1); }
    // The count adds up over the whole test, so a second download of the same object is seen as an
    // increase.
    int requests(const std::string &url)
    {
        return server
            .command({{"cmd", "cdn.counters"},
                      {"object", QString::fromStdString(objectOf(url))}})["requests"]
            .toInt();
    }
    // Takes its argument by value because it adds the command and the object name to it. "times"
    // says how many requests the fault hits; with -1 the tests rely on it lasting until the reset
    // in TearDown.
    void fault(const std::string &url, QJsonObject fault)
    {
        fault.insert("cmd", "cdn.fault");
        fault.insert("object", QString::fromStdString(objectOf(url)));
        server.command(fault);
    }

    DevServer server;
    LogCapture log;
    ScaledClock clock{20};
    RateCalculator meter;
    std::string key, cdnBase;
    std::vector<GeneratedFile> generated_;
    ContextPtr ctx;
    CancelFunc cancel;
    // Declared last, so it is released before the meter and the clock that were passed to it.
    std::shared_ptr<QueueDownloader> pool;

public:
    // Done in the constructor so that cancel can be called in TearDown even when an assertion ends
    // SetUp early.
    QueueDownloaderTest() { std::tie(ctx, cancel) = WithCancel(Context::background()); }
};

TEST_F(QueueDownloaderTest, DecodedObjectsRebuildTheGeneratedFiles)
{
    // Each file is rebuilt twice, once from each of its indexes, and both results must have the
    // hash the manifest gives.
    for (const GeneratedFile &file : generated_) {
        SCOPED_TRACE(file.name);
        // The own-method head and the compatible (gzip) head, whose chunks are "_cptb" objects
        // where the file has them.
        for (const auto &[indexUrl, method] :
             {std::pair{file.indexUrlV2, file.compressMethod}, std::pair{file.indexUrl, 1}}) {
            const std::shared_ptr<common::SumHead> h = head(indexUrl, method);
            ASSERT_TRUE(h);
            EXPECT_EQ(h->Path, file.name);
            // Chunks are kept by id because a block names its chunk by id and offset, and several
            // blocks can lie in one chunk.
            std::map<std::string, std::string> chunks;
            for (const common::SumChunk &chunk : h->Chunks) {
                const bool cptb
                    = chunk.Url.size() > 5 && chunk.Url.substr(chunk.Url.size() - 5) == "_cptb";
                // The object's suffix decides the method, not the head it came from: a "_cptb"
                // object is decoded with method 1, any other with the file's own.
                chunks[chunk.ChunkId] = fetch(chunk.Url, cptb ? 1 : file.compressMethod);
                EXPECT_EQ(std::int64_t(chunks[chunk.ChunkId].size()), chunk.DecompressSize);
            }
            std::string rebuilt;
            for (const common::SumBuf &block : h->Sums) {
                // substr throws when the offset lies past the decoded chunk and returns a shorter
                // piece when only the length runs over; the block hash below then differs.
                const std::string bytes = chunks[block.ChunkId].substr(
                    std::size_t(block.ChunkOffset), std::size_t(block.Len));
                EXPECT_EQ(common::CalcXXHash(bytes), block.Sum3);
                rebuilt += bytes;
            }
            EXPECT_EQ(common::CalcXXHash(rebuilt), file.xxh);
        }
    }
    // The pools made by fetch all count into this one meter.
    EXPECT_GT(meter.GetDownloaded(), 0);
}

// Without backup domains a turn is three attempts: two direct, one through HTTP-DNS. A 404 on
// each of them ends the run with the failure of an object that cannot be fetched; a 404 that a
// later attempt of the turn does not repeat is fetched again as any failure is.
TEST_F(QueueDownloaderTest, A404OnAWholeTurnOfDomainsEndsWithACodedFailure)
{
    const std::string missing = generated_[0].indexUrlV2;
    fault(missing, {{"status", 404}, {"times", -1}});
    const std::string once = generated_[1].indexUrlV2;
    // Two 404 answers use up the direct attempts, and the third attempt of the same turn gets the
    // object: three requests and a closed writer.
    fault(once, {{"status", 404}, {"times", 2}});
    makePool(2);
    auto late = std::make_shared<CollectingWriter>();
    pool->AddDownloadQueue(ctx, once, "i1", "/g/i1", 0, key, 2, late);
    ASSERT_TRUE(late->waitClosed());
    EXPECT_EQ(requests(once), 3);

    auto writer = std::make_shared<CollectingWriter>();
    pool->AddDownloadQueue(ctx, missing, "i0", "/g/i0", 0, key, 0, writer);
    ASSERT_TRUE(log.waitFor("notify client error, code: 304, msg: download status code not 200, "
                            "status code: 404, try count exceeded (name: i0, url: "
                            + missing + ")"));
    // One turn of three attempts and no second turn, unlike the object above, whose third attempt
    // succeeded.
    EXPECT_EQ(requests(missing), 3);
    EXPECT_EQ(writer->closes, 0) << "the object was never complete";
}

TEST_F(QueueDownloaderTest, StallsEndTheAttemptAndRaiseTheLimit)
{
    const std::string url = generated_[1].indexUrlV2;
    // Four attempts stall before the first body byte and the fifth gets through. Their limits are
    // 2, 3, 4 and 4 seconds, 13 in all, or about 650 ms of real time.
    fault(url, {{"stall_after", 0}, {"times", 4}});
    makePool(1);
    auto writer = std::make_shared<CollectingWriter>();
    pool->AddDownloadQueue(ctx, url, "i1", "/g/i1", 0, key, 2, writer);
    ASSERT_TRUE(writer->waitClosed());
    for (int limit : {2, 3, 4})
        EXPECT_TRUE(
            log.contains(fmt::format("detect download read time out, exceed {} seconds", limit)));
    // The limit stops rising at SingleReadTimeoutMax, so the third and the fourth stall both
    // report 4 seconds.
    EXPECT_EQ(log.count("detect download read time out, exceed 4 seconds"), 2u);
    EXPECT_GE(log.count("download canceled: /g/i1"), 4u);
    // One reset for each attempt, four stalled and one good. Without them, bytes of an earlier
    // attempt could stay in front of the final ones.
    EXPECT_EQ(writer->resets, 5);
    ::SumHead pb;
    EXPECT_TRUE(pb.ParseFromString(writer->bytes));
}

TEST_F(QueueDownloaderTest, TruncatedBodiesAndRefusedClosesAreFetchedAgainFromTheStart)
{
    const std::string url = generated_[0].indexUrlV2;
    // Three attempts follow: the first body ends after 100 bytes, the second is whole but the
    // writer refuses its close, and the third succeeds.
    fault(url, {{"truncate_at", 100}, {"times", 1}});
    makePool(1);
    auto writer = std::make_shared<CollectingWriter>();
    writer->failCloses = 1;
    pool->AddDownloadQueue(ctx, url, "i0", "/g/i0", 0, key, 0, writer);
    // Waits for the second close, because the first is the refused one; the truncated attempt does
    // not reach a close.
    ASSERT_TRUE(writer->waitClosed(2));
    EXPECT_EQ(requests(url), 3);
    EXPECT_EQ(writer->resets, 3);
    EXPECT_TRUE(log.contains("download read failed, err: "));
    EXPECT_TRUE(log.contains("[download file] close error: i0 /g/i0"));
    ::SumHead pb;
    // Parses only if the bytes come from the last attempt alone.
    EXPECT_TRUE(pb.ParseFromString(writer->bytes));
}

// A writer whose first write raises a coded failure, as a batch flush on a full disk does.
class FailingWriter final : public DownloadWriter
{
public:
    Error Close() override { return {}; }
    void Reset() override {}
    Error Write(const char *, std::size_t) override
    {
        // Thrown, not returned as an Error, so the code and the message have to travel out through
        // the download code that calls the writer.
        throw base::Exception("[batch flush] failed: /g/w0", 206);
    }
};

TEST_F(QueueDownloaderTest, ACodedFailureInsideAWriteReachesTheClientAndThePoolWorksOn)
{
    const std::shared_ptr<base::FailureQueue> failures = base::ErrorCollector.failureQueue();
    makePool(2);
    pool->AddDownloadQueue(ctx, generated_[0].indexUrlV2, "w0", "/g/w0", 0, key, 0,
                           std::make_shared<FailingWriter>());
    // The real clock is used on purpose: on the scaled one, 30 seconds would be over after 1.5. If
    // the time runs out, pop gives an empty optional and the assertion below reports it.
    auto [waiting, stopWaiting] = Clock::real().withTimeout(ctx, std::chrono::seconds(30));
    const std::optional<base::Exception> failure = failures->pop(waiting);
    stopWaiting();
    ASSERT_TRUE(failure) << "no failure reached the client";
    // Code and message must arrive unchanged, not wrapped in a download failure.
    EXPECT_EQ(failure->Code, 206);
    EXPECT_EQ(failure->Msg, "[batch flush] failed: /g/w0");

    // The other worker goes on, and the watchdog looks at its stalled attempt (and at no
    // attempt of the failed item).
    const std::string stalled = generated_[1].indexUrlV2;
    fault(stalled, {{"stall_after", 0}, {"times", 1}});
    auto writer = std::make_shared<CollectingWriter>();
    pool->AddDownloadQueue(ctx, stalled, "i1", "/g/i1", 0, key, 2, writer);
    ASSERT_TRUE(writer->waitClosed());
    EXPECT_TRUE(log.contains("detect download read time out, exceed 2 seconds"));
    EXPECT_FALSE(log.contains("name: w0"));
    ::SumHead pb;
    EXPECT_TRUE(pb.ParseFromString(writer->bytes));
    // Nothing is in flight any more, so Close returns without a cancel. The reset keeps TearDown
    // from closing the pool again.
    pool->Close();
    pool.reset();
}

TEST_F(QueueDownloaderTest, CancellingClosesQueuedWritersWithoutFetchingThem)
{
    const std::string held = generated_[0].indexUrlV2;
    const std::string queued = generated_[1].indexUrlV2;
    fault(held, {{"stall_after", 0}, {"times", -1}});
    // 1000 seconds are 50 real ones here, long enough that the watchdog does not end a held
    // download before the cancel does.
    queueSettings().SingleReadTimeoutMin = 1000;
    // A process has at least four fetch threads (four a processor): with four workers every held
    // object gets its thread, and the queued ones fill the channel behind them. More workers than
    // threads would leave held objects in the channel and block the adding below on a full one.
    constexpr int kWorkers = 4;
    makePool(kWorkers);
    std::vector<std::shared_ptr<CollectingWriter>> writers;
    // Objects 0 to 3 stall and occupy the four workers; 4 to 7 wait behind them and point at an
    // object that is served normally, so a request for it would show up in the counter.
    for (int i = 0; i < 2 * kWorkers; ++i) {
        writers.push_back(std::make_shared<CollectingWriter>());
        pool->AddDownloadQueue(ctx, i < kWorkers ? held : queued, "o" + std::to_string(i), "/g/o",
                               0, key, 0, writers.back());
    }
    // The cancel has to come before Close, as the held downloads do not end by themselves.
    cancel();
    pool->Close();
    pool.reset();
    // Held and queued writers alike are closed exactly once, so their owners are not left waiting.
    for (const auto &writer : writers)
        EXPECT_EQ(writer->closes, 1);
    // The queued objects were dropped before a request was made for them.
    EXPECT_EQ(requests(queued), 0);
    EXPECT_GE(log.count("download get task canceled"), std::size_t(kWorkers));
}

TEST_F(QueueDownloaderTest, RecycledWorkersGoToTheGroupUntilItIsFull)
{
    auto group = std::make_shared<BoundedQueue<bool>>(100);
    makePool(6);
    pool->StartListenAddWorker(ctx, group);
    // The first recycling stops the pool's own listener; a worker it still catches goes back.
    pool->RecycleWorker(ctx);
    // The 6 flags of the first recycling and these 91 make 97 in a group that holds 100.
    for (int i = 0; i < 91; ++i)
        ASSERT_TRUE(group->tryPush(true));
    // The result is ignored: the listener may or may not have caught a worker, and this only gives
    // it 100 ms to hand one back before the count matters.
    log.waitFor("give back worker", 1, std::chrono::milliseconds(100));
    // 97 flags now: of 6 recycled workers 3 are lent.
    pool->RecycleWorker(ctx);
    EXPECT_EQ(
        log.count("[queue downloader] recycle worker: add worker full, id: " + pool->NameWithId()),
        3u);
    // All 6 of the first recycling and the 3 that still fitted in the second.
    EXPECT_EQ(log.count("[queue downloader] recycle worker: add download worker"), 9u);
}

TEST_F(QueueDownloaderTest, AWorkerLentToAClosingPoolGoesBack)
{
    const std::string held = generated_[0].indexUrlV2;
    fault(held, {{"stall_after", 0}, {"times", -1}});
    queueSettings().SingleReadTimeoutMin = 1000;
    makePool(1);
    auto lending = std::make_shared<BoundedQueue<bool>>(100);
    pool->StartListenAddWorker(ctx, lending);
    // One flag in the group is one lent worker, which takes the pool from one to two.
    ASSERT_TRUE(lending->tryPush(true));
    ASSERT_TRUE(
        log.waitFor("add worker received, id: " + pool->NameWithId() + ", current worker: 2"));
    pool->AddDownloadQueue(ctx, held, "busy", "/g/busy", 0, key, 0,
                           std::make_shared<CollectingWriter>());
    // The download must be under way before Close starts; its stall then keeps the pool in the
    // closing state that this test needs.
    ASSERT_TRUE(log.waitFor("Connect Start: Network=tcp"));
    // Runs on its own thread because it blocks until the cancel below ends the stalled download.
    std::thread closing([&] { pool->Close(); });
    // Workers lent while Close runs find the pool closing and go back to the group.
    while (!log.waitFor("give back worker, cause downloader is closed", 1,
                        std::chrono::milliseconds(20)))
        lending->tryPush(true);
    // Releases the stalled download and with it Close; joining first would wait for a download
    // that does not end.
    cancel();
    closing.join();
    pool.reset();
}

TEST_F(QueueDownloaderTest, TheLibraryTakesTheFirstSixAttemptsButNeverAnIndex)
{
    helvoStubReset();
    helvo::Init("", false, true, 10);
    const std::string url = generated_[0].indexUrlV2;
    // The stub now refuses each download command it gets, so success can only come over HTTP.
    ASSERT_EQ(helvoStubScript(R"({"rules":[{"action":"fail","code":1,"error":"refused"}]})"), 0);
    makePool(1);
    auto chunk = std::make_shared<CollectingWriter>();
    pool->AddDownloadQueue(ctx, url, "c0", "/g/c0", 0, key, 0, chunk);
    ASSERT_TRUE(chunk->waitClosed());
    // Six attempts fail in the library and the seventh goes over HTTP, which the server counts as
    // its one request.
    EXPECT_EQ(helvoStubCommandCount("downloadappend"), 6);
    EXPECT_EQ(requests(url), 1);

    auto index = std::make_shared<CollectingWriter>();
    // The query makes the address look like an index while the server still serves and counts the
    // same object. The library count stays at 6 and the request count rises to 2.
    pool->AddDownloadQueue(ctx, url + "?x.index", "h0", "/g/h0", 0, key, 0, index);
    ASSERT_TRUE(index->waitClosed());
    EXPECT_EQ(helvoStubCommandCount("downloadappend"), 6);
    EXPECT_EQ(requests(url), 2);
    helvoStubReset();
}

// The queue's dial rule (system resolution) through the resolver seam: each fall-back dials the
// requested address and logs the rule's own text.
TEST(QueueDial, EveryFallBackDialsTheRequestedAddressWithItsOwnText)
{
    class Resolver final : public http_dns::HostLookup
    {
    public:
        Result<std::vector<std::string>> LookupHost(const ContextPtr &,
                                                    const std::string &) override
        {
            // The host is not looked at; the case alone decides the outcome.
            return answer;
        }
        Result<std::vector<std::string>> answer = std::vector<std::string>{};
    };
    using Ips = std::vector<std::string>;
    struct Case
    {
        const char *name;
        std::string address;
        Result<Ips> answer;
        Ips dialled;
        std::string logged;
    } cases[] = {
        {"no port",
         "cdn.test",
         Ips{"10.0.0.1"},
         {"cdn.test"},
         "split host port failed: tcp cdn.test"},
        {"lookup error",
         "cdn.test:443",
         Error("no such host"),
         {"cdn.test:443"},
         "dns lookup failed: tcp cdn.test"},
        {"no address",
         "cdn.test:443",
         Ips{},
         {"cdn.test:443"},
         "dns lookup failed, no ip found: tcp cdn.test"},
        {"picked address refused",
         "cdn.test:443",
         Ips{"::1"},
         {"[::1]:443", "cdn.test:443"},
         "dial failed: tcp [::1]:443"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that a count of 1 does not include lines of the case
        // before.
        LogCapture log;
        Resolver resolver;
        resolver.answer = c.answer;
        Ips dialled;
        const http_dns::DialFunc dial = [&](const ContextPtr &, const std::string &,
                                            const std::string &address) -> Result<int> {
            dialled.push_back(address);
            // Only the requested address connects. The descriptor 7 therefore shows that the
            // fall-back was reached.
            if (address == c.address)
                return 7;
            return Error("dial tcp " + address + ": connection refused");
        };
        const Result<int> fd = http_dns::randomDial(Context::background(), "tcp", c.address,
                                                    resolver, dial, http_dns::kSystemDialTexts);
        ASSERT_TRUE(fd.ok());
        EXPECT_EQ(fd.value(), 7);
        EXPECT_EQ(dialled, c.dialled);
        EXPECT_EQ(log.count("ERROR " + c.logged), 1u) << log.text();
    }
}

} // namespace
} // namespace fetchrelay::downloader
