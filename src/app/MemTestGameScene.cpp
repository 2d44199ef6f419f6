/*
 * Puts up two picture buttons and swaps the running scene when one is pressed. init builds the
 * menu and binds each item to its callback; each callback first makes the target scene and only
 * then asks the director for a sliding transition. When the target cannot be made, the callback
 * logs it and this scene stays.
 */
#include "app/MemTestGameScene.h"

#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Menu.h"
#include "gm/GameManager.h"
#include "screens/MainScene.h"

eng::Scene* MemTestGameScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (MemTestGameScene* layer = create()) scene->addChild(layer);
    return scene;
}

MemTestGameScene* MemTestGameScene::create() {
    auto* layer = new MemTestGameScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    // The failed layer was never autoreleased, so it is freed by hand.
    delete layer;
    return nullptr;
}

bool MemTestGameScene::init() {
    if (!eng::Layer::init()) return false;
    eng::MenuItemImage* fight = eng::MenuItemImage::create(
        "slideHintArrow.png", "slideHintArrow.png", [this](eng::Ref* sender) { fightSceneBtnCallback(sender); });
    eng::MenuItemImage* hub = eng::MenuItemImage::create(
        "hitPosHint.png", "hitPosHint.png", [this](eng::Ref* sender) { mainSceneBtnCallback(sender); });
    if (fight) fight->setPosition(300, 300);
    if (hub) hub->setPosition(200, 200);
    if (!fight || !hub) eng::log("MemTestGameScene: a button picture is missing; its button is left out");
    menu = eng::Menu::create();
    if (fight) menu->addChild(fight);
    if (hub) menu->addChild(hub);
    // With the menu at the origin, the item positions above count from the layer's own origin.
    menu->setPosition(0, 0);
    addChild(menu, 1);
    return true;
}

void MemTestGameScene::fightSceneBtnCallback(eng::Ref*) {
    PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
    // A missing player record and a stage that cannot be made both end as null here, so the one
    // check below covers both.
    eng::Scene* stage = player ? player->getSceneWithBattleLevelInfo(nullptr) : nullptr;
    if (!stage) {
        eng::log("MemTestGameScene: no battle stage could be made; staying here");
        return;
    }
    eng::Director::getInstance()->replaceScene(eng::TransitionMoveInR::create(kSlideDuration, stage));
}

void MemTestGameScene::mainSceneBtnCallback(eng::Ref*) {
    eng::Scene* hub = MainScene::createScene(false);
    if (!hub) {
        eng::log("MemTestGameScene: the hub could not be made; staying here");
        return;
    }
    eng::Director::getInstance()->replaceScene(eng::TransitionMoveInL::create(kSlideDuration, hub));
}

// Returning true would claim the touch if this were bound as a touch-began handler.
bool MemTestGameScene::Option(eng::Touch*, eng::Event*) {
    eng::log("Down !");
    return true;
}
