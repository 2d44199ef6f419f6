// The hero's attacks under manual control: the player's last gesture, kept in the player
// record by the battle's touch controls, becomes a cell of one of the battle's skill grids,
// and the attack skill sitting nearest to that cell, and fitting the fighters around the
// hero, is the one prepared.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/services/Random.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

// The static is built on the first call and returned by reference, so one assignment through it
// serves every fighter. It may still be empty, which is why getValidSkillIdForManualMode tests it
// before calling.
VavareraraRodida::ManualGridCellLookup& VavareraraRodida::manualGridCellLookup() {
    static ManualGridCellLookup lookup;
    return lookup;
}

namespace {

using current::player;

bool isTapCommand(int opType) {
    return opType == OpTypeTap || opType == 2;
}

// 7 per column and 350 per row away from the skill's own cell; skills without a cell of
// their own sit at fixed distances.
float gridScore(const SkillInfo* skill, float col, float row) {
    // Lower is better. Two columns and one row off cost (2 + 50) * 7 = 364. The fixed 0.5 loses to
    // an exact hit but beats a miss by one column, and 100 beats a miss by one row. The float
    // operand on the left keeps 140 / 100 from being cut to 1.
    if (skill->opGridKind == 1) return 0.5f;
    if (skill->opGridKind == 2) return 100;
    return (std::fabs(col - skill->opGridCell.x) + 50 * std::fabs(row - skill->opGridCell.y)) * 140 / 100 * 5;
}

}  // namespace

// Returns a default record when there is no opponent or no player; the target has no other use.
// gridCol and gridRow are not filled in here.
OpInfoStruct VavareraraRodida::getOpInfoForManualMode(VavareraraRodida* target) {
    OpInfoStruct op;
    if (!target && delegate) target = delegate->getOtherPlayer(this);
    PlayerInfo* p = player();
    if (!target || !p) return op;
    const eng::Vec2 v = p->opSwipeVector;
    const int type = p->curOpInfo.opType;
    if (isTapCommand(type)) {
        op.angle = 0;
    } else {
        // Measured from straight up, and mirrored for a left-facing fighter so that a swipe
        // forward is positive either way: (100, 0) facing right and (-100, 0) facing left both
        // give about 90.
        op.angle = std::atan2(v.x, v.y) / 3.14f * 180;
        if (getdirection() == DirectionTypeLeft) op.angle = -op.angle;
    }
    op.dx = std::fabs(v.x);
    op.dy = v.y;
    op.holdTime = static_cast<float>(p->opPressDurationMs) / 1000;
    op.holdLevelF = op.holdTime / 0.2f;
    // A press of 500 ms is 0.5 s, so holdLevelF is 2.5 and holdLevel 2.
    op.holdLevel = static_cast<std::int32_t>(op.holdLevelF);
    op.opType = type;
    return op;
}

