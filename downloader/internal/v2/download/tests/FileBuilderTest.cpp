/*
 * Plays the chunk writers against a FileBuilder: blocks are taken with GetSum, filled, marked
 * verified and flushed, chunks are completed, and WaitingForClose ends the build. The results are
 * read from three places: the files under stage/ and game/, the offset and completion entries of
 * the patch state manager, and the events caught by the state's callback. Cancelling the fixture's
 * context stands for a pause, so a test that builds again after a cancel first makes a new
 * context. Several tests loop over cases in one sandbox and rely on each round clearing up, or
 * building over, what the last one left.
 */
#include "FileBuilder.h"

#include "DownloadState.h"
#include "PatchState.h"
#include "RunState.h"
#include "SumData.h"

#include "Checksum.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "base/ErrorCollector.h"
#include "testsupport/FakeClock.h"
#include "testsupport/FaultyFileSystem.h"
#include "testsupport/LogCapture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace fetchrelay::download {
namespace {

// Sleeps of the file operations' retries pass at once.
class InstantClock final : public Clock
{
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    WallTime wallNow() const override { return std::chrono::system_clock::now(); }
    std::shared_ptr<Timer> afterFunc(Duration, std::function<void()> fn) override
    {
        // The delay is ignored and the callback runs before the timer is handed back, so a caller
        // that then waits for it finds it already fired.
        fn();
        return std::make_shared<Ran>();
    }

private:
    struct Ran final : Timer
    {
        // False because the callback has run by the time a caller holds the timer: there is
        // nothing left to stop.
        bool stop() override { return false; }
    };
};

// The default content of 30 bytes makes six blocks, numbered 0 to 5.
constexpr std::int64_t kBlock = 5;
const std::string kName = "data/a.pak";
// The same file with backslashes, the form that log lines and events carry. Entries of the patch
// state manager are addressed by either form in these tests.
const std::string kKey = "data\\a.pak";

// One file of the target version, its blocks of five bytes, the run's patch and download state
// and the events the client would receive. Each test plays the chunk writers: it fills block
// buffers, marks them verified and asks for a flush, as a chunk writer does.
class FileBuilderTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        std::tie(ctx, cancel) = WithCancel(Context::background());
        // The callback takes the lock because a builder may report from a thread other than the
        // test's.
        state.InitCallback([this](int code, const std::string &data) {
            std::lock_guard<std::mutex> lock(m_eventsMutex);
            events.emplace_back(code, data);
        });
    }
    // Cancels the context made last; the tests that replace ctx replace cancel with it.
    void TearDown() override { cancel(); }

    // Size, block count and default hash are all derived from content, so a test changes content
    // before it calls this. Leaving xxh unset passes the true hash of content; passing an empty
    // string means no xxh at all, which leaves md5 as the hash to check.
    std::shared_ptr<FileBuilder> build(std::int64_t flushed = 0, int chunkCount = 1,
                                       int minSumIndex = 0, std::string md5 = {},
                                       std::optional<std::string> xxh = {})
    {
        Result<std::shared_ptr<FileBuilder>> fb = FileBuilder::NewFileBuilder(
            ctx, services, std::int64_t(content.size()), flushed, kName, kName, std::move(md5),
            xxh ? *xxh : common::CalcXXHash(content), chunkCount, blockCount(), minSumIndex);
        EXPECT_TRUE(fb.ok()) << fb.error().text();
        return fb.ok() ? fb.value() : nullptr;
    }
    // Rounds down, so bytes after the last multiple of five belong to no block. A test that
    // completes its file needs a length divisible by five.
    int blockCount() const { return int(content.size() / kBlock); }

    // Fills block `index`, as a chunk writer does, and asks for a flush; a block that fails its
    // check is left empty, as the writer leaves it for the next pass.
    Error fill(FileBuilder &fb, int index, bool passes = true)
    {
        // The offset in the file follows from the index because the blocks have equal length:
        // block 3 starts at byte 15.
        SumData *sum = fb.GetSum(index, index * kBlock, kBlock);
        if (!sum)
            return Error("no buffer");
        sum->Write(content.data() + index * kBlock, std::size_t(kBlock));
        if (!passes) {
            // The block stays unverified and no flush is asked for, so the blocks behind it cannot
            // be written until a later fill() of the same index passes.
            sum->ResetForRewrite();
            return {};
        }
        // The mark has to come before the flush, which takes only verified blocks and stops at the
        // first one that is not.
        sum->setChecksumPass(true);
        return fb.BatchFlush(false, false);
    }
    // Replaces the whole tuning: the fields other than the buffer sizes go back to their defaults.
    // The tests call it before build().
    void useWriteBuffer(std::int64_t size)
    {
        BuildTuning tuning;
        tuning.flushBufferSizes = {size};
        settings.setTuning(tuning);
    }

    std::string stageFile() const { return path("stage/data/a.pak").toStdString(); }
    std::string gameFile() const { return path("game/data/a.pak").toStdString(); }
    // Empty when the file cannot be opened, so a missing file and an empty one give different
    // results.
    static std::optional<std::string> read(const std::string &file)
    {
        QFile f(QString::fromStdString(file));
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        return f.readAll().toStdString();
    }
    // The offset the builder's sync recorded, once it is `expected` (or after 10 s: the test then
    // sees the other value).
    std::optional<std::int64_t> recordedOffset(std::int64_t expected) const
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::optional<std::int64_t> stored = psm->LoadDownloadingFile2Offset(kName);
        // An entry that does not exist compares unequal to every expected value, so the loop also
        // waits for an entry to appear. Polling is needed as the offset may be recorded after the
        // flush call has returned.
        while (stored != expected && std::chrono::steady_clock::now() < limit) {
            std::this_thread::yield();
            stored = psm->LoadDownloadingFile2Offset(kName);
        }
        return stored;
    }
    std::vector<std::pair<int, std::string>> takeEvents()
    {
        std::lock_guard<std::mutex> lock(m_eventsMutex);
        // Leaves the list empty, so a test with several cases sees only the events of the current
        // one.
        return std::exchange(events, {});
    }

    std::string content = "abcdefghijklmnopqrstuvwxyz0123";
    EngineSettings settings;
    FakeClock clock;
    // Declared after settings and clock, which it is built from, and before state, psm and
    // services, which are taken from it. Members are initialised in this order, so moving one of
    // them would use another before it exists.
    RunState run{Context::background(), path().toStdString(), settings, clock};
    DownloadState &state = *run.state;
    std::shared_ptr<PatchStateManager> psm = run.psm;
    ContextPtr ctx;
    CancelFunc cancel;
    FileBuilderServices services{settings,
                                 state,
                                 psm,
                                 path("stage").toStdString(),
                                 path("game").toStdString(),
                                 path("chunks").toStdString()};
    LogCapture log;

