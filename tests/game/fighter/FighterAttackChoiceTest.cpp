// The computer's choice of the next skill: the order of its preferences, the weighted draw
// over the attack skills that fit the distance, the side test of skills that strike
// behind, the shift that keeps only the ten best weighted, and the learned preference.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "FighterMotionSupport.h"
#include "data/TutorialInfo.h"

namespace {

// Places a fighter and its target at chosen distances, asks for a skill, and checks both the
// returned id and the scores that the choice leaves in the fighter's skill records. SetUp rebuilds
// the skill table for each test, so tests can overwrite ranges, costs and cooldowns in those
// records. The distance score feeds the weights, which are shifted and then drawn, while skills
// that strike behind must also pass a side test against the battle's opponents. The last tests go
// one level up, to the full choice, where idle poses, throws, tutorial steps and counters take
// precedence over that draw.
class FighterAttackChoiceTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // Entries differ in as little as possible, so that a test can blame one field for the
        // outcome: skill_near and skill_far differ in range alone, while skill_throw, skill_item,
        // skill_costly and skill_lock each add one condition to a plain 150 range attack.
        Json::Value skills = parseJson(R"({
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"], "requiredSkillBookCategoryArray": ["fist"]},
            "skill_near": {"type": 1, "range": 150, "castTime": 0.3, "atkInfoArray": [{"range": 150, "castTime": 0.3}]},
            "skill_far": {"type": 1, "range": 400, "castTime": 0.3, "atkInfoArray": [{"range": 400, "castTime": 0.3}]},
            "skill_back": {"type": 1, "range": 200,
                "atkInfoArray": [{"range": 50, "bodyMoveDist": 200, "castTime": 0.2}]},
            "skill_both": {"type": 1, "range": 300, "atkInfoArray": [{"range": 300, "castTime": 0.2},
                {"range": 50, "bodyMoveDist": 200, "castTime": 0.2}]},
            "skill_throw": {"type": 1, "range": 150, "subTypeArray": ["throwWeapon"]},
            "skill_item": {"type": 1, "range": 150, "requiredItemTagArray": ["stool"]},
            "skill_costly": {"type": 1, "range": 150, "staminaCost": 500},
            "skill_lock": {"type": 1, "range": 150, "needUnlock": true},
            "skill_parry": {"type": 4, "counteredSkillTagsArray": ["punch"]}
        })");
        // Twelve skills whose distance scores at 1000 points are -1 ... -12.
        for (int i = 1; i <= 12; ++i) {
            // The two-digit number keeps the ids in numeric order when they are sorted as text;
            // without the padding s10 would come before s2.
            char id[16];
            std::snprintf(id, sizeof id, "skill_s%02d", i);
            Json::Value& skill = skills[id];
            skill["type"] = 1;
            // The far end of a skill lies 20 short of its range, so at distance 1000 skill i
            // misses by 100 times the root of i, and the score falls with the square of the miss
            // in hundreds. For i = 4 the range is 820, the far end 800, the miss 200 and the score
            // -4.
            skill["range"] = 1020 - 100 * std::sqrt(static_cast<double>(i));
        }
        std::map<std::string, fightertest::TestAnimation> animations;
        for (const std::string& id : skills.getMemberNames())
            animations[id] = {0.5f, {}};
        setUpWorld(skills, animations);
    }

    // The fighter at x 1000 facing right and its target `dx` ahead, both standing.
    VavareraraRodida* pair(float dx, VavareraraRodida** target) {
        VavareraraRodida* fighter = soldier();
        VavareraraRodida* other = soldier(TeamIdPlayer);
        fighter->setPosition(eng::Vec2(1000, 225));
        fighter->fixDirection(true);
        other->setPosition(eng::Vec2(1000 + dx, 225));
        fighter->curTarget = other;
        // With a counter chance of 0 no parry can come ahead of the attacks, so what the tests see
        // is the attack choice itself.
        fighter->useCounterSkillProb = 0;
        fighter->scale = 1;
        *target = other;
        return fighter;
    }
};

