// Numbers that come from outside (the save, the settings store, configuration) brought into
// the range the game counts with, so that no edited or extreme value reaches arithmetic that
// would overflow or a conversion that is undefined.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/base/Log.h"

namespace GM {

// The value held to [low, high]; a value outside is logged once, under `what`.
template <class T>
T clampRead(T value, T low, T high, const char* what) {
    if (value >= low && value <= high) return value;
    const T held = value < low ? low : high;
    if constexpr (std::is_floating_point_v<T>)
        eng::log("%s: %g is out of range, %g used", what, static_cast<double>(value),
                 static_cast<double>(held));
    else
        eng::log("%s: %lld is out of range, %lld used", what, static_cast<long long>(value),
                 static_cast<long long>(held));
    return held;
}

// A float to an integer type without undefined behaviour: NaN gives 0, a value beyond the
// type's range its nearest end; otherwise truncation toward zero, as a cast does.
template <class Int>
Int toIntSaturated(double value) {
    static_assert(std::is_integral_v<Int>);
    if (std::isnan(value)) return 0;
    // 2^(digits) is exact in a double; the largest Int may not be.
    constexpr double top = static_cast<double>(std::numeric_limits<Int>::max() / 2 + 1) * 2.0;
    constexpr double bottom = static_cast<double>(std::numeric_limits<Int>::min());
    if (value >= top) return std::numeric_limits<Int>::max();
    if (value <= bottom) return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

// Sum, difference and product that stop at the type's ends instead of overflowing.
template <class Int>
Int addSaturated(Int a, Int b) {
    Int out;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

template <class Int>
Int subSaturated(Int a, Int b) {
    Int out;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

template <class Int>
Int mulSaturated(Int a, Int b) {
    Int out;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) != (b < 0) ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}

// A 64-bit number held to the 32-bit range.
inline std::int32_t narrowSaturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A count the save keeps (a level's wins, the winning streak, PvP wins and losses): never
// below 0, and at the int maximum it stays there instead of wrapping, however it grows. It
// compares, converts and is assigned as the int the save holds, so the save's numbers and
// their readers stay as they are. A count plus a plain number does not compile: grow it
// with ++ or +=, or add two counts, and the result saturates.
class SavedCount {
  public:
    static constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

    constexpr SavedCount() = default;
    // Any integer, held to [0, kMax].
    template <std::integral Int>
    constexpr SavedCount(Int n) : count(held(n)) {}

    constexpr operator std::int32_t() const { return count; }
    // The plain number, for writers that take no conversion (a JSON value).
    constexpr std::int32_t value() const { return count; }

    SavedCount& operator+=(std::int64_t more) {
        *this = SavedCount(addSaturated<std::int64_t>(count, more));
        return *this;
    }
    SavedCount& operator++() { return *this += 1; }
    SavedCount operator++(int) {
        const SavedCount before = *this;
        *this += 1;
        return before;
    }
    friend SavedCount operator+(SavedCount a, SavedCount b) { return a += b.count; }

  private:
    template <std::integral Int>
    static constexpr std::int32_t held(Int n) {
        if (std::cmp_less(n, 0)) return 0;
        if (std::cmp_greater(n, kMax)) return kMax;
        return static_cast<std::int32_t>(n);
    }

    std::int32_t count = 0;
};

}  // namespace GM