private:
    std::mutex m_eventsMutex;
    std::vector<std::pair<int, std::string>> events;
};

TEST_F(FileBuilderTest, VerifiedBlocksAreWrittenInBlockOrderAndTheFileMovesIntoTheGame)
{
    std::shared_ptr<FileBuilder> fb = build();
    ASSERT_TRUE(fb);
    // flushSumIndexSafe() is the index of the first block not yet flushed in sequence. Blocks 1
    // and 2 are verified here, but the sequence has to start at 0.
    ASSERT_FALSE(fill(*fb, 1));
    ASSERT_FALSE(fill(*fb, 2));
    EXPECT_EQ(fb->flushSumIndexSafe(), 0) << "blocks 1 and 2 wait for block 0";
    ASSERT_FALSE(fill(*fb, 0));
    EXPECT_EQ(fb->flushSumIndexSafe(), 3) << "block 0's flush writes all three";

    // Block 3 fails its check: blocks 4 and 5 wait behind it until it is filled again.
    ASSERT_FALSE(fill(*fb, 3, false));
    ASSERT_FALSE(fill(*fb, 4));
    ASSERT_FALSE(fill(*fb, 5));
    EXPECT_EQ(fb->flushSumIndexSafe(), 3);
    // Filling block 3 again closes the gap, and its flush takes the waiting blocks 4 and 5 along,
    // which moves the index from 3 to 6 in one call.
    ASSERT_FALSE(fill(*fb, 3));
    EXPECT_EQ(fb->flushSumIndexSafe(), 6);

    // The only chunk is complete, so WaitingForClose goes on to check the hash and move the file.
    // Without this call it would still be waiting for the last chunk.
    ASSERT_FALSE(fb->setChunkComplete(0));
    ASSERT_FALSE(fb->WaitingForClose());
    EXPECT_EQ(read(gameFile()), content);
    EXPECT_FALSE(read(stageFile()));
    EXPECT_EQ(psm->LoadDownloadedFile(kName), true);
    // The offset entry goes away once the file is marked downloaded, so a later run has nothing to
    // resume.
    EXPECT_FALSE(psm->LoadDownloadingFile2Offset(kName));
    // Block 3 was filled twice but counts once: the rate counts bytes that were written to the
    // file, 30 in all.
    EXPECT_EQ(state.stageRate.GetDownloaded(), std::int64_t(content.size()));
    EXPECT_TRUE(log.contains("check xxh success: data\\a.pak"));
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(FileBuilderTest, ChunksFilledAtOnceByManyWritersMakeTheWholeFileInOrder)
{
    content.clear();
    // 400 bytes are 80 blocks, ten for each of the eight chunks. The pattern repeats every 23
    // bytes, which five does not divide, so neighbouring blocks differ and a swapped pair would
    // change the file.
    for (int i = 0; i < 400; ++i)
        content += char('a' + i % 23);
    constexpr int chunks = 8;
    const int blocksPerChunk = blockCount() / chunks;
    std::shared_ptr<FileBuilder> fb = build(0, chunks);
    ASSERT_TRUE(fb);
    std::vector<std::thread> writers;
    // Threads start with the last chunk, which makes it likely that late blocks are verified while
    // block 0 is still missing.
    for (int chunk = chunks - 1; chunk >= 0; --chunk) {
        // The chunk number is captured by value because the loop changes it while the threads run.
        writers.emplace_back([&, chunk] {
            for (int block = chunk * blocksPerChunk; block < (chunk + 1) * blocksPerChunk; ++block)
                EXPECT_FALSE(fill(*fb, block));
            EXPECT_FALSE(fb->setChunkComplete(chunk));
        });
    }
    for (std::thread &writer : writers)
        writer.join();
    ASSERT_FALSE(fb->WaitingForClose());
    EXPECT_EQ(read(gameFile()), content);
}

TEST_F(FileBuilderTest, ChunkSevenIsHandedOutOnlyOnceChunkThreeIsComplete)
{
    std::shared_ptr<FileBuilder> fb = build(0, 8);
    ASSERT_TRUE(fb);
    // With a window of 4, chunk n waits for chunk n - 4. For chunks 0 to 3 that number is
    // negative, so there is nothing to wait for, and chunk 7 waits for chunk 3.
    for (int chunk = 0; chunk <= 3; ++chunk)
        fb->waitForChunkComplete(chunk, 4); // returns at once

    std::atomic<bool> chunkThreeCompleted{false};
    std::atomic<bool> seenAtRelease{false};
    std::thread handOut([&] {
        fb->waitForChunkComplete(7, 4);
        // Read straight after the wait returns, to record whether chunk 3 was already due by then.
        seenAtRelease = chunkThreeCompleted.load();
    });
    // All chunks but 3 and 7 are completed first, so the release has to depend on chunk 3 itself
    // and not on how many chunks are complete or on the latest one.
    for (int chunk : {0, 1, 2, 4, 5, 6})
        ASSERT_FALSE(fb->setChunkComplete(chunk));
    // Set before chunk 3 is completed, so a wait that this completion releases must see true.
    chunkThreeCompleted = true;
    ASSERT_FALSE(fb->setChunkComplete(3));
    handOut.join();
    EXPECT_TRUE(seenAtRelease);
}

TEST_F(FileBuilderTest, TheRecordedOffsetFollowsTheBytesOnDiskAtEverySpill)
{
    // An 8-byte write buffer: blocks of five spill part of themselves.
    useWriteBuffer(8);
    content = content.substr(0, 20);
    std::shared_ptr<FileBuilder> fb = build(0, 2);
    ASSERT_TRUE(fb);
    // Block 0 leaves 5 bytes in the buffer and nothing on disk. Block 1 makes 10: 8 spill and 2
    // stay. Block 2 makes 7, no spill. Block 3 makes 12: 8 more spill, so the offset is 16 and 4
    // bytes stay.
    const std::vector<std::int64_t> storedAfterBlock = {0, 8, 8, 16};
    for (int block = 0; block < blockCount(); ++block) {
        SCOPED_TRACE(block);
        ASSERT_FALSE(fill(*fb, block));
        const std::optional<std::int64_t> stored
            = recordedOffset(storedAfterBlock[std::size_t(block)]);
        // An entry is expected even after block 0, when nothing has spilled: the offset is then
        // stored as 0, not absent.
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored, storedAfterBlock[std::size_t(block)]);
        const std::optional<std::string> disk = read(stageFile());
        ASSERT_TRUE(disk);
        EXPECT_EQ(disk->substr(0, std::size_t(*stored)), content.substr(0, std::size_t(*stored)));
        // The comparison also fixes the length: the stage file has its full 20 bytes from the
        // start, with zeros where nothing has been written.
        EXPECT_EQ(disk->substr(std::size_t(*stored)),
                  std::string(content.size() - std::size_t(*stored), '\0'))
            << "nothing past the stored offset has reached the file";
    }
}

