// The hit test: the closest touching pair of striking and struck circles, the first
// measure of an attack, the damage with blocks, guard breaks, parts, combos, defence and
// counters, dodges, the attack vector and angle, weapon wear and breaking, item hits,
// flung bodies, kicks and smashes, and whether a command may cut in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "FighterMotionSupport.h"
#include "battle/GameItem.h"

namespace {

// Attacker and defender stand 10 apart at the same height, facing each other. A test changes the
// event, the circles or the defender's state and then calls strike(), which runs one complete
// attack through getHitInfo.
class FighterHitTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // One skill for each type that the command test tells apart. Only the first three have
        // animations; the others are merely looked up as skill records and are not played.
        setUpWorld(parseJson(R"({
            "skill_hit": {"type": 1, "eventArrayInfo": [{"name": "atkStart"}, {"name": "atkEnd"}]},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]},
            "skill_block": {"type": 6},
            "skill_ouch": {"type": 3},
            "skill_dodge": {"type": 2},
            "skill_counter": {"type": 4}
        })"),
                   {{"skill_hit", {1, {}}}, {"skill_ready", {1, {}}}, {"skill_block", {1, {}}}});
        attacker = soldier(TeamIdPlayer);
        defender = soldier(TeamIdEnemy);
        attacker->setPosition(100, 200);
        defender->setPosition(110, 200);
        defender->setdirection(DirectionTypeLeft);
        event = std::make_shared<EventInfo>();
        event->damage = 1;
        aim(defender->getOneBoneInfoWithName("body8"));  // beside the attacker's right hand
    }
    // The attacker strikes with its right hand at one circle of the defender.
    void aim(BoneInfo* target) {
        // The attacker shares this event with the fixture, so a later change to event->damage or
        // event->checkRadius takes effect without aiming again.
        attacker->curEventInfo = event;
        attacker->attackingBones = {attacker->getOneBoneInfoWithName("righthand")};
        // Forgets the hand's former position, so the next getHitInfo is the first measure of a new
        // attack.
        attacker->attackingBones[0]->hasLastPos = false;
        // Narrowing the targets to one circle keeps overlapping neighbours from being picked as
        // the closest pair.
        attacker->targetBones = {target};
    }
    // The first test of an attack only measures; the second one hits.
    HitInfoStruct strike() {
        // Each call starts a new attack, so strikes in a row do not depend on each other. aim()
        // must have filled attackingBones, since the first entry is used unchecked.
        attacker->attackingBones[0]->hasLastPos = false;
        // A hit needs a former position of the hand, which this call records. As nothing moves
        // before the second call, the hand's velocity there is (0, 0).
        EXPECT_EQ(attacker->getHitInfo(attacker, defender).hitPart, GM::HitPartNone);
        return attacker->getHitInfo(attacker, defender);
    }
    static eng::Vec2 at(VavareraraRodida* fighter, BoneInfo* circle) {
        // Bone positions are relative to the fighter and in skeleton units, so they are scaled
        // first and then added to the fighter's position.
        const float s = fighter->getSkeletonPlayer()->getScale();
        return {fighter->getPositionX() + circle->bone->getWorldX() * s,
                fighter->getPositionY() + circle->bone->getWorldY() * s};
    }

    VavareraraRodida* attacker = nullptr;
    VavareraraRodida* defender = nullptr;
    std::shared_ptr<EventInfo> event;
};

