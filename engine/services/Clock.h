// The two clocks the game reads, both replaceable so tests and headless runs are
// deterministic.
#pragma once

#include <cstdint>
#include <functional>

namespace eng {

// Milliseconds since the process started (monotonic). Touch timing and time tests use it.
std::int64_t currentMilliseconds();
// Whole seconds since 1970 (the C library's time()); the game clock and file names use it.
std::int64_t wallClockSeconds();

// An empty function restores the real clock.
void setMillisecondClock(std::function<std::int64_t()> clock);
void setWallClock(std::function<std::int64_t()> clock);
// Both clocks back to the real ones.
void resetClocks();

}  // namespace eng
