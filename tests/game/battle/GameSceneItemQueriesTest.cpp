// The scene's prop queries see the same props: its own and those it borrows (a stage's set
// pieces, a test's stands), whichever query asks.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/GameItemTestSupport.h"

namespace battletest {
namespace {

// Each test starts with a new scene. Props are offered to it in one of two ways, and the queries
// must not tell them apart.
class GameSceneItemQueriesTest : public GameItemTest {
  protected:
    void SetUp() override {
        GameItemTest::SetUp();
        makeScene();
    }
    // Emptied before the scene and the kept props go, so that the borrowed list does not outlast
    // what it points to.
    void TearDown() override {
        scene->items.clear();
        GameItemTest::TearDown();
    }
    // A prop the scene holds, or one it only borrows.
    GameItem* offer(const std::string& json, float x, bool borrowed) {
        eng::RefPtr<GameItem> item = fromRecord(json);
        kept.push_back(item);
        // Set here for both kinds, because a borrowed prop does not pass through addGameItem.
        item->battleScene = scene.get();
        item->setPosition(x, 200);
        scene->getbaseLayer()->addChild(item.get());
        if (borrowed)
            scene->items.push_back(item.get());
        else
            scene->addGameItem(item.get());
        return item.get();
    }
    template <typename List, typename T>
    static bool holds(const List& list, T* entry) {
        return std::find(list.begin(), list.end(), entry) != list.end();
    }
    // Holds a reference to every offered prop until the fixture goes, which a borrowed one needs.
    std::vector<eng::RefPtr<GameItem>> kept;
};

TEST_F(GameSceneItemQueriesTest, OwnAndBorrowedPropsAreSeenByEveryQuery) {
    for (const bool borrowed : {false, true}) {
        SCOPED_TRACE(borrowed ? "borrowed" : "own");
        VavareraraRodida* fighter = spawn(TeamIdPlayer, 1000);
        GameItem* dart = offer(R"({"width": 40, "height": 10})", 1300, borrowed);
        dart->functionalType = ItemFunctionalTypeThrowingWeapon;
        dart->velocity = eng::Vec2(-250, 0);
        GameItem* post = offer(R"({"width": 60, "height": 300, "canBeAttachedTo": true})", 1100, borrowed);

        EXPECT_TRUE(holds(scene->getItemOfFuncTypeNearRole(fighter, ItemFunctionalTypeThrowingWeapon, 400), dart));
        // The dart is 300 away (1300 - 1000) and closes in at 250 a second: 300 / 250 = 1.2
        // seconds.
        EXPECT_FLOAT_EQ(scene->checkIfThereIsThrowingWeaponThreat(fighter, 400), 1.2f);
        EXPECT_TRUE(holds(scene->getNearbyGameItems(fighter), post));
        Json::Value query(Json::objectValue);
        query["canBeAttachedTo"] = true;
        // The post at 1100 stands 200 from the dart at 1300, inside the range of 300.
        EXPECT_TRUE(holds(scene->getItemOfAttriDictNearItem(dart, 300, query), post));

        // Both lists are cleared whichever was used, so the second pass meets only its own props.
        scene->items.clear();
        scene->removeGameItem(dart);
        scene->removeGameItem(post);
        EXPECT_FLOAT_EQ(scene->checkIfThereIsThrowingWeaponThreat(fighter, 400), 0) << "gone from both lists";
    }
}

}  // namespace
}  // namespace battletest