TEST_F(FileBuilderTest, ACompleteChunkReachesTheFileAndIsRecordedWithoutWaitingForTheBuffer)
{
    // Chunk 0 holds blocks 0 to 2; the write buffer would hold the whole file.
    useWriteBuffer(1024);
    std::shared_ptr<FileBuilder> fb = build(0, 2);
    ASSERT_TRUE(fb);
    for (int block = 0; block < 3; ++block)
        ASSERT_FALSE(fill(*fb, block));
    EXPECT_EQ(recordedOffset(0), 0) << "nothing recorded before the chunk is complete";
    // Completing a chunk forces out the 15 buffered bytes, though the buffer has room for 1024,
    // and their end becomes the offset to resume from.
    ASSERT_FALSE(fb->setChunkComplete(0));
    EXPECT_EQ(recordedOffset(3 * kBlock), 3 * kBlock);
    EXPECT_EQ(read(stageFile())->substr(0, 3 * kBlock), content.substr(0, 3 * kBlock));

    for (int block = 3; block < blockCount(); ++block)
        ASSERT_FALSE(fill(*fb, block));
    ASSERT_FALSE(fb->setChunkComplete(1));
    ASSERT_FALSE(fb->WaitingForClose());
    EXPECT_EQ(read(gameFile()), content);
    EXPECT_FALSE(psm->LoadDownloadingFile2Offset(kName));
    EXPECT_EQ(psm->LoadDownloadedFile(kName), true);
}

