// One battle frame on the bamboo forest, the heaviest sample stage (props, stalks,
// foreground bamboo, falling leaves): the hero and N computer fighters fighting by
// themselves, the camera, the scenery fade and the page check running. Nobody can fall, so
// every frame is a frame of the fight. Goals: under 1 ms with 12 fighters, and a cost per
// fighter ("per_fighter", seconds) that stays flat from 4 to 400 fighters: no term grows
// faster than the number of fighters.
//
// And the start of a battle after one was played: the stage made, the intro run and the
// hero and the first wave put on the stage, with whatever the first battle's teardown and
// the cache purges on the way to the hub left behind.
#include <benchmark/benchmark.h>

#include "battle/GameScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "fighter/CrowdBattle.h"

namespace {

void BM_BattleFrameOnTheLargestStage(benchmark::State& state) {
    crowdbattle::CrowdBattle world;
    GameScene* battle = world.open(static_cast<int>(state.range(0)));
    if (!battle) {
        state.SkipWithError("the battle did not start");
        world.close();
        return;
    }
    eng::Director* director = eng::Director::getInstance();
    for (auto _ : state)
        director->mainLoop(crowdbattle::CrowdBattle::kFrame);
    const auto fighters = static_cast<double>(battle->getPlayersArray().size());
    state.counters["fighters"] = fighters;
    state.counters["items"] = static_cast<double>(battle->gameItems.size());
    state.counters["per_fighter"] = benchmark::Counter(
        fighters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    world.close();
    eng::AutoreleasePool::current().clear();
}
BENCHMARK(BM_BattleFrameOnTheLargestStage)
    ->Arg(4)
    ->Arg(8)
    ->Arg(12)
    ->Arg(24)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

void BM_SecondBattleStart(benchmark::State& state) {
    crowdbattle::CrowdBattle world;
    world.start();
    if (!world.enterBattle()) {
        state.SkipWithError("the first battle did not start");
        world.close();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        world.leaveBattle();
        eng::AutoreleasePool::current().clear();
        state.ResumeTiming();
        if (!world.enterBattle()) {
            state.SkipWithError("the next battle did not start");
            break;
        }
    }
    world.close();
    eng::AutoreleasePool::current().clear();
}
BENCHMARK(BM_SecondBattleStart)->Unit(benchmark::kMillisecond);

}  // namespace
