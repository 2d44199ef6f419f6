// A clipping window onto a larger inner container that the player drags, or that code
// scrolls or jumps to a percentage. The container's position is the scroll state:
// vertically, 0 % shows its top and 100 % its bottom; horizontally, 0 % shows its left
// edge and 100 % its right edge. Children added to the view go into the container.
#pragma once

#include <functional>

#include "engine/input/Touch.h"
#include "engine/ui/Layout.h"

namespace eng::ui {

class ScrollView : public Layout {
  public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { SCROLLING_BEGAN, SCROLLING, SCROLLING_ENDED, AUTOSCROLL_ENDED };
    using ccScrollViewCallback = std::function<void(Ref* sender, EventType type)>;
    // How far (in points) a touch that began on a child must move before the view takes
    // it as a drag. The child is released (its click cancelled) only once the content
    // actually moves: a finger that moves across the scroll direction, or against an end
    // the content cannot pass, leaves the child pressed.
    static constexpr float kChildFocusCancelOffset = 10;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    Layout* getInnerContainer() const { return inner_.get(); }
    // Never smaller than the view; a vertical view shows the container's top afterwards.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return inner_->getContentSize(); }
    // Clamped to the scrollable range.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const { return inner_->getPosition(); }

    // `time` 0 jumps; otherwise the container moves there over `time` seconds of frame
    // time (easing out when attenuated) and AUTOSCROLL_ENDED is reported at the end.
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    void scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0, time, attenuated); }
    void scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100, time, attenuated); }
    void scrollToLeft(float time, bool attenuated) { scrollToPercentHorizontal(0, time, attenuated); }
    void scrollToRight(float time, bool attenuated) { scrollToPercentHorizontal(100, time, attenuated); }
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    void jumpToTop() { jumpToPercentVertical(0); }
    void jumpToBottom() { jumpToPercentVertical(100); }
    void jumpToLeft() { jumpToPercentHorizontal(0); }
    void jumpToRight() { jumpToPercentHorizontal(100); }
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    bool isAutoScrolling() const { return autoScrolling_; }
    bool isScrolling() const { return dragging_; }

    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }
    void setInertiaScrollEnabled(bool enabled) { inertiaEnabled_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertiaEnabled_; }
    void setScrollBarEnabled(bool enabled) { scrollBarEnabled_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }

    void addEventListener(ccScrollViewCallback callback) { scrollCallback_ = std::move(callback); }

    // The container's children (these hide Node's, which would see the container).
    const Vector<Node*>& getChildren() const { return inner_->getChildren(); }
    std::size_t getChildrenCount() const { return inner_->getChildrenCount(); }
    Node* getChildByName(const std::string& name) const override { return inner_->getChildByName(name); }
    Node* getChildByTag(int tag) const override { return inner_->getChildByTag(tag); }
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setContentSize(const Size& size) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void update(float dt) override;
    std::string getDescription() const override;

  protected:
    ScrollView() = default;
    void addChildInternal(Node* child, int localZOrder) override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;
    void report(EventType type);

  private:
    // The lowest container position (its upper bound is 0 on both axes).
    Vec2 minPosition() const;
    Vec2 clampedPosition(const Vec2& position) const;
    Vec2 positionForPercent(const Vec2& percent, bool horizontal, bool vertical) const;
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    // Moves the content with the finger; true while a drag is under way (it starts with
    // the first move that shifts the content).
    bool dragBy(const Vec2& delta);
    void endDrag();
    // Whether the view's own listener should leave `touch` alone: a child that does not
    // swallow hands the same touch to the view twice, once through its own listener and
    // once through interceptTouchEvent, and the content must move once.
    bool forwardedByChild(const Touch* touch) const;

    RefPtr<Layout> inner_;
    Direction direction_ = Direction::VERTICAL;
    bool bounceEnabled_ = false;
    bool inertiaEnabled_ = true;
    bool scrollBarEnabled_ = true;
    ccScrollViewCallback scrollCallback_;

    bool dragging_ = false;
    RefPtr<Touch> childTouch_;
    RefPtr<Widget> childSender_;
    bool autoScrolling_ = false;
    Vec2 autoStart_, autoTarget_;
    float autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = false;
};

}  // namespace eng::ui
