// The computer's choice of the next skill: an idle pose with nothing to fight, a throw
// with a weapon in hand, the tutorial's skill, a counter by chance, and otherwise a
// weighted draw among the attack skills that fit the distance to the target.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "data/TutorialInfo.h"
#include "engine/services/Random.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {

constexpr float kSlowSpeed = 100;  // below this a fighter counts as standing still

// Can be null, so each caller here tests the pointer before using it.
PlayerInfo* playerRecord() {
    return GameManager::sharedManager()->m_pPlayerInfo;
}

// A smoothed speed small enough to be noise counts as standing.
float effectiveSpeed(float speed) {
    // The test is strict: a speed of -99 becomes 0, while 100 passes unchanged.
    return std::fabs(speed) < kSlowSpeed ? 0 : speed;
}

// bodyMoveDist is stored as if facing right, so a left-facing fighter negates it: 80 becomes -80
// along the x axis.
float signedBodyMove(const VavareraraRodida* fighter, const SkillInfo* skill) {
    return fighter->getdirection() == DirectionTypeLeft ? -skill->bodyMoveDist : skill->bodyMoveDist;
}

}  // namespace

// An empty id means that nothing was chosen, and then no skill is prepared either.
std::string VavareraraRodida::getRandomSkill(float) {
    const std::string id = getRandomSkillForTarget(curTarget, -1);
    if (!id.empty()) prepareToUseSkill(id, curTarget, false);
    return id;
}

// The cases run in strict priority and the first match returns, so the counter roll is reached
// only with a living target, no throw available and no tutorial skill pending. The type is passed
// on to the counter choice alone.
std::string VavareraraRodida::getRandomSkillForTarget(VavareraraRodida* target, int type) {
    if (!target || target->getDead()) {
        SkillInfo* ready = getOneRandomSkillInfoWithSubType("readySkill", true, -1);
        return ready ? ready->skillId : std::string("skill_box_0022");
    }
    // Runs before the itemInHand test, so a weapon put in hand here can be thrown in the same
    // choice.
    if (theRoleInfo && theRoleInfo->throwingWeaponNum >= 1 && theRoleInfo->throwWeaponCD == 0 &&
        !isBusyDoingCurSkill())
        equipOneWeapon("");
    if (itemInHand) {
        std::vector<SkillInfo*> throws = getSkillInfoArrayWithSubType("throwWeapon");
        // The emptiness test keeps the modulo from dividing by zero; with no throwing skill the
        // ordinary choice goes on.
        if (!throws.empty()) return throws[eng::random() % throws.size()]->skillId;
    }
    PlayerInfo* p = playerRecord();
    if (p && !p->battleTutorialIsFinished() && isHero() && p->curTutorialInfo &&
        !p->curTutorialInfo->skillId.empty()) {
        // The id is copied first, so it stays valid whatever curTutorialOpFinished does to the
        // tutorial info.
        const std::string id = p->curTutorialInfo->skillId;
        if (p->curTutorialId != "comboAttack") p->curTutorialOpFinished();
        return id;
    }
    std::string result;
    const std::uint32_t r = eng::random();
    // useCounterSkillProb is a fraction: 0.25 gives 25, which beats the rolls 0 to 24, a quarter
    // of them. With 0 no roll succeeds.
    if (useCounterSkillProb * 100 > static_cast<float>(r % 100))
        result = getCounterSkillForTarget(target, type);
    // A successful roll can still yield no counter, and then the attack draw takes over.
    if (!result.empty()) {
        chosenAsCounter = true;
    } else {
        chosenAsCounter = false;
        if (canAttack) result = getOffensiveSkillForTarget(curTarget);
    }
    // Comes last so that it replaces a counter or an attack already chosen. A negative
    // testSkillIndex leaves the choice alone, and the upper bound protects the lookup.
    if (GameManager::sharedManager()->m_bTestMode && isHero() && testSkillIndex >= 0 &&
        static_cast<std::size_t>(testSkillIndex) < attackSkillIds.size())
        result = attackSkillIds[static_cast<std::size_t>(testSkillIndex)];
    return result;
}

