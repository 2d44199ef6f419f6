// One touch command: what the battle's touch controls write into the player record and
// what a skill's grid cell stands for (SkillInfo::getStandardOpInfo).
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

struct OpInfoStruct {
    std::int32_t opType = -1;            // -1: no command
    std::int32_t absoluteDirection = 0;  // 0: no direction
    std::int32_t relativeDirection = 0;  // relative to the hero's facing
    eng::Vec2 swipeVector;               // dx, dy
    float pressTime = 0;                 // seconds
    float swipeAngle = 30;
    std::int32_t pressSteps = 0;
    float pressStepsFloat = 0;
    bool isLongPress = false;
};
