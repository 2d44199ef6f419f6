// A bare test scene that no screen opens: two picture buttons, one into the current battle
// level's stage and one into a new hub, for watching memory across the two scenes.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Event;
class Menu;
class Ref;
class Scene;
class Touch;
}  // namespace eng

class MemTestGameScene : public eng::Layer {
  public:
    static constexpr float kSlideDuration = 0.5f;

    // A new autoreleased scene holding one test layer.
    static eng::Scene* createScene();
    static MemTestGameScene* create();
    bool init() override;

    // Slides the current battle level's stage in from the right.
    void fightSceneBtnCallback(eng::Ref* sender);
    // Slides a new hub in from the left.
    void mainSceneBtnCallback(eng::Ref* sender);
    // A touch-down handler that only says so; nothing binds it.
    bool Option(eng::Touch* touch, eng::Event* event);

    eng::Menu* getMenu() const { return menu; }

  protected:
    MemTestGameScene() = default;

  private:
    eng::Menu* menu = nullptr;  // a child of the layer
};
