// The skill event timeline: each event key performs the skill record's next event by its
// name: attack windows with their striking and aimed circles, must-hit attacks, defend and
// dodge windows per part, pose changes, the hero's get-ready return at "opEnd", throws and
// pick-ups; and the end of a skill with its callback and tutorial check.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "data/TutorialInfo.h"
#include "battle/GameItem.h"
#include "fighter/RoleTask.h"

namespace {

using fightertest::TestAnimation;

// Only "skill_double" has key times in its animation, so its tests can let step() reach the keys.
// The other skills have none, and their events come from fire(), which calls the fighter's
// callback directly, one event per call. A skill must have been started first in either case.
class FighterTimelineTest : public fightertest::FighterMotionTest {
  protected:
    // The names "nobone" and "nopart" exist on no fighter on purpose: an attack has to skip what
    // it cannot find. "skill_double" gets six keys for its four events, so that surplus keys are
    // covered too.
    void SetUp() override {
        FighterMotionTest::SetUp();
        setUpWorld(parseJson(R"({
            "skill_double": {"type": 1, "eventArrayInfo": [
                {"name": "atkStart", "atkSkels": ["righthand", "nobone"], "usedParts": ["leg", "nopart"],
                 "targetSkels": ["head"], "targetParts": ["body"], "isSilentAtk": true},
                {"name": "atkEnd"},
                {"name": "atkStart", "atkSkels": ["lefthand"]},
                {"name": "atkEnd"}]},
            "skill_musthit": {"type": 1, "eventArrayInfo": [
                {"name": "ignoreCollisionStart"}, {"name": "atkStart", "mustHitForContinue": true}, {"name": "atkEnd"}]},
            "skill_musthit2": {"type": 1, "eventArrayInfo": [
                {"name": "atkStart", "mustHitForContinue": true, "skillToDoWhenNotHit": "skill_double"},
                {"name": "atkEnd"}]},
            "skill_guard": {"type": 2, "eventArrayInfo": [
                {"name": "defStart", "defParts": ["head"], "defense": 60},
                {"name": "defStart", "defParts": ["leg"], "defense": 40},
                {"name": "defEnd", "defParts": ["arm"]},
                {"name": "dodgeStart", "defParts": ["body"], "dodge": 30},
                {"name": "dodgeEnd", "defParts": ["body"]}]},
            "skill_dodge": {"type": 2, "subTypeArray": ["dodgeThrowingWeapon"], "eventArrayInfo": [
                {"name": "dodgeStart", "defParts": ["body"], "dodge": 30}]},
            "skill_pose": {"type": 0, "eventArrayInfo": [
                {"name": "changePoseState", "customData": "3"},
                {"name": "changePoseState", "customData": "stand"},
                {"name": "changePoseState", "customData": "lying"},
                {"name": "keepDirectionStart"}, {"name": "showWeaponTrackStart"}, {"name": "canSkipAnim"},
                {"name": "unknownEvent"}]},
            "skill_combo": {"type": 1, "eventArrayInfo": [{"name": "opEnd"}]},
            "skill_getready": {"type": 7},
            "skill_throw": {"type": 1, "eventArrayInfo": [{"name": "throwStart"}, {"name": "throwEnd"}]},
            "skill_pick": {"type": 0, "eventArrayInfo": [{"name": "pickUpItem"}]},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
        })"),
                   {{"skill_double", {1, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}}},
                    {"skill_musthit", {1, {}}},
                    {"skill_musthit2", {1, {}}},
                    {"skill_guard", {1, {}}},
                    {"skill_dodge", {1, {}}},
                    {"skill_pose", {1, {}}},
                    {"skill_combo", {1, {}}},
                    {"skill_getready", {1, {}}},  // starts in the same pose as "skill_ready"
                    {"skill_throw", {1, {}}},
                    {"skill_pick", {1, {}}},
                    {"skill_ready", {1, {}}}});
    }
    // The next event key of the current skill.
    static void fire(VavareraraRodida* fighter, int times = 1) {
        // curSkillInfo is read anew on each pass, so if an event replaces the skill, the remaining
        // calls go to the new one.
        for (int i = 0; i < times; ++i)
            fighter->respondCallback(nullptr, fighter->curSkillInfo->skillId);
    }
};

