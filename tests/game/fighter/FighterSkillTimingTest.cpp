// When the prepared skill starts: attacks once the distance fits, an approach or a step
// back otherwise, waiting moves while the fighter must hold, counters held until the
// strike is close, blocks started only near enough in room and time, and the turn to the
// target.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "fighter/GroundInfo.h"

namespace {

// Each test places two fighters with pair(), prepares a skill by id and calls
// doNextSkillIfPossible by hand, so one call stands for one decision. The outcome is read from
// curSkillInfo (what runs), nextSkillInfo->isRunning (whether something is still prepared) and the
// action state. Distances are plain differences in x, and tests change time by writing
// elapsedTime, turnTimer or approachDelay directly; only a few step real frames.
class FighterSkillTimingTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // The first table holds the skill records, the second the length in seconds of each
        // skill's animation. skill_idle has the type of an ordinary move but the readySkill
        // subtype, which is enough to make it a ready pose. The lengths matter where frames are
        // stepped: four waiting moves of 0.2 s take 0.8 s.
        setUpWorld(parseJson(R"({
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]},
            "skill_idle": {"type": 0, "subTypeArray": ["readySkill"]},
            "skill_near": {"type": 1, "range": 150},
            "skill_far": {"type": 1, "range": 400},
            "skill_block": {"type": 6},
            "skill_counter": {"type": 4},
            "skill_step": {"type": 0, "subTypeArray": ["moveBack"]},
            "skill_run": {"type": 0, "subTypeArray": ["run"]},
            "skill_wait": {"type": 0, "subTypeArray": ["waitMove"]},
            "skill_waitback": {"type": 0, "subTypeArray": ["waitMoveBack"]}
        })"),
                   {{"skill_ready", {1, {}}},
                    {"skill_idle", {1, {}}},
                    {"skill_near", {0.5f, {}}},
                    {"skill_far", {0.5f, {}}},
                    {"skill_block", {0.5f, {}}},
                    {"skill_counter", {0.5f, {}}},
                    {"skill_step", {0.3f, {}}},
                    {"skill_run", {0.5f, {}}},
                    {"skill_wait", {0.2f, {}}},
                    {"skill_waitback", {0.2f, {}}}});
    }

    // A fighter at x 1000 facing right, its target `dx` ahead; both free and standing.
    VavareraraRodida* pair(float dx, VavareraraRodida** target) {
        // A negative dx puts the target behind the fighter, which still faces right: -200 places
        // it at x 800.
        VavareraraRodida* fighter = soldier();
        VavareraraRodida* other = soldier(TeamIdPlayer);
        for (VavareraraRodida* f : {fighter, other}) {
            f->scale = 1;
            // Clears whatever the two were doing on creation. A running attack would keep the
            // fighter from choosing a skill, and a leftover type such as a hit reaction would keep
            // it from starting one.
            f->curSkillInfo->isRunning = false;
            f->curSkillInfo->type = SkillTypeOther;
            f->curSkillInfo->subTypes.clear();
            f->nextSkillInfo->isRunning = false;
        }
        fighter->setPosition(eng::Vec2(1000, 225));
        fighter->fixDirection(true);
        other->setPosition(eng::Vec2(1000 + dx, 225));
        fighter->curTarget = other;
        fighter->useCounterSkillProb = 0;
        *target = other;
        return fighter;
    }
    // The target in the middle of an attack of the range whose strike is `strikeIn` s away.
    static void attacking(VavareraraRodida* target, float range, float strikeIn) {
        // The time left to the strike is atkStartTime minus elapsedTime. The strike is fixed at
        // 0.5 s, so a strikeIn of 0.05 gives an elapsed time of 0.45. Tests move the attack on
        // afterwards by writing elapsedTime: 0.38 leaves 0.12 s.
        SkillInfo* attack = target->curSkillInfo;
        attack->type = SkillTypeAttack;
        attack->isRunning = true;
        attack->isStarted = true;
        attack->range = range;
        attack->atkStartTime = 0.5f;
        attack->elapsedTime = 0.5f - strikeIn;
    }
};

