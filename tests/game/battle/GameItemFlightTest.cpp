/*
 * Drives items through the battle in steps of one frame and checks how they slide, fly, strike,
 * stick, follow a hand and leave. Items are placed from small JSON records, given a velocity and
 * often a thrower, then updated either directly or through the scene, which also resets the marks
 * on threatened fighters. Starting positions and flown distances are chosen so that a single step
 * crosses the limit under test. An item that leaves the battle drops out of the scene, so tests
 * that look at it afterwards hold their own reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/GameItemTestSupport.h"
#include "data/BattleLevelInfo.h"
#include "engine/skeleton/Skeleton.h"
#include "fighter/BoneInfo.h"

namespace battletest {
namespace {

class GameItemFlightTest : public GameItemTest {
  protected:
    // The base SetUp comes first, then the battle scene that these tests place their items in.
    void SetUp() override {
        GameItemTest::SetUp();
        makeScene();
    }
    // Stops as soon as the item has left the battle. The loop still reads the item after the
    // update that removes it, so a caller expecting removal must hold a reference to it.
    static void fly(GameItem* item, int frames) {
        for (int i = 0; i < frames && !item->hasLeftBattle(); ++i)
            item->update(kFrame);
    }
    bool registered(GameItem* item) const {
        return std::find(scene->gameItems.begin(), scene->gameItems.end(), item) != scene->gameItems.end();
    }
    // Gives the point a throw is aimed at: the "body4" bone, or the fighter's own position if its
    // skeleton has no such bone.
    static eng::Vec2 bodyOf(VavareraraRodida* fighter) {
        BoneInfo* body = fighter->getOneBoneInfoWithName("body4");
        return body ? body->getWorldPosition() : fighter->getPosition();
    }
};

TEST_F(GameItemFlightTest, AFreeItemSlidesToAStopAndAWeightlessOneKeepsItsHeight) {
    GameItem* box = placeProp(R"({"width": 100, "height": 50})", 500);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(registered(box));
    EXPECT_EQ(box->battleScene, scene.get());
    EXPECT_EQ(box->getLevOrder(), 110);
    // The 120 frames are two seconds. A steady slowdown from 300 to 0 in that time covers 300 × 2
    // / 2 = 300 points, so the box ends near 800.
    box->velocity = eng::Vec2(300, 0);
    fly(box, 120);
    EXPECT_NEAR(box->velocity.x, 0, 1e-3);
    EXPECT_NEAR(box->getPositionX(), 800, 4) << "about 300 further";
    // An item's position is its centre, so a box 50 high rests 25 above the ground line at 115.
    EXPECT_FLOAT_EQ(box->getPositionY(), 115 + 25) << "on its ground line";

    GameItem* arrow = placeProp(R"({"width": 40, "height": 10, "ignoreGravity": true})", 100);
    arrow->setPositionY(400);
    arrow->velocity = eng::Vec2(300, 0);
    fly(arrow, 30);
    EXPECT_FLOAT_EQ(arrow->getPositionY(), 400);

    GameItem* stone = placeProp(R"({"width": 40, "height": 10})", 100);
    stone->setPositionY(400);
    fly(stone, 30);
    EXPECT_LT(stone->getPositionY(), 400) << "gravity pulls a free item down";
}

TEST_F(GameItemFlightTest, AThrownItemHitsEachFighterOnceAndKnocksUpWhenFast) {
    VavareraraRodida* thrower = spawn(TeamIdPlayer, 100);
    struct Case {
        float speed;
        const char* effect;
    };
    // The limit for a knock-up lies between these speeds: at 800 it replaces the record's "stun",
    // at 500 the record's effect stays.
    for (const Case& c : {Case{800, "knockUp"}, Case{500, "stun"}}) {
        SCOPED_TRACE(c.speed);
        VavareraraRodida* target = spawn(TeamIdEnemy, 600);
        const float hp = target->curHP;
        GameItem* dart = placeProp(R"({"width": 40, "height": 10, "damage": 2, "bonusEffect": "stun"})", 0);
        // The dart starts one frame of travel short of the body, 800 / 60 ≈ 13.3 points for the
        // fast case, so the single update below brings it onto the target.
        dart->setPosition(bodyOf(target) - eng::Vec2(c.speed / 60, 0));
        dart->velocity = eng::Vec2(c.speed, 0);
        dart->setTrigger(thrower);
        dart->update(kFrame);
        EXPECT_EQ(dart->hitFighters.count(target->roleInstanceName), 1u);
        EXPECT_EQ(target->lastHitInfo.bonusEffect, c.effect);
        EXPECT_LT(target->curHP, hp);
        EXPECT_FALSE(dart->getneedCheck());
        EXPECT_EQ(dart->hitFighters.count(thrower->roleInstanceName), 0u) << "never its own thrower";
        // Both cases spawn their target at 600, so this one is put out of play before the next
        // dart flies to the same place.
        target->setDead(true);
    }
}

TEST_F(GameItemFlightTest, AFlyingPropMarksTheFightersAheadOfItEachStep) {
    VavareraraRodida* kicker = spawn(TeamIdPlayer, 0);
    VavareraraRodida* ahead = spawn(TeamIdEnemy, 700);
    VavareraraRodida* behind = spawn(TeamIdEnemy, 200);
    // The barrel hangs at height 600 without gravity and moves right from 300, which puts the
    // fighter at 700 ahead of it and the one at 200 behind.
    GameItem* barrel = placeProp(R"({"width": 60, "height": 60, "ignoreGravity": true})", 300);
    barrel->setPositionY(600);
    barrel->velocity = eng::Vec2(300, 0);
    barrel->setTrigger(kicker);
    // The step goes through the scene and not the barrel alone, because the scene clears the old
    // marks before moving items set new ones.
    scene->update(kFrame);
    EXPECT_TRUE(ahead->threatenedByItem);
    EXPECT_FALSE(behind->threatenedByItem);
    barrel->velocity = eng::Vec2(0, 0);
    scene->update(kFrame);
    EXPECT_FALSE(ahead->threatenedByItem) << "cleared by the scene, not marked again";
}

// At 600 points a second the dart covers 10 points a frame: 199 frames make 1990, and two more
// make 2010, past the limit.
TEST_F(GameItemFlightTest, AnItemFlyingTooFarIsRemovedAndCountsADodgedWeapon) {
    GameItem* dart = placeProp(R"({"category": "weapon", "type": "throwingWeapon", "width": 40, "height": 10,
                                   "ignoreGravity": true})",
                               0);
    dart->setPositionY(400);
    dart->velocity = eng::Vec2(600, 0);
    level.dodgedThrowingWeaponNum = 0;
    // Removal takes the dart out of the scene and its parent; this reference keeps it readable for
    // the checks that follow.
    eng::RefPtr<GameItem> keep(dart);
    fly(dart, 199);
    EXPECT_FALSE(dart->hasLeftBattle()) << "1990 points flown";
    fly(dart, 2);
    EXPECT_TRUE(dart->hasLeftBattle());
    EXPECT_FALSE(registered(dart));
    EXPECT_EQ(dart->getParent(), nullptr);
    EXPECT_EQ(level.dodgedThrowingWeaponNum, 1);
}

TEST_F(GameItemFlightTest, FlyingItemsHitItemsOnlyPastSixHundredPointsAndAcrossGroups) {
    VavareraraRodida* thrower = spawn(TeamIdPlayer, 0);
    struct Case {
        float flown;
        int ownGroup;
        int targetGroup;
        bool hits;
    };
    // Groups keep items apart only if both are set and differ: 1 against 2 misses, while 2 against
    // 2 and 0 against 2 hit.
    for (const Case& c : {Case{600, 0, 0, false}, Case{601, 0, 0, true}, Case{601, 1, 2, false},
                          Case{601, 0, 2, true}, Case{601, 2, 2, true}}) {
        SCOPED_TRACE(testing::Message() << c.flown << " " << c.ownGroup << "/" << c.targetGroup);
        GameItem* post = placeProp(R"({"width": 60, "height": 300, "canBeAttachedTo": true})", 2000);
        post->group = c.targetGroup;
        GameItem* knife = placeProp(R"({"width": 40, "height": 10, "canAttachToOtherItem": true,
                                        "ignoreGravity": true})",
                                    0);
        // The knife reaches 20 points from its centre and the post 30, so at 40 apart they already
        // overlap, and only distance and group decide the hit.
        knife->setPosition(post->getPositionX() - 40, post->getPositionY());
        knife->velocity = eng::Vec2(60, 0);
        // At 60 points a second one frame adds 1 point, so the knife has flown exactly the case's
        // distance when it is checked: 600 is not enough, 601 is.
        knife->flownDistance = c.flown - 1;
        knife->group = c.ownGroup;
        knife->setTrigger(thrower);
        knife->update(kFrame);
        EXPECT_EQ(knife->hitItems.count(post->autoId) == 1, c.hits);
        EXPECT_EQ(knife->getAttachedItem() == post, c.hits);
        // Both items go before the next case, which places its own pair at the same spot.
        post->removeSelf();
        knife->removeSelf();
    }
}

TEST_F(GameItemFlightTest, AnItemStuckInOneItemGoesOnStrikingTheOthersItPasses) {
    VavareraraRodida* thrower = spawn(TeamIdPlayer, 0);
    GameItem* first = placeProp(R"({"width": 60, "height": 300, "canBeAttachedTo": true})", 2000);
    // The posts cover 1970 to 2030 and 1965 to 2025, and the dart, centred at 1960, reaches 1980,
    // so one step touches both.
    GameItem* second = placeProp(R"({"width": 60, "height": 300, "canBeAttachedTo": true})", 1995);
    GameItem* dart = placeProp(R"({"category": "weapon", "type": "throwingWeapon", "width": 40, "height": 10,
                                   "canAttachToOtherItem": true, "ignoreGravity": true})",
                               0);
    dart->setPosition(1960, first->getPositionY());
    dart->velocity = eng::Vec2(60, 0);
    dart->flownDistance = 700;
    dart->setTrigger(thrower);
    level.dodgedThrowingWeaponNum = 0;
    dart->update(kFrame);
    EXPECT_EQ(dart->hitItems.count(first->autoId), 1u);
    EXPECT_EQ(dart->hitItems.count(second->autoId), 1u) << "struck after it stuck";
    EXPECT_EQ(dart->getAttachedItem(), first) << "it stays in the first";
    EXPECT_EQ(level.dodgedThrowingWeaponNum, 1) << "one weapon, one dodge";
}

TEST_F(GameItemFlightTest, StickingKeepsARotationInRangeAndSinksIntoTheFacingSide) {
    GameItem* post = placeProp(R"({"width": 60, "height": 300})", 1000);
    GameItem* knife = placeProp(R"({"width": 100, "height": 10})", 0);
    knife->setRotation(-30);
    knife->velocity = eng::Vec2(-500, 0);
    // Moving left, the knife meets the post's right side, hence the positive offset below. Its
    // rotation of -30 is already within the range for sticking and is kept.
    knife->attachToAnotherItem(post, eng::Vec2());
    EXPECT_FLOAT_EQ(knife->getRotation(), -30);
    // Half the length, projected by the rotation and sunk in by 5 percent: 50 × 0.866 × 0.95 ≈
    // 41.1. The 3.14 matters: an exact pi would shift the result by about 0.006, more than the
    // tolerance.
    EXPECT_NEAR(knife->getPositionX() - post->getPosInSceneBaseLayer().x,
                100 * 0.5 * std::cos(30 * 3.14 / 180) * 0.95, 1e-3);
    // One order lower draws the knife behind the post, which hides the part that has sunk in.
    EXPECT_EQ(knife->getLocalZOrder(), post->getLocalZOrder() - 1);

    // A rotation of 0 lies outside the range, so a random one is picked. Twenty fixed seeds sample
    // that choice and keep a failure repeatable.
    for (int seed = 1; seed <= 20; ++seed) {
        eng::seedRandom(static_cast<std::uint32_t>(seed));
        GameItem* other = placeProp(R"({"width": 100, "height": 10})", 0);
        other->setRotation(0);
        other->attachToAnotherItem(post, eng::Vec2());
        EXPECT_GE(other->getRotation(), -90);
        EXPECT_LE(other->getRotation(), -10);
    }
}

TEST_F(GameItemFlightTest, AHeldItemFollowsItsHandAndOutlivesNoFighter) {
    VavareraraRodida* holder = spawn(TeamIdEnemy, 400);
    BoneInfo* hand = holder->getOneBoneInfoWithName("lefthand");
    ASSERT_NE(hand, nullptr);
    eng::RefPtr<GameItem> dart(placeProp(R"({"width": 40, "height": 10})", 0));
    dart->getHeldInAnotherBone(hand, eng::Vec2(0.25f, 0.5f));
    holder->setPositionX(700);
    dart->update(kFrame);
    EXPECT_FLOAT_EQ(dart->getPositionX(), hand->getWorldPosition().x);
    // The fighter leaves the battle; the held item keeps what it follows alive.
    scene->PlayersArray.eraseObject(holder);
    fighters.clear();
    dart->update(kFrame);
    dart->detach();
    SUCCEED();
}

TEST_F(GameItemFlightTest, KicksAndSmashesFollowTheItemsKind) {
    VavareraraRodida* kicker = spawn(TeamIdPlayer, 0);
    // The kind's data has to exist before the jar is placed.
    writeBreakableKind("ver20bmjar", 80, 100, 3);
    GameItem* jar = placeProp(R"({"category": "ver20bmjar"})", 300);
    ASSERT_EQ(jar->getItemType(), 1);
    eng::RefPtr<GameItem> keep(jar);
    jar->forceSpeed(kicker, eng::Vec2(300, 0));
    EXPECT_FLOAT_EQ(jar->angularSpeed, 500);
    jar->update(kFrame);
    EXPECT_TRUE(jar->hasLeftBattle()) << "a kicked breakable item breaks on its first ground frame";
    EXPECT_FALSE(registered(jar));

    // A kick doubles the stone's horizontal speed, 400 to 800, and keeps the upward 100. Its base
    // line drops to -100, so it does not come to rest on the usual ground.
    GameItem* stone = placeProp(R"({"category": "dbrgstone1"})", 300);
    stone->forceSpeed(kicker, eng::Vec2(400, 100));
    EXPECT_EQ(stone->velocity, eng::Vec2(800, 100));
    EXPECT_FLOAT_EQ(stone->getBaseLine(), -100);

    // A kicked dart flies level whichever way it goes: 300 becomes 600, -300 becomes -600, the
    // upward 250 is dropped and gravity is switched off.
    for (float vx : {300.f, -300.f}) {
        GameItem* dart = placeProp(R"({"category": "arndart"})", 300);
        dart->forceSpeed(kicker, eng::Vec2(vx, 250));
        EXPECT_EQ(dart->velocity, eng::Vec2(2 * vx, 0));
        EXPECT_TRUE(dart->ignoreGravity);
        EXPECT_FLOAT_EQ(dart->getBaseLine(), GM::RolesPosY + 50);
    }

    // This kind stays put: a smash neither breaks it nor sends it flying, and a kick leaves its
    // velocity at zero.
    GameItem* sword = placeProp(R"({"category": "arnsword2"})", 300);
    sword->receiveSmash(1);
    EXPECT_FALSE(sword->getFlying());
    EXPECT_TRUE(registered(sword)) << "a sword stand is not broken";
    sword->forceSpeed(kicker, eng::Vec2(300, 0));
    EXPECT_EQ(sword->velocity, eng::Vec2(0, 0));

    GameItem* box = placeProp(R"({"width": 50, "height": 50})", 600);
    box->setFlying(true);
    box->receiveSmash(1);
    EXPECT_TRUE(registered(box)) << "a smash while flying does nothing";
}

}  // namespace
}  // namespace battletest
