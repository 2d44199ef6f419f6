/*
 * Checks how the scene picks and finds targets, and how it swaps a fighter for one with another
 * style. The fixture places one fighter of the player's team at x 1000, and spawn() adds others
 * straight into the scene's fighter list, so distances can be read off the numbers. Choosing a
 * target and testing the reach work on that list at once, while the team queries rely on lists
 * that updatePlayersForTeams has to refresh first.
 */
#include <gtest/gtest.h>

#include "BattleTestSupport.h"
#include "battle/GameScene.h"

namespace {

class GameSceneTargetTest : public battletest::BattleWorldTest {
  protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        setUpStrikeWorld();
        scene = battletest::makeEmptyScene();
        ASSERT_TRUE(scene);
        me = spawn(TeamIdPlayer, 1000);
    }
    void TearDown() override {
        scene = nullptr;
        BattleWorldTest::TearDown();
    }
    VavareraraRodida* spawn(int team, float x) {
        VavareraraRodida* fighter = battletest::makeSoldier(scene.get(), team, x);
        // The order in this list matters: between two enemies equally far away, the one added
        // earlier is chosen.
        scene->PlayersArray.pushBack(fighter);
        return fighter;
    }

    eng::RefPtr<GameScene> scene;
    VavareraraRodida* me = nullptr;
};

TEST_F(GameSceneTargetTest, TheNearestEnemyWinsAndTheEarlierOneOnATie) {
    // Both enemies stand 100 away, at 1100 and 900, so only their order can decide.
    VavareraraRodida* first = spawn(TeamIdEnemy, 1100);
    spawn(TeamIdEnemy, 900);
    spawn(TeamIdPlayer, 1010);  // a friend is never a target
    EXPECT_EQ(scene->getBestFTGPlayer(me), first);
}

TEST_F(GameSceneTargetTest, ACurrentTargetStaysUntilABestTwiceAsNearAppears) {
    // A target 400 away is given up only for an enemy nearer than 200, so 250 keeps it and 199
    // replaces it. A target 299 away stays even with another enemy at 10, so a target that is near
    // enough is not given up at all.
    struct Case {
        float targetDistance;
        float bestDistance;
        bool replaced;
    } cases[] = {{400, 250, false}, {400, 199, true}, {299, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetDistance);
        VavareraraRodida* target = spawn(TeamIdEnemy, 1000 + c.targetDistance);
        VavareraraRodida* best = spawn(TeamIdEnemy, 1000 - c.bestDistance);
        me->curTarget = target;
        EXPECT_EQ(scene->getBestFTGPlayer(me), c.replaced ? best : target);
        // Both fighters stay in the list, so they are marked dead to keep them out of the next
        // case's choice.
        target->setDead(true);
        best->setDead(true);
        me->curTarget = nullptr;
    }
}

TEST_F(GameSceneTargetTest, OnlyABossIsChosenWhenMarkedForDismissal) {
    VavareraraRodida* target = spawn(TeamIdEnemy, 1100);
    target->needDismiss = true;
    me->curTarget = target;
    // The mark rules out even the current target, and with no other enemy there the answer is
    // null.
    EXPECT_EQ(scene->getBestFTGPlayer(me), nullptr);
    target->setisBoss(true);
    EXPECT_EQ(scene->getBestFTGPlayer(me), target);
}

TEST_F(GameSceneTargetTest, ATargetInReachIsLookedForAlongTheFacing) {
    spawn(TeamIdEnemy, 900);  // behind a fighter facing right
    me->setdirection(DirectionTypeRight);
    // The reach is signed along the facing. Facing right from 1000, 200 looks up to 1200 and
    // misses the enemy at 900; -100 looks back and just touches it, -99 stops at 901, and 0 finds
    // nobody. Facing left, a positive 100 reaches it.
    EXPECT_FALSE(scene->checkIfThereIsValidTargetWithinRangeOfRole(me, 200));
    EXPECT_TRUE(scene->checkIfThereIsValidTargetWithinRangeOfRole(me, -100));
    EXPECT_FALSE(scene->checkIfThereIsValidTargetWithinRangeOfRole(me, -99));
    EXPECT_FALSE(scene->checkIfThereIsValidTargetWithinRangeOfRole(me, 0));
    me->setdirection(DirectionTypeLeft);
    EXPECT_TRUE(scene->checkIfThereIsValidTargetWithinRangeOfRole(me, 100));
}