// The score is a signed miss from the window of fitting distances: positive beyond the far end,
// negative inside the near end, 0 between them. Facing plays no part here, since a target 300
// behind scores the same 170 as one 300 ahead.
TEST_F(FighterAttackChoiceTest, DistanceSuitabilityByReachAndTargetMotion) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(0, &target);
    SkillInfo* skill = fighter->getOneSkillInfoWithSkillId("skill_near");
    ASSERT_TRUE(skill);
    // The slack moves the far end out: 130 + 50 = 180 accepts 170. A range of 100 would end at 80,
    // yet 125 fits, so short ranges are raised. A minRange of 90 becomes the near end, giving 80 -
    // 90 = -10, but it is capped at the reach less 50: with 140 the near end stays at 100 and 99
    // scores -1.
    struct Case {
        float range, minRange, slack, dx, speed, expected;
    };
    // range 150: the far end is 130, the near end 100 (reach less 50).
    const Case cases[] = {
        {150, 0, 0, 120, 0, 0},    {150, 0, 0, 300, 0, 170},  {150, 0, 0, 50, 0, -50},
        {150, 0, 0, -300, 0, 170}, {150, 0, 50, 170, 0, 0},   {100, 0, 0, 125, 0, 0},
        {150, 90, 0, 80, 0, -10},  {150, 140, 0, 99, 0, -1},  {150, 0, 0, 200, 200, 130},
        {150, 0, 0, 200, 90, 70},  {150, 0, 0, 200, -300, 0},
    };
    // A target in its idle pose counts as standing whatever its speed.
    target->curSkillInfo->subTypes.clear();
    // The cast time is how far ahead the target is predicted. At speed 200 it goes from 200 to 260
    // and misses by 130; at -300 it comes in to 110 and fits; at 90 it is taken as standing, so
    // the miss stays 200 - 130 = 70.
    skill->castTime = 0.3f;
    for (const Case& c : cases) {
        skill->range = c.range;
        skill->minRange = c.minRange;
        fighter->rangeSlack = c.slack;
        target->setPositionX(1000 + c.dx);
        target->moveVelocity = eng::Vec2(c.speed, 0);
        EXPECT_NEAR(fighter->getDistSuitScoreToUseSkill(skill), c.expected, 1e-3)
            << "range " << c.range << " min " << c.minRange << " dx " << c.dx << " speed " << c.speed;
    }
    // The idle pose is put back while the last case's range of 150 still holds. Were the speed of
    // 200 counted, the target would be predicted at 180 and miss by 50 instead of scoring 0.
    target->curSkillInfo->subTypes["readySkill"] = 1;
    target->setPositionX(1120);
    target->moveVelocity = eng::Vec2(200, 0);
    EXPECT_FLOAT_EQ(fighter->getDistSuitScoreToUseSkill(skill), 0) << "idle: standing";
    target->moveVelocity = eng::Vec2(0, 0);
    skill->range = 150;
    skill->minRange = 0;
    fighter->rangeSlack = 0;
    target->setPositionX(1120);
    // The check turns the sign of the score into a code: 1 for a fitting distance, 0 for too far,
    // 2 for too near. Callers cannot treat it as a plain yes or no, because 2 is also nonzero.
    EXPECT_EQ(fighter->checkIfDistIsSuitableToUseSkill(skill), 1);
    target->setPositionX(1400);
    EXPECT_EQ(fighter->checkIfDistIsSuitableToUseSkill(skill), 0);
    target->setPositionX(1050);
    EXPECT_EQ(fighter->checkIfDistIsSuitableToUseSkill(skill), 2);
    fighter->curTarget = nullptr;
    // Without a target the score is 1, a positive miss, so the check gives the same answer as for
    // a target out of reach.
    EXPECT_FLOAT_EQ(fighter->getDistSuitScoreToUseSkill(skill), 1);
    EXPECT_EQ(fighter->checkIfDistIsSuitableToUseSkill(skill), 0);
}

// At 150 the predicted place moves 300 in 2 s, from 1200 to 1500. At 99 the target is taken as
// standing, so the cut lies above 99 and no higher than 150; the sign of the speed does not matter
// to it.
TEST_F(FighterAttackChoiceTest, PredictionIgnoresCreepingSpeeds) {
    VavareraraRodida* target = nullptr;
    pair(200, &target);
    target->moveVelocity = eng::Vec2(150, 0);
    EXPECT_FLOAT_EQ(target->getPredictedPos(2).x, 1500);
    target->moveVelocity = eng::Vec2(-99, 0);
    EXPECT_FLOAT_EQ(target->getPredictedPos(2).x, 1200);
}

