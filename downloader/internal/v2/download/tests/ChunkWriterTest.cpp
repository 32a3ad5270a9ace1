#include "ChunkWriter.h"
#include "ChunkFiles.h"

#include "FirstChunkTest.h"
#include "GeneratedContent.h"
#include "MemoryBlockSink.h"

#include "Checksum.h"
#include "base/ErrorCollector.h"
#include "base/File.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

namespace fetchrelay::download {
namespace {

// One chunk of three blocks of 4, 4 and 2 bytes.
class ChunkWriterTest : public ::testing::Test
{
protected:
    std::shared_ptr<ChunkWriter> makeWriter(std::vector<common::SumBuf> sbs)
    {
        std::vector<int> indexes;
        for (std::size_t i = 0; i < sbs.size(); ++i)
            indexes.push_back(int(i));
        std::int32_t size = 0;
        for (const common::SumBuf &sb : sbs)
            size += std::int32_t(sb.Len);
        return std::make_shared<ChunkWriter>(ctx, settings, "c1", size, "http://127.0.0.1/c1",
                                             builder, 0, std::move(sbs), std::move(indexes),
                                             std::vector<std::int64_t>(3, -1));
    }
    static std::vector<common::SumBuf> blocksOf(const std::string &content,
                                                const std::vector<std::int64_t> &lengths)
    {
        std::vector<common::SumBuf> sbs;
        std::int64_t at = 0;
        for (std::int64_t len : lengths) {
            common::SumBuf sb;
            sb.Offset = at;
            sb.Len = len;
            sb.Sum3 = common::CalcXXHash(content.substr(std::size_t(at), std::size_t(len)));
            sb.ChunkId = "c1";
            sb.ChunkOffset = at;
            sbs.push_back(sb);
            at += len;
        }
        return sbs;
    }
    static Error writePieces(ChunkWriter &w, const std::string &bytes,
                             const std::vector<std::size_t> &pieces)
    {
        std::size_t at = 0;
        for (std::size_t piece : pieces) {
            if (Error err = w.Write(bytes.data() + at, piece))
                return err;
            at += piece;
        }
        return {};
    }

