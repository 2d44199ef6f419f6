// Answers to a coming strike: a counter skill that answers the attack's tags, or a block
// or defensive move chosen per attack entry, by the tutorial's mapping, a learned plan or
// the zone and angle of the strike, and started just in time. Thrown weapons are dodged.
#include <cmath>
#include <cstdint>

#include "data/BattleLevelInfo.h"
#include "data/CurrentRecord.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/services/Random.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

namespace {

using current::player;

// Chooses and times a fighter's answer to a strike. doDefensiveSkillIfNeeded is the entry: after
// the cooldown, chance and control checks it tries a dodge, then has chooseDefendingSkill fill
// defencePlan and starts that plan once the strike is near enough. defencePlan lasts across calls
// until started, while chosenSkillInfoArray and chosenSkillIndex hold one answer per attack entry.
// The counter skill methods are a separate path that returns ids and starts nothing. Angles are in
// degrees, and wrapDegrees brings them into -180 to 180 by whole turns, so 270 becomes -90.
float wrapDegrees(float a) {
    while (a > 180)
        a -= 360;
    while (a < -180)
        a += 360;
    return a;
}

// Exactly 90 and -90 still count as front, which matches the front test in getHitAngleDiffScore.
bool isBackAngle(float a) {
    return a > 90 || a < -90;
}

}  // namespace

// Returns true only when this call started a skill. It is built to be called again and again: a
// plan chosen in one call may wait through several more before its moment comes.
bool VavareraraRodida::doDefensiveSkillIfNeeded() {
    if (defenceCooldown > 0) return false;
    // The chance is drawn once each time canChooseDefSkill is set. Later calls reuse mayDefend;
    // drawing afresh on each call would make a defence almost certain in the end.
    if (canChooseDefSkill) {
        canChooseDefSkill = false;
        // A probability of 0.3 gives 30, which beats the draws 0 to 29, so 30 in 100 pass. A hero
        // skips the draw.
        mayDefend = isHero() || useDefensiveSkillProb * 100 > static_cast<float>(eng::random() % 100);
    }
    if (!mayDefend) return false;
    VavareraraRodida* target = curTarget;
    if (!target) return false;
    const float t = delegate ? delegate->checkIfThereIsThrowingWeaponThreat(this, 400) : 0;
    // Under manual control the hero goes on only while already defending and with no thrown weapon
    // reported, so dodging throws is left to the player.
    if (isHero() && GM::AtkMode == GM::HandleModeManual && !(getDefending() && t == 0)) return false;
    if (target->lastAtkEnded) return false;

    if (t > 0) {
        SkillInfo* dodge = getOneRandomSkillInfoBelongsToSubTypes({"dodgeThrowingWeapon", "crouch"}, -1);
        // A dodge is drawn anew on each call. If it is too early for it, control falls through to
        // the ordinary defence below.
        if (dodge) {
            setSkillInfoWithSkillName(defSkillInfo, dodge->skillId);
            // The dodge starts when its own lead time plus a 0.03 margin covers the time left:
            // with defStartTime 0.2 that is from t 0.23 down.
            if (defSkillInfo->defStartTime + 0.03f >= t) {
                prepareToUseSkill(dodge->skillId, target, false);
                setActState(MotionTypeSpecialSkill);
                executeAction(false);
                return true;
            }
        }
    }

    SkillInfo* attack = target->curSkillInfo;
    if (!attack || attack->type != SkillTypeAttack || !attack->isStarted) return false;
    if (attack->isOfSubType("throwWeapon") && attack->isRunning) return false;
    const float timeLeft = attack->getTimeLeftForNextAtkEvent();
    AtkInfo* start = attack->getNextAtkStartInfo();
    AtkInfo* end = attack->getNextAtkEndInfo();
    // A waiting plan is kept rather than chosen again, so chosenSkillIndex does not run ahead
    // while the strike approaches.
    if (start && !defencePlan) chooseDefendingSkill(attack, start);
    if (!start || !defencePlan) return false;

    const float dist = std::fabs(std::trunc(target->getPositionX()) - getPositionX());
    // Either end of the strike may bring the fighter into reach. Ranges can be negative, hence the
    // absolute value: a range of -120 reaches 170.
    bool inReach = dist <= std::fabs(start->range) + 50 || (end && dist <= std::fabs(end->range) + 50);
    // A jump ignores the strike's own range and uses a fixed distance of 210.
    if (defencePlan->isOfSubType("defendJump")) inReach = dist <= 210;
    // A plan that is too early or out of reach stays in defencePlan for a later call: with
    // defStartTime 0.25 it waits until 0.28 or less is left.
    if (!inReach || defencePlan->defStartTime + 0.03f < timeLeft) return false;

    SkillInfo* plan = defencePlan;
    if (isHero()) startSkillTrainLoggingIfPossible(attack, plan);
    prepareToUseSkill(plan->skillId, target, false);
    if (plan->type == SkillTypeBlock) {
        playDefenseBegin(1);
        setActState(MotionTypeBlock);
        executeAction(true);
    } else {
        setActState(plan->type == SkillTypeDefensiveMove ? MotionTypeDefensiveMove : MotionTypeSpecialSkill);
        executeAction(false);
    }
    // Cleared so that the next attack entry gets its own choice.
    defencePlan = nullptr;
    return true;
}

