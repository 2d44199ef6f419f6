// A sprite drawn with the water shader, its normal map bound to "u_normalMap".
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

class WaterSprite : public eng::Sprite {
  public:
    static constexpr const char* kFragmentShader = "shader/water.fsh";
    static constexpr const char* kNormalMap = "bamboo/water_normal.jpg";

    // Autoreleased; none when the picture cannot be loaded.
    static WaterSprite* create(const std::string& file);
    bool initWithFile(const std::string& file);

  protected:
    WaterSprite() = default;
    ~WaterSprite() override;
};