// The steps add up to about 0.12, 0.22, 0.32, 0.42 and 0.67 seconds, each just past the next key
// (0.1, 0.2, 0.3, 0.4), the last one past both surplus keys at 0.5 and 0.6.
TEST_F(FighterTimelineTest, AttackWindowsChooseTheirCirclesAndOnlyTheLastEndsTheAttack) {
    VavareraraRodida* fighter = soldier();
    VavareraraRodida* target = soldier(TeamIdPlayer);
    ASSERT_TRUE(fighter && target);
    fighter->curTarget = target;
    start(fighter, "skill_double");
    // Two of the four events are "atkStart". This count is what tells a middle "atkEnd" from the
    // last one.
    EXPECT_EQ(fighter->atkEventCount, 2);
    // Entered after start(), so it is the "atkStart" event that has to empty the map, not the
    // start of the skill.
    fighter->hitRoleMap["someone"] = 1;

    // Driven by the animation's own keys: the first key performs the first event.
    step(fighter, framesFor(fighter, 0.12f));
    // The index names the event performed last: 0 after the first key, and -1 while no key has
    // come.
    EXPECT_EQ(fighter->curEventIndex, 0);
    EXPECT_TRUE(fighter->isAttacking);
    EXPECT_TRUE(fighter->needCheckHit);
    EXPECT_TRUE(fighter->isSilentAtk);
    EXPECT_EQ(fighter->curAtkIndex, 0);
    EXPECT_EQ(fighter->hitRoleMap.count("someone"), 0u) << "emptied by the attack's start";
    // The order matters in this comparison: circles named in "atkSkels" come first, then those of
    // the parts in "usedParts". The unknown names add nothing, not even a null entry.
    std::vector<BoneInfo*> expected = {fighter->getOneBoneInfoWithName("righthand")};
    for (BoneInfo* circle : fighter->partBoneMap[GM::HitPartLeg])
        expected.push_back(circle);
    EXPECT_EQ(fighter->attackingBones, expected);
    // Aimed circles are taken from the target's body, not the attacker's, again with the named
    // circle before those of the part.
    std::vector<BoneInfo*> aimed = {target->getOneBoneForCheckWithName("head")};
    for (BoneInfo* circle : target->partBoneMap[GM::HitPartBody])
        aimed.push_back(circle);
    EXPECT_EQ(fighter->targetBones, aimed);

    // Key two performs "atkEnd". The hit check stops between the two blows while the attack as a
    // whole goes on.
    step(fighter, framesFor(fighter, 0.1f));
    EXPECT_EQ(fighter->curEventIndex, 1);
    EXPECT_TRUE(fighter->isAttacking) << "the first of two attacks ended";
    EXPECT_FALSE(fighter->needCheckHit);
    EXPECT_FALSE(fighter->lastAtkEnded);

    // Set by hand so that its clearing can be seen: the last "atkEnd" must take the flag away.
    fighter->needCheckOpForCombo = true;
    step(fighter, framesFor(fighter, 0.1f));
    EXPECT_EQ(fighter->curAtkIndex, 1);
    EXPECT_EQ(fighter->attackingBones, (std::vector<BoneInfo*>{fighter->getOneBoneInfoWithName("lefthand")}));
    // The second "atkStart" lists no targets, and the aimed circles of the first must not linger.
    EXPECT_TRUE(fighter->targetBones.empty());
    step(fighter, framesFor(fighter, 0.1f));
    EXPECT_FALSE(fighter->isAttacking);
    EXPECT_TRUE(fighter->lastAtkEnded);
    EXPECT_FALSE(fighter->needCheckOpForCombo);

    // Surplus keys (the animation has six, the record four) change nothing.
    step(fighter, framesFor(fighter, 0.25f));
    // The last event has index 3. The fifth key moves the index to 4, one past the end, and the
    // sixth leaves it there.
    EXPECT_EQ(fighter->curEventIndex, 4);
    EXPECT_EQ(fighter->curAtkIndex, 1);
}

