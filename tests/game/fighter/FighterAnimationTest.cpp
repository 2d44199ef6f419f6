// Animation control: names resolved through replacements and the fallback, skills
// prepared into the spare record and started by swapping it in, ready poses queued behind
// skills that end standing, down poses after skills that do not, the ready pose closing
// every window, and the combo watch of the manual control.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "data/TutorialInfo.h"

namespace {

using fightertest::TestAnimation;

// A small world in which each animation is listed with its length in seconds and its event times.
// The times pair in order with the skill's eventArrayInfo, so skill_hit opens its attack at 0.1 s
// and closes it at 0.2 s. The tests step the fighter to moments just before or after these times,
// so changing a length or a time here moves their results.
class FighterAnimationTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // skill_old and skill_silent are left out of the animation list on purpose: the first is
        // covered by skill_new's replacedSkillId, the second has to fall back to skill_0030. The
        // ready and walk skills differ in category and starting pose so that the picking by
        // subtype can tell them apart.
        setUpWorld(parseJson(R"({
            "skill_hit": {"type": 1, "staminaCost": 1,
                "eventArrayInfo": [{"name": "atkStart"}, {"name": "atkEnd"}]},
            "skill_combo": {"type": 1, "eventArrayInfo": [{"name": "opEnd"}]},
            "skill_new": {"type": 1, "replacedSkillId": "skill_old", "eventArrayInfo": [{"name": "canSkipAnim"}]},
            "skill_old": {"type": 1},
            "skill_silent": {"type": 1},
            "skill_fall": {"type": 1, "poseWhenSkillEnd": 3},
            "skill_0030": {"type": 0},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"], "requiredSkillBookCategoryArray": ["fist"]},
            "skill_ready_staff": {"type": 7, "subTypeArray": ["readySkill"],
                "requiredSkillBookCategoryArray": ["staff"]},
            "skill_walk1": {"type": 0, "subTypeArray": ["walk"], "poseWhenSkillStart": 1},
            "skill_walk2": {"type": 0, "subTypeArray": ["walk"]},
            "skill_walk3": {"type": 0, "subTypeArray": ["walk"], "requiredSkillBookCategoryArray": ["staff"]}
        })"),
                   {{"skill_hit", {0.5f, {0.1f, 0.2f}}},
                    {"skill_combo", {0.5f, {}}},
                    {"skill_new", {0.5f, {0.1f}}},
                    {"skill_fall", {0.5f, {}}},
                    {"skill_0030", {0.5f, {}}},
                    {"skill_ready", {1, {}}},
                    {"skill_ready_staff", {1, {}}},
                    {"skill_walk1", {1, {}}},
                    {"skill_walk2", {1, {}}},
                    {"skill_walk3", {1, {}}}});
    }
};

TEST_F(FighterAnimationTest, NamesResolveThroughReplacementsAndTheFallback) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    EXPECT_EQ(fighter->getSkillNameWithConfig("skill_hit"), "skill_hit");
    EXPECT_EQ(fighter->getSkillNameWithConfig("skill_old"), "skill_new") << "the replacing skill";
    EXPECT_EQ(fighter->getSkillNameWithConfig("skill_silent"), "skill_0030") << "no animation of its own";
    // The fallback is itself looked up in the replacement map, so the chain here is skill_silent,
    // then skill_0030, then skill_ready.
    fighter->skillReplaceMap["skill_0030"] = "skill_ready";
    EXPECT_EQ(fighter->getSkillNameWithConfig("skill_silent"), "skill_ready") << "the fallback's replacement";

    // The replaced skill plays and reports its events under the replacing id.
    ASSERT_NE(fighter->setAnimation(0, "skill_old", false, 0, nullptr), nullptr);
    EXPECT_EQ(playing(fighter), "skill_new");
    // Played directly by name, the current record is filled under the replacing id, while
    // showSkillName keeps the id that was asked for.
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_new");
    EXPECT_EQ(fighter->getSkillName(), "skill_new") << "the animation's name";
    EXPECT_EQ(fighter->showSkillName, "skill_old") << "the name asked for";
    // 0.15 s lies past skill_new's only event at 0.1 s, which is the one that allows skipping.
    step(fighter, framesFor(fighter, 0.15f));
    EXPECT_EQ(fighter->lastEventSkillId, "skill_new");
    EXPECT_TRUE(fighter->canSkipAnim);

    // Started from a prepared record, the record itself becomes current.
    start(fighter, "skill_old");
    EXPECT_EQ(playing(fighter), "skill_new");
    // Here the record keeps the id it was prepared with although skill_new is what plays. Code
    // that compares curSkillInfo's id with the playing animation has to allow for both cases.
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_old");
}

