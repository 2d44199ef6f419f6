/*
 * Registers the upper screens with the lower layers as callbacks. The launch calls it before
 * running the first scene, so the hooks are set before a battle can start. The hub lambdas capture
 * nothing and so depend on no object's lifetime.
 */
#include "app/SceneHooks.h"

#include "battle/GameScene.h"
#include "battle/OverScene.h"
#include "battle/StageSceneFactory.h"
#include "fighter/RecordFighterHooks.h"
#include "screens/BattlePauseView.h"
#include "screens/BattleWinView.h"
#include "screens/MainScene.h"
#include "screens/RecordViewHooks.h"
#include "screens/RoundLayer.h"

void installSceneHooks() {
    installRecordFighterHooks();
    installStageSceneHooks();
    installRecordViewHooks();
    GameScene::forgetHubScene = [] { MainScene::destroyMainscene(); };
    OverScene::setHubSceneMaker([](bool openKungfuPage) { return MainScene::createScene(openKungfuPage); });
    BattleWinView::installBattleResultScreens();
    RoundLayer::installAsBattleIntro();
    BattlePauseView::installForBattles();
}
