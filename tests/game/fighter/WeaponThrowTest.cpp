/*
 * Checks how a fighter takes, throws, drops and replaces weapons, and how a fleeing enemy is
 * counted. Items come from a small item table and are added through the battle of the fixture,
 * which records them, so the tests can look at the items and at the calls the battle received. The
 * fighter keeps a throwing weapon in itemInHand and a melee weapon in equippedWeapon.
 */
#include <gtest/gtest.h>

#include "battle/GameItem.h"
#include "data/BattleRoleInfo.h"
#include "fighter/BoneInfo.h"
#include "fighter/FighterMotionSupport.h"
#include "fighter/GroundInfo.h"
#include "fighter/RoleTask.h"

namespace fightertest {
namespace {

class WeaponThrowTest : public FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        setUpWorld(parseJson(R"({
            "skill_hit": {"type": 1},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
        })"),
                   {{"skill_hit", {0.3f, {}}}, {"skill_ready", {1, {}}}});
        // The throwing weapon is found under this id when a fighter equips with an empty id, so
        // the record must be in place before a test takes one.
        setConfig(4, "itemConfig.json", parseJson(R"({
            "item_throwingWeapon_0001": {"id": "item_throwingWeapon_0001", "category": "weapon",
                                         "type": "throwingWeapon", "lineSpeed": 900, "damage": 2},
            "item_dao": {"id": "item_dao", "category": "weapon", "type": "dao", "curHp": 20}
        })"));
        fighter = soldier();
        fighter->setPosition(500, 200);
    }
    VavareraraRodida* fighter = nullptr;
};

// Taking the dart lowers the stock at once, not when it is thrown. The table gives a speed of 900,
// and facing left turns it into -900. The hit effect is not in the table and is added when the
// weapon is taken.
TEST_F(WeaponThrowTest, TakingAThrowingWeaponSpendsAThrowAndHoldsItInTheLeftHand) {
    fighter->theRoleInfo->throwingWeaponNum = 1;
    fighter->setdirection(DirectionTypeLeft);
    GameItemBase* dart = fighter->equipOneWeapon("");
    ASSERT_NE(dart, nullptr);
    EXPECT_EQ(fighter->itemInHand, dart);
    EXPECT_EQ(dart->id, "item_throwingWeapon_0001");
    EXPECT_EQ(dart->functionalType, ItemFunctionalTypeThrowingWeapon);
    EXPECT_EQ(dart->getAttachedBone(), fighter->leftHandBoneInfo);
    EXPECT_EQ(dart->getTrigger(), fighter);
    EXPECT_EQ(dart->team, fighter->teamId);
    EXPECT_FLOAT_EQ(dart->lineSpeed, -900) << "mirrored with the facing";
    EXPECT_EQ(battle->addedItemRecords.back()["hitEffectAnim"].asString(), "bloodEffect");
    EXPECT_EQ(fighter->theRoleInfo->throwingWeaponNum, 0);

    EXPECT_EQ(fighter->equipOneWeapon(""), nullptr) << "one item in hand at most";
    EXPECT_EQ(fighter->theRoleInfo->throwingWeaponNum, 0);

    // An unknown item id gives null and a log line that names the id.
    EXPECT_EQ(fighter->holdItemOnBoneWithConstId("item_nowhere", fighter->leftHandBoneInfo), nullptr);
    EXPECT_TRUE(loggedLineContaining("item_nowhere"));
}

// The dart already in hand is the first throw, so three throws end with three added items and not
// four. Each is 400 faster than the one before: 900, 1300 and 1700. They are off the hand bone
// afterwards, and the hand is empty.
TEST_F(WeaponThrowTest, SeveralThrowsSpeedUpOneAfterAnother) {
    fighter->theRoleInfo->throwingWeaponNum = 5;
    fighter->equipOneWeapon("");
    fighter->throwItemInHandMultiTimes(3);
    ASSERT_EQ(battle->addedItems.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(battle->addedItems[i]->velocity.x, 900 + 400 * static_cast<float>(i));
        EXPECT_EQ(battle->addedItems[i]->getAttachedBone(), nullptr);
        EXPECT_EQ(battle->addedItems[i]->getLocalZOrder(), 111);
    }
    EXPECT_EQ(fighter->itemInHand, nullptr);
}

