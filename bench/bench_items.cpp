// One battle frame's item and fragment step: 100 live props in flight or sliding (each
// testing the fighters near it) and 200 fragments of broken props flying, spinning and
// fading, on a stage with 12 fighters.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/GameItemTestSupport.h"
#include "battle/SceneObject.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"

namespace {

class ItemWorld : public battletest::GameItemTest {
  public:
    void TestBody() override {}
    void open() {
        SetUp();
        makeScene();
        writeBreakableKind("ver20bmbarrel", 120, 160, 10);
        for (int i = 0; i < 12; ++i)
            spawn(i % 2 ? TeamIdEnemy : TeamIdPlayer, 200.0f + 300 * static_cast<float>(i));
        thrower = spawn(TeamIdPlayer, -5000);
        for (int i = 0; i < 100; ++i) {
            GameItem* item = placeProp(R"({"width": 60, "height": 30, "ignoreGravity": true})",
                                       static_cast<float>(i) * 35);
            item->maxFlightDistance = 1e9f;
            item->setPositionY(i % 2 ? 1500 : 140);  // half fly high above the fighters, half slide
            item->setTrigger(i % 2 ? thrower : nullptr);
            props.push_back(item);
        }
        fragmentLayer = eng::Node::create();
        fragmentLayer->retain();
        fragmentLayer->onEnter();
        refillFragments();
    }
    void close() {
        fragmentLayer->onExit();
        fragmentLayer->release();
        props.clear();
        TearDown();
    }
    // Bursts of 10 fragments until 200 fly (each burst also holds its puff).
    void refillFragments() {
        while (fragmentCount() < 200) {
            eng::Node* burst = SceneObject::createFragments(0, eng::Vec2(1000, 400), 0, 115);
            fragmentLayer->addChild(burst, 115);
        }
    }
    std::size_t fragmentCount() const {
        std::size_t n = 0;
        for (eng::Node* burst : fragmentLayer->getChildren())
            n += burst->getChildrenCount();
        return n;
    }
    void keepPropsMoving() {
        for (GameItem* item : props) {
            item->velocity = eng::Vec2(item->getPositionX() > 4000 ? -300.0f : 300.0f, 0);
            item->setneedCheck(true);
        }
    }

    GameScene* battle() { return scene.get(); }

    VavareraraRodida* thrower = nullptr;
    std::vector<GameItem*> props;  // held by the scene's list
    eng::Node* fragmentLayer = nullptr;
};

void BM_ItemAndFragmentStep(benchmark::State& state) {
    ItemWorld world;
    world.open();
    eng::ActionManager* actions = eng::Director::getInstance()->getActionManager();
    const float dt = 1.0f / 60;
    int frame = 0;
    for (auto _ : state) {
        for (GameItem* item : world.battle()->gameItems)
            item->update(dt);
        actions->update(dt);
        if (++frame % 30 == 0) {
            state.PauseTiming();
            world.keepPropsMoving();
            world.refillFragments();
            state.ResumeTiming();
        }
    }
    world.close();
}
BENCHMARK(BM_ItemAndFragmentStep)->Unit(benchmark::kMicrosecond);

}  // namespace
