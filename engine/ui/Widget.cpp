/*
 * Turns raw touches into pressed looks, touch reports and clicks, and supplies the sizing and
 * cloning that subclasses build on. onTouchBegan accepts a touch after visibility, hit and
 * clipping tests. From then on each touch step tells the nearest ancestor widget, if propagation
 * is on, before the widget's own callback. That order lets a scroll view take the touch as a drag
 * and clear the highlight, which turns the coming click into a cancel.
 */
#include "engine/ui/Widget.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Initialized.h"
#include "engine/ui/Layout.h"
#include "engine/ui/NodeClone.h"

namespace eng::ui {

namespace {
Widget* parentWidgetOf(const Node* node) {
    for (Node* parent = node->getParent(); parent; parent = parent->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(parent)) return widget;
    }
    return nullptr;
}
}  // namespace

Widget::Widget() = default;

Widget::~Widget() {
    if (!listener_) return;
    if (listener_->isRegistered() && getEventDispatcher())
        getEventDispatcher()->removeEventListener(listener_);
    // The callbacks capture a bare `this`; emptying them keeps a listener that outlives the widget
    // from calling into a destroyed object.
    listener_->onTouchBegan = nullptr;
    listener_->onTouchMoved = nullptr;
    listener_->onTouchEnded = nullptr;
    listener_->onTouchCancelled = nullptr;
}

Widget* Widget::create() {
    auto* widget = new Widget();
    return initialized(widget, widget->init());
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    brightStyle_ = BrightStyle::NORMAL;
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else {
        unregisterListener();
    }
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    brightStyle_ = bright ? BrightStyle::NORMAL : BrightStyle::NONE;
    updateBrightLook();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    if (bright_) brightStyle_ = highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL;
    updateBrightLook();
}

// Not being bright outranks being highlighted, so a press on such a widget is remembered but keeps
// the disabled look.
void Widget::updateBrightLook() {
    if (!bright_) {
        onPressStateChangedToDisabled();
    } else if (highlighted_) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

// One clipping ancestor that misses the point is enough to refuse it, so a button scrolled out of
// its view's window cannot be pressed although its own box is hit.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* parent = getParent(); parent; parent = parent->getParent()) {
        auto* layout = dynamic_cast<Layout*>(parent);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    if (ignore) rendererSizeChanged(getVirtualRendererSize());
}

void Widget::setContentSize(const Size& size) {
    Node::setContentSize(size);
    onSizeChanged();
}

// Does nothing while the widget keeps its own size. Otherwise setContentSize leads on to
// onSizeChanged, so an override of that which called back here would never end.
void Widget::rendererSizeChanged(const Size& rendererSize) {
    if (ignoreSize_) setContentSize(rendererSize);
}

void Widget::setFlippedX(bool flipped) {
    flippedX_ = flipped;
}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    if (!copy) return nullptr;
    copy->copyProperties(this);
    copy->copyClonedWidgetChildren(this);
    return copy;
}

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copySpecialProperties(const Widget*) {}

void Widget::copyClonedWidgetChildren(const Widget* model) {
    for (Node* child : model->getChildren()) {
        if (Node* copy = cloneNode(child)) addChild(copy, child->getLocalZOrder());
    }
}

void Widget::copyProperties(const Widget* model) {
    // Set first because the subclass's copy may end in rendererSizeChanged, which reads this flag,
    // and set directly because the setter could already resize the widget.
    ignoreSize_ = model->ignoreSize_;
    copySpecialProperties(model);
    copyNodeProperties(this, model);
    setTouchEnabled(model->touchEnabled_);
    setSwallowTouches(model->swallowTouches_);
    propagateTouchEvents_ = model->propagateTouchEvents_;
    setFlippedX(model->flippedX_);
    setFlippedY(model->flippedY_);
    // Copied apart from bright: setEnabled would force both to one value, and a widget may be
    // enabled but not bright.
    enabled_ = model->enabled_;
    setBright(model->bright_);
}

// Runs on entering a scene and on enabling touch, in either order, and takes effect once both
// hold. The listener is made once and reused; the swallow flag is applied again because it may
// have been set before the listener existed.
void Widget::registerListener() {
    if (!touchEnabled_ || !isRunning()) return;
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    listener_->setSwallowTouches(swallowTouches_);
    if (!listener_->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::unregisterListener() {
    if (listener_ && listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_);
    // No end event will reach the widget any more, so the press is dropped here.
    setHighlighted(false);
}

void Widget::onEnter() {
    // The base call comes first, because registerListener gives up while isRunning is false.
    Node::onEnter();
    registerListener();
}

void Widget::onExit() {
    unregisterListener();
    Node::onExit();
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_ || !enabled_ || !isRunning()) return false;
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    const Vec2 location = touch->getLocation();
    if (!hitTest(location) || !isClippingParentContainsPoint(location)) return false;
    // The callbacks below may remove the widget from its parent; this reference keeps it alive
    // until the handler returns.
    RefPtr<Widget> keep(this);
    touchBeganPosition_ = location;
    setHighlighted(true);
    propagate(TouchEventType::BEGAN, touch);
    report(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchMovePosition_ = touch->getLocation();
    // Each move sets the highlight afresh, so this must come before propagate: a scroll view that
    // is dragging then clears it again and has the last word.
    setHighlighted(hitTest(touchMovePosition_) && isClippingParentContainsPoint(touchMovePosition_));
    propagate(TouchEventType::MOVED, touch);
    report(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEndPosition_ = touch->getLocation();
    propagate(TouchEventType::ENDED, touch);
    // Still enabled, still pressed (no scroll view took the touch as a drag) and lifted
    // on the widget; the end is checked itself because it may come without a move.
    bool inside = enabled_ && highlighted_ && hitTest(touchEndPosition_) &&
                  isClippingParentContainsPoint(touchEndPosition_);
    // Cleared after `inside` has read it and before the callbacks run, so they find the widget
    // released.
    setHighlighted(false);
    if (inside) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    propagate(TouchEventType::CANCELED, touch);
    cancelUpEvent();
}

// The original sender is passed on unchanged, so a scroll view several levels up gets the pressed
// child and not the panel between them.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!propagateTouchEvents_) return;
    if (Widget* parent = parentWidgetOf(this)) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::propagate(TouchEventType type, Touch* touch) {
    if (!propagateTouchEvents_) return;
    if (Widget* parent = parentWidgetOf(this)) parent->interceptTouchEvent(type, this, touch);
}

void Widget::report(TouchEventType type) {
    if (!touchCallback_) return;
    ccWidgetTouchCallback callback = touchCallback_;  // it may replace itself
    callback(this, type);
}

void Widget::releaseUpEvent() {
    report(TouchEventType::ENDED);
    // Read after the ENDED report, so the touch callback can still set or clear the click callback
    // for this same touch.
    if (!clickCallback_) return;
    ccWidgetClickCallback callback = clickCallback_;
    callback(this);
}

// A finger lifted outside the widget or taken over by a drag also ends here, so a touch finishes
// with either ENDED or CANCELED, not both.
void Widget::cancelUpEvent() {
    report(TouchEventType::CANCELED);
}

std::string Widget::getDescription() const {
    return "<Widget | name = " + getName() + ", tag = " + std::to_string(getTag()) + ">";
}

}  // namespace eng::ui
