// The base of the widget kit: a node that can take touches on its own rectangle and
// report them, be disabled or greyed, and be cloned (deeply) as a template.
//
// Touch rules: a touch that begins inside a touch-enabled, enabled widget (visible with
// all its ancestors, inside every clipping ancestor) is claimed by it; while the finger
// is on the widget it is highlighted (pressed); the touch ending on it reports ENDED and
// a click, ending off it reports CANCELED and no click. A swallowing widget (the default)
// keeps the touches it claims from everything behind it.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace eng {
class EventListenerTouchOneByOne;
class Event;
class Touch;
}  // namespace eng

namespace eng::ui {

class Widget : public Node {
  public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    // Where picture names are looked up: files over the search paths, or frame names
    // of the sprite-frame cache.
    enum class TextureResType { LOCAL, PLIST };
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };
    using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ccWidgetClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget takes no touch and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    BrightStyle getBrightStyle() const { return brightStyle_; }
    // Pressed: the finger is on the widget.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // Touches the widget takes are also shown to the scroll views it sits in, so a drag
    // that starts on a button still scrolls (and un-presses the button).
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }

    // An empty callback clears the listener.
    void addTouchEventListener(ccWidgetTouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ccWidgetClickCallback callback) { clickCallback_ = std::move(callback); }

    // Whether a world point is on the widget's rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping ancestor shows the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    Vec2 getWorldPosition() const { return convertToWorldSpaceAR(Vec2()); }
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    // On (the default for most widgets): the widget takes its picture's or text's size.
    // Off: it keeps the size it was given.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    // The size of what it shows (picture or text).
    virtual Size getVirtualRendererSize() const { return getContentSize(); }

    void setFlippedX(bool flipped) override;
    bool isFlippedX() const override { return flippedX_; }
    virtual void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    // A deep copy: same type, properties, name and tag, with clones of the children
    // (widgets and the display nodes a layout holds). Listeners are not copied. The
    // copy shares nothing with the original.
    Widget* clone() const;

    // Touch handling (the listener forwards here).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A descendant took a touch (scroll views react to it).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override;

  protected:
    Widget();
    ~Widget() override;

    virtual Widget* createCloneInstance() const;
    // Copies the type's own properties from `model` (the same type).
    virtual void copySpecialProperties(const Widget* model);
    virtual void copyClonedWidgetChildren(const Widget* model);
    void copyProperties(const Widget* model);

    // The look for each state; widgets with pictures override these.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // The picture or text size changed: adapt the content size when asked to.
    void rendererSizeChanged(const Size& rendererSize);
    // The content size changed: widgets with pictures resize them.
    virtual void onSizeChanged() {}

  private:
    void updateBrightLook();
    void registerListener();
    void unregisterListener();
    void propagate(TouchEventType type, Touch* touch);
    void report(TouchEventType type);
    void releaseUpEvent();
    void cancelUpEvent();

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool propagateTouchEvents_ = true;
    bool ignoreSize_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BrightStyle brightStyle_ = BrightStyle::NONE;
    Vec2 touchBeganPosition_, touchMovePosition_, touchEndPosition_;
    ccWidgetTouchCallback touchCallback_;
    ccWidgetClickCallback clickCallback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace eng::ui