TEST_F(FighterAttackChoiceTest, TheFittingSkillWinsTheDraw) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(120, &target);
    // Whatever the random draw, the fitting skill carries all the weight after the shift.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // At 120 skill_near fits and scores 0, while skill_far has its window at 350 to 380 and
        // scores below 0. Lifting the lowest score to 0 leaves skill_far without weight, so the
        // seed cannot change the result.
        eng::seedRandom(seed);
        EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({"skill_far", "skill_near"}, target), "skill_near");
    }
    // At 380 the target stands exactly on the far end of skill_far, which still counts as fitting.
    // The ids are passed in the opposite order to show that the place in the list does not decide.
    target->setPositionX(1380);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        eng::seedRandom(seed);
        EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({"skill_near", "skill_far"}, target), "skill_far");
    }
    // Two skills that both fit weigh 0: the first of the sorted list.
    target->setPositionX(1120);
    fighter->getOneSkillInfoWithSkillId("skill_far")->range = 150;
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({"skill_far", "skill_near"}, target), "skill_far");
    // An empty list and an id without a skill record both give an empty id, so a caller has to be
    // ready for no choice at all.
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({}, target), "");
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({"skill_unknown"}, target), "");
}

TEST_F(FighterAttackChoiceTest, AStartedSkillIsNotChosenAgainForHalfASecond) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(120, &target);
    const std::vector<std::string> only = {"skill_near"};
    // Preparing a skill does not start it; attackAction does, and the start is what sets the
    // pause. The table gives this skill no cooldown of its own, so the 0.5 checked below comes
    // from the start alone.
    fighter->prepareToUseSkill("skill_near", target, false);
    fighter->attackAction(false);
    ASSERT_EQ(fighter->curSkillInfo->skillId, "skill_near");
    EXPECT_FLOAT_EQ(fighter->getOneSkillInfoWithSkillId("skill_near")->coolDownLeft, 0.5f);
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl(only, target), "") << "just started";
    const int frames = framesFor(fighter, 0.5f);
    // Stopping two frames early and then running three more, one past the half second, keeps the
    // test clear of the frame on which rounding could tip the countdown either way.
    step(fighter, frames - 2);
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl(only, target), "")
        << fighter->getOneSkillInfoWithSkillId("skill_near")->coolDownLeft << " left after " << frames - 2;
    step(fighter, 3);
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl(only, target), "skill_near") << "the pause has run out";
}

TEST_F(FighterAttackChoiceTest, SkillsThatCannotBeUsedAreLeftOut) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(120, &target);
    const std::vector<std::string> only = {"skill_near"};
    // This baseline shows that the skill is chosen when nothing stands against it. The blocks
    // below each set one obstacle and remove it again, so an empty answer has a single cause.
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl(only, target), "skill_near");

    target->preparedSkillId = "skill_near";
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl(only, target), "") << "the target's prepared skill";
    target->preparedSkillId.clear();

    fighter->getOneSkillInfoWithSkillId("skill_near")->coolDownLeft = 0.1f;
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl(only, target), "") << "cooling down";
    fighter->getOneSkillInfoWithSkillId("skill_near")->coolDownLeft = 0;

    // The cost is set relative to the fighter's own stamina to find the exact limit: one point
    // more than it has is refused, while a cost equal to all of it is accepted.
    fighter->getOneSkillInfoWithSkillId("skill_costly")->staminaCost = fighter->theRoleInfo->stamina + 1;
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({"skill_costly"}, target), "") << "too costly";
    fighter->getOneSkillInfoWithSkillId("skill_costly")->staminaCost = fighter->theRoleInfo->stamina;
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({"skill_costly"}, target), "skill_costly");
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({"skill_throw"}, target), "") << "nothing to throw";

    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({"skill_item"}, target), "") << "no usable item";
    battle->usableItemSkills.insert("skill_item");
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({"skill_item"}, target), "skill_item");
    // The distance of 120 fits and adds nothing, so the 10 comes from the skill being a usable
    // item skill. It also shows that a lone positive score is not shifted down to 0.
    EXPECT_FLOAT_EQ(fighter->getOneSkillInfoWithSkillId("skill_item")->selectScore, 10);
}

