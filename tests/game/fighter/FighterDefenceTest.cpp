// Answers to a coming strike: the decision to defend at all, the zone and angle rule, a
// learned plan per attack entry, the tutorial's fixed block, dodging thrown weapons just
// in time, and counter skills that answer the attack's tags.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "data/TutorialInfo.h"

namespace {

// Sets a defender against an attacker whose strike is written straight into its skill record, then
// checks which defence is chosen and when it starts. pair() places the two and gives the defences
// their hit parts and angles, and kicking() fakes an attack under way. Tests then call the
// choosing methods directly or let doDefensiveSkillIfNeeded() choose and start in one go. No time
// passes by itself: a test sets elapsedTime or the threat's seconds to bring a strike closer. A
// plan rests in defencePlan until it is started or cleared.
class FighterDefenceTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // The four guards skill_high, skill_low, skill_any and skill_back come without hit parts
        // or angles here, since pair() fills those in for each defender.
        setUpWorld(parseJson(R"({
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]},
            "skill_kick": {"type": 1, "range": 200},
            "skill_high": {"type": 2},
            "skill_low": {"type": 2},
            "skill_any": {"type": 2},
            "skill_back": {"type": 2},
            "skill_0022": {"type": 6},
            "skill_dodge": {"type": 2, "defStartTime": 0.2, "subTypeArray": ["dodgeThrowingWeapon"]},
            "skill_counter": {"type": 4},
            "skill_counter2": {"type": 1}
        })"),
                   {{"skill_ready", {1, {}}},
                    {"skill_kick", {0.5f, {}}},
                    {"skill_high", {0.5f, {}}},
                    {"skill_low", {0.5f, {}}},
                    {"skill_any", {0.5f, {}}},
                    {"skill_back", {0.5f, {}}},
                    {"skill_0022", {0.5f, {}}},
                    {"skill_dodge", {0.5f, {}}},
                    {"skill_counter", {0.5f, {}}},
                    {"skill_counter2", {0.5f, {}}}});
    }
    // The block test points curTutorialInfo at a local variable. Clearing it here also covers the
    // case that an ASSERT leaves that test early.
    void TearDown() override {
        player()->curTutorialInfo = nullptr;
        player()->curTutorialId.clear();
        FighterMotionTest::TearDown();
    }

    // A defender at x 1000 facing right with the defences configured, its attacker `dx` ahead.
    VavareraraRodida* pair(float dx, VavareraraRodida** attacker, VavareraraRodida* defender = nullptr) {
        // A test that needs the hero passes it in; otherwise a new soldier defends.
        VavareraraRodida* fighter = defender ? defender : soldier();
        VavareraraRodida* other = soldier(TeamIdPlayer);
        // Both start idle, so no skill already running can stand in the way of a defence or pass
        // for an attack.
        for (VavareraraRodida* f : {fighter, other}) {
            f->scale = 1;
            f->curSkillInfo->isRunning = false;
            f->curSkillInfo->type = SkillTypeOther;
            f->nextSkillInfo->isRunning = false;
        }
        fighter->setPosition(eng::Vec2(1000, 225));
        fighter->fixDirection(true);
        other->setPosition(eng::Vec2(1000 + dx, 225));
        other->fixDirection(false);
        fighter->curTarget = other;
        // Certain to defend, so the tests of choice and timing do not depend on the draw.
        fighter->useDefensiveSkillProb = 1;
        auto parts = [&](const char* id, std::vector<int> hitParts, std::vector<float> angles) {
            SkillInfo* skill = fighter->getOneSkillInfoWithSkillId(id);
            skill->hitParts = std::move(hitParts);
            skill->hitAngles = std::move(angles);
            skill->defStartTime = 0.1f;
        };
        // Each guard isolates one reason: high and low differ in the part, skill_any has part 0,
        // which fits other heights too, and skill_back has the right part for a high blow but
        // faces 180 degrees away.
        parts("skill_high", {1}, {0});
        parts("skill_low", {3}, {0});
        parts("skill_any", {0}, {0});
        parts("skill_back", {1}, {180});
        // skill_dodge and skill_0022 are left out on purpose: when one of them is picked, it came
        // from the rule for thrown weapons or from the tutorial, not from the ordinary choice.
        fighter->defensiveSkillIds = {"skill_high", "skill_low", "skill_any", "skill_back"};
        *attacker = other;
        return fighter;
    }
    // The attacker's kick under way: one strike entry at the height, `strikeIn` s away.
    static SkillInfo* kicking(VavareraraRodida* attacker, float rangeY, float strikeIn) {
        // Rewrites the attacker's current record in place. Nothing is played, so the kick stays at
        // the moment set here until a test changes it.
        SkillInfo* kick = attacker->curSkillInfo;
        kick->skillId = "skill_kick";
        kick->type = SkillTypeAttack;
        kick->isStarted = kick->isRunning = true;
        kick->range = 200;
        kick->atkStartTime = 0.5f;
        // Places the clock before the first strike at 0.5: a strikeIn of 0.5 gives 0 elapsed, and
        // 0.1 gives 0.4.
        kick->elapsedTime = 0.5f - strikeIn;
        auto entry = [](float range, float y, float at) {
            auto info = std::make_shared<AtkInfo>();
            info->range = range;
            info->rangeY = y;
            info->castTime = at;
            return info;
        };
        // Four entries of the same height, 0.4 s apart, each with a reach of 100. The attack entry
        // at 0.6 reaches 200, and the two reaches together decide whether the defender is in
        // danger.
        kick->atkStartInfoArray = {entry(100, rangeY, 0.5f), entry(100, rangeY, 0.9f),
                                   entry(100, rangeY, 1.3f), entry(100, rangeY, 1.7f)};
        kick->atkInfoArray = {entry(200, rangeY, 0.6f)};
        return kick;
    }
};

