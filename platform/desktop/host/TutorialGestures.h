// What a tutorial step waits for, said so that a person (or a --tap / --swipe option) can give it.
#pragma once

#include <string>

namespace host {

struct TutorialStepWait {
    std::string stepId;
    int opType = -1;     // 0 tap, 1 swipe, 3 long press
    int direction = 0;   // 1 right, 2 left
    float heroX = 0;     // the hero on the screen
    float heroY = 0;
    bool hasProp = false;  // the prop a prop step points at, on the screen
    float propX = 0;
    float propY = 0;
};

// E.g. "hold a finger on the hero's back side, left of it (--swipe F:750,300:750,300:1.5)".
std::string describeTutorialGesture(const TutorialStepWait& wait);

}  // namespace host
