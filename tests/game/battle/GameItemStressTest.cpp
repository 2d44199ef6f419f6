#include <gtest/gtest.h>

#include <vector>

#include "battle/GameItemTestSupport.h"

namespace battletest {
namespace {

// A prop that, in its own frame step, removes the next prop of the scene's list (and then
// steps as any prop): props removing one another while the scene walks them.
class RemovingItem : public GameItem {
  public:
    static RemovingItem* make(const Json::Value& record) {
        auto* item = new RemovingItem();
        item->initWithJsonData(record);
        return item;
    }
    void update(float dt) override {
        if (victim && !hasLeftBattle()) {
            victim->removeSelf();
            victim = nullptr;
        }
        GameItem::update(dt);
    }
    GameItem* victim = nullptr;  // not owned: removed once
};

using GameItemStressTest = GameItemTest;

TEST_F(GameItemStressTest, ManyPropsBreakAndRemoveOneAnotherInOneFrame) {
    makeScene();
    writeBreakableKind("ver20bmbarrel", 80, 100, 3);
    writeBreakableKind("jdtable1", 200, 100, 3);
    writeFragmentPuff();
    VavareraraRodida* kicker = spawn(TeamIdPlayer, 0);
    VavareraraRodida* target = spawn(TeamIdEnemy, 3000);

    std::vector<GameItem*> all;
    for (int i = 0; i < 60; ++i) {
        // Barrels kicked along the ground break in their next step.
        GameItem* barrel = placeProp(R"({"category": "ver20bmbarrel"})", 100.0f + 30 * static_cast<float>(i));
        barrel->forceSpeed(kicker, eng::Vec2(200, 0));
        all.push_back(barrel);
    }
    for (int i = 0; i < 40; ++i) {
        RemovingItem* remover = RemovingItem::make(parseJson(R"({"width": 40, "height": 40})"));
        scene->getbaseLayer()->addChild(remover, 110);
        scene->registerGameItem(remover, 110);
        remover->release();
        remover->setPosition(2000.0f + 10 * static_cast<float>(i), 135);
        all.push_back(remover);
    }
    // Every other remover takes away the remover after it, the rest a barrel that also
    // breaks itself in the same frame; the last takes itself away.
    for (std::size_t i = 60; i < all.size(); ++i) {
        auto* remover = static_cast<RemovingItem*>(all[i]);
        remover->victim = i + 1 == all.size() ? remover : i % 2 == 0 ? all[i + 1] : all[i - 60];
    }
    // Tables holding registered props break those props when kicked.
    for (int i = 0; i < 10; ++i) {
        GameItem* table = placeProp(R"({"category": "jdtable1"})", 4000.0f + 300 * static_cast<float>(i));
        std::vector<GameItem*> held{all[static_cast<std::size_t>(i)], all[static_cast<std::size_t>(60 + i)]};
        table->setContentItems(held);
        table->forceSpeed(kicker, eng::Vec2(300, 0));
    }
    // Darts that expire in this frame, and others that strike the target and fade.
    for (int i = 0; i < 20; ++i) {
        GameItem* dart = placeProp(R"({"width": 40, "height": 10, "damage": 1, "ignoreGravity": true})", 0);
        dart->setPosition(target->getPosition() + eng::Vec2(-5, 60));
        dart->velocity = eng::Vec2(300, 0);
        dart->setTrigger(kicker);
        dart->lifeTime = i % 2 ? kFrame / 2 : 0;
    }

    scene->update(kFrame);
    scene->update(kFrame);
    runFrames(90);
    scene->update(kFrame);
    for (GameItem* item : scene->gameItems)
        EXPECT_FALSE(item->hasLeftBattle()) << "a prop that left is not in the list";
    EXPECT_LT(scene->gameItems.size(), 100u);
}

}  // namespace
}  // namespace battletest
