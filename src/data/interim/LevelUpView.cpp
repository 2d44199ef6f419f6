/*
 * Announces a level and pays its reward: create builds the view, and show plays a sound, then pays
 * through a timer or, without a scene, directly.
 */
#include "data/interim/LevelUpView.h"

#include "audio/SoundManager.h"
#include "data/PlayerInfo.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/NotificationCenter.h"
#include "gm/GameManager.h"

LevelUpView::LevelUpView(int level) : level_(level) {
    // This is posted from the constructor, so observers receive the view before init has run, even
    // if init then fails.
    eng::NotificationCenter::getInstance()->postNotification("_showlevelup_", this);
}

LevelUpView* LevelUpView::create(int level) {
    auto* view = new LevelUpView(level);
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    return eng::autoreleased(view);
}

void LevelUpView::show() {
    SoundManager::sharedManager()->play(22);
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) {
        payReward();
        return;
    }
    scene->addChild(this, 999);
    scheduleOnce([this](float) { payReward(); }, kPopInSeconds, "levelUpPopIn");
}

void LevelUpView::payReward() {
    PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
    if (!player) return;
    // The coins are added before saving so that the saved record includes them.
    player->addCoin(100);
    player->saveJsonData();
}
