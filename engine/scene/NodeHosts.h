// What every node hands its actions, touch listeners and timers to, and the size a new scene
// or layer takes: the director's. The director sits above the scene graph and installs them
// (engine/director/Director.cpp); the nodes know them only through these interfaces.
#pragma once

#include <cstddef>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class Node;
class Scheduler;

// The action manager, as a node runs and stops its actions.
class ActionHost : public Ref {
  public:
    virtual void addAction(Action* action, Node* target, bool paused) = 0;
    virtual void removeAction(Action* action) = 0;
    virtual void removeActionByTag(int tag, Node* target) = 0;
    virtual void removeAllActionsByTag(int tag, Node* target) = 0;
    virtual void removeAllActionsFromTarget(Node* target) = 0;
    virtual Action* getActionByTag(int tag, const Node* target) const = 0;
    virtual std::size_t getNumberOfRunningActionsInTarget(const Node* target) const = 0;
    virtual void pauseTarget(Node* target) = 0;
    virtual void resumeTarget(Node* target) = 0;
};

// The event dispatcher, as a node that goes drops its listeners.
class EventHost : public Ref {
  public:
    virtual void removeEventListenersForTarget(Node* node, bool recursive = false) = 0;
};

struct NodeHosts {
    Scheduler* scheduler = nullptr;
    ActionHost* actions = nullptr;
    EventHost* events = nullptr;
};

struct NodeHostsProvider {
    NodeHosts (*hosts)() = nullptr;  // the current director's, made when there is none
    Size (*winSize)() = nullptr;
};

void setNodeHostsProvider(const NodeHostsProvider& provider);
// The installed provider's answers; without one (no director linked in) a program cannot
// make nodes, and says so.
NodeHosts currentNodeHosts();
Size currentWinSize();

}  // namespace eng
