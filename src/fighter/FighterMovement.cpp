// Moves that are not skills of the decision code: crouch, jump, back bow and backflip (with
// the bounce off a pillar behind the fighter), runs, stair climbs and jumps, the paced
// face-to-face walks, turning and mirroring, and the ready stance. Every one is an
// animation whose root motion the frame step applies.
#include <cmath>

#include "audio/SoundManager.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/services/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/RoleTask.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/VavareraraRodida.h"
#include "fighter/GameItemBase.h"
#include "fighter/GroundInfo.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {
constexpr int kStairZ = 7;
constexpr int kStairItemZ = 8;

using current::player;

void playSound(const char* id) {
    SoundManager::sharedManager()->playEventEffect(id);
}
}  // namespace

// Being busy alone doesn't refuse a move: it also takes a curEventIndex of 0 or more, or a hit
// reaction. A fighter already in the wanted state is refused too, so a repeated command doesn't
// restart the animation.
bool VavareraraRodida::passesMoveGuard(MotionType own) const {
    if (getBusying() && (curEventIndex >= 0 || getActionType() == SkillTypeHitReaction)) return false;
    return getActState() != own;
}

// The shared way back to idle. nextSkillInfo is read when the animation ends, not when the
// listener is set, so clearNext acts on whatever skill is next by then.
void VavareraraRodida::endMoveOnAnimationEnd(eng::TrackEntry* entry, bool clearNext) {
    setTrackEndListener(entry, [this, clearNext](int) {
        curSkillFinished();
        setBusying(false);
        setActState(MotionTypeIdle);
        if (clearNext) nextSkillInfo->isRunning = false;
    });
}

void VavareraraRodida::playCrouch() {
    if (!passesMoveGuard(MotionTypeCrouch)) return;
    setBusying(true);
    setActState(MotionTypeCrouch);
    eng::TrackEntry* entry = showSkillAnimOfSubType("crouch", false, -1);
    setTrackEndListener(entry, [this](int) {
        // Busy is cleared before curSkillFinished here, the reverse of endMoveOnAnimationEnd, so
        // that call sees a fighter already free.
        setBusying(false);
        curSkillFinished();
        setActState(MotionTypeIdle);
    });
    playSound("sound_0003");
    addReadySkillAnim();
}

void VavareraraRodida::playJump() {
    if (!passesMoveGuard(MotionTypeJump)) return;
    setBusying(true);
    setActState(MotionTypeJump);
    endMoveOnAnimationEnd(showSkillAnimOfSubType("jump", false, -1), false);
    addReadySkillAnim();
    playSound("sound_0004");
}

void VavareraraRodida::playBackBow() {
    if (!passesMoveGuard(MotionTypeBackBow)) return;
    setBusying(true);
    setActState(MotionTypeBackBow);
    endMoveOnAnimationEnd(setAnimation(0, "skill_0082", false, 0, nullptr), false);
    addReadySkillAnim();
}

void VavareraraRodida::playBackflip() {
    // Defence is dropped before the guard, so even a refused backflip ends it.
    defenseZone = 0;
    setDefending(false);
    if (!passesMoveGuard(MotionTypeBackflip)) return;
    // The bounce replaces the flip only when no task is queued, and it returns before the busy
    // flag, the state and the cooldown are touched.
    if (roleTasks.empty() && addBackFlipOnPillarTaskIfPossible()) return;
    setCDInterval(0);
    setWaitCD(false);
    nextSkillInfo->isRunning = false;
    setBusying(true);
    setActState(MotionTypeBackflip);
    PlayerInfo* p = player();
    PlayerDelegate* battle = runningBattle();
    if (isHero() && p && p->curTutorialId == "useBackflip") {
        p->curTutorialOpFinished();
        if (battle) battle->resumeScene(true);
    }
    // It takes strictly more than 400 sideways, in either direction, for a double flip; exactly
    // 400 is still a single one.
    const bool twice = p && std::fabs(p->opSwipeVector.x) > 400;
    endMoveOnAnimationEnd(showSkillAnimOfSubType(twice ? "backFlipTwice" : "backFlip", false, -1), true);
    if (eng::random() % 100 <= 34) playSound("sound_0003");
    addReadySkillAnim();
}

