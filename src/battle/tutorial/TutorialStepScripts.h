// What the street scene's tutorial driver does for each step id: the preparation (mostly
// the opponent's scripted tasks), the showing (hints, the bubble, the operation the battle
// waits for, a pause) and the withdrawal once the operation is done.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

class PlayerInfo;
class StreetGameScene;
class TutorialInfo;
class VavareraraRodida;

// The values one step's scripts work on, taken when the driver calls them.
struct TutorialStepContext {
    TutorialStepContext(StreetGameScene& s, PlayerInfo& p, TutorialInfo& t) : scene(s), player(p), step(t) {}
    StreetGameScene& scene;
    PlayerInfo& player;
    TutorialInfo& step;
    VavareraraRodida* hero = nullptr;
    VavareraraRodida* opponent = nullptr;
    float followDistance = 95;  // F: the skill's range less 5, at least 80
    float range = 100;          // R of the step's skill
    float rangeY = 100;         // RY of the step's skill
    eng::Vec2 heroWorld;        // P: the hero's origin in world space when the step is shown
    float bubbleDelay = 1;      // d: seconds the bubble stays after the withdrawal
};

struct TutorialStepScript {
    void (*prepare)(TutorialStepContext&);
    void (*show)(TutorialStepContext&);
    void (*withdraw)(TutorialStepContext&);
};

// The scripts of a step id; none for an id the table does not use.
const TutorialStepScript* tutorialStepScript(const std::string& stepId);
