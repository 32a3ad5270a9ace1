#include "ChunkCopy.h"

#include "FirstChunkTest.h"
#include "MemoryBlockSink.h"

#include "base/ErrorCollector.h"
#include "base/File.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace fetchrelay::download {
namespace {

// Reads an installed file and notes where each read started; fails every read with `failErrno`
// when set.
class NotingReader final : public io::ReadSeekCloser
{
public:
    // A read fails with `failErrno` when set, with the system's text unless `bareText`.
    NotingReader(File file, std::vector<std::int64_t> &reads, int failErrno, bool bareText)
        : m_file(std::move(file))
        , m_reads(reads)
        , m_failErrno(failErrno)
        , m_bareText(bareText)
    {}
    std::size_t read(char *buf, std::size_t len, Error &err) override
    {
        m_reads.push_back(m_at);
        if (m_failErrno) {
            err = m_bareText ? Error("read " + m_file.path() + ": busy", m_failErrno)
                             : Error::fromErrno("read", m_file.path(), m_failErrno);
            return 0;
        }
        const ssize_t n = ::pread(m_file.fd(), buf, len, off_t(m_at));
        if (n <= 0) {
            err = n == 0 ? io::eof() : Error::fromErrno("read", m_file.path(), errno);
            return 0;
        }
        m_at += n;
        return std::size_t(n);
    }
    Error seek(std::int64_t offset) override
    {
        m_at = offset;
        return {};
    }
    Error close() override { return m_file.close(); }

private:
    File m_file;
    std::vector<std::int64_t> &m_reads;
    int m_failErrno;
    bool m_bareText;
    std::int64_t m_at = 0;
};

// The first chunk, rebuilt from installed files.
class ChunkCopyTest : public FirstChunkTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FirstChunkTest::SetUp());
        for (const common::SumBuf &sb : head->Sums) {
            if (sb.ChunkId == chunk.ChunkId)
                blocks.push_back(
                    chunkBytes.substr(std::size_t(sb.ChunkOffset), std::size_t(sb.Len)));
        }
        ASSERT_EQ(3u, blocks.size());
    }

    // An installed file under the game folder; none for an empty text.
    void install(const std::string &name, const std::string &bytes)
    {
        const std::string path = game + "/" + name;
        std::remove(path.c_str());
        if (bytes.empty())
            return;
        ASSERT_FALSE(makeDirectories(path.substr(0, path.rfind('/')), 0755));
        std::ofstream(path, std::ios::binary) << bytes;
    }
    ChunkCopyV2::ReaderFactory notingReads(int failErrno = 0, bool bareText = false)
    {
        return [this, failErrno, bareText](File file) {
            return std::make_unique<NotingReader>(std::move(file), reads[file.path()], failErrno,
                                                  bareText);
        };
    }
    static common::Manifest origin(const std::string &name)
    {
        common::Manifest m;
        m.Name = name;
        return m;
    }

    std::vector<std::string> blocks;
    std::map<std::string, std::vector<std::int64_t>> reads;
    const std::string game = std::string(std::getenv("HOME")) + "/game";
};

TEST_F(ChunkCopyTest, ACopiedChunkIsReadInOffsetOrderAndAnUnusableSourceIsFetched)
{
    const std::string pad(1024, 'p');
    std::string changed = blocks[1] + blocks[0] + pad;
    changed[10] = char(changed[10] ^ 1);
    // Block 2 of the chunk lies in "lib/other.bin" (installed file 0) at 1024.
    CrossFileMatchInfo fromOther;
    fromOther.MatchResult[2].Offset = 1024;
    fromOther.MatchResult[2].FileIndex = 0;
    CrossFileMatchInfo beyondList = fromOther;
    beyondList.MatchResult[2].FileIndex = 5;
    struct Case
    {
        const char *name;
        std::string sameFile;              // the old version of data/a.pak; empty: deleted
        std::vector<std::int64_t> offsets; // of the chunk's blocks in it; -1: from elsewhere
        std::optional<CrossFileMatchInfo> matches;
        int fetches;
        std::vector<std::int64_t> sameFileReads; // where the old file's reads started
    };
    const std::vector<Case> cases = {
        {"copied from two files", blocks[1] + blocks[0] + pad, {1024, 0, -1}, fromOther, 0, {0}},
        {"all from the old file", blocks[1] + blocks[0] + blocks[2], {1024, 0, 2048}, {}, 0, {0}},
        {"old file deleted", "", {1024, 0, -1}, fromOther, 1, {}},
        {"old file changed", changed, {1024, 0, -1}, fromOther, 1, {0}},
        {"offset beyond the old file", blocks[1] + blocks[0], {1024, 0, 4096}, {}, 1, {0}},
        {"block with neither offset nor match", blocks[1] + blocks[0], {1024, 0, -1}, {}, 1, {}},
        {"match beyond the installed list",
         blocks[1] + blocks[0],
         {1024, 0, -1},
         beyondList,
         1,
         {0}},
    };
    install("lib/other.bin", pad + blocks[2]);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        content.reset();
        reads.clear();
        install("data/a.pak", c.sameFile);
        auto sink = std::make_shared<MemoryBlockSink>();
        ChunkCopyV2 copy(ctx, settings, pool, content.key, 0, c.matches, {origin("lib/other.bin")},
                         game, notingReads());
        ASSERT_FALSE(copy.OpenOldFile("data/a.pak"));
        EXPECT_FALSE(copy.CopySame(makeWriter(sink, c.offsets)));
        ASSERT_TRUE(sink->waitComplete());
        EXPECT_EQ(chunkBytes, sink->disk);
        EXPECT_EQ(c.fetches, content.requests(chunk.Url));
        EXPECT_EQ(c.sameFileReads, reads[game + "/data/a.pak"]);
        copy.Close();
    }
}

TEST_F(ChunkCopyTest, AReadRefusedBecauseAnotherProcessHoldsTheFileIs201)
{
    const struct
    {
        const char *name;
        int err;
        bool bareText;
    } cases[] = {
        {"the system's text", EBUSY, false},
        {"a busy file whatever the text", EBUSY, true},
        {"a busy program file", ETXTBSY, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        content.reset();
        install("data/a.pak", blocks[1] + blocks[0] + blocks[2]);
        ChunkCopyV2 copy(ctx, settings, pool, content.key, 0, {}, {}, game,
                         notingReads(c.err, c.bareText));
        ASSERT_FALSE(copy.OpenOldFile("data/a.pak"));
        try {
            (void)copy.CopySame(makeWriter(std::make_shared<MemoryBlockSink>(), {1024, 0, 2048}));
            ADD_FAILURE() << "the copy went on";
        } catch (const base::Exception &e) {
            EXPECT_EQ(201, e.Code);
            EXPECT_EQ(0u, e.Msg.find("file is locked by another process when copy, path: " + game
                                     + "/data/a.pak, src path: " + game
                                     + "/data/a.pak, chunk id: " + chunk.ChunkId + ", error: "))
                << e.Msg;
        }
        EXPECT_EQ(0, content.requests(chunk.Url));
        copy.Close();
    }
}

} // namespace
} // namespace fetchrelay::download
