/*
 * Keeps the tree of scene nodes and, for each, the transform, colour and life-cycle state. Adding
 * a child sorts it into its parent's list and, under a running parent, sends it through onEnter;
 * removing it runs onExit and optional cleanup before the link is cut. Actions, timers and
 * listeners live in host objects fetched at construction and keyed by the node, so entering and
 * leaving a scene only resumes or pauses them there. World transforms and displayed colours are
 * worked out on demand by walking up the parents. Loops that call into children run over a copy of
 * the list, because those calls may change it.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/NodeHosts.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/NotificationCenter.h"

namespace eng {

namespace {
// Shared by all nodes and started at 1, so an arrival number of 0 marks a node that was never
// inserted anywhere.
std::uint64_t gNextArrival = 1;

// Treats both bytes as fractions of 255 and truncates: 128 by 128 gives 64.25, stored as 64, while
// 255 leaves the other value unchanged.
std::uint8_t multiply(std::uint8_t value, std::uint8_t by) {
    return static_cast<std::uint8_t>(static_cast<float>(value) * static_cast<float>(by) / 255.0f);
}
}  // namespace

// Needs an installed provider, since currentNodeHosts aborts without one. The node stays with the
// hosts it gets here, even if another provider is installed later.
Node::Node() {
    const NodeHosts hosts = currentNodeHosts();
    scheduler_ = hosts.scheduler;
    actionManager_ = hosts.actions;
    eventDispatcher_ = hosts.events;
}

// The hosts must forget this node before its memory goes: the scheduled update, for one, captures
// the raw pointer.
Node::~Node() {
    actionManager_->removeAllActionsFromTarget(this);
    scheduler_->unscheduleAllForTarget(this);
    eventDispatcher_->removeEventListenersForTarget(this);
    NotificationCenter::forgetTarget(this);
    // A child may outlive this node when someone else holds it, so its plain parent pointer is
    // cleared.
    for (Node* child : children_)
        child->parent_ = nullptr;
}

// A node that fails init is deleted directly, as it has not been handed to autorelease yet. One
// that succeeds must be retained or added to a parent to stay alive.
Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    return autoreleased(node);
}

bool Node::init() {
    return true;
}

// --- hierarchy

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the insertion so that the child's onEnter already sees its tag. The tag stays
    // changed even if the add is then refused.
    if (child) child->setTag(tag);
    addChildInternal(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChildInternal(child, localZOrder);
}

// A null child, one that still has a parent, or one that would close a loop is refused and the
// tree stays as it was. To move a node, remove it from its old parent first.
void Node::addChildInternal(Node* child, int localZOrder) {
    if (!child) return;
    if (child->parent_) {
        log("Node::addChild: %s already has a parent", child->getDescription().c_str());
        return;
    }
    // Starts at this node, so adding a node to itself is caught too. A loop would make every walk
    // up the parents, such as getScene, run forever.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) {
            log("Node::addChild: %s cannot become a child of its own subtree",
                child->getDescription().c_str());
            return;
        }
    }
    // The list and the parent link are both in place before onEnter, which may look up its parent
    // or scene.
    insertChild(child, localZOrder);
    child->parent_ = this;
    if (running_) {
        child->onEnter();
        // A child that joins after the scene's transition has finished gets both calls;
        // during the transition it gets the second with the rest of the tree.
        if (transitionFinished_ && child->running_) child->onEnterTransitionDidFinish();
    }
}

// Finds the first sibling with a greater z-order and inserts before it, so equals stay in order of
// arrival: with siblings at 0, 0 and 5, a new child at 0 goes to index 2. The binary search relies
// on the list being sorted already, which is why z-order changes of a parented node go through
// reorderChild.
void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = gNextArrival++;
    const auto& items = children_.raw();
    auto at = std::upper_bound(items.begin(), items.end(), localZOrder,
                               [](int z, const Node* other) { return z < other->localZOrder_; });
    children_.insert(static_cast<std::size_t>(at - items.begin()), child);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    std::ptrdiff_t index = children_.getIndex(child);
    if (index >= 0) detachChild(child, static_cast<std::size_t>(index), cleanup);
}

// Exit and cleanup run while the child is still linked, so their code can reach the parent and
// scene. That code may also remove or move the child, hence the check of its parent before
// anything is unlinked.
void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    RefPtr<Node> keep(child);  // the exit calls may run code that looks at it
    if (running_ && child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The exit calls may have moved it already.
    if (child->parent_ != this) return;
    if (children_.at(index) != child) {
        std::ptrdiff_t now = children_.getIndex(child);
        if (now < 0) return;
        index = static_cast<std::size_t>(now);
    }
    child->parent_ = nullptr;
    children_.erase(index);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    Vector<Node*> children = children_;  // exit calls may change the list
    // Goes through the virtual removeChild, so an override sees each child. One that an earlier
    // exit call already took out is no longer found and is skipped.
    for (Node* child : children)
        removeChild(child, cleanup);
}

// Takes the child out and sorts it in again without exit or enter calls. It counts as newly
// arrived, so even an unchanged z-order moves it behind its equals. The extra reference keeps it
// alive between the erase and the insertion.
void Node::reorderChild(Node* child, int localZOrder) {
    std::ptrdiff_t index = children_.getIndex(child);
    if (index < 0) return;
    RefPtr<Node> keep(child);
    children_.erase(static_cast<std::size_t>(index));
    insertChild(child, localZOrder);
}

void Node::setLocalZOrder(int localZOrder) {
    if (parent_) {
        parent_->reorderChild(this, localZOrder);
    } else {
        // Holds only until the node is added: addChild overwrites it with its own argument, 0 by
        // default.
        localZOrder_ = localZOrder;
    }
}

Node* Node::getChildByTag(int tag) const {
    // Untagged nodes carry this value, so searching for it would return an arbitrary untagged
    // child. Only direct children are searched, and the first in z-order wins.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_)
        node = node->parent_;
    // The topmost ancestor need not be a scene; the cast then gives nullptr. A scene asked for its
    // own scene returns itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- geometry

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

// The translation is chosen so that the anchor lands on the position. A 100 by 50 node anchored at
// its middle (50, 25), scaled by 2 and placed at (200, 100), gets tx = 200 - 2 * 50 = 100 and ty =
// 100 - 2 * 25 = 50.
AffineTransform Node::getNodeToParentTransform() const {
    // Scale, then turn clockwise, both around the anchor; then move to the position.
    const float radians = degreesToRadians(rotation_);
    const float c = rotation_ == 0 ? 1.0f : std::cos(radians);
    const float s = rotation_ == 0 ? 0.0f : std::sin(radians);
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = -s * scaleX_;
    t.c = s * scaleY_;
    t.d = c * scaleY_;
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = position_;
    if (ignoreAnchorPointForPosition_) origin += anchor;
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

// Applies the node's own transform first, then each parent's outward. Nothing is cached, so every
// call costs a walk to the root.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform().after(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- appearance

std::uint8_t Node::getDisplayedOpacity() const {
    // The walk ends at the first parent that does not cascade, so a cascading grandparent above it
    // has no effect. A child at 128 under a cascading parent shown at 128 is displayed at 64.
    if (parent_ && parent_->cascadeOpacity_) return multiply(opacity_, parent_->getDisplayedOpacity());
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return {multiply(color_.r, p.r), multiply(color_.g, p.g), multiply(color_.b, p.b)};
    }
    return color_;
}

void Node::setFlippedX(bool) {}

// --- life cycle

void Node::onEnter() {
    running_ = true;
    resume();
    Vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk so that a child added during it gets its call from addChildInternal, as
    // it is not in the copy.
    transitionFinished_ = true;
    Vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

// Mirrors onEnter: children leave first, while this node still counts as running. Clearing the
// transition flag makes a later entry wait for its own transition.
void Node::onExit() {
    Vector<Node*> children = children_;
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    pause();
    running_ = false;
    transitionFinished_ = false;
}

// Unlike onExit, which only pauses, this discards actions and callbacks for good. A node removed
// without cleanup picks them up again when it re-enters a scene.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Vector<Node*> children = children_;
    for (Node* child : children)
        child->cleanup();
}

// Affects this node alone; descendants are paused by their own onExit.
void Node::pause() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
}

void Node::resume() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
}

// --- actions

Action* Node::runAction(Action* action) {
    // Added paused while the node is outside a running scene; the resume in onEnter starts it.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    actionManager_->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    actionManager_->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    actionManager_->removeAllActionsByTag(tag, this);
}

void Node::stopAllActions() {
    actionManager_->removeAllActionsFromTarget(this);
}

Action* Node::getActionByTag(int tag) const {
    return actionManager_->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling

void Node::scheduleUpdate() {
    // The lambda calls the virtual update, so subclasses need only override it. It holds a plain
    // pointer, which the destructor's unscheduling keeps from being used too late.
    scheduler_->scheduleUpdate(
        this, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() {
    scheduler_->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler_->schedule(std::move(fn), this, interval, repeat, delay, !running_, key);
}

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key) {
    scheduler_->schedule(std::move(fn), this, interval, !running_, key);
}

void Node::schedule(std::function<void(float)> fn, const std::string& key) {
    scheduler_->schedule(std::move(fn), this, 0.0f, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // A repeat count of 0 means the callback fires once, after the delay.
    scheduler_->schedule(std::move(fn), this, 0.0f, 0, delay, !running_, key);
}

void Node::scheduleUnscaled(std::function<void(float)> fn, float interval, const std::string& key) {
    scheduler_->schedule(std::move(fn), this, interval, !running_, key, Scheduler::TimeBase::Unscaled);
}

void Node::unschedule(const std::string& key) {
    scheduler_->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return scheduler_->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler_->unscheduleAllForTarget(this);
}

std::string Node::getDescription() const {
    return formatString("<Node | tag = %d, name = %s>", tag_, name_.c_str());
}

}  // namespace eng
