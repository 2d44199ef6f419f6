/*
 * Converts a variant value to whichever form the caller asks for. Scalar reads switch on the held
 * type: text goes through parseNumber, floating values bound for an integer go through saturate,
 * and null or containers give a default. The const container reads lend a shared empty object on a
 * mismatch, whereas the non-const ones first turn the value itself into an empty container.
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace eng {

namespace {
// The const accessors return references to these, so they need static lifetime; a local empty
// container would dangle.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

double parseNumber(const std::string& text) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod leaves end at the start when it finds no number, which gives 0. Text after a number
    // is ignored, so "12px" reads as 12.
    return end == text.c_str() ? 0.0 : v;
}

// Out-of-range numbers from a file saturate instead of overflowing the conversion; NaN is 0.
template <class Int>
Int saturate(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    // The comparison must include equality: the largest int64 rounds up to 2^63 as a double, and
    // casting that value back would overflow.
    if (v >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}
}  // namespace

bool Value::asBool() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(data_);
        case Type::Integer:
            return std::get<std::int64_t>(data_) != 0;
        case Type::Float:
            return std::get<double>(data_) != 0.0;
        case Type::String: {
            const std::string& s = std::get<std::string>(data_);
            // Matching is exact and case-sensitive, so any other text is true, "False" and "0.0"
            // included.
            return !(s.empty() || s == "0" || s == "false" || s == "NO");
        }
        default:
            return false;
    }
}

std::int64_t Value::asInt64() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::Integer:
            return std::get<std::int64_t>(data_);
        case Type::Float:
            return saturate<std::int64_t>(std::get<double>(data_));
        case Type::String:
            return saturate<std::int64_t>(parseNumber(std::get<std::string>(data_)));
        default:
            return 0;
    }
}

int Value::asInt() const {
    // Goes through the 64-bit read and then clamps, so the text "3000000000" gives 2147483647
    // instead of wrapping to a negative number.
    const std::int64_t v = asInt64();
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Integer:
            return static_cast<double>(std::get<std::int64_t>(data_));
        case Type::Float:
            return std::get<double>(data_);
        case Type::String:
            return parseNumber(std::get<std::string>(data_));
        default:
            return 0.0;
    }
}

float Value::asFloat() const {
    return static_cast<float>(asDouble());
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(data_) ? "true" : "false";
        case Type::Integer:
            return std::to_string(std::get<std::int64_t>(data_));
        case Type::Float: {
            std::ostringstream out;
            // The stream's default of six significant digits applies: 0.5 gives "0.5" and
            // 1234567.0 gives "1.23457e+06".
            out << std::get<double>(data_);
            return out.str();
        }
        case Type::String:
            return std::get<std::string>(data_);
        default:
            return {};
    }
}

const ValueVector& Value::asValueVector() const {
    if (auto* v = std::get_if<ValueVector>(&data_)) return *v;
    return kEmptyVector;
}

const ValueMap& Value::asValueMap() const {
    if (auto* m = std::get_if<ValueMap>(&data_)) return *m;
    return kEmptyMap;
}

ValueVector& Value::asValueVector() {
    // Asking for write access changes the type: a value holding text loses it here and becomes an
    // empty list, while an existing list is kept with its elements.
    if (!std::holds_alternative<ValueVector>(data_)) data_ = ValueVector{};
    return std::get<ValueVector>(data_);
}

ValueMap& Value::asValueMap() {
    if (!std::holds_alternative<ValueMap>(data_)) data_ = ValueMap{};
    return std::get<ValueMap>(data_);
}

}  // namespace eng
