// The engine's one log call. Lines go to standard error unless a sink is installed
// (tests capture them; the desktop host prints them).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logText(std::string_view line);

using LogSink = std::function<void(std::string_view line)>;
// Installs a sink and returns the previous one; an empty sink restores standard error.
LogSink setLogSink(LogSink sink);

// printf into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
