/*
 * Words the gesture a tutorial step waits for, with an option that would make it. Steps known by
 * their id are answered first, and the rest by opType and direction.
 */
#include "TutorialGestures.h"

#include "engine/base/Log.h"

namespace host {

namespace {

// A hold is a swipe that ends where it starts: hold(750, 300, 1.5f) gives "--swipe
// F:750,300:750,300:1.5".
std::string hold(float x, float y, float seconds) {
    return eng::formatString("--swipe F:%.0f,%.0f:%.0f,%.0f:%.1f", x, y, x, y, static_cast<double>(seconds));
}

std::string slide(float x, float y, float by) {
    return eng::formatString("--swipe F:%.0f,%.0f:%.0f,%.0f:0.1", x, y, x + by, y);
}

}  // namespace

std::string describeTutorialGesture(const TutorialStepWait& w) {
    const float x = w.heroX;
    const float y = w.heroY + 100;  // on the hero's body rather than at its feet
    // Every direction but 2, the unset 0 included, counts as right.
    const float way = w.direction == 2 ? -1.0f : 1.0f;
    const char* side = w.direction == 2 ? "left" : "right";
    if (w.stepId == "moveRight")
        return "hold a finger right of the hero until it has walked up to the opponent (" +
               hold(x + 400, y, 3) + ")";
    if (w.stepId == "useBlock")
        return "hold a finger on the hero's back side, left of it, until the blow is guarded (" +
               hold(x - 300, y, 3) + ")";
    // With the hero at (600, 200), y is 300: the swipe goes from 700 to 1000 and the taps land at
    // 800.
    if (w.stepId == "comboAttack")
        return "swipe right from the hero, then tap ahead of it while the combo runs (" + slide(x + 100, y, 300) +
               eng::formatString(", then --tap F:%.0f,%.0f every 10 frames)", x + 200, y);
    if (w.stepId == "slidePanelHint" || w.stepId == "clickPanelHint")
        return "tap anywhere to read on (--tap F:1000,500)";
    if (w.stepId == "useItemForAttack")
        return w.hasProp ? eng::formatString("tap the prop the bubble points at (--tap F:%.0f,%.0f)", w.propX, w.propY)
                         : "tap the prop the bubble points at";
    // To the left, a hero at x 900 gives a swipe from 800 to 500, as both the start and the length
    // change sign.
    if (w.opType == 1)
        return eng::formatString("swipe %s from the hero (", side) + slide(x + way * 100, y, way * 300) + ")";
    if (w.opType == 3) return eng::formatString("hold a finger %s of the hero (", side) + hold(x + way * 300, y, 1.5f) + ")";
    if (w.opType == 0) return "tap the lit cell of the tap grid (e.g. --tap F:1800,300)";
    return "no gesture: the step plays by itself";
}

}  // namespace host
