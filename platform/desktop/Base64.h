// Standard Base64 (RFC 4648 alphabet, '=' padding) for the cipher's text form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace desktop {

std::string base64Encode(std::string_view bytes);
// Nothing when the text is not canonical Base64; surrounding whitespace is allowed
// (a file edited by hand may end with a newline).
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace desktop
