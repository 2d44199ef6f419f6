#include "battle/tutorial/TutorialSceneHooks.h"

#include "battle/GameScene.h"
#include "data/PlayerInfo.h"
#include "data/TutorialInfo.h"
#include "gm/GameManager.h"

namespace {

bool isPanelStep(const std::string& id) {
    return id == TutorialOpId::slidePanelHint || id == TutorialOpId::clickPanelHint;
}

}  // namespace

void installTutorialSceneHooks(PlayerInfo& player, GameScene& scene) {
    GameScene* battle = &scene;
    player.tutorialSceneHooks.hideTutorialIfNeeded = [battle] { battle->hideTutorialIfNeeded(); };
    player.tutorialSceneHooks.prepareForNextTutorialIfNeeded = [battle] {
        battle->prepareForNextTutorialIfNeeded();
    };
    player.tutorialSceneHooks.moveProperDistForNormalBattle = [battle] {
        battle->moveProperDistForNormalBattle();
    };
}

void removeTutorialSceneHooks(PlayerInfo& player) {
    player.tutorialSceneHooks = {};
    // No step of a battle that has gone waits for the player, however the tutorial ended.
    player.isWaitingForTutorialOp = false;
    if (player.battleTutorialIsFinished()) return;
    // The battle was left in the middle of a step (pause, home). A step kept running here
    // would block touches and pause the AI in the next, ordinary battle; the level stays
    // unfinished, so entering it again builds its pack afresh.
    player.curTutorialId.clear();
    player.curTutorialInfo = nullptr;
    player.hasShownCurTutorial = false;
    player.isWaitingForTutorialOp = false;
    player.isBattleInputBlocked = false;
    player.canInteractWithGameItems = true;
    GM::GameManager::sharedManager()->m_bRoleAIPaused = false;
}

// ---- the base scene's tutorial side ----

void GameScene::hideTutorialIfNeeded() {
    PlayerInfo* p = GM::GameManager::sharedManager()->m_pPlayerInfo;
    if (!p) return;
    // The operation is done: the battle stops waiting and goes on.
    p->isWaitingForTutorialOp = false;
    if (isPaused) resumeScene(true);
    // A panel step has nothing left to perform once the player touched the screen.
    if (isPanelStep(p->curTutorialId)) p->curTutorialFinished();
}

void GameScene::moveProperDistForNormalBattle() {
    PlayerInfo* p = GM::GameManager::sharedManager()->m_pPlayerInfo;
    // No closing show is staged on this scene, so the pack ends at once; it must not stay
    // running and carry its steps into the next battle.
    if (p && !p->battleTutorialIsFinished()) p->allBattleTutorialFinished();
}
