// Display texts with a number in them. The texts come from the language tables, so they
// are filled here by hand and never handed to printf as a format.
#pragma once

#include <string>

#include "gm/Local.h"

namespace localtext {

// The text of the key with its first "%d" replaced by the number.
inline std::string withNumber(const std::string& key, long long number) {
    const std::string format = GM::Local::localString(key);
    const std::size_t at = format.find("%d");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + std::to_string(number) + format.substr(at + 2);
}

}  // namespace localtext
