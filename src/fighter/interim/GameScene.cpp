#include "fighter/interim/GameScene.h"

#include "fighter/VavareraraRodida.h"

void GameScene::showHintText(const std::string&, eng::Vec2, bool, int) {}

void GameScene::showComboClickHint(eng::Vec2, bool, float, float, float) {}

void GameScene::showUseComboHint() {
    if (hero) hero->showComboLabel(true, true);
}

void GameScene::pauseScene(bool, bool second) {
    pauseSecondFlag = second;
    if (paused) return;
    paused = true;
    for (VavareraraRodida* fighter : fighters)
        fighter->setTimeScale(0);
}

void GameScene::resumeScene(bool) {
    if (!paused) return;
    paused = false;
    for (VavareraraRodida* fighter : fighters)
        fighter->setTimeScale(1);
}