// Sets defencePlan to the answer at chosenSkillIndex and moves the index on. The list comes from a
// learned sequence if one is usable, and grows by one picked skill whenever the attack has more
// entries than answers. The plan may end up null, which the caller takes as no defence.
void VavareraraRodida::chooseDefendingSkill(SkillInfo* attack, AtkInfo* start) {
    if (!attack || !start) return;
    PlayerInfo* p = player();
    if (isHero() && p && !p->battleTutorialIsFinished() && p->curTutorialId == "useBlock") {
        chosenSkillIndex = 0;
        std::string answer;
        if (attack->skillId == "skill_0201") answer = "skill_0022";
        if (attack->skillId == "skill_0232") answer = "skill_0017";
        if (attack->skillId == "skill_0268") answer = "skill_0049";
        // An attack outside this mapping gets no plan, and the return skips the learned and picked
        // answers altogether.
        defencePlan = answer.empty() ? nullptr : getOneSkillInfoWithSkillId(answer);
        return;
    }
    Json::Value* doc = theRoleInfo ? theRoleInfo->skillTrainingDoc : nullptr;
    // The attacker's id is recorded only when the list is empty, that is at the start of a
    // sequence; getCurDefendingRoleAttackAngle later looks the attacker up by it.
    if (chosenSkillInfoArray.empty()) {
        chosenSkillAttackerId = curTarget ? curTarget->roleInstanceName : std::string();
        const Json::Value solutions = p ? p->getSolutionJsonData(doc, attack) : Json::Value();
        if (solutions.isObject()) {
            for (const std::string& key : solutions.getMemberNames()) {
                // An entry that is no object (from a tampered save or server record) reads as absent.
                const Json::Value& seq = jsonread::member(solutions[key], "skillSeq");
                // A missing or empty sequence ends the search through the remaining solutions,
                // unlike one with an unknown skill.
                if (!seq.isArray() || seq.empty()) break;
                std::vector<SkillInfo*> skills;
                for (const Json::Value& id : seq) {
                    SkillInfo* skill = id.isString() ? getOneSkillInfoWithSkillId(id.asString()) : nullptr;
                    // Stopping early leaves skills shorter than the sequence, so the size check
                    // rejects the whole solution and the next one is tried. A partly known
                    // sequence is never used.
                    if (!skill) break;
                    skills.push_back(skill);
                }
                if (skills.size() == seq.size()) {
                    chosenSkillInfoArray.insert(chosenSkillInfoArray.end(), skills.begin(), skills.end());
                    break;
                }
            }
        }
    }
    if (chosenSkillIndex < 0) chosenSkillIndex = 0;
    // Only one entry is added below, so the index may be at most the list's size here. Code that
    // empties the list must reset the index too.
    if (static_cast<std::size_t>(chosenSkillIndex) >= chosenSkillInfoArray.size()) {
        // Zone 1 is above 60, zone 2 above -30 up to 60, and zone 3 the rest: 80 gives 1, 60 gives
        // 2 and -30 gives 3.
        const int zone = start->rangeY > 60 ? 1 : start->rangeY > -30 ? 2 : 3;
        const float angle = getCurDefendingRoleAttackAngle();
        std::vector<std::string> sequence;
        // An empty id stands in for a null entry, so later ids keep their positions in the
        // sequence.
        for (SkillInfo* skill : chosenSkillInfoArray)
            sequence.push_back(skill ? skill->skillId : std::string());
        std::vector<SkillInfo*> candidates;
        for (const std::string& id : defensiveSkillIds) {
            SkillInfo* skill = getOneSkillInfoWithSkillId(id);
            if (!skill) continue;
            // A skill with no hit parts, or with part 0 among them, fits each zone.
            bool partFits = skill->hitParts.empty();
            for (int part : skill->hitParts)
                if (part == 0 || part == zone) partFits = true;
            // For a strike at 50 degrees a skill made for 30 scores 20 and stays, while one made
            // for 20 scores 30 and drops out.
            if (!partFits || getHitAngleDiffScore(skill, angle) > 23) continue;
            std::vector<std::string> extended = sequence;
            extended.push_back(id);
            // The whole sequence so far is checked with the new skill at its end, not the skill
            // alone. Without a player record this check is skipped.
            if (p && !p->checkIfDefSkillIdArrayIsValid(doc, attack, extended)) continue;
            candidates.push_back(skill);
        }
        SkillInfo* pick = nullptr;
        if (!candidates.empty()) {
            pick = candidates[eng::random() % candidates.size()];
        } else if (!defensiveSkillIds.empty()) {
            // When no skill passes the filters, one is drawn from the full list, so the fighter
            // may answer with a skill that does not suit the strike.
            pick = getOneSkillInfoWithSkillId(defensiveSkillIds[eng::random() % defensiveSkillIds.size()]);
        }
        // A null pick is stored as well, which keeps one list place per attack entry.
        chosenSkillInfoArray.push_back(pick);
    }
    defencePlan = chosenSkillInfoArray[static_cast<std::size_t>(chosenSkillIndex)];
    ++chosenSkillIndex;
}