TEST_F(FighterHitTest, CirclesHitWhenTheyTouchAndNotBeforeTheAttacksFirstMeasure) {
    BoneInfo* hand = attacker->attackingBones[0];
    BoneInfo* body = attacker->targetBones[0];
    const eng::Vec2 from = at(attacker, hand);
    const eng::Vec2 to = at(defender, body);
    // A positive check radius is compared with the distance between the two centres, and an equal
    // distance still hits.
    event->checkRadius = std::hypot(to.x - from.x, to.y - from.y);  // exactly touching
    const HitInfoStruct hit = strike();
    EXPECT_EQ(hit.hitPart, GM::HitPartBody);
    EXPECT_EQ(hit.hitBone, body);
    EXPECT_EQ(hit.atkBone, hand);
    EXPECT_EQ(hit.atkRole, attacker);
    EXPECT_EQ(hit.defRole, defender);
    // The point of contact lies halfway between the two centres.
    EXPECT_FLOAT_EQ(hit.hitPos.x, (from.x + to.x) / 2);
    EXPECT_FLOAT_EQ(hit.hitPos.y, (from.y + to.y) / 2);
    // The defender is entered under its instance name. getHitInfo itself still reports further
    // hits, as repeated strikes in these tests show; the limit of one hit per attack belongs to
    // attackCheckSuccess.
    EXPECT_EQ(attacker->hitRoleMap.count(defender->roleInstanceName), 1u);

    // The next smaller float is the tightest possible miss. strike() is not needed here, because
    // the hand has already been measured.
    event->checkRadius = std::nextafter(event->checkRadius, 0.0f);
    EXPECT_EQ(attacker->getHitInfo(attacker, defender).hitPart, GM::HitPartNone)
        << "apart by the least amount";

    // No hit across lanes, within a team, on a stair jumper, without an event or on a downed target.
    event->checkRadius = -1;
    // From here each condition is set, tested and taken back before the next, so that a refusal
    // has only one possible cause.
    defender->posZ = 1;
    EXPECT_EQ(attacker->getHitInfo(attacker, defender).hitPart, GM::HitPartNone);
    defender->posZ = 0;
    defender->stairJumpImmune = true;
    EXPECT_EQ(attacker->getHitInfo(attacker, defender).hitPart, GM::HitPartNone);
    defender->stairJumpImmune = false;
    defender->teamId = attacker->teamId;
    EXPECT_EQ(attacker->getHitInfo(attacker, defender).hitPart, GM::HitPartNone);
    defender->teamId = TeamIdEnemy;
    defender->poseState = 3;
    EXPECT_EQ(attacker->getHitInfo(attacker, defender).hitPart, GM::HitPartNone)
        << "aimed circles need a standing target";
    defender->poseState = 0;
    attacker->targetBones.clear();
    // Without aimed circles the defender's own ones are candidates, as far as canBeStruck allows.
    // Switching it off for all of them leaves nothing to hit.
    for (BoneInfo* circle : defender->itemCheckBones)
        circle->canBeStruck = false;
    EXPECT_EQ(attacker->getHitInfo(attacker, defender).hitPart, GM::HitPartNone) << "nothing may be struck";
    // An attacker without an event must give an empty result instead of reading through the null
    // pointer.
    attacker->curEventInfo = nullptr;
    EXPECT_EQ(attacker->getHitInfo(attacker, defender).hitPart, GM::HitPartNone);
}