void VavareraraRodida::clearMovementMarkOnAnimationEnd(eng::TrackEntry* entry) {
    setTrackEndListener(entry, [this](int) { movementMark = false; });
}

// Does nothing when already running left or when canRunLeft is false. fixDirection may refuse the
// turn during a skill or under keepDirection, and the run is then shown with the old facing.
void VavareraraRodida::runLeft(float) {
    if ((getdirection() == DirectionTypeLeft && getActState() == MotionTypeRun) || !canRunLeft) return;
    fixDirection(false);
    clearMovementMarkOnAnimationEnd(showSkillAnimOfSubType("run", true, -1));
    setActState(MotionTypeRun);
    // Taken from baseHalfWidth, so repeated runs don't keep shrinking the body: 50 becomes 40 each
    // time.
    bodyHalfWidth = baseHalfWidth * 0.8f;
}

void VavareraraRodida::runRight(float) {
    if ((getdirection() == DirectionTypeRight && getActState() == MotionTypeRun) || !canRunRight) return;
    fixDirection(true);
    clearMovementMarkOnAnimationEnd(showSkillAnimOfSubType("run", true, -1));
    setActState(MotionTypeRun);
    bodyHalfWidth = baseHalfWidth * 0.8f;
}

// Lifts the fighter to the stair layer, with its item one step higher, and turns collision off.
// stairJumping and ignoreCollision are not cleared when the animation ends.
void VavareraraRodida::climbStair(bool goingUp) {
    if (getActState() == MotionTypeClimbStair) return;
    if (eng::Node* parent = getParent()) parent->reorderChild(this, kStairZ);
    if (itemInHand) itemInHand->setLocalZOrder(kStairItemZ);
    stairJumping = true;
    ignoreCollision = true;
    clearMovementMarkOnAnimationEnd(setAnimation(0, goingUp ? "skill_0147" : "skill_0148", true, 0, nullptr));
    setActState(MotionTypeClimbStair);
}

// onEnd hangs on the animation's track entry, so without an entry it is never called.
void VavareraraRodida::jumpStair(bool, TrackEndFunction onEnd) {
    if (getActState() == MotionTypeJumpStair) return;
    stairJumping = true;
    ignoreCollision = true;
    eng::TrackEntry* entry = setAnimation(0, "skill_0149", false, 0, nullptr);
    if (entry && onEnd) setTrackEndListener(entry, std::move(onEnd));
    setActState(MotionTypeJumpStair);
}

// A yes for an automatic move also spends it by zeroing moveTimer, so ask only when ready to move.
// The hero under manual control is let through with the timer untouched.
bool VavareraraRodida::paceAutomaticMove() {
    if (isHero() && GM::AtkMode == GM::HandleModeManual) return true;
    if (moveTimer < moveInterval) return false;
    moveTimer = 0;
    return true;
}

void VavareraraRodida::moveForward() {
    if (!paceAutomaticMove()) return;
    if (getActState() == MotionTypeWalkForward || getActState() == MotionTypeRun) return;
    playDefenseEnd(false);
    if (getdirection() == DirectionTypeRight)
        runRight(1);
    else
        runLeft(1);
}

void VavareraraRodida::startWalk(MotionType state, const char* subType) {
    if (getActState() == state) return;
    // Between 1 and 2.98: a remainder of 50 gives 1 + 2 * 0.5 = 2.
    moveCD = 1 + 2 * static_cast<float>(eng::random() % 100) / 100;
    setActState(state);
    clearMovementMarkOnAnimationEnd(showSkillAnimOfSubType(subType, true, -1));
}

void VavareraraRodida::forwardFTGWalk() {
    startWalk(MotionTypeWalkForward, "walk");
}

