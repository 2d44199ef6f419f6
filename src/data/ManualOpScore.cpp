/*
 * Measures how far a swipe lies from the skill's standard one: 100 points apart gives 5; an exact
 * match, no skill or no direction gives 0.
 */
#include <cmath>

#include "data/OpInfoStruct.h"
#include "data/SkillInfo.h"
#include "gm/GameManager.h"

namespace GM {

float GameManager::compareAndGetTheScoreForManualOpInfoAndSkillInfo(const OpInfoStruct& op,
                                                                    SkillInfo* skill) {
    if (!skill || op.direction == 0) return 0.0f;
    const OpInfoStruct standard = skill->getStandardOpInfo();
    return std::hypot(op.dx - standard.dx, op.dy - standard.dy) / 100.0f * 5.0f;
}

}  // namespace GM