// The verdict falls at "atkEnd": an empty hitRoleMap there means a miss. Without a follow-up in
// the record the round ends; with one, that skill is prepared and the round goes on.
TEST_F(FighterTimelineTest, AMissedMustHitAttackEndsTheRoundOrPreparesItsFollowUp) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    start(fighter, "skill_musthit");
    fire(fighter, 3);
    // The first event had switched collisions off. The miss must switch them on again, whereas
    // after a hit, further down, the flag is still set when the attack ends.
    EXPECT_FALSE(fighter->ignoreCollision);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeReady);
    EXPECT_EQ(battle->roundValues, (std::vector<int>{2}));
    EXPECT_EQ(playing(fighter), "skill_ready");

    // A hit in between: nothing of this.
    start(fighter, "skill_musthit");
    // The miss above left the fighter in the ready state, so the attack state is set by hand to
    // show that a hit leaves it alone.
    fighter->setActState(VavareraraRodida::MotionTypeAttack);
    fire(fighter, 2);
    // The hit has to be entered between the second and third event, because "atkStart" empties the
    // map and "atkEnd" reads it.
    fighter->hitRoleMap["role_x"] = 1;
    fire(fighter);
    EXPECT_TRUE(fighter->ignoreCollision);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeAttack);
    // The single entry is still the one from the miss in the first part.
    EXPECT_EQ(battle->roundValues.size(), 1u);

    // The hit entered above does not count here, since this skill's own "atkStart" empties the map
    // before its "atkEnd" looks.
    start(fighter, "skill_musthit2");
    fire(fighter, 2);
    EXPECT_EQ(fighter->preparedSkillId, "skill_double");
    EXPECT_TRUE(fighter->nextSkillInfo->prepareFlag);
    EXPECT_EQ(battle->roundValues.size(), 1u);
}

TEST_F(FighterTimelineTest, DefendAndDodgeWindowsOpenAndClosePerPart) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    start(fighter, "skill_guard");
    fire(fighter, 2);
    EXPECT_TRUE(fighter->inDefendWindow);
    // Windows add up: the second "defStart" opens the leg beside the head, and its defense of 40
    // does not replace the head's 60.
    EXPECT_EQ(fighter->defendingPartMap.size(), 2u);
    for (BoneInfo* circle : fighter->partBoneMap[GM::HitPartHead]) {
        EXPECT_TRUE(circle->blocking);
        EXPECT_FLOAT_EQ(circle->blockPercent, 60);
        // Blocking does not take a circle out of the hit check; it can still be struck.
        EXPECT_TRUE(circle->canBeStruck);
    }
    fire(fighter);  // "defEnd" closes every open part, whatever it lists
    EXPECT_FALSE(fighter->inDefendWindow);
    EXPECT_TRUE(fighter->defendingPartMap.empty());
    EXPECT_TRUE(fighter->defensiveMoveEnded);
    for (GM::HitPart part : {GM::HitPartHead, GM::HitPartLeg}) {
        for (BoneInfo* circle : fighter->partBoneMap[part])
            EXPECT_FALSE(circle->blocking);
    }

    // "defEnd" has just set this flag. It is reset so that the check after "dodgeEnd" proves that
    // event sets it as well.
    fighter->defensiveMoveEnded = false;
    fire(fighter);
    EXPECT_TRUE(fighter->inDodgeWindow);
    for (BoneInfo* circle : fighter->partBoneMap[GM::HitPartBody]) {
        EXPECT_TRUE(circle->dodging);
        EXPECT_FLOAT_EQ(circle->dodgeValue, 30);
    }
    EXPECT_EQ(battle->count("checkIfThereIsThrowingWeaponThreat"), 0) << "not a throwing-weapon dodge";
    fire(fighter);
    EXPECT_FALSE(fighter->inDodgeWindow);
    EXPECT_TRUE(fighter->defensiveMoveEnded);
    // Reading with [] gives 0 for an absent part too, so this holds whether the entry is zeroed or
    // erased.
    EXPECT_EQ(fighter->dodgingPartMap[GM::HitPartBody], 0);
    for (BoneInfo* circle : fighter->partBoneMap[GM::HitPartBody])
        EXPECT_FALSE(circle->dodging);
}

// The same "dodgeStart" as in "skill_guard" asks the battle about threats here, because the
// record's subTypeArray holds "dodgeThrowingWeapon".
TEST_F(FighterTimelineTest, DodgingAThrownWeaponSlowsTheBattleOnlyUnderThreat) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    start(fighter, "skill_dodge");
    fire(fighter);
    // The question is asked once, with a range of 400. With no threat reported, the battle keeps
    // its speed.
    EXPECT_EQ(battle->threatRanges, (std::vector<float>{400}));
    EXPECT_EQ(battle->count("beginSlowMotion"), 0);
    battle->threatSeconds = 0.8f;
    // The record has a single event, already used up, so the skill is started again to make the
    // next key perform it anew.
    start(fighter, "skill_dodge");
    fire(fighter);
    ASSERT_EQ(battle->slowMotions.size(), 1u);
    EXPECT_EQ(battle->slowMotions[0], (std::vector<float>{1, 1, 0.05f, 0.2f, 1, 1}));
}