TEST_F(FighterHitTest, DamageFollowsBlocksPartsCombosDefenceAndCounters) {
    // The defender's style at level 1 has defence 50: every hit is scaled by 0.95.
    struct Case {
        const char* what;
        float damage;
        // A block takes its percentage off: 0.95 × (1 − 0.8) = 0.19. At 50 the guard breaks and
        // the full 0.95 goes through, although the hit still counts as blocked.
        float blockPercent;  // -1: no block
        // The window guards without a blocking circle. A damage of 1 falls to the minimum, while 5
        // breaks through and leaves a fifth: 5 × 0.95 × 0.2 = 0.95.
        bool defendWindow;
        // The attacker's level minus the defender's. Six levels break even a block of 80 and
        // double what passes: 0.19 × 2 = 0.38.
        int levelLead;
        // Each combo step after the first adds a tenth: five give 0.95 × 1.4 = 1.33 and eleven
        // give 0.95 × 2 = 1.9. Thirty give the same 1.9, so the bonus is capped at double.
        int combo;
        // The defender is performing a counter against this attacker, which leaves a tenth of the
        // damage: 4 × 0.95 × 0.1 = 0.38.
        bool counter;
        // 0.1001 marks results lifted to the minimum: a countered 1 would be 0.095, and the tiny
        // hit 0.0095.
        float expected;
        bool blocked;
        // A broken guard still has blocked set, so code that reacts to blocks has to look at both
        // flags.
        bool broken;
    };
    const Case cases[] = {
        {"plain", 1, -1, false, 0, 0, false, 0.95f, false, false},
        {"block 80", 1, 80, false, 0, 0, false, 0.19f, true, false},
        {"block 50 breaks", 1, 50, false, 0, 0, false, 0.95f, true, true},
        {"defend window", 1, -1, true, 0, 0, false, 0.1001f, true, false},
        {"defend window breaks", 5, -1, true, 0, 0, false, 0.95f, true, true},
        {"six levels above", 1, 80, false, 6, 0, false, 0.38f, true, true},
        {"combo 1", 1, -1, false, 0, 1, false, 0.95f, false, false},
        {"combo 5", 1, -1, false, 0, 5, false, 1.33f, false, false},
        {"combo 11", 1, -1, false, 0, 11, false, 1.9f, false, false},
        {"combo 30", 1, -1, false, 0, 30, false, 1.9f, false, false},
        {"counter", 1, -1, false, 0, 0, true, 0.1001f, false, false},
        {"counter on a heavy hit", 4, -1, false, 0, 0, true, 0.38f, false, false},
        {"tiny", 0.01f, -1, false, 0, 0, false, 0.1001f, false, false},
    };
    // Held separately because aim() replaces the attacker's targets further down, while this
    // circle still has to be unblocked.
    BoneInfo* body = attacker->targetBones[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        event->damage = c.damage;
        body->blocking = c.blockPercent >= 0;
        // The −1 of the table only means that there is no block; it must not reach the circle as a
        // percentage.
        body->blockPercent = c.blockPercent >= 0 ? c.blockPercent : 0;
        defender->inDefendWindow = c.defendWindow;
        // Set relative to the defender, so only the lead matters and not the level soldiers happen
        // to have.
        attacker->level = defender->level + c.levelLead;
        attacker->comboCount = c.combo;
        defender->curSkillInfo->isCounterUse = c.counter;
        // The counter has a target, here the attacker itself; rows without a counter clear it, so
        // no row inherits it.
        defender->curSkillInfo->targetRole = c.counter ? attacker : nullptr;
        const HitInfoStruct hit = strike();
        EXPECT_EQ(hit.hitPart, GM::HitPartBody);
        EXPECT_NEAR(hit.damage, c.expected, 1e-5);
        EXPECT_EQ(hit.isBlocked, c.blocked);
        EXPECT_EQ(hit.isGuardBroken, c.broken);
    }

    // Parts: the head doubles, legs and arms take 0.8.
    body->blocking = false;
    defender->inDefendWindow = false;
    attacker->level = defender->level;
    attacker->comboCount = 0;
    defender->curSkillInfo->isCounterUse = false;
    event->damage = 1;
    // With the defence factor the head gives 1 × 2 × 0.95 = 1.9, and the leg below 1 × 0.8 × 0.95
    // = 0.76.
    aim(defender->getOneBoneInfoWithName("head"));
    HitInfoStruct head = strike();
    EXPECT_EQ(head.hitPart, GM::HitPartHead);
    EXPECT_TRUE(head.isHeadHit);
    EXPECT_NEAR(head.damage, 1.9f, 1e-5);
    aim(defender->partBoneMap[GM::HitPartLeg][0]);
    event->checkRadius = 1000;  // the legs are out of the hand's reach
    EXPECT_NEAR(strike().damage, 0.76f, 1e-5);
    event->checkRadius = -1;

    // The attacker's override and weapon count.
    attacker->theRoleInfo->atkOverride = 2;
    Json::Value record = parseJson(R"({"id": "item_dao", "basicAtkFactor": 0.5, "bonusAtkFactor": 0.5})");
    eng::RefPtr<GameItemBase> dao(GameItem::createWithJsonData(record));
    // The item arrives with a reference of its own. Releasing it after the RefPtr has taken one
    // leaves the RefPtr as the holder, so the item goes away with the test.
    dao->release();
    dao->curHp = 3;  // a record's durability is read at 0.7 of its value
    attacker->equippedWeapon = dao.get();
    aim(defender->getOneBoneInfoWithName("body8"));
    EXPECT_NEAR(strike().damage, 2 * 2 * 0.95f, 1e-5);
    // The weapon is put down before the local RefPtr lets go of it.
    attacker->equippedWeapon = nullptr;
}

