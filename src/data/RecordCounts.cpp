/*
 * Finds the top value of a statistics counter and keeps the counter's arithmetic within it.
 * largestOf gives the top for a key, valueOf reads a stored number against it, added changes the
 * number, and written turns the result back into JSON. No state is kept between calls, so the
 * caller hands the top to each step.
 */
#include "data/RecordCounts.h"

#include <algorithm>
#include <limits>

namespace recordcounts {

namespace {

constexpr std::uint64_t kTotal = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kCount = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());

struct Counter {
    std::string_view key;
    std::uint64_t largest;
};

// The numbers 8, 13 and 14 name no counter.
constexpr Counter kCounters[] = {
    {"RD01", kTotal}, {"RD02", kCount}, {"RD03", kCount}, {"RD04", kCount}, {"RD05", kCount},
    {"RD06", kCount}, {"RD07", kTotal}, {"RD09", kTotal}, {"RD10", kTotal}, {"RD11", kTotal},
    {"RD12", kTotal}, {"RD15", kCount}, {"RD16", kCount}, {"RD17", kCount},
};

}  // namespace

std::optional<std::uint64_t> largestOf(std::string_view key) {
    const auto found = std::find_if(std::begin(kCounters), std::end(kCounters),
                                    [key](const Counter& counter) { return counter.key == key; });
    if (found == std::end(kCounters)) return std::nullopt;
    return found->largest;
}

// A fraction is dropped without counting as held: 2.7 reads as 2, while -0.5 reads as 0 and is
// held. For an int counter 3000000000 reads as 2147483647, held.
std::uint64_t valueOf(const Json::Value& counter, std::uint64_t largest, bool* held) {
    std::uint64_t value = 0;
    bool inRange = true;
    if (counter.isUInt64()) {
        value = counter.asUInt64();
    } else if (counter.isIntegral()) {  // below 0
        inRange = false;
    } else if (counter.isDouble()) {
        const double number = counter.asDouble();
        // 2^64 is the first double past the unsigned range; NaN is no count at all.
        if (!(number >= 0)) {
            inRange = false;
        } else if (number >= 18446744073709551616.0) {
            value = kTotal;
            inRange = false;
        } else {
            value = static_cast<std::uint64_t>(number);
        }
    }
    if (value > largest) {
        value = largest;
        inRange = false;
    }
    if (held) *held = !inRange;
    return value;
}

std::uint64_t added(std::uint64_t value, std::int64_t amount, std::uint64_t largest) {
    if (amount < 0) {
        // The magnitude of the most negative amount fits the unsigned type.
        const std::uint64_t taken = static_cast<std::uint64_t>(-(amount + 1)) + 1;
        // Taking at most what is there stops the unsigned difference from wrapping: 5 less 8 gives
        // 0.
        return value - std::min(value, taken);
    }
    const std::uint64_t more = static_cast<std::uint64_t>(amount);
    // Comparing with the room left avoids a sum that could overflow: at 2147483640 of 2147483647
    // the room is 7, so adding 10 gives the top.
    return value >= largest || more > largest - value ? largest : value + more;
}

Json::Value written(std::uint64_t value, std::uint64_t largest) {
    if (largest > kCount) return Json::Value(static_cast<Json::UInt64>(value));
    // Cut before the cast, as a larger value would not fit the int.
    return Json::Value(static_cast<Json::Int>(std::min(value, kCount)));
}

}  // namespace recordcounts
