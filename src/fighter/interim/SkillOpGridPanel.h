// Stand-in for the battle HUD's skill grid until the HUD brings its own: the fighter only
// keeps it as a child and mirrors it by its x scale.
#pragma once

#include "engine/scene/Node.h"

class SkillOpGridPanel : public eng::Node {
  public:
    SkillOpGridPanel() = default;

  protected:
    ~SkillOpGridPanel() override = default;
};
