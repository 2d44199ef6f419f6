// One engine frame with a busy scene: 2,000 nodes, each running a sequence of interval
// actions and a frame step, plus 100 keyed timers. Goal: under 0.25 ms per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

class Walker : public eng::Node {
  public:
    static Walker* create() { return eng::autoreleased(new Walker()); }
    void update(float dt) override { travelled += dt; }
    float travelled = 0;
};

void BM_EngineFrame(benchmark::State& state) {
    eng::Director::resetInstance();
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < 2000; ++i) {
        auto* node = Walker::create();
        scene->addChild(node);
        node->scheduleUpdate();
        node->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveBy::create(0.5f, {10, 0}), eng::ScaleTo::create(0.3f, 1.2f),
                                  eng::FadeTo::create(0.2f, 100), eng::MoveBy::create(0.5f, {-10, 0}),
                                  eng::ScaleTo::create(0.3f, 1.0f), eng::FadeTo::create(0.2f, 255))));
    }
    int fired = 0;
    for (int i = 0; i < 100; ++i) {
        scene->schedule([&fired](float) { ++fired; }, 0.01f * static_cast<float>(1 + i % 10),
                        "timer" + std::to_string(i));
    }
    director->mainLoop(1.0f / 60);  // settle: the actions take their first step

    for (auto _ : state)
        director->mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(fired);

    eng::Director::resetInstance();
    eng::AutoreleasePool::current().clear();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
