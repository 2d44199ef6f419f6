#include "app/LaunchScene.h"

#include "engine/scene/Scene.h"

eng::Scene* LaunchScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (scene) scene->setName("LaunchScene");
    return scene;
}