// Each gate answers with an empty id, meaning no attack this time.
std::string VavareraraRodida::getOffensiveSkillForTarget(VavareraraRodida* target) {
    PlayerInfo* p = playerRecord();
    if (isHero() && p && p->curBattleLevelInfo && p->curBattleLevelInfo->disableMainRoleAttack) return {};
    if (checkIfNeedWaitToAttack()) {
        doWaitAttackAction();
        return {};
    }
    if (staminaState != 2) return {};
    // In manual mode only a fighter not run by the computer takes this path; a CPU fighter goes on
    // to the weighted draw.
    if (GM::AtkMode == GM::HandleModeManual && !getisCPU())
        return getValidSkillIdForManualMode(attackSkillIds, SkillTypeAttack);
    return getValidAtkSkillIdForAIControl(attackSkillIds, target);
}

// Works in three passes: clear the old scores, filter and score each skill, then draw one with its
// score as weight. Returns an empty id if no skill passes the filters.
std::string VavareraraRodida::getValidAtkSkillIdForAIControl(const std::vector<std::string>& ids,
                                                             VavareraraRodida* target) {
    // The scores live on the skills and outlast the call. Both are built up by adding, so without
    // this reset earlier choices would leak into this one.
    for (const std::string& id : ids) {
        if (SkillInfo* skill = getOneSkillInfoWithSkillId(id)) {
            skill->selectScore = 0;
            sideScoresOf(skill).preferScore = 0;
        }
    }
    // Must follow the reset, which would wipe these scores, and precede the loop below, which adds
    // them in.
    if (usesSkillPreference) setSkillPreferScoreForSkills();

    static const std::vector<VavareraraRodida*> nobody;
    const std::vector<VavareraraRodida*>& others =
        delegate ? delegate->getPlayersOfDifferentTeam(this) : nobody;
    // Without a role record the stamina is 0, so only skills that cost nothing pass.
    const float stamina = theRoleInfo ? theRoleInfo->stamina : 0;
    std::vector<SkillInfo*> candidates;
    for (const std::string& id : ids) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(id);
        if (!skill) continue;
        if (skill->staminaCost > stamina) continue;
        if (skill->isOfSubType("throwWeapon") && !itemInHand) continue;
        // Avoids answering the target with the very skill it has prepared.
        if (target && id == target->preparedSkillId) continue;
        if (skill->coolDownLeft > 0) continue;
        if (checkIfOneSkillNeedUnlock(id)) continue;
        if (!skill->requiredItemTagArray.empty()) {
            if (!delegate || !delegate->getUsableItemInfoForSkill(this, skill).found) continue;
            // A usable item earns a bonus that outweighs being 300 units out of distance, a
            // penalty of 9.
            skill->selectScore += 10;
        }
        // Called for what it writes into the skill's side scores, read just below; the returned
        // number isn't used here.
        getTargetScoreForSkill(others, skill);
        const SkillSideScores& sides = sideScoresOf(skill);
        // A skill that strikes only forward passes even if it would hit nobody. One that reaches
        // behind needs a hit there, and a two-sided one needs a hit on each side: two fighters
        // behind and none in front drops it.
        const bool keep = !sides.reachesBehind ||
                          (sides.behindHitCount >= 1 && (!sides.reachesFront || sides.frontHitCount >= 1));
        if (!keep) continue;
        const float s = getDistSuitScoreToUseSkill(skill);
        // Squaring removes the sign, so too near and too far cost the same, and the cost grows
        // quickly: 50 units off costs 0.25, 300 units off costs 9.
        skill->selectScore -= (s / 100) * (s / 100);
        if (usesSkillPreference) skill->selectScore += sides.preferScore;
        candidates.push_back(skill);
    }
    if (candidates.empty()) return {};

    // Best first; the stable sort leaves equal scores in the order of the id list.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](SkillInfo* a, SkillInfo* b) { return a->selectScore > b->selectScore; });
    // Index of the tenth best candidate, or of the last when there are fewer.
    const std::size_t k = std::min<std::size_t>(candidates.size(), 10) - 1;
    const float d = candidates[k]->selectScore;
    // Weights can't be negative, so the scores are raised until candidate k stands at 0, and lower
    // ones are clamped to 0. Scores 10, -1 and -4 become 14, 3 and 0.
    if (d < 0) {
        for (SkillInfo* skill : candidates)
            skill->selectScore = std::max(0.0f, skill->selectScore - d);
    }
    float sum = 0;
    for (SkillInfo* skill : candidates)
        sum += skill->selectScore;
    const std::uint32_t r = eng::random();
    const auto n = static_cast<std::uint32_t>(static_cast<std::int64_t>(sum));
    // With weights 14, 3 and 0 the sum is 17 and v runs from 0 to 16: 0 to 14 pick the first
    // skill, 15 and 16 the second, and the third can't come up. The test for 0 avoids a modulo by
    // zero; if all weights are 0, the first candidate is returned.
    const auto v = static_cast<float>(static_cast<std::int32_t>(n == 0 ? r : r % n));
    float running = 0;
    for (SkillInfo* skill : candidates) {
        running += skill->selectScore;
        if (running >= v) return skill->skillId;
    }
    return candidates.front()->skillId;
}

