/*
 * Strips the street stage down to a plain backdrop with one showcase fighter. The constructor sets
 * shared ground heights and pauses the fighters' AI before loadLevelData runs, which then hides
 * the props, swaps the background and places the fighter at the new height.
 */
#include "battle/stages/RecordVideoScene.h"

#include "battle/BattleContext.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"

namespace {

constexpr int kFighterDepth = 112;
constexpr float kShowcaseHp = 999;
const eng::Size kFullFrame(2048, 1536);

}  // namespace

eng::Scene* RecordVideoScene::createScene(Json::Value& config) {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    // A stage that cannot be made leaves an empty scene; null is returned only when the scene
    // itself fails.
    if (RecordVideoScene* stage = create(config)) scene->addChild(stage);
    return scene;
}

RecordVideoScene* RecordVideoScene::create(Json::Value& config) {
    return createStage<RecordVideoScene>(config);
}

RecordVideoScene::RecordVideoScene() {
    GM::RolesPosY = 800;
    GM::defaultGroundY = 690;
    if (PlayerInfo* p = battlecontext::player()) p->isDebugMode = false;
    GM::GameManager::sharedManager()->m_bRoleAIPaused = true;
}

void RecordVideoScene::loadLevelData() {
    StreetGameScene::loadLevelData();
    battleStarted = true;
    if (!baseLayer) return;
    for (eng::Node* child : baseLayer->getChildren()) {
        const eng::Size size = child->getContentSize();
        // Only children of exactly 2048 x 1536 stay visible. The showcase joins the layer after
        // this loop, so it is not hidden with the rest.
        if (size.width != kFullFrame.width || size.height != kFullFrame.height) child->setVisible(false);
    }
    for (eng::Node* tile : backgroundTiles)
        if (auto* sprite = dynamic_cast<eng::Sprite*>(tile)) sprite->setTexture("videoBG.png");

    VavareraraRodida* showcase = VavareraraRodida::createWithRoleId("role_loading_scene", true, nullptr, 1);
    if (!showcase) {
        eng::log("RecordVideoScene: the showcase fighter \"role_loading_scene\" could not be made");
        return;
    }
    showcase->teamId = 2;
    showcase->setPosition(1024, GM::RolesPosY);
    showcase->setDelegate(this);
    showcase->prepareForFTG(false);
    baseLayer->addChild(showcase, kFighterDepth);
    // The hero comes with the battle start; until then the showcase faces left.
    const float heroX = mainRolePlayer ? mainRolePlayer->getPositionX() : 0;
    // True turns the fighter right. Without a hero, heroX is 0 and 1024 < 0 is false; a hero at
    // 1500 would make it true.
    showcase->fixDirection(showcase->getPositionX() < heroX);
    PlayersArray.pushBack(showcase);
    setAimPlayer(showcase);
    showcase->setMaxHP(kShowcaseHp);
    showcase->setCurHP(kShowcaseHp);
}
