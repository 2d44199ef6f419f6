/*
 * Prepares the tutorial level and moves to its battle scene. The level must be made current and
 * the tutorial data set before the scene is requested; a missing player, level or scene leaves the
 * present screen running.
 */
#include "menus/interim/MenuBattleEntry.h"

#include "data/PlayerInfo.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/scene/Scene.h"
#include "gm/GameManager.h"

namespace menusinterim {

void enterTutorialBattle(const std::string& skillBookId, const std::string& packId) {
    PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
    if (!player) return;
    if (!player->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_tutorial_0001", "")) return;
    player->initTutorialInfoArray(packId, skillBookId);
    eng::Scene* scene = player->getSceneWithBattleLevelInfo(nullptr);
    if (!scene) return;
    eng::Director::getInstance()->replaceScene(eng::TransitionMoveInR::create(0.5f, scene));
}

}  // namespace menusinterim
