/*
 * Builds a generated file with HeadGroup::DownloadFullFile and checks where each chunk came from:
 * the installed file, the chunk store or the CDN. The request counters are the main evidence: 0
 * for a chunk that was copied, read from the store or skipped, 1 for one that was fetched. A test
 * prepares the game/ and stage/ files and the stored offset, builds through group(), and compares
 * the result with bytes, which also supplies the expected hash. Failures are made by a damaged
 * prefix on disk, a file system that refuses to open the stage file, or a broken head.
 */
#include "HeadGroup.h"

#include "ChunkFiles.h"
#include "GeneratedContent.h"
#include "PassThroughFileSystem.h"
#include "PatchState.h"
#include "RunState.h"

#include "Checksum.h"
#include "base/ErrorCollector.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace fetchrelay::download {
namespace {

// Opening an existing stage file for the build (not its creation) fails `times` times with a
// recoverable device error (-1: always).
class CorruptStageFile final : public PassThroughFileSystem
{
public:
    explicit CorruptStageFile(int times)
        : m_times(times)
    {}
    Result<File> open(const std::string &p, int flags, unsigned perm) override
    {
        // Creating the stage file truncates it and is let through; only later opens of the
        // existing file fail.
        const bool stageOpen = p.find("/stage/") != std::string::npos && !(flags & O_TRUNC);
        if (stageOpen && m_times != 0) {
            // Counts down to 0, after which opens succeed. A negative number is left as it is and
            // so never runs out.
            if (m_times > 0)
                --m_times;
            return common::osError("open", p, EBADMSG);
        }
        return real.open(p, flags, perm);
    }

private:
    int m_times;
};

const std::string kGroupFile = "data/a.pak";
const std::string kGroupFileKey = "data\\a.pak";

// One generated file of 10 blocks in 4 chunks (3 blocks each), built through a head group with
// a fetch pool on the local CDN.
class HeadGroupTest : public EngineRunTest
{
protected:
    void SetUp() override
    {
        // 10,000 bytes are nine blocks of 1024 and one of 784. Three blocks to a chunk gives 3, 3,
        // 3 and 1, so four chunks. The second file has compression method 2 and gzip copies of its
        // chunks.
        ASSERT_TRUE(content.start({{kGroupFile, 10000}, {"c.pak", 5000, 2, true}}));
        head = content.head(kGroupFile);
        ASSERT_EQ(head->Chunks.size(), 4u);
        bytes = fileBytes(*head);
        pool = downloader::QueueDownloader::NewQueueDownloader("fix-downloader", ctx, 2, meter);
    }
    void TearDown() override
    {
        // The run is cancelled first, so the pool does not close with downloads still wanted.
        cancel();
        pool->Close();
    }

    std::string fileBytes(const common::SumHead &h, int compressMethod = 0)
    {
        std::map<std::string, std::string> chunks;
        for (const common::SumChunk &chunk : h.Chunks)
            chunks[chunk.ChunkId] = content.fetch(chunk.Url, compressMethod);
        std::string file;
        // A block is cut from its chunk by the offset inside the chunk, and the blocks are joined
        // in file order.
        for (const common::SumBuf &sb : h.Sums)
            file += chunks[sb.ChunkId].substr(std::size_t(sb.ChunkOffset), std::size_t(sb.Len));
        // The fetches above were counted too. Clearing the counters here lets the tests count only
        // what a build requests.
        content.reset();
        return file;
    }
    // Every chunk copied from the installed file of the same name, block offsets unchanged.
    ChunkOffsetsMap copyAll() const
    {
        ChunkOffsetsMap offsets;
        // One offset for each block, in the order of the chunk's blocks. Chunk 1 holds blocks 3 to
        // 5 and gets 3072, 4096 and 5120.
        for (const common::SumBuf &sb : head->Sums)
            offsets[sb.ChunkId].push_back(sb.Offset);
        return offsets;
    }
    FileBuilderServices services() const
    {
        // Put together on each call, so a change of ops applies to the next group that is made.
        return {settings,
                *run.state,
                run.psm,
                home + "/stage",
                home + "/game",
                home + "/chunks",
                ops ? *ops : common::fileOperator()};
    }
    // The expected hash is taken from bytes at the time of the call. A test that builds another
    // file has to set bytes first.
    HeadGroup group(std::shared_ptr<const common::SumHead> h, ChunkOffsetsMap offsets = {},
                    const std::string &name = kGroupFile, int compressMethod = 0)
    {
        return HeadGroup(ctx, services(), content.key, compressMethod, pool, std::move(offsets),
                         std::move(h), std::nullopt,
                         std::make_shared<std::vector<common::Manifest>>(), name, name,
                         std::string(), common::CalcXXHash(bytes), cond);
    }
    void writeAt(const std::string &folder, const std::string &data)
    {
        const std::string file = home + "/" + folder + "/" + kGroupFile;
        ASSERT_FALSE(makeDirectories(file.substr(0, file.rfind('/')), 0755));
        // The stream is a temporary, so it is closed, and its data written, at the end of the
        // statement.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << data;
    }
    static std::optional<std::string> read(const std::string &file)
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<int> chunkRequests()
    {
        std::vector<int> requests;
        for (const common::SumChunk &chunk : head->Chunks)
            requests.push_back(content.requests(chunk.Url));
        return requests;
    }