TEST_F(FighterAnimationTest, StartingSwapsThePreparedRecordIn) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    // The two records are told apart by address, which shows that starting a skill exchanges the
    // pointers and copies nothing between the records.
    SkillInfo* spare = fighter->nextSkillInfo;
    SkillInfo* current = fighter->curSkillInfo;
    // A counter chosen beforehand has to arrive on the prepared record as isCounterUse.
    fighter->chosenAsCounter = true;
    VavareraraRodida* target = soldier(TeamIdPlayer);
    fighter->prepareToUseSkill("skill_hit", target, true);
    EXPECT_EQ(fighter->preparedSkillId, "skill_hit");
    EXPECT_EQ(spare->skillId, "skill_hit");
    EXPECT_TRUE(spare->prepareFlag);
    EXPECT_TRUE(spare->isCounterUse);
    EXPECT_EQ(spare->targetRole, target);
    EXPECT_EQ(fighter->curSkillInfo, current) << "preparing starts nothing";

    const float stamina = fighter->theRoleInfo->stamina;
    fighter->executeAction(false);
    EXPECT_EQ(fighter->curSkillInfo, spare);
    EXPECT_EQ(fighter->nextSkillInfo, current) << "the old record is the next preparation buffer";
    EXPECT_TRUE(fighter->curSkillInfo->isStarted);
    EXPECT_TRUE(fighter->curSkillInfo->hasExecuted);
    EXPECT_FALSE(fighter->nextSkillInfo->isRunning);
    EXPECT_FALSE(fighter->nextSkillInfo->isCounterUse);
    EXPECT_TRUE(fighter->getBusying());
    EXPECT_FLOAT_EQ(fighter->theRoleInfo->stamina, stamina - fighter->curSkillInfo->staminaCost);
    // The atkStart and atkEnd pair counts as one attack. Both indexes below start at -1 because no
    // event has been reached yet.
    EXPECT_EQ(fighter->atkEventCount, 1);
    EXPECT_EQ(fighter->curEventIndex, -1);
    EXPECT_EQ(fighter->curAtkIndex, -1);
    EXPECT_FLOAT_EQ(fighter->curSkillInfo->coolDownLeft, fighter->curSkillInfo->coolDownTime);

    // After the swap the former current record is the one being filled, so preparing during a
    // skill cannot disturb the skill that plays.
    fighter->prepareToUseSkill("skill_combo", nullptr, false);
    EXPECT_EQ(fighter->nextSkillInfo, current);
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_hit") << "the playing record is never refilled";

    // Stamina never drops below zero.
    fighter->theRoleInfo->stamina = 5;
    // The charge comes from the record being started: 5 - 30 would give -25 and is held at 0. With
    // the playing record's cost at 0, stamina would stay at 5 if that record were charged instead.
    fighter->curSkillInfo->staminaCost = 0;
    fighter->nextSkillInfo->staminaCost = 30;
    fighter->executeAction(false);
    EXPECT_FLOAT_EQ(fighter->theRoleInfo->stamina, 0);
}

