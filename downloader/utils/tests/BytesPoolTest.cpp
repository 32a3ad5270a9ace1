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
}

} // namespace
} // namespace fetchrelay::utils
