// The stages that stream scenery of their own in front of the fighters, a page at a time
// around the view: the teahouse's handrails and pillars, the peak's stones, the
// drawbridge's trees, the palace's overhanging tree and the warehouse's shelves and poles.
#pragma once

#include <json/json.h>

#include <vector>

#include "battle/StreetGameScene.h"

class TeahouseGameScene : public StreetGameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static TeahouseGameScene* create(Json::Value& config);
    void currentFocusPageChanged(int page) override;
    void loadPillarsAtPage(int page);
    std::vector<int> sceneryPages;

  protected:
    friend class StreetGameScene;
    TeahouseGameScene() = default;
};

class PeakGameScene : public StreetGameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static PeakGameScene* create(Json::Value& config);
    void currentFocusPageChanged(int page) override;
    void loadOverStone(int page);
    std::vector<int> sceneryPages;

  protected:
    friend class StreetGameScene;
    PeakGameScene() = default;
};

class DrawbridgeGameScene : public StreetGameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static DrawbridgeGameScene* create(Json::Value& config);
    void currentFocusPageChanged(int page) override;
    void loadTree(int page);
    std::vector<int> sceneryPages;

  protected:
    friend class StreetGameScene;
    DrawbridgeGameScene();
};

class PalaceGameScene : public StreetGameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static PalaceGameScene* create(Json::Value& config);
    void currentFocusPageChanged(int page) override;
    void loadOverTree(int page);
    std::vector<int> sceneryPages;

  protected:
    friend class StreetGameScene;
    PalaceGameScene();
};

class WarehouseGameScene : public StreetGameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static WarehouseGameScene* create(Json::Value& config);
    void currentFocusPageChanged(int page) override;
    void loadOverShelf(int page);
    std::vector<int> sceneryPages;

  protected:
    friend class StreetGameScene;
    WarehouseGameScene() = default;
};
