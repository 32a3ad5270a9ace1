/*
 * Tests the buffer that collects one block of a file and verifies it. Writes fill the block up to
 * its size, then a weak checksum over its start and a strong one over all of it are compared with
 * expected values. A buffer can be rewritten in place or reset, which returns its storage to the
 * pool it came from.
 */
#include "SumData.h"

#include "Checksum.h"

#include <gtest/gtest.h>

#include <string>

namespace fetchrelay::download {
namespace {

TEST(SumData, TakesOnlyTheMissingPartOfTheBlock)
{
    std::unique_ptr<SumData> sum = newSumData(3, 4096, 10, utils::Bytes());
    EXPECT_EQ(sum->Write("abcdef", 6), 6u);
    EXPECT_FALSE(sum->isEnd());
    // With 6 of 10 bytes present, only "ghij" is taken from these 8. The return value tells the
    // caller how much was used.
    EXPECT_EQ(sum->Write("ghijklmn", 8), 4u);
    EXPECT_TRUE(sum->isEnd());
    EXPECT_EQ(sum->Write("x", 1), 0u);
    EXPECT_EQ(sum->bytes(), "abcdefghij");
    EXPECT_EQ(sum->copied(), 10);
    EXPECT_EQ(sum->index(), 3);
    EXPECT_EQ(sum->fileOffset(), 4096);
}

TEST(SumData, WeakChecksumCoversTheFirst700BytesAndTheStrongOneTheWholeBlock)
{
    struct Case
    {
        const char *name;
        std::size_t size;
        // Offset 699 is the last byte the weak checksum covers and 700 the first it does not, so
        // only the strong one catches a change there.
        std::size_t changedAt; // npos: the expected bytes themselves
        bool sum1Passes;
        bool sum3Passes;
    } cases[] = {
        {"same bytes", 5000, std::string::npos, true, true},
        {"changed after byte 700", 5000, 700, true, false},
        {"changed at byte 699", 5000, 699, false, false},
        {"block shorter than 700 summed whole", 300, 299, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string expected(c.size, '\0');
        for (std::size_t i = 0; i < c.size; ++i)
            expected[i] = char(i * 31 + 7);
        std::string actual = expected;
        if (c.changedAt != std::string::npos)
            actual[c.changedAt] = char(actual[c.changedAt] + 1);

        std::unique_ptr<SumData> sum = newSumData(0, 0, std::int64_t(c.size), utils::Bytes());
        sum->Write(actual.data(), actual.size());

        Error err1;
        // The minimum keeps the range within a short block: 300 bytes are summed as 300, not 700.
        const std::uint32_t sum1 = common::Checksum1(
            std::string_view(expected).substr(0, std::min<std::size_t>(c.size, 700)));
        // The checksum of the actual bytes is returned even on a mismatch, which is reported
        // through the error argument.
        EXPECT_EQ(sum->CheckSum1(sum1, err1), common::Checksum1(std::string_view(actual).substr(
                                                  0, std::min<std::size_t>(c.size, 700))));
        EXPECT_EQ(!err1, c.sum1Passes);
        if (err1) {
            EXPECT_EQ(err1.text(), "checksum1 not match");
        }

        Error err3;
        EXPECT_EQ(sum->CheckSum3(common::Checksum3(expected), err3), common::Checksum3(actual));
        EXPECT_EQ(!err3, c.sum3Passes);
        if (err3) {
            EXPECT_EQ(err3.text(), "checksum3 not match");
        }
    }
}

TEST(SumData, RewriteKeepsTheStorageAndResetHandsItBackToItsPool)
{
    utils::BytePool pool;
    std::unique_ptr<SumData> sum = newSumData(1, 0, 4, pool.Get(4), &pool);
    sum->Write("abcd", 4);
    sum->setChecksumPass(true);
    // The address is kept to show later that the same storage is reused.
    const char *storage = sum->bytes().data();

    sum->ResetForRewrite();
    EXPECT_EQ(sum->copied(), 0);
    EXPECT_FALSE(sum->checksumPass());
    sum->Write("wxyz", 4);
    EXPECT_EQ(sum->bytes(), "wxyz");
    EXPECT_EQ(sum->bytes().data(), storage);

    sum->Reset();
    EXPECT_EQ(sum->size(), 0);
    // With size 0 nothing is missing, so an empty block counts as complete.
    EXPECT_TRUE(sum->isEnd());
    // Getting the same address back from the pool shows that Reset returned the storage.
    EXPECT_EQ(pool.Get(4).data(), storage);
}

} // namespace
} // namespace fetchrelay::download
