// The stage scenes a battle level is played on, as far as the player record makes them
// until the battle scene arrives: each is a battle layer that registers itself as the
// running battle scene and counts a started battle, in a scene of its own.
#pragma once

#include <json/json.h>

#include <string>

#include "fighter/interim/GameScene.h"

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

    // Set when the battle is being left: the camera, time-scale and slow-motion steps end.
    bool m_bLeavingBattle = false;

  protected:
    StreetGameScene();
    ~StreetGameScene() override;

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