TEST_F(FighterTimelineTest, FlagAndPoseEvents) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    start(fighter, "skill_pose");
    // The results for "3", "stand" and "lying": a number is taken as it is, while both words end
    // as pose 0.
    const std::vector<int> poses = {3, 0, 0};
    for (int pose : poses) {
        // 7 is none of the expected poses, so an event that failed to write the pose would show.
        fighter->poseState = 7;
        fire(fighter);
        EXPECT_EQ(fighter->poseState, pose);
    }
    fire(fighter, 3);
    EXPECT_TRUE(fighter->keepDirection);
    EXPECT_TRUE(fighter->getTrackVisible());
    EXPECT_TRUE(fighter->canSkipAnim);
    fire(fighter);  // an unknown name does nothing
    // The unknown event still uses up its turn: seven events have been fired and the index stands
    // at 6.
    EXPECT_EQ(fighter->curEventIndex, 6);
    EXPECT_TRUE(fighter->curSkillInfo->changesPose);

    // Without a delegate the animation's keys are dropped.
    start(fighter, "skill_double");
    // step() goes through the animation, where the missing delegate stops the keys; fire() would
    // get round that. Three keys pass in 0.35 seconds, yet the index keeps the -1 that start()
    // gave it.
    fighter->setDelegate(nullptr);
    step(fighter, framesFor(fighter, 0.35f));
    EXPECT_EQ(fighter->curEventIndex, -1);
}

// Each block but the last two leaves one condition unmet: the fighter is no hero, the hero has
// ignoreOpEnd set, or control is automatic. Only then do the cases follow in which "opEnd" takes
// effect.
TEST_F(FighterTimelineTest, OpEndReturnsOnlyTheManualHeroToAGetReadySkill) {
    VavareraraRodida* cpu = soldier();
    ASSERT_TRUE(cpu);
    // The mode is global and not the fighter's own. Manual mode here leaves being a computer
    // fighter as the one reason for ignoring the event.
    GM::AtkMode = GM::HandleModeManual;
    start(cpu, "skill_combo");
    cpu->needCheckOpForCombo = true;
    fire(cpu);
    EXPECT_TRUE(cpu->needCheckOpForCombo) << "a computer fighter ignores opEnd";

    VavareraraRodida* main = hero();
    ASSERT_TRUE(main);
    main->ignoreOpEnd = true;
    start(main, "skill_combo");
    fire(main);
    EXPECT_EQ(main->hitState, 0);
    GM::AtkMode = GM::HandleModeAuto;
    main->ignoreOpEnd = false;
    start(main, "skill_combo");
    fire(main);
    EXPECT_EQ(main->hitState, 0) << "automatic control";

    GM::AtkMode = GM::HandleModeManual;
    start(main, "skill_combo");
    // Set beforehand so that the event can be seen clearing it, in contrast to the computer
    // fighter above, whose flag stays.
    main->needCheckOpForCombo = true;
    fire(main);
    EXPECT_FALSE(main->needCheckOpForCombo);
    EXPECT_EQ(main->hitState, 3);
    // The change happens within the event itself: no frame is stepped between fire() and these
    // checks.
    EXPECT_EQ(main->curSkillInfo->skillId, "skill_getready");
    EXPECT_EQ(main->getActState(), VavareraraRodida::MotionTypeSpecialSkill);
    EXPECT_EQ(playing(main), "skill_getready");

    // With no get-ready skill to choose, "opEnd" must still take the hero out of the combo.
    main->getReadySkillArray.clear();
    start(main, "skill_combo");
    main->setActState(VavareraraRodida::MotionTypeAttack);
    fire(main);
    EXPECT_EQ(main->getActState(), VavareraraRodida::MotionTypeReady)
        << "no get-ready skill: the ready state";
    EXPECT_EQ(playing(main), "skill_ready");
}

