// The host's --frame-times: every frame of the run timed on the game loop (its touches and
// the director's loop), grouped by the running scene, and the report printed at exit, the
// same report the session benchmark prints.
#pragma once

#include <memory>

namespace eng {
class Director;
class FrameTimes;
}  // namespace eng

namespace host {

class FrameTimesReport {
  public:
    // Does nothing unless `enabled`.
    FrameTimesReport(bool enabled, eng::Director* director);
    ~FrameTimesReport();  // prints the report
    FrameTimesReport(const FrameTimesReport&) = delete;
    FrameTimesReport& operator=(const FrameTimesReport&) = delete;

    void beginFrame();
    void endFrame();

  private:
    std::unique_ptr<eng::FrameTimes> times_;
};

}  // namespace host