    GeneratedContent content;
    std::shared_ptr<common::SumHead> head;
    std::string bytes;
    ChunkDownloadCond cond;
    // The file operations of the builds; null: the process's.
    common::FileOperator *ops = nullptr;
    downloader::RateCalculator meter;
    std::shared_ptr<downloader::QueueDownloader> pool;
};

TEST_F(HeadGroupTest, AHeadWithoutBlocksCreatesAnEmptyFileInTheGameAndMarksItDownloaded)
{
    // An older file in the game and a leftover offset are both in the way; the build has to
    // replace the one and drop the other.
    writeAt("game", "old bytes");
    run.psm->StoreDownloadingFile2Offset(kGroupFile, 4);
    auto empty = std::make_shared<common::SumHead>();
    empty->Path = kGroupFile;
    // The hash passed along is that of the 10,000 bytes, so success also shows that an empty file
    // is not compared with it.
    EXPECT_TRUE(group(empty).DownloadFullFile());
    EXPECT_EQ(read(home + "/game/" + kGroupFile), "");
    EXPECT_FALSE(read(home + "/stage/" + kGroupFile));
    EXPECT_EQ(run.psm->LoadDownloadedFile(kGroupFileKey), true);
    EXPECT_FALSE(run.psm->LoadDownloadingFile2Offset(kGroupFileKey));
    EXPECT_TRUE(log.contains("create empty file success: data\\a.pak"));
    EXPECT_FALSE(log.contains("start build:"));
}

TEST_F(HeadGroupTest, ASavedRecordBuildsItsFileByCopyingTheChunksItMaps)
{
    writeAt("game", bytes);
    HeadGroupBrief record;
    record.New = toSumHeadRecord(*head);
    record.ChunkIdToOldSbsOffsets = copyAll();
    common::Manifest entry;
    entry.Name = kGroupFile;
    entry.XXHash = common::CalcXXHash(bytes);
    EXPECT_TRUE(HeadGroup::fromRecord(ctx, services(), record, entry, content.key, pool,
                                      std::make_shared<std::vector<common::Manifest>>(), cond)
                    .DownloadFullFile());
    EXPECT_EQ(read(home + "/game/" + kGroupFile), bytes);
    // No request at all: every chunk came from the installed file through the offsets kept in the
    // record.
    EXPECT_EQ(chunkRequests(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(run.psm->LoadDownloadedFile(kGroupFileKey), true);
}

TEST_F(HeadGroupTest, ChunksToCopyFromAMissingInstalledFileAreFetched)
{
    // The map promises a copy of every chunk but nothing is installed, so each chunk falls back to
    // one fetch.
    EXPECT_TRUE(group(head, copyAll()).DownloadFullFile());
    EXPECT_EQ(read(home + "/game/" + kGroupFile), bytes);
    EXPECT_EQ(chunkRequests(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(HeadGroupTest, AResumedFileRestartsAtTheBlockHoldingItsOffsetAndSkipsTheChunksBefore)
{
    // The build now fetches the chunks itself. Without this, a chunk to download is awaited from
    // the chunk store, as in the last two tests.
    settings.DirectBuildMode = true;
    struct Row
    {
        const char *label;
        std::int64_t flushed;
        int minSumIndex;
        std::vector<int> requests;
    };
    // The first block to write is the one that contains the offset: 3500 / 1024 gives block 3,
    // which starts at 3072, so its flushed part is written again. Block 3 opens chunk 1 and only
    // chunk 0 is skipped. 9500 lies in block 9, the only block of chunk 3. 10,000 is past the last
    // block, so nothing is fetched.
    const std::vector<Row> rows = {
        {"inside block 3 (chunk 1)", 3500, 3, {0, 1, 1, 1}},
        {"at the end of chunk 0", 3072, 3, {0, 1, 1, 1}},
        {"inside the last block", 9500, 9, {0, 0, 0, 1}},
        {"past every block", 10000, 10, {0, 0, 0, 0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        content.reset();
        // The file and the mark from the row before are removed, so each row has to produce its
        // own.
        std::remove((home + "/game/" + kGroupFile).c_str());
        // Everything after the offset is filled with x, so the file matches only if the build
        // writes all of it again.
        writeAt("stage", bytes.substr(0, std::size_t(row.flushed))
                             + std::string(bytes.size() - std::size_t(row.flushed), 'x'));
        run.psm->DeleteDownloadedFile(kGroupFileKey);
        run.psm->StoreDownloadingFile2Offset(kGroupFileKey, row.flushed);

        EXPECT_TRUE(group(head).DownloadFullFile());
        EXPECT_EQ(read(home + "/game/" + kGroupFile), bytes);
        EXPECT_EQ(chunkRequests(), row.requests);
        EXPECT_TRUE(log.contains(fmt::format("min sum idx: {} ,", row.minSumIndex)));
        EXPECT_EQ(run.psm->LoadDownloadedFile(kGroupFileKey), true);
    }
}

TEST_F(HeadGroupTest, ACompatibleFirstChunkMakesAZstdFileDecompressAsGzip)
{
    settings.DirectBuildMode = true;
    const std::shared_ptr<common::SumHead> compatible = content.head("c.pak", true);
    ASSERT_EQ(compatible->Chunks.at(0).Url.substr(compatible->Chunks.at(0).Url.size() - 5),
              "_cptb");
    // Set before group() is called, which takes the expected hash from it. The compatible chunks
    // are read with method 1.
    bytes = fileBytes(*compatible, 1);
    // Method 2 is passed in, but the first chunk's URL ends in _cptb, so the group switches to 1
    // for all its chunks.
    HeadGroup build = group(compatible, {}, "c.pak", 2);
    EXPECT_EQ(build.compressMethod(), 1);
    EXPECT_TRUE(build.DownloadFullFile());
    EXPECT_EQ(read(home + "/game/c.pak"), bytes);
}

TEST_F(HeadGroupTest, AfterAnOrdinaryFailureTheNextAttemptStartsAtZeroAndFetchesEveryChunk)
{
    // The installed file could give every chunk, but the resumed prefix on disk is damaged: the
    // whole-file hash fails once.
    writeAt("game", bytes);
    // The offset claims the first 3072 bytes as finished, but they are wrong. Nothing notices
    // until the whole file has been built and hashed.
    writeAt("stage", std::string(3072, 'x') + bytes.substr(3072));
    run.psm->StoreDownloadingFile2Offset(kGroupFileKey, 3072);

    EXPECT_TRUE(group(head, copyAll()).DownloadFullFile());
    EXPECT_EQ(read(home + "/game/" + kGroupFile), bytes);
    EXPECT_TRUE(log.contains("download failed, start retry: data\\a.pak, retry time: 1"));
    EXPECT_TRUE(log.contains(
        "retry time is 1, device retry time is 0, try download all chunks: data\\a.pak"));
    EXPECT_TRUE(log.contains("flushed size: 0/10000"));
    // The first attempt copied its chunks and requested none. The single request for each chunk
    // comes from the second attempt, which no longer copies although the installed file is intact.
    EXPECT_EQ(chunkRequests(), (std::vector<int>{1, 1, 1, 1}));
}

TEST_F(HeadGroupTest, DeviceErrorsKeepTheDispatchTwiceThenFetchAllAndTheSixthEndsTheRun)
{
    struct Row
    {
        const char *label;
        int failures;
        std::vector<int> requests;
        bool downloadAll;
    };
    // Device errors have a count of their own, apart from ordinary retries. Up to two of them the
    // copies are kept; from the third on every chunk is fetched.
    const std::vector<Row> rows = {
        {"two device errors: still copied", 2, {0, 0, 0, 0}, false},
        {"three device errors: every chunk fetched", 3, {1, 1, 1, 1}, true},
        {"five device errors: every chunk fetched", 5, {1, 1, 1, 1}, true},
    };
    writeAt("game", bytes);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label);
        content.reset();
        // The log keeps the lines of earlier rows, so each row counts from where it began.
        const std::size_t retriesBefore = log.count("[head-group] device error on file build");
        CorruptStageFile fs(row.failures);
        common::FileOperator faulty(fs, clock);
        // Points at a local of this round and is replaced in the next, before another group is
        // made.
        ops = &faulty;
        // The file is rebuilt over the installed one, which the next row copies again.
        EXPECT_TRUE(group(head, copyAll()).DownloadFullFile());
        EXPECT_EQ(read(home + "/game/" + kGroupFile), bytes);
        EXPECT_EQ(chunkRequests(), row.requests);
        EXPECT_EQ(log.count("[head-group] device error on file build") - retriesBefore,
                  std::size_t(row.failures));
        // The number of device retries differs from row to row, so a line left by an earlier row
        // cannot match.
        EXPECT_EQ(log.contains(fmt::format("retry time is 0, device retry time is {}, try "
                                           "download all chunks",
                                           row.failures)),
                  row.downloadAll);
    }

    // Never lets the stage file open. Five retries are made, the last logged as 5/5, and the sixth
    // failure is thrown with code 201.
    CorruptStageFile always(-1);
    common::FileOperator faulty(always, clock);
    ops = &faulty;
    try {
        group(head, copyAll()).DownloadFullFile();
        ADD_FAILURE() << "no failure";
    } catch (const base::Exception &e) {
        EXPECT_EQ(e.Code, 201);
        EXPECT_NE(e.Msg.find("device error retry exhausted"), std::string::npos) << e.Msg;
    }
    EXPECT_TRUE(log.contains("retry 5/5, path: data\\a.pak"));
}

TEST_F(HeadGroupTest, ABlockNamingAChunkTheHeadLacksEndsTheRunWith305AndClearsTheHeadPhase)
{
    // A copy, as the head is shared and the other members still describe the intact file.
    auto broken = std::make_shared<common::SumHead>(*head);
    broken->Sums.at(4).ChunkId = "lost";
    // Both flags are set beforehand so that the test can see them cleared. A head that contradicts
    // itself must not be used again by the next run.
    run.psm->state().IsHeadDownloaded = true;
    run.psm->state().HasSavedHead = true;
    try {
        group(broken).DownloadFullFile();
        ADD_FAILURE() << "no failure";
    } catch (const base::Exception &e) {
        EXPECT_EQ(e.Code, 305);
    }
    EXPECT_FALSE(run.psm->state().IsHeadDownloaded.load());
    EXPECT_FALSE(run.psm->state().HasSavedHead.load());
    EXPECT_TRUE(log.contains("chunk not found: lost, data\\a.pak"));
    EXPECT_TRUE(log.contains("head info, sum len: 10, chunk len: 4"));
    EXPECT_FALSE(read(home + "/stage/" + kGroupFile)) << "nothing was built";
}

TEST_F(HeadGroupTest, AChunkToDownloadIsReadFromTheStoreOnceTheChunkQueueSignalsIt)
{
    std::map<std::string, std::string> plain;
    for (const common::SumChunk &chunk : head->Chunks)
        plain[chunk.ChunkId] = content.fetch(chunk.Url);
    content.reset();
    const auto store = [&](const common::SumChunk &chunk) {
        // The chunk's file is complete and closed before the chunk is announced, because a build
        // that is woken reads it at once.
        std::ofstream(getChunkPath(home + "/chunks", kGroupFile, chunk.ChunkId).value(),
                      std::ios::binary)
            << plain[chunk.ChunkId];
        // The entry is stored under the lock that belongs to the condition, so a waiting build
        // cannot check the map, miss the entry and then sleep through the notification.
        std::lock_guard<std::mutex> lock(cond.mutex);
        run.psm->state().DownloadedChunk.Store(chunk.ChunkId, chunk.ChunkSize);
        cond.cond.notify_all();
    };
    ASSERT_FALSE(makeDirectories(getChunkDirPath(home + "/chunks", kGroupFile), 0755));
    // Chunks 1 to 3 are in place from the start, so the build can be held up by chunk 0 alone.
    for (std::size_t i = 1; i < head->Chunks.size(); ++i)
        store(head->Chunks[i]);

    bool built = false;
    std::thread build([&] { built = group(head).DownloadFullFile(); });
    // Chunk 0 is stored only after the log shows that the build has reached it, so the build
    // starts on it before it is there.
    ASSERT_TRUE(log.waitFor("build handle, path: data\\a.pak, 0,"));
    store(head->Chunks[0]);
    // built is written by the other thread and may be read only after the join.
    build.join();
    EXPECT_TRUE(built);
    EXPECT_EQ(read(home + "/game/" + kGroupFile), bytes);
    EXPECT_EQ(chunkRequests(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(HeadGroupTest, ACancelledRunEndsTheWaitForAChunkNotYetStored)
{
    // Starts as true, so the false checked below has to come from DownloadFullFile.
    bool built = true;
    std::thread build([&] { built = group(head).DownloadFullFile(); });
    ASSERT_TRUE(log.waitFor("build handle, path: data\\a.pak, 0,"));
    cancel();
    build.join();
    EXPECT_FALSE(built);
    EXPECT_FALSE(read(home + "/game/" + kGroupFile));
    // The wait ended by the cancel alone: the build did not turn to the CDN for the chunk that was
    // not stored.
    EXPECT_EQ(chunkRequests(), (std::vector<int>{0, 0, 0, 0}));
}

} // namespace
} // namespace fetchrelay::download