// The ready pose waits in the track behind the skill. Its effects on the state, the busy flag and
// the current record belong to the moment it starts, since applying them when it is queued would
// free the fighter in the middle of the attack.
TEST_F(FighterAnimationTest, ASkillEndingStandingQueuesAReadyPoseThatSetsReadyOnlyWhenItStarts) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    // A state other than ready is set first, so a change made too early, at queueing time, would
    // be seen.
    fighter->setActState(VavareraraRodida::MotionTypeAttack);
    start(fighter, "skill_hit");
    eng::TrackEntry* entry = fighter->getSkeletonPlayer()->getCurrent(0);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->getNext(), nullptr) << "a ready pose is queued";
    EXPECT_EQ(entry->getNext()->getAnimationName(), "skill_ready") << "the book's category decides";
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeAttack) << "not ready while only queued";

    // skill_hit lasts 0.5 s: at 0.45 s it still plays, and the further 0.1 s brings the time to
    // 0.55 s, past its end and into the queued pose.
    step(fighter, framesFor(fighter, 0.45f));
    EXPECT_EQ(playing(fighter), "skill_hit");
    EXPECT_TRUE(fighter->getBusying());
    step(fighter, framesFor(fighter, 0.1f));
    EXPECT_EQ(playing(fighter), "skill_ready");
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeReady);
    EXPECT_FALSE(fighter->getBusying());
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_ready") << "refilled by name";
    EXPECT_EQ(fighter->poseState, 0);
    EXPECT_EQ(fighter->hitState, 0);

    // A held block queues no ready pose.
    start(fighter, "skill_hit");
    // skill_combo names no end pose, just like skill_hit, which did get a ready pose above. The
    // true passed to executeAction is what holds the block and leaves the track without a
    // follower.
    fighter->prepareToUseSkill("skill_combo", nullptr, false);
    fighter->executeAction(true);
    EXPECT_EQ(fighter->getSkeletonPlayer()->getCurrent(0)->getNext(), nullptr);
}

TEST_F(FighterAnimationTest, ASkillEndingDownLeavesTheFighterDownWithoutAReadyPose) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    // poseWhenSkillEnd is 3 for this skill, so nothing is queued that would stand the fighter up
    // when the animation runs out.
    start(fighter, "skill_fall");
    EXPECT_EQ(fighter->getSkeletonPlayer()->getCurrent(0)->getNext(), nullptr);
    ASSERT_TRUE(stepUntil(fighter, [&] { return fighter->hitState == 2; }));
    EXPECT_EQ(fighter->poseState, 3);
    // The end came during the advance; the frame step that followed counted one frame off.
    EXPECT_FLOAT_EQ(fighter->knockDownTimer, 0.5f - fighterFrame(fighter));
    // With no ready pose to do it, the end of the skill itself has to clear the busy flag and mark
    // the record finished. The state becomes idle, not ready.
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeIdle);
    EXPECT_FALSE(fighter->getBusying());
    EXPECT_TRUE(fighter->curSkillInfo->finishedFlag);
    EXPECT_FALSE(fighter->curSkillInfo->isRunning);
}

TEST_F(FighterAnimationTest, ALoopingReadyPoseLeavesTheFighterFree) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    // Shown at once.
    ASSERT_NE(fighter->showReadySkillAnim(), nullptr);
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_ready");
    // A looping pose has no end that would clear isRunning, so the flag must be off from the start
    // or the fighter would count as busy for as long as it stands.
    EXPECT_FALSE(fighter->curSkillInfo->isRunning);
    EXPECT_FALSE(fighter->isBusyDoingCurSkill());

    // Chained behind a skill: busy while the skill plays, free once the pose starts.
    start(fighter, "skill_hit");
    EXPECT_TRUE(fighter->isBusyDoingCurSkill());
    // The record changes when the queued pose starts, so the wait ends on the frame of the
    // handover and the checks below see the state right after it.
    ASSERT_TRUE(stepUntil(fighter, [&] { return fighter->curSkillInfo->skillId == "skill_ready"; }));
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeReady);
    EXPECT_FALSE(fighter->curSkillInfo->isRunning);
    EXPECT_FALSE(fighter->isBusyDoingCurSkill());
    // The pose lasts 1 s, so 2.5 s takes it round twice.
    step(fighter, framesFor(fighter, 2.5f));  // loops of the pose refill nothing
    EXPECT_FALSE(fighter->isBusyDoingCurSkill());
}