TEST_F(FighterSkillTimingTest, RangeSlackFollowsPrecision) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(120, &target);
    // The slack is drawn at random with each choice, so its bounds are checked on 200 draws. If
    // the draws spread evenly over 0 to 99, the chance that none of them passes 80 is about 0.81
    // to the power of 200, which is next to nothing.
    float largest = 0;
    for (int i = 0; i < 200; ++i) {
        fighter->skillPrecision = 0.5f;
        // A skill that is still prepared blocks a new choice, so without this only the first round
        // would draw a slack.
        fighter->nextSkillInfo->isRunning = false;
        fighter->chooseNextSkillIfNeeded(0);
        EXPECT_TRUE(fighter->nextSkillInfo->isRunning) << "a skill is prepared";
        EXPECT_GE(fighter->rangeSlack, 0);
        EXPECT_LE(fighter->rangeSlack, 99);
        largest = std::max(largest, fighter->rangeSlack);
    }
    EXPECT_GT(largest, 80) << "the slack uses its room";
    // Full precision leaves no room for slack, so the result is exactly 0 and one draw is enough.
    fighter->skillPrecision = 1;
    fighter->nextSkillInfo->isRunning = false;
    fighter->chooseNextSkillIfNeeded(0);
    EXPECT_FLOAT_EQ(fighter->rangeSlack, 0);

    // One choice pending at a time, and none while busy.
    fighter->prepareToUseSkill("skill_far", target, false);
    fighter->chooseNextSkillIfNeeded(0);
    EXPECT_EQ(fighter->preparedSkillId, "skill_far");
    // With nothing prepared any more, the running attack set below is the only reason left for not
    // choosing.
    fighter->nextSkillInfo->isRunning = false;
    fighter->curSkillInfo->type = SkillTypeAttack;
    fighter->curSkillInfo->isRunning = true;
    fighter->chooseNextSkillIfNeeded(0);
    EXPECT_FALSE(fighter->nextSkillInfo->isRunning);
}

TEST_F(FighterSkillTimingTest, AttackStartsOnlyWhenTheDistanceFits) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(120, &target);
    // The target is 120 points away and the skill reaches 150, so the first call starts it and
    // uses up the preparation.
    fighter->prepareToUseSkill("skill_near", target, false);
    fighter->doNextSkillIfPossible(0);
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_near");
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeAttack);
    EXPECT_FALSE(fighter->nextSkillInfo->isRunning);

    // Too far: an approach after 0.8 s, not started twice.
    fighter = pair(500, &target);
    fighter->prepareToUseSkill("skill_near", target, false);
    fighter->doNextSkillIfPossible(0);
    EXPECT_TRUE(fighter->approachPending);
    EXPECT_FLOAT_EQ(fighter->approachDelay, 0.8f);
    EXPECT_TRUE(fighter->nextSkillInfo->isRunning) << "still prepared";
    // Stands for an approach that has already waited 0.5 of its 0.8 s. If the next call set the
    // delay back to 0.8, a fighter asked again and again would never begin to walk.
    fighter->approachDelay = 0.3f;
    fighter->doNextSkillIfPossible(0);
    EXPECT_FLOAT_EQ(fighter->approachDelay, 0.3f);

    // Without a target nothing starts.
    fighter = pair(120, &target);
    fighter->prepareToUseSkill("skill_near", target, false);
    // The target is taken away after the preparation, so the skill stays prepared and simply does
    // not start.
    fighter->curTarget = nullptr;
    fighter->doNextSkillIfPossible(0);
    EXPECT_TRUE(fighter->nextSkillInfo->isRunning);
    EXPECT_NE(fighter->getActState(), VavareraraRodida::MotionTypeAttack);
}

TEST_F(FighterSkillTimingTest, TooCloseChoosesAgainAndBacksOffOnlyWhenStillTooClose) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(40, &target);
    // At 40 points the target is too close for the prepared skill with range 400, and choosing
    // again does not help, since the only other attack has range 150.
    fighter->prepareToUseSkill("skill_far", target, false);
    fighter->doNextSkillIfPossible(0);
    // Every attack is too close at 40 points, so the new choice walks back.
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeWalkBack);

    fighter = pair(200, &target);
    // Both stored records get range 230, which suits a target 200 points away, so whichever attack
    // the new choice takes will fit.
    fighter->getOneSkillInfoWithSkillId("skill_near")->range = 230;
    fighter->getOneSkillInfoWithSkillId("skill_far")->range = 230;
    fighter->prepareToUseSkill("skill_far", target, false);
    // Only the prepared copy is made too long for the distance. It has to be changed after the
    // preparation, which fills the copy from the stored record and would bring back 230.
    fighter->nextSkillInfo->range = 400;
    fighter->doNextSkillIfPossible(0);
    EXPECT_NE(fighter->getActState(), VavareraraRodida::MotionTypeWalkBack) << "the new choice fits";
    // The call that chooses again only prepares the new skill; starting it is left to a later
    // call.
    EXPECT_TRUE(fighter->nextSkillInfo->isRunning);
}

