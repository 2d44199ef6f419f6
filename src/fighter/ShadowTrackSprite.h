// One piece of a fighter's weapon trail: a sprite whose shader draws a shaded triangle or
// fan between three points, fading out over 20 frames.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

class ShadowTrackSprite : public eng::Sprite {
  public:
    // A sprite of "daofb.png"; none when the picture cannot be loaded.
    static ShadowTrackSprite* create();

    bool initWithFile(const std::string& filename) { return eng::Sprite::initWithFile(filename); }
    void setVertexes(eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float startX, float sx);
    void setVertexes(eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float trailFrom, float trailTo,
                     eng::Vec2 line1, eng::Vec2 line2, bool unused);
    void setVertexesFan(eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float trailFrom, float trailTo,
                        eng::Vec2 line1, eng::Vec2 line2, float radius);
    void update(float dt) override;

    // Into the shader's space: (x / 500 × 1000, (1 − y / 500) × 1000).
    static eng::Vec2 toShaderSpace(eng::Vec2 p);

    float fade = 1;

  protected:
    ~ShadowTrackSprite() override;

  private:
    void useShader(const char* fragmentFile);
};
