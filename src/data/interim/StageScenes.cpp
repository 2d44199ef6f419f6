/*
 * Builds every stage the same way: a static createScene per class calls one template, which
 * creates a scene, initialises the stage's layer and adds it. The classes differ here only in the
 * name they report.
 */
#include "data/interim/StageScenes.h"

#include "engine/scene/Scene.h"

namespace datainterim {

bool StreetGameScene::initWithConfig(Json::Value& config) {
    if (!GameScene::initWithConfig(config)) return false;
    // The virtual call reaches the derived stage's name because init runs after construction has
    // finished.
    setName(getStageName());
    return true;
}

template <typename Stage>
eng::Scene* StreetGameScene::createStageScene(Json::Value& config) {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    auto* layer = new Stage();
    // If init fails, the scene is still returned, unnamed and empty, so a non-null result does not
    // prove that a battle exists.
    if (layer->initWithConfig(config)) {
        scene->setName(layer->getStageName());
        scene->addChild(layer);
    }
    layer->release();  // the scene keeps it, or it goes now
    return scene;
}

eng::Scene* StreetGameScene::createScene(Json::Value& config) {
    return createStageScene<StreetGameScene>(config);
}

// Each expansion names its own class as Stage, so the template constructs that type and not the
// base.
#define INKFIST_STAGE_SCENE_FACTORY(Name)                \
    eng::Scene* Name::createScene(Json::Value& config) { \
        return createStageScene<Name>(config);           \
    }

INKFIST_STAGE_SCENE_FACTORY(WarehouseGameScene)
INKFIST_STAGE_SCENE_FACTORY(BambooforestGameScene)
INKFIST_STAGE_SCENE_FACTORY(TeahouseGameScene)
INKFIST_STAGE_SCENE_FACTORY(PeakGameScene)
INKFIST_STAGE_SCENE_FACTORY(PeachGardenGameScene)
INKFIST_STAGE_SCENE_FACTORY(PalaceGameScene)
INKFIST_STAGE_SCENE_FACTORY(ArenaGameScene)
INKFIST_STAGE_SCENE_FACTORY(DesertGameScene)
INKFIST_STAGE_SCENE_FACTORY(DrawbridgeGameScene)
INKFIST_STAGE_SCENE_FACTORY(CommonGameScene)

}  // namespace datainterim
