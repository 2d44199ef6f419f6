// Listeners registered with the event dispatcher.
#pragma once

#include <functional>

#include "engine/base/Ref.h"

namespace eng {

class Event;
class Node;
class Touch;

class EventListener : public Ref {
  public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The node a scene-graph-priority listener is bound to, or nullptr.
    Node* getAssociatedNode() const { return node_; }
    bool isRegistered() const { return registered_; }
    // 0 for scene-graph-priority listeners.
    int getFixedPriority() const { return fixedPriority_; }

  protected:
    EventListener() = default;

  private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long long order_ = 0;  // registration order
};

// Touches one at a time: a listener that returns true from onTouchBegan claims the
// touch and then receives its moves and its end or cancel.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();

    // A swallowing listener that claims a touch keeps it from every listener after it.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    EventListenerTouchOneByOne() = default;
    bool swallow_ = false;
};

}  // namespace eng