// The result is signed: positive is how far the target is beyond the suitable band, negative how
// far it is inside the near edge, and 0 means it fits. A missing target or skill gives 1, which
// counts as too far.
float VavareraraRodida::getDistSuitScoreToUseSkill(SkillInfo* skill) {
    VavareraraRodida* target = curTarget;
    if (!target || !skill) return 1;
    const float dx = target->getPositionX() - getPositionX();
    float m = 0;
    SkillInfo* targetSkill = target->curSkillInfo;
    if (targetSkill && targetSkill->type == SkillTypeHitReaction) {
        // A target being knocked about is credited with the rest of its travel: a signed move of
        // 200 with 50 already covered leaves 150.
        m = signedBodyMove(target, targetSkill) - (target->getPositionX() - targetSkill->startPosX);
    } else {
        const bool ready = targetSkill && targetSkill->isOfSubType("readySkill");
        // Otherwise the target is assumed to keep its speed until the blow lands; one in a ready
        // pose counts as standing.
        m = (ready ? 0 : effectiveSpeed(target->moveVelocity.x)) * skill->castTime;
    }
    const float reach = skill->range + rangeSlack;
    float minR = skill->minRange;
    // A minRange of 0 or less means none was given, so the near edge is derived from the reach. At
    // scale 1 a reach of 300 gives a band from 250 to 280: a distance of 320 scores 40, and 200
    // scores -50.
    if (minR <= 0) minR = reach - 50 * scale;
    // Keeps the near edge at least 50 below the reach, so a large minRange can't close the band at
    // scale 1.
    if (reach - minR < 50) minR = reach - 50;
    const float maxR = reach - 20 * scale;
    const float dist = std::fabs(dx + m);
    // A target now within 125 units is never called too far, even if its predicted move carries it
    // out of the band.
    if (dist > maxR) return std::fabs(dx) <= 125 ? 0 : dist - maxR;
    if (dist < minR) return dist - minR;
    return 0;
}

// Turns the signed score into a code: 0 for too far or no target, 1 for suitable, 2 for too near.
int VavareraraRodida::checkIfDistIsSuitableToUseSkill(SkillInfo* skill) {
    if (!curTarget) return 0;
    const float s = getDistSuitScoreToUseSkill(skill);
    if (s > 0) return 0;
    return s < 0 ? 2 : 1;
}

int VavareraraRodida::checkIfDistIsSuitableToUseNextSkill() {
    return checkIfDistIsSuitableToUseSkill(nextSkillInfo);
}