    const std::string content = "abcdefghij";
    ContextPtr ctx = Context::background();
    EngineSettings settings;
    std::shared_ptr<MemoryBlockSink> builder = std::make_shared<MemoryBlockSink>();
    LogCapture log;
};

TEST_F(ChunkWriterTest, AChunkInAnyPiecesFillsVerifiesAndCompletesItsBlocks)
{
    for (const std::vector<std::size_t> &pieces :
         {std::vector<std::size_t>{10}, std::vector<std::size_t>{3, 3, 4}}) {
        SCOPED_TRACE(pieces.size());
        builder = std::make_shared<MemoryBlockSink>();
        std::shared_ptr<ChunkWriter> w = makeWriter(blocksOf(content, {4, 4, 2}));
        ASSERT_FALSE(writePieces(*w, content, pieces));
        EXPECT_EQ(builder->disk, content);
        ASSERT_FALSE(w->Close());
        EXPECT_EQ(builder->completed, std::vector<int>{0});
        EXPECT_FALSE(w->builder()) << "a completed writer gives up its builder";
    }
}

TEST_F(ChunkWriterTest, AShortChunkFailsAndTheNextPassStartsAtTheFirstBlockThroughScratchBuffers)
{
    std::shared_ptr<ChunkWriter> w = makeWriter(blocksOf(content, {4, 4, 2}));
    ASSERT_FALSE(w->Write(content.data(), 9));
    EXPECT_EQ(builder->flushed, 2) << "blocks 0 and 1 are verified and on disk";
    EXPECT_EQ(w->Close().text(), "w size not match");
    EXPECT_TRUE(builder->completed.empty());

    // The fetch queue resets the writer before the next attempt.
    w->Reset();
    ASSERT_FALSE(w->Write(content.data(), content.size()));
    ASSERT_FALSE(w->Close());
    EXPECT_EQ(builder->disk, content);
    EXPECT_EQ(builder->completed, std::vector<int>{0});
    EXPECT_EQ(builder->getSumCalls[0], 1) << "block 0 went to a scratch buffer in the second pass";
    EXPECT_EQ(builder->getSumCalls[1], 1);
    EXPECT_EQ(builder->getSumCalls[2], 2);
}

TEST_F(ChunkWriterTest, BytesBeyondTheLastBlockAreNotTaken)
{
    std::shared_ptr<ChunkWriter> w = makeWriter(blocksOf(content, {4, 4, 2}));
    EXPECT_EQ(w->Write((content + "k").data(), 11).text(), "short write");
}

TEST_F(ChunkWriterTest, ABlockThatFailsItsCheckFailsTheAttemptAndStartsANewPass)
{
    std::shared_ptr<ChunkWriter> w = makeWriter(blocksOf(content, {4, 4, 2}));
    const Error err = w->Write("abcdXfghij", 10);
    EXPECT_TRUE(err.is(kChecksum3NotMatch));
    EXPECT_EQ(builder->flushed, 1);
    EXPECT_TRUE(log.contains("checksum3 not match, file: data\\a.pak, chunk id: c1 sum3: "
                             + common::CalcXXHash("efgh")));
    EXPECT_TRUE(
        log.contains(" , chunk sum idx: 1/3, sum write: 4/4, file offset: 4, file sum idx:1"));

    ASSERT_FALSE(w->Write(content.data(), content.size()));
    ASSERT_FALSE(w->Close());
    EXPECT_EQ(builder->disk, content);
}

TEST_F(ChunkWriterTest, WithoutAStrongSumTheWeakSumCoversTheFirst700BytesOnly)
{
    std::string block(1000, '\0');
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = char(i * 13);
    std::vector<common::SumBuf> sbs = blocksOf(block, {1000});
    sbs[0].Sum3.clear();
    sbs[0].Sum1 = common::Checksum1(std::string_view(block).substr(0, 700));
    for (const auto &[at, passes] : {std::pair{800, true}, std::pair{10, false}}) {
        SCOPED_TRACE(at);
        builder = std::make_shared<MemoryBlockSink>();
        std::shared_ptr<ChunkWriter> w = makeWriter(sbs);
        std::string changed = block;
        changed[std::size_t(at)] = char(changed[std::size_t(at)] + 1);
        const Error err = w->Write(changed.data(), changed.size());
        EXPECT_EQ(!err, passes);
        EXPECT_EQ(err.is(kChecksum1NotMatch), !passes);
    }
}

TEST_F(ChunkWriterTest, AClosedBuilderFailsEveryWrite)
{
    builder->closed = true;
    std::shared_ptr<ChunkWriter> w = makeWriter(blocksOf(content, {4, 4, 2}));
    EXPECT_EQ(w->Write(content.data(), 3).text(), "get sum is nil, may be paused");
}

TEST_F(ChunkWriterTest, AFailedWriteOutMarksARecoverableDeviceErrorAndEndsTheRun)
{
    builder->flushError = Error::fromErrno("write", builder->stagePath(), EUCLEAN);
    std::shared_ptr<ChunkWriter> w = makeWriter(blocksOf(content, {4, 4, 2}));
    try {
        w->Write(content.data(), content.size());
        FAIL() << "no coded failure";
    } catch (const base::Exception &e) {
        EXPECT_EQ(e.Code, 201);
        EXPECT_EQ(e.Msg.rfind("device error 6 [rc][file-corrupt] in [[batch flush] failed: "
                              "data\\a.pak]",
                              0),
                  0u)
            << e.Msg;
    }
    EXPECT_TRUE(builder->deviceErrorMarked);
    EXPECT_TRUE(log.contains("[chunk-writer] recoverable device error (file-corrupt) in batch "
                             "flush, marked for cleanup: data\\a.pak"));
}

TEST_F(ChunkWriterTest, ACancelledCloseGivesUpTheWriter)
{
    auto [cancelled, cancel] = WithCancel(Context::background());
    ctx = cancelled;
    std::shared_ptr<ChunkWriter> w = makeWriter(blocksOf(content, {4, 4, 2}));
    ASSERT_FALSE(w->Write(content.data(), content.size()));
    cancel();
    EXPECT_EQ(w->Close().text(), "cancel close chunk writer");
    EXPECT_TRUE(builder->completed.empty());
    EXPECT_FALSE(w->builder());
}

// The first chunk, read back from its chunk file or fetched.
class ChunkReadTest : public FirstChunkTest
{
protected:
    std::shared_ptr<MemoryBlockSink> builder = std::make_shared<MemoryBlockSink>();
    const std::string chunkRoot = std::string(std::getenv("HOME")) + "/chunks";
};

TEST_F(ChunkReadTest, AChunkFileIsReadBackAndABadOrMissingOneIsFetched)
{
    struct Case
    {
        const char *name;
        bool writeFile;
        std::size_t corruptAt; // npos: intact
        std::size_t cutTo;     // npos: whole
        int requests;
    } cases[] = {
        {"intact file", true, std::string::npos, std::string::npos, 0},
        {"missing file", false, std::string::npos, std::string::npos, 1},
        {"corrupted byte", true, 1500, std::string::npos, 1},
        {"short file", true, std::string::npos, 2000, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        content.reset();
        builder = std::make_shared<MemoryBlockSink>();
        const std::string path = getChunkPath(chunkRoot, builder->path(), chunk.ChunkId).value();
        std::remove(path.c_str());
        if (c.writeFile) {
            ASSERT_FALSE(makeDirectories(getChunkDirPath(chunkRoot, builder->path()), 0755));
            std::string bytes = chunkBytes.substr(0, c.cutTo);
            if (c.corruptAt != std::string::npos)
                bytes[c.corruptAt] = char(bytes[c.corruptAt] ^ 1);
            std::ofstream(path, std::ios::binary) << bytes;
        }

        ChunkRead reader(ctx, pool, content.key, 0, chunkRoot);
        reader.ReadChunk(makeWriter(builder));
        ASSERT_TRUE(builder->waitComplete());
        EXPECT_EQ(builder->completed, std::vector<int>{0});
        EXPECT_EQ(builder->disk, chunkBytes) << "the chunk's blocks are the file's first blocks";
        EXPECT_EQ(content.requests(chunk.Url), c.requests);
    }
}

TEST(ChunkFiles, AFileHasAFolderNamedByTheMd5OfItsKeyAndAChunkIdMustBeAPlainName)
{
    // The MD5 of "data\a.pak", whichever separator the path uses.
    EXPECT_EQ(getChunkDirPath("/c", "data/a.pak"), "/c/a8ae1f74512805d8432e7fbf69472fe0");
    EXPECT_EQ(getChunkDirPath("/c", "data\\a.pak"), "/c/a8ae1f74512805d8432e7fbf69472fe0");
    EXPECT_EQ(getChunkPath("/c", "data/a.pak", "0123abcd").value(),
              getChunkDirPath("/c", "data/a.pak") + "/0123abcd");
    for (const char *id : {"..", "../x", "a/b", "a\\b", ""}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(getChunkPath("/c", "data/a.pak", id).ok());
    }
}

} // namespace
} // namespace fetchrelay::download