// The write buffer of a file of several chunks holds at most 256 KiB, whatever the configured
// size; a file of one chunk keeps one of its size and is written at its end.
TEST_F(FileBuilderTest, AWriteBufferHoldsAtMost256KiBUnlessTheFileIsOneChunk)
{
    constexpr std::size_t kLargest = 262144;
    for (std::size_t i = 0; content.size() < 2 * kLargest; ++i)
        content += char('a' + i % 23);
    // 524,288 bytes are no multiple of five, so the last 3 bytes have no block. That does not
    // matter here, as the file is never completed.
    content.resize(2 * kLargest);
    // 2 MiB is larger than the file, so with two chunks only the 256 KiB limit can cause a spill.
    useWriteBuffer(2 << 20);
    // No chunk is complete: only a spill puts bytes into the file.
    const int blocks = int(kLargest / kBlock) + 1;
    // 52,428 whole blocks make 262,140 bytes, the most that fit into 256 KiB without a part block.
    // One block more brings the total to 262,145 and overflows the buffer by a single byte.
    // Checking whole blocks only keeps the test independent of how a spill splits the last block.
    const std::size_t spilled = kLargest / kBlock * kBlock;
    for (const int chunks : {2, 1}) {
        SCOPED_TRACE(chunks);
        std::shared_ptr<FileBuilder> fb = build(0, chunks);
        ASSERT_TRUE(fb);
        for (int block = 0; block < blocks; ++block)
            ASSERT_FALSE(fill(*fb, block));
        const std::optional<std::string> disk = read(stageFile());
        ASSERT_TRUE(disk);
        // Compared as truth values: a failure would print 512 KiB.
        if (chunks > 1) {
            EXPECT_TRUE(disk->compare(0, spilled, content, 0, spilled) == 0)
                << "the first 256 KiB spilled into the file";
            EXPECT_TRUE(disk->substr(blocks * kBlock)
                        == std::string(content.size() - blocks * kBlock, '\0'))
                << "nothing past the buffer reached the file";
        } else {
            EXPECT_TRUE(*disk == std::string(content.size(), '\0')) << "nothing spilled";
        }
        // The builder is cancelled and released before its stage file and offset are removed, so
        // that the second case starts from nothing. It also needs a new context, because a builder
        // on the cancelled one would end as paused.
        cancel();
        fb.reset();
        QFile::remove(QString::fromStdString(stageFile()));
        psm->DeleteDownloadingFile2Offset(kKey);
        std::tie(ctx, cancel) = WithCancel(Context::background());
    }
}