TEST_F(FighterAnimationTest, AReadyPoseKeepsRunningWhenTheNextSkillIsAlsoAReadyPose) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    start(fighter, "skill_ready");  // started as a skill, it runs until its animation ends
    eng::TrackEntry* running = fighter->getSkeletonPlayer()->getCurrent(0);
    ASSERT_NE(running, nullptr);
    // This differs from a pose that is shown or chained: started through a prepared record,
    // skill_ready does count as running, and that is the case tested here.
    ASSERT_TRUE(fighter->curSkillInfo->isRunning);
    SkillInfo* current = fighter->curSkillInfo;
    fighter->prepareToUseSkill("skill_ready", nullptr, false);
    fighter->executeAction(false);
    // The same track entry shows that the pose was not restarted from its first frame. The records
    // are not swapped either, and the prepared one stays unexecuted.
    EXPECT_EQ(fighter->getSkeletonPlayer()->getCurrent(0), running);
    EXPECT_EQ(fighter->curSkillInfo, current);
    EXPECT_FALSE(fighter->nextSkillInfo->isRunning);
    EXPECT_FALSE(fighter->nextSkillInfo->hasExecuted);
}

TEST_F(FighterAnimationTest, TheReadyPoseClosesEveryWindow) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    // One EventInfo serves both kinds of window: its defense value for the guarded head and body,
    // its dodge value for the legs.
    EventInfo window;
    window.defense = 80;
    window.dodge = 50;
    fighter->startDefendingOfPart(GM::HitPartHead, &window);
    fighter->startDefendingOfPart(GM::HitPartBody, &window);
    fighter->startDodgingOfPart(GM::HitPartLeg, &window);
    fighter->inDefendWindow = fighter->inDodgeWindow = true;
    fighter->needCheckOpForCombo = true;
    fighter->idleTimer = 2;
    fighter->poseState = 3;
    // Makes sure a window really opened, since otherwise the checks after the ready pose would
    // pass without anything having been closed.
    ASSERT_TRUE(fighter->partBoneMap[GM::HitPartHead][0]->blocking);

    fighter->showReadySkillAnim();
    EXPECT_FALSE(fighter->inDefendWindow);
    EXPECT_FALSE(fighter->inDodgeWindow);
    EXPECT_TRUE(fighter->defendingPartMap.empty());
    // The two maps are closed differently: the guarded parts are removed, while a dodged part
    // keeps its key with the value 0. The size is checked before the lookup because operator[]
    // would add a missing key.
    EXPECT_EQ(fighter->dodgingPartMap.size(), 1u);
    EXPECT_EQ(fighter->dodgingPartMap[GM::HitPartLeg], 0);
    for (GM::HitPart part : {GM::HitPartHead, GM::HitPartBody}) {
        for (BoneInfo* circle : fighter->partBoneMap[part]) {
            EXPECT_FALSE(circle->blocking);
            EXPECT_FLOAT_EQ(circle->blockPercent, 0);
            // A circle goes back to its own default, which need not be the same for every circle,
            // so the ready pose must not simply set it to true.
            EXPECT_EQ(circle->canBeStruck, circle->canBeStruckDefault);
        }
    }
    for (BoneInfo* circle : fighter->partBoneMap[GM::HitPartLeg]) {
        EXPECT_FALSE(circle->dodging);
        EXPECT_FLOAT_EQ(circle->dodgeValue, 0);
    }
    EXPECT_FALSE(fighter->needCheckOpForCombo);
    EXPECT_FLOAT_EQ(fighter->idleTimer, 0);
    EXPECT_EQ(fighter->poseState, 0);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeReady);
    EXPECT_EQ(playing(fighter), "skill_ready");
    EXPECT_TRUE(fighter->getSkeletonPlayer()->getCurrent(0)->getLoop());
}

