/*
 * Owns a frame timer only when enabled; every other method tests that pointer, so a disabled
 * report costs nothing more and prints nothing.
 */
#include "FrameTimesReport.h"

#include <cstdio>

#include "engine/director/FrameTimes.h"

namespace host {

FrameTimesReport::FrameTimesReport(bool enabled, eng::Director* director) {
    if (!enabled) return;
    times_ = std::make_unique<eng::FrameTimes>();
    times_->watch(director, true);
}

FrameTimesReport::~FrameTimesReport() {
    if (!times_) return;
    // The timer stops watching before its report is printed.
    times_->detach();
    std::printf("%s", times_->report(10).c_str());
    std::fflush(stdout);
}

void FrameTimesReport::beginFrame() {
    if (times_) times_->beginFrame();
}

void FrameTimesReport::endFrame() {
    if (times_) times_->endFrame();
}

}  // namespace host
