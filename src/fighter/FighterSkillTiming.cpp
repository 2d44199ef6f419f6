// When the prepared skill starts and what the fighter does meanwhile: it waits for the
// current skill, turns to its target, walks in or backs off, plays waiting moves while it
// may not attack, holds a counter until the strike is about to land, and holds a block
// or defensive move until the attack comes.
#include <cmath>
#include <cstdint>

#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/services/Random.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/VavareraraRodida.h"
#include "fighter/GroundInfo.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {

constexpr int kCounterZoomTag = 123;

bool manualHero(const VavareraraRodida* fighter) {
    return fighter->isHero() && GM::AtkMode == GM::HandleModeManual;
}

bool isRunningAttack(const SkillInfo* skill) {
    return skill && skill->type == SkillTypeAttack && skill->isRunning;
}

// Seconds until the attack's strike; 999 before the attack has started.
float timeToStrike(const SkillInfo* attack) {
    // The result falls below zero once the strike moment has passed: a strike at 0.5 s gives 0.2
    // with 0.3 s elapsed and -0.1 with 0.6 s elapsed.
    return attack->isStarted ? attack->atkStartTime - attack->elapsedTime : 999;
}

// While the counter's slow motion runs, the view closes in on the exchange and eases back.
void zoomInForCounter(float duration) {
    PlayerDelegate* battle = runningBattle();
    if (!battle || !battle->getSlowMotion()) return;
    eng::Node* content = battle->getContentNode();
    if (!content) return;
    content->stopActionByTag(kCounterZoomTag);
    // Both scales come from the camera zoom and not from the node's present scale, so replacing a
    // half-finished zoom does not add one zoom to another.
    eng::Action* zoom = eng::Sequence::create(eng::ScaleTo::create(duration, battle->getCameraZoom() * 2),
                                              eng::ScaleTo::create(0.5f, battle->getCameraZoom()));
    zoom->setTag(kCounterZoomTag);
    content->runAction(zoom);
}

}  // namespace

// Ends a block that has nothing left to block, or draws a skill once the fighter is free and holds
// no prepared one. While blocking it returns early, so no new skill is drawn until the block is
// over.
void VavareraraRodida::chooseNextSkillIfNeeded(float) {
    if (curSkillInfo->type == SkillTypeBlock && getDefending()) {
        // A block lasts as long as the attacker's attack does.
        if (VavareraraRodida* target = curTarget) {
            if (target->curSkillInfo->type == SkillTypeAttack) {
                if (target->lastAtkEnded) playDefenseEnd(false);
            } else if (!isRunningAttack(target->nextSkillInfo)) {
                playDefenseEnd(false);
            }
        }
        return;
    }
    if (isBusyDoingCurSkill() || nextSkillInfo->isRunning) return;
    getRandomSkill(0);
    const std::uint32_t r = eng::random();
    // The slack grows as precision falls: precision 0.75 and a draw of 50 give 0.25 * 200 * 50 /
    // 100 = 25, while precision 1 gives 0.
    rangeSlack = (1 - skillPrecision) * 200 * static_cast<float>(r % 100) / 100;
}