TEST_F(FighterSkillTimingTest, HoldingBackStepsAwayWaitsOrWalksIn) {
    VavareraraRodida* target = nullptr;
    // The three parts differ only in distance while the wait mark is set: at 50 points the fighter
    // steps back, at 700 it runs in, and at 300 it stays and plays waiting moves.
    VavareraraRodida* fighter = pair(50, &target);
    fighter->setWaitCD(true);
    fighter->prepareToUseSkill("skill_near", target, false);
    fighter->doNextSkillIfPossible(0);
    EXPECT_EQ(playing(fighter), "skill_step");
    EXPECT_FALSE(fighter->nextSkillInfo->isRunning) << "the prepared attack is dropped";

    fighter = pair(700, &target);
    fighter->setWaitCD(true);
    fighter->prepareToUseSkill("skill_near", target, false);
    fighter->doNextSkillIfPossible(0);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeRun);

    fighter = pair(300, &target);
    fighter->setWaitCD(true);
    fighter->prepareToUseSkill("skill_near", target, false);
    fighter->doNextSkillIfPossible(0);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeWaitToAttack);
    // At this distance the sequence opens with the backward move. Later moves may be either of the
    // two, so only the first is pinned down.
    const std::string first = playing(fighter);
    EXPECT_TRUE(first == "skill_waitback") << first;
    // The waiting moves end in the ready pose with the prepared skill dropped.
    EXPECT_TRUE(stepUntil(
        fighter, [&] { return playing(fighter) == "skill_ready" || playing(fighter) == "skill_idle"; }));
    // Two records carry the readySkill subtype, so either may close the sequence; the action state
    // is the ready one in both cases.
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeReady);
    EXPECT_FALSE(fighter->nextSkillInfo->isRunning);
}

TEST_F(FighterSkillTimingTest, AnAttackThatCutsTheLastWaitingMoveShortIsNotEndedByIt) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(300, &target);
    fighter->setWaitCD(true);
    fighter->prepareToUseSkill("skill_near", target, false);
    fighter->doNextSkillIfPossible(0);
    ASSERT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeWaitToAttack);
    // Into the fourth and last of the four waiting moves (0.2 s each).
    step(fighter, framesFor(fighter, 0.7f));
    // 0.7 s is past three moves (0.6 s) and short of the end of the fourth (0.8 s). The callback
    // that closes the whole sequence is therefore still to come, which is the situation this test
    // is about.
    const std::string waiting = playing(fighter);
    ASSERT_TRUE(waiting == "skill_wait" || waiting == "skill_waitback") << waiting;

    // The wait mark comes off first, so nothing but the leftover waiting move could disturb the
    // attack.
    fighter->setWaitCD(false);
    fighter->prepareToUseSkill("skill_near", target, false);
    fighter->attackAction(false);
    // Gives a late end of the cut move a few frames to arrive. If it were still obeyed, it would
    // put the fighter into the ready pose and stop the attack before its strike.
    step(fighter, 3);
    EXPECT_EQ(playing(fighter), "skill_near");
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeAttack);
    EXPECT_TRUE(fighter->curSkillInfo->isRunning) << "the attack goes on to its strike";
}

TEST_F(FighterSkillTimingTest, ReasonsToHoldTheAttack) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(200, &target);
    // The starting point has no reason to hold, so each true answer below is owed to the one
    // change made just before it.
    EXPECT_FALSE(fighter->checkIfNeedWaitToAttack());
    fighter->setWaitCD(true);
    EXPECT_TRUE(fighter->checkIfNeedWaitToAttack());
    fighter->setWaitCD(false);
    fighter->staminaState = 1;
    EXPECT_TRUE(fighter->checkIfNeedWaitToAttack());
    // State 1 holds the attack and state 2 does not: the value 2 stays set for the rest of this
    // fighter's checks, including one that expects false.
    fighter->staminaState = 2;
    target->poseState = -1;
    EXPECT_TRUE(fighter->checkIfNeedWaitToAttack()) << "the target is down";
    target->poseState = 0;
    target->curSkillInfo->type = SkillTypeHitReaction;
    target->curSkillInfo->poseWhenSkillEnd = 3;
    EXPECT_TRUE(fighter->checkIfNeedWaitToAttack()) << "the target is knocked down";
    // The target is still in its hit reaction here and only the end pose changes, which shows that
    // the pose at the end of the reaction, not the reaction itself, makes the fighter hold.
    target->curSkillInfo->poseWhenSkillEnd = 0;
    EXPECT_FALSE(fighter->checkIfNeedWaitToAttack());
    GroundInfo high;
    high.groundId = "ground_high";
    target->curGroundInfo = &high;
    EXPECT_TRUE(fighter->checkIfNeedWaitToAttack()) << "another ground";
    EXPECT_FALSE(fighter->checkIfIsOnTheSameGroundWithRole(target));
    // A second object with the same id as the first. A comparison of pointers would take the two
    // for different grounds.
    GroundInfo same;
    same.groundId = "ground_high";
    fighter->curGroundInfo = &same;
    EXPECT_TRUE(fighter->checkIfIsOnTheSameGroundWithRole(target)) << "grounds compare by id";
    // Both pointers lead to locals of this test, so they are cleared once the ground checks are
    // done. It also keeps the ground from playing a part in the hero's checks against the same
    // target.
    fighter->curGroundInfo = nullptr;
    target->curGroundInfo = nullptr;

    // The hero in manual control never holds, and attacks at once whatever the distance.
    VavareraraRodida* main = hero();
    main->scale = 1;
    main->curSkillInfo->isRunning = false;
    main->curSkillInfo->type = SkillTypeOther;
    main->setPosition(eng::Vec2(1000, 225));
    main->curTarget = target;
    // The same mark made the soldier hold above; for the hero the manual mode outweighs it.
    main->setWaitCD(true);
    // The mode belongs to GM and not to one fighter, so it stays in force for the rest of the
    // test.
    GM::AtkMode = GM::HandleModeManual;
    EXPECT_FALSE(main->checkIfNeedWaitToAttack());
    // 900 points from the hero, six times the 150 that the skill reaches.
    target->setPositionX(1900);
    main->prepareToUseSkill("skill_near", target, false);
    main->doNextSkillIfPossible(0);
    EXPECT_EQ(main->curSkillInfo->skillId, "skill_near");
}

TEST_F(FighterSkillTimingTest, AManualHeroOnTheMoveAttacksAtOnceUnlessItsMovementMarkIsSet) {
    VavareraraRodida* target = nullptr;
    // Called only for the target it hands back. The fighter that comes with it is not used, as the
    // hero takes its place.
    pair(200, &target);
    target->setPositionX(1900);
    VavareraraRodida* main = hero();
    main->scale = 1;
    main->setPosition(eng::Vec2(1000, 225));
    main->fixDirection(true);
    main->curTarget = target;
    GM::AtkMode = GM::HandleModeManual;
    // A null move means that the loop starts none through the pointer. marked is the value given
    // to movementMark, and attacks says whether the prepared skill is to start.
    struct Case {
        const char* name;
        void (VavareraraRodida::*move)();
        bool marked;
        bool attacks;
    };
    const Case cases[] = {
        {"run", &VavareraraRodida::moveForward, false, true},
        {"walk forward", &VavareraraRodida::forwardFTGWalk, false, true},
        {"walk back", nullptr, false, true},
        {"standing, marked", nullptr, true, false},
        {"walk forward, marked", &VavareraraRodida::forwardFTGWalk, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins from the ready pose, so the movement of the case before it does not
        // carry over.
        main->showReadySkillAnim();
        main->curSkillInfo->isRunning = false;
        main->curSkillInfo->type = SkillTypeOther;
        if (c.move) (main->*c.move)();
        // backFTGWalk takes an argument and so does not fit the pointer type of the table; this
        // case is recognised by its name instead. Renaming it in the table would quietly drop the
        // walk.
        if (std::string(c.name) == "walk back") main->backFTGWalk(true);
        // Written after the movement has begun, so the case decides the value whatever the
        // movement did to it.
        main->movementMark = c.marked;
        main->prepareToUseSkill("skill_near", target, false);
        main->doNextSkillIfPossible(0);
        EXPECT_EQ(main->curSkillInfo->skillId == "skill_near", c.attacks);
        // The skill is either running or still prepared. A hero kept back by the mark does not
        // lose its skill.
        EXPECT_EQ(main->nextSkillInfo->isRunning, !c.attacks);
    }

    // The end of a walk clears the mark.
    main->showReadySkillAnim();
    main->forwardFTGWalk();
    // Set by hand during the walk. Showing the ready pose ends the walk, and the mark is looked at
    // after a further step.
    main->movementMark = true;
    main->showReadySkillAnim();
    step(main);
    EXPECT_FALSE(main->movementMark);
}

TEST_F(FighterSkillTimingTest, CounterWaitsForTheStrike) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(200, &target);
    attacking(target, 200, 0.5f);
    // The flag is up only while the skill is prepared. The counter still starts at the end of the
    // test, so the later calls do not need it.
    fighter->chosenAsCounter = true;
    fighter->prepareToUseSkill("skill_counter", target, false);
    fighter->chosenAsCounter = false;
    // Written after the preparation, which would otherwise overwrite it with the value from the
    // record.
    fighter->nextSkillInfo->defStartTime = 0.2f;
    fighter->doNextSkillIfPossible(0);
    EXPECT_TRUE(fighter->nextSkillInfo->isRunning) << "0.5 s away: held";
    EXPECT_EQ(battle->count("beginSlowMotion"), 0);
    target->curSkillInfo->elapsedTime = 0.23f;
    fighter->doNextSkillIfPossible(0);
    EXPECT_EQ(battle->count("beginSlowMotion"), 0) << "0.27 s away: held";
    // Leaves 0.25 s to the strike, which is close enough in time, so from here on only the
    // distance can hold the counter back.
    target->curSkillInfo->elapsedTime = 0.25f;
    // The limit is the range of the target's attack plus 100: 200 + 100 = 300. The target is now
    // 301 points away and just outside; at 1299 it is 299 away and inside.
    target->setPositionX(1301);
    fighter->doNextSkillIfPossible(0);
    EXPECT_TRUE(fighter->nextSkillInfo->isRunning) << "beyond the range and 100";
    target->setPositionX(1299);
    fighter->doNextSkillIfPossible(0);
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_counter");
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeSpecialSkill);
    // Exactly one request also means that the held calls asked for none. It is an assertion
    // because the next line reads the first element.
    ASSERT_EQ(battle->slowMotions.size(), 1u);
    EXPECT_EQ(battle->slowMotions[0], (std::vector<float>{1, 1.0f, 0.05f, 0.2f, 1.0f, 1.0f}));
}

TEST_F(FighterSkillTimingTest, BlockWalksInThenWaitsForTheStrike) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(300, &target);
    attacking(target, 200, 0.5f);
    fighter->prepareToUseSkill("skill_block", target, false);
    fighter->nextSkillInfo->defStartTime = 0.1f;
    fighter->doNextSkillIfPossible(0);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeRun) << "300 > 240: walks in";
    EXPECT_TRUE(fighter->nextSkillInfo->isRunning);

    // 230 points is inside the limit of 240, so the fighter has no need to walk and the time to
    // the strike alone decides.
    fighter = pair(230, &target);
    attacking(target, 200, 0.5f);
    fighter->prepareToUseSkill("skill_block", target, false);
    fighter->nextSkillInfo->defStartTime = 0.1f;
    fighter->doNextSkillIfPossible(0);
    EXPECT_TRUE(fighter->nextSkillInfo->isRunning) << "the strike is still far off";
    // 0.5 - 0.38 leaves 0.12 s, just over the 0.1 s that the block needs before it protects.
    target->curSkillInfo->elapsedTime = 0.38f;
    fighter->doNextSkillIfPossible(0);
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_block");
    EXPECT_TRUE(fighter->getDefending());
    EXPECT_EQ(fighter->defenseZone, 1);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeBlock);

    // Too late, or nothing to defend against: the block is dropped.
    fighter = pair(230, &target);
    // With 0.05 s left, a block that needs 0.1 s would come up after the strike, so it is given up
    // and not kept for later.
    attacking(target, 200, 0.05f);
    fighter->prepareToUseSkill("skill_block", target, false);
    fighter->nextSkillInfo->defStartTime = 0.1f;
    fighter->doNextSkillIfPossible(0);
    EXPECT_FALSE(fighter->nextSkillInfo->isRunning);
    fighter = pair(230, &target);
    // pair() has just cleared the new target's current skill, so there is no attack to block.
    fighter->prepareToUseSkill("skill_block", target, false);
    fighter->doNextSkillIfPossible(0);
    EXPECT_FALSE(fighter->nextSkillInfo->isRunning);
}

TEST_F(FighterSkillTimingTest, ReadyPoseOtherSkillsAndStartNow) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(200, &target);
    // This record reaches the ready state through its subtype alone, as its type is that of an
    // ordinary move.
    fighter->prepareToUseSkill("skill_idle", target, false);
    fighter->doNextSkillIfPossible(0);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeReady);
    EXPECT_FALSE(fighter->nextSkillInfo->isRunning);

    fighter->prepareToUseSkill("skill_wait", target, false);
    fighter->doNextSkillIfPossible(0);
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_wait");
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeOtherSkill);

    // The counter flag alone does not start a skill out of reach: it only lets it past a
    // busy fighter. A skill to start now (a cast task's) does not wait for the distance.
    fighter = pair(900, &target);
    fighter->prepareToUseSkill("skill_near", target, true);
    EXPECT_TRUE(fighter->nextSkillInfo->prepareFlag);
    EXPECT_FALSE(fighter->nextSkillInfo->castAtOnce);
    fighter->doNextSkillIfPossible(0);
    // The target is 900 points away and the skill reaches 150, so the distance still keeps it back
    // in spite of the flag.
    EXPECT_NE(fighter->curSkillInfo->skillId, "skill_near");
    EXPECT_TRUE(fighter->nextSkillInfo->isRunning) << "still prepared";
    fighter->nextSkillInfo->castAtOnce = true;
    fighter->doNextSkillIfPossible(0);
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_near");
    // The same skill gives the attack state when it starts in the ordinary way. Started at once,
    // it runs under the special skill state.
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeSpecialSkill);
    fighter->prepareToUseSkill("skill_near", target, false);
    // If the mark outlived the preparation, the next ordinary attack would start from any
    // distance.
    EXPECT_FALSE(fighter->nextSkillInfo->castAtOnce) << "a new preparation starts without it";

    // A fighter in a hit reaction starts nothing.
    fighter = pair(120, &target);
    // The distance of 120 fits and the preparation carries the flag, and pair() left isRunning
    // false, so the type of the current skill alone is what stops the start.
    fighter->curSkillInfo->type = SkillTypeHitReaction;
    fighter->prepareToUseSkill("skill_near", target, true);
    fighter->doNextSkillIfPossible(0);
    EXPECT_TRUE(fighter->nextSkillInfo->isRunning);
}

TEST_F(FighterSkillTimingTest, TurnsToTheTargetOnItsInterval) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(-200, &target);
    // On the same ground no time has to pass between turns, so a timer of 0 is already enough.
    fighter->turnTimer = 0;
    fighter->fixDirectionAccordingToCurTarget();
    EXPECT_EQ(fighter->getdirection(), DirectionTypeLeft) << "interval 0";
    target->setPositionX(1300);
    GroundInfo high;
    high.groundId = "ground_high";
    target->curGroundInfo = &high;
    fighter->turnTimer = 0.4f;
    fighter->fixDirectionAccordingToCurTarget();
    EXPECT_EQ(fighter->getdirection(), DirectionTypeLeft) << "another ground: every 0.5 s";
    // Exactly 0.5 s is enough, so the limit itself counts as reached. The turn also sets the timer
    // back to 0, which starts the next interval.
    fighter->turnTimer = 0.5f;
    fighter->fixDirectionAccordingToCurTarget();
    EXPECT_EQ(fighter->getdirection(), DirectionTypeRight);
    EXPECT_FLOAT_EQ(fighter->turnTimer, 0);
    // The ground is a local of this test, so the target must not be left pointing at it.
    target->curGroundInfo = nullptr;
}

}  // namespace