// Filters the ids, scores the rest by grid distance plus target score and picks at random among
// the best. An empty result leaves manualChosenSkill null and the player's tappedHitButton
// uncleared.
std::string VavareraraRodida::getValidSkillIdForManualMode(const std::vector<std::string>& ids, int type) {
    manualChosenSkill = nullptr;
    const OpInfoStruct op = getOpInfoForManualMode(nullptr);
    PlayerInfo* p = player();

    eng::Vec2 worldPos;
    float touchX = 0;
    const bool tap = isTapCommand(op.opType);
    if (tap) {
        touchX = p ? p->opTouchPos.x : 0;
        worldPos = scene && p ? scene->convertToWorldSpace(p->opTouchPos) : eng::Vec2(touchX, 0);
    } else {
        // The swipe drawn from the fighter toward its facing side, whichever way the finger went.
        const float dx = getdirection() == DirectionTypeLeft ? -op.dx : op.dx;
        worldPos = convertToWorldSpace(eng::Vec2(dx, op.dy));
    }
    eng::Vec2 cell;
    if (manualGridCellLookup()) cell = manualGridCellLookup()(delegate, worldPos, tap, touchX);
    // Whole cells let a skill standing on the touched one score exactly 0, which the test on v
    // below depends on.
    const float col = std::trunc(cell.x);
    const float row = std::trunc(cell.y);

    std::vector<VavareraraRodida*> others;
    if (delegate) others = delegate->getPlayersOfDifferentTeam(this);
    const float stamina = theRoleInfo ? theRoleInfo->stamina : 0;
    std::vector<SkillInfo*> candidates;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(*it);
        if (!skill) continue;
        skill->selectScore = 0;
        if (type != -1 && skill->type != type) continue;
        if (skill->coolDownLeft > 0) continue;
        if (skill->isOfSubType("throwWeapon") && !itemInHand) continue;
        if (skill->staminaCost > stamina) continue;
        if (skill->opReqType != 2 && skill->opReqType != op.opType) continue;
        if (checkIfOneSkillNeedUnlock(*it)) continue;
        // Item skills are chosen by touching the item, never by the grids.
        if (!skill->requiredItemTagArray.empty()) continue;
        const float v = gridScore(skill, col, row);
        skill->selectScore += v;
        const float t = getTargetScoreForSkill(others, skill);
        // A positive target score can't spoil an exact grid hit, though a negative one still
        // improves it: v 0 with t 30 stays 0, v 0 with t -20 becomes -20, v 7 with t 30 becomes
        // 37.
        if (!(t > 0 && v == 0)) skill->selectScore += t;
        candidates.push_back(skill);
    }
    if (candidates.empty()) return {};

    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const SkillInfo* a, const SkillInfo* b) { return a->selectScore < b->selectScore; });
    // Near ties count as equal: of 7.00, 7.05 and 14.00 the first two stay in the draw. The front
    // candidate meets its own limit, so n is at least 1 and the modulo below can't divide by zero.
    const float limit = candidates.front()->selectScore + 0.1f;
    std::size_t n = 0;
    std::string debugText;
    while (n < candidates.size() && candidates[n]->selectScore <= limit) {
        char line[256];
        std::snprintf(line, sizeof line, "%s %s score:%.2f\n", candidates[n]->skillId.c_str(),
                      candidates[n]->chName.c_str(), static_cast<double>(candidates[n]->selectScore));
        debugText += line;
        ++n;
    }
    if (delegate) delegate->printfDebugText(debugText);

    SkillInfo* pick = candidates[eng::random() % n];
    if (sideScoresOf(pick).hitsBothSides) {
        movementMark = false;
        pick->unstoppable = true;
    }
    manualChosenSkill = pick;
    if (p) p->tappedHitButton = 0;
    return pick->skillId;
}

// Gives one icon per grid cell; when several usable skills share a cell, the first in
// attackSkillIds takes it.
std::vector<std::string> VavareraraRodida::getSkillIdArrayForShowIconInSkillPanel(int opType) {
    std::vector<std::string> shown;
    std::set<std::string> cells;
    for (const std::string& id : attackSkillIds) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(id);
        if (!skill || (skill->opReqType != opType && skill->opReqType != 2) || checkIfOneSkillNeedUnlock(id))
            continue;
        char key[32];
        std::snprintf(key, sizeof key, "%d,%d", static_cast<int>(skill->opGridCell.x),
                      static_cast<int>(skill->opGridCell.y));
        if (cells.insert(key).second) shown.push_back(id);
    }
    return shown;
}

// The caller must have put the cell into op. A null skill gives 0, the same number as an exact
// hit.
float VavareraraRodida::compareAndGetTheScoreForManualOpInfoAndSkillInfo(const OpInfoStruct& op,
                                                                         SkillInfo* skill) {
    if (!skill) return 0;
    return gridScore(skill, static_cast<float>(op.gridCol), static_cast<float>(op.gridRow));
}