TEST_F(FighterDefenceTest, TheDecisionToDefendIsDrawnAgainOnlyAfterAttacksAndHits) {
    VavareraraRodida* attacker = nullptr;
    VavareraraRodida* fighter = pair(200, &attacker);
    fighter->useDefensiveSkillProb = 0.3f;
    int yes = 0;
    for (int i = 0; i < 1000; ++i) {
        // Raising the flag asks for a fresh draw, so each round is independent of the one before.
        fighter->canChooseDefSkill = true;
        if (fighter->decideIfCanChooseDefSkillIfNeeded()) ++yes;
    }
    // At 0.3 about 300 of 1000 are expected, with a spread of about 14.5. The bounds of 60 either
    // way are some four spreads wide, so chance alone rarely fails the test.
    EXPECT_GT(yes, 240);
    EXPECT_LT(yes, 360);
    // A drawn decision holds until the next redraw.
    fighter->canChooseDefSkill = true;
    // The flag is not raised again after this, so the calls below must repeat the answer instead
    // of drawing a new one.
    const bool first = fighter->decideIfCanChooseDefSkillIfNeeded();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(fighter->decideIfCanChooseDefSkillIfNeeded(), first);

    VavareraraRodida* main = hero();
    // A probability of 0 would keep a soldier from defending, so a yes here can only come from
    // being the hero.
    main->useDefensiveSkillProb = 0;
    for (int i = 0; i < 20; ++i) {
        main->canChooseDefSkill = true;
        EXPECT_TRUE(main->decideIfCanChooseDefSkillIfNeeded()) << "the hero always defends";
    }
}