// Gives the direction from the strike's start point to its end point as the defender sees it, or 0
// when the attacker or either entry is missing.
float VavareraraRodida::getCurDefendingRoleAttackAngle() {
    PlayerDelegate* battle = runningBattle();
    VavareraraRodida* attacker = battle ? battle->getOneRoleOfId(chosenSkillAttackerId) : nullptr;
    // Outside a battle scene the attacker can only be the fighter's own target.
    if (!battle && curTarget && curTarget->roleInstanceName == chosenSkillAttackerId) attacker = curTarget;
    if (!attacker || !attacker->curSkillInfo) return 0;
    AtkInfo* s = attacker->curSkillInfo->getNextAtkStartInfo();
    AtkInfo* e = attacker->curSkillInfo->getNextAtkEndInfo();
    if (!s || !e) return 0;
    // From (50, 0) to (150, 100) atan2 gets 100 and -100, about 135 degrees, and the half turn
    // makes 315. Facing right this wraps to -45; facing left it becomes 180 - 315 = -135.
    float a = std::atan2(e->rangeY - s->rangeY, -(e->range - s->range)) * 180 / 3.14f + 180;
    if (getdirection() == DirectionTypeLeft) a = 180 - a;
    return wrapDegrees(a);
}

// Lower is better and 0 is an exact match. A score of 1000 rules a skill out for a strike from the
// side it does not cover, being far above the limit of 23 in chooseDefendingSkill.
float VavareraraRodida::getHitAngleDiffScore(SkillInfo* skill, float angle) {
    if (!skill) return 0;
    const std::vector<float>& h = skill->hitAngles;
    bool anyBack = false;
    bool anyFront = false;
    for (float own : h) {
        if (isBackAngle(own)) anyBack = true;
        if (own >= -90 && own <= 90) anyFront = true;
    }
    if (!anyBack) {
        if (isBackAngle(angle)) return 1000;
    } else if (!anyFront) {
        if (angle >= -90 && angle <= 90) return 1000;
    }
    // A skill without angles is scored as if made for 0 degrees; back strikes were already refused
    // above, since it has no back angle.
    if (h.empty()) return std::fabs(angle);
    float best = 1e9f;
    for (float own : h) {
        if (own == angle) return 0;
        // Wrapping the difference matters near the half turn: 170 against -170 differs by 340,
        // which wraps to -20 and scores 20.
        best = std::fmin(best, std::fabs(wrapDegrees(own - angle)));
    }
    return best;
}

