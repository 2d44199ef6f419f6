// Saving and restoring a large player record: every style of the sample set at level 9 with
// a full ring of skill exchanges, 500 owned items and a full skill-training log. The save
// runs at every background entry and after every battle.
#include <benchmark/benchmark.h>

#include "data/PlayerInfo.h"
#include "gm/GameManager.h"
#include "support/LargePlayerRecord.h"

namespace {

void BM_SaveLargePlayer(benchmark::State& state) {
    gametest::LargeRecordWorld world;
    world.open();
    PlayerInfo* p = gametest::freshPlayer();
    gametest::fillLargePlayer(p);
    for (auto _ : state)
        p->saveJsonData();
    state.counters["saveBytes"] = static_cast<double>(p->getJsonDataString().size());
    world.close();
}
BENCHMARK(BM_SaveLargePlayer)->Unit(benchmark::kMillisecond);

void BM_RestoreLargePlayer(benchmark::State& state) {
    gametest::LargeRecordWorld world;
    world.open();
    gametest::fillLargePlayer(gametest::freshPlayer());
    for (auto _ : state) {
        state.PauseTiming();
        PlayerInfo* p = gametest::freshPlayer();
        state.ResumeTiming();
        p->loadPlayerCustomJsonData();
        benchmark::DoNotOptimize(p->coin);
    }
    world.close();
}
BENCHMARK(BM_RestoreLargePlayer)->Unit(benchmark::kMillisecond);

}  // namespace
