// Scripted tasks a fighter runs from its queue: cast one skill (and, with the movement
// code, runs, stair climbs and jumps, following). Reference-counted: the fighter retains
// each task while it is queued, and the queue runs each task's end callback once.
#pragma once

#include <json/json.h>

#include <functional>
#include <string>

#include "engine/base/Ref.h"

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
