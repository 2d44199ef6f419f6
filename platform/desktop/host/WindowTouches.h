// The host window's mouse as one finger: window pixels mapped to design points through
// the show-all fit the window is drawn with, and presses, drags and releases turned into
// the touches the engine dispatches. Knows nothing of the window library, so it is tested
// without a display.
#pragma once

#include <optional>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class EventDispatcher;
}

namespace host {

// The design point shown at window pixel (x, y), rows from the top, when the design frame is
// fitted whole into a window of the given size and centred (black bars beside or above it);
// nothing on the bars or for a window or frame without area.
std::optional<eng::Vec2> windowToDesign(double x, double y, int windowWidth, int windowHeight,
                                        const eng::Size& design);

struct MouseEvent {
    enum class Kind { Press, Drag, Release, Cancel };
    Kind kind;
    double x = 0;  // window pixels, rows from the top
    double y = 0;
};

struct TouchEvent {
    enum class Phase { Began, Moved, Ended, Cancelled };
    Phase phase;
    int id;
    eng::Vec2 at;  // design points
    bool operator==(const TouchEvent&) const = default;
};

class MouseTouches {
  public:
    // The touches that one mouse event makes. A press on the shown frame begins a touch (a
    // press on the bars does nothing); drags move it, to the frame's nearest edge while the
    // mouse is beyond it; the release ends it where it last was; a cancel (the window lost
    // the input) cancels it. Each touch has a new id.
    std::vector<TouchEvent> translate(const MouseEvent& event, int windowWidth, int windowHeight,
                                      const eng::Size& design);

  private:
    bool down_ = false;
    int id_ = -1;
    eng::Vec2 last_;
};

// Hands the touches to the engine's touch dispatch, in order.
void dispatchTouches(const std::vector<TouchEvent>& touches, eng::EventDispatcher* dispatcher);

}  // namespace host