TEST_F(FighterDefenceTest, AngleFit) {
    VavareraraRodida* attacker = nullptr;
    VavareraraRodida* fighter = pair(200, &attacker);
    SkillInfo* skill = fighter->getOneSkillInfoWithSkillId("skill_high");
    struct Case {
        std::vector<float> angles;
        float angle, expected;
    };
    // The score is the smallest gap to any listed angle, taken the short way round: 170 and -170
    // are 340 apart, so 20. Too wide a gap scores 1000: 70 still counts, 90 no longer does. An
    // empty list acts like a single angle of 0, so 30 scores 30 and -120 scores 1000.
    const Case cases[] = {
        {{}, 30, 30},      {{}, -120, 1000},      {{10, 40}, 30, 10}, {{10}, 100, 1000},     {{170}, 0, 1000},
        {{170}, -170, 20}, {{20, 170}, -170, 20}, {{45}, 45, 0},      {{-80, 170}, 100, 70},
    };
    for (const Case& c : cases) {
        skill->hitAngles = c.angles;
        EXPECT_FLOAT_EQ(fighter->getHitAngleDiffScore(skill, c.angle), c.expected) << c.angle;
    }
}

TEST_F(FighterDefenceTest, ZoneAndAngleRuleKeepsMatchingParts) {
    VavareraraRodida* attacker = nullptr;
    VavareraraRodida* fighter = pair(200, &attacker);
    SkillInfo* kick = kicking(attacker, 80, 0.5f);
    std::set<std::string> picked;
    // Enough rounds for each fitting guard to turn up at least once, so the set can be compared
    // exactly and a wrong guard is likely to show.
    for (int i = 0; i < 60; ++i) {
        // The array remembers earlier answers to this attack, which would steer the next choice.
        // With it emptied, each round is a first choice.
        fighter->clearChosenSkillInfoArray();
        fighter->defencePlan = nullptr;
        fighter->chooseDefendingSkill(kick, kick->getNextAtkStartInfo());
        ASSERT_TRUE(fighter->defencePlan);
        picked.insert(fighter->defencePlan->skillId);
    }
    // A high kick from the front: high guards and part 0, never low or back-facing ones.
    EXPECT_EQ(picked, (std::set<std::string>{"skill_high", "skill_any"}));
    EXPECT_EQ(fighter->chosenSkillAttackerId, attacker->roleInstanceName);

    // Nothing fits: any defensive skill; none without defensive skills.
    kick->atkStartInfoArray[0]->rangeY = -100;
    // With the blow now low, skill_low gives up its part 3 and skill_any its part 0, so no guard
    // is left that fits.
    fighter->getOneSkillInfoWithSkillId("skill_low")->hitParts = {1};
    fighter->getOneSkillInfoWithSkillId("skill_any")->hitParts = {2};
    fighter->clearChosenSkillInfoArray();
    fighter->defencePlan = nullptr;
    fighter->chooseDefendingSkill(kick, kick->getNextAtkStartInfo());
    // Only the presence of a plan is checked, because the fallback may pick any of the four.
    EXPECT_TRUE(fighter->defencePlan);
    fighter->defensiveSkillIds.clear();
    fighter->clearChosenSkillInfoArray();
    fighter->defencePlan = nullptr;
    fighter->chooseDefendingSkill(kick, kick->getNextAtkStartInfo());
    EXPECT_FALSE(fighter->defencePlan);
    EXPECT_FALSE(fighter->doDefensiveSkillIfNeeded()) << "a plan of none";
}

