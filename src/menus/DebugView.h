// The hidden developer panel: twelve buttons that grant test possessions, currencies and
// levels, unlock every battle map and start the advanced tutorial battle.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class DebugView : public eng::Layer {
  public:
    static constexpr const char* kLayoutFile = "debugView.csb";
    static constexpr int kButtonCount = 12;

    static DebugView* create();
    bool init() override;
    void BtnCallbak(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

  protected:
    DebugView() = default;
};