// Counts the fighters each attack entry would hit on either side and stores the result in the
// skill's side scores. The returned number falls as hits rise, and is 1000 if the skill reaches
// behind but hits nobody there.
float VavareraraRodida::getTargetScoreForSkill(const std::vector<VavareraraRodida*>& fighters,
                                               SkillInfo* skill) {
    SkillSideScores& sides = sideScoresOf(skill);
    // Clears the counts and flags of the last call but carries preferScore over, because it was
    // filled in before this call.
    sides = SkillSideScores{sides.preferScore};
    const bool facingLeft = getdirection() == DirectionTypeLeft;
    const float x0 = getPositionX();
    // Sets of names, so a fighter struck by several entries of one skill counts once.
    std::set<std::string> hitRight;
    std::set<std::string> hitLeft;
    bool strikesRight = false;
    bool strikesLeft = false;
    for (const auto& entry : skill->atkInfoArray) {
        if (!entry) continue;
        // g is the reach left after the attacker's own move, and its sign gives the side struck.
        // Range 300 with a move of 100 gives 200, measured from a point 100 ahead; facing left
        // both are negated.
        float g = entry->range - entry->bodyMoveDist;
        float b = entry->bodyMoveDist;
        if (facingLeft) {
            g = -g;
            b = -b;
        }
        const float m = x0 + b;
        (g > 0 ? strikesRight : strikesLeft) = true;
        for (VavareraraRodida* other : fighters) {
            if (!other) continue;
            float p = other->getPredictedPos(entry->castTime).x;
            const bool onLeft = other->getPositionX() < x0;
            // The attacker's move or the other's drift could make them swap sides on paper. The
            // other is then put back on its present side, 0.8 of the combined half widths from the
            // strike point: two half widths of 50 at scale 1 give 80.
            if ((onLeft && p > m) || (!onLeft && p < m)) {
                const float gap = 0.8f * (bodyHalfWidth * scale + other->bodyHalfWidth * other->scale);
                p = onLeft ? m - gap : m + gap;
            }
            const float rel = p - m;
            if (g > 0) {
                if (rel > 0 && rel <= g) hitRight.insert(other->roleInstanceName);
            } else if (rel >= g && rel < 0) {
                hitLeft.insert(other->roleInstanceName);
            }
        }
    }
    const int rightCount = static_cast<int>(hitRight.size());
    const int leftCount = static_cast<int>(hitLeft.size());
    // Left and right are turned into front and behind only here, after all entries are counted.
    sides.reachesFront = facingLeft ? strikesLeft : strikesRight;
    sides.reachesBehind = facingLeft ? strikesRight : strikesLeft;
    sides.frontHitCount = facingLeft ? leftCount : rightCount;
    sides.behindHitCount = facingLeft ? rightCount : leftCount;
    float total = static_cast<float>(rightCount + leftCount);
    // Hitting on both sides weighs ten times as much: two on one side and one on the other return
    // -30 instead of -3.
    if (sides.frontHitCount >= 1 && sides.behindHitCount >= 1) {
        sides.hitsBothSides = true;
        total *= 10;
    }
    // Depends on the sides the entries strike, not on whether anybody is hit.
    if (strikesRight && strikesLeft) skill->unstoppable = true;
    if (sides.reachesBehind && sides.behindHitCount == 0) return 1000;
    return -total;
}

// Only x is predicted. A running hit reaction spreads its remaining travel evenly over its
// remaining time; otherwise the present speed is carried on.
eng::Vec2 VavareraraRodida::getPredictedPos(float t) const {
    eng::Vec2 pos = getPosition();
    SkillInfo* skill = curSkillInfo;
    if (skill && skill->type == SkillTypeHitReaction && skill->isRunning) {
        // Used when there is no skeleton or no current track: a length of 1 and the skill's own
        // clock.
        float end = 1;
        float played = skill->elapsedTime;
        if (SkeletonPlayer) {
            if (eng::TrackEntry* entry = SkeletonPlayer->getCurrent(0)) {
                end = entry->getAnimationEnd();
                played = entry->getTrackTime();
            }
        }
        const float left = end - played;
        const float rest = signedBodyMove(this, skill) - (pos.x - skill->startPosX);
        // With 120 left to travel in 0.6 and t at 0.3, x moves by 60. A finished animation adds
        // nothing, which also avoids dividing by zero.
        if (left > 0) pos.x += rest * t / left;
    } else {
        pos.x += effectiveSpeed(moveVelocity.x) * t;
    }
    return pos;
}

// Adds to preferScore for each recorded use made at a similar distance, so a skill used often from
// here gathers more. The caller must have zeroed the scores.
void VavareraraRodida::setSkillPreferScoreForSkills() {
    if (!curTarget) return;
    float rel = curTarget->getPositionX() - getPositionX();
    // Mirrored so that a positive value means in front of the fighter, whichever way it faces.
    if (getdirection() == DirectionTypeLeft) rel = -rel;
    const std::vector<SkillUsageInfo*>* records = &roleSkillUsageInfos;
    // The skill book's records serve only when the fighter has none of its own.
    if (records->empty() && theSkillBookInfo) records = &theSkillBookInfo->usageRing;
    const float capacity = theSkillBookInfo && theSkillBookInfo->usageCapacity > 0
                               ? static_cast<float>(theSkillBookInfo->usageCapacity)
                               : 100.0f;
    // Few records carry little weight: 25 out of a capacity of 100 count 0.25 each, and a full set
    // counts 1.
    const float w = std::min(static_cast<float>(records->size()) / capacity, 1.0f);
    for (SkillUsageInfo* record : *records) {
        if (!record) continue;
        SkillInfo* skill = getOneSkillInfoWithSkillId(record->selfSkillId);
        if (!skill) continue;
        // A record within 50 units of the present distance adds the full weight; one 200 units off
        // gives d = 4 and adds a quarter. The test also avoids dividing by zero.
        const float d = std::fabs(record->enemyRelativePosX - rel) / 50;
        sideScoresOf(skill).preferScore += w * (d > 1 ? 1 / d : 1);
    }
}