TEST_F(FighterAnimationTest, SkillsOfASubtypeArePickedByPoseAndCategory) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    for (int i = 0; i < 8; ++i) {
        // The category test is switched off by the false, yet the staff pose must not come up.
        // Eight draws make a lucky pick of the right one unlikely.
        SkillInfo* ready = fighter->getOneRandomSkillInfoWithSubType("readySkill", false, -1);
        ASSERT_NE(ready, nullptr);
        EXPECT_EQ(ready->skillId, "skill_ready") << "ready poses always follow the book's category";
    }
    // The last argument asks for a starting pose, and -1 accepts any. Only skill_walk1 starts in
    // pose 1 and no walk starts in pose 2, so that request gives nullptr, as does an unknown
    // subtype.
    SkillInfo* posed = fighter->getOneRandomSkillInfoWithSubType("walk", true, 1);
    ASSERT_NE(posed, nullptr);
    EXPECT_EQ(posed->skillId, "skill_walk1");
    EXPECT_EQ(fighter->getOneRandomSkillInfoWithSubType("walk", true, 2), nullptr);
    EXPECT_EQ(fighter->getOneRandomSkillInfoWithSubType("jump", false, -1), nullptr);

    // Without the category test every walk takes part; the seeded draw is repeatable.
    std::set<std::string> seen;
    eng::seedRandom(3);
    std::vector<std::string> first;
    for (int i = 0; i < 30; ++i)
        first.push_back(fighter->getOneRandomSkillInfoWithSubType("walk", false, -1)->skillId);
    seen.insert(first.begin(), first.end());
    EXPECT_EQ(seen, (std::set<std::string>{"skill_walk1", "skill_walk2", "skill_walk3"}));
    // Going back to the same seed has to repeat all thirty picks in order, so a draw must take its
    // randomness from the engine's seeded source alone.
    eng::seedRandom(3);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(fighter->getOneRandomSkillInfoWithSubType("walk", false, -1)->skillId, first[i]);
    std::set<std::string> categorised;
    for (int i = 0; i < 30; ++i)
        categorised.insert(fighter->getOneRandomSkillInfoWithSubType("walk", true, -1)->skillId);
    // skill_walk3 asks for a staff and drops out once the category counts, while the walks that
    // name no category stay in.
    EXPECT_EQ(categorised, (std::set<std::string>{"skill_walk1", "skill_walk2"}));

    // Preparing a subtype's skill plays nothing.
    eng::TrackEntry* before = fighter->getSkeletonPlayer()->getCurrent(0);
    // When only preparing, nullptr is the normal answer and does not mean that no skill was found;
    // the result is read from preparedSkillId. Just the first ten characters are compared because
    // the draw may give either walk.
    EXPECT_EQ(fighter->addSkillAnimOfSubType("walk", true, true), nullptr);
    EXPECT_EQ(fighter->getSkeletonPlayer()->getCurrent(0), before);
    EXPECT_EQ(fighter->preparedSkillId.substr(0, 10), "skill_walk");
}

TEST_F(FighterAnimationTest, AnAttackStartsTheCoolDownAndTellsTheScene) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    // Set to false so that the attack itself has to allow defence skills again.
    fighter->canChooseDefSkill = false;
    fighter->prepareToUseSkill("skill_combo", nullptr, false);
    fighter->attackAction(true);
    EXPECT_TRUE(fighter->canChooseDefSkill);
    EXPECT_FLOAT_EQ(fighter->getCDInterval(), fighter->getCDTime());
    EXPECT_TRUE(fighter->getWaitCD());
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeAttack);
    EXPECT_EQ(battle->count("onPlayerAttackBegin"), 1);
    // skill_combo's animation has no event times at all, so the watch is decided from the skill's
    // event list when the attack starts and not by an event being played.
    EXPECT_TRUE(fighter->needCheckOpForCombo) << "the skill has an opEnd";
    EXPECT_EQ(battle->count("beginSlowMotion"), 0) << "a computer fighter only sets the flag";

    // Cleared by hand, because otherwise the flag from the first attack could pass for a result of
    // the second.
    fighter->needCheckOpForCombo = false;
    fighter->prepareToUseSkill("skill_hit", nullptr, false);
    fighter->attackAction(false);
    EXPECT_FALSE(fighter->needCheckOpForCombo) << "no opEnd, no combo watch";
}

