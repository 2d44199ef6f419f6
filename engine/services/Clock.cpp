/*
 * Gives milliseconds since start and wall time in seconds, each from a replacement function if one
 * is set and from std::chrono otherwise. One mutex guards the replacements.
 */
#include "engine/services/Clock.h"

#include <chrono>
#include <mutex>
#include <utility>

namespace eng {

namespace {
// The zero point of the millisecond clock, taken during static initialisation.
const auto kProcessStart = std::chrono::steady_clock::now();

std::mutex gClockMutex;
std::function<std::int64_t()> gMillisecondClock;
std::function<std::int64_t()> gWallClock;

std::int64_t realMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 kProcessStart)
        .count();
}

std::int64_t realWallSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Takes a reference and returns a copy, so the copying happens under the lock and the clock is
// called after its release. A replacement may therefore call the setters itself, or be replaced
// while it runs.
std::function<std::int64_t()> installed(const std::function<std::int64_t()>& clock) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    return clock;
}
}  // namespace

std::int64_t currentMilliseconds() {
    auto clock = installed(gMillisecondClock);
    return clock ? clock() : realMilliseconds();
}

std::int64_t wallClockSeconds() {
    auto clock = installed(gWallClock);
    return clock ? clock() : realWallSeconds();
}

void setMillisecondClock(std::function<std::int64_t()> clock) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gMillisecondClock = std::move(clock);
}

void setWallClock(std::function<std::int64_t()> clock) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gWallClock = std::move(clock);
}

void resetClocks() {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gMillisecondClock = nullptr;
    gWallClock = nullptr;
}

}  // namespace eng
