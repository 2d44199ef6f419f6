// The stages whose layout says it all: the arena, the desert (its smoke and fire belong
// to its props) and the default stage of an unknown scene id.
#pragma once

#include <json/json.h>

#include "battle/StreetGameScene.h"

class ArenaGameScene : public StreetGameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static ArenaGameScene* create(Json::Value& config);

  protected:
    friend class StreetGameScene;
    ArenaGameScene() = default;
};

class DesertGameScene : public StreetGameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static DesertGameScene* create(Json::Value& config);

  protected:
    friend class StreetGameScene;
    DesertGameScene() = default;
};

class CommonGameScene : public StreetGameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static CommonGameScene* create(Json::Value& config);
    void loadLevelData() override;

  protected:
    friend class StreetGameScene;
    CommonGameScene() = default;
};
