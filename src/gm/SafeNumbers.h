// Numbers that come from outside (the save, the settings store, configuration) brought into
// the range the game counts with, so that no edited or extreme value reaches arithmetic that
// would overflow or a conversion that is undefined.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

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

}  // namespace GM
