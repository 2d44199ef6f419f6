// The record knows its battle scene only by name; the battle layer says how a fighter sees it.
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "fighter/PlayerDelegate.h"
#include "gm/GameManager.h"

namespace {
PlayerDelegate* (*gLookup)(GameScene*) = nullptr;
}

void setRunningBattleLookup(PlayerDelegate* (*lookup)(GameScene* scene)) {
    gLookup = lookup;
}

PlayerDelegate* runningBattle() {
    GM::GameManager* gm = GM::GameManager::sharedManager();
    PlayerInfo* p = gm ? gm->m_pPlayerInfo : nullptr;
    GameScene* scene = p ? p->curGameScene : nullptr;
    if (!scene) return nullptr;
    if (!gLookup) {
        static bool told = false;
        if (!told) eng::log("a battle scene runs but no battle layer says how its fighters see it");
        told = true;
        return nullptr;
    }
    return gLookup(scene);
}
