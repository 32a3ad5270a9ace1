#include "ChunkDownload.h"
#include "ChunkFileSync.h"
#include "ChunkFiles.h"

#include "GeneratedContent.h"
#include "HeadGroupRecords.h"
#include "RunState.h"

#include "base/ErrorCollector.h"
#include "base/File.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>
#include <thread>

namespace fetchrelay::download {
namespace {

common::SumChunk chunkOf(const std::string &id)
{
    common::SumChunk chunk;
    chunk.ChunkId = id;
    chunk.DecompressSize = 100;
    chunk.ChunkSize = 50;
    chunk.Url = "http://127.0.0.1/" + id;
    return chunk;
}

std::vector<common::SumChunk> chunksOf(const std::string &file, int count)
{
    std::vector<common::SumChunk> chunks;
    for (int i = 1; i <= count; ++i)
        chunks.push_back(chunkOf(file + std::to_string(i)));
    return chunks;
}

std::vector<std::string> idsOf(const std::vector<QueueChunk> &chunks)
{
    std::vector<std::string> ids;
    for (const QueueChunk &c : chunks)
        ids.push_back(c.chunk.ChunkId);
    return ids;
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ChunkDownloadTest : public EngineRunTest
{
protected:
    std::unique_ptr<ChunkDownloadQueue> makeQueue(int workers)
    {
        return std::make_unique<ChunkDownloadQueue>(
            ctx, workers, 1, "key", std::map<std::string, std::string>{{"b.pak", "own key"}},
            std::map<std::string, int>{{"a.pak", 2}}, services);
    }

    ChunkDownloadCond cond;
    ChunkDownloadServices services{*run.state, settings, run.psm, cond, home + "/chunks"};

public:
    ~ChunkDownloadTest() override { cancel(); }
};

TEST_F(ChunkDownloadTest, FilesAreTakenOneChunkEachInTurnWithTheirKeysAndMethods)
{
    std::unique_ptr<ChunkDownloadQueue> queue = makeQueue(2);
    run.psm->state().DownloadedChunk.Store("c1", 50);
    queue->addFileChunks("a.pak", chunksOf("a", 3));
    queue->addFileChunks("b.pak", chunksOf("b", 3));
    queue->addFileChunks("c.pak", chunksOf("c", 1)); // on disk already: not queued
    auto [done, taken] = queue->getNextDownloadChunks(6);
    EXPECT_FALSE(done);
    EXPECT_EQ(idsOf(taken), (std::vector<std::string>{"a1", "b1", "a2", "b2", "a3", "b3"}));
    EXPECT_EQ(taken[0].aesKey, "key");
    EXPECT_EQ(taken[0].compressMethod, 2);
    EXPECT_EQ(taken[1].aesKey, "own key");
    EXPECT_EQ(taken[1].compressMethod, 1) << "gzip when the file has no method";
    EXPECT_TRUE(
        log.contains("get compress method error, use gzip, path: b.pak , map: map[a.pak:2]"));

    queue->setAllChunkLoaded();
    EXPECT_TRUE(queue->getNextDownloadChunks(6).first);
    EXPECT_TRUE(log.contains("get download chunks complete, exit"));
}

TEST_F(ChunkDownloadTest, AFileWaitsWhileThreeTimesTheWorkersChunksWait)
{
    // One worker: three FIFOs, files admitted below three waiting chunks.
    std::unique_ptr<ChunkDownloadQueue> queue = makeQueue(1);
    queue->addFileChunks("a.pak", chunksOf("a", 5)); // an empty queue admits any file
    std::thread second([&] { queue->addFileChunks("b.pak", chunksOf("b", 1)); });
    auto first = queue->getNextDownloadChunks(3);
    EXPECT_EQ(idsOf(first.second), (std::vector<std::string>{"a1", "a2", "a3"}));
    second.join(); // two chunks wait now: b is admitted
    auto next = queue->getNextDownloadChunks(3);
    EXPECT_EQ(idsOf(next.second), (std::vector<std::string>{"b1", "a4", "a5"}));
}

TEST_F(ChunkDownloadTest, ACancelledDownloadClosesTheQueue)
{
    std::unique_ptr<ChunkDownloadQueue> queue = makeQueue(1);
    queue->addFileChunks("a.pak", chunksOf("a", 5));
    std::thread waiting([&] { queue->addFileChunks("b.pak", chunksOf("b", 1)); });
    cancel();
    waiting.join();
    EXPECT_TRUE(log.contains("add download chunks canceled"));
    EXPECT_TRUE(queue->getNextDownloadChunks(3).first);
    EXPECT_TRUE(log.contains("get download chunks canceled"));
}

// A chunk of 4 MiB that downloads as 2 MiB.
class ChunkDownloadWriterTest : public ChunkDownloadTest
{
protected:
    std::shared_ptr<ChunkDownloadWriter> makeWriter()
    {
        return ChunkDownloadWriter::NewChunkDownloadWriter(ctx, services, sync, "data/a.pak", "c4",
                                                           2 * MiB, 4 * MiB, 0);
    }
    void write(downloader::DownloadWriter &w, std::int64_t bytes)
    {
        const std::string piece(std::size_t(bytes), 'z');
        ASSERT_FALSE(w.Write(piece.data(), piece.size()));
    }
    // Closes the writer and waits until the chunk sync has handled its file.
    void closeAndSync(downloader::DownloadWriter &w)
    {
        ASSERT_FALSE(w.Close());
        sync.drain();
    }
    std::int64_t counted() const { return run.state->ByteCurrentDownloaded.load(); }
    std::optional<std::int64_t> stored() const
    {
        return run.psm->state().DownloadingChunk2Offset.Load("c4");
    }

    // Set by a case to stand in for the disk's sync.
    std::function<Error(const File &)> diskSync = ChunkFileSync::syncData;
    ChunkFileSync sync{ctx, services, [this](const File &file) { return diskSync(file); }};
};

TEST_F(ChunkDownloadWriterTest, AResumedChunkCountsOnlyPastItsStoredProgress)
{
    run.psm->state().DownloadingChunk2Offset.Store("c4", 1 * MiB);
    std::shared_ptr<ChunkDownloadWriter> w = makeWriter();
    const std::string path = getChunkPath(services.chunkRoot, "data/a.pak", "c4").value();
    EXPECT_EQ(readFile(path).size(), std::size_t(4 * MiB)) << "made at the chunk's full size";

    w->Reset();
    write(*w, 1 * MiB);
    EXPECT_EQ(counted(), 0);
    EXPECT_EQ(stored(), 1 * MiB);
    write(*w, 2 * MiB);
    EXPECT_EQ(counted(), MiB / 2);
    EXPECT_EQ(stored(), 3 * MiB / 2);
    write(*w, 1 * MiB);
    closeAndSync(*w);

    EXPECT_EQ(counted(), 1 * MiB) << "the download size less the stored progress";
    EXPECT_FALSE(stored());
    EXPECT_EQ(run.psm->state().DownloadedChunk.Load("c4"), 2 * MiB);
    EXPECT_EQ(readFile(path), std::string(std::size_t(4 * MiB), 'z'));
}

TEST_F(ChunkDownloadWriterTest, ACompleteChunkCountsExactlyItsDownloadSize)
{
    std::shared_ptr<ChunkDownloadWriter> w = makeWriter();
    w->Reset();
    write(*w, 3 * MiB + 5);
    // A failed attempt: the next one starts at byte 0 and counts on from the stored value.
    w->Reset();
    write(*w, 4 * MiB);
    closeAndSync(*w);
    EXPECT_EQ(counted(), 2 * MiB);
}

TEST_F(ChunkDownloadWriterTest, ACancelledChunkKeepsItsProgressAndIsNotMarked)
{
    std::shared_ptr<ChunkDownloadWriter> w = makeWriter();
    w->Reset();
    write(*w, 2 * MiB);
    cancel();
    closeAndSync(*w);
    EXPECT_EQ(stored(), 1 * MiB);
    EXPECT_FALSE(run.psm->IsChunkDownloaded("c4"));
}

// The fetch thread that closes a chunk file does not wait for the disk: the chunk sync forces
// the file to disk behind it, and only then is the chunk marked downloaded and are the builds
// that wait for it woken. A chunk whose sync fails is not marked.
TEST_F(ChunkDownloadWriterTest, AClosedChunkIsMarkedDownloadedOnlyAfterItsSyncAndOffTheClosingThread)
{
    std::promise<void> syncStarted, diskDone;
    std::shared_future<void> done = diskDone.get_future().share();
    diskSync = [&](const File &file) {
        syncStarted.set_value();
        done.wait();
        return ChunkFileSync::syncData(file);
    };
    std::shared_ptr<ChunkDownloadWriter> w = makeWriter();
    w->Reset();
    write(*w, 4 * MiB);
    ASSERT_FALSE(w->Close()) << "returns while the disk is busy";
    syncStarted.get_future().wait();
    EXPECT_FALSE(run.psm->IsChunkDownloaded("c4"));

    bool woken = false;
    std::thread waiter([&] {
        std::unique_lock<std::mutex> lock(cond.mutex);
        cond.cond.wait(lock, [&] { return run.psm->IsChunkDownloaded("c4"); });
        woken = true;
    });
    diskDone.set_value();
    sync.drain();
    waiter.join();
    EXPECT_TRUE(woken);
    EXPECT_EQ(run.psm->state().DownloadedChunk.Load("c4"), 2 * MiB);
    EXPECT_EQ(counted(), 2 * MiB);
    EXPECT_TRUE(log.contains("close chunk download file:"));

    diskSync = [](const File &file) { return Error::fromErrno("sync", file.path(), EIO); };
    std::shared_ptr<ChunkDownloadWriter> failing = ChunkDownloadWriter::NewChunkDownloadWriter(
        ctx, services, sync, "data/a.pak", "c5", 2 * MiB, 4 * MiB, 0);
    failing->Reset();
    write(*failing, 4 * MiB);
    closeAndSync(*failing);
    EXPECT_FALSE(run.psm->IsChunkDownloaded("c5"));
    EXPECT_TRUE(log.contains("[chunk-download] chunk file not synced, not marked:"));
}

TEST_F(ChunkDownloadWriterTest, AChunkIdThatIsNoPlainFileNameIsRefused)
{
    for (const char *id : {"../escape", "a/b", "..", "a\\b"}) {
        SCOPED_TRACE(id);
        try {
            ChunkDownloadWriter::NewChunkDownloadWriter(ctx, services, sync, "data/a.pak", id, 1,
                                                        1, 0);
            ADD_FAILURE() << "no coded failure";
        } catch (const base::Exception &e) {
            EXPECT_EQ(e.Code, 203);
            EXPECT_NE(e.Msg.find("[open chunk file after truncate]"), std::string::npos);
            EXPECT_NE(e.Msg.find("error: unsafe name"), std::string::npos) << e.Msg;
        }
    }
    EXPECT_FALSE(std::ifstream(getChunkDirPath(services.chunkRoot, "data/a.pak") + "/../escape"));
    EXPECT_FALSE(std::ifstream(services.chunkRoot + "/escape"));
}

// The whole phase against generated content on the local server, fed as the grouper feeds it.
class ChunkDownloadPhaseTest : public ChunkDownloadTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(content.start({{"a.pak", 10000}, {"b.pak", 7000}, {"c.pak", 5000, 2, true}}));
        for (const std::string name : {"a.pak", "b.pak"})
            heads[name] = content.head(name);
        content.reset();
    }
    // The phase on a task of its own, fed every file's group.
    std::thread startPhase(std::map<std::string, int> methods = {{"a.pak", 0}, {"b.pak", 0}})
    {
        BuildTuning tuning;
        tuning.chunkDownloadWorkerNum = 2;
        settings.setTuning(tuning);
        auto groups = std::make_shared<ChunkGroupQueue>(5);
        std::thread phase([this, groups, methods] {
            DownloadChunks(ctx, *groups, content.key, {}, methods, services);
        });
        for (const auto &[name, head] : heads) {
            auto group = std::make_shared<FileChunkGroup>();
            group->Path = name;
            for (const common::SumChunk &chunk : head->Chunks)
                group->NeedDownloadChunks.push_back(toSumChunkRecord(chunk));
            groups->push(ctx, group);
        }
        groups->close();
        return phase;
    }

