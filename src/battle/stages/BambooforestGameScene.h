// The bamboo forest: bamboo stalks planted page by page as game items (they shake when
// struck and are the stage's pillars), tall foreground bamboo that fades while fighters
// pass behind it, and falling leaves that follow the view and burst where a stalk is hit.
#pragma once

#include <json/json.h>

#include <vector>

#include "battle/StreetGameScene.h"

class LeafLayer;

class BambooforestGameScene : public StreetGameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static BambooforestGameScene* create(Json::Value& config);

    void loadLevelData() override;
    void loadGameItems() override;
    void currentFocusPageChanged(int page) override;
    void GameItemReceivedAction(GameItem* item) override;
    void loadDynamicBamboosAtPage(int page);
    void loadDynamicBamboos();

    virtual LeafLayer* getLeafSceneLayer() const { return LeafSceneLayer; }
    virtual void setLeafSceneLayer(LeafLayer* layer) { LeafSceneLayer = layer; }

    LeafLayer* LeafSceneLayer = nullptr;  // a child of the stage layer
    std::vector<int> bambooPages;

  protected:
    friend class StreetGameScene;
    BambooforestGameScene();
};
