// Scripted tasks a fighter runs from its queue: run to a point, climb or jump a stair onto
// another ground, cast one skill, or keep a distance from a target. Reference-counted: the fighter retains
// each task while it is queued, and the queue runs each task's end callback once.
#pragma once

#include <json/json.h>

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {
class Node;
}
class GroundInfo;
class VavareraraRodida;

// 0 new, 1 running, 2 landing, 3 done, 4 cancelled; 3 and 4 are final.
enum RoleTaskState {
    RoleTaskStateNew = 0,
    RoleTaskStateRunning = 1,
    RoleTaskStateLanding = 2,
    RoleTaskStateDone = 3,
    RoleTaskStateCancelled = 4,
};

class RoleTask : public eng::Ref {
  public:
    RoleTask() = default;
    static RoleTask* create();
    bool init() { return true; }

    // The step; the base only asks the cancel test, or casts its "skillConstId" parameter.
    virtual void myUpdate(float dt);
    // Casts the "skillConstId" parameter once the owner is free; done when the skill ends.
    void doOneSkillTask(float dt);
    bool isFinal() const { return state == RoleTaskStateDone || state == RoleTaskStateCancelled; }

    std::function<void()> doneCallback;
    std::function<void()> cancelCallback;
    std::function<bool()> cancelCheck;
    Json::Value params;
    std::string type;
    RoleTaskState state = RoleTaskStateNew;
    bool blocking = true;
    bool keepOnRemoveAll = false;
    VavareraraRodida* owner = nullptr;  // not owned: the fighter owns the task

  protected:
    ~RoleTask() override = default;
    // True when the cancel test moved the task to its cancelled state.
    bool runCancelCheck();
    // Prepares the skill on the owner with an end callback that finishes the task, and
    // tries to start it at once.
    void castSkill(const std::string& skillId, bool castAtOnce, float dt, RoleTaskState whenEnded);
};

class RoleTaskDoSkill : public RoleTask {
  public:
    static RoleTaskDoSkill* create(const std::string& skillId);
    bool init(const std::string& id) {
        skillId = id;
        return true;
    }
    void myUpdate(float dt) override;

    std::string skillId;
    bool castAtOnce = false;

  protected:
    ~RoleTaskDoSkill() override = default;
};

class RoleTaskMoveToPos : public RoleTask {
  public:
    static RoleTaskMoveToPos* create(eng::Vec2 target, bool ignoreCollision, bool moveVertically,
                                     float arriveDistance, float targetZ, bool keepX);
    bool init(eng::Vec2 target, bool ignore, bool vertical, float arrive, float z, bool keep);
    void myUpdate(float dt) override;

    eng::Vec2 targetPos;  // x to reach and the y of the feet to reach
    float targetPosZ = 0;
    bool ignoreCollision = false;
    bool moveVertically = false;
    bool keepX = false;
    float arriveDistance = 0;
    bool stopOnReverse = false;
    int runDirection = 0;  // the first run's DirectionType; 0 before it
    bool xArrived = false;
    bool yArrived = false;
    bool zArrived = false;

  protected:
    ~RoleTaskMoveToPos() override = default;
};

// Climb and jump share their members: the stair's two foot points and the ground after.
class RoleTaskStair : public RoleTask {
  public:
    bool init(eng::Vec2 from, eng::Vec2 to, GroundInfo* onto);

    eng::Vec2 fromPos;
    eng::Vec2 toPos;
    GroundInfo* ground = nullptr;  // not owned
    bool goingUp = false;

  protected:
    ~RoleTaskStair() override = default;
    // The fighter stands on the new ground, in the fighters' layer.
    void finishOnNewGround();
};

class RoleTaskClimbStair : public RoleTaskStair {
  public:
    static RoleTaskClimbStair* create(eng::Vec2 from, eng::Vec2 to, GroundInfo* onto);
    void myUpdate(float dt) override;

  protected:
    ~RoleTaskClimbStair() override = default;
};

class RoleTaskJumpStair : public RoleTaskStair {
  public:
    static RoleTaskJumpStair* create(eng::Vec2 from, eng::Vec2 to, GroundInfo* onto);
    void myUpdate(float dt) override;

  protected:
    ~RoleTaskJumpStair() override = default;
};

class RoleTaskFollow : public RoleTask {
  public:
    static RoleTaskFollow* create(VavareraraRodida* owner, eng::Node* target, float distance,
                                  bool keepFollowing, float tolerance, bool holdInsteadOfBackOff);
    bool init(VavareraraRodida* owner, eng::Node* target, float distance, bool keepFollowing, float tolerance,
              bool holdInsteadOfBackOff);
    void myUpdate(float dt) override;

    eng::Node* target = nullptr;  // not owned
    float distance = 0;
    float tolerance = 0;
    bool keepFollowing = false;
    bool holdInsteadOfBackOff = false;
    eng::Vec2 smoothedTargetPos;
    eng::Vec2 smoothedOwnerPos;

  protected:
    ~RoleTaskFollow() override = default;
};
