// Routes touches to listeners.
//
// Order for a new touch: fixed-priority listeners with a negative priority (lowest
// first), then scene-graph listeners front-most first (reverse drawing order), then
// fixed-priority listeners with a priority of 0 or more (lowest first). A scene-graph
// listener hears nothing while its node, or an ancestor, is invisible, or while the
// node is not in the running scene. Listeners may be added or removed during dispatch.
#pragma once

#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/NodeHosts.h"

namespace eng {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

class EventDispatcher : public EventHost {
  public:
    EventDispatcher();
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false) override;
    void removeAllEventListeners();

    // While disabled, nothing is dispatched. Disabling cancels the touches in progress,
    // so every listener that claimed one still hears how it ended.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // The tree whose nodes may receive touches (the director sets the running scene;
    // nullptr during a transition).
    void setSceneRoot(Node* root) { root_ = root; }

    // Touch input, locations in design points.
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    // Cancels every touch in progress.
    void cancelAllTouches();

  private:
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    };
    enum class Phase { MOVED, ENDED, CANCELLED };

    void addListener(EventListener* listener);
    void detach(EventListener* listener);
    std::vector<RefPtr<EventListenerTouchOneByOne>> listenersInTouchOrder() const;
    void deliver(int id, const Vec2& location, Phase phase);

    bool enabled_ = true;
    Node* root_ = nullptr;
    std::vector<RefPtr<EventListener>> listeners_;  // registration order
    std::map<int, ActiveTouch> touches_;
    unsigned long long nextOrder_ = 1;
};

}  // namespace eng