TEST_F(FileBuilderTest, AResumedFileWhollyOnDiskIsHashedAgainAndMovedWithoutWrites)
{
    ASSERT_TRUE(QDir().mkpath(path("stage/data")));
    writeFile("stage/data/a.pak", QByteArray::fromStdString(content));
    psm->StoreDownloadingFile2Offset(kName, std::int64_t(content.size()));

    // The offset equals the file size, no chunk is left to fetch and the first block to write is
    // one past the last. With no chunk whose completion could end the build,
    // setChunkCompleteWithZeroChunks() takes that part.
    std::shared_ptr<FileBuilder> fb = build(std::int64_t(content.size()), 0, blockCount());
    ASSERT_TRUE(fb);
    ASSERT_FALSE(fb->setChunkCompleteWithZeroChunks());
    ASSERT_FALSE(fb->WaitingForClose());
    EXPECT_EQ(read(gameFile()), content);
    EXPECT_EQ(state.stageRate.GetDownloaded(), 0) << "no block was written";
    EXPECT_EQ(psm->LoadDownloadedFile(kName), true);
}

TEST_F(FileBuilderTest, AWholeFileHashMismatchReportsEvent2101AndKeepsTheFileStaged)
{
    const std::string md5
        = QCryptographicHash::hash(QByteArray::fromStdString(content), QCryptographicHash::Md5)
              .toHex()
              .toStdString();
    struct Case
    {
        const char *name;
        std::string expectedMd5, expectedXxh, computed;
    };
    // The first case gives a wrong xxh and no md5. The second gives an empty xxh, so the check
    // falls back to md5 and the event carries the md5 that was computed.
    const std::vector<Case> cases = {
        {"xxh", "", "0123456789abcdef", common::CalcXXHash(content)},
        {"md5 without xxh", "0123456789abcdef0123456789abcdef", "", md5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<FileBuilder> fb = build(0, 1, 0, c.expectedMd5, c.expectedXxh);
        ASSERT_TRUE(fb);
        for (int block = 0; block < blockCount(); ++block)
            ASSERT_FALSE(fill(*fb, block));
        ASSERT_FALSE(fb->setChunkComplete(0));
        // A mismatch comes back as an error value and is not thrown, unlike a flush that fails in
        // setChunkComplete.
        EXPECT_EQ(fb->WaitingForClose().text(), "downloaded file hash not match");

        const std::string expected = c.expectedXxh.empty() ? c.expectedMd5 : c.expectedXxh;
        const std::vector<std::pair<int, std::string>> events = takeEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].first, 2101);
        // The fields are named md5 whichever hash was compared. The path's single backslash is
        // doubled by JSON escaping, and file_offset equals filesize because all six blocks were on
        // disk.
        EXPECT_EQ(events[0].second, "{\"filepath\":\"data\\\\a.pak\",\"file_md5\":\"" + c.computed
                                        + "\",\"check_md5\":\"" + expected
                                        + "\",\"filesize\":30,\"file_offset\":30}");
        // The second case builds over this staged file again, from offset 0.
        EXPECT_EQ(read(stageFile()), content);
        EXPECT_FALSE(read(gameFile()));
        EXPECT_FALSE(psm->LoadDownloadedFile(kName));
    }
}

