// The peach garden: the street scene with petals falling around the view.
#pragma once

#include <json/json.h>

#include "battle/StreetGameScene.h"

class LeafLayer;

class PeachGardenGameScene : public StreetGameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static PeachGardenGameScene* create(Json::Value& config);
    void loadLevelData() override;
    void currentFocusPageChanged(int page) override;

    LeafLayer* petalLayer = nullptr;  // a child of the stage layer

  protected:
    friend class StreetGameScene;
    PeachGardenGameScene() = default;
};
