// The seam between the player record's scene factory and the battle layer that builds the
// stages: the record picks the stage and its scene record, the battle layer makes the
// scene. The battle layer installs the hooks at start-up; without them no stage is made.
#pragma once

#include <json/json.h>

namespace eng {
class Scene;
}
class GameScene;
class VavareraraRodida;

// The stages a battle level can be played on, by the level's scene id.
enum class StageKind {
    Street,
    Warehouse,
    Bambooforest,
    Teahouse,
    Peak,
    PeachGarden,
    Palace,
    Arena,
    Desert,
    Drawbridge,
    Common,  // any other scene id
};

struct StageSceneHooks {
    // A new autoreleased scene holding the stage's battle scene.
    eng::Scene* (*makeStageScene)(StageKind stage, Json::Value& config) = nullptr;
    // Raises the battle scene's leaving flag before it is replaced.
    void (*markLeaving)(GameScene* scene) = nullptr;
    // What the record asks of the running battle when the hero may continue.
    VavareraraRodida* (*heroOf)(GameScene* scene) = nullptr;
    void (*addExtraBattleTime)(GameScene* scene) = nullptr;
    void (*reviveTheMainRole)(GameScene* scene) = nullptr;
};

void setStageSceneHooks(const StageSceneHooks& hooks);
const StageSceneHooks& stageSceneHooks();

// The hero of the battle scene; nothing without a scene or without the battle layer.
VavareraraRodida* battleHeroOf(GameScene* scene);
