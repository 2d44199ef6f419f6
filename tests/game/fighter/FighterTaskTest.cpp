// The task queue: queue order with blocking tasks, callbacks that run once, cancelling and
// removing, and the task kinds: runs to a point, skill casts, stairs, following; the
// pillar bounce and the runaway that queue them.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "fighter/RoleTask.h"
#include "battle/GameItem.h"

namespace {

// The tests drive the queue by calling doTaskIfNeeded themselves, so each call is one pass and the
// state between two passes can be checked.
class FighterTaskTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        // Each skill id stands in both tables: first its record, then its timing. A skill added to
        // one needs its entry in the other. The hit and bounce skills are short (0.3), which keeps
        // tests that play them to the end quick.
        setUpWorld(parseJson(R"({
            "skill_hit": {"type": 1},
            "skill_run": {"type": 0, "subTypeArray": ["run"]},
            "skill_walk": {"type": 0, "subTypeArray": ["walk"]},
            "skill_back": {"type": 0, "subTypeArray": ["moveBack"]},
            "skill_bounce": {"type": 1, "subTypeArray": ["bounceJump"], "range": 200,
                             "requiredItemTagArray": ["pillar"]},
            "skill_0147": {"type": 0},
            "skill_0149": {"type": 0},
            "skill_0150": {"type": 0},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
        })"),
                   {{"skill_hit", {0.3f, {}}},
                    {"skill_run", {1, {}}},
                    {"skill_walk", {1, {}}},
                    {"skill_back", {1, {}}},
                    {"skill_bounce", {0.3f, {}}},
                    {"skill_0147", {1, {}}},
                    {"skill_0149", {0.3f, {}}},
                    {"skill_0150", {0.3f, {}}},
                    {"skill_ready", {1, {}}}});
        fighter = soldier();
        // The tests build on this start: targets, pillars and opponents are placed relative to x
        // 500.
        fighter->mySetRolePos(eng::Vec2(500, 300), 0);
    }
    VavareraraRodida* fighter = nullptr;
};

TEST_F(FighterTaskTest, ABlockingTaskHoldsBackTheNextAndCallbacksRunOnce) {
    // Move targets are given for the feet, while the node's position lies footOffsetY above them.
    // Taking the feet's height here makes the first target exactly the place where the fighter
    // stands.
    const float feet = fighter->getPositionY() - fighter->footOffsetY;
    RoleTask* first = fighter->addOneMoveTask(eng::Vec2(500, feet), false, false, 10, 0, false);
    RoleTask* second = fighter->addOneMoveTask(eng::Vec2(900, feet), false, false, 10, 0, false);
    int firstDone = 0, secondSteps = 0;
    // The callback looks at the second task while the first is finishing, which fixes the order:
    // finish, call back, and only then step the next task.
    first->doneCallback = [&] {
        ++firstDone;
        secondSteps = second->state;  // not stepped yet in this pass
    };
    EXPECT_TRUE(fighter->doTaskIfNeeded(kFrame));
    EXPECT_EQ(firstDone, 1) << "done in its first step: it stands at its target";
    EXPECT_EQ(secondSteps, RoleTaskStateNew);
    EXPECT_EQ(second->state, RoleTaskStateRunning) << "stepped right after in the same pass";
    // The finished task has already left the queue in the pass that ended it; the one left is the
    // second.
    EXPECT_EQ(fighter->roleTasks.size(), 1u);
    EXPECT_FLOAT_EQ(fighter->getPositionX(), 500);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeRun);
    EXPECT_TRUE(fighter->isDoingOneTaskOfType("MoveToPos"));
    EXPECT_TRUE(fighter->isDoingOneTask());
    EXPECT_FALSE(fighter->isDoingOneTaskOfType("Follow"));
    // An empty type matches a task of whatever type, so the running move is returned.
    EXPECT_EQ(fighter->getOneRoleTaskOfType(""), second);
    EXPECT_EQ(fighter->getOneRoleTaskOfType("DoSkill"), nullptr);
    // A further pass must not repeat the callback of a task that is already done.
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_EQ(firstDone, 1);

    // The queue is emptied directly, with no cancelling, to show that a pass over no tasks returns
    // false.
    fighter->roleTasks.clear();
    EXPECT_FALSE(fighter->doTaskIfNeeded(kFrame));
}

