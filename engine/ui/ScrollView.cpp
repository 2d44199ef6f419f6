/*
 * Moves one inner container behind a clipping window. Drags arrive through the view's own touch
 * listener or, when the finger began on a child, through interceptTouchEvent; both lead to dragBy,
 * and childTouch_ and childSender_ decide which of the two applies. Timed scrolls are set up by
 * startAutoScroll and advanced by update until they finish, a drag begins or a jump replaces them.
 * The scrolling methods use inner_ unchecked, so init must have succeeded first.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/scene/Initialized.h"
#include "engine/ui/NodeClone.h"

namespace eng::ui {

namespace {
// A NaN fails the comparison too and becomes 0, so it cannot reach the container's position.
float clampPercent(float percent) {
    return percent >= 0 ? std::min(percent, 100.0f) : 0.0f;
}
}  // namespace

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    return initialized(view, view->init());
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    if (!inner_) return false;
    inner_->setPropagateTouchEvents(true);
    // The base version is named because this class's own addChildInternal puts nodes into inner_,
    // which would make the container its own child.
    Node::addChildInternal(inner_, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void ScrollView::addChildInternal(Node* child, int localZOrder) {
    inner_->addChild(child, localZOrder);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child == inner_.get()) return;
    inner_->removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    inner_->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

// Keeps the distance scrolled from the top. With a view 100 high and a container at y -150 growing
// from 300 to 500, the top stays at 150 and y becomes -350. If the old top lies below the view's
// top edge, as with a new container or a view made taller, the container is aligned to the top
// instead.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    const Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    const float oldTop = inner_->getPositionY() + inner_->getContentSize().height;
    inner_->setContentSize(inner);
    // Keep the top edge where it was; a new container starts with its top shown.
    Vec2 position = inner_->getPosition();
    position.y = oldTop - inner.height;
    if (oldTop < view.height) position.y = view.height - inner.height;
    inner_->setPosition(clampedPosition(position));
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    inner_->setPosition(clampedPosition(position));
}

// A view of 100 and a container of 300 give -200. The min with 0 keeps the lower bound from
// passing the upper one, which std::clamp requires.
Vec2 ScrollView::minPosition() const {
    const Size view = getContentSize(), inner = inner_->getContentSize();
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampedPosition(const Vec2& position) const {
    const Vec2 low = minPosition();
    return {std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f)};
}

// An axis that is not asked for keeps its present position. Vertically the percentage runs from
// the lowest y up to 0: with a lowest y of -200, 25 % gives -150.
Vec2 ScrollView::positionForPercent(const Vec2& percent, bool horizontal, bool vertical) const {
    const Vec2 low = minPosition();
    Vec2 position = inner_->getPosition();
    if (horizontal) position.x = low.x * clampPercent(percent.x) / 100.0f;
    if (vertical) position.y = low.y * (1 - clampPercent(percent.y) / 100.0f);
    return position;
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    startAutoScroll(positionForPercent({0, percent}, false, true), time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    startAutoScroll(positionForPercent({percent, 0}, true, false), time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
    startAutoScroll(positionForPercent(percent, true, true), time, attenuated);
}

void ScrollView::jumpToPercentVertical(float percent) {
    autoScrolling_ = false;
    inner_->setPosition(positionForPercent({0, percent}, false, true));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    autoScrolling_ = false;
    inner_->setPosition(positionForPercent({percent, 0}, true, false));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    autoScrolling_ = false;
    inner_->setPosition(positionForPercent(percent, true, true));
}

float ScrollView::getScrolledPercentVertical() const {
    const float low = minPosition().y;
    return low == 0 ? 0.0f : (1 - inner_->getPositionY() / low) * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float low = minPosition().x;
    return low == 0 ? 0.0f : inner_->getPositionX() / low * 100.0f;
}

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    // A jump reports SCROLLING but not AUTOSCROLL_ENDED, and returning here keeps a zero autoTime_
    // out of the division in update.
    if (time <= 0) {
        autoScrolling_ = false;
        inner_->setPosition(target);
        report(EventType::SCROLLING);
        return;
    }
    autoScrolling_ = true;
    autoStart_ = inner_->getPosition();
    autoTarget_ = target;
    autoTime_ = time;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
}

void ScrollView::update(float dt) {
    if (!autoScrolling_) return;
    autoElapsed_ += dt;
    float t = std::min(1.0f, autoElapsed_ / autoTime_);
    // The attenuated curve is a cubic that starts fast and slows down: at t = 0.5 it has covered 1
    // - 0.125 = 0.875 of the way.
    float eased = autoAttenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
    inner_->setPosition(t >= 1 ? autoTarget_ : Vec2::lerp(autoStart_, autoTarget_, eased));
    RefPtr<ScrollView> keep(this);
    report(EventType::SCROLLING);
    if (t >= 1) {
        // Cleared before the report, so that a callback may start the next scroll from
        // AUTOSCROLL_ENDED.
        autoScrolling_ = false;
        report(EventType::AUTOSCROLL_ENDED);
    }
}

// The delta is cut to the scroll direction and the range before it is judged. With y already at a
// lowest value of -200, a delta of -5 is clamped away and starts no drag; once a drag is on, such
// a move still returns true.
bool ScrollView::dragBy(const Vec2& delta) {
    Vec2 move = delta;
    if (direction_ == Direction::NONE) return dragging_;
    if (direction_ == Direction::VERTICAL) move.x = 0;
    if (direction_ == Direction::HORIZONTAL) move.y = 0;
    const Vec2 target = clampedPosition(inner_->getPosition() + move);
    if (!dragging_) {
        if (target == inner_->getPosition()) return false;
        dragging_ = true;
        autoScrolling_ = false;
        report(EventType::SCROLLING_BEGAN);
    }
    inner_->setPosition(target);
    report(EventType::SCROLLING);
    return true;
}

void ScrollView::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    report(EventType::SCROLLING_ENDED);
}

// The sender must still be running: a child that has left the scene has dropped its listener and
// forwards nothing more, so the view's own listener takes over.
bool ScrollView::forwardedByChild(const Touch* touch) const {
    return touch && touch == childTouch_.get() && childSender_ && childSender_->isRunning();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    if (!forwardedByChild(touch)) dragging_ = false;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    Layout::onTouchMoved(touch, event);
    if (!forwardedByChild(touch)) dragBy(touch->getDelta());
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    Layout::onTouchEnded(touch, event);
    // Covers a child that left before it could forward the end. If it did forward it, endDrag
    // below finds no drag and reports nothing a second time.
    if (touch == childTouch_.get()) {
        childTouch_ = nullptr;
        childSender_ = nullptr;
    }
    endDrag();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    Layout::onTouchCancelled(touch, event);
    if (touch == childTouch_.get()) {
        childTouch_ = nullptr;
        childSender_ = nullptr;
    }
    endDrag();
}

// The stored touch and sender are released before the enabled check, so that switching the view
// off in mid-touch does not leave them held. A disabled view hands the event to the base class to
// pass on; an enabled one handles it and stops it here.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    RefPtr<ScrollView> keep(this);
    const bool ends = type == TouchEventType::ENDED || type == TouchEventType::CANCELED;
    if (ends && touch == childTouch_.get()) {
        childTouch_ = nullptr;
        childSender_ = nullptr;
    }
    if (!isTouchEnabled() || !isEnabled()) {  // a view switched off does not scroll under the finger
        if (ends) endDrag();
        Layout::interceptTouchEvent(type, sender, touch);
        return;
    }
    switch (type) {
        case TouchEventType::BEGAN:
            dragging_ = false;
            childTouch_ = touch;
            childSender_ = sender;
            break;
        case TouchEventType::MOVED:
            // Exactly 10 points from the start, such as a move of (6, 8), is not yet enough. Once
            // a drag is on the distance no longer counts, so a finger returning to its start still
            // scrolls.
            if (dragging_ ||
                (touch->getLocation() - touch->getStartLocation()).length() > kChildFocusCancelOffset) {
                if (dragBy(touch->getDelta()) && sender) sender->setHighlighted(false);
            }
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            endDrag();
            break;
    }
}

void ScrollView::report(EventType type) {
    if (!scrollCallback_) return;
    ccScrollViewCallback callback = scrollCallback_;
    callback(this, type);
}

Widget* ScrollView::createCloneInstance() const {
    return ScrollView::create();
}

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    auto* view = dynamic_cast<const ScrollView*>(model);
    if (!view) return;
    direction_ = view->direction_;
    bounceEnabled_ = view->bounceEnabled_;
    inertiaEnabled_ = view->inertiaEnabled_;
    scrollBarEnabled_ = view->scrollBarEnabled_;
}

void ScrollView::copyClonedWidgetChildren(const Widget* model) {
    auto* view = dynamic_cast<const ScrollView*>(model);
    if (!view) return;
    inner_->setContentSize(view->inner_->getContentSize());
    inner_->setPosition(view->inner_->getPosition());
    // Called through a ScrollView pointer, getChildren gives the container's children; the base
    // class's version of this loop would find the container itself and clone it as a child.
    for (Node* child : view->getChildren()) {
        if (Node* copy = cloneNode(child)) addChild(copy, child->getLocalZOrder());
    }
}

std::string ScrollView::getDescription() const {
    return "<ScrollView | name = " + getName() + ", tag = " + std::to_string(getTag()) + ">";
}

}  // namespace eng::ui
