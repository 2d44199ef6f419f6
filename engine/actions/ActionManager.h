// Steps every running action with the scaled frame time, in the order they were started.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/NodeHosts.h"

namespace eng {

class Action;
class Node;

class ActionManager : public ActionHost {
  public:
    ActionManager();
    ~ActionManager() override;

    // Starts `action` on `target`; a paused target's actions wait until it resumes.
    void addAction(Action* action, Node* target, bool paused) override;
    // Stopping calls the action's stop() and takes it out of the manager.
    void removeAction(Action* action) override;
    void removeActionByTag(int tag, Node* target) override;
    void removeAllActionsByTag(int tag, Node* target) override;
    void removeAllActionsFromTarget(Node* target) override;
    void removeAllActions();
    // Removes every action and lets go of them at once rather than at the next step: for
    // a manager that will step no more, whose actions would otherwise keep their targets,
    // and so the manager itself, alive.
    void releaseAllActions();

    Action* getActionByTag(int tag, const Node* target) const override;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const override;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target) override;
    void resumeTarget(Node* target) override;
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

  private:
    struct TargetRecord {
        bool paused = false;
        std::vector<Action*> actions;  // start order; retained through `running_`
    };
    struct Running {
        Action* action;
        Node* target;
        TargetRecord* record;
        std::uint64_t serial;
    };

    void detach(Action* action, TargetRecord& record);
    void sweep();

    std::unordered_map<const Node*, std::unique_ptr<TargetRecord>> targets_;
    std::vector<Running> running_;  // start order; entries whose serial no longer matches are dead
    std::uint64_t nextSerial_ = 1;
};

}  // namespace eng
