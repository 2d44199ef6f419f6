/*
 * Acts once on a battle scene, by a throw, a kick or an item attack, and then steps the scene to
 * see what follows. The fixture makes the scene and then writes the weapon's configuration, the
 * pictures and the breakable kinds, all of which must be there before a weapon is equipped or a
 * prop placed. Fighters and props share that scene: its update carries the items along and settles
 * their hits, and its gameItems list shows whether an item is still in play. Loops over update
 * have a frame limit, so a missing hit fails a check instead of hanging.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/GameItemTestSupport.h"
#include "data/BattleLevelInfo.h"
#include "data/BattleRoleInfo.h"
#include "engine/scene/Sprite.h"
#include "fighter/RoleTask.h"

namespace battletest {
namespace {

// A stage with props: a soldier throws its dart into the hero and flees, a kicked table
// breaks with the steamers it holds, a sword lies for the taking.
class ThrowOnStageTest : public GameItemTest {
  protected:
    void SetUp() override {
        GameItemTest::SetUp();
        makeScene();
        setConfig(4, "itemConfig.json", parseJson(R"({
            "item_throwingWeapon_0001": {"id": "item_throwingWeapon_0001", "category": "weapon",
                                         "type": "throwingWeapon", "lineSpeed": 900, "damage": 2, "ignoreGravity": true,
                                         "texFileName": "dart.png", "texFilePath": "weapon/"}
        })"));
        writeResPicture("items/weapon/dart.png", 80, 20);
        writeBreakableKind("jdtable1", 260, 120, 4);
        writeBreakableKind("jdsteamer1", 140, 90, 3);
        writeFragmentPuff();
    }
    // Compares pointers and never looks into the item, so it can be asked about one that has
    // already broken.
    bool registered(GameItem* item) const {
        return std::find(scene->gameItems.begin(), scene->gameItems.end(), item) != scene->gameItems.end();
    }
};

TEST_F(ThrowOnStageTest, ASoldierThrowsItsLastDartIntoTheHeroAndFleesCountedOnce) {
    VavareraraRodida* heroFighter = spawn(TeamIdPlayer, 900);
    VavareraraRodida* soldier = spawn(TeamIdEnemy, 300);
    soldier->curTarget = heroFighter;
    soldier->theRoleInfo->throwingWeaponNum = 1;
    soldier->theRoleInfo->fleeAfterThrowWeapon = true;
    // Set by hand to one, so that counting the soldier out twice would show as -1.
    level.enemiesOnFieldNum = 1;
    soldier->setdirection(DirectionTypeRight);

    GameItem* dart = static_cast<GameItem*>(soldier->equipOneWeapon(""));
    ASSERT_NE(dart, nullptr);
    ASSERT_TRUE(registered(dart));
    // Keeps the dart alive for the checks after its hit, when the scene may have dropped it.
    eng::RefPtr<GameItem> keep(dart);
    scene->update(kFrame);
    EXPECT_FLOAT_EQ(dart->getPositionX(), soldier->leftHandBoneInfo->getWorldPosition().x)
        << "held in the hand";

    const float hp = heroFighter->curHP;
    soldier->throwItemInHand();
    EXPECT_EQ(soldier->itemInHand, nullptr);
    EXPECT_EQ(level.enemiesOnFieldNum, 0) << "the soldier flees at once";
    ASSERT_FALSE(soldier->roleTasks.empty());

    // Puts the dart level with a body bone, so the hit does not depend on how high the hand was.
    dart->setPositionY(heroFighter->getOneBoneInfoWithName("body4")->getWorldPosition().y);
    // At speed 900 the 600 between the fighters takes about 40 frames, well within the limit.
    for (int i = 0; i < 60 && dart->getneedCheck(); ++i)
        scene->update(kFrame);
    EXPECT_LT(heroFighter->curHP, hp) << "the dart struck the hero";
    EXPECT_EQ(dart->hitFighters.count(heroFighter->roleInstanceName), 1u);

    // The soldier was counted out when he fled, so his death must leave the count at 0.
    soldier->setCurHP(0);
    EXPECT_EQ(level.enemiesOnFieldNum, 0);
}

TEST_F(ThrowOnStageTest, AKickedTableBreaksWithTheSteamersItHolds) {
    VavareraraRodida* kicker = spawn(TeamIdPlayer, 100);
    GameItem* table = placeProp(R"({"category": "jdtable1"})", 600);
    GameItem* steamer = placeProp(R"({"category": "jdsteamer1"})", 600, 235);
    steamer->addContainerItems(46, scene->getbaseLayer());
    table->setContentItems({steamer});
    eng::Node* base = scene->getbaseLayer();
    const std::size_t before = base->getChildrenCount();

    // The held steamer breaks within this call, before any frame; the table lasts until it lands.
    table->forceSpeed(kicker, eng::Vec2(300, 600));
    EXPECT_FALSE(registered(steamer)) << "the held steamer broke";
    EXPECT_GT(base->getChildrenCount(), before) << "its fragment burst joined the stage";
    for (int i = 0; i < 120 && registered(table); ++i)
        scene->update(kFrame);
    EXPECT_FALSE(registered(table)) << "the table broke when it landed";
}

TEST_F(ThrowOnStageTest, AnItemAttackWalksToTheItemAndSwings) {
    VavareraraRodida* heroFighter = spawn(TeamIdPlayer, 500);
    VavareraraRodida* target = spawn(TeamIdEnemy, 1200);
    heroFighter->curTarget = target;
    GameItem* pole = placeProp(R"({"width": 200, "height": 40, "itemTagArray": ["pole"]})", 800);
    // The strike world's attack takes any prop with the tag within its reach.
    SkillInfo* hit = heroFighter->getOneSkillInfoWithSkillId("skill_hit");
    ASSERT_NE(hit, nullptr);
    // The tag must match the pole's own, or the attack would not accept it.
    hit->requiredItemTagArray = {"pole"};
    hit->useItemStartRange = 20;
    hit->useItemEndRange = 60;
    ASSERT_TRUE(heroFighter->addUseItemAttackTaskIfPossible(pole));
    // The walk is queued first and the swing second.
    EXPECT_EQ(heroFighter->roleTasks.size(), 2u);
    EXPECT_EQ(heroFighter->roleTasks.at(1)->type, "DoSkill");
}

}  // namespace
}  // namespace battletest