TEST_F(FighterAnimationTest, TheHerosManualAttacksAreLoggedAndWatchedForCombos) {
    VavareraraRodida* main = hero();
    ASSERT_TRUE(main);
    VavareraraRodida* enemy = soldier();
    // The enemy stands to the left of the hero and the hero faces left, so the target is in front
    // of him.
    enemy->setPositionX(300);
    main->setPositionX(400);
    main->setdirection(DirectionTypeLeft);
    main->curTarget = enemy;

    // Automatic control: the flag alone.
    main->prepareToUseSkill("skill_combo", enemy, false);
    main->attackAction(false);
    EXPECT_TRUE(main->needCheckOpForCombo);
    EXPECT_FLOAT_EQ(main->getCDInterval(), main->getCDTime());
    EXPECT_EQ(battle->count("beginSlowMotion"), 0);
    EXPECT_EQ(main->theSkillBookInfo->getOneSkillInfoWithId("skill_combo")->manualCastCount, 0);

    GM::AtkMode = GM::HandleModeManual;
    main->needCheckOpForCombo = false;
    main->pendingComboOps = 4;
    main->prepareToUseSkill("skill_combo", enemy, false);
    main->attackAction(false);
    // The automatic attack above left a full interval, so a manual attack has to clear it
    // actively. The four pending combo inputs are thrown away in the same way, so old taps do not
    // count for the new skill.
    EXPECT_FLOAT_EQ(main->getCDInterval(), 0);
    EXPECT_EQ(main->pendingComboOps, 0);
    ASSERT_EQ(battle->slowMotions.size(), 1u);
    EXPECT_EQ(battle->slowMotions[0], (std::vector<float>{0, 0.3f, 10.5f, 0.03f, 1, 1}));
    // The cast is counted on the book's own record and on the playing one. The count is 1 and not
    // 2 because the automatic attack before it was not logged.
    EXPECT_EQ(main->theSkillBookInfo->getOneSkillInfoWithId("skill_combo")->manualCastCount, 1);
    EXPECT_EQ(main->curSkillInfo->manualCastCount, 1);

    // Switched off by the tutorial scenes: no slow motion.
    main->comboOpCheck = false;
    // The watch can still be switched on, but the number of slow motions stays at the one from the
    // manual attack.
    main->setNeedCheckOpForCombo(true);
    EXPECT_EQ(battle->slowMotions.size(), 1u);
    main->setNeedCheckOpForCombo(false);
    EXPECT_FALSE(main->needCheckOpForCombo);
}

// A scene that writes down the hint calls in order instead of drawing them. Coordinates are cut to
// whole numbers so that the texts can be compared, and arguments the test does not need are
// dropped.
class RecordingScene : public GameScene {
  public:
    void hideSlideHint() override { calls.push_back("hideSlideHint"); }
    void showHintText(const std::string& text, eng::Vec2 pos, bool, int kind) override {
        calls.push_back("showHintText " + text + " " + std::to_string(static_cast<int>(pos.x)) + "," +
                        std::to_string(static_cast<int>(pos.y)) + " " + std::to_string(kind));
    }
    void showComboClickHint(eng::Vec2 pos, bool, float a, float, float) override {
        calls.push_back("showComboClickHint " + std::to_string(static_cast<int>(pos.x)) + " " +
                        std::to_string(static_cast<int>(a)));
    }
    std::vector<std::string> calls;
};

TEST_F(FighterAnimationTest, TheComboTutorialStepPausesTheBattleAndShowsItsHints) {
    VavareraraRodida* main = hero();
    ASSERT_TRUE(main);
    GM::AtkMode = GM::HandleModeManual;
    // The new scene already carries one reference and the RefPtr takes another, so the release
    // leaves the RefPtr as the only owner.
    eng::RefPtr<RecordingScene> scene(new RecordingScene());
    scene->release();
    scene->fighters.push_back(main);
    player()->curGameScene = scene.get();
    TutorialInfo step;
    step.tutorialId = "comboAttack";
    step.hintText = "comboHintKey";
    player()->curTutorialId = "comboAttack";
    player()->curTutorialInfo = &step;

    main->setNeedCheckOpForCombo(true);
    EXPECT_TRUE(main->needCheckOpForCombo);
    // The order counts: the old slide hint goes before the text and the click hint appear. A
    // fourth call would fail the test as well.
    ASSERT_EQ(scene->calls.size(), 3u);
    EXPECT_EQ(scene->calls[0], "hideSlideHint");
    EXPECT_EQ(scene->calls[1].substr(0, 12), "showHintText");
    EXPECT_NE(scene->calls[1].find("1050,445 1"), std::string::npos);
    EXPECT_EQ(scene->calls[2], "showComboClickHint 1500 3");
    EXPECT_TRUE(scene->paused);
    EXPECT_FALSE(scene->pauseSecondFlag);
    // In this tutorial step the hero is stopped completely, with a time scale of 0, where an
    // ordinary manual combo only slows the battle down.
    EXPECT_FLOAT_EQ(main->getTimeScale(), 0);
    ASSERT_NE(main->comboLabel, nullptr);
    EXPECT_EQ(main->comboLabel->getParent(), main);
    EXPECT_FLOAT_EQ(main->comboLabel->getPositionY(), 3 * main->footOffsetY);
    EXPECT_EQ(battle->count("beginSlowMotion"), 0);

    // The step lives on this test's stack, so the player must let go of it before the function
    // returns.
    player()->curTutorialInfo = nullptr;
    player()->curTutorialId.clear();
}