TEST_F(FighterTaskTest, AMoveEndsOnItsTargetOrMovesOnlyVerticallyWithKeepX) {
    const float feet = fighter->getPositionY() - fighter->footOffsetY;
    // The target is 12 away and the tolerance 15, so the first pass ends the move. The fighter is
    // then set to 512 exactly and does not stay at 500.
    RoleTaskMoveToPos* near = dynamic_cast<RoleTaskMoveToPos*>(
        fighter->addOneMoveTask(eng::Vec2(512, feet), true, false, 15, 0, false));
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_EQ(near->state, RoleTaskStateDone);
    EXPECT_FLOAT_EQ(fighter->getPositionX(), 512) << "snapped onto the target";
    // Both flags must be back at their normal values once the move is over, or later motion would
    // keep the settings of the move.
    EXPECT_FALSE(fighter->ignoreCollision);
    EXPECT_TRUE(fighter->followRootX);

    // The x of 5000 is far off on purpose: if x were not kept, the fighter would plainly leave
    // 512.
    RoleTask* up = fighter->addOneMoveTask(eng::Vec2(5000, feet + 10), false, true, 0, 0, true);
    int frames = 0;
    // The limit of 100 passes makes a move that never ends fail the checks below and not hang the
    // test run.
    while (!fighter->roleTasks.empty() && frames < 100) {
        fighter->doTaskIfNeeded(0.01f);
        ++frames;
    }
    (void)up;
    EXPECT_FLOAT_EQ(fighter->getPositionX(), 512) << "keep x";
    EXPECT_NEAR(fighter->getPositionY() - fighter->footOffsetY, feet + 10, 1e-3);
    EXPECT_NE(fighter->getActState(), VavareraraRodida::MotionTypeRun) << "it never ran";
    // At 200 per second a step of 0.01 covers 2, so the height of 10 takes five steps and the
    // sixth pass ends the task.
    EXPECT_EQ(frames, 6) << "200 per second: 2 each step, then the final placement";
}

TEST_F(FighterTaskTest, CancelledTasksRunTheirCancelCallbackOnceAndKeptTasksSurviveRemoval) {
    RoleTask* a = fighter->addOneDoSkillTask("skill_hit");
    RoleTask* b = fighter->addOneDoSkillTask("skill_hit");
    int cancels = 0;
    a->cancelCallback = [&] { ++cancels; };
    b->cancelCallback = [&] { ++cancels; };
    // The count is read only after the next pass, so the test does not fix whether the callbacks
    // run here or in that pass, just that each runs once.
    fighter->cancelAllUndoneTasks();
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(fighter->roleTasks.empty());

    RoleTask* kept = fighter->addOneDoSkillTask("skill_hit");
    // removeAllTasks drops the plain task queued after this one and leaves this one in place, with
    // the same pointer.
    kept->keepOnRemoveAll = true;
    fighter->addOneDoSkillTask("skill_hit");
    fighter->removeAllTasks();
    ASSERT_EQ(fighter->roleTasks.size(), 1u);
    EXPECT_EQ(fighter->roleTasks.at(0), kept);

    bool stop = false;
    // The check captures stop by reference, so changing the variable afterwards is enough. It also
    // ends a task that removeAllTasks would have kept.
    kept->cancelCheck = [&] { return stop; };
    stop = true;
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_TRUE(fighter->roleTasks.empty());
}

