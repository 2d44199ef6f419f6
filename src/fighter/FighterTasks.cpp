// Role tasks and the fighter's task queue: tasks are stepped in queue order, a running blocking task
// holds back the ones behind it, and each task's end callback runs once, in the step in
// which it is first seen final, before the queue drops it.
#include <algorithm>
#include <cmath>

#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/SkillInfo.h"
#include "data/TutorialInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/services/Random.h"
#include "fighter/GameItemBase.h"
#include "fighter/GroundInfo.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/RoleTask.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

RoleTask* RoleTask::create() {
    auto* task = new RoleTask();
    task->init();
    return eng::autoreleased(task);
}

// True tells the step to stop. Just the state changes here; the cancel callback runs in
// doTaskIfNeeded, which looks at the state once the step returns.
bool RoleTask::runCancelCheck() {
    if (cancelCheck && cancelCheck()) {
        state = RoleTaskStateCancelled;
        return true;
    }
    return false;
}

void RoleTask::myUpdate(float dt) {
    if (runCancelCheck()) return;
    if (params.isObject() && params.isMember("skillConstId")) doOneSkillTask(dt);
}

// Prepares the skill on the owner and tries to start it right away; callers check first that the
// owner is free. The state turns to running before the cast, so later steps do not cast again.
// whenEnded is the state the task takes when the skill finishes: done for plain skill tasks,
// landing for a stair jump.
void RoleTask::castSkill(const std::string& skillId, bool castAtOnce, float dt, RoleTaskState whenEnded) {
    state = RoleTaskStateRunning;
    const bool counter = owner->chosenAsCounter;
    // The counter mark is lifted while the skill is prepared and put back afterwards, so a mark
    // set for another choice has no effect on this one.
    owner->chosenAsCounter = false;
    owner->prepareToUseSkill(skillId, nullptr, castAtOnce);
    owner->nextSkillInfo->castAtOnce = castAtOnce;
    owner->chosenAsCounter = counter;
    // The record keeps the task alive until the skill has ended.
    eng::RefPtr<RoleTask> self(this);
    owner->nextSkillInfo->finishCallback = [self, whenEnded]() {
        // A task cancelled while its skill was playing stays cancelled.
        if (!self->isFinal()) self->state = whenEnded;
    };
    owner->doNextSkillIfPossible(dt);
}

void RoleTask::doOneSkillTask(float dt) {
    if (state != RoleTaskStateNew || !owner) return;
    if (owner->isBusyDoingCurSkill() || owner->isShowGetHitAnim()) return;
    castSkill(params["skillConstId"].asString(), false, dt, RoleTaskStateDone);
}

RoleTaskDoSkill* RoleTaskDoSkill::create(const std::string& skillId) {
    auto* task = new RoleTaskDoSkill();
    task->type = "DoSkill";
    task->init(skillId);
    return eng::autoreleased(task);
}

void RoleTaskDoSkill::myUpdate(float dt) {
    if (runCancelCheck()) return;
    if (state != RoleTaskStateNew || !owner) return;
    // The task stays new and is tried again in the next step until the owner is free.
    if (owner->isBusyDoingCurSkill() || owner->isShowGetHitAnim()) return;
    castSkill(skillId, castAtOnce, dt, RoleTaskStateDone);
}

// Sets the owner before queueing, since the steps depend on it, and returns the task so that
// callers can attach callbacks.
RoleTask* VavareraraRodida::addOneRoleTask(RoleTask* task) {
    if (!task) return nullptr;
    task->owner = this;
    roleTasks.pushBack(task);
    return task;
}

RoleTask* VavareraraRodida::addOneDoSkillTask(const std::string& skillId) {
    return addOneRoleTask(RoleTaskDoSkill::create(skillId));
}

