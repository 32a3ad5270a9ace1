/*
 * Checks the block sums, the lookup of a block by its sums, and the sliding window over an old
 * file. Sum cases are computed by hand, so a changed value means a changed sum and not just
 * another layout. The matcher cases build a small head in memory and query it. The window cases
 * write a patterned file, read it through a wrapper that counts bytes, and compare both the data
 * and the count, because a window that reads too much would still return correct bytes.
 */
#include "Checksum.h"

#include "Sandbox.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fetchrelay::common {
namespace {

// The weak sum keeps two running 16-bit sums over signed bytes: s1 adds the bytes, s2 adds s1
// after each byte, and the result is s2 in the high half and s1 in the low half. For "abc", s1 =
// 97 + 98 + 99 = 0x126 and s2 = 97 + 195 + 294 = 0x24A. A byte 0xFF counts as -1, which fills both
// halves with 0xFFFF; unsigned bytes would give 0x00FF00FF.
TEST(Checksum1, SignedBytesFourAStep)
{
    struct Case
    {
        std::string bytes;
        std::uint32_t sum;
    } cases[] = {{"", 0},
                 {"abc", 0x024A0126},
                 {"\xFF", 0xFFFFFFFF},
                 {"\x80", 0xFF80FF80},
                 // Long enough for the four-byte steps: s1 = 36, s2 = 120.
                 {std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8), 0x00780024}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.size());
        EXPECT_EQ(Checksum1(c.bytes), c.sum);
    }
    // The tag is the sum of both halves: 0x024A + 0x0126 = 0x0370.
    EXPECT_EQ(tagOf(0x024A0126), 0x0370);
    EXPECT_EQ(CalcXXHash(""), "ef46db3751d8e999");
    EXPECT_EQ(Checksum3("abc"), CalcXXHash("abc"));
}

// The wrong count is deliberate: it shows whether the matcher takes the count from the list or
// trusts the field.
std::shared_ptr<SumHead> headOf(std::vector<SumBuf> sums)
{
    auto head = std::make_shared<SumHead>();
    head->Sums = std::move(sums);
    head->ChecksumCount = 99; // recounted by the matcher
    return head;
}

// Weak sums only lead to candidates through their tag. A candidate is accepted when strong sum and
// length agree, even if its weak sum differs from the one asked for.
TEST(FileMatcher, StrongSumAndLengthDecideAndTheFirstPositionWins)
{
    const std::uint32_t abc = Checksum1("abc");
    // Same tag as abc (0x0370) with another weak sum: 0x0100 + 0x0270.
    const std::uint32_t sameTag = 0x02700100;
    ASSERT_EQ(tagOf(sameTag), tagOf(abc));
    // Three blocks share the weak sum and the fourth shares only the tag, so all four are
    // candidates for one lookup. The block at 0 has another strong sum, and those at 3 and 6 are
    // equal, so 3 must be returned.
    auto head = headOf({{0, 3, abc, "s-x", "", "", 0},
                        {3, 3, abc, "s-abc", "", "", 0},
                        {6, 3, abc, "s-abc", "", "", 0},
                        {9, 4, sameTag, "s-long", "", "", 0}});
    FileMatcher matcher(head, 3);

    const SumBuf *found = matcher.FindSameSumBuf({0, 3, abc, "s-abc", "", "", 0});
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Offset, 3);
    EXPECT_EQ(head->ChecksumCount, 4);

    // The tag of 0x00000001 is 1, which no block has, so the equal strong sum and length are never
    // reached.
    found = matcher.FindSameSumBuf({0, 4, 0x00000001, "s-long", "", "", 0});
    EXPECT_EQ(found, nullptr) << "another tag";
    found = matcher.FindSameSumBuf({0, 4, abc, "s-long", "", "", 0});
    ASSERT_NE(found, nullptr) << "same tag, other weak sum, equal strong sum and length";
    EXPECT_EQ(found->Offset, 9);
    EXPECT_EQ(matcher.FindSameSumBuf({0, 5, abc, "s-long", "", "", 0}), nullptr);
}

// Counts the bytes read through it.
class CountingFile final : public io::ReadSeekCloser
{
public:
    explicit CountingFile(std::unique_ptr<io::OsFile> f) : m_f(std::move(f)) {}
    std::size_t read(char *buf, std::size_t len, Error &err) override
    {
        const std::size_t n = m_f->read(buf, len, err);
        *bytesRead += n;
        return n;
    }
    Error seek(std::int64_t offset) override { return m_f->seek(offset); }
    Error close() override { return m_f->close(); }
    // Shared, so that a test can keep a copy and read the count after the file itself has been
    // moved into the window.
    std::shared_ptr<std::size_t> bytesRead = std::make_shared<std::size_t>(0);

private:
    std::unique_ptr<io::OsFile> m_f;
};