// The lock is looked up by skill id in the player's feature unlocks. An unknown id counts as not
// locked, and a soldier passes with the same skill that the hero is refused.
TEST_F(FighterAttackChoiceTest, OnlyTheHeroWaitsForUnlocks) {
    VavareraraRodida* main = hero();
    VavareraraRodida* other = soldier();
    EXPECT_TRUE(main->checkIfOneSkillNeedUnlock("skill_lock"));
    EXPECT_FALSE(main->checkIfOneSkillNeedUnlock("skill_near"));
    EXPECT_FALSE(main->checkIfOneSkillNeedUnlock("skill_unknown"));
    EXPECT_FALSE(other->checkIfOneSkillNeedUnlock("skill_lock"));
    player()->setFeatureUnlockValue("skill_lock", true);
    EXPECT_FALSE(main->checkIfOneSkillNeedUnlock("skill_lock"));
}

TEST_F(FighterAttackChoiceTest, StrikesBehindNeedSomebodyThere) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(200, &target);
    SkillInfo* back = fighter->getOneSkillInfoWithSkillId("skill_back");
    SkillInfo* both = fighter->getOneSkillInfoWithSkillId("skill_both");
    ASSERT_TRUE(back && both);

    // Nobody behind: the skill scores 1000 and is never a candidate.
    EXPECT_FLOAT_EQ(fighter->getTargetScoreForSkill({target}, back), 1000);
    // The side scores are filled in by getTargetScoreForSkill, so they must be read after that
    // call and they describe its latest list of targets.
    EXPECT_TRUE(fighter->sideScoresOf(back).reachesBehind);
    EXPECT_FALSE(fighter->sideScoresOf(back).reachesFront);
    // The side test inside the choice takes its targets from the battle's opponents, not from the
    // target passed in, so this list has to be set before asking.
    battle->opponents = {target};
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({"skill_back"}, target), "");
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({"skill_both"}, target), "");
    EXPECT_TRUE(both->unstoppable) << "a skill striking both ways";

    // One running in from behind past the body's end point is caught behind it.
    VavareraraRodida* runner = soldier(TeamIdPlayer);
    runner->setPosition(eng::Vec2(900, 225));
    runner->moveVelocity = eng::Vec2(2000, 0);
    // In 0.2 s the runner covers 400, from 900 to 1300, while the body ends its move at 1200.
    // Lower is better in this score: one fighter caught gives -1, and the standing target does not
    // add to it.
    EXPECT_FLOAT_EQ(fighter->getTargetScoreForSkill({target, runner}, back), -1);
    EXPECT_EQ(fighter->sideScoresOf(back).behindHitCount, 1);
    // One fighter in front and one behind make -2, and hitting both sides multiplies that by ten.
    EXPECT_FLOAT_EQ(fighter->getTargetScoreForSkill({target, runner}, both), -20) << "both sides: ten times";
    EXPECT_TRUE(fighter->sideScoresOf(both).hitsBothSides);
    EXPECT_EQ(fighter->sideScoresOf(both).frontHitCount, 1);
    battle->opponents = {target, runner};
    EXPECT_EQ(fighter->getValidAtkSkillIdForAIControl({"skill_both"}, target), "skill_both");

    // Facing left, the front is on the left.
    fighter->fixDirection(false);
    SkillInfo* near = fighter->getOneSkillInfoWithSkillId("skill_near");
    // A skill that strikes forward alone scores 0 when it catches nobody, not 1000; that value is
    // kept for a strike behind with no one there. At 880 the target is 120 to the left, within
    // reach, and counts as a front hit.
    EXPECT_FLOAT_EQ(fighter->getTargetScoreForSkill({target}, near), 0) << "the target is behind";
    target->setPositionX(880);
    EXPECT_FLOAT_EQ(fighter->getTargetScoreForSkill({target}, near), -1);
    EXPECT_EQ(fighter->sideScoresOf(near).frontHitCount, 1);
    EXPECT_FALSE(fighter->sideScoresOf(near).reachesBehind);
    battle->opponents.clear();
}

