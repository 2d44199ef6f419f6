/*
 * Maps a stage kind to the scene class that builds it, and passes that mapping to the data layer
 * together with a few operations on a running battle scene. The data layer then works through
 * plain function hooks and needs no knowledge of the scene classes. The installer has to run
 * before anything relies on those hooks.
 */
#include "battle/StageSceneFactory.h"

#include "battle/GameScene.h"
#include "battle/StreetGameScene.h"
#include "battle/stages/BambooforestGameScene.h"
#include "battle/stages/PeachGardenGameScene.h"
#include "battle/stages/PlainStages.h"
#include "battle/stages/SceneryStages.h"

eng::Scene* makeStageScene(StageKind stage, Json::Value& config) {
    switch (stage) {
        case StageKind::Street:
            return StreetGameScene::createScene(config);
        case StageKind::Warehouse:
            return WarehouseGameScene::createScene(config);
        case StageKind::Bambooforest:
            return BambooforestGameScene::createScene(config);
        case StageKind::Teahouse:
            return TeahouseGameScene::createScene(config);
        case StageKind::Peak:
            return PeakGameScene::createScene(config);
        case StageKind::PeachGarden:
            return PeachGardenGameScene::createScene(config);
        case StageKind::Palace:
            return PalaceGameScene::createScene(config);
        case StageKind::Arena:
            return ArenaGameScene::createScene(config);
        case StageKind::Desert:
            return DesertGameScene::createScene(config);
        case StageKind::Drawbridge:
            return DrawbridgeGameScene::createScene(config);
        // Common leaves the switch and shares the final return with any value that matches no
        // case, so a scene is requested for every input.
        case StageKind::Common:
            break;
    }
    return CommonGameScene::createScene(config);
}

void installStageSceneHooks() {
    StageSceneHooks hooks;
    hooks.makeStageScene = &makeStageScene;
    // The hooks that take a scene use it without a test, so their callers must pass a live one.
    hooks.markLeaving = [](GameScene* scene) { scene->m_bLeavingBattle = true; };
    // The written return type makes the hook yield a plain pointer, however the scene holds its
    // fighter. It may be null, as the scene code itself allows for a battle without a hero.
    hooks.heroOf = [](GameScene* scene) -> VavareraraRodida* { return scene->mainRolePlayer; };
    hooks.addExtraBattleTime = [](GameScene* scene) { scene->addExtraBattleTime(); };
    hooks.reviveTheMainRole = [](GameScene* scene) { scene->reviveTheMainRole(); };
    setStageSceneHooks(hooks);
}
