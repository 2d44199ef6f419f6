// The platform's own configuration (the desktop host fills it from its options and
// settings file; a phone port from its build). Values may be secrets such as the
// data-file key: never log them.
#pragma once

#include <string>

namespace eng {

std::string platformSetting(const std::string& key, const std::string& fallback = "");
void setPlatformSetting(const std::string& key, const std::string& value);
// Forgets every setting (tests).
void clearPlatformSettings();

}  // namespace eng
