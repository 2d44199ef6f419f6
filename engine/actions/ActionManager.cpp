/*
 * Runs actions on nodes, stepping them in start order. running_ owns one reference per entry,
 * while targets_ groups the live actions by node for lookup, tags and pausing. Removing an action
 * zeroes its serial and takes it out of targets_, but its running_ entry and reference stay until
 * sweep() or releaseAllActions(). An entry is live only while its serial equals its action's,
 * which lets callbacks add and remove actions during a pass.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {

// A node's member, defined here: the scene graph knows the manager only as its host.
ActionManager* Node::getActionManager() const {
    // The cast is unchecked, so the host stored in a node must be an ActionManager.
    return static_cast<ActionManager*>(actionManager_.get());
}

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (const Running& entry : running_)
        entry.action->release();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // Must come before the slot lookup: removing a node's last action erases its record, and a
    // reference taken earlier would dangle.
    if (action->runSerial_ != 0) removeAction(action);  // the same object restarted
    auto& slot = targets_[target];
    if (!slot) {
        slot = std::make_unique<TargetRecord>();
        // `paused` counts only for a new record; a node that already has actions keeps its present
        // state.
        slot->paused = paused;
    }
    action->retain();
    // A restarted object may have two entries, say with serials 5 and 9. Only 9 matches, and each
    // entry gives back its own reference.
    action->runSerial_ = nextSerial_++;
    slot->actions.push_back(action);
    running_.push_back({action, target, slot.get(), action->runSerial_});
    action->startWithTarget(target);
}

void ActionManager::detach(Action* action, TargetRecord& record) {
    // Cleared first, so a removeAction() on the same action from within stop() does nothing.
    // stop() runs last because it may call back in; by then the record may be gone and is not
    // touched again.
    action->runSerial_ = 0;
    Node* target = action->getOriginalTarget();
    record.actions.erase(std::find(record.actions.begin(), record.actions.end(), action));
    if (record.actions.empty()) targets_.erase(target);
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action || action->runSerial_ == 0) return;
    auto it = targets_.find(action->getOriginalTarget());
    if (it != targets_.end()) detach(action, *it->second);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* action = getActionByTag(tag, target)) removeAction(action);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    std::vector<Action*> tagged;
    for (Action* action : it->second->actions) {
        if (action->getTag() == tag) tagged.push_back(action);
    }
    for (Action* action : tagged)
        removeAction(action);  // stop() may stop others too
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // Works on a copy, since each removal edits the record's list and the last one frees the
    // record.
    std::vector<Action*> actions = it->second->actions;
    for (Action* action : actions)
        removeAction(action);
}

void ActionManager::removeAllActions() {
    std::vector<Action*> all;
    for (const Running& entry : running_) {
        if (entry.serial == entry.action->runSerial_) all.push_back(entry.action);
    }
    for (Action* action : all)
        removeAction(action);
}

void ActionManager::releaseAllActions() {
    removeAllActions();
    // Moved out first: an action let go of here may free a node that calls back in.
    std::vector<Running> removed = std::move(running_);
    running_.clear();
    for (const Running& entry : removed)
        entry.action->release();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    // Untagged actions carry this value, so they are not found by tag.
    if (tag == Action::INVALID_TAG) return nullptr;
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Action* action : it->second->actions) {
        if (action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second->actions.size();
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& [target, record] : targets_)
        count += record->actions.size();
    return count;
}

// The flag lives in the node's record: pausing a node without actions has no effect, and the flag
// goes when its last action does.
void ActionManager::pauseTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second->paused;
}

void ActionManager::update(float dt) {
    // Actions started during this pass begin with the next one.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a step that adds an action may reallocate running_.
        const Running entry = running_[i];
        // The serial is tested first: once an action is removed, its record pointer may dangle.
        if (entry.serial != entry.action->runSerial_ || entry.record->paused) continue;
        // The step may drop the last other reference to the node.
        RefPtr<Node> keepTarget(entry.target);
        entry.action->step(dt);
        // Checked again, as the step may have stopped or restarted the action.
        if (entry.serial == entry.action->runSerial_ && entry.action->isDone()) removeAction(entry.action);
    }
    sweep();
}

void ActionManager::sweep() {
    std::vector<Action*> finished;
    // The stable partition keeps the surviving entries in start order.
    auto firstDead = std::stable_partition(running_.begin(), running_.end(),
                                           [](const Running& e) { return e.serial == e.action->runSerial_; });
    for (auto it = firstDead; it != running_.end(); ++it)
        finished.push_back(it->action);
    running_.erase(firstDead, running_.end());
    // After the erase: releasing may destroy a closure holding the last reference to a
    // node, whose destructor stops its actions.
    for (Action* action : finished)
        action->release();
}

}  // namespace eng