TEST_F(FighterAnimationTest, ASkillWithoutAnyAnimationCannotStart) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    // Breaks the last link of the chain: skill_silent falls back to skill_0030, which now leads to
    // skill_gone, and that has no animation either.
    fighter->skillReplaceMap["skill_0030"] = "skill_gone";
    SkillInfo* current = fighter->curSkillInfo;
    const float stamina = fighter->theRoleInfo->stamina;
    fighter->prepareToUseSkill("skill_silent", nullptr, false);
    // A cost above zero makes a wrongly charged start visible. A failed start must leave the
    // records unswapped, the stamina untouched and the fighter free.
    fighter->nextSkillInfo->staminaCost = 10;
    fighter->executeAction(false);
    EXPECT_EQ(fighter->curSkillInfo, current);
    EXPECT_NE(fighter->nextSkillInfo, fighter->curSkillInfo);
    EXPECT_FALSE(fighter->getBusying()) << "a fighter must not stay busy with no animation to end";
    EXPECT_FLOAT_EQ(fighter->theRoleInfo->stamina, stamina);
    // Both ways of playing by name answer nullptr here, so callers have to check the entry before
    // using it.
    EXPECT_EQ(fighter->setAnimation(0, "skill_silent", false, 0, nullptr), nullptr);
    EXPECT_EQ(fighter->addAnimation(0, "skill_silent", false, 0, "readySkill"), nullptr);
}

TEST_F(FighterAnimationTest, AQueuedPoseStartingAfterTheFighterIsGoneDoesNothing) {
    // Declared outside the inner block so that the skeleton outlives its fighter and still has the
    // queued ready pose to start.
    eng::RefPtr<eng::SkeletonAnimation> skeleton;
    {
        eng::RefPtr<VavareraraRodida> fighter = VavareraraRodida::createRoleWithConfig(
            battle, true, "book_fist", "role_soldier", 1, TeamIdEnemy, false, false);
        ASSERT_TRUE(fighter);
        start(fighter.get(), "skill_hit");
        skeleton = fighter->getSkeletonPlayer();
        // Takes the skeleton off the fighter before the fighter goes at the end of the block; from
        // then on only the outer reference holds it.
        fighter->removeAllChildren();
    }
    for (int i = 0; i < 60; ++i)
        skeleton->update(kFrame);  // the end, event and start listeners find no fighter
    // There is no value to compare: the test passes when the listeners run without reaching for
    // the destroyed fighter.
    SUCCEED();
}

TEST_F(FighterAnimationTest, PlayingPartWayInRecordsTheStartTime) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    eng::TrackEntry* entry = fighter->setAnimation(0, "skill_walk2", true, 0.25f, nullptr);
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.25f);
    EXPECT_FLOAT_EQ(fighter->showSkillStartTime, 0.25f);
    fighter->setAnimation(0, "skill_walk1", true, 0, nullptr);
    // Starting at 0 leaves the 0.25 of the earlier animation in place, so showSkillStartTime may
    // belong to a different skill than showSkillName, which changes with every call here.
    EXPECT_FLOAT_EQ(fighter->showSkillStartTime, 0.25f) << "only start times above 0.001 are kept";
    EXPECT_EQ(fighter->showSkillName, "skill_walk1");
    EXPECT_EQ(fighter->curSkillInfo->skillId, "skill_walk1");
}

}  // namespace
