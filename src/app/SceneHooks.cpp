#include "app/SceneHooks.h"

#include "battle/OverScene.h"
#include "battle/StageSceneFactory.h"
#include "screens/MainScene.h"

void installSceneHooks() {
    installStageSceneHooks();
    OverScene::setHubSceneMaker([](bool openKungfuPage) { return MainScene::createScene(openKungfuPage); });
}