TEST_F(FighterHitTest, ADodgeVoidsOnlyUnblockedHitsAndCountersPickTheirEffect) {
    event->getHitEffect = "normal";
    event->bonusEffect = "knockBack";
    event->bonusEffectValue = 120;
    event->canBeFinalHit = true;
    // The dodge window stays open for both strikes: the first hits an unguarded circle, the second
    // a blocking one.
    defender->inDodgeWindow = true;
    HitInfoStruct dodged = strike();
    // Only the part is cleared by a dodge. Callers must therefore decide by hitPart and not by a
    // damage above 0.
    EXPECT_EQ(dodged.hitPart, GM::HitPartNone);
    EXPECT_GT(dodged.damage, 0) << "the rest of the record is filled";
    EXPECT_EQ(dodged.hitEffect, "normal");
    EXPECT_EQ(dodged.bonusEffect, "knockBack");
    EXPECT_FLOAT_EQ(dodged.bonusEffectValue, 120);
    EXPECT_TRUE(dodged.canBeFinalHit);
    attacker->targetBones[0]->blocking = true;
    attacker->targetBones[0]->blockPercent = 90;
    EXPECT_EQ(strike().hitPart, GM::HitPartBody) << "a blocked hit keeps its part";

    attacker->targetBones[0]->blocking = false;
    defender->inDodgeWindow = false;
    attacker->curSkillInfo->isCounterUse = true;
    event->getHitEffectForCounterSkill = {"c1", "c2", "c3"};
    std::set<std::string> effects;
    // A counter attack takes its effect from the list of three instead of the single "normal".
    // Twenty strikes give each a good chance to turn up, and comparing the whole set also shows
    // that nothing else was used.
    for (int i = 0; i < 20; ++i) {
        const HitInfoStruct hit = strike();
        EXPECT_TRUE(hit.isCounterAtk);
        effects.insert(hit.hitEffect);
    }
    EXPECT_EQ(effects, (std::set<std::string>{"c1", "c2", "c3"}));
}

TEST_F(FighterHitTest, TheAttackVectorPointsAtTheDefenderAndTheAngleIsSeenFromItsFacing) {
    // Without velocity the direction is taken from the positions: the attacker at 100 strikes a
    // defender at 110, so it points to the right.
    HitInfoStruct hit = strike();  // nothing moved: velocity (0, 0)
    EXPECT_FLOAT_EQ(hit.atkVec.x, 1) << "from the left";
    EXPECT_FLOAT_EQ(hit.atkVec.y, 0);
    EXPECT_FLOAT_EQ(hit.atkAngle, 0) << "-0 for a defender facing left";
    defender->setdirection(DirectionTypeRight);
    // The same blow seen by a defender facing the other way turns from 0 to 180, so the angle is
    // relative to the facing.
    EXPECT_FLOAT_EQ(strike().atkAngle, 180);

    // 120 is beyond the defender's 110, which reverses the direction.
    attacker->setPositionX(120);
    hit = strike();
    EXPECT_FLOAT_EQ(hit.atkVec.x, -1) << "from the right";

    // Angles wrap into -180..180, computed with 3.14.
    const float a = std::atan2(1.0f, -1.0f) / 3.14f * 180;
    EXPECT_NEAR(defender->getAtkAngleWithAtkVec(eng::Vec2(-1, 1)), a + 180 - 360, 1e-4);
    defender->setdirection(DirectionTypeLeft);
    EXPECT_NEAR(defender->getAtkAngleWithAtkVec(eng::Vec2(-1, 1)), -a, 1e-4);
}