// Tries to turn the prepared skill into the current one. isRunning on nextSkillInfo means that a
// skill is prepared and pending: returning with it set keeps the skill for a later call, while
// clearing it drops the skill so that chooseNextSkillIfNeeded can draw another.
void VavareraraRodida::doNextSkillIfPossible(float) {
    SkillInfo* cur = curSkillInfo;
    SkillInfo* next = nextSkillInfo;
    const int c = cur->type;
    if (!isBusyDoingCurSkill()) {
        if (c == SkillTypeHitReaction) return;
    } else {
        bool goOn = false;
        // Hand control may cut the current skill short, but not a hit reaction, not while tasks
        // are queued and not when a counter is prepared. Even then the skill must be skippable, a
        // block, or a defensive move whose attack has come and ended.
        if (manualHero(this) && c != SkillTypeHitReaction && roleTasks.empty() &&
            !(next->isRunning && next->type == SkillTypeCounter)) {
            goOn = canSkipAnim || c == SkillTypeBlock ||
                   (c == SkillTypeDefensiveMove && atkEventCount >= 1 && lastAtkEnded);
        }
        if (!goOn) {
            if (c == SkillTypeHitReaction || !next->prepareFlag) return;
        }
    }
    if (!next->isRunning) {
        if (doDefensiveSkillIfNeeded()) defenceCooldown = defenceCooldownLength;
        return;
    }
    if (next->castAtOnce) {
        setActState(MotionTypeSpecialSkill);
        executeAction(false);
        return;
    }
    if (!next->requiredItemTagArray.empty()) {
        ignoreCollision = true;
        setActState(MotionTypeSpecialSkill);
        executeAction(false);
        return;
    }
    VavareraraRodida* target = curTarget;
    const float targetX = target ? std::trunc(target->getPositionX()) : 0;
    // Without a target this measures to x 0 and means nothing, so the branches that read it return
    // first when target is null.
    const float dist = std::fabs(targetX - getPositionX());

    if (next->isCounterUse) {
        // A counter is held until the attacker's strike is about to land; without an
        // attacker it waits for one.
        if (!target) return;
        SkillInfo* attack = target->curSkillInfo;
        if (dist > attack->range + 100) return;
        // With defStartTime 0.2 and a strike at 0.9 s the counter is held while more than 0.26 s
        // remain, so it starts once 0.64 s of the attack have elapsed.
        if (next->defStartTime + 0.06f < attack->atkStartTime - attack->elapsedTime) return;
        // Slow motion has to begin first, because zoomInForCounter does nothing unless the battle
        // reports it.
        if (delegate) delegate->beginSlowMotion(true, 1.0f, 0.05f, 0.2f, 1.0f, 1.0f, nullptr);
        zoomInForCounter(next->defStartTime);
        setActState(MotionTypeSpecialSkill);
        executeAction(false);
        return;
    }
    if (doDefensiveSkillIfNeeded()) {
        defenceCooldown = defenceCooldownLength;
        return;
    }
    switch (next->type) {
        case SkillTypeAttack: {
            if (!target) return;
            // Zero means that the distance suits the skill, above zero that the target is too far
            // away, below zero that it is too near.
            const float s = getDistSuitScoreToUseSkill(next);
            if (manualHero(this) && !movementMark) {
                attackAction(false);
                return;
            }
            if (checkIfNeedWaitToAttack()) {
                // When moveAwayFromTargetIfNeeded refuses, because a retreat is already under way,
                // control falls through to the waiting moves and the prepared attack is kept.
                if (dist < 100 && moveAwayFromTargetIfNeeded()) {
                    nextSkillInfo->isRunning = false;
                } else if (dist > 600) {
                    moveForward();
                } else {
                    doWaitAttackAction();
                }
                return;
            }
            if (s == 0) {
                attackAction(false);
            } else if (s > 0) {
                const MotionType state = getActState();
                // Returning while an approach is pending keeps approachDelay from being set back
                // to 0.8 on each call.
                if (state == MotionTypeWalkForward || state == MotionTypeRun || approachPending) return;
                approachPending = true;
                approachDelay = 0.8f;
            } else {
                if (getActState() == MotionTypeWalkBack) return;
                getRandomSkill(0);
                // The draw may have put another skill in place, so the score is asked of
                // nextSkillInfo and not of next. The fighter backs off only if the target is too
                // near for the new choice as well.
                if (getDistSuitScoreToUseSkill(nextSkillInfo) < 0) backFTGWalk(false);
            }
            return;
        }
        case SkillTypeDefensiveMove:
        case SkillTypeBlock: {
            if (next->isOfSubType("dodgeThrowingWeapon")) {
                const float t = delegate ? delegate->checkIfThereIsThrowingWeaponThreat(this, 400) : 0;
                if (t > 0 && next->defStartTime + 0.03f >= t) {
                    setActState(MotionTypeSpecialSkill);
                    executeAction(false);
                }
                return;
            }
            // Without an attacker the defence stays prepared until one comes.
            if (!target) return;
            SkillInfo* attack = target->curSkillInfo;
            // For an attack that is prepared but has not begun, t stays at 999 and the defence is
            // held. With no attack in sight the defence is dropped.
            float t = 999;
            if (attack->type == SkillTypeAttack) {
                t = timeToStrike(attack);
            } else if (!isRunningAttack(target->nextSkillInfo)) {
                next->isRunning = false;
                return;
            }
            const bool far = attack->range * 1.2f < dist;
            // Below defStartTime the defence could not be up before the strike. With defStartTime
            // 0.30 it starts while 0.30 to 0.33 s remain and is dropped after that. The far test
            // can still hold it back: an attack of range 200 counts as far beyond 240.
            if (t < next->defStartTime) {
                next->isRunning = false;
                return;
            }
            if (next->defStartTime + 0.03f >= t && !far) {
                if (next->type == SkillTypeBlock) {
                    playDefenseBegin(1);
                    setActState(MotionTypeBlock);
                    executeAction(true);
                } else {
                    setActState(MotionTypeDefensiveMove);
                    executeAction(false);
                }
            } else if (dist > 240) {
                moveForward();
            }
            return;
        }
        case SkillTypeOther:
            if (next->isOfSubType("readySkill")) {
                if (getActState() != MotionTypeReady) {
                    setActState(MotionTypeReady);
                    showReadySkillAnim();
                }
                nextSkillInfo->isRunning = false;
            } else {
                setActState(MotionTypeOtherSkill);
                executeAction(false);
            }
            return;
        case SkillTypeCounter:
            setActState(MotionTypeSpecialSkill);
            executeAction(false);
            return;
        default:
            return;
    }
}