TEST_F(GameSceneTargetTest, TeamQueriesReadTheLivingFightersOfTheStep) {
    VavareraraRodida* a = spawn(TeamIdEnemy, 1500);
    VavareraraRodida* b = spawn(TeamIdEnemy, 1900);
    b->setDead(true);
    // The team lists are built here, so this must come after the spawns and the death they should
    // reflect.
    scene->updatePlayersForTeams();
    EXPECT_EQ(scene->getPlayersOfDifferentTeam(me), (std::vector<VavareraraRodida*>{a}));
    // With false as the second argument the dead fighter is listed too, unlike in the query above.
    EXPECT_EQ(scene->getPlayersWithTeamId(TeamIdEnemy, false), (std::vector<VavareraraRodida*>{a, b}));
    EXPECT_EQ(scene->getNearbyPlayers(me), (std::vector<VavareraraRodida*>{a}));
    // The lists are not refreshed after the move, so the distance is taken from the fighter's
    // present position.
    a->setPositionX(1800);
    EXPECT_TRUE(scene->getNearbyPlayers(me).empty());  // 800 away is not within 800
}

TEST_F(GameSceneTargetTest, AFighterThatTakesUpAnotherStyleIsReplacedWhereItStood) {
    VavareraraRodida* enemy = spawn(TeamIdEnemy, 1300);
    enemy->curTarget = me;
    me->curTarget = enemy;
    // This turns the fighter left, away from its enemy at 1300. The new fighter can face left only
    // by taking the direction over, not by looking at its opponent.
    me->fixDirection(false);
    me->setMaxHP(80);
    me->setCurHP(33);
    me->posZ = 4;
    // The second pass replaces the fighter made by the first, so the carried values must survive
    // two changes in a row.
    for (bool hero : {false, true}) {
        SCOPED_TRACE(hero);
        VavareraraRodida* old = me;
        if (hero) scene->mainRolePlayer = old;
        // The record is remembered before the change so that it can be compared by identity, not
        // by content.
        BattleRoleInfo* role = old->theRoleInfo.get();
        VavareraraRodida* made = scene->changeRoleSkillBook(old, "book_fist", hero);
        ASSERT_NE(made, nullptr);
        ASSERT_NE(made, old);
        EXPECT_FLOAT_EQ(made->getPositionX(), 1000);
        EXPECT_FLOAT_EQ(made->curHP, 33);
        EXPECT_FLOAT_EQ(made->getMaxHP(), 80);
        EXPECT_FLOAT_EQ(made->posZ, 4);
        EXPECT_EQ(made->getdirection(), DirectionTypeLeft);
        EXPECT_EQ(made->curTarget, enemy);
        EXPECT_EQ(enemy->curTarget, made) << "its opponent aims at the new fighter";
        EXPECT_EQ(made->delegate, static_cast<PlayerDelegate*>(scene.get()));
        EXPECT_EQ(made->getParent(), scene.get());
        EXPECT_TRUE(old->isRemoved);
        EXPECT_EQ(old->getParent(), nullptr);
        // The old fighter leaves the scene but is kept in the list of dead players, where it can
        // still be looked at after the change.
        EXPECT_TRUE(scene->getdeadPlayersArray().contains(old));
        EXPECT_EQ(scene->PlayersArray.back(), made);
        if (hero) {
            EXPECT_EQ(scene->mainRolePlayer, made);
            EXPECT_TRUE(made->isMainRole);
        } else {
            EXPECT_EQ(made->theRoleInfo.get(), role) << "a computer fighter keeps its role record";
            EXPECT_EQ(made->teamId, TeamIdPlayer);
        }
        me = made;
    }
}

}  // namespace
