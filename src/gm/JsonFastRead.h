// A fast path for parsing data files: simdjson reads the text and the same Json::Value
// that JsonCpp's reader (at its default settings) would give is built from it. Wherever
// the two could differ (text simdjson refuses, such as comments, trailing commas or bytes
// after the value, all of which JsonCpp takes; a "-0"; nesting near JsonCpp's depth limit)
// the caller is told to ask JsonCpp, so results and refusals stay JsonCpp's.
#pragma once

#include <json/json.h>

#include <string_view>

namespace GM {

enum class FastJsonRead { Parsed, AskJsonCpp };

// True when this build has the fast path (simdjson was found).
bool fastJsonReadAvailable();

// Parsed: the target holds the document. AskJsonCpp: the target is unspecified.
FastJsonRead readJsonFast(std::string_view text, Json::Value& target);

}  // namespace GM
