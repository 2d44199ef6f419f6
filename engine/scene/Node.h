// The scene-graph node. Headless: nothing is drawn, every node keeps the state a
// renderer would draw (transform, visibility, opacity, colour).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

namespace eng {

class Action;
class ActionHost;
class ActionManager;
class EventDispatcher;
class EventHost;
class Scene;
class Scheduler;
class Touch;

class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    // --- hierarchy: children are kept ordered by local z-order, then by arrival
    // All three forms end in addChildInternal, the one to override for containers that
    // redirect their children.
    void addChild(Node* child, int localZOrder = 0) { addChildInternal(child, localZOrder); }
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    // Virtual so that a scroll view reached as a plain node answers from its content.
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    const Vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is in (walking up the parents), or nullptr.
    Scene* getScene() const;

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }
    // Drawing order across the whole scene, above the tree order; kept for the renderer.
    void setGlobalZOrder(float globalZOrder) { globalZOrder_ = globalZOrder; }
    float getGlobalZOrder() const { return globalZOrder_; }

    // --- geometry
    void setPosition(const Vec2& position) {
        position_ = position;
        reportMove();
    }
    void setPosition(float x, float y) {
        position_ = {x, y};
        reportMove();
    }
    void setPositionX(float x) {
        position_.x = x;
        reportMove();
    }
    void setPositionY(float y) {
        position_.y = y;
        reportMove();
    }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // When set, the position places the node's lower-left corner instead of its anchor;
    // scale and rotation still turn around the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    void setScale(float scale) { scaleX_ = scaleY_ = scale; }
    void setScale(float scaleX, float scaleY) {
        scaleX_ = scaleX;
        scaleY_ = scaleY;
    }
    void setScaleX(float scale) { scaleX_ = scale; }
    void setScaleY(float scale) { scaleY_ = scale; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Clockwise degrees.
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverted(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's coordinates.
    virtual Rect getBoundingBox() const;

    // --- what a renderer would draw
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    // The opacity after the parents': multiplied through every ancestor that cascades.
    std::uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    // A cascading node passes its displayed opacity (colour) on to its children.
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Nodes that can mirror their picture override these (FlipX calls them).
    virtual void setFlippedX(bool flipped);
    virtual bool isFlippedX() const { return false; }

    // --- life cycle
    // Called when the node joins a running scene, and for every descendant.
    virtual void onEnter();
    // Called when the scene transition that brought the node in has finished.
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops the node's actions and scheduled callbacks, and its descendants'.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Pauses (resumes) this node's actions and callbacks.
    void pause();
    void resume();

    // --- actions
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduling (callbacks pause while the node is not in a running scene)
    void scheduleUpdate();
    void unscheduleUpdate();
    // The frame step, with the scaled frame time.
    virtual void update(float dt);
    void schedule(std::function<void(float)> fn, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> fn, float interval, const std::string& key);
    // Every frame.
    void schedule(std::function<void(float)> fn, const std::string& key);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    // Receives the raw frame time, whatever the global time scale.
    void scheduleUnscaled(std::function<void(float)> fn, float interval, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    // Defined with the action manager and the event dispatcher, above the scene graph.
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    virtual std::string getDescription() const;

  protected:
    Node();
    ~Node() override;

    virtual void addChildInternal(Node* child, int localZOrder);

    // A node whose owner keeps it indexed by place turns this on; moved() then runs after
    // every change of its position. Off, a move costs nothing more than the store.
    void setReportsMoves(bool on) { reportsMoves_ = on; }
    virtual void moved() {}

  private:
    void reportMove() {
        if (reportsMoves_) moved();
    }

    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    Node* parent_ = nullptr;
    Vector<Node*> children_;
    int localZOrder_ = 0;
    float globalZOrder_ = 0;
    std::uint64_t orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorPointForPosition_ = false;
    bool reportsMoves_ = false;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;

    RefPtr<Scheduler> scheduler_;
    RefPtr<ActionHost> actionManager_;
    RefPtr<EventHost> eventDispatcher_;
};

}  // namespace eng