    GeneratedContent content;
    std::map<std::string, std::shared_ptr<common::SumHead>> heads;
};

TEST_F(ChunkDownloadPhaseTest, EveryChunkNotOnDiskIsFetchedIntoItsFileAndBuildingStarts)
{
    const common::SumChunk done = heads["a.pak"]->Chunks.at(0);
    run.psm->state().DownloadedChunk.Store(done.ChunkId, done.ChunkSize);
    startPhase().join();

    for (const auto &[name, head] : heads) {
        for (const common::SumChunk &chunk : head->Chunks) {
            SCOPED_TRACE(chunk.ChunkId);
            EXPECT_TRUE(run.psm->IsChunkDownloaded(chunk.ChunkId));
            if (chunk.ChunkId == done.ChunkId) {
                EXPECT_EQ(content.requests(chunk.Url), 0);
                continue;
            }
            EXPECT_EQ(content.requests(chunk.Url), 1);
            EXPECT_EQ(readFile(getChunkPath(services.chunkRoot, name, chunk.ChunkId).value()),
                      content.fetch(chunk.Url));
        }
    }
    EXPECT_TRUE(run.psm->state().IsAllChunkDownloaded.load());
    EXPECT_EQ(run.state->StateFlags(), 5);
    EXPECT_TRUE(log.contains("all chunk download complete, set state to 5"));
}

TEST_F(ChunkDownloadPhaseTest, ACompatibleChunkOfAZstdFileIsFetchedAsGzip)
{
    heads = {{"c.pak", content.head("c.pak", true)}};
    startPhase({{"c.pak", 2}}).join();
    for (const common::SumChunk &chunk : heads["c.pak"]->Chunks) {
        SCOPED_TRACE(chunk.ChunkId);
        ASSERT_EQ(chunk.Url.substr(chunk.Url.size() - 5), "_cptb");
        EXPECT_EQ(readFile(getChunkPath(services.chunkRoot, "c.pak", chunk.ChunkId).value()),
                  content.fetch(chunk.Url, 1));
    }
    EXPECT_TRUE(log.contains("[chunk download] find compatible url and compressMethod is not "
                             "gzip, set to gzip： c.pak , url: "
                             + heads["c.pak"]->Chunks.at(0).Url));
}

TEST_F(ChunkDownloadPhaseTest, ACancelledPhaseMarksNothingItDidNotFinish)
{
    const common::SumChunk held = heads["b.pak"]->Chunks.at(0);
    content.hold(held.Url, "chunk");
    std::thread phase = startPhase();
    ASSERT_TRUE(content.waitHeld("chunk"));
    cancel();
    phase.join();
    content.release("chunk");

    EXPECT_FALSE(run.psm->IsChunkDownloaded(held.ChunkId));
    EXPECT_FALSE(run.psm->state().IsAllChunkDownloaded.load());
    EXPECT_NE(run.state->StateFlags(), 5);
    EXPECT_FALSE(log.contains("all chunk download complete"));
}

} // namespace
} // namespace fetchrelay::download
