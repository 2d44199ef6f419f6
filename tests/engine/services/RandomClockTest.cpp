/*
 * Checks that seeded random draws repeat exactly and stay within their bounds, and that both
 * clocks can be replaced and restored. The helpers draws() and shuffled() reseed the shared
 * generator first, so their results depend on the seed alone and not on which test or call ran
 * before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/services/Clock.h"
#include "engine/services/Random.h"

namespace {

std::vector<std::uint32_t> draws(std::uint32_t seed, int n) {
    eng::seedRandom(seed);
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(eng::random());
    return out;
}

std::vector<int> shuffled(std::uint32_t seed) {
    eng::seedRandom(seed);
    std::vector<int> v(20);
    std::iota(v.begin(), v.end(), 0);
    std::shuffle(v.begin(), v.end(), eng::randomEngine());
    return v;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    EXPECT_EQ(draws(7, 100), draws(7, 100));
    EXPECT_NE(draws(7, 100), draws(8, 100));
    EXPECT_EQ(shuffled(42), shuffled(42));
    EXPECT_NE(shuffled(42), shuffled(43));
}

TEST(RandomTest, RangedDrawsStayInsideTheirBounds) {
    eng::seedRandom(1);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = eng::randomInt(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        sawLow |= v == -2;
        sawHigh |= v == 2;
    }
    // Both ends are inclusive: with five possible values, 2000 draws are ample to meet -2 and 2.
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(eng::randomInt(5, 5), 5);
    EXPECT_EQ(eng::randomInt(5, 1), 5);
    // The full int range must not overflow while the span is computed (the sanitizer build checks).
    eng::randomInt(INT32_MIN, INT32_MAX);
}

TEST(ClockTest, InjectedClocksAnswerUntilReset) {
    std::int64_t now = 1000;
    // Holds `now` by reference, so adding 149 below moves the clock from 1000 to 1149; the reset
    // must come before `now` goes out of scope.
    eng::setMillisecondClock([&] { return now; });
    eng::setWallClock([] { return std::int64_t{1700000000}; });
    EXPECT_EQ(eng::currentMilliseconds(), 1000);
    now += 149;
    EXPECT_EQ(eng::currentMilliseconds(), 1149);
    EXPECT_EQ(eng::wallClockSeconds(), 1700000000);
    eng::resetClocks();
    std::int64_t first = eng::currentMilliseconds();
    // Equal is allowed, as both reads can fall in the same millisecond.
    EXPECT_GE(eng::currentMilliseconds(), first);
    EXPECT_GT(eng::wallClockSeconds(), 1700000000);
}

}  // namespace