TEST_F(FighterAttackChoiceTest, OnlyTheTenBestCarryWeight) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(1000, &target);
    std::vector<std::string> ids;
    // The ids go in worst first, so the ten best cannot simply be the first ten of the list. Skill
    // i therefore sits at index 12 - i, which the check below relies on.
    for (int i = 12; i >= 1; --i) {
        char id[16];
        std::snprintf(id, sizeof id, "skill_s%02d", i);
        ids.push_back(id);
    }
    // The drawn id does not matter here; the call is made for the weights it leaves in
    // selectScore.
    fighter->getValidAtkSkillIdForAIControl(ids, target);
    for (int i = 1; i <= 12; ++i) {
        SkillInfo* skill = fighter->getOneSkillInfoWithSkillId(ids[static_cast<std::size_t>(12 - i)]);
        // The tenth best score, -10, is the one lifted to 0: skill 1 becomes -1 + 10 = 9 and skill
        // 9 becomes 1. Skills 11 and 12 would fall below 0 and are held at 0.
        EXPECT_NEAR(skill->selectScore, std::max(0, 10 - i), 1e-2) << skill->skillId;
    }
}

TEST_F(FighterAttackChoiceTest, PreferenceGrowsWithRecordsNearTheTargetsPlace) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(120, &target);
    auto addRecord = [&](const std::string& id, float relX) {
        auto* record = new SkillUsageInfo();
        record->selfSkillId = id;
        record->enemyRelativePosX = relX;
        fighter->roleSkillUsageInfos.push_back(record);
    };
    addRecord("skill_near", 120);
    addRecord("skill_near", 220);
    addRecord("skill_far", 100);
    addRecord("skill_unknown", 120);
    fighter->setSkillPreferScoreForSkills();
    // A record counts fully near the target's present offset of 120 and by half at 100 away. For
    // skill_near that gives 0.04 + 0.02 = 0.06; the record of skill_far, 20 away, still counts in
    // full. The record with an unknown id is passed over.
    const float w = 4.0f / 100;
    EXPECT_NEAR(fighter->sideScoresOf(fighter->getOneSkillInfoWithSkillId("skill_near")).preferScore,
                w * 1.5f, 1e-5);
    EXPECT_NEAR(fighter->sideScoresOf(fighter->getOneSkillInfoWithSkillId("skill_far")).preferScore, w, 1e-5);
    // The learned score enters the choice once this flag is on. The distance fits and adds 0, so
    // selectScore is the preference alone.
    fighter->usesSkillPreference = true;
    fighter->getValidAtkSkillIdForAIControl({"skill_near"}, target);
    EXPECT_NEAR(fighter->getOneSkillInfoWithSkillId("skill_near")->selectScore, w * 1.5f, 1e-5);
}

TEST_F(FighterAttackChoiceTest, PreferencesInOrder) {
    VavareraraRodida* target = nullptr;
    VavareraraRodida* fighter = pair(120, &target);
    // Nothing to fight: an idle pose.
    fighter->curTarget = nullptr;
    EXPECT_EQ(fighter->getRandomSkillForTarget(nullptr, -1), "skill_ready");
    target->setDead(true);
    EXPECT_EQ(fighter->getRandomSkillForTarget(target, -1), "skill_ready");
    // With no ready pose left to pick, the choice falls back to a fixed id that is not even in
    // this test's table, so the result may name a skill without a record there.
    fighter->subTypeSkillMap.erase("readySkill");
    EXPECT_EQ(fighter->getRandomSkillForTarget(target, -1), "skill_box_0022");
    target->setDead(false);
    fighter->curTarget = target;

    // An attack that fits, prepared for the current target.
    eng::seedRandom(3);
    // Unlike getRandomSkillForTarget, this call also prepares what it picks, filling
    // preparedSkillId and the target of nextSkillInfo. Several attacks fit at 120, so the test
    // compares with the returned id instead of naming one.
    const std::string id = fighter->getRandomSkill(0);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(fighter->preparedSkillId, id);
    EXPECT_EQ(fighter->nextSkillInfo->targetRole, target);
    EXPECT_FALSE(fighter->chosenAsCounter);

    // A weapon in hand is thrown first.
    Json::Value record = parseJson(R"({"id": "item_knife"})");
    eng::RefPtr<GameItemBase> knife = GameItem::createWithJsonData(record);
    // The RefPtr holds its own reference, so the one from creation is given back here.
    knife->release();
    fighter->itemInHand = knife.get();
    EXPECT_EQ(fighter->getRandomSkillForTarget(target, -1), "skill_throw");
    fighter->itemInHand = nullptr;

    // Exhausted or not allowed to attack: nothing.
    fighter->staminaState = 1;
    EXPECT_EQ(fighter->getRandomSkillForTarget(target, -1), "");
    // The stamina state is restored first, so that the second empty answer can come from canAttack
    // alone.
    fighter->staminaState = 2;
    fighter->canAttack = false;
    EXPECT_EQ(fighter->getRandomSkillForTarget(target, -1), "");
}

TEST_F(FighterAttackChoiceTest, TheHerosTutorialTestModeAndLevelRules) {
    VavareraraRodida* main = hero();
    VavareraraRodida* target = soldier();
    main->setPosition(eng::Vec2(1000, 225));
    main->fixDirection(true);
    target->setPosition(eng::Vec2(1120, 225));
    main->curTarget = target;
    main->useCounterSkillProb = 0;

    // The player keeps a plain pointer to this local step, so it is set back to null before the
    // test goes on.
    TutorialInfo step;
    step.skillId = "skill_far";
    player()->curTutorialInfo = &step;
    player()->curTutorialId = "clickToAttack";
    player()->isBattleInputBlocked = false;
    // The step's skill wins although 120 is far too near for skill_far, so a tutorial overrides
    // the fit of the distance.
    EXPECT_EQ(main->getRandomSkillForTarget(target, -1), "skill_far");
    EXPECT_TRUE(player()->isBattleInputBlocked) << "the step's operation is done";
    player()->isBattleInputBlocked = false;
    player()->curTutorialId = "comboAttack";
    EXPECT_EQ(main->getRandomSkillForTarget(target, -1), "skill_far");
    EXPECT_FALSE(player()->isBattleInputBlocked) << "the combo step finishes on its taps";
    step.skillId.clear();
    EXPECT_NE(main->getRandomSkillForTarget(target, -1), "") << "a step without a skill goes on";
    player()->curTutorialInfo = nullptr;
    player()->curTutorialId.clear();

    level.disableMainRoleAttack = true;
    EXPECT_EQ(main->getRandomSkillForTarget(target, -1), "");
    // The level rule stops the hero's attack choice only: a counter still answers.
    SkillInfo* punch = target->curSkillInfo;
    // The target's current skill is turned into a running attack with the tag that skill_parry
    // answers. At 0.1 s of a strike due at 0.5 s there is still 0.4 s left to counter.
    punch->type = SkillTypeAttack;
    punch->tagsArray = {"punch"};
    punch->range = 150;
    punch->isStarted = punch->isRunning = true;
    punch->atkStartTime = 0.5f;
    punch->elapsedTime = 0.1f;
    main->useCounterSkillProb = 1;
    EXPECT_EQ(main->getRandomSkillForTarget(target, -1), "skill_parry");
    EXPECT_TRUE(main->chosenAsCounter);
    main->useCounterSkillProb = 0;
    punch->type = SkillTypeOther;
    punch->isStarted = punch->isRunning = false;
    level.disableMainRoleAttack = false;

    // The test reads index 1 directly, so fewer than two attack skills must stop it here. Test
    // mode then takes the skill at testSkillIndex, without a draw.
    ASSERT_GE(main->attackSkillIds.size(), 2u);
    gm()->m_bTestMode = true;
    main->testSkillIndex = 1;
    EXPECT_EQ(main->getRandomSkillForTarget(target, -1), main->attackSkillIds[1]);
    gm()->m_bTestMode = false;
}

}  // namespace
