// Saving and restoring a large player record: every style of the sample set at level 9 with
// a full ring of skill exchanges, 500 owned items and a full skill-training log. The save
// runs at every background entry and after every battle.
// Goal: a save costs the game loop under 2 ms; the cipher, the write and the flush happen
// on the file-write queue's worker (BM_SaveLargePlayerWritten measures them too).
#include <benchmark/benchmark.h>

#include "SettleFreedMemory.h"
#include "data/PlayerInfo.h"
#include "engine/services/FileWriteQueue.h"
#include "gm/GameManager.h"
#include "gm/LastingTexts.h"
#include "support/LargePlayerRecord.h"

namespace {

using eng::FileWriteQueue;

// What the game loop spends: the save's text, handed to the queue. The queued write is
// made outside the timing, as the worker would make it.
void BM_SaveLargePlayer(benchmark::State& state) {
    gametest::LargeRecordWorld world;
    world.open();
    PlayerInfo* p = gametest::freshPlayer();
    gametest::fillLargePlayer(p);
    FileWriteQueue::shared().setMode(FileWriteQueue::Mode::Manual);
    for (auto _ : state) {
        p->saveJsonData();
        state.PauseTiming();
        FileWriteQueue::shared().drain();
        state.ResumeTiming();
    }
    FileWriteQueue::shared().setMode(FileWriteQueue::Mode::Immediate);
    state.counters["saveBytes"] = static_cast<double>(p->getJsonDataString().size());
    world.close();
}
BENCHMARK(BM_SaveLargePlayer)->Unit(benchmark::kMillisecond);

// The whole save, written before it returns: text, cipher, Base64, write and flush.
void BM_SaveLargePlayerWritten(benchmark::State& state) {
    gametest::LargeRecordWorld world;
    world.open();
    PlayerInfo* p = gametest::freshPlayer();
    gametest::fillLargePlayer(p);
    for (auto _ : state)
        p->saveJsonData();
    world.close();
}
BENCHMARK(BM_SaveLargePlayerWritten)->Unit(benchmark::kMillisecond);

void BM_RestoreLargePlayer(benchmark::State& state) {
    gametest::LargeRecordWorld world;
    world.open();
    gametest::fillLargePlayer(gametest::freshPlayer());
    for (auto _ : state) {
        state.PauseTiming();
        PlayerInfo* p = gametest::freshPlayer();  // frees the one restored before
        settleFreedMemory();
        state.ResumeTiming();
        p->loadPlayerCustomJsonData();
        benchmark::DoNotOptimize(p->coin);
    }
    state.counters["lasting_texts"] = static_cast<double>(GM::LastingTexts::shared().keptTexts());
    state.counters["lasting_text_bytes"] = static_cast<double>(GM::LastingTexts::shared().keptBytes());
    world.close();
}
BENCHMARK(BM_RestoreLargePlayer)->Unit(benchmark::kMillisecond);

}  // namespace