// Fleeing already lowers the number of enemies on the field from 3 to 2 and reports the kill, so
// the later death must change neither.
TEST_F(WeaponThrowTest, AFighterThatFleesAndThenDiesIsCountedOnce) {
    level.enemiesOnFieldNum = 3;
    fighter->fleeFromBattle();
    EXPECT_EQ(level.enemiesOnFieldNum, 2);
    EXPECT_EQ(battle->count("hasKilledOneEnemy"), 1);
    ASSERT_EQ(fighter->roleTasks.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<RoleTaskMoveToPos*>(fighter->roleTasks.at(0))->targetPos.x, 3500)
        << "no target: to the right";
    fighter->setCurHP(0);
    EXPECT_EQ(level.enemiesOnFieldNum, 2) << "the death of a runaway is not counted again";
    EXPECT_EQ(battle->count("hasKilledOneEnemy"), 1);
    // The queue is not emptied here: the flight task survives the clearing that removes other
    // tasks.
    fighter->removeAllTasks();
    EXPECT_EQ(fighter->roleTasks.size(), 1u) << "a hit does not cancel the flight";
}

// The weapon takes its x from the fighter but its y from the ground, so it lies at 130 although
// the fighter stands at 200. A drop wears a durability of 10 down to 7 but never leaves less than
// 1, so 0.5 is even raised to 1.
TEST_F(WeaponThrowTest, ADroppedWeaponLiesOnTheGroundLineWithItsDurabilityWorn) {
    GroundInfo ground("floor1", 130);
    fighter->curGroundInfo = &ground;
    eng::RefPtr<GameItemBase> dao(GameItem::createWithItemId("item_dao"));
    dao->release();
    dao->setVisible(false);
    // While pickUpWeapon is locked the drop does not show the weapon, so it stays hidden as set
    // above.
    fighter->dropOneWeaponOnGround(dao.get());
    EXPECT_FALSE(dao->isVisible()) << "picking weapons up is locked";

    player()->setFeatureUnlockValue("pickUpWeapon", true);
    struct Case {
        float durability;
        float kept;
    };
    for (const Case& c : {Case{10, 7}, Case{1, 1}, Case{0.5f, 1}}) {
        // The drop writes the worn value back into the item, so each case has to set its own
        // starting value.
        dao->curHp = c.durability;
        fighter->dropOneWeaponOnGround(dao.get());
        EXPECT_FLOAT_EQ(dao->curHp, c.kept);
    }
    EXPECT_TRUE(dao->isVisible());
    EXPECT_FLOAT_EQ(dao->getPositionX(), 500);
    EXPECT_FLOAT_EQ(dao->getPositionY(), 130);
    EXPECT_EQ(dao->getTrigger(), fighter);
    EXPECT_GT(dao->getNumberOfRunningActions(), 0u) << "it removes itself after its time";

    GameItemBase* fresh = fighter->dropOneWeaponOnGround(std::string("item_dao"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_FLOAT_EQ(fresh->getPositionY(), 130);
    EXPECT_EQ(fighter->dropOneWeaponOnGround(std::string("item_none")), nullptr);
}

TEST_F(WeaponThrowTest, AReplacedMeleeWeaponLeavesTheScene) {
    GameItemBase* old = battle->addGameItemWithJsonData(parseJson(R"({"id": "item_dao"})"));
    // Replacing takes the old weapon out of the scene, which may hold the last other reference to
    // it. This one keeps it alive so that its parent can still be read.
    eng::RefPtr<GameItemBase> keep(old);
    fighter->equippedWeapon = old;
    GameItemBase* next = battle->addGameItemWithJsonData(parseJson(R"({"id": "item_dao2"})"));
    fighter->replaceEquippedMeleeWeaponWithItem(next);
    EXPECT_EQ(fighter->equippedWeapon, next);
    EXPECT_EQ(old->getParent(), nullptr);
    fighter->equippedWeapon = nullptr;
}

}  // namespace
}  // namespace fightertest
