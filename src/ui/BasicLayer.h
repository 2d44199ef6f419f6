// The base of every modal view: the 2048 x 1536 design frame, a touch swallower, the
// press feedback shared by every button, and hiding while a level-up view is open.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class BasicLayer : public eng::Layer {
  public:
    static constexpr float kFrameWidth = 2048.0f;
    static constexpr float kFrameHeight = 1536.0f;

    bool init() override;
    virtual void showlevelAlert(eng::Ref* sender);
    virtual void hidelevelAlert(eng::Ref* sender);

    // Swallows every touch that reaches the view; the view's own buttons, drawn above
    // it, are asked first and keep working.
    void ignoreTouch();
    // Bind to every button of a view: click sound and bounce on touch-down.
    void touchBtnAnimation(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // For views that stay open beneath a level-up view.
    void addLevelUPObserver();

    // The frame scale k = design height / 1536.
    static float frameScale();

  protected:
    BasicLayer() = default;
    ~BasicLayer() override;
};