bool VavareraraRodida::doTaskIfNeeded(float dt) {
    if (roleTasks.empty()) return false;
    eng::RefPtr<VavareraraRodida> keep(this);
    // By index, the length read again each time: a task queued by a callback is reached in
    // the same pass. Each task is held while its step and callbacks run.
    for (std::size_t i = 0; i < roleTasks.size(); ++i) {
        eng::RefPtr<RoleTask> task(roleTasks.at(i));
        if (!task->isFinal()) task->myUpdate(dt);
        if (task->state == RoleTaskStateDone && task->doneCallback) {
            // The callback is moved out before the call, so it can't run a second time, and a new
            // one that it sets on the task is not wiped out afterwards.
            std::function<void()> callback = std::move(task->doneCallback);
            task->doneCallback = nullptr;
            callback();
        }
        // A done callback that cancels its own task also gets the cancel callback.
        if (task->state == RoleTaskStateCancelled && task->cancelCallback) {
            std::function<void()> callback = std::move(task->cancelCallback);
            task->cancelCallback = nullptr;
            callback();
        }
        // A task that became final in this step does not stop the pass, so the one behind it
        // starts without losing a step.
        if (task->blocking && !task->isFinal()) break;
    }
    removeNeedsRemovingTasksIfNeeded();
    return true;
}

void VavareraraRodida::removeNeedsRemovingTasksIfNeeded() {
    for (std::size_t i = roleTasks.size(); i-- > 0;) {
        if (roleTasks.at(i)->isFinal()) roleTasks.erase(i);
    }
}

// Only marks the tasks. They stay queued until doTaskIfNeeded reaches them, runs their cancel
// callbacks and drops them.
void VavareraraRodida::cancelAllUndoneTasks() {
    for (RoleTask* task : roleTasks) {
        if (!task->isFinal()) task->state = RoleTaskStateCancelled;
    }
}

// Unlike cancelling, this drops tasks without running their callbacks; those marked
// keepOnRemoveAll stay.
void VavareraraRodida::removeAllTasks() {
    for (std::size_t i = roleTasks.size(); i-- > 0;) {
        if (!roleTasks.at(i)->keepOnRemoveAll) roleTasks.erase(i);
    }
}

// An empty type matches any task. Tasks that have not started do not count here, whereas
// getOneRoleTaskOfType returns the first match in any state.
bool VavareraraRodida::isDoingOneTaskOfType(const std::string& type) const {
    for (RoleTask* task : roleTasks) {
        if (task->state == RoleTaskStateRunning && (type.empty() || task->type == type)) return true;
    }
    return false;
}

RoleTask* VavareraraRodida::getOneRoleTaskOfType(const std::string& type) const {
    for (RoleTask* task : roleTasks) {
        if (type.empty() || task->type == type) return task;
    }
    return nullptr;
}

// ---- moves ----

RoleTaskMoveToPos* RoleTaskMoveToPos::create(eng::Vec2 target, bool ignore, bool vertical, float arrive,
                                             float z, bool keep) {
    auto* task = new RoleTaskMoveToPos();
    task->type = "MoveToPos";
    task->init(target, ignore, vertical, arrive, z, keep);
    return eng::autoreleased(task);
}

bool RoleTaskMoveToPos::init(eng::Vec2 target, bool ignore, bool vertical, float arrive, float z, bool keep) {
    targetPos = target;
    ignoreCollision = ignore;
    moveVertically = vertical;
    arriveDistance = arrive;
    targetPosZ = z;
    keepX = keep;
    return true;
}

