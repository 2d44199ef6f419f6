// One touch command: what the battle's touch controls write into the player record and
// what a skill's grid cell stands for (SkillInfo::getStandardOpInfo). Passed by value and
// copied whole.
#pragma once

#include <cstdint>

enum OpType : std::int32_t {
    OpTypeNone = -1,
    OpTypeTap = 0,
    OpTypeSwipe = 1,
    // 2 is accepted and handled like a tap; the touch controls never write it.
    OpTypeLongPress = 3,
};

enum OpDirection : std::int32_t {
    OpDirectionRight = 1,
    OpDirectionLeft = 2,
    OpDirectionUp = 3,
    OpDirectionDown = 4,
};

struct OpInfoStruct {
    std::int32_t opType = OpTypeNone;
    std::int32_t direction = 0;          // absolute; 0: no direction
    std::int32_t relativeDirection = 0;  // seen from the hero: 1 forward, 2 back, 3 up, 4 down
    float dx = 0;                        // the swipe vector in points, y up
    float dy = 0;
    float holdTime = 0;        // seconds
    float angle = 30;          // degrees from straight up, clockwise
    std::int32_t gridCol = 0;  // skill-grid cell, from 1; 0 when none
    std::int32_t gridRow = 0;
    std::int32_t holdLevel = 0;  // holdTime in whole steps of 0.2 s
    float holdLevelF = 0;

    // The command a fresh player record holds and the operation hint is first drawn with.
    static OpInfoStruct freshRecordCommand() {
        OpInfoStruct op;
        op.dx = 100;
        op.dy = 50;
        op.holdTime = 0.5f;
        return op;
    }
};
