// The XML property-list form of a Value tree: dict, array, string, integer, real,
// true/false; date and data elements are kept as their text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace eng {

// The root value, or nothing when the text is not a well-formed property list (the
// reason goes to `error` when given).
std::optional<Value> parsePropertyList(std::string_view xml, std::string* error = nullptr);
// A complete document; map keys are written sorted so equal trees give equal files.
std::string writePropertyList(const Value& root);

}  // namespace eng
