// Stand-in for the battle scene until the battle brings its own: only the hint, combo and
// pause calls that a fighter makes on the running scene, with the least behaviour they
// need (a pause stops the fighters it knows; hints are left to the real HUD).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

class VavareraraRodida;

class GameScene : public eng::Node {
  public:
    GameScene() = default;

    virtual void hideSlideHint() {}
    virtual void showHintText(const std::string& text, eng::Vec2 pos, bool flipped, int kind);
    virtual void showComboClickHint(eng::Vec2 pos, bool flipped, float a, float b, float c);
    // The hero's combo label with both of its flags.
    virtual void showUseComboHint();
    // Stops every known fighter (time scale 0); the second flag is kept every time.
    virtual void pauseScene(bool keepSceneStep, bool second);
    virtual void resumeScene(bool keepSceneStep);

    VavareraraRodida* hero = nullptr;        // not owned
    std::vector<VavareraraRodida*> fighters;  // not owned
    bool paused = false;
    bool pauseSecondFlag = false;

  protected:
    ~GameScene() override = default;
};
