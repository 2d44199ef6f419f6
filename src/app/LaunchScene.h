// The first scene of every launch: loads all game data in 250 small steps, one per tick,
// so the screen keeps drawing a progress bar between them, then offers the start button
// that opens the hub.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Layer.h"

namespace eng {
class Label;
class ProgressTimer;
class Scene;
class Sprite;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

class LaunchScene : public eng::Layer {
  public:
    static constexpr int kLastLoadStep = 250;
    static constexpr float kTickInterval = 0.01f;
    static constexpr const char* kTickKey = "loading";
    static constexpr float kHubFadeSeconds = 0.5f;

    // A new autoreleased scene named "LaunchScene" holding one launch layer.
    static eng::Scene* createScene();
    static LaunchScene* create();
    bool init() override;

    std::int32_t getLoadStep() const { return loadStep; }
    eng::ui::Text* getStatusText() const { return statusText; }
    eng::Label* getPercentLabel() const { return percentLabel; }
    eng::ProgressTimer* getProgressBar() const { return progressBar; }
    eng::Sprite* getBarBackground() const { return barBackground; }
    eng::ui::Button* getStartButton() const { return startButton; }

    // The start button's click: marks the game as entered and cross-fades to the hub; once
    // the game is entered a further press does nothing.
    void startGame();

  protected:
    LaunchScene() = default;

  private:
    void tick();
    void runStep(int step);

    eng::ui::Text* statusText = nullptr;  // children of the layer (the bar: of its background)
    std::int32_t loadStep = 0;
    eng::Label* percentLabel = nullptr;
    eng::ProgressTimer* progressBar = nullptr;
    eng::Sprite* barBackground = nullptr;
    eng::ui::Button* startButton = nullptr;
};
