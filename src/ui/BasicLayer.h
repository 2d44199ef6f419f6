// The base of every modal view: the 2048 x 1536 design frame, a touch swallower, the
// press feedback shared by every button, and hiding while a level-up view is open.
#pragma once

#include <cstdint>
#include <string>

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

    // Sizes the view to the frame and lays a black veil of this opacity over it, scaled to
    // cover the whole device height.
    void addFrameVeil(std::uint8_t opacity);
    // The layout, centred on the frame and added to the view; nullptr (with the loader's
    // log line) when it cannot be loaded.
    eng::Node* addCentredLayout(const std::string& file);
};