TEST_F(FighterTaskTest, ASkillTaskCastsAtOnceAndEndsWithTheSkill) {
    RoleTask* cast = fighter->addOneDoSkillTask("skill_hit");
    // Set before the first pass, because that pass already starts the cast.
    static_cast<RoleTaskDoSkill*>(cast)->castAtOnce = true;
    int done = 0;
    cast->doneCallback = [&] { ++done; };
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_EQ(cast->state, RoleTaskStateRunning);
    EXPECT_EQ(playing(fighter), "skill_hit");
    EXPECT_TRUE(fighter->curSkillInfo->prepareFlag) << "cast at once";
    // Each check of the condition also runs a queue pass, since the done callback is raised from
    // the queue. Stepping the fighter alone would never change done.
    ASSERT_TRUE(stepUntil(fighter, [&] {
        fighter->doTaskIfNeeded(kFrame);
        return done > 0;
    }));
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(fighter->roleTasks.empty());

    // A busy fighter holds the task back.
    fighter->hitState = 2;
    // The fighter is made busy by hand: a hit state of 2 and a current skill that is not running.
    // The new task must then stay unstarted, neither run nor dropped.
    fighter->setSkillInfoWithSkillName(fighter->curSkillInfo, "skill_ready");
    fighter->curSkillInfo->isRunning = false;
    RoleTask* waiting = fighter->addOneDoSkillTask("skill_hit");
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_EQ(waiting->state, RoleTaskStateNew);
    fighter->hitState = 0;
}

TEST_F(FighterTaskTest, AClimbEndsWhenTheFeetReachTheTop) {
    GroundInfo upper;
    upper.setGroundLine(400);
    const float feet = fighter->getPositionY() - fighter->footOffsetY;
    // The stair leads from x 500 to 700, so the fighter has to turn right, and its top is 100
    // above the feet.
    RoleTask* climb = fighter->addOneRoleTask(
        RoleTaskClimbStair::create(eng::Vec2(500, feet), eng::Vec2(700, feet + 100), &upper));
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_EQ(climb->state, RoleTaskStateRunning);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeClimbStair);
    EXPECT_FALSE(fighter->shadowVisible);
    EXPECT_EQ(fighter->getdirection(), DirectionTypeRight);
    // Lifts the fighter the full 100 in one go and leaves x alone, so the end of the climb rests
    // on the height of the feet.
    fighter->setPositionY(fighter->getPositionY() + 100);
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_TRUE(fighter->roleTasks.empty());
    // The end of the climb hands over the upper ground and undoes what the climb had changed: the
    // shadow is back, collisions count again and the fighter stands ready.
    EXPECT_EQ(fighter->curGroundInfo, &upper);
    EXPECT_TRUE(fighter->shadowVisible);
    EXPECT_TRUE(fighter->stairMoveDone);
    EXPECT_FALSE(fighter->ignoreCollision);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeReady);
}

TEST_F(FighterTaskTest, FollowingEndsWhenSettledInsideTheBand) {
    eng::RefPtr<eng::Node> target(eng::Node::create());
    // The target is 700 - 500 = 200 away, just the distance asked for, so the first pass finds
    // nothing to do.
    target->setPosition(700, 300);
    RoleTask* follow =
        fighter->addOneRoleTask(RoleTaskFollow::create(fighter, target.get(), 200, false, 30, false));
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_EQ(follow->state, RoleTaskStateDone) << "200 away and standing still";

    target->setPosition(1500, 300);
    RoleTaskFollow* chase = RoleTaskFollow::create(fighter, target.get(), 200, false, 30, true);
    // The chase works with a smoothed target position. Setting it by hand gives this pass the real
    // distance of 1000.
    chase->smoothedTargetPos = target->getPosition();
    fighter->addOneRoleTask(chase);
    // Fills the move timer up to its interval, so a move can be chosen in this very pass.
    fighter->moveTimer = fighter->moveInterval;
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeRun) << "too far: it moves forward";
    EXPECT_EQ(chase->state, RoleTaskStateRunning);
    // 50 is well below the wanted 200. The smoothed position has to be set again as well, or the
    // task would still work with the old place.
    target->setPosition(fighter->getPositionX() + 50, 300);
    chase->smoothedTargetPos = target->getPosition();
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_TRUE(fighter->roleTasks.empty()) << "too close and holding: ready, done";
    EXPECT_EQ(fighter->getActState(), VavareraraRodida::MotionTypeReady);
}

TEST_F(FighterTaskTest, ThePillarBounceRunsShortOfThePillarThenCasts) {
    eng::RefPtr<GameScene> scene(new GameScene());
    // The RefPtr took its own reference, so the one from new is given back and the scene goes away
    // with the variable. The pillar below is handled the same way.
    scene->release();
    player()->curGameScene = scene.get();
    Json::Value record = parseJson(R"({"id": "item_pillar"})");
    eng::RefPtr<GameItem> pillar(GameItem::createWithJsonData(record));
    pillar->release();
    // The tag has to match requiredItemTagArray of skill_bounce in SetUp; it is what makes this
    // item usable for the bounce.
    pillar->tags = {{"pillar", 1}};
    pillar->setPosition(100, 300);  // behind a fighter facing right
    scene->items = {pillar.get()};
    GroundInfo ground;
    ground.setGroundLine(115);
    fighter->curGroundInfo = &ground;

    fighter->playBackflip();
    ASSERT_EQ(fighter->roleTasks.size(), 2u) << "the bounce replaces the backflip";
    auto* run = dynamic_cast<RoleTaskMoveToPos*>(fighter->roleTasks.at(0));
    ASSERT_NE(run, nullptr);
    // The pillar is at 100 and the run ends at 200, so it stops 100 short on the fighter's side.
    EXPECT_FLOAT_EQ(run->targetPos.x, 100 + 100);
    // The height comes from the ground line of 115, not from the fighter's own position.
    EXPECT_FLOAT_EQ(run->targetPos.y, 115);
    EXPECT_TRUE(run->stopOnReverse);
    EXPECT_EQ(fighter->roleTasks.at(1)->type, "DoSkill");
    EXPECT_NE(fighter->getActState(), VavareraraRodida::MotionTypeBackflip);

    // A pillar in front, or closer than the skill's range, is no use.
    fighter->removeAllTasks();
    pillar->setPosition(900, 300);
    EXPECT_FALSE(fighter->addBackFlipOnPillarTaskIfPossible());
    // Behind the fighter again, but only 500 - 400 = 100 away, less than the skill's range of 200.
    pillar->setPosition(400, 300);
    EXPECT_FALSE(fighter->addBackFlipOnPillarTaskIfPossible());
    // The hero needs the feature.
    VavareraraRodida* main = hero();
    // The hero gets the position and pillar that worked for the soldier, so the refusal comes from
    // the feature and not from the distance.
    main->mySetRolePos(eng::Vec2(500, 300), 0);
    pillar->setPosition(100, 300);
    EXPECT_FALSE(main->addBackFlipOnPillarTaskIfPossible());
}

TEST_F(FighterTaskTest, ARunawayIsCountedOnceAndRunsOffTheField) {
    VavareraraRodida* hero = soldier(TeamIdPlayer);
    // The target stands at 800, to the right of the fighter at 500, so fleeing must lead left, to
    // 500 - 3000 = -2500.
    hero->setPositionX(800);
    fighter->curTarget = hero;
    level.enemiesOnFieldNum = 1;
    fighter->fleeFromBattle();
    // A runaway leaves the field count at once, before it has run anywhere, and is reported to the
    // battle like a killed enemy.
    EXPECT_EQ(level.enemiesOnFieldNum, 0);
    EXPECT_EQ(battle->count("hasKilledOneEnemy"), 1);
    ASSERT_EQ(fighter->roleTasks.size(), 1u);
    auto* run = dynamic_cast<RoleTaskMoveToPos*>(fighter->roleTasks.at(0));
    ASSERT_NE(run, nullptr);
    EXPECT_FLOAT_EQ(run->targetPos.x, fighter->getPositionX() - 3000) << "away from the target, from where it stands";
    EXPECT_TRUE(run->keepOnRemoveAll);
    EXPECT_TRUE(run->ignoreCollision);
    // The escape is marked to be kept, so clearing the queue cannot bring the fighter back into
    // the fight.
    fighter->removeAllTasks();
    EXPECT_EQ(fighter->roleTasks.size(), 1u);
    fighter->fleeFromBattle();
    EXPECT_EQ(battle->count("hasKilledOneEnemy"), 1) << "counted once";
}

}  // namespace
