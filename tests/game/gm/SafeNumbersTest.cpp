// Numbers from outside brought into range: clamped reads, float-to-integer conversions and
// sums that saturate instead of overflowing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "gm/SafeNumbers.h"

namespace {

using I32 = std::numeric_limits<std::int32_t>;
using I64 = std::numeric_limits<std::int64_t>;

TEST(SafeNumbersTest, FloatsBecomeIntegersAtTheNearestEnd) {
    struct Case {
        double value;
        std::int32_t asInt;
        std::int64_t asInt64;
    };
    // Values past an end give that end, NaN gives 0, and fractions are cut toward zero, so -3.9
    // becomes -3. 9.2233720368547758e18 is 2^63, one more than the 64-bit maximum; a plain cast of
    // it would be undefined behaviour.
    const Case cases[] = {
        {2147483647.0f, I32::max(), 2147483648LL},  // the float nearest 2^31 - 1 is 2^31
        {-2147483648.0, I32::min(), -2147483648LL},
        {1e30, I32::max(), I64::max()},
        {-1e30, I32::min(), I64::min()},
        {9.2233720368547758e18, I32::max(), I64::max()},
        {std::nan(""), 0, 0},
        {INFINITY, I32::max(), I64::max()},
        {-INFINITY, I32::min(), I64::min()},
        {-3.9, -3, -3},
        {12.7, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Both widths read the same double, which shows that the limit comes from the target type:
        // 2147483648 is cut for 32 bits and kept for 64.
        EXPECT_EQ(GM::toIntSaturated<std::int32_t>(c.value), c.asInt);
        EXPECT_EQ(GM::toIntSaturated<std::int64_t>(c.value), c.asInt64);
    }
}

TEST(SafeNumbersTest, ArithmeticStopsAtTheEnds) {
    EXPECT_EQ(GM::addSaturated<std::int32_t>(I32::max(), 1), I32::max());
    EXPECT_EQ(GM::addSaturated<std::int32_t>(I32::min(), -1), I32::min());
    EXPECT_EQ(GM::addSaturated<std::int32_t>(40, 2), 42);
    // The true difference is 2^64 - 1, far above the signed maximum, so it stops there.
    EXPECT_EQ(GM::subSaturated<std::int64_t>(I64::max(), I64::min()), I64::max());
    EXPECT_EQ(GM::subSaturated<std::int64_t>(I64::min(), 1), I64::min());
    EXPECT_EQ(GM::subSaturated<std::int64_t>(5, 7), -2);
    // The product is -4294967294, below the 32-bit minimum. In the next line two negatives give
    // 2^32 = 4294967296, so the result must stop at the other end.
    EXPECT_EQ(GM::mulSaturated<std::int32_t>(I32::max(), -2), I32::min());
    EXPECT_EQ(GM::mulSaturated<std::int32_t>(-65536, -65536), I32::max());
    EXPECT_EQ(GM::narrowSaturated(I64::min()), I32::min());
    EXPECT_EQ(GM::narrowSaturated(-7), -7);
}

TEST(SafeNumbersTest, ASavedCountStaysBetweenZeroAndTheIntMaximum) {
    struct Case {
        const char* what;
        GM::SavedCount count;
        std::int32_t expected;
    };
    // The helpers take the count by value and return the changed copy, so a whole operation fits
    // into one table row.
    const auto grown = [](GM::SavedCount count, std::int64_t by) { return count += by; };
    const auto incremented = [](GM::SavedCount count) { return ++count; };
    // Returns the count after the increment; returning count++ itself would give the old value and
    // show nothing of the change.
    const auto postIncremented = [](GM::SavedCount count) {
        count++;
        return count;
    };
    // "+= past the top" adds the 64-bit maximum to 7, which would overflow even a 64-bit sum, so
    // clamping the finished sum would come too late. 7 - 9 = -2 is raised to 0. Two full counts
    // add up to 4294967294, past an int, and stay at 2147483647.
    const Case cases[] = {
        {"a count in range", GM::SavedCount(42), 42},
        {"a negative number", GM::SavedCount(-5), 0},
        {"a 64-bit number", GM::SavedCount(I64::max()), I32::max()},
        {"the largest unsigned number", GM::SavedCount(std::numeric_limits<std::uint64_t>::max()),
         I32::max()},
        {"++ at the top", incremented(I32::max()), I32::max()},
        {"++ below it", incremented(I32::max() - 1), I32::max()},
        {"postfix ++ at the top", postIncremented(I32::max()), I32::max()},
        {"+= past the top", grown(7, I64::max()), I32::max()},
        {"+= below 0", grown(7, -9), 0},
        {"+= in range", grown(40, 2), 42},
        {"two counts at the top", GM::SavedCount(I32::max()) + GM::SavedCount(I32::max()), I32::max()},
        {"two counts", GM::SavedCount(3) + GM::SavedCount(4), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The number is read in both ways the type offers, by value() and by conversion, and they
        // must agree.
        EXPECT_EQ(c.count.value(), c.expected);
        EXPECT_EQ(static_cast<std::int32_t>(c.count), c.expected);
    }
}

TEST(SafeNumbersTest, AClampedReadSaysWhatItChanged) {
    // The arguments are the number, the lowest and highest allowed, and a name for it. Only the
    // returned number is checked here.
    EXPECT_EQ(GM::clampRead(5, 0, 3, "count"), 3);
    EXPECT_EQ(GM::clampRead(-5, 0, 3, "count"), 0);
    EXPECT_EQ(GM::clampRead(2, 0, 3, "count"), 2);
    // Every comparison with NaN is false, so a test for "below low" or "above high" alone would
    // let it through. It becomes the upper end, 1.0, whereas toIntSaturated turns NaN into 0.
    EXPECT_EQ(GM::clampRead(std::nan(""), 0.0, 1.0, "ratio"), 1.0) << "NaN is out of every range";
}

}  // namespace
