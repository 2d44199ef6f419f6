/*
 * Lets a lost battle go on: each continue operation changes the hero or the level's clock, then
 * clears the battle result and resumes the scene. The player record and its level may be absent,
 * in which case their part is skipped.
 */
#include "data/interim/BattleSceneHooks.h"

#include "data/PlayerInfo.h"
#include "fighter/VavareraraRodida.h"
#include "fighter/interim/GameScene.h"
#include "gm/GameManager.h"

namespace {

PlayerInfo* player() {
    return GM::GameManager::sharedManager()->m_pPlayerInfo;
}

// Callers must have checked the scene. The result is cleared before resuming, so the battle does
// not restart with the old outcome.
void continueGame(GameScene* scene) {
    if (BattleLevelInfo* level = player() ? player()->curBattleLevelInfo : nullptr) level->battleResult = 0;
    scene->resumeScene(false);
}

}  // namespace

namespace battlehooks {

VavareraraRodida* heroOf(GameScene* scene) {
    return scene ? scene->hero : nullptr;
}

float elapsedBattleTime(GameScene*) {
    BattleLevelInfo* level = player() ? player()->curBattleLevelInfo : nullptr;
    return level ? level->elapsedBattleTime : 0;
}

void reviveTheMainRole(GameScene* scene) {
    if (!scene) return;
    if (VavareraraRodida* hero = scene->hero) {
        hero->setCurHP(hero->getMaxHP() / 2);
        hero->setDead(false);
        hero->setToBeDead(false);
    }
    continueGame(scene);
}

void addExtraBattleTime(GameScene* scene) {
    if (!scene) return;
    PlayerInfo* p = player();
    // Time is returned by lowering the elapsed count: 60 elapsed with a value of 20 becomes 40.
    if (p && p->curBattleLevelInfo) p->curBattleLevelInfo->elapsedBattleTime -= p->getExtraBattleTimeValue();
    continueGame(scene);
}

}  // namespace battlehooks