TEST_F(FighterHitTest, AReportedHitIsWrittenToTheDefenderAndNotRepeatedWithinTheAttack) {
    // A stale value: the call below has to overwrite it even though it finds no hit.
    defender->lastHitInfo.damage = 9;
    attacker->attackCheckSuccess(defender);  // first measure: no hit, still written
    EXPECT_EQ(defender->lastHitInfo.hitPart, GM::HitPartNone);
    EXPECT_FLOAT_EQ(defender->lastHitInfo.damage, 0);
    EXPECT_FALSE(defender->hasAvailableHurt());
    EXPECT_EQ(battle->count("playerAttackDidReachBody"), 0);
    // Now the hand has a former position, so this call can hit. It fills the defender's record,
    // remembers the defender for this attack and tells the battle.
    attacker->attackCheckSuccess(defender);
    EXPECT_EQ(defender->lastHitInfo.hitPart, GM::HitPartBody);
    EXPECT_TRUE(defender->hasAvailableHurt());
    EXPECT_TRUE(attacker->hasHittedRole(defender));
    EXPECT_EQ(battle->reachedBodies, (std::vector<VavareraraRodida*>{defender}));
    // Emptied by hand, so a hit written by the third call would show.
    defender->lastHitInfo = HitInfoStruct();
    attacker->attackCheckSuccess(defender);
    EXPECT_EQ(defender->lastHitInfo.hitPart, GM::HitPartNone) << "hit once per attack";
    EXPECT_EQ(battle->count("playerAttackDidReachBody"), 1);
    // A missing defender must be tolerated; returning at all is what is tested.
    attacker->attackCheckSuccess(nullptr);
}

TEST_F(FighterHitTest, AWeaponWearsWithItsStrikesAndBreaksOnce) {
    Json::Value record = parseJson(R"({"id": "item_dao", "curHp": 3})");
    eng::RefPtr<GameItemBase> dao(GameItem::createWithJsonData(record));
    dao->release();
    dao->curHp = 3;  // a record's durability is read at 0.7 of its value
    attacker->equippedWeapon = dao.get();
    // Wear applies to strikes made with a weapon circle, so the hand is declared one.
    attacker->attackingBones[0]->part = GM::HitPartWeapon;
    event->damage = 2;
    // Skill level 3 lowers the wear to 0.9 of the event's damage. One strike takes 1.8 and leaves
    // 1.2; the next exceeds what is left and breaks the weapon. The measuring call inside strike()
    // costs nothing.
    attacker->theSkillBookInfo->curLevel = 3;  // wear 2 × 0.9
    strike();
    EXPECT_NEAR(dao->curHp, 3 - 1.8f, 1e-5);
    EXPECT_FALSE(attacker->weaponBroken);
    strike();
    EXPECT_TRUE(attacker->weaponBroken);
    // The fighter loses the weapon's stance with it, so a new ready pose is requested.
    EXPECT_TRUE(attacker->readyPosePending);
    ASSERT_EQ(battle->addedItemRecords.size(), 3u) << "three fragments";
    EXPECT_EQ(battle->addedItemRecords[0]["texFileName"].asString(), "item_dao_frag1.png");
    EXPECT_EQ(battle->addedItemRecords[2]["texFileName"].asString(), "item_dao_frag3.png");
    // Fragments are mere decoration: they take no part in hit checks and vanish on landing or
    // after 3 seconds. Their directions may differ, but the speed is 700 for each.
    for (GameItemBase* frag : battle->addedItems) {
        EXPECT_FALSE(frag->getneedCheck());
        EXPECT_FLOAT_EQ(frag->lifeTime, 3);
        EXPECT_TRUE(frag->removeOnLanding);
        EXPECT_NEAR(std::hypot(frag->velocity.x, frag->velocity.y), 700, 1e-2);
        EXPECT_GT(frag->velocity.x, 0) << "flung the way the fighter faces";
    }
    strike();
    EXPECT_EQ(battle->addedItemRecords.size(), 3u) << "a broken weapon does not break again";

    attacker->noWeaponWear = true;
    // Compared with the present value rather than a fixed one, because the strikes above have
    // already worn the weapon down.
    const float hp = dao->curHp;
    strike();
    EXPECT_FLOAT_EQ(dao->curHp, hp);
    attacker->equippedWeapon = nullptr;
}

TEST_F(FighterHitTest, FlyingItemsHitTheClosestCircleWithTheirOwnDamage) {
    Json::Value record = parseJson(R"({"id": "item_dart", "damage": 1, "radius": 5})");
    eng::RefPtr<GameItemBase> dart(GameItem::createWithJsonData(record));
    dart->release();
    dart->setdirection(DirectionTypeRight);
    // The item faces right but flies left, so the attack vector below can only have come from its
    // velocity.
    dart->velocity = eng::Vec2(-800, 0);
    struct Case {
        const char* bone;
        GM::HitPart part;
        float factor;
    };
    // With an item damage of 1 the result is the part's factor itself. The 0.95 for defence seen
    // with blows does not appear for items.
    for (const Case& c : {Case{"head", GM::HitPartHead, 2}, Case{"body4", GM::HitPartBody, 1},
                          Case{"jiao", GM::HitPartLeg, 0.8f}}) {
        SCOPED_TRACE(c.bone);
        BoneInfo* circle = defender->getOneBoneInfoWithName(c.bone);
        ASSERT_NE(circle, nullptr);
        dart->setPosition(at(defender, circle));
        // The stick figure's circles overlap: the widened one is the closest.
        const float radius = circle->radius;
        // Widened for this one check and restored straight after it, so the next row meets the
        // usual circles.
        circle->radius = 80;
        const HitInfoStruct hit = defender->checkGetHitByGameItem(dart.get());
        circle->radius = radius;
        EXPECT_EQ(hit.hitBone, circle);
        EXPECT_EQ(hit.hitPart, c.part);
        EXPECT_NEAR(hit.damage, c.factor, 1e-5);
        EXPECT_TRUE(hit.isAtkVecSet);
        EXPECT_FLOAT_EQ(hit.atkVec.x, -800);
        EXPECT_EQ(hit.atkRole, nullptr);
        EXPECT_EQ(hit.defRole, defender);
    }
    BoneInfo* body = defender->getOneBoneInfoWithName("body4");
    dart->setPosition(at(defender, body));
    body->blocking = true;
    body->blockPercent = 75;
    HitInfoStruct blocked = defender->checkGetHitByGameItem(dart.get());
    EXPECT_TRUE(blocked.isBlocked);
    // A block works on items as on blows: 1 × (1 − 0.75) = 0.25.
    EXPECT_NEAR(blocked.damage, 0.25f, 1e-5);
    body->blocking = false;
    // Defending reduces item damage without any blocking circle, and more so with a higher level:
    // half at level 10, the minimum of 0.1 at level 60.
    defender->setDefending(true);
    defender->level = 10;
    EXPECT_NEAR(defender->checkGetHitByGameItem(dart.get()).damage, 0.5f, 1e-5);
    defender->level = 60;
    EXPECT_NEAR(defender->checkGetHitByGameItem(dart.get()).damage, 0.1f, 1e-5) << "at least 0.1";
    defender->setDefending(false);

    dart->setPosition(eng::Vec2(5000, 5000));
    EXPECT_EQ(defender->checkGetHitByGameItem(dart.get()).hitPart, GM::HitPartNone);
    dart->setPosition(at(defender, body));
    // Team and facing are both matched to the defender, which together make this an item of its
    // own side.
    dart->team = defender->teamId;
    dart->setdirection(defender->getdirection());
    EXPECT_EQ(defender->checkGetHitByGameItem(dart.get()).hitPart, GM::HitPartNone) << "a fellow's item";
    dart->team = 0;
    // This switch of the player's turns off item hits for the fighter as a whole; it is set back
    // so that the last check depends on needCheck alone.
    player()->canInteractWithGameItems = false;
    EXPECT_EQ(defender->checkGetHitByGameItem(dart.get()).hitPart, GM::HitPartNone);
    player()->canInteractWithGameItems = true;
    dart->setneedCheck(false);
    EXPECT_EQ(defender->checkGetHitByGameItem(dart.get()).hitPart, GM::HitPartNone);
}

