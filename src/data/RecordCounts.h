// The statistics counters of the save's "record" object and the range each is written in:
// the running totals (battle seconds, kicked items, coins and gold gained and spent) as
// unsigned 64-bit numbers, the other counters as ints. A counter never goes below 0 and
// stops at the top of its range instead of wrapping.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace recordcounts {

// The largest value the counter holds; nothing for a key that is no counter (a guide flag,
// a key other code wrote), which is left as it stands.
std::optional<std::uint64_t> largestOf(std::string_view key);

// The counter's value held to [0, largest]; absent or no number reads as 0. `held` is set
// when a number had to be brought into the range.
std::uint64_t valueOf(const Json::Value& counter, std::uint64_t largest, bool* held = nullptr);

// `value` plus `amount` (a negative amount takes from it), within [0, largest].
std::uint64_t added(std::uint64_t value, std::int64_t amount, std::uint64_t largest);

// The counter as the save writes it: an unsigned 64-bit number, or an int.
Json::Value written(std::uint64_t value, std::uint64_t largest);

}  // namespace recordcounts
