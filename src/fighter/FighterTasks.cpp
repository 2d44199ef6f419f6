// The fighter's task queue: tasks are stepped in queue order, a running blocking task
// holds back the ones behind it, and each task's end callback runs once, in the step in
// which it is first seen final, before the queue drops it.
#include "engine/base/RefPtr.h"
#include "fighter/RoleTask.h"
#include "fighter/VavareraraRodida.h"

RoleTask* RoleTask::create() {
    auto* task = new RoleTask();
    task->init();
    return eng::autoreleased(task);
}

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

void RoleTask::castSkill(const std::string& skillId, bool castAtOnce, float dt, RoleTaskState whenEnded) {
    state = RoleTaskStateRunning;
    const bool counter = owner->chosenAsCounter;
    owner->chosenAsCounter = false;
    owner->prepareToUseSkill(skillId, nullptr, castAtOnce);
    owner->chosenAsCounter = counter;
    // The record keeps the task alive until the skill has ended.
    eng::RefPtr<RoleTask> self(this);
    owner->nextSkillInfo->finishCallback = [self, whenEnded]() {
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
    if (owner->isBusyDoingCurSkill() || owner->isShowGetHitAnim()) return;
    castSkill(skillId, true, dt, RoleTaskStateDone);
}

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
    // A callback may queue or remove tasks; the pass goes over the tasks queued when it began.
    const eng::Vector<RoleTask*> pass = roleTasks;
    for (RoleTask* task : pass) {
        if (!task->isFinal()) task->myUpdate(dt);
        if (task->state == RoleTaskStateDone && task->doneCallback) {
            std::function<void()> callback = std::move(task->doneCallback);
            task->doneCallback = nullptr;
            callback();
        } else if (task->state == RoleTaskStateCancelled && task->cancelCallback) {
            std::function<void()> callback = std::move(task->cancelCallback);
            task->cancelCallback = nullptr;
            callback();
        }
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

void VavareraraRodida::cancelAllUndoneTasks() {
    for (RoleTask* task : roleTasks) {
        if (!task->isFinal()) task->state = RoleTaskStateCancelled;
    }
}

void VavareraraRodida::removeAllTasks() {
    for (std::size_t i = roleTasks.size(); i-- > 0;) {
        if (!roleTasks.at(i)->keepOnRemoveAll) roleTasks.erase(i);
    }
}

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