// Brings the owner to the point on three axes: depth first, height once depth is reached, and x
// alongside both from the start. An axis that has arrived is not moved again, and the task is done
// in the step in which the last one arrives. A busy owner pauses the move.
void RoleTaskMoveToPos::myUpdate(float dt) {
    runCancelCheck();
    if (!owner || owner->isBusyDoingCurSkill()) return;
    if (state == RoleTaskStateNew) {
        state = RoleTaskStateRunning;
        if (ignoreCollision) owner->ignoreCollision = true;
    }
    // targetPos.y is a height for the feet, so footOffsetY is taken off the owner's position: 310
    // with an offset of 110 puts the feet at 200.
    const float feetY = owner->getPositionY() - owner->footOffsetY;
    const float dy = targetPos.y - feetY;
    const float dx = targetPos.x - owner->getPositionX();
    bool skipHeight = false;
    if (!zArrived) {
        const float dz = targetPosZ - owner->posZ;
        if (std::fabs(dz) > 0.0001f) {
            // At 200 units a second, a step of 0.05 s covers at most 10; with 4 left it covers 4,
            // so the lane is reached without overshoot.
            const float stepZ = std::min(std::fabs(dz), 200 * dt);
            owner->posZ += dz > 0 ? stepZ : -stepZ;
            skipHeight = true;
        } else {
            zArrived = true;
        }
    }
    if (!skipHeight && zArrived && !yArrived) {
        if (moveVertically && std::fabs(dy) > 1) {
            const float stepY = std::min(std::fabs(dy), 200 * dt);
            owner->setPositionY(owner->getPositionY() + (dy > 0 ? stepY : -stepY));
        } else {
            yArrived = true;
        }
    }
    if (!xArrived) {
        if (std::fabs(dx) <= arriveDistance) {
            owner->followRootX = false;
            xArrived = true;
        } else {
            owner->followRootX = true;
        }
        // With keepX the point's x gives little more than the direction to run in while the lane
        // is closing; x counts as reached as soon as depth is right.
        if (keepX && zArrived) xArrived = true;
        if (!xArrived) {
            const int direction = dx > 0 ? DirectionTypeRight : DirectionTypeLeft;
            if (runDirection == 0) runDirection = direction;
            // A fast run can jump over the arrival zone, say from 8 short to 7 past with an
            // arriveDistance of 5. The direction has then flipped, and with stopOnReverse that
            // counts as arrival.
            if (stopOnReverse && direction != runDirection) {
                xArrived = true;
            } else {
                if (direction == DirectionTypeRight)
                    owner->runRight(1);
                else
                    owner->runLeft(1);
                return;
            }
        }
    }
    if (xArrived && yArrived && zArrived) {
        owner->ignoreCollision = false;
        state = RoleTaskStateDone;
        owner->followRootX = true;
        // What is left of the way is closed by placing the owner on the point. With keepX it stays
        // where it is in x.
        const eng::Vec2 at(owner->getPositionX() + (keepX ? 0 : dx),
                           owner->getPositionY() + (moveVertically ? dy : 0));
        owner->mySetRoleDisPos(at, targetPosZ, moveVertically);
    }
}

// ---- stairs ----

bool RoleTaskStair::init(eng::Vec2 from, eng::Vec2 to, GroundInfo* onto) {
    fromPos = from;
    toPos = to;
    ground = onto;
    goingUp = to.y > from.y;
    return true;
}

// The shared end of climbing and jumping. The ground is switched and targetGroundId cleared
// together, because checkIfNeedGoToAnotherGroundForCurTarget reads a target's targetGroundId
// before its ground; left set, it would still decide the answer.
void RoleTaskStair::finishOnNewGround() {
    state = RoleTaskStateDone;
    owner->stairMoveDone = true;
    owner->ignoreCollision = false;
    owner->setReadyState();
    if (eng::Node* parent = owner->getParent()) parent->reorderChild(owner, 112);
    if (owner->itemInHand) owner->itemInHand->setLocalZOrder(111);
    owner->shadowVisible = true;
    owner->curGroundInfo = ground;
    owner->targetGroundId.clear();
}

RoleTaskClimbStair* RoleTaskClimbStair::create(eng::Vec2 from, eng::Vec2 to, GroundInfo* onto) {
    auto* task = new RoleTaskClimbStair();
    task->type = "ClimbStair";
    task->init(from, to, onto);
    return eng::autoreleased(task);
}

