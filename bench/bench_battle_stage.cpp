// One battle frame on the bamboo forest, the heaviest sample stage (props, stalks,
// foreground bamboo, falling leaves): the hero and N computer fighters fighting by
// themselves, the camera, the scenery fade and the page check running. Nobody can fall, so
// every frame is a frame of the fight. Goal: under 1 ms with 12 fighters, and no growth
// worse than linear in the number of fighters.
#include <benchmark/benchmark.h>

#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/services/FileUtils.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"
#include "gm/UI.h"
#include "support/GameTestSupport.h"

namespace {

class StageWorld : public gametest::GameTest {
  public:
    void TestBody() override {}
    GameScene* open(int fighters) {
        SetUp();
        eng::FileUtils::getInstance()->setResourceRoot(INKFIST_RES_DIR);
        GM::GameManager* gm = GM::GameManager::sharedManager();
        for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12})
            gm->loadConstData(type);
        gm->initPlayerInfo(nullptr);
        PlayerInfo* player = gm->m_pPlayerInfo;
        player->loadConstJsonData();
        player->loadPlayerCustomJsonData();
        player->curTutorialId.clear();
        GM::AtkMode = GM::HandleModeAuto;
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(2048.0f, GM::UI::getDeviceHeight()));
        director->setDesignResolutionSize(2048.0f, GM::UI::getDeviceHeight(),
                                          eng::ResolutionPolicy::SHOW_ALL);

        BattleLevelInfo* level = player->getOneBattleLevelInfo("mapLevel_0001");
        level->sceneId = "bambooForest";
        player->curBattleLevelInfo = level;
        director->runWithScene(player->getSceneWithBattleLevelInfo(level));
        GameScene* battle = nullptr;
        for (int i = 0; i < 600 && !(battle && battle->battleStarted); ++i) {
            director->mainLoop(1.0f / 60);
            battle = player->curGameScene;
        }
        if (!battle || !battle->mainRolePlayer) return nullptr;
        // The level's first wave comes, then more soldiers up to the count.
        for (int i = 0; i < 120; ++i)
            director->mainLoop(1.0f / 60);
        while (static_cast<int>(battle->getPlayersArray().size()) < fighters + 1) {
            level->startBattle();
            const std::size_t before = battle->getPlayersArray().size();
            battle->makeCPUPlayer(nullptr);
            if (battle->getPlayersArray().size() == before) break;
        }
        while (level->getOneNewSoldierRoleInfo()) {
            // Nobody else comes: the fight stays at its count.
        }
        for (VavareraraRodida* fighter : battle->getPlayersArray()) {
            fighter->setMaxHP(1e9f);
            fighter->setCurHP(1e9f);
        }
        for (int i = 0; i < 300; ++i)  // everyone has come and is fighting
            director->mainLoop(1.0f / 60);
        return battle;
    }
    void close() { TearDown(); }
};

void BM_BattleFrameOnTheLargestStage(benchmark::State& state) {
    StageWorld world;
    GameScene* battle = world.open(static_cast<int>(state.range(0)));
    if (!battle) {
        state.SkipWithError("the battle did not start");
        world.close();
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state)
        director->mainLoop(1.0f / 60);
    state.counters["fighters"] = static_cast<double>(battle->getPlayersArray().size());
    state.counters["items"] = static_cast<double>(battle->gameItems.size());
    world.close();
    eng::AutoreleasePool::current().clear();
}
BENCHMARK(BM_BattleFrameOnTheLargestStage)->Arg(4)->Arg(8)->Arg(12)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace
