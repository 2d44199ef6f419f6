// What a fighter does when a hit lands: absorbing blows its skill carries it through,
// withstanding by skill weight, the knock-down gauge, the choice of a reaction, the
// reaction's end, getting up, surrendering, dying and blinking out, the held block and
// the win pose.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "battle/GameItem.h"

namespace {

// Stages single blows on a fighter and checks what it does with them. The fixture registers a
// small set of skills and makes an enemy soldier who is struck and a player-side soldier who
// strikes. A typical test puts the defender into a skill, fills its lastHitInfo, calls
// playNormalhurt and reads hitState, the hurting flag, the gauge and the animation playing. The
// hit record, hitState, curSkillInfo and the attacker's overpowerMark outlive a hit, so tests with
// several hits reset what would colour the next one. Later tests step frames to a reaction's end
// or call the getting-up, surrender, dismissal, block and win-pose methods directly.
class FighterHurtTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // The first table gives the skill data, the second an animation for the same id whose
        // first number is its length in seconds. A skill added here needs a row in both. Tests
        // below step a little past these lengths, 0.55 for a 0.5 recovery and 1.05 for a pose of
        // 1, so changing a length means changing those steps too.
        setUpWorld(parseJson(R"({
            "skill_jab": {"type": 1, "priority": 100},
            "skill_p400": {"type": 1, "priority": 400},
            "skill_p500": {"type": 1, "priority": 500},
            "skill_p600": {"type": 1, "priority": 600},
            "skill_heavy": {"type": 0, "priority": 5000},
            "skill_r_body": {"type": 3, "getHitPartArray": ["2"]},
            "skill_r_leg": {"type": 3, "getHitPartArray": ["3"]},
            "skill_r_up": {"type": 3, "getHitPartArray": ["1"], "poseWhenSkillEnd": 3, "getHitBonusEffect": "knockUp"},
            "skill_0042": {"type": 3},
            "skill_0043": {"type": 0},
            "skill_0196": {"type": 0},
            "skill_0117": {"type": 0},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]},
            "skill_recover": {"type": 0, "subTypeArray": ["recover"], "poseWhenSkillStart": 3},
            "skill_recover_low": {"type": 0, "subTypeArray": ["recoverWithLowHp"], "poseWhenSkillStart": 3},
            "skill_recover_dodge": {"type": 0, "subTypeArray": ["recoverAndDodge"], "poseWhenSkillStart": 3},
            "skill_recover_hit": {"type": 0, "subTypeArray": ["recoverAndHit"], "poseWhenSkillStart": 3},
            "skill_recover_def": {"type": 0, "subTypeArray": ["recoverAndDefend"], "poseWhenSkillStart": 3},
            "skill_flee": {"type": 0, "subTypeArray": ["getUpAndFlee"], "poseWhenSkillStart": 3},
            "skill_die": {"type": 0, "subTypeArray": ["roleDie"], "poseWhenSkillStart": 3}
        })"),
                   {{"skill_jab", {1, {}}},
                    {"skill_p400", {1, {}}},
                    {"skill_p500", {1, {}}},
                    {"skill_p600", {1, {}}},
                    {"skill_heavy", {1, {}}},
                    {"skill_r_body", {0.5f, {}}},
                    {"skill_r_leg", {0.5f, {}}},
                    {"skill_r_up", {0.5f, {}}},
                    {"skill_0042", {0.5f, {}}},
                    {"skill_0043", {0.5f, {}}},
                    {"skill_0196", {0.5f, {}}},
                    {"skill_0117", {0.5f, {}}},
                    {"skill_ready", {1, {}}},
                    {"skill_recover", {0.5f, {}}},
                    {"skill_recover_low", {0.5f, {}}},
                    {"skill_recover_dodge", {0.5f, {}}},
                    {"skill_recover_hit", {0.5f, {}}},
                    {"skill_recover_def", {0.5f, {}}},
                    {"skill_flee", {0.5f, {}}},
                    {"skill_die", {0.5f, {}}}});
        defender = soldier(TeamIdEnemy);
        attacker = soldier(TeamIdPlayer);
        defender->setCurHP(10);
    }
    // A hit of the attacker's skill (none: a game item) with the given record.
    void hit(const char* skillId, float damage = 0.5f, GM::HitPart part = GM::HitPartBody) {
        // A fresh record drops the bonus, block, counter and named reaction of the previous hit.
        // Tests that need one of those fill lastHitInfo themselves and call playNormalhurt
        // directly. hitState, the hurting flag and overpowerMark are not touched here, so the
        // caller resets them.
        defender->lastHitInfo = HitInfoStruct();
        defender->lastHitInfo.hitPart = part;
        defender->lastHitInfo.damage = damage;
        if (skillId) {
            // This replaces the attacker's current skill, and later direct calls to playNormalhurt
            // in the same test reuse it.
            attacker->setSkillInfoWithSkillName(attacker->curSkillInfo, skillId);
            defender->playNormalhurt(attacker->curSkillInfo, attacker, false);
        } else {
            defender->playNormalhurt(nullptr, nullptr, false);
        }
    }
    // Both marks stay set after a taken hit, so a second hit on the same fighter needs hitState
    // put back to 0 first, or this would still report the earlier one. It reads the defender
    // alone; tests with other fighters check hitState or the animation.
    bool tookIt() const { return defender->hitState == 1 && defender->getHurting(); }

    // gtest builds a new fixture for every test, so SetUp makes both fighters anew and neither
    // carries state from one test to the next.
    VavareraraRodida* defender = nullptr;
    VavareraraRodida* attacker = nullptr;
};

TEST_F(FighterHurtTest, AGameItemHitIsTakenAndDrainsTheGauge) {
    start(defender, "skill_heavy");  // weight 5000 is below the 30000 of an item
    // Damage counts ten times on the gauge: 2 takes 20 here, just as 5 takes 50 and 1 takes 10 in
    // the gauge test below.
    hit(nullptr, 2);
    EXPECT_TRUE(tookIt());
    EXPECT_EQ(defender->getActState(), VavareraraRodida::MotionTypeHurt);
    EXPECT_TRUE(defender->getBusying());
    EXPECT_FLOAT_EQ(defender->knockDownGauge, 0) << "100 - 100 - 300 - 20, floored";
    EXPECT_EQ(defender->getHurtFlag(), -1) << "a fighter facing right is sent left";
    EXPECT_EQ(playing(defender), "skill_r_body") << "the body reaction for a body hit";
    EXPECT_EQ(battle->count("currentHPDidChanged"), 1);
}

TEST_F(FighterHurtTest, SkillWeightDecidesWhetherAHitIsWithstood) {
    // Both fighters at level 1: each weight carries the same 5 of its level.
    struct Case {
        const char* own;
        const char* incoming;
        bool always;  // withstood without a doubt
        bool never;
    };
    // With equal levels the priorities decide. 400 against 100 is a lead of 300, too small to
    // withstand the hit; 600 against 100 is a lead of 500, withstood without a roll. The lead of
    // 400 in between is left to chance and tested after this loop.
    for (const Case& c :
         {Case{"skill_p400", "skill_jab", false, true}, Case{"skill_p600", "skill_jab", true, false}}) {
        SCOPED_TRACE(c.own);
        start(defender, c.own);
        defender->curSkillInfo->isRunning = true;
        attacker->overpowerMark = false;
        // The first case ends with the hit taken. Without clearing hitState and the hurting flag,
        // tookIt() would still be true in the second case, where the hit is withstood.
        defender->hitState = 0;
        defender->setHurting(false);
        hit(c.incoming);
        EXPECT_EQ(tookIt(), c.never);
        // Withstanding marks the attacker, and the defender's own skill plays on instead of giving
        // way to a reaction.
        EXPECT_EQ(attacker->overpowerMark, c.always);
        EXPECT_EQ(playing(defender), c.always ? c.own : "skill_r_body");
    }

    // 400 ahead: withstood when the draw mod 100 is at most 81.
    int withstood = 0;
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        start(defender, "skill_p500");
        defender->hitState = 0;
        defender->setHurting(false);
        // A withstood hit leaves this mark set, and with it the next hit would be withstood with
        // no draw at all, so the seeds after it would no longer test the roll.
        attacker->overpowerMark = false;
        // Seeding twice lets the test foresee the draw: the first seeding reads the number, the
        // second makes the code under test draw the same one. This holds as long as the withstand
        // roll is the first draw inside hit(); an earlier draw there would break the prediction.
        eng::seedRandom(seed);
        // The bound is inclusive, so 82 of the 100 remainders withstand: 81 does, 82 does not.
        const bool expected = eng::random() % 100 <= 81;
        eng::seedRandom(seed);
        hit("skill_jab");
        EXPECT_EQ(!tookIt(), expected) << seed;
        withstood += expected ? 1 : 0;
    }
    // At 82 in 100 about 24 of the 30 seeds should withstand. The loose bound shows that the
    // withstood branch was really exercised.
    EXPECT_GT(withstood, 15);

    // A counter adds 20000 to the attack's weight.
    start(defender, "skill_p600");
    // Clearing hitState is enough here: tookIt() needs both marks, and hitState returns to 1 if
    // this hit is taken.
    defender->hitState = 0;
    attacker->overpowerMark = false;
    defender->lastHitInfo = HitInfoStruct();
    // Without this flag the same pair of skills gives a lead of 500 and the hit is withstood, as
    // in the first loop. With it the attack weighs 20100 against 600.
    defender->lastHitInfo.isCounterAtk = true;
    attacker->setSkillInfoWithSkillName(attacker->curSkillInfo, "skill_jab");
    defender->playNormalhurt(attacker->curSkillInfo, attacker, false);
    EXPECT_TRUE(tookIt());

    // Once withstood, the attacker's skill is withstood without a roll.
    VavareraraRodida* other = soldier(TeamIdEnemy);
    other->setCurHP(10);
    // Equal skills give a lead of 0, which would let the hit through, so it is the mark on the
    // attacker that stops it.
    start(other, "skill_jab");
    attacker->overpowerMark = true;
    other->lastHitInfo = HitInfoStruct();
    other->lastHitInfo.hitPart = GM::HitPartBody;
    other->playNormalhurt(attacker->curSkillInfo, attacker, false);
    EXPECT_NE(other->hitState, 1);
    EXPECT_EQ(playing(other), "skill_jab");
}

TEST_F(FighterHurtTest, ALateWithstoodHitInARunningAttackIsTaken) {
    // The two values sit on either side of the limit. At 5 the hit is withstood; at 6 it lands,
    // although the attacker is already marked and skill_p600 is 500 ahead.
    for (int frames : {5, 6}) {
        SCOPED_TRACE(frames);
        start(defender, "skill_p600");
        defender->curSkillInfo->isRunning = true;
        defender->framesAfterLastAtk = frames;
        defender->hitState = 0;
        attacker->overpowerMark = true;
        hit("skill_jab");
        EXPECT_EQ(tookIt(), frames == 6);
    }
}

TEST_F(FighterHurtTest, BlocksWeaponsAndCountersAbsorbHitsOnALivingFighter) {
    start(defender, "skill_jab");
    defender->lastHitInfo = HitInfoStruct();
    // Set by hand rather than through hit(), which would clear the record and the block with it.
    defender->lastHitInfo.isBlocked = true;
    attacker->setSkillInfoWithSkillName(attacker->curSkillInfo, "skill_jab");
    const float gauge = defender->knockDownGauge;
    defender->playNormalhurt(attacker->curSkillInfo, attacker, false);
    EXPECT_FALSE(tookIt());
    EXPECT_FLOAT_EQ(defender->knockDownGauge, gauge) << "no gauge loss";
    EXPECT_EQ(playing(defender), "skill_jab");

    // isBlocked is still set from the hit above, so this shows that a broken guard overrides the
    // block.
    defender->lastHitInfo.isGuardBroken = true;
    defender->playNormalhurt(attacker->curSkillInfo, attacker, false);
    EXPECT_TRUE(tookIt()) << "a broken guard";

    start(defender, "skill_jab");
    // The guard break left hitState at 1, which would make the next check read the old hit.
    defender->hitState = 0;
    // Jab against jab is a lead of 0, far too little to withstand by weight; the hit part is what
    // absorbs the blow.
    hit("skill_jab", 0.5f, GM::HitPartWeapon);
    EXPECT_FALSE(tookIt()) << "the weapon circle";

    start(defender, "skill_jab");
    defender->curSkillInfo->isCounterUse = true;
    // The counter has to be aimed at the one who strikes, so the target is set along with the
    // flag.
    defender->curSkillInfo->targetRole = attacker;
    hit("skill_jab");
    EXPECT_FALSE(tookIt()) << "countering this very attacker";
}

TEST_F(FighterHurtTest, ALyingFighterTakesTwoHitsOfItsLifeAndAbsorbsTheRest) {
    start(defender, "skill_r_up");  // a running reaction that ends lying
    defender->curSkillInfo->isRunning = true;
    for (int i = 0; i < 4; ++i) {
        // A taken hit moves the defender on to another reaction, so the lying one is put back
        // before every blow. hurtCount is left alone, because the running total is what the test
        // is about: it goes to 1, then 2, and the absorbed third and fourth blows do not raise it.
        defender->setSkillInfoWithSkillName(defender->curSkillInfo, "skill_r_up");
        defender->hitState = 0;
        hit("skill_jab");
        EXPECT_EQ(tookIt(), i < 2) << i;
    }
    EXPECT_EQ(defender->hurtCount, 2);
    defender->setSkillInfoWithSkillName(defender->curSkillInfo, "skill_r_up");
    defender->hitState = 0;
    // An item outweighs even skill_heavy on a standing fighter, yet here the lying pose absorbs
    // it.
    hit(nullptr);
    EXPECT_FALSE(tookIt()) << "an item on a lying fighter";
    defender->setSkillInfoWithSkillName(defender->curSkillInfo, "skill_r_up");
    // Zero health lifts the limit of two: the blow is taken and hurtCount rises to 3.
    defender->curHP = 0;
    hit("skill_jab");
    EXPECT_TRUE(tookIt()) << "a killing hit is always taken";
    EXPECT_EQ(defender->hurtCount, 3);
}

TEST_F(FighterHurtTest, TheGaugeDecidesWhetherAKnockUpTakesEffect) {
    // A soldier's gauge of 100 empties: the knock-up stays and picks the lying reaction.
    defender->lastHitInfo = HitInfoStruct();
    defender->lastHitInfo.hitPart = GM::HitPartBody;
    // The knock-up costs 150 and the damage of 0.5 another 5, so the 100 would fall to -55 and is
    // held at 0.
    defender->lastHitInfo.bonusEffect = "knockUp";
    defender->lastHitInfo.damage = 0.5f;
    attacker->setSkillInfoWithSkillName(attacker->curSkillInfo, "skill_jab");
    defender->playNormalhurt(attacker->curSkillInfo, attacker, false);
    EXPECT_FLOAT_EQ(defender->knockDownGauge, 0);
    EXPECT_EQ(playing(defender), "skill_r_up");

    // A full gauge of 260 keeps 60 after 150 and 50: the knock-up is dropped.
    VavareraraRodida* main = hero();
    main->setCurHP(50);
    EXPECT_FLOAT_EQ(main->knockDownGauge, 260);
    main->lastHitInfo = HitInfoStruct();
    main->lastHitInfo.hitPart = GM::HitPartBody;
    main->lastHitInfo.bonusEffect = "knockUp";
    // 260 - 150 - 50 leaves 60. Since the gauge is not empty, the bonus is dropped and the body
    // reaction is chosen by hit part.
    main->lastHitInfo.damage = 5;
    VavareraraRodida* enemy = soldier(TeamIdEnemy);
    enemy->setSkillInfoWithSkillName(enemy->curSkillInfo, "skill_jab");
    main->playNormalhurt(enemy->curSkillInfo, enemy, false);
    EXPECT_FLOAT_EQ(main->knockDownGauge, 60);
    EXPECT_EQ(playing(main), "skill_r_body");

    // A given bonus value drains that much instead.
    defender->knockDownGauge = 100;
    defender->hitState = 0;
    // The 30 takes the place of the 150: 100 - 30 - 10 for a damage of 1 leaves 60. The rest of
    // the record is still that of the first hit.
    defender->lastHitInfo.bonusEffectValue = 30;
    defender->lastHitInfo.damage = 1;
    defender->setSkillInfoWithSkillName(defender->curSkillInfo, "skill_jab");
    defender->playNormalhurt(attacker->curSkillInfo, attacker, false);
    EXPECT_FLOAT_EQ(defender->knockDownGauge, 60);
}

TEST_F(FighterHurtTest, AKillingFinalHitFallsAndAFrontalEffectPlaysAsGiven) {
    defender->setCurHP(0);  // as the battle scene lowers it: the death is noted once
    // hit() clears the record, so no bonus is given with this blow; the knock-up comes from this
    // flag. The next fighter, also at zero health but without the flag, plays a plain leg
    // reaction.
    defender->hitByFinalAttack = true;
    hit("skill_jab");
    EXPECT_TRUE(defender->getDead());
    EXPECT_EQ(playing(defender), "skill_r_up") << "only reactions that end lying, with the knock-up";
    EXPECT_EQ(battle->count("playerWillDeaded"), 1);
    // Death is reported in two stages: playerWillDeaded at the blow, playerDidDeaded once the fall
    // has played out and the body lies in pose 3.
    ASSERT_TRUE(stepUntil(defender, [&] { return battle->count("playerDidDeaded") > 0; })) << "the death end";
    EXPECT_EQ(defender->hitState, 2);
    EXPECT_EQ(defender->poseState, 3);

    VavareraraRodida* other = soldier(TeamIdEnemy);
    other->setCurHP(10);
    // Writing the field directly skips what setCurHP does at zero. The fighter is then due to die
    // but not yet dead, which the two checks below tell apart.
    other->curHP = 0;
    other->lastHitInfo = HitInfoStruct();
    other->lastHitInfo.hitPart = GM::HitPartLeg;
    other->playNormalhurt(nullptr, nullptr, false);
    EXPECT_FALSE(other->getDead());
    EXPECT_TRUE(other->getToBeDead());
    EXPECT_EQ(playing(other), "skill_r_leg") << "an emptied gauge keeps no bonus it never had";

    VavareraraRodida* third = soldier(TeamIdEnemy);
    third->setCurHP(10);
    third->lastHitInfo = HitInfoStruct();
    third->lastHitInfo.hitPart = GM::HitPartBody;
    // A hit effect can name a reaction skill outright. The part is the body, so scoring would have
    // picked skill_r_body; the leg reaction shows that the name wins.
    third->lastHitInfo.hitEffect = "skill_r_leg";
    third->playNormalhurt(attacker->curSkillInfo, attacker, false);
    EXPECT_EQ(playing(third), "skill_r_leg");
    third->hitState = 0;
    third->setSkillInfoWithSkillName(third->curSkillInfo, "skill_jab");
    third->playNormalhurt(attacker->curSkillInfo, attacker, true);
    EXPECT_EQ(playing(third), "skill_r_body") << "from behind the effect is scored instead";
}

TEST_F(FighterHurtTest, ReactionsAreScoredByPartAngleAndBonus) {
    std::vector<SkillInfo*> list = defender->hitReactionSkillArray;
    HitInfoStruct record;
    record.hitPart = GM::HitPartHead;
    // The lowest score wins: 100 for the body reaction beats 200 for the other two. The call also
    // leaves a selectScore on each skill it weighs, which the lambda below reads, so the checks
    // refer to the latest call.
    SkillInfo* chosen = defender->getCandidateSkillInfoForHitEffect(list, record, "stand");
    ASSERT_NE(chosen, nullptr);
    // Each score also holds how far the reaction's first frame lies from the current pose.
    auto score = [&](const char* id) {
        SkillInfo* skill = defender->getOneSkillInfoWithSkillId(id);
        // Taking the pose difference away leaves the part and bonus shares, which are round
        // numbers and do not depend on the animations.
        return skill->selectScore - defender->getSkelAnimDiffScore(skill, 10);
    };
    // The farther the part, the higher the score: the leg is two parts from the head and costs
    // 200, the body one part and 100.
    EXPECT_FLOAT_EQ(score("skill_r_leg"), 200) << "parts [3] on part 1";
    EXPECT_FLOAT_EQ(score("skill_r_body"), 100);
    EXPECT_FLOAT_EQ(score("skill_r_up"), 200) << "its part matches, its knock-up does not suit a stand";
    EXPECT_EQ(chosen->skillId, "skill_r_body");
    // Called for the scores it leaves behind. With a knock-up wanted, skill_r_up fits both part
    // and bonus and drops to 0, while the body reaction adds 200 for the missing bonus to its 100
    // for the part.
    defender->getCandidateSkillInfoForHitEffect(list, record, "knockUp");
    EXPECT_FLOAT_EQ(score("skill_r_up"), 0);
    EXPECT_FLOAT_EQ(score("skill_r_body"), 300);
    EXPECT_EQ(defender->getCandidateSkillInfoForHitEffect({}, record, ""), nullptr);
}

TEST_F(FighterHurtTest, AReactionEndsLyingOrStandingAndTheFighterGetsUp) {
    defender->lastHitInfo = HitInfoStruct();
    defender->lastHitInfo.hitPart = GM::HitPartBody;
    defender->lastHitInfo.hitEffect = "skill_r_up";
    defender->playNormalhurt(attacker->curSkillInfo, attacker, false);
    ASSERT_TRUE(stepUntil(defender, [&] { return defender->hitState == 2; }));
    EXPECT_EQ(defender->poseState, 3);
    // The timer starts at 0.5 and has already lost one frame by the time hitState 2 is first seen.
    EXPECT_FLOAT_EQ(defender->knockDownTimer, 0.5f - fighterFrame(defender));
    EXPECT_FALSE(defender->getHurting());
    EXPECT_FALSE(defender->getBusying());
    EXPECT_EQ(defender->getActState(), VavareraraRodida::MotionTypeIdle);
    EXPECT_EQ(battle->roundValues, (std::vector<int>{0}));

    // A healthy soldier far from its target gets up with "recover", a ready pose queued behind.
    defender->curHP = defender->getMaxHP();
    attacker->setPositionX(defender->getPositionX() + 700);
    defender->curTarget = attacker;
    defender->recoverFromHit();
    // recoverFromHit is called directly here, so the state that normally goes with it has to be
    // set by hand.
    defender->hitState = 3;  // as the frame step does
    EXPECT_EQ(playing(defender), "skill_recover");
    ASSERT_NE(defender->getSkeletonPlayer()->getCurrent(0)->getNext(), nullptr);
    // 0.55 seconds outlast the 0.5 of skill_recover, so the queued ready pose takes over, and pose
    // and hitState are back at 0.
    step(defender, framesFor(defender, 0.55f));
    EXPECT_EQ(defender->poseState, 0);
    EXPECT_EQ(defender->hitState, 0);
    EXPECT_EQ(playing(defender), "skill_ready");

    // Standing after a reaction: the ready pose.
    defender->poseState = 0;
    defender->recoverFromHit();
    EXPECT_EQ(playing(defender), "skill_ready");
}