TEST_F(FighterDefenceTest, LearnedPlanAnswersEntriesInOrder) {
    VavareraraRodida* attacker = nullptr;
    VavareraraRodida* fighter = pair(200, &attacker);
    SkillInfo* kick = kicking(attacker, 0, 0.5f);
    // Solution a names a skill that does not exist and cannot be followed to its end, so the
    // answers must come from b. The nested names below follow the same path, low, high, low, and
    // end by ruling out skill_high as the fourth.
    Json::Value doc = parseJson(R"({"skill_kick": {
        "solutions": {"a": {"skillSeq": ["skill_low", "skill_unknown"]},
                      "b": {"skillSeq": ["skill_low", "skill_high", "skill_low"]}},
        "skill_low": {"skill_high": {"skill_low": {"skill_high": false}}}}})");
    fighter->theRoleInfo->skillTrainingDoc = &doc;
    std::vector<std::string> plan;
    for (int i = 0; i < 4; ++i) {
        // Only the plan is cleared. The record of chosen skills is kept, because it tells the next
        // call how far along the sequence it is; the kick's clock does not move between rounds.
        fighter->defencePlan = nullptr;
        fighter->chooseDefendingSkill(kick, kick->getNextAtkStartInfo());
        ASSERT_TRUE(fighter->defencePlan);
        plan.push_back(fighter->defencePlan->skillId);
    }
    EXPECT_EQ(plan[0], "skill_low");
    EXPECT_EQ(plan[1], "skill_high");
    EXPECT_EQ(plan[2], "skill_low");
    // Three answers use up solution b, so the fourth entry has to be answered without it.
    EXPECT_EQ(plan[3], "skill_any") << "the zone rule within what the document allows";
    // The document is a local variable, so the role must not keep pointing to it after the test.
    fighter->theRoleInfo->skillTrainingDoc = nullptr;
}

TEST_F(FighterDefenceTest, SolutionEntriesThatAreNoObjectsReadAsAbsent) {
    VavareraraRodida* attacker = nullptr;
    VavareraraRodida* fighter = pair(200, &attacker);
    SkillInfo* kick = kicking(attacker, 0, 0.5f);
    // The wrong shapes in turn: a number beside a proper solution, a list and a string in place of
    // a solution, and a list in place of the whole table.
    for (const char* solutions : {R"({"a": 3, "b": {"skillSeq": ["skill_low"]}})", R"({"a": ["skill_low"]})",
                                  R"({"a": "skill_low"})", R"([1, 2])"}) {
        SCOPED_TRACE(solutions);
        Json::Value doc(Json::objectValue);
        doc["skill_kick"]["solutions"] = parseJson(solutions);
        fighter->theRoleInfo->skillTrainingDoc = &doc;
        fighter->clearChosenSkillInfoArray();
        fighter->defencePlan = nullptr;
        // JsonCpp can throw when a member is looked up by name in a number, string or list, so the
        // shape has to be checked before reading skillSeq.
        EXPECT_NO_THROW(fighter->chooseDefendingSkill(kick, kick->getNextAtkStartInfo()));
        EXPECT_TRUE(fighter->defencePlan) << "the zone rule answers instead";
    }
    fighter->theRoleInfo->skillTrainingDoc = nullptr;
}

TEST_F(FighterDefenceTest, DefenceStartsInReachAndJustInTime) {
    VavareraraRodida* attacker = nullptr;
    VavareraraRodida* fighter = pair(200, &attacker);
    // A single candidate takes chance out of the choice, so only reach and timing decide.
    fighter->defensiveSkillIds = {"skill_any"};
    kicking(attacker, 0, 0.5f);
    EXPECT_FALSE(fighter->doDefensiveSkillIfNeeded()) << "0.5 s away";
    // The plan is made on the first look at the strike, well before it is time to start it.
    ASSERT_TRUE(fighter->defencePlan);
    // Leaves 0.12 s until the strike. The guard needs 0.1 s, so it starts with a little time in
    // hand.
    attacker->curSkillInfo->elapsedTime = 0.38f;
    EXPECT_TRUE(fighter->doDefensiveSkillIfNeeded());
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_any");
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeDefensiveMove);
    // Starting the skill uses up the plan, so the next entry gets a choice of its own.
    EXPECT_FALSE(fighter->defencePlan);

    // Out of reach (start 100 + 50, end 200 + 50), after the last attack, or paused: nothing.
    fighter = pair(260, &attacker);
    fighter->defensiveSkillIds = {"skill_any"};
    // The strike is only 0.1 s away, so time would allow a defence; the distance of 260 against a
    // limit of 250 must be what stops it.
    kicking(attacker, 0, 0.1f);
    EXPECT_FALSE(fighter->doDefensiveSkillIfNeeded());
    // At exactly 250 the defender is in reach. From here each hindrance is set alone and undone
    // again, and the last call, with none left, succeeds, so each refusal was due to its own
    // hindrance.
    attacker->setPositionX(1250);
    fighter->defenceCooldown = 0.5f;
    EXPECT_FALSE(fighter->doDefensiveSkillIfNeeded());
    fighter->defenceCooldown = 0;
    attacker->lastAtkEnded = true;
    EXPECT_FALSE(fighter->doDefensiveSkillIfNeeded());
    attacker->lastAtkEnded = false;
    fighter->mayDefend = false;
    EXPECT_FALSE(fighter->doDefensiveSkillIfNeeded());
    fighter->mayDefend = true;
    EXPECT_TRUE(fighter->doDefensiveSkillIfNeeded());
}

TEST_F(FighterDefenceTest, ThrownWeaponsAreDodgedJustInTime) {
    VavareraraRodida* attacker = nullptr;
    // At 600 the attacker is far beyond striking reach and is not attacking, so a defence can only
    // answer the thrown weapon.
    VavareraraRodida* fighter = pair(600, &attacker);
    fighter->getOneSkillInfoWithSkillId("skill_dodge")->defStartTime = 0.2f;
    // The dodge needs 0.2 s. At 0.25 s it is still too early, while at 0.22 s it starts.
    battle->threatSeconds = 0.25f;
    EXPECT_FALSE(fighter->doDefensiveSkillIfNeeded());
    // The fighter looks for threats within 400, which the battle records on each question.
    EXPECT_EQ(battle->threatRanges.back(), 400);
    battle->threatSeconds = 0.22f;
    EXPECT_TRUE(fighter->doDefensiveSkillIfNeeded());
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_dodge");
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeSpecialSkill);
    battle->threatSeconds = 0;
}

TEST_F(FighterDefenceTest, TheTutorialsBlockStepAnswersFixedly) {
    VavareraraRodida* attacker = nullptr;
    VavareraraRodida* main = hero();
    pair(200, &attacker, main);
    SkillInfo* kick = kicking(attacker, 0, 0.5f);
    // Left as created: with this step in place it is the id useBlock and the attack that select
    // the fixed answer.
    TutorialInfo step;
    player()->curTutorialInfo = &step;
    player()->curTutorialId = "useBlock";
    kick->skillId = "skill_0201";
    main->chooseDefendingSkill(kick, kick->getNextAtkStartInfo());
    ASSERT_TRUE(main->defencePlan);
    EXPECT_EQ(main->defencePlan->skillId, "skill_0022");
    // Any other attack gets no plan in this step, although the hero has four guards to choose
    // from. The plan from the call above must be dropped too, since the test does not clear it.
    kick->skillId = "skill_kick";
    main->chooseDefendingSkill(kick, kick->getNextAtkStartInfo());
    EXPECT_FALSE(main->defencePlan);
}

TEST_F(FighterDefenceTest, CounterSkillsAnswerTagsInTime) {
    VavareraraRodida* attacker = nullptr;
    VavareraraRodida* fighter = pair(200, &attacker);
    SkillInfo* kick = kicking(attacker, 0, 0.5f);
    kick->tagsArray = {"kick"};
    SkillInfo* counter = fighter->getOneSkillInfoWithSkillId("skill_counter");
    SkillInfo* other = fighter->getOneSkillInfoWithSkillId("skill_counter2");
    // One tag in common is enough: punch does not match the kick, but kick does. The other skill
    // shares none and must stay out.
    counter->counteredSkillTagsArray = {"punch", "kick"};
    other->counteredSkillTagsArray = {"punch"};
    EXPECT_EQ(fighter->getCounterSkillIdArrayIfPossible(kick, fighter->allSkillIds, -1),
              std::vector<std::string>{"skill_counter"});
    // The tags still match here, so the changed last argument alone empties the list.
    EXPECT_TRUE(fighter->getCounterSkillIdArrayIfPossible(kick, fighter->allSkillIds, 1).empty());
    // The strike is 0.5 s away and 0.2 s of slack is allowed, so 0.6 passes and 0.7, right on the
    // limit, does not.
    counter->defStartTime = 0.6f;
    EXPECT_EQ(fighter->getCounterSkillForTarget(attacker, -1), "skill_counter") << "0.6 < 0.5 + 0.2";
    counter->defStartTime = 0.7f;
    EXPECT_EQ(fighter->getCounterSkillForTarget(attacker, -1), "");
    // Back to a time that fits, so that only the cost, one above the stamina, can refuse the
    // counter.
    counter->defStartTime = 0.1f;
    counter->staminaCost = fighter->theRoleInfo->stamina + 1;
    EXPECT_EQ(fighter->getCounterSkillForTarget(attacker, -1), "") << "too costly";
    counter->staminaCost = 0;
    // Puts the two 301 apart, just past the kick's range of 200 plus 100. The cost is back at 0,
    // so distance alone decides.
    attacker->setPositionX(1301);
    EXPECT_EQ(fighter->getCounterSkillForTarget(attacker, -1), "") << "beyond the range and 100";
    EXPECT_EQ(fighter->getCounterSkillForTarget(nullptr, -1), "");

    // The choice tries the counter first and marks it.
    attacker->setPositionX(1200);
    // Certain to try a counter, so the result does not depend on the draw.
    fighter->useCounterSkillProb = 1;
    EXPECT_EQ(fighter->getRandomSkillForTarget(attacker, -1), "skill_counter");
    EXPECT_TRUE(fighter->chosenAsCounter);
}

TEST_F(FighterDefenceTest, OnlyTheHeroLogsOneExchangeAtATime) {
    VavareraraRodida* attacker = nullptr;
    VavareraraRodida* main = hero();
    pair(200, &attacker, main);
    SkillInfo* kick = kicking(attacker, 0, 0.5f);
    SkillInfo* guard = main->getOneSkillInfoWithSkillId("skill_any");
    VavareraraRodida* other = soldier();
    EXPECT_FALSE(other->startSkillTrainLoggingIfPossible(kick, guard));
    EXPECT_FALSE(level.skillTrainLogging);
    const int before = player()->trainSkillTimes;
    // A leftover value, so that the reset to 0 at the start of an exchange can be seen.
    level.skillTrainAttackerHpChange = 5;
    EXPECT_TRUE(main->startSkillTrainLoggingIfPossible(kick, guard));
    EXPECT_TRUE(level.skillTrainLogging);
    ASSERT_NE(level.skillTrainAttackSkill, nullptr);
    EXPECT_EQ(level.skillTrainAttackSkill->skillId, "skill_kick") << "a copy of the attack";
    // The defence is kept as the very same record, unlike the attack, which is copied.
    EXPECT_EQ(level.skillTrainDefenceSkill, guard);
    EXPECT_FLOAT_EQ(level.skillTrainAttackerHpChange, 0);
    EXPECT_EQ(level.skillTrainAttackerRoleId, attacker->roleInstanceName);
    EXPECT_EQ(level.skillTrainDefenderRoleId, main->roleInstanceName);
    EXPECT_EQ(player()->trainSkillTimes, before + 1);
    EXPECT_FALSE(main->startSkillTrainLoggingIfPossible(kick, guard)) << "one exchange at a time";

    // The attacker moves on: its working record is swapped and refilled with another
    // skill, and the logged attack stays the kick.
    kick->initWithSkillInfo(attacker->getOneSkillInfoWithSkillId("skill_high"));
    ASSERT_NE(level.skillTrainAttackSkill, nullptr);
    EXPECT_EQ(level.skillTrainAttackSkill->skillId, "skill_kick");
    // Ends the exchange by hand, since a set flag would refuse the next one.
    level.skillTrainLogging = false;
}

}  // namespace
