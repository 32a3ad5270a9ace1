#include "BytesPool.h"

#include <gtest/gtest.h>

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

// Write buffers follow their files' sizes: idle large buffers are kept up to 8 MiB in all, so
// classes that are seldom asked again do not hold memory.
TEST(BytePool, IdleLargeBuffersAreKeptUpToTheirBudget)
{
    constexpr int kMiB = 1 << 20;
    BytePool pool;
    std::vector<Bytes> taken;
    for (int i = 0; i < 3; ++i)
        taken.push_back(pool.Get(3 * kMiB));
    taken.push_back(pool.Get(1 * kMiB));
    taken.push_back(pool.Get(4096));
    for (Bytes &b : taken)
        pool.Put(std::move(b));
    // Two 3 MiB buffers and the 1 MiB one fit; the third 3 MiB one is freed; small ones don't count.
    EXPECT_EQ(pool.idleBytes(), std::size_t(7 * kMiB + 4096));

    EXPECT_EQ(pool.Get(3 * kMiB).capacity(), std::size_t(3 * kMiB));
    EXPECT_EQ(pool.idleBytes(), std::size_t(4 * kMiB + 4096));
    Bytes more = pool.Get(4 * kMiB);
    pool.Put(std::move(more));
    EXPECT_EQ(pool.idleBytes(), std::size_t(8 * kMiB + 4096));
}

} // namespace
} // namespace fetchrelay::utils