// A cast task waits for its skill's end. The manual hero's "opEnd" cuts the skill short for
// its get-ready move; the task must still end then, or the hero, holding a task, would take
// no command again for the rest of the battle.
TEST_F(FighterTimelineTest, ACastTaskEndsWithItsSkillAlsoWhenOpEndCutsItShort) {
    // Both modes run through the same steps; they differ only in what is playing right after
    // "opEnd".
    struct Case {
        const char* name;
        int mode;
        const char* playingAfterOpEnd;
    };
    const Case cases[] = {
        {"manual: cut for the get-ready move", GM::HandleModeManual, "skill_getready"},
        {"automatic: runs to its end", GM::HandleModeAuto, "skill_combo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VavareraraRodida* main = hero();
        ASSERT_TRUE(main);
        GM::AtkMode = c.mode;
        // The static_cast checks nothing and relies on addOneDoSkillTask() having made a
        // RoleTaskDoSkill.
        auto* cast = static_cast<RoleTaskDoSkill*>(main->addOneDoSkillTask("skill_combo"));
        cast->castAtOnce = true;
        int done = 0;
        // The callback refers to a local of this pass, so the task has to be done before the pass
        // ends; the wait for an empty task list below sees to that.
        cast->doneCallback = [&done] { ++done; };
        main->doTaskIfNeeded(kFrame);
        ASSERT_EQ(playing(main), "skill_combo");
        EXPECT_FALSE(main->canAcceptManualCommand()) << "bound to its task";

        fire(main);
        EXPECT_EQ(playing(main), std::string(c.playingAfterOpEnd));
        ASSERT_TRUE(stepUntil(main, [&] {
            // The condition does work of its own: it drives the tasks while stepUntil() is
            // waiting, and only then looks at the list.
            main->doTaskIfNeeded(kFrame);
            return main->roleTasks.empty();
        })) << "the cast task never ended";
        EXPECT_EQ(done, 1);
        // The task being gone need not mean that commands are accepted in the same frame, hence a
        // second wait.
        EXPECT_TRUE(stepUntil(main, [&] { return main->canAcceptManualCommand(); }));
    }
    // The global mode is put back so that it does not carry over into later tests.
    GM::AtkMode = GM::HandleModeAuto;
}

TEST_F(FighterTimelineTest, ThrowingReleasesTheItemAndTheLastThrowMakesTheThrowerFlee) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    Json::Value record = parseJson(R"({"id": "item_dart", "lineSpeed": 900})");
    eng::RefPtr<GameItemBase> dart(GameItem::createWithJsonData(record));
    // The RefPtr holds a reference of its own, so the one left from creation is given up here. The
    // dart then outlives its removal from any parent.
    dart->release();
    battle->addChild(dart.get());
    fighter->setPosition(500, 200);
    BoneInfo* hand = fighter->getOneBoneInfoWithName("righthand");
    ASSERT_NE(hand, nullptr);
    dart->getHeldInAnotherBone(hand, eng::Vec2(0.5f, 0.5f));
    // An old hit on the thrower himself: the throw has to empty the list, so that the dart starts
    // without earlier hits.
    dart->hitFighters[fighter->roleInstanceName] = 1;
    fighter->itemInHand = dart.get();
    // No weapon left together with fleeAfterThrowWeapon is what turns this throw into a flight.
    fighter->theRoleInfo->throwingWeaponNum = 0;
    fighter->theRoleInfo->fleeAfterThrowWeapon = true;
    level.enemiesOnFieldNum = 2;
    // Read before the skill starts. The dart must leave from the hand's place in the world, not
    // from the fighter's own position of (500, 200).
    const eng::Vec2 expected = hand->getWorldPosition();

    start(fighter, "skill_throw");
    fire(fighter);
    EXPECT_EQ(fighter->itemInHand, dart.get()) << "throwStart only records the event";
    fire(fighter);
    EXPECT_EQ(fighter->itemInHand, nullptr);
    EXPECT_EQ(dart->getAttachedBone(), nullptr);
    // The speed is the record's lineSpeed, and its positive sign sends the dart to the right.
    EXPECT_FLOAT_EQ(dart->velocity.x, 900);
    EXPECT_EQ(dart->getTrigger(), fighter);
    EXPECT_TRUE(dart->hitFighters.empty());
    EXPECT_GE(dart->group, 0);
    EXPECT_LE(dart->group, 4);
    EXPECT_EQ(dart->getLocalZOrder(), 111);
    EXPECT_FLOAT_EQ(dart->getPositionX(), expected.x);
    EXPECT_FLOAT_EQ(dart->getPositionY(), expected.y);
    // The flight counts like a defeat: the number of enemies on the field falls from 2 to 1 and
    // the battle is told once.
    EXPECT_EQ(level.enemiesOnFieldNum, 1);
    EXPECT_EQ(battle->count("hasKilledOneEnemy"), 1);

    fighter->fleeFromBattle();
    EXPECT_EQ(level.enemiesOnFieldNum, 1) << "a flight is counted once";

    // A throw with nothing in the hand only records the event.
    start(fighter, "skill_throw");
    fire(fighter, 2);
    EXPECT_EQ(fighter->curEventInfo->name, "throwEnd");
}

