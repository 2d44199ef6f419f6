// The index of opponents by place must choose exactly as walking every fighter does, through
// every kind of change a fighter goes through between two choices: moves small and large,
// deaths and returns, fighters about to die, other grounds, ties, places that are no number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "BattleTestSupport.h"
#include "battle/GameScene.h"
#include "battle/TargetIndex.h"
#include "fighter/GroundInfo.h"
#include "fighter/CrowdBattle.h"

namespace {

class TargetIndexTest : public battletest::BattleWorldTest {
  protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        setUpStrikeWorld();
        scene = battletest::makeEmptyScene();
        ASSERT_TRUE(scene);
    }
    void TearDown() override {
        crowd.clear();
        scene = nullptr;
        BattleWorldTest::TearDown();
    }
    VavareraraRodida* spawn(int team, float x) {
        VavareraraRodida* fighter = battletest::makeSoldier(scene.get(), team, x);
        fighter->curGroundInfo = &floor;
        crowd.emplace_back(fighter);
        return fighter;
    }
    std::vector<VavareraraRodida*> known() const {
        std::vector<VavareraraRodida*> all;
        for (const auto& fighter : crowd)
            all.push_back(fighter.get());
        return all;
    }

    eng::RefPtr<GameScene> scene;
    std::vector<eng::RefPtr<VavareraraRodida>> crowd;
    GroundInfo floor{"floor1", 100};
    GroundInfo roof{"roof", 400};
};

// Places on a coarse grid, so that many fighters share one and ties are common.
float gridPlace(std::mt19937& random) { return static_cast<float>(std::uniform_int_distribution<int>(0, 60)(random) * 25); }

TEST_F(TargetIndexTest, ChoosesAsTheWalkDoesThroughSeededCrowdsAndEveryChange) {
    struct Case {
        unsigned seed;
        int fighters;
        int teams;
    } cases[] = {{1, 5, 2}, {2, 12, 2}, {3, 24, 3}, {4, 40, 2}, {5, 60, 3}, {6, 2, 2}, {7, 33, 4}, {8, 50, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        crowd.clear();
        std::mt19937 random(c.seed);
        for (int i = 0; i < c.fighters; ++i)
            spawn(1 + static_cast<int>(random() % static_cast<unsigned>(c.teams)), gridPlace(random));
        std::vector<VavareraraRodida*> walkOrder = known();
        walkOrder.push_back(walkOrder.front());  // a fighter listed twice
        targeting::TargetIndex index;
        index.open(walkOrder);
        const float weird[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 999998.5f, -0.0f, 1e30f};
        int chosen = 0;
        for (int step = 0; step < 400; ++step) {
            VavareraraRodida* changed = crowd[random() % crowd.size()].get();
            switch (random() % 12) {
                case 0:
                case 1:
                case 2: changed->setPositionX(changed->getPositionX() + static_cast<float>(random() % 21) - 10); break;
                case 3: changed->setPosition(gridPlace(random), 250); break;
                case 4: changed->setPositionY(300); break;  // a jump: no change along x
                case 5: changed->setDead(!changed->getDead()); break;
                case 6: changed->setToBeDead(!changed->getToBeDead()); break;
                case 7: changed->curGroundInfo = changed->curGroundInfo == &floor ? &roof : &floor; break;
                case 8: changed->setPositionX(weird[random() % std::size(weird)]); break;
                case 9: changed->setPositionX(static_cast<float>(random() % 3000)); break;
                default: break;
            }
            VavareraraRodida* chooser = crowd[random() % crowd.size()].get();
            const bool busy = random() % 2 == 0;
            const targeting::Choice walked = targeting::nearestByWalk(walkOrder, chooser, busy);
            const targeting::Choice found = index.nearest(chooser, busy);
            ASSERT_EQ(found.fighter, walked.fighter) << "step " << step;
            if (walked.fighter) {
                EXPECT_EQ(found.score, walked.score) << "step " << step;
                ++chosen;
            }
        }
        EXPECT_GT(chosen, 20) << "the crowd should often have someone to choose";
        index.close();
        for (const auto& fighter : crowd)
            EXPECT_EQ(fighter->getWatcher(), nullptr) << "a closed index watches nobody";
    }
}

TEST_F(TargetIndexTest, OnATieTheFighterMetFirstInTheWalkWins) {
    VavareraraRodida* me = spawn(TeamIdPlayer, 1000);
    VavareraraRodida* right = spawn(TeamIdEnemy, 1100);
    VavareraraRodida* left = spawn(TeamIdEnemy, 900);
    VavareraraRodida* sameAsLeft = spawn(TeamIdEnemy, 900);
    targeting::TargetIndex index;
    index.open({me, sameAsLeft, left, right});
    EXPECT_EQ(index.nearest(me, false).fighter, sameAsLeft);
    index.open({me, right, left, sameAsLeft});
    EXPECT_EQ(index.nearest(me, false).fighter, right);
    // Moving the chooser changes the distances, not who it may choose.
    me->setPositionX(950);
    EXPECT_EQ(index.nearest(me, false).fighter, left);
}

TEST_F(TargetIndexTest, NothingBeyondTheBoundNorOfTheOwnTeamIsChosen) {
    VavareraraRodida* me = spawn(TeamIdPlayer, 0);
    spawn(TeamIdPlayer, 10);
    VavareraraRodida* far = spawn(TeamIdEnemy, 999999);
    targeting::TargetIndex index;
    index.open(known());
    EXPECT_EQ(index.nearest(me, false).fighter, nullptr);
    far->setPositionX(999998);
    EXPECT_EQ(index.nearest(me, false).fighter, far);
    far->curGroundInfo = &roof;  // 10,000 more off the ground
    EXPECT_EQ(index.nearest(me, false).fighter, nullptr);
}

// The scene's frame step opens the index for the fighters' decisions: a crowd fight in a
// debug build checks each of its answers against the walk (the fixture expects no
// disagreement at its end).
TEST(TargetIndexInTheBattleTest, ACrowdFightDecidesThroughTheIndex) {
    crowdbattle::CrowdBattle world;
    GameScene* battle = world.open(40);
    ASSERT_NE(battle, nullptr);
    eng::Director* director = eng::Director::getInstance();
    for (int frame = 0; frame < 300; ++frame)
        director->mainLoop(crowdbattle::CrowdBattle::kFrame);
    EXPECT_EQ(targeting::disagreements(), 0u);
    for (VavareraraRodida* fighter : battle->getPlayersArray())
        EXPECT_EQ(fighter->getWatcher(), nullptr) << "the index is closed between frames";
    world.close();
}

}  // namespace
