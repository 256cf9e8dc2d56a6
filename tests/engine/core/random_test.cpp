// Random: integer ranges exclude their top, float ranges include both ends, empty ranges give the
// minimum, and a seed repeats its sequence.

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

TEST(RandomTest, IntegerRangesCoverEveryValueButTheTop)
{
    struct Case {
        int min, maxExclusive;
    };
    Random random(42);
    for (Case c : {Case{0, 2}, Case{-3, 3}, Case{5, 6}, Case{0, 11}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = random.Range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.maxExclusive);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.maxExclusive - c.min)) << c.min << ".." << c.maxExclusive;
    }
    int extreme = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(extreme, std::numeric_limits<int>::max());
}

TEST(RandomTest, FloatRangesIncludeBothEnds)
{
    Random random(7);
    // A range one float wide: every draw is one of its two ends, and both must come up.
    float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) seen.insert(random.Range(lo, hi));
    EXPECT_EQ(seen, (std::set<float>{lo, hi}));

    for (int i = 0; i < 5000; ++i) {
        float v = random.Range(-2.5f, 4.0f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 4.0f);
        float u = random.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

TEST(RandomTest, EmptyOrReversedRangesGiveTheMinimum)
{
    Random random;
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, 1), 4);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.Range(2.5f, -1.0f), 2.5f);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence)
{
    Random a(123), b(999);
    b.Seed(123);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
        ASSERT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f));
    }
    Random c(124);
    int same = 0;
    for (int i = 0; i < 100; ++i) same += a.Range(0, 1000000) == c.Range(0, 1000000);
    EXPECT_LT(same, 5);
}
