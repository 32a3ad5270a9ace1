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

// Idle buffers of every class share one budget of 4 MiB: a download's peak of blocks and write
// buffers is not kept for the rest of the run.
TEST(BytePool, IdleBuffersOfAllClassesShareOneBudget)
{
    constexpr std::size_t kKiB = 1024, kMiB = 1024 * kKiB;
    BytePool pool;
    std::vector<Bytes> taken;
    for (int i = 0; i < 100; ++i)
        taken.push_back(pool.Get(64 * 1024));
    taken.push_back(pool.Get(3 * 1024 * 1024));
    taken.push_back(pool.Get(4096));
    for (Bytes &b : taken)
        pool.Put(std::move(b));
    // 64 blocks fill the budget; the other 36, the 3 MiB buffer and the small one are freed.
    EXPECT_EQ(pool.idleBytes(), 4 * kMiB);

    // What is taken again makes room for as much.
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(pool.Get(65536).capacity(), 64 * kKiB);
    EXPECT_EQ(pool.idleBytes(), 1 * kMiB);
    pool.Put(pool.Get(3 * 1024 * 1024));
    EXPECT_EQ(pool.idleBytes(), 4 * kMiB);
    EXPECT_EQ(pool.Get(3 * 1024 * 1024).capacity(), 3 * kMiB);
    EXPECT_EQ(pool.idleBytes(), 1 * kMiB);
}

} // namespace
} // namespace fetchrelay::utils