// Only the hero can be held back; without a player record the skill counts as unlocked.
bool VavareraraRodida::checkIfOneSkillNeedUnlock(const std::string& skillId) const {
    SkillInfo* skill = getOneSkillInfoWithSkillId(skillId);
    if (!skill || !isHero() || !skill->needUnlock) return false;
    PlayerInfo* p = playerRecord();
    return p && p->getFeatureUnlockValue(skillId) == 0;
}

// A pose of -1 accepts any starting pose. A skill found under several of the subtypes enters the
// pool once for each and is drawn more often.
SkillInfo* VavareraraRodida::getOneRandomSkillInfoBelongsToSubTypes(const std::vector<std::string>& subTypes,
                                                                    int pose) {
    std::vector<SkillInfo*> pool;
    for (const std::string& subType : subTypes) {
        for (SkillInfo* skill : getSkillInfoArrayWithSubType(subType))
            if (skill && (pose == -1 || skill->poseWhenSkillStart == pose)) pool.push_back(skill);
    }
    if (pool.empty()) return nullptr;
    return pool[eng::random() % pool.size()];
}

// ---- operations nothing calls any more ----

std::string VavareraraRodida::getRandomSkillForDistance(float distance) {
    std::vector<std::string> kept;
    float first = -1;
    for (auto it = attackSkillIds.rbegin(); it != attackSkillIds.rend(); ++it) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(*it);
        if (!skill || skill->type != SkillTypeAttack || skill->range > distance) continue;
        if (first < 0) first = skill->range;
        // The first fitting skill from the end of the list sets the mark: with 500, a range of 420
        // is kept and 380 dropped.
        if (first - skill->range <= 100) kept.push_back(*it);
    }
    // If nothing fits the distance, the draw falls back on all attack skills.
    if (kept.empty()) kept = attackSkillIds;
    if (kept.empty()) return {};
    return kept[eng::random() % kept.size()];
}

std::string VavareraraRodida::getRandomSkillWithCastTime(float t) {
    std::vector<std::string> kept;
    for (const std::string& id : attackSkillIds)
        if (GameManager::sharedManager()->getAttackDuration(id) <= t) kept.push_back(id);
    if (kept.empty()) return {};
    const std::string id = kept[eng::random() % kept.size()];
    // The choice also becomes the fighter's current skill name, so this is more than a query.
    setSkillName(id);
    return id;
}

std::string VavareraraRodida::getTargetCurSkillName(VavareraraRodida* target) const {
    if (!target || !target->curSkillInfo || !target->curSkillInfo->isStarted) return {};
    return target->curSkillInfo->skillId;
}

bool VavareraraRodida::isUsingSkillOfName(const std::string& name) const {
    if (!curSkillInfo || !curSkillInfo->isRunning) return false;
    // A skill standing in for another answers to both ids.
    return curSkillInfo->skillId == name || curSkillInfo->replacedSkillId == name;
}

float VavareraraRodida::getDistFromCurTargetRole(bool absolute) const {
    // No target gives the same 0 as a target at the same x.
    if (!curTarget) return 0;
    const float d = curTarget->getPositionX() - getPositionX();
    return absolute ? std::fabs(d) : d;
}

std::string VavareraraRodida::getValidSkillIdFromSkillIdArray(const std::vector<std::string>& ids,
                                                              VavareraraRodida* target, int) {
    const float distance = target ? std::fabs(target->getPredictedPos(0.2f).x - getPositionX()) : 0;
    std::vector<SkillInfo*> kept;
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(*it);
        // Allows a reach up to 100 beyond the distance: at 300, a range of 400 passes and 401
        // doesn't.
        if (!skill || skill->range - 100 > distance) continue;
        if (!kept.empty() && std::fabs(kept.back()->range - skill->range) > 1000) continue;
        kept.push_back(skill);
    }
    if (kept.empty()) return {};
    for (SkillInfo* skill : kept)
        if (!skill->requiredItemTagArray.empty() && delegate &&
            delegate->getUsableItemInfoForSkill(this, skill).found)
            return skill->skillId;
    // Each skill in turn gets a 30 percent chance, and the first one also takes the case where all
    // fail. With two skills that is 79 percent against 21.
    for (SkillInfo* skill : kept)
        if (eng::random() % 100 < 30) return skill->skillId;
    return kept.front()->skillId;
}