void RoleTaskClimbStair::myUpdate(float) {
    if (runCancelCheck() || !owner) return;
    if (state == RoleTaskStateNew) {
        if (owner->isBusyDoingCurSkill() || owner->isShowGetHitAnim()) return;
        state = RoleTaskStateRunning;
        owner->fixDirection(toPos.x > fromPos.x);
        owner->shadowVisible = false;
        owner->climbStair(goingUp);
    }
    if (state == RoleTaskStateRunning) {
        const float b = toPos.y - (owner->getPositionY() - owner->footOffsetY);
        // b is the height the feet still have to go. Going up to 300, feet at 290 leave 10 and the
        // climb goes on; at 302 b is -2 and it ends. Going down, the signs are reversed.
        if ((goingUp && b <= 0) || (!goingUp && b >= 0)) finishOnNewGround();
    }
}

RoleTaskJumpStair* RoleTaskJumpStair::create(eng::Vec2 from, eng::Vec2 to, GroundInfo* onto) {
    auto* task = new RoleTaskJumpStair();
    task->type = "JumpStair";
    task->init(from, to, onto);
    return eng::autoreleased(task);
}

// The jump is a skill, so landing is learned from its end: the cast's finish callback sets the
// landing state, and the next step puts the fighter on the new ground.
void RoleTaskJumpStair::myUpdate(float dt) {
    if (runCancelCheck() || !owner) return;
    if (state == RoleTaskStateNew) {
        if (owner->isBusyDoingCurSkill() || owner->isShowGetHitAnim()) return;
        owner->stairJumping = true;
        owner->ignoreCollision = true;
        const char* jump = eng::random() % 100 <= 39 ? "skill_0150" : "skill_0149";
        castSkill(jump, false, dt, RoleTaskStateLanding);
        return;
    }
    if (state == RoleTaskStateLanding) {
        finishOnNewGround();
        owner->stairJumpImmune = false;
    }
}

// ---- following ----

RoleTaskFollow* RoleTaskFollow::create(VavareraraRodida* who, eng::Node* what, float wanted, bool keep,
                                       float slack, bool hold) {
    auto* task = new RoleTaskFollow();
    task->type = "Follow";
    task->init(who, what, wanted, keep, slack, hold);
    return eng::autoreleased(task);
}

bool RoleTaskFollow::init(VavareraraRodida* who, eng::Node* what, float wanted, bool keep, float slack,
                          bool hold) {
    owner = who;
    target = what;
    distance = wanted;
    keepFollowing = keep;
    tolerance = slack;
    holdInsteadOfBackOff = hold;
    smoothedTargetPos = what ? what->getPosition() : eng::Vec2(0, 0);
    smoothedOwnerPos = who ? who->getPosition() : eng::Vec2(0, 0);
    return true;
}

void RoleTaskFollow::myUpdate(float) {
    runCancelCheck();
    if (state == RoleTaskStateNew) state = RoleTaskStateRunning;
    if (!target || !owner) {
        state = RoleTaskStateDone;
        return;
    }
    const eng::Vec2 t = target->getPosition();
    const eng::Vec2 o = owner->getPosition();
    // Each update takes in 30 percent of the new position: a target that jumps 100 units moves the
    // average by 30, then by 51 in total. This comes before the busy test, so the averages are
    // current when the owner is free again.
    smoothedTargetPos =
        eng::Vec2(0.7f * smoothedTargetPos.x + 0.3f * t.x, 0.7f * smoothedTargetPos.y + 0.3f * t.y);
    smoothedOwnerPos =
        eng::Vec2(0.7f * smoothedOwnerPos.x + 0.3f * o.x, 0.7f * smoothedOwnerPos.y + 0.3f * o.y);
    if (owner->isBusyDoingCurSkill()) return;
    // With distance 200 and tolerance 50 the owner moves in above 250 and gives way below 150. In
    // between, a walk already under way goes on until it is within 20 of 200, so it does not stop
    // at the edge of the band.
    const float e = std::fabs(smoothedTargetPos.x - smoothedOwnerPos.x);
    if (e > distance + tolerance) {
        owner->moveForward();
    } else if (e < distance - tolerance) {
        if (holdInsteadOfBackOff) {
            owner->setReadyState();
            if (!keepFollowing) state = RoleTaskStateDone;
        } else {
            owner->backFTGWalk(false);
        }
    } else if (!owner->isMoving()) {
        state = RoleTaskStateDone;
    } else if (std::fabs(e - distance) <= 20) {
        owner->setReadyState();
        if (!keepFollowing) state = RoleTaskStateDone;
    }
}