TEST_F(FighterHitTest, AFlungBodyStrikesEachNearbyFighterOnce) {
    eng::RefPtr<GameScene> scene(new GameScene());
    scene->release();
    // The flung body finds the other fighters through the player's current scene, so the scene
    // must be in place before the check.
    player()->curGameScene = scene.get();
    VavareraraRodida* bystander = soldier(TeamIdPlayer);
    bystander->setPosition(defender->getPosition());
    VavareraraRodida* far = soldier(TeamIdPlayer);
    far->setPosition(900, 200);
    // The list also holds the flung fighter itself and the one who flung it. Both are within
    // reach, so leaving them out has to be done by identity and not by distance.
    scene->fighters = {defender, bystander, far, attacker};
    defender->lastHitInfo.atkRole = attacker;  // the one who flung it is never struck
    attacker->setPosition(defender->getPosition());
    defender->moveVelocity = eng::Vec2(300, 0);

    int applied = 0;
    int contacts = 0;
    // Chance decides whether a contact has an effect. Forty fixed seeds show both outcomes and
    // still give the same result on each run.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        eng::seedRandom(seed);
        // The body item remembers whom it struck; clearing that list begins a new flight.
        defender->bodyItem->hitFighters.clear();
        bystander->hitByFinalAttack = false;
        bystander->lastHitInfo = HitInfoStruct();
        defender->checkSmashOtherRoles();
        // The contact is recorded whether or not it has an effect, and comparing the whole map
        // shows that nobody else was touched.
        ASSERT_EQ(defender->bodyItem->hitFighters, (std::map<std::string, int>{{bystander->roleInstanceName, 1}}));
        ++contacts;
        if (bystander->hitByFinalAttack) {
            ++applied;
            EXPECT_EQ(bystander->lastHitInfo.bonusEffect, "knockUp");
            // The knock-up strength equals the body's own speed of 300.
            EXPECT_FLOAT_EQ(bystander->lastHitInfo.bonusEffectValue, 300);
            EXPECT_FLOAT_EQ(bystander->lastHitInfo.atkVec.x, 300);
        }
        // A second pass of the same flight strikes nobody again.
        bystander->hitByFinalAttack = false;
        defender->checkSmashOtherRoles();
        EXPECT_FALSE(bystander->hitByFinalAttack);
    }
    EXPECT_GT(applied, 0);
    // With at least one effect and at least one contact without, the outcome is shown to vary; the
    // exact share is not tested.
    EXPECT_LT(applied, contacts) << "most contacts do nothing more";
    EXPECT_FALSE(attacker->hitByFinalAttack);
    EXPECT_FALSE(far->hitByFinalAttack);
}

TEST_F(FighterHitTest, AnAttackKicksAMovableItemOnceAndASmashReachesNearbyItems) {
    Json::Value record = parseJson(R"({"id": "item_box", "canBeMoved": true})");
    eng::RefPtr<GameItemBase> box(GameItem::createWithJsonData(record));
    box->release();
    // Large and anchored at its centre, the box covers the striking hand wherever the pose puts
    // it.
    box->setContentSize(eng::Size(400, 400));
    box->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    box->setPosition(at(attacker, attacker->attackingBones[0]));
    // The sideways speed of a kick is random between 300 and 900, so the generator is seeded to
    // make the run repeatable.
    std::srand(5);
    attacker->checkHitWithGameItem(box.get());
    EXPECT_GE(box->velocity.x, 300);
    EXPECT_LT(box->velocity.x, 900);
    EXPECT_FLOAT_EQ(box->velocity.y, 600);
    EXPECT_EQ(box->getTrigger(), attacker);
    EXPECT_FLOAT_EQ(attacker->getGameItemCD(), 1.5f);
    // Speed and trigger are cleared so that a second kick would be noticed.
    box->velocity = eng::Vec2(0, 0);
    box->setTrigger(nullptr);
    attacker->checkHitWithGameItem(box.get());
    EXPECT_EQ(box->getTrigger(), nullptr) << "kicked once per attack";

    // Forgetting the items already hit starts a new attack. The cooldown still stands at 1.5 and
    // the kick works all the same, so it is this map that prevents a repeat.
    attacker->hitItemMap.clear();
    attacker->setdirection(DirectionTypeLeft);
    attacker->checkHitWithGameItem(box.get());
    EXPECT_LT(box->velocity.x, 0);

    // Offsets of 60 and 80 give a distance of exactly 100, which is still within reach.
    box->setPosition(attacker->getPositionX() + 60, attacker->getPositionY() + 80);
    // The kick above left a cooldown of 1.5; it is cleared so that it cannot stand in the way of
    // the smash.
    attacker->setGameItemCD(0);
    attacker->setHurtFlag(2);
    box->setTrigger(nullptr);  // a kicked item ignores smashes
    attacker->checkSmashGameItem(box.get());
    EXPECT_TRUE(box->getFlying()) << "smashed";
    box->setFlying(false);
    EXPECT_FLOAT_EQ(attacker->getGameItemCD(), 1.5f);
    box->setPosition(attacker->getPositionX() + 61, attacker->getPositionY() + 80);
    attacker->checkSmashGameItem(box.get());
    EXPECT_FALSE(box->getFlying()) << "farther than 100";
}