void VavareraraRodida::backFTGWalk(bool force) {
    // Checked before the pacing so that a busy fighter doesn't use up its turn; force skips the
    // pacing but not this.
    if (isBusyDoingCurSkill()) return;
    if (!force && !paceAutomaticMove()) return;
    startWalk(MotionTypeWalkBack, "moveBack");
}

// Turns the stored direction, item, skeleton and skill grid together; the unflipped skeleton faces
// right. An unchanged direction returns early, which keeps stopAllActions for real turns.
void VavareraraRodida::fixDirection(bool faceRight) {
    if (isBusyDoingCurSkill() || keepDirection) return;
    const DirectionType wanted = faceRight ? DirectionTypeRight : DirectionTypeLeft;
    if (getdirection() == wanted) return;
    setdirection(wanted);
    if (itemInHand) itemInHand->setdirection(wanted);
    if (SkeletonPlayer) SkeletonPlayer->setFlippedX(!faceRight);
    if (skillOpGrid) skillOpGrid->setScaleX(faceRight ? 1 : -1);
    stopAllActions();
}

// Mirrors only the picture: the stored direction stays, and the item takes that direction rather
// than flip.
void VavareraraRodida::setRoleFlipX(int flip, bool apply) {
    if (!apply) return;
    if (itemInHand) itemInHand->setdirection(getdirection());
    if (SkeletonPlayer) SkeletonPlayer->setFlippedX(flip != 0);
    if (skillOpGrid) skillOpGrid->setScaleX(flip != 0 ? -1 : 1);
}

// A fighter already in the ready state returns early, so wait has no effect then.
void VavareraraRodida::prepareForFTG(bool wait) {
    if (getActState() == MotionTypeReady) return;
    setActState(MotionTypeReady);
    showReadySkillAnim();
    if (wait) setWaitFighting(true);
}

// Queues a run to the pillar and then the bounce skill, or returns false with nothing queued when
// a condition fails. Only the hero needs bounceOnWall unlocked.
bool VavareraraRodida::addBackFlipOnPillarTaskIfPossible() {
    PlayerInfo* p = player();
    if (isHero() && (!p || p->getFeatureUnlockValue("bounceOnWall") < 1)) return false;
    SkillInfo* bounce = getOneRandomSkillInfoWithSubType("bounceJump", false, -1);
    if (!bounce) return false;
    PlayerDelegate* battle = runningBattle();
    GameItemBase* pillar =
        battle ? battle->getNearestItemWithTags(getPosition(), bounce->requiredItemTagArray, 1000) : nullptr;
    if (!pillar) return false;
    const float dx = pillar->getPositionX() - getPositionX();
    const bool behind = getdirection() == DirectionTypeRight ? dx <= 0 : dx >= 0;
    // With a range of 300, a pillar 400 behind qualifies, one 200 behind is too close and one in
    // front is refused.
    if (!behind || std::fabs(dx) >= 1000 || std::fabs(dx) < bounce->range) return false;
    // The run stops range - 100 short of the pillar on the fighter's side: fighter at 1000, pillar
    // at 600 and range 300 give 600 + 200 = 800. As the distance is at least range, the run covers
    // at least 100.
    const float runX = dx > 0 ? pillar->getPositionX() - (bounce->range - 100)
                              : pillar->getPositionX() + (bounce->range - 100);
    const float runY = curGroundInfo ? curGroundInfo->getGroundLine() : 0;
    RoleTaskMoveToPos* run = RoleTaskMoveToPos::create(eng::Vec2(runX, runY), true, false, 5, 0, false);
    addOneRoleTask(run);
    run->stopOnReverse = true;
    const bool towardRight = dx > 0;
    run->doneCallback = [this, towardRight]() { fixDirection(towardRight); };
    if (RoleTask* cast = addOneDoSkillTask(bounce->skillId)) cast->doneCallback = []() {};
    return true;
}