// ---- queue helpers ----

RoleTask* VavareraraRodida::addOneMoveTask(eng::Vec2 target, bool ignore, bool vertical, float arrive,
                                           float z, bool keep) {
    return addOneRoleTask(RoleTaskMoveToPos::create(target, ignore, vertical, arrive, z, keep));
}

RoleTask* VavareraraRodida::addOneSimpleMoveTask(eng::Vec2 point) {
    // The point is a fighter position, while a move task wants the height of the feet, hence the
    // offset.
    RoleTask* task = addOneMoveTask(eng::Vec2(point.x, point.y - footOffsetY), true, false, 30, 0, false);
    if (task) task->doneCallback = [this]() { setReadyState(); };
    return task;
}

// ---- grounds ----

bool VavareraraRodida::checkIfIsOnTheSameGroundWithCurTarget() const {
    return curTarget && checkIfIsOnTheSameGroundWithRole(curTarget);
}

// Gives the ground to go to, or an empty string to stay. A target on its way elsewhere counts by
// its destination, but only while its ClimbStair task is running: with both on floor1 and the
// target climbing to floor2 the answer is floor2. While the target merely walks to the stair the
// answer is empty.
std::string VavareraraRodida::checkIfNeedGoToAnotherGroundForCurTarget() const {
    if (!curTarget) return {};
    const std::string own = curGroundInfo ? curGroundInfo->groundId : std::string();
    const std::string theirs = curTarget->curGroundInfo ? curTarget->curGroundInfo->groundId : std::string();
    if (!curTarget->targetGroundId.empty()) {
        if (curTarget->targetGroundId == own) return {};
        return curTarget->isDoingOneTaskOfType("ClimbStair") ? curTarget->targetGroundId : std::string();
    }
    return theirs == own ? std::string() : theirs;
}

bool VavareraraRodida::checkIfShouldCancelUsePassageTask() const {
    return checkIfNeedGoToAnotherGroundForCurTarget().empty();
}

// ---- chains ----

namespace {

// A lane-settling move: only the depth lane and the height are brought to the point.
RoleTaskMoveToPos* settlingMove(eng::Vec2 point) {
    return RoleTaskMoveToPos::create(point, true, false, 5, 0, true);
}

float facingOffset(const VavareraraRodida* fighter) {
    return fighter->getdirection() == DirectionTypeLeft ? -10.0f : 10.0f;
}

}  // namespace

