// The hub, as far as the launch screen needs it until the hub screens arrive: a layer on
// the hub layout that is the current hub while it lives, and the styles screen above it
// on request.
#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Scene;
}

// Its own namespace keeps it apart from the hub screens as they arrive.
namespace appinterim {

class MainScene : public eng::Layer {
  public:
    static constexpr const char* kLayoutFile = "MainScene.csb";
    static constexpr int kKungfuViewZOrder = 200;

    // A new autoreleased scene named "MainScene" holding a new hub; with true, a styles
    // screen is added above it.
    static eng::Scene* createScene(bool showKungfuView);
    // The living hub, or none.
    static MainScene* getCurrent();

    static MainScene* create();
    bool init() override;
    eng::Node* getRootLayout() const { return rootLayout_; }

  protected:
    MainScene() = default;
    ~MainScene() override;

  private:
    eng::Node* rootLayout_ = nullptr;  // a child
};

}  // namespace appinterim