class MapStructTest : public SandboxTest
{
protected:
    std::string content = [] {
        std::string s(3500, '\0');
        // Since 7 * 256 is a multiple of 256, i * 7 alone would repeat every 256 bytes. Adding i /
        // 256 shifts each stretch by one (byte 0 is 0, byte 256 is 1), so data taken from a wrong
        // offset does not compare equal by chance.
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = char(i * 7 + i / 256);
        return s;
    }();
};

TEST_F(MapStructTest, WindowNearTheEndAndSpanningRequests)
{
    const std::string path = writeFile("old.bin", QByteArray::fromStdString(content)).toStdString();
    auto file = std::make_unique<CountingFile>(std::move(io::OsFile::open(path).value()));
    auto counter = file->bytesRead;
    MapStruct window(path, 3500, std::move(file), 4096);

    PtrResult r = window.ptr(3000, 100, false);
    ASSERT_FALSE(r.err) << r.msg;
    EXPECT_EQ(r.bytes(), content.substr(3000, 100));
    // 3500 - 2048 = 1452: the window begins below the requested 3000 and is cut at the end of the
    // file, although 4096 bytes would fit.
    EXPECT_EQ(*counter, 1452u) << "window from 2048 to the end of the file";

    // Inside the window: served from it.
    r = window.ptr(2100, 50, true);
    EXPECT_EQ(r.bytes(), content.substr(2100, 50));
    EXPECT_EQ(*counter, 1452u);

    MapStruct small(path, 3500,
                    std::make_unique<CountingFile>(std::move(io::OsFile::open(path).value())), 2048);
    // First window 0..2048, then a request across its end keeps the overlap.
    auto f2 = small.ptr(0, 10, false);
    ASSERT_FALSE(f2.err);
    (void)f2;
    // The request covers 1500..2500 while the loaded window ends at 2048, so neither the old
    // window nor its unread remainder is enough alone.
    r = small.ptr(1500, 1000, true);
    ASSERT_FALSE(r.err) << r.msg;
    EXPECT_EQ(r.bytes(), content.substr(1500, 1000));
    EXPECT_FALSE(small.Close());
    EXPECT_FALSE(window.Close());
}

TEST_F(MapStructTest, OverlapIsMovedNotReadAgain)
{
    const std::string path = writeFile("old.bin", QByteArray::fromStdString(content)).toStdString();
    auto file = std::make_unique<CountingFile>(std::move(io::OsFile::open(path).value()));
    auto counter = file->bytesRead;
    MapStruct window(path, 3500, std::move(file), 2048);
    ASSERT_FALSE(window.ptr(0, 10, false).err);
    EXPECT_EQ(*counter, 2048u);
    const PtrResult r = window.ptr(1500, 1000, false);
    ASSERT_FALSE(r.err) << r.msg;
    EXPECT_EQ(r.bytes(), content.substr(1500, 1000));
    // New window starts at 1024 and is 2048 long: 1024..2048 kept, 2048..3072 read.
    EXPECT_EQ(*counter, 2048u + 1024u);
}

TEST_F(MapStructTest, ARequestPastTheEndIsAnError)
{
    const std::string path = writeFile("old.bin", QByteArray::fromStdString(content)).toStdString();
    MapStruct window(path, 3500,
                     std::make_unique<CountingFile>(std::move(io::OsFile::open(path).value())),
                     4096);
    ASSERT_FALSE(window.ptr(3000, 100, false).err) << "a window up to the end";
    // The cases end at 3550, end one byte late at 3501, start at the end, start beyond it, and
    // start below zero with an end that is inside the file. The first two begin inside the loaded
    // window, so the window must not serve them from its buffer.
    const struct
    {
        std::int64_t offset;
        std::int32_t length;
    } cases[] = {{3450, 100}, {3400, 101}, {3500, 1}, {4000, 10}, {-10, 20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        const PtrResult r = window.ptr(c.offset, c.length, true);
        EXPECT_TRUE(r.err);
        EXPECT_EQ(r.msg.rfind("read past end in Ptr, path: " + path, 0), 0u) << r.msg;
    }
    // 3400 + 100 is exactly 3500, the last range allowed. It also shows that the refused requests
    // left the window usable.
    const PtrResult last = window.ptr(3400, 100, true);
    ASSERT_FALSE(last.err) << last.msg;
    EXPECT_EQ(last.bytes(), content.substr(3400, 100));
}

TEST(MapStructLength, ZeroIsNothingAndNegativeIsABug)
{
    // There is no file behind this window, so a request of length zero has to return before any
    // read or seek.
    MapStruct window("none", 0, nullptr, 4096);
    EXPECT_TRUE(window.ptr(0, 0, false).bytes().empty());
    EXPECT_ANY_THROW(window.ptr(0, -1, false));
}

} // namespace
} // namespace fetchrelay::common