// Queues three tasks in order: a run to the start of the passage in its lane, the climb, and a
// settling move into lane 0 on the new ground. targetGroundId is set at once, so that a fighter
// chasing this one can see where it is heading.
void VavareraraRodida::addUsePassageTask(eng::Vec2 start, eng::Vec2 end, float lane,
                                         const std::string& toGroundId) {
    GroundInfo* destination = delegate ? delegate->getGroundInfo(toGroundId) : nullptr;
    targetGroundId = destination ? destination->groundId : toGroundId;
    RoleTask* approach = addOneMoveTask(start, true, false, 5, lane, false);
    // A hero under hand control goes through with the passage; others give up the approach as soon
    // as the target no longer calls for it.
    if (!(isHero() && GM::AtkMode == GM::HandleModeManual))
        approach->cancelCheck = [this]() { return checkIfShouldCancelUsePassageTask(); };
    approach->cancelCallback = [this]() {
        // Cancelling comes before the new move is queued, or that move would be cancelled too. The
        // climb and the settling task behind this one are marked here and dropped at the end of
        // the pass.
        cancelAllUndoneTasks();
        targetGroundId.clear();
        addMoveToCenterOfCurGroundTask();
    };
    addOneRoleTask(RoleTaskClimbStair::create(start, end, destination));
    const float beyond = end.x < start.x ? -200.0f : 200.0f;
    const float line = destination ? destination->getGroundLine() : end.y;
    RoleTask* settle = addOneRoleTask(settlingMove(eng::Vec2(end.x + beyond, line)));
    settle->doneCallback = [this]() { showReadySkillAnim(); };
}

bool VavareraraRodida::addJumpStairTaskIfPossible() {
    PlayerInfo* p = current::player();
    if (isHero() && (!p || p->getFeatureUnlockValue("jumpStair") < 1)) return false;
    GroundInfo* upper = delegate ? delegate->getGroundInfo("floor2") : nullptr;
    if (!upper || upper == curGroundInfo) return false;
    // The marks are set only after the tests above have passed, so a refused jump leaves the
    // fighter as it was.
    targetGroundId = "floor2";
    isJumpingStair = true;
    const float o = facingOffset(this);
    const float x = getPositionX();
    const float line = curGroundInfo ? curGroundInfo->getGroundLine() : groundY;
    const eng::Vec2 to(x + 2 * o, upper->getGroundLine());
    addOneRoleTask(RoleTaskJumpStair::create(eng::Vec2(x + o, line), to, upper));
    addOneRoleTask(settlingMove(to));
    return true;
}

// Settles the fighter in lane 0 near where it stands; the x 10 units ahead just gives the
// direction to run in.
void VavareraraRodida::addMoveToCenterOfCurGroundTask() {
    const float line = curGroundInfo ? curGroundInfo->getGroundLine() : groundY;
    RoleTask* settle = addOneRoleTask(settlingMove(eng::Vec2(getPositionX() + facingOffset(this), line)));
    settle->doneCallback = [this]() { showReadySkillAnim(); };
}

// A running defensive move may be broken off for an item once neither its defend nor its dodge
// window is open. Other running skills, save SkillTypeOther, must finish first. hitState decides
// only when none of these is running.
bool VavareraraRodida::isFreeToStartItemAttack() const {
    if (!roleTasks.empty()) return false;
    if (curSkillInfo && curSkillInfo->type != SkillTypeOther && curSkillInfo->isRunning)
        return curSkillInfo->type == SkillTypeDefensiveMove && !inDefendWindow && !inDodgeWindow;
    return hitState != 2;
}

// The move to where the skill can be cast, turning toward the item on arrival, then the cast.
static void queueWalkAndCast(VavareraraRodida* fighter, float walk, bool faceRight,
                             const std::string& skillId) {
    RoleTaskMoveToPos* run = RoleTaskMoveToPos::create(
        eng::Vec2(fighter->getPositionX() + walk, fighter->getPositionY()), true, false, 5, 0, false);
    run->stopOnReverse = true;
    fighter->addOneRoleTask(run);
    run->doneCallback = [fighter, faceRight]() { fighter->fixDirection(faceRight); };
    if (RoleTask* cast = fighter->addOneDoSkillTask(skillId)) cast->doneCallback = []() {};
}

