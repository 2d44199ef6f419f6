// The one way the desktop side reads a small JSON file of its own (the host's settings and
// server answers, the data-file tool's settings): a file too big, not a regular file (a FIFO is
// refused without waiting for a writer), empty, nested past the parser's depth limit, not JSON
// or not an object is refused with the reason, never with an exception and never after reading
// past the bound. JSON is read strictly: text after the
// object, a trailing comma, a key given twice or a NUL byte make it not JSON.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services/WholeFileRead.h"

namespace desktop {

// The object the text holds; nothing, and the reason in `reason` (a phrase that follows the
// file's name, e.g. "is empty", "is not a JSON object: ..."), when it holds none.
std::optional<Json::Value> parseJsonObject(std::string_view text, std::string& reason);

// The object the file holds; nothing, and the reason, when it can't be read, is not a regular
// file, is over `maxBytes`, is empty, or its text holds no object.
std::optional<Json::Value> readJsonObjectFile(const std::string& path, std::string& reason,
                                              std::uintmax_t maxBytes = eng::kMaxWholeFileBytes);

}  // namespace desktop