TEST_F(FighterHurtTest, TheHeroGetsUpOnlyAsItsUnlocksAllow) {
    VavareraraRodida* main = hero();
    main->setCurHP(100);
    main->poseState = 3;
    // No stand-up unlocks: only "recover" (or the low-health move) may come.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        eng::seedRandom(seed);
        main->recoverFromHit();
        EXPECT_EQ(playing(main), "skill_recover") << seed;
    }
    // Two enemies close by and the dodge unlock: the dodge comes first.
    player()->setFeatureUnlockValue("dodgeWhenStandUp", true);
    ASSERT_GT(player()->getFeatureUnlockValue("dodgeWhenStandUp"), 0);
    eng::RefPtr<GameScene> scene(new GameScene());
    // The RefPtr holds its own reference, so the one that came with new is given up here;
    // otherwise the scene would never be freed.
    scene->release();
    player()->curGameScene = scene.get();
    VavareraraRodida* second = soldier(TeamIdEnemy);
    // The choice depends on who is nearby, so the scene must list the hero together with both
    // enemies.
    scene->fighters = {main, defender, second};
    main->recoverFromHit();
    EXPECT_EQ(playing(main), "skill_recover_dodge");
    // Not during the battle tutorial.
    player()->curTutorialId = "hitLeg";
    main->recoverFromHit();
    EXPECT_EQ(playing(main), "skill_recover");
    player()->curTutorialId.clear();
}

TEST_F(FighterHurtTest, ABeatenSoldierSurrendersOnlyWhileMoreEnemiesAreToCome) {
    defender->mayFlee = true;
    defender->setMaxHP(100);
    // The limit is a fifth of the maximum and is strict: 19 of 100 qualifies, 20 does not, as the
    // last check shows.
    defender->curHP = 19;
    defender->poseState = 3;
    defender->setSkillInfoWithSkillName(defender->curSkillInfo, "skill_r_up");
    level.enemiesToAddNum = 0;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        eng::seedRandom(seed);
        EXPECT_FALSE(defender->surrenderAndFleeIfNeeded());
    }
    level.enemiesToAddNum = 2;
    int surrendered = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        eng::seedRandom(seed);
        // Seeded twice like the withstand roll, so the surrender draw must come first inside the
        // call. Remainders 0 to 29 surrender, which is 30 in 100.
        const bool expected = eng::random() % 100 <= 29;
        eng::seedRandom(seed);
        // Cleared on every pass, so that a flee skill left by an earlier surrender cannot satisfy
        // the check below.
        defender->pendingSkillInfo = nullptr;
        EXPECT_EQ(defender->surrenderAndFleeIfNeeded(), expected);
        if (expected) {
            ++surrendered;
            ASSERT_NE(defender->pendingSkillInfo, nullptr);
            EXPECT_EQ(defender->pendingSkillInfo->skillId, "skill_flee");
        }
    }
    EXPECT_GT(surrendered, 0);
    defender->curHP = 20;
    EXPECT_FALSE(defender->surrenderAndFleeIfNeeded()) << "not below a fifth of its health";
}

