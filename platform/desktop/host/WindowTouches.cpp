/*
 * Maps window pixels to design points and turns mouse events into touches of a single finger. The
 * fit is worked out anew from the sizes given with each call, so a resized window needs no notice.
 * MouseTouches keeps whether the finger is down, its id and its last point, and so gives moves and
 * ends only after an accepted press.
 */
#include "WindowTouches.h"

#include <algorithm>
#include <cmath>

#include "engine/input/EventDispatcher.h"

namespace host {

namespace {

struct Fit {
    double scale, left, top;
};

// Written as !(size > 0) so that a NaN size is refused too.
std::optional<Fit> fitOf(int windowWidth, int windowHeight, const eng::Size& design) {
    if (windowWidth <= 0 || windowHeight <= 0 || !(design.width > 0) || !(design.height > 0))
        return std::nullopt;
    // The smaller ratio keeps the whole frame visible. A 2000x1000 design in a 1000x1000 window
    // gives scale 0.5, left 0 and top 250.
    const double scale = std::min(windowWidth / static_cast<double>(design.width),
                                  windowHeight / static_cast<double>(design.height));
    return Fit{scale, (windowWidth - design.width * scale) / 2, (windowHeight - design.height * scale) / 2};
}

// The design point of a window pixel, whether or not it lies on the frame.
eng::Vec2 unclamped(const Fit& fit, double x, double y, const eng::Size& design) {
    // Window rows count downwards and design points upwards, hence the subtraction: in that
    // example pixel (500, 250) is design point (1000, 1000), on the top edge.
    return {static_cast<float>((x - fit.left) / fit.scale),
            static_cast<float>(design.height - (y - fit.top) / fit.scale)};
}

}  // namespace

std::optional<eng::Vec2> windowToDesign(double x, double y, int windowWidth, int windowHeight,
                                        const eng::Size& design) {
    const std::optional<Fit> fit = fitOf(windowWidth, windowHeight, design);
    // A NaN would pass the range check below, since every comparison with it is false.
    if (!fit || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
    const eng::Vec2 at = unclamped(*fit, x, y, design);
    if (at.x < 0 || at.y < 0 || at.x > design.width || at.y > design.height) return std::nullopt;
    return at;
}

std::vector<TouchEvent> MouseTouches::translate(const MouseEvent& event, int windowWidth, int windowHeight,
                                                const eng::Size& design) {
    using Phase = TouchEvent::Phase;
    switch (event.kind) {
        case MouseEvent::Kind::Press: {
            if (down_) return {};  // a second button while one is held: the same finger
            const std::optional<eng::Vec2> at =
                windowToDesign(event.x, event.y, windowWidth, windowHeight, design);
            if (!at) return {};
            down_ = true;
            // Only an accepted press takes an id, so the first touch has id 0 and a press on the
            // bars uses none up.
            ++id_;
            last_ = *at;
            return {{Phase::Began, id_, last_}};
        }
        case MouseEvent::Kind::Drag: {
            const std::optional<Fit> fit = fitOf(windowWidth, windowHeight, design);
            if (!down_ || !fit || !std::isfinite(event.x) || !std::isfinite(event.y)) return {};
            const eng::Vec2 at = unclamped(*fit, event.x, event.y, design);
            // A drag may leave the frame, unlike a press: on a design 2000 wide, x 2100 becomes
            // 2000.
            const eng::Vec2 edge(std::clamp(at.x, 0.0f, design.width), std::clamp(at.y, 0.0f, design.height));
            // Compared after clamping, so moving further out beyond a corner makes no touch.
            if (edge == last_) return {};
            last_ = edge;
            return {{Phase::Moved, id_, last_}};
        }
        case MouseEvent::Kind::Release:
            if (!down_) return {};
            down_ = false;
            // The event's own position and the window size are not looked at, so a finger that is
            // down can be lifted even over the bars or with the window at zero size.
            return {{Phase::Ended, id_, last_}};
        case MouseEvent::Kind::Cancel:
            if (!down_) return {};
            down_ = false;
            return {{Phase::Cancelled, id_, last_}};
    }
    return {};
}

void dispatchTouches(const std::vector<TouchEvent>& touches, eng::EventDispatcher* dispatcher) {
    if (!dispatcher) return;
    for (const TouchEvent& touch : touches) {
        switch (touch.phase) {
            case TouchEvent::Phase::Began:
                dispatcher->dispatchTouchBegan(touch.id, touch.at);
                break;
            case TouchEvent::Phase::Moved:
                dispatcher->dispatchTouchMoved(touch.id, touch.at);
                break;
            case TouchEvent::Phase::Ended:
                dispatcher->dispatchTouchEnded(touch.id, touch.at);
                break;
            case TouchEvent::Phase::Cancelled:
                dispatcher->dispatchTouchCancelled(touch.id, touch.at);
                break;
        }
    }
}

}  // namespace host
