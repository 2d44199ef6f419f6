// The street scene's tutorial hooks hand over to the tutorial driver.
#include "battle/StreetGameScene.h"
#include "battle/tutorial/StreetTutorialDriver.h"

// Runs on the player record and this scene's state; without a player or a hero it does nothing.
void StreetGameScene::checkTutorialState() {
    tutorialdriver::checkTutorialState(*this);
}

void StreetGameScene::showTutorialIfNeeded() {
    tutorialdriver::showTutorial(*this);
}

void StreetGameScene::prepareForNextTutorialIfNeeded() {
    tutorialdriver::prepareForNextTutorial(*this);
}

void StreetGameScene::showAllTutorialFinishEffect() {
    tutorialdriver::showAllTutorialFinishEffect(*this);
}

// May end in showAllTutorialFinishEffect, which the driver calls back through this scene.
void StreetGameScene::moveProperDistForNormalBattle() {
    tutorialdriver::moveProperDistForNormalBattle(*this);
}

void StreetGameScene::finishTutorialAndExit() {
    tutorialdriver::finishTutorialAndExit(*this);
}

void StreetGameScene::hideTutorialIfNeeded() {
    tutorialdriver::hideTutorial(*this);
}

// The returned opponent is dropped here, because the driver has already stored it in
// tutorialCPUPlayer.
void StreetGameScene::makeCPUPlayerForTutorial() {
    tutorialdriver::makeCPUPlayerForTutorial(*this);
}
