// The stage scenes a battle level is played on, until the stages bring their own scenery:
// each is a battle scene in a scene of its own.
#pragma once

#include <json/json.h>

#include <string>

#include "battle/GameScene.h"

namespace eng {
class Scene;
}

// Its own namespace keeps it apart from the battle's stage scenes as they arrive.
namespace datainterim {

class StreetGameScene : public GameScene {
  public:
    // A new autoreleased scene holding one battle layer of this stage; the scene is
    // empty when the layer cannot be initialised.
    static eng::Scene* createScene(Json::Value& config);

    virtual bool initWithConfig(Json::Value& config);
    // The stage's name, as its scene is named.
    virtual std::string getStageName() const { return "StreetGameScene"; }

  protected:
    StreetGameScene() = default;
    ~StreetGameScene() override = default;

    template <typename Stage>
    static eng::Scene* createStageScene(Json::Value& config);
};

#define INKFIST_STAGE_SCENE(Name)                                   \
    class Name : public StreetGameScene {                           \
      public:                                                       \
        static eng::Scene* createScene(Json::Value& config);        \
        std::string getStageName() const override { return #Name; } \
                                                                    \
      protected:                                                    \
        friend class StreetGameScene;                               \
        Name() = default;                                           \
        ~Name() override = default;                                 \
    };

INKFIST_STAGE_SCENE(WarehouseGameScene)
INKFIST_STAGE_SCENE(BambooforestGameScene)
INKFIST_STAGE_SCENE(TeahouseGameScene)
INKFIST_STAGE_SCENE(PeakGameScene)
INKFIST_STAGE_SCENE(PeachGardenGameScene)
INKFIST_STAGE_SCENE(PalaceGameScene)
INKFIST_STAGE_SCENE(ArenaGameScene)
INKFIST_STAGE_SCENE(DesertGameScene)
INKFIST_STAGE_SCENE(DrawbridgeGameScene)
INKFIST_STAGE_SCENE(CommonGameScene)

#undef INKFIST_STAGE_SCENE

}  // namespace datainterim
