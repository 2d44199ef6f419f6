/*
 * Keeps the registered listeners and decides which of them hear a touch. A beginning touch is
 * offered to a freshly sorted list of listeners, and those that claim it are stored under the
 * touch's id; later moves, ends and cancels go straight to these claimers without sorting again.
 * Callbacks may change the registrations, so dispatch works on copies holding references and
 * checks the registered flag before each call.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/input/Event.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
// Numbers the visible nodes under `node` in drawing order: children behind (negative
// z) first, then the node, then the children in front.
void numberInDrawingOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    // Returning before the node is numbered leaves its whole subtree out of the map, which is how
    // listeners below an invisible node get skipped.
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Relies on the children being sorted by local z. With children at -1, 0 and 2 and no
    // grandchildren, the child at -1 gets 0, the node 1, and the others 2 and 3.
    for (; i < children.size() && children.at(i)->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children.at(i), order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i)
        numberInDrawingOrder(children.at(i), order, next);
}

// A node counts as its own descendant here.
bool isDescendant(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == ancestor) return true;
    }
    return false;
}
}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // A listener may outlive the dispatcher through other references; with the flag cleared it can
    // be registered again.
    for (auto& listener : listeners_)
        listener->registered_ = false;
}

void EventDispatcher::addListener(EventListener* listener) {
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

// A node's member, defined here: the scene graph knows the dispatcher only as its host.
EventDispatcher* Node::getEventDispatcher() const {
    return static_cast<EventDispatcher*>(eventDispatcher_.get());
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    if (listener->registered_) {
        log("EventDispatcher: listener already registered");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (listener->registered_) {
        log("EventDispatcher: listener already registered");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    addListener(listener);
}

// Takes the listener out of the touches in progress as well, so it hears no more of a touch it
// claimed. The caller still has to erase it from the list.
void EventDispatcher::detach(EventListener* listener) {
    listener->registered_ = false;
    listener->node_ = nullptr;
    for (auto& [id, active] : touches_) {
        auto& claimers = active.claimers;
        claimers.erase(std::remove_if(claimers.begin(), claimers.end(),
                                      [&](const auto& claimer) { return claimer.get() == listener; }),
                       claimers.end());
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    RefPtr<EventListener> keep(listener);  // may be running its own callback
    detach(listener);
    // The iterator must be valid for erase, so the registered flag has to mean that the listener
    // is in this list.
    listeners_.erase(std::find_if(listeners_.begin(), listeners_.end(),
                                  [&](const auto& l) { return l.get() == listener; }));
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Collected first, because each removal erases from the list being searched.
    std::vector<RefPtr<EventListener>> doomed;
    for (const auto& listener : listeners_) {
        Node* bound = listener->node_;
        if (bound && (bound == node || (recursive && isDescendant(bound, node)))) doomed.push_back(listener);
    }
    for (const auto& listener : doomed)
        removeEventListener(listener.get());
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> all = listeners_;
    for (const auto& listener : all)
        removeEventListener(listener.get());
}

std::vector<RefPtr<EventListenerTouchOneByOne>> EventDispatcher::listenersInTouchOrder() const {
    struct Candidate {
        EventListenerTouchOneByOne* listener;
        int band;  // 0: negative fixed, 1: scene graph, 2: the other fixed
        int rank;  // within the band, lower first
    };
    std::vector<Candidate> candidates;
    std::unordered_map<const Node*, int> drawing;
    int next = 0;
    // Without a root the map stays empty: scene-graph listeners drop out, while fixed-priority
    // ones still receive touches.
    if (root_) numberInDrawingOrder(root_, drawing, next);

    for (const auto& l : listeners_) {
        auto* touch = dynamic_cast<EventListenerTouchOneByOne*>(l.get());
        if (!touch || !touch->enabled_) continue;
        if (Node* node = touch->node_) {
            // Only nodes reached through visible parents from the running scene.
            auto found = drawing.find(node);
            if (found == drawing.end() || !node->isRunning()) continue;
            // Negated so that the node drawn last sorts first: number 5 gives rank -5, ahead of
            // number 2 with rank -2.
            candidates.push_back({touch, 1, -found->second});
        } else {
            candidates.push_back({touch, touch->fixedPriority_ < 0 ? 0 : 2, touch->fixedPriority_});
        }
    }
    // A stable sort keeps registration order for equals, such as two listeners on the same node.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.band != b.band ? a.band < b.band : a.rank < b.rank;
    });
    std::vector<RefPtr<EventListenerTouchOneByOne>> ordered;
    ordered.reserve(candidates.size());
    for (const Candidate& c : candidates)
        ordered.emplace_back(c.listener);
    return ordered;
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    if (touches_.count(id)) dispatchTouchCancelled(id, location);  // its end was lost
    if (!enabled_) return;
    RefPtr<Touch> touch(Touch::create(id, location));
    EventTouch event(EventTouch::EventCode::BEGAN, touch.get());
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    for (const auto& listener : listenersInTouchOrder()) {
        // The list was made before the first callback ran, so an earlier listener may have removed
        // or disabled this one since. A listener added meanwhile waits for the next touch.
        if (!listener->registered_ || !listener->enabled_ || !listener->onTouchBegan) continue;
        RefPtr<Node> keepNode(listener->node_);
        event.setCurrentTarget(listener->node_);
        auto began = listener->onTouchBegan;  // the callback may replace itself
        const bool claimed = began(touch.get(), &event);
        // A listener that removed itself during its callback must not become a claimer, even if it
        // returned true.
        if (claimed && listener->registered_) claimers.push_back(listener);
        if ((claimed && listener->isSwallowTouches()) || event.isStopped()) break;
    }
    // An unclaimed touch is not stored, so its later moves and end find no entry and are ignored.
    if (!claimers.empty()) touches_[id] = {touch, std::move(claimers)};
}

void EventDispatcher::deliver(int id, const Vec2& location, Phase phase) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    RefPtr<Touch> touch = it->second.touch;
    // A copy, because a callback that removes a listener edits the stored claimers during the loop
    // below.
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = it->second.claimers;
    // Erased before the callbacks run, so one that starts or cancels touches finds this id already
    // free.
    if (phase != Phase::MOVED) touches_.erase(it);
    touch->moveTo(location);
    const auto code = phase == Phase::MOVED   ? EventTouch::EventCode::MOVED
                      : phase == Phase::ENDED ? EventTouch::EventCode::ENDED
                                              : EventTouch::EventCode::CANCELLED;
    EventTouch event(code, touch.get());
    for (const auto& listener : claimers) {
        // The copy still holds listeners removed by an earlier callback, and this skips them. The
        // enabled flag is not consulted: a listener disabled after claiming still hears how the
        // touch ends.
        if (!listener->registered_) continue;
        auto callback = phase == Phase::MOVED   ? listener->onTouchMoved
                        : phase == Phase::ENDED ? listener->onTouchEnded
                                                : listener->onTouchCancelled;
        if (!callback) continue;
        RefPtr<Node> keepNode(listener->node_);
        event.setCurrentTarget(listener->node_);
        callback(touch.get(), &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    if (enabled_) deliver(id, location, Phase::MOVED);
}

void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    if (enabled_) {
        deliver(id, location, Phase::ENDED);
    } else {
        touches_.erase(id);
    }
}

void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    if (enabled_) {
        deliver(id, location, Phase::CANCELLED);
    } else {
        touches_.erase(id);
    }
}

void EventDispatcher::setEnabled(bool enabled) {
    // Has to come before the flag changes, since a cancel reaches the claimers only while the
    // dispatcher is enabled; afterwards it would just drop the entries.
    if (!enabled && enabled_) cancelAllTouches();
    enabled_ = enabled;
}

void EventDispatcher::cancelAllTouches() {
    // Ids and locations are copied out first, because each cancel erases its entry from the map.
    std::vector<std::pair<int, Vec2>> active;
    for (const auto& [id, t] : touches_)
        active.emplace_back(id, t.touch->getLocation());
    for (const auto& [id, location] : active)
        dispatchTouchCancelled(id, location);
}

}  // namespace eng
