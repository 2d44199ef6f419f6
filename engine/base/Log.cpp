/*
 * Turns printf-style messages into strings and hands finished lines to the installed sink, or to
 * standard error when there is none. The sink is shared between threads, so one mutex guards each
 * read and exchange of it.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace eng {

namespace {
std::mutex gSinkMutex;
LogSink gSink;

std::string vformat(const char* format, va_list args) {
    // Measuring consumes a va_list, so the first pass runs on a copy and leaves args intact for
    // the pass that writes.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}
}  // namespace

void logText(std::string_view line) {
    // The sink runs from a local copy after the lock is dropped, so it may log or install another
    // sink itself without deadlocking.
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(gSinkMutex);
        sink = gSink;
    }
    if (sink) {
        sink(line);
    } else {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    logText(line);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(gSinkMutex);
    return std::exchange(gSink, std::move(sink));
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return text;
}

}  // namespace eng
