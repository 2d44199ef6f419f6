// A street-scene stage for recording a showcase video: a video backdrop on the tiles, the
// layout's props hidden, and one showcase fighter that the computer does not steer. No
// level leads to it.
#pragma once

#include <json/json.h>

#include "battle/StreetGameScene.h"

class RecordVideoScene : public StreetGameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static RecordVideoScene* create(Json::Value& config);
    void loadLevelData() override;
    void loadGameItems() override {}

  protected:
    friend class StreetGameScene;
    RecordVideoScene();
};