TEST_F(FighterTimelineTest, TheEndOfASkillRunsItsCallbackOnceAndAdvancesTheTutorial) {
    VavareraraRodida* main = hero();
    ASSERT_TRUE(main);
    TutorialInfo first, second;
    first.tutorialId = "hitLeg";
    second.tutorialId = "useCounterSkill";
    // The player keeps pointers to these two locals, so they must be taken out again before the
    // test returns.
    player()->tutorialInfoArray = {&first, &second};
    player()->curTutorialIndex = 0;
    player()->curTutorialInfo = &first;
    player()->curTutorialId = "hitLeg";

    int calls = 0;
    start(main, "skill_double");
    main->curSkillInfo->finishCallback = [&calls]() { ++calls; };
    // These marks are set by hand so that the end of the skill can be seen clearing every one of
    // them.
    main->ignoreCollision = main->overpowerMark = true;
    main->setTrackVisible(true);
    main->hitRoleMap["x"] = 1;
    main->curSkillFinished();
    // The second call finds the skill already finished and must not run the callback again.
    main->curSkillFinished();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(main->curSkillInfo->finishedFlag);
    EXPECT_FALSE(main->curSkillInfo->isRunning);
    EXPECT_FALSE(main->curSkillInfo->isStarted);
    EXPECT_FALSE(main->ignoreCollision);
    EXPECT_FALSE(main->overpowerMark);
    EXPECT_FALSE(main->getTrackVisible());
    EXPECT_TRUE(main->hitRoleMap.empty());
    EXPECT_EQ(player()->curTutorialId, "useCounterSkill") << "an attack finished the attack step";

    start(main, "skill_double");
    main->curSkillFinished();
    EXPECT_EQ(player()->curTutorialId, "useCounterSkill") << "an attack does not finish a counter step";

    // A computer fighter's skills never touch the tutorial.
    VavareraraRodida* cpu = soldier();
    player()->curTutorialId = "hitLeg";
    player()->curTutorialIndex = 0;
    start(cpu, "skill_double");
    cpu->curSkillFinished();
    EXPECT_EQ(player()->curTutorialId, "hitLeg");

    // Removes the pointers to first and second, which would otherwise dangle in the player's data
    // once this function returns.
    player()->tutorialInfoArray.clear();
    player()->curTutorialInfo = nullptr;
    player()->curTutorialId.clear();
}

TEST_F(FighterTimelineTest, OnlyTheHeroTakesUpALearnedStyleFromAWeapon) {
    VavareraraRodida* cpu = soldier();
    ASSERT_TRUE(cpu);
    Json::Value record = parseJson(R"({"id": "item_staff", "skillBookId": "book_fist"})");
    eng::RefPtr<GameItemBase> staff(GameItem::createWithJsonData(record));
    staff->release();
    // The event takes the weapon from itemToPickUp, so it has to be set before the key comes.
    cpu->itemToPickUp = staff.get();
    start(cpu, "skill_pick");
    fire(cpu);
    // The computer fighter's pick-up makes the staff vanish from the field, but it neither equips
    // it nor changes the skill book.
    EXPECT_FALSE(staff->isVisible());
    EXPECT_EQ(cpu->equippedWeapon, nullptr);
    EXPECT_EQ(battle->count("changeRoleSkillBook"), 0);
    EXPECT_TRUE(cpu->curSkillInfo->finishedFlag) << "the pick-up ends the skill";

    VavareraraRodida* main = hero();
    // The pick-up above hid the staff; it is shown again so that the hero's pick-up can be seen
    // hiding it.
    staff->setVisible(true);
    EXPECT_TRUE(main->pickUpAndUseOneWeaponIfPossible(staff.get()));
    EXPECT_EQ(battle->changedBooks, (std::vector<std::string>{"book_fist"}));
    EXPECT_EQ(main->equippedWeapon, staff.get());
    EXPECT_FALSE(staff->isVisible());

    // The style's entry must already be in the map, since a missing key would give nothing to
    // write to.
    player()->skillBookInfoMap["book_fist"]->learningStatus = LearningStatusLearning;
    // Emptied so that a refused pick-up can be told from the staff still being equipped.
    main->equippedWeapon = nullptr;
    EXPECT_FALSE(main->pickUpAndUseOneWeaponIfPossible(staff.get())) << "a style still being learned";
    EXPECT_EQ(main->equippedWeapon, nullptr);
}

}  // namespace