TEST_F(FileBuilderTest, APauseKeepsTheDurableOffsetAndTheStageFileUnlessADeviceErrorWasMarked)
{
    for (bool deviceError : {false, true}) {
        SCOPED_TRACE(deviceError);
        std::tie(ctx, cancel) = WithCancel(Context::background());
        std::shared_ptr<FileBuilder> fb = build();
        ASSERT_TRUE(fb);
        for (int block = 0; block < 3; ++block)
            ASSERT_FALSE(fill(*fb, block));
        if (deviceError)
            fb->MarkDeviceError();
        // Cancelled with no chunk complete. WaitingForClose then returns without an error and
        // without moving the file.
        cancel();
        ASSERT_FALSE(fb->WaitingForClose());
        EXPECT_FALSE(read(gameFile()));
        EXPECT_FALSE(psm->LoadDownloadedFile(kName));
        if (deviceError) {
            // After a device error the bytes on disk cannot be relied on, so both the stage file
            // and its offset go. Keeping either alone would let a later run resume from data that
            // is not there.
            EXPECT_FALSE(read(stageFile())) << "the next run builds the file from its start";
            EXPECT_FALSE(psm->LoadDownloadingFile2Offset(kName));
            continue;
        }
        // Three blocks of five bytes. They were still waiting for the end of their chunk, so
        // closing on the pause has written and recorded them.
        EXPECT_EQ(psm->LoadDownloadingFile2Offset(kName), 15);
        ASSERT_EQ(read(stageFile()).value_or("").substr(0, 15), content.substr(0, 15));

        // The next run resumes at block 3 and hashes the stored prefix again.
        std::tie(ctx, cancel) = WithCancel(Context::background());
        // 15 flushed bytes and first block 3 have to agree: 3 * 5 = 15. The expected hash covers
        // all 30 bytes, so the file can pass only if the stored prefix is hashed along with the
        // new blocks.
        std::shared_ptr<FileBuilder> resumed = build(15, 1, 3);
        ASSERT_TRUE(resumed);
        for (int block = 3; block < blockCount(); ++block)
            ASSERT_FALSE(fill(*resumed, block));
        ASSERT_FALSE(resumed->setChunkComplete(0));
        ASSERT_FALSE(resumed->WaitingForClose());
        EXPECT_EQ(read(gameFile()), content);
        // Removes the finished file and its mark, as the device error case that follows expects
        // neither.
        ASSERT_TRUE(QFile::remove(QString::fromStdString(gameFile())));
        psm->DeleteDownloadedFile(kName);
    }
}

TEST_F(FileBuilderTest, APauseAfterTheLastChunkKeepsTheWholeFileStagedWithItsOffsetOnDisk)
{
    std::shared_ptr<FileBuilder> fb = build();
    ASSERT_TRUE(fb);
    for (int block = 0; block < blockCount(); ++block)
        ASSERT_FALSE(fill(*fb, block));
    ASSERT_FALSE(fb->setChunkComplete(0));
    cancel();
    ASSERT_FALSE(fb->WaitingForClose());
    // The whole file is recorded as flushed, which is the state the test of a resumed file wholly
    // on disk starts from: a later run needs only to hash and move it.
    EXPECT_EQ(psm->LoadDownloadingFile2Offset(kName), std::int64_t(content.size()));
    EXPECT_EQ(read(stageFile()), content);
    EXPECT_FALSE(read(gameFile()));
    EXPECT_FALSE(psm->LoadDownloadedFile(kName));
}

TEST_F(FileBuilderTest, ANameThatWouldLeaveItsFolderIsRefusedAndNothingIsWritten)
{
    // The relative names both lead one level above the stage folder, to outside.pak in the
    // sandbox. The second uses backslashes, so it is caught only if they count as separators too.
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"entry-with-parent-dir", "../outside.pak"},
        {"deeper-parent-dir", "data\\..\\..\\outside.pak"},
        {"absolute-entry-path", path("outside.pak").toStdString()},
    };
    for (const auto &[label, name] : cases) {
        SCOPED_TRACE(label);
        try {
            // A refused name is thrown as an exception with code 201; it does not come back as a
            // failed Result.
            FileBuilder::NewFileBuilder(ctx, services, 10, 0, name, name, "", "", 1, 2, 0);
            ADD_FAILURE() << "accepted";
        } catch (const base::Exception &e) {
            EXPECT_EQ(e.Code, 201);
            EXPECT_NE(e.Msg.find("[create downloading file]"), std::string::npos) << e.Msg;
        }
        EXPECT_FALSE(QFileInfo::exists(path("outside.pak")));
        // Not even the stage folder exists, so the name is refused before any folder is made.
        EXPECT_FALSE(QFileInfo::exists(path("stage")));
    }
}