bool VavareraraRodida::checkIfNeedWaitToAttack() {
    if (manualHero(this)) return false;
    if (getWaitCD() || staminaState == 1) return true;
    VavareraraRodida* target = curTarget;
    if (!target) return false;
    // A target in a pose other than 0, or reacting to a hit that will end in one, is not attacked
    // until that has passed.
    if (target->poseState != 0) return true;
    if (target->curSkillInfo->type == SkillTypeHitReaction && target->curSkillInfo->poseWhenSkillEnd != 0)
        return true;
    return !checkIfIsOnTheSameGroundWithRole(target);
}

void VavareraraRodida::doWaitAttackAction() {
    PlayerInfo* p = current::player();
    if ((p && !p->battleTutorialIsFinished()) || getActState() == MotionTypeWaitToAttack) return;
    inDefendWindow = false;
    inDodgeWindow = false;
    for (const auto& [part, open] : defendingPartMap)
        if (open) endDefendingOfPart(part);
    defendingPartMap.clear();
    for (const auto& [part, open] : dodgingPartMap)
        if (open) endDodgingOfPart(part);
    setActState(MotionTypeWaitToAttack);

    std::vector<std::string> moves =
        (eng::random() & 1) == 0
            ? std::vector<std::string>{"waitMoveBack", "waitMoveBack", "waitMove", "waitMoveBack"}
            : std::vector<std::string>{"waitMoveBack", "waitMove", "waitMoveBack", "waitMoveBack"};
    const float away = curTarget ? std::fabs(curTarget->getPositionX() - getPositionX()) : 0;
    // The distance is tested first, so this number is drawn only from 500 units on; 0 to 19 out of
    // 100 is a one in five chance.
    if (away >= 500 && eng::random() % 100 <= 19) {
        bool hasChallenge = false;
        const std::string category = theSkillBookInfo ? theSkillBookInfo->categoryId : std::string();
        for (SkillInfo* skill : getSkillInfoArrayWithSubType("challengePose"))
            if (skill && skill->satisfySkillBookCategoryRequirement(category)) hasChallenge = true;
        if (hasChallenge) moves.insert(moves.begin(), "challengePose");
    }
    showSkillAnimOfSubType(moves.front(), false, -1);
    // The listener goes on the last move that was really queued, since addSkillAnimOfSubType can
    // return null. When that move ends, the fighter turns idle and the prepared skill is dropped,
    // so the next choice starts afresh.
    eng::TrackEntry* last = nullptr;
    for (std::size_t i = 1; i < moves.size(); ++i)
        if (eng::TrackEntry* entry = addSkillAnimOfSubType(moves[i], false, false)) last = entry;
    if (last) {
        setTrackEndListener(last, [this](int) {
            // Cut short by an attack or a defence, the waiting is over already: finishing
            // "the current skill" here would end the very attack that took over the track.
            if (getActState() != MotionTypeWaitToAttack) return;
            curSkillFinished();
            setBusying(false);
            setActState(MotionTypeIdle);
            nextSkillInfo->isRunning = false;
        });
    }
    addSkillAnimOfSubType("readySkill", true, false);
}

bool VavareraraRodida::moveAwayFromTargetIfNeeded() {
    if (manualHero(this)) return false;
    const int state = getActState();
    if (state == MotionTypeWalkBack || state == MotionTypeBackflip || state == 36) return false;
    showSkillAnimOfSubType("moveBack", false, -1);
    return true;
}

void VavareraraRodida::fixDirectionAccordingToCurTarget() {
    VavareraraRodida* target = curTarget;
    if (!target) return;
    const float interval = checkIfIsOnTheSameGroundWithRole(target) ? turnInterval : 0.5f;
    if (turnTimer < interval) return;
    // The timer restarts even if the fighter is busy and does not turn, so the next try comes a
    // whole interval later.
    turnTimer = 0;
    if (!isBusyDoingCurSkill()) fixDirection(getPositionX() < target->getPositionX());
}

bool VavareraraRodida::checkIfIsOnTheSameGroundWithRole(VavareraraRodida* other) const {
    if (!other) return false;
    // A missing ground compares as an empty id, so two fighters that both lack a ground count as
    // sharing one.
    const std::string own = curGroundInfo ? curGroundInfo->groundId : std::string();
    const std::string theirs = other->curGroundInfo ? other->curGroundInfo->groundId : std::string();
    return own == theirs;
}