std::string VavareraraRodida::getCounterSkillForTarget(VavareraraRodida* target, int type) {
    if (!target || !target->curSkillInfo) return {};
    SkillInfo* attack = target->curSkillInfo;
    const float targetX = curTarget ? std::trunc(curTarget->getPositionX()) : 0;
    const float dist = std::fabs(targetX - getPositionX());
    if (dist > attack->range + 100) return {};
    const float stamina = theRoleInfo ? theRoleInfo->stamina : 0;
    std::vector<std::string> candidates;
    for (const std::string& id : getCounterSkillIdArrayIfPossible(attack, allSkillIds, type)) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(id);
        // Without a role record stamina is 0, so only skills that cost nothing remain.
        if (!skill || skill->staminaCost > stamina) continue;
        // The skill must be ready no later than just under 0.2 after the blow begins: with a start
        // time of 0.6 and 0.3 elapsed, its defStartTime must be below 0.5.
        if (skill->defStartTime < attack->atkStartTime - attack->elapsedTime + 0.2f) candidates.push_back(id);
    }
    if (candidates.empty()) return {};
    return candidates[eng::random() % candidates.size()];
}

// Keeps the ids whose countered tags share at least one tag with the attack, in their given order.
// A type of -1 accepts each type, and unknown ids are skipped.
std::vector<std::string> VavareraraRodida::getCounterSkillIdArrayIfPossible(
    SkillInfo* attack, const std::vector<std::string>& ids, int type) {
    std::vector<std::string> found;
    if (!attack) return found;
    for (const std::string& id : ids) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(id);
        if (!skill || (type != -1 && skill->type != type)) continue;
        bool answers = false;
        for (const std::string& tag : skill->counteredSkillTagsArray)
            for (const std::string& attackTag : attack->tagsArray)
                if (tag == attackTag) answers = true;
        if (answers) found.push_back(id);
    }
    return found;
}

// Opens one training log at a time: false means the fighter is no hero, there is no level, or a
// log is already open. The flag set here stays on until code elsewhere clears it.
bool VavareraraRodida::startSkillTrainLoggingIfPossible(SkillInfo* attack, SkillInfo* defence) {
    if (!isHero()) return false;
    PlayerInfo* p = player();
    BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr;
    if (!level || level->skillTrainLogging) return false;
    level->skillTrainLogging = true;
    // The attacker's working record is refilled with its next skill once that one starts:
    // the log is written against a copy of the attack as it began.
    trainingAttackSkill.initWithSkillInfo(attack);
    // This points into the fighter itself, so the level must not use it after the fighter is gone.
    level->skillTrainAttackSkill = attack ? &trainingAttackSkill : nullptr;
    level->skillTrainDefenceSkill = defence;
    level->skillTrainAttackerHpChange = 0;
    level->skillTrainDefenderHpChange = 0;
    level->skillTrainAttackerRoleId = curTarget ? curTarget->roleInstanceName : std::string();
    level->skillTrainDefenderRoleId = roleInstanceName;
    level->skillTrainResultValid = true;
    p->trainSkillTimes = GM::addSaturated(p->trainSkillTimes, 1);
    // The fifty-first logged defence moves training on, and so does each later one while the count
    // stays at 51 or more.
    if (p->trainSkillTimes >= 51) p->trainNextSkill();
    return true;
}

// Makes the same draw as the head of doDefensiveSkillIfNeeded. Whichever runs first uses up the
// flag, and the other then reads the stored result.
bool VavareraraRodida::decideIfCanChooseDefSkillIfNeeded() {
    if (canChooseDefSkill) {
        canChooseDefSkill = false;
        mayDefend = isHero() || useDefensiveSkillProb * 100 > static_cast<float>(eng::random() % 100);
    }
    return mayDefend;
}

// Measures how far the nearest covered part lies from the struck one: covering only part 3 against
// part 1 scores 2. No parts, or part 0, means a full fit.
float VavareraraRodida::getHitPartDiffScore(SkillInfo* skill, int part) {
    if (!skill || skill->hitParts.empty()) return 0;
    float best = 1e9f;
    for (int own : skill->hitParts) {
        if (own == 0 || own == part) return 0;
        best = std::fmin(best, static_cast<float>(std::abs(own - part)));
    }
    return best;
}
