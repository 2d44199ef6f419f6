/*
 * Checks how a variant value turns into bool, int, 64-bit int, text and map, with a table of
 * awkward inputs. Numbers too large for the target go to its nearest limit, and text that is no
 * number gives 0. A container seen as a number is 0 and false.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using eng::Value;

// Property lists and settings files come from outside: every conversion must give a
// value, never undefined behaviour, whatever the file held.
TEST(ValueTest, ConversionsFollowThePropertyListHabitAndSaturate) {
    // One input with the results expected from the three scalar conversions.
    struct Case {
        const char* name;
        Value value;
        bool asBool;
        int asInt;
        std::int64_t asInt64;
    };
    constexpr auto kIntMax = std::numeric_limits<int>::max();
    constexpr auto kIntMin = std::numeric_limits<int>::min();
    constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();
    constexpr auto kInt64Min = std::numeric_limits<std::int64_t>::min();
    // Truth and number can differ: "abc" and not-a-number are true but convert to 0. 5000000000
    // exceeds an int and is cut there, while the 64-bit form keeps it.
    const Case cases[] = {
        {"null", Value(), false, 0, 0},
        {"true", Value(true), true, 1, 1},
        {"integer", Value(-7), true, -7, -7},
        {"real truncates", Value(2.9), true, 2, 2},
        {"numeric text", Value("42"), true, 42, 42},
        {"text that is no number", Value("abc"), true, 0, 0},
        {"\"false\" text", Value("false"), false, 0, 0},
        {"big integer", Value(std::int64_t{5000000000}), true, kIntMax, 5000000000},
        {"huge real", Value(1e300), true, kIntMax, kInt64Max},
        {"huge negative real", Value(-1e300), true, kIntMin, kInt64Min},
        {"huge text", Value("1e30"), true, kIntMax, kInt64Max},
        {"not a number", Value(std::numeric_limits<double>::quiet_NaN()), true, 0, 0},
        {"a map", Value(eng::ValueMap{{"a", Value(1)}}), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asInt64(), c.asInt64);
    }
    EXPECT_EQ(Value(3).asString(), "3");
    EXPECT_EQ(Value(0.5).asString(), "0.5");
    EXPECT_TRUE(Value(7).asValueMap().empty()) << "a container view of a scalar is empty";
}

}  // namespace