TEST_F(FighterHitTest, ACommandMayCutInOnlyWhenTheFighterIsFree) {
    VavareraraRodida* f = attacker;
    // Clears each state the decision looks at, so a case depends only on what it sets afterwards.
    // The next skill keeps its record and is merely marked as not running.
    auto reset = [&](const char* current) {
        f->setSkillInfoWithSkillName(f->curSkillInfo, current);
        f->nextSkillInfo->isRunning = false;
        f->hitState = 0;
        f->canSkipAnim = false;
        f->defensiveMoveEnded = false;
        f->lastAtkEnded = false;
        f->atkEventCount = 0;
    };
    reset("skill_ready");
    f->curSkillInfo->isRunning = false;
    EXPECT_TRUE(f->canAcceptManualCommand()) << "free";
    f->hitState = 2;
    EXPECT_FALSE(f->canAcceptManualCommand()) << "down";
    // Permission to cut the animation outweighs being down, and in the next case an attack in
    // progress as well.
    f->canSkipAnim = true;
    EXPECT_TRUE(f->canAcceptManualCommand()) << "down, but the animation may be cut";

    reset("skill_hit");
    EXPECT_FALSE(f->canAcceptManualCommand()) << "an attack plays";
    f->canSkipAnim = true;
    EXPECT_TRUE(f->canAcceptManualCommand());
    reset("skill_block");
    EXPECT_TRUE(f->canAcceptManualCommand()) << "a held block";
    reset("skill_dodge");
    EXPECT_FALSE(f->canAcceptManualCommand());
    // A dodge blocks commands until it is marked as ended. The case after it reaches the same
    // result by the other way, with at least one attack event and the last of them over.
    f->defensiveMoveEnded = true;
    EXPECT_TRUE(f->canAcceptManualCommand());
    reset("skill_dodge");
    f->atkEventCount = 1;
    f->lastAtkEnded = true;
    EXPECT_TRUE(f->canAcceptManualCommand()) << "a defensive move whose attack ended";

    reset("skill_ouch");
    // Unlike an attack or lying down, a hit reaction cannot be cut even with this permission.
    f->canSkipAnim = true;
    EXPECT_FALSE(f->canAcceptManualCommand()) << "a hit reaction";
    reset("skill_ready");
    // The current skill is harmless here; the prepared one alone refuses the command, since a
    // counter must not be replaced before it starts.
    f->setSkillInfoWithSkillName(f->nextSkillInfo, "skill_counter");
    EXPECT_FALSE(f->canAcceptManualCommand()) << "a counter is prepared";
    reset("skill_ready");
    f->addOneDoSkillTask("skill_hit");
    EXPECT_FALSE(f->canAcceptManualCommand()) << "a task is queued";
    // Leaves no queued skill behind on the fighter.
    f->removeAllTasks();
}

}  // namespace
