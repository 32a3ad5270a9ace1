#include "Random.h"

#include <gtest/gtest.h>

#include <set>

TEST(RandomTest, InjectedSequenceComesFirstLimitedToTheRangeThenTheGeneratorAnswers)
{
    Util::setRandomSequence({5, 120, -3});
    EXPECT_EQ(Util::randomBetween(0, 99), 5);
    EXPECT_EQ(Util::randomBetween(0, 99), 99);
    EXPECT_EQ(Util::randomBetween(0, 99), 0);

    std::set<std::int64_t> seen;
    for (int i = 0; i < 200; ++i) {
        const std::int64_t value = Util::randomBetween(10, 13);
        ASSERT_GE(value, 10);
        ASSERT_LE(value, 13);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 4u) << "200 draws over four values should reach all of them";
}

TEST(RandomTest, EmptySequenceDropsTheRestOfAnEarlierOne)
{
    Util::setRandomSequence({7, 7, 7});
    EXPECT_EQ(Util::randomBetween(0, 99), 7);
    Util::setRandomSequence({});
    std::set<std::int64_t> seen;
    for (int i = 0; i < 50; ++i)
        seen.insert(Util::randomBetween(0, 1'000'000));
    EXPECT_GT(seen.size(), 1u);
}