// Writes past the first five bytes of any file fail (EFBIG) while it lives.
class FileSizeLimit
{
public:
    FileSizeLimit()
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // The default action of SIGXFSZ ends the process. Once it is ignored, a write over the
        // limit fails with EFBIG instead, so this has to come before the limit is lowered.
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops to 5. The hard limit stays, because a process without
        // privileges could not raise it again in the destructor.
        const rlimit limit{5, m_saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal handler returns, so no write in between can end
        // the process.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};

TEST_F(FileBuilderTest, AFinalFlushThatFailsStillLetsTheWaitReturnOnceTheRunIsCancelled)
{
    for (bool lastChunk : {false, true}) {
        SCOPED_TRACE(lastChunk ? "closing after the last chunk" : "closing on the pause");
        std::tie(ctx, cancel) = WithCancel(Context::background());
        std::shared_ptr<FileBuilder> fb = build();
        ASSERT_TRUE(fb);
        // Either 30 or 15 bytes are pending, both more than the five that the limit lets through.
        const int blocks = lastChunk ? blockCount() : 3;
        for (int block = 0; block < blocks; ++block)
            ASSERT_FALSE(fill(*fb, block));
        {
            // Set only after the blocks are filled, so the failure falls on the final flush and
            // not on an earlier step.
            FileSizeLimit limit;
            if (lastChunk) {
                EXPECT_THROW(fb->setChunkComplete(0), base::Exception);
            }
            // The failure cancels the run (the task's failure handler does it in the program).
            cancel();
            // Returning at all is the point: the failed flush must not leave the wait hanging. The
            // cancelled run makes the result a pause without an error.
            EXPECT_FALSE(fb->WaitingForClose());
        }
        // Some bytes may have reached the file before the write failed, but the offset moves only
        // after a flush that succeeded.
        EXPECT_EQ(psm->LoadDownloadingFile2Offset(kName), 0) << "nothing was stored as on disk";
        EXPECT_FALSE(read(gameFile()));
    }
}

TEST_F(FileBuilderTest, ATargetThatIsAFolderIsLeftAndTheBuiltFileStaysStaged)
{
    // Makes a folder with a file in it at the very path where the built file should go.
    writeFile("game/data/a.pak/keep.txt", "kept");
    common::FaultyFileSystem fs;
    // With both the rename of the folder and the removal of its content refused, the builder has
    // no way to clear the target.
    fs.fail({"rename", "game/data/a.pak", EBUSY});
    fs.fail({"remove", "game/data/a.pak/keep.txt", EBUSY});
    InstantClock instant;
    // The file system, clock and operator are declared before the builder, so they outlive it.
    common::FileOperator ops(fs, instant);
    FileBuilderServices withHeldFolder{
        settings, state, psm, services.stagePath, services.gamePath, services.chunkRoot, ops};
    Result<std::shared_ptr<FileBuilder>> fb
        = FileBuilder::NewFileBuilder(ctx, withHeldFolder, std::int64_t(content.size()), 0, kName,
                                      kName, "", common::CalcXXHash(content), 1, blockCount(), 0);
    ASSERT_TRUE(fb.ok());
    for (int block = 0; block < blockCount(); ++block)
        ASSERT_FALSE(fill(*fb.value(), block));
    ASSERT_FALSE(fb.value()->setChunkComplete(0));
    ASSERT_FALSE(fb.value()->WaitingForClose());

    EXPECT_EQ(read(gameFile() + "/keep.txt"), "kept");
    EXPECT_EQ(read(stageFile()), content) << "the final move places it";
    // Marked downloaded although it is still staged, unlike after a hash mismatch: the content is
    // verified and only its placing is left.
    EXPECT_EQ(psm->LoadDownloadedFile(kName), true);
    EXPECT_TRUE(log.contains("skip delete origin file, because it is directory: " + gameFile()));
}

} // namespace
} // namespace fetchrelay::download