bool VavareraraRodida::addUseItemAttackTaskIfPossible(GameItemBase* item) {
    if (!item || !isFreeToStartItemAttack()) return false;
    const float ix = item->getPositionX();
    const float fx = getPositionX();
    bool behind = false;
    if (curTarget) {
        const float tx = curTarget->getPositionX();
        // With the fighter at 100 and the target at 400, an item at 200 lies between them; one at
        // 50 or 500 does not and calls for a bounceAttack skill. Without a target, behind stays
        // false and bounce skills are left out.
        const bool between = (fx < ix && ix < tx) || (tx < ix && ix < fx);
        behind = !between;
    }
    const eng::Vec2 d = item->getPosition() - getPosition();
    std::vector<std::pair<SkillInfo*, float>> candidates, ready;
    for (const std::string& skillId : attackSkillIds) {
        SkillInfo* skill = getOneSkillInfoWithSkillId(skillId);
        if (!skill || skill->isOfSubType("bounceAttack") != behind) continue;
        if (!item->checkIfIsValidForTagRequirement(skill->requiredItemTagArray)) continue;
        if (!item->checkIfIsValidForSkillUseRange(skill)) continue;
        const float m = item->needMoveDistToUse(fx, skill);
        // Skills that would need a step away from the item are left out.
        if ((m < 0 && d.x > 0) || (m > 0 && d.x < 0)) continue;
        candidates.emplace_back(skill, m);
        if (m == 0) ready.emplace_back(skill, m);
    }
    // Skills that can be cast from where the fighter stands are preferred; a walk is taken only
    // when there are none.
    const auto& pool = ready.empty() ? candidates : ready;
    std::pair<SkillInfo*, float> chosen{nullptr, 0};
    if (pool.size() == 1) chosen = pool[0];
    if (pool.size() > 1) chosen = pool[eng::random() % pool.size()];
    PlayerInfo* p = current::player();
    // The lesson's skill replaces the choice without passing the filters above, and the test-mode
    // choice below replaces both. Either can leave no skill, which the test of chosen.first
    // catches.
    if (p && !p->battleTutorialIsFinished() && p->curTutorialInfo &&
        p->curTutorialInfo->tutorialId == "useItemForAttack") {
        SkillInfo* taught = getOneSkillInfoWithSkillId(p->curTutorialInfo->skillId);
        chosen = {taught, taught ? item->needMoveDistToUse(fx, taught) : 0};
    }
    GM::GameManager* gm = GM::GameManager::sharedManager();
    if (gm->m_bTestMode && isHero() && testSkillIndex >= 0 &&
        static_cast<std::size_t>(testSkillIndex) < attackSkillIds.size()) {
        SkillInfo* test =
            getOneSkillInfoWithSkillId(attackSkillIds[static_cast<std::size_t>(testSkillIndex)]);
        chosen = {test, test ? item->needMoveDistToUse(fx, test) : 0};
    }
    if (!chosen.first) return false;
    queueWalkAndCast(this, chosen.second, d.x > 0, chosen.first->skillId);
    return true;
}

bool VavareraraRodida::addBackFlipAttackOnPillarTaskIfPossible() {
    PlayerInfo* p = current::player();
    if (isHero() && (!p || p->getFeatureUnlockValue("bounceAttack") < 1)) return false;
    if (!isFreeToStartItemAttack() || !delegate) return false;
    SkillInfo* skill = getOneRandomSkillInfoWithSubType("bounceAttack", false, -1);
    if (!skill) return false;
    const UsableItemInfo use = delegate->getUsableItemInfoForSkill(this, skill);
    if (!use.found) return false;
    // Measured before the run, since on arrival the difference is about zero and no longer tells
    // which way to face.
    const float walk = use.standPos.x - getPositionX();
    RoleTaskMoveToPos* run = RoleTaskMoveToPos::create(use.standPos, true, false, 5, 0, false);
    run->stopOnReverse = true;
    addOneRoleTask(run);
    run->doneCallback = [this, walk]() { fixDirection(walk > 0); };
    if (RoleTask* cast = addOneDoSkillTask(skill->skillId)) cast->doneCallback = []() {};
    return true;
}