TEST_F(FighterHurtTest, ADeadBodyBlinksOutUnlessItIsKept) {
    // No running scene enters the fighter here, so the test does it and pairs it with onExit at
    // the end. The actions are likewise driven by hand through the manager.
    defender->onEnter();
    eng::ActionManager* actions = eng::Director::getInstance()->getActionManager();
    Json::Value gloves = parseJson(R"({"id": "item_gloves", "type": "gloves"})");
    // This reference keeps the gloves alive after the fighter lets go of them, so the item can
    // still be inspected and later handed to the hero.
    eng::RefPtr<GameItemBase> item(GameItem::createWithJsonData(gloves));
    item->release();
    defender->equippedWeapon = item.get();
    defender->blinkDismissWithDelay(2);
    EXPECT_EQ(defender->getActState(), VavareraraRodida::MotionTypeDismissing);
    // The 240 updates have to cover the delay of 2 as well as the blinking that follows it. At the
    // end the fighter is flagged with needDismiss.
    for (int i = 0; i < 60 * 4; ++i)
        actions->update(kFrame);
    EXPECT_TRUE(defender->needDismiss);
    EXPECT_EQ(defender->equippedWeapon, nullptr) << "gloves are not dropped, but are gone";
    EXPECT_TRUE(item->getParent() == nullptr);

    VavareraraRodida* kept = soldier(TeamIdEnemy);
    kept->keepBodyAfterDeath = true;
    // A known state is set first, so that an unwanted change to dismissing would show. Neither the
    // delayed nor the immediate call may alter it.
    kept->setActState(VavareraraRodida::MotionTypeIdle);
    kept->blinkDismissWithDelay(2);
    kept->blinkDismiss();
    EXPECT_EQ(kept->getActState(), VavareraraRodida::MotionTypeIdle);

    VavareraraRodida* main = hero();
    main->equippedWeapon = item.get();
    main->dropEquippedWeapon();
    EXPECT_EQ(main->equippedWeapon, item.get()) << "the hero keeps its weapon";
    defender->onExit();
}

TEST_F(FighterHurtTest, TheHeldBlockTakesItsZoneFromTheTouch) {
    // The height alone picks the zone, and a border belongs to the zone below it: above 330 is 1,
    // from 330 down to just above 150 is 2, and 150 or less is 3.
    for (auto [y, zone] :
         std::vector<std::pair<float, int>>{{330.5f, 1}, {330, 2}, {151, 2}, {150, 3}, {0, 3}}) {
        player()->opLatestTouchPos.y = y;
        defender->playDefenseAccordingToTouchPos();
        EXPECT_TRUE(defender->getDefending());
        EXPECT_EQ(defender->defenseZone, zone) << y;
    }
    // Set beforehand so the check proves that ending the block also closes the window.
    defender->inDefendWindow = true;
    defender->playDefenseEnd(true);
    EXPECT_FALSE(defender->getDefending());
    EXPECT_EQ(defender->defenseZone, 0);
    EXPECT_FALSE(defender->inDefendWindow);
    // Here the zone is passed in, so the last touch, at height 0 and thus in zone 3, plays no
    // part.
    defender->playDefenseBegin(2);
    EXPECT_EQ(defender->defenseZone, 2);
}

TEST_F(FighterHurtTest, TheWinPoseWithoutPoseSkillsQueuesTheDefaultAndSlowsTheBattle) {
    // An empty list forces the fallback to skill_0117. It is queued behind another entry rather
    // than started at once, hence the look at getNext() first.
    defender->poseSkillIds.clear();
    defender->showWinPose();
    EXPECT_EQ(defender->hitState, 3);
    eng::TrackEntry* current = defender->getSkeletonPlayer()->getCurrent(0);
    ASSERT_NE(current, nullptr);
    ASSERT_NE(current->getNext(), nullptr);
    EXPECT_EQ(current->getNext()->getAnimationName(), "skill_0117");
    // No animation in the table is longer than 1 second, so this step passes the entry in front.
    // curSkillInfo must follow the track to the queued pose.
    step(defender, framesFor(defender, 1.05f));
    EXPECT_EQ(playing(defender), "skill_0117");
    EXPECT_EQ(defender->curSkillInfo->skillId, "skill_0117");
    ASSERT_EQ(battle->slowMotions.size(), 1u);
    EXPECT_EQ(battle->slowMotions[0], (std::vector<float>{0, 0.8f, 0.05f, 1, 1, 1}));
}

}  // namespace
