#include "BytesPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace fetchrelay::utils {
namespace {

TEST(BytePool, CapacityClasses)
{
    struct Case
    {
        int size;
        std::size_t capacity;
    } cases[] = {{-1, 4},          {0, 4},           {5, 8},           {65536, 65536},
                 {65537, 131072}, {262144, 262144}, {262145, 393216}};
    BytePool pool;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        const Bytes b = pool.Get(c.size);
        EXPECT_EQ(b.size(), 0u);
        EXPECT_EQ(b.capacity(), c.capacity);
    }
}

TEST(BytePool, ReturnedBufferIsReusedAndAnOddCapacityIsNeverHandedOut)
{
    BytePool pool;
    Bytes b = pool.Get(5);
    b.assign({'a', 'b'});
    const char *storage = b.data();
    pool.Put(std::move(b));
    const Bytes again = pool.Get(7);
    EXPECT_EQ(again.size(), 0u);
    EXPECT_EQ(again.data(), storage);

    Bytes odd;
    odd.reserve(100);
    ASSERT_EQ(odd.capacity(), 100u);
    pool.Put(std::move(odd));
    for (int size : {1, 64, 100, 128, 200}) {
        SCOPED_TRACE(size);
        EXPECT_NE(pool.Get(size).capacity(), 100u);
    }
    EXPECT_EQ(pool.idleBytes(), 0u);
}

// Idle buffers of every class share one budget: a download's peak of blocks and write buffers
// is not kept for the rest of the run.
TEST(BytePool, IdleBuffersOfAllClassesShareOneBudget)
{
    constexpr std::size_t kBudget = BytePool::kIdleBudget;
    constexpr int kBlock = 65536;
    constexpr int kBlocks = int(kBudget / kBlock);
    constexpr int kLarge = int(kBudget - kBudget / 4); // a class: a multiple of 128 KiB
    BytePool pool;
    std::vector<Bytes> taken;
    for (int i = 0; i < kBlocks + 36; ++i)
        taken.push_back(pool.Get(kBlock));
    taken.push_back(pool.Get(kLarge));
    taken.push_back(pool.Get(4096));
    for (Bytes &b : taken)
        pool.Put(std::move(b));
    // The first blocks fill the budget; the other 36, the large buffer and the small one are
    // freed.
    EXPECT_EQ(pool.idleBytes(), kBudget);

    // What is taken again makes room for as much.
    for (int i = 0; i < kBlocks - kBlocks / 4; ++i)
        EXPECT_EQ(pool.Get(kBlock).capacity(), std::size_t(kBlock));
    EXPECT_EQ(pool.idleBytes(), kBudget / 4);
    pool.Put(pool.Get(kLarge));
    EXPECT_EQ(pool.idleBytes(), kBudget);
    EXPECT_EQ(pool.Get(kLarge).capacity(), std::size_t(kLarge));
    EXPECT_EQ(pool.idleBytes(), kBudget / 4);
}

} // namespace
} // namespace fetchrelay::utils
