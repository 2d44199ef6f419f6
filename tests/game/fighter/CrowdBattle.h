// A battle on the bamboo forest, the heaviest built stage (props, stalks, foreground
// bamboo, falling leaves), entered through the player record's scene factory on the built
// resources: the hero and a crowd of computer fighters fighting by themselves at fixed
// 1/60 s frames, with the fixture's seeded random source. Nobody can fall, so every frame
// is a frame of the fight. The benchmarks and the fight's digest test share it.
#pragma once

#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"
#include "gm/UI.h"
#include "support/GameTestSupport.h"

namespace crowdbattle {

class CrowdBattle : public gametest::GameTest {
  public:
    static constexpr float kFrame = 1.0f / 60;

    void TestBody() override {}

    // The game as it starts on the built resources, with the battle tutorial behind it.
    void start() {
        SetUp();
        loadSampleGame();
        PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
        player->curTutorialId.clear();
        GM::AtkMode = GM::HandleModeAuto;
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(2048.0f, GM::UI::getDeviceHeight()));
        director->setDesignResolutionSize(2048.0f, GM::UI::getDeviceHeight(),
                                          eng::ResolutionPolicy::SHOW_ALL);
        level = player->getOneBattleLevelInfo("mapLevel_0001");
        level->sceneId = "bambooForest";
        player->curBattleLevelInfo = level;
    }

    // The level's stage shown, run until its battle has started; nullptr when it does not.
    GameScene* enterBattle() {
        PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
        eng::Director* director = eng::Director::getInstance();
        eng::Scene* scene = player->getSceneWithBattleLevelInfo(level);
        if (!scene) return nullptr;
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        GameScene* battle = nullptr;
        for (int i = 0; i < 600 && !(battle && battle->battleStarted); ++i) {
            director->mainLoop(kFrame);
            battle = player->curGameScene;
        }
        return battle && battle->battleStarted && battle->mainRolePlayer ? battle : nullptr;
    }

    // The level's first wave comes, then more soldiers up to the count; nobody else comes,
    // nobody falls, and the crowd fights for a while.
    void fillWith(GameScene* battle, int fighters) {
        eng::Director* director = eng::Director::getInstance();
        for (int i = 0; i < 120; ++i)
            director->mainLoop(kFrame);
        while (static_cast<int>(battle->getPlayersArray().size()) < fighters + 1) {
            level->startBattle();
            const std::size_t before = battle->getPlayersArray().size();
            battle->makeCPUPlayer(nullptr);
            if (battle->getPlayersArray().size() == before) break;
        }
        while (level->getOneNewSoldierRoleInfo()) {
        }
        for (VavareraraRodida* fighter : battle->getPlayersArray()) {
            fighter->setMaxHP(1e9f);
            fighter->setCurHP(1e9f);
        }
        for (int i = 0; i < 300; ++i)
            director->mainLoop(kFrame);
    }

    GameScene* open(int fighters) {
        start();
        GameScene* battle = enterBattle();
        if (battle) fillWith(battle, fighters);
        return battle;
    }

    // The battle scene goes (its destructor saves and purges the caches), and the engine's
    // caches are purged once more on the way to the hub, as the over scene does.
    void leaveBattle() {
        eng::Director* director = eng::Director::getInstance();
        director->replaceScene(eng::Scene::create());
        director->mainLoop(kFrame);
        director->mainLoop(kFrame);
        director->purgeCachedData();
    }

    void close() {
        PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
        if (player) player->curBattleLevelInfo = nullptr;
        TearDown();
    }

    BattleLevelInfo* level = nullptr;
};

}  // namespace crowdbattle
