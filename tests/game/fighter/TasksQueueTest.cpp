/*
 * Checks the queue of tasks a fighter works through, one call of doTaskIfNeeded per frame, and the
 * conditions under which attacks, stairs and item attacks may enter it or start. The fixture
 * builds a world with four skills and one soldier, and the tests set up targets, grounds and items
 * by hand before they step the queue. An attack task that cannot start yet stays queued with its
 * skill prepared, so tests that run several cases clear the queue between them.
 */
#include <gtest/gtest.h>

#include "battle/GameItem.h"
#include "fighter/FighterMotionSupport.h"
#include "fighter/GroundInfo.h"
#include "fighter/RoleTask.h"

namespace fightertest {
namespace {

// The swing and the flip ask for the same item tag and the same ranges and differ in the
// bounceAttack subtype, so a choice between them shows the effect of the item's position.
class TasksQueueTest : public FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        setUpWorld(parseJson(R"({
            "skill_hit": {"type": 1, "range": 100},
            "skill_swing": {"type": 1, "useItemStartRange": 20, "useItemEndRange": 60,
                            "requiredItemTagArray": ["pole"]},
            "skill_flip": {"type": 1, "subTypeArray": ["bounceAttack"], "useItemStartRange": 20,
                           "useItemEndRange": 60, "requiredItemTagArray": ["pole"]},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
        })"),
                   {{"skill_hit", {0.3f, {}}},
                    {"skill_swing", {0.3f, {}}},
                    {"skill_flip", {0.3f, {}}},
                    {"skill_ready", {1, {}}}});
        fighter = soldier();
        fighter->setPosition(500, 200);
    }
    VavareraraRodida* fighter = nullptr;
};

// One pass runs the done callback, then looks at the state again and so sees the cancel made
// inside it. The callback also adds a task while the list is being walked, so the walk must cope
// with roleTasks growing under it. The return value tells whether there was anything to do: true
// for this pass, false once the list is empty.
TEST_F(TasksQueueTest, CallbacksSeeTheirOwnCancelAndTasksQueuedDuringTheWalk) {
    RoleTask* first = fighter->addOneRoleTask(RoleTask::create());
    first->state = RoleTaskStateDone;
    int cancelled = 0;
    RoleTask* queued = nullptr;
    first->doneCallback = [&] {
        first->state = RoleTaskStateCancelled;
        queued = fighter->addOneRoleTask(RoleTask::create());
        queued->state = RoleTaskStateDone;
    };
    first->cancelCallback = [&] { ++cancelled; };
    int queuedDone = 0;
    EXPECT_TRUE(fighter->doTaskIfNeeded(kFrame));
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(cancelled, 1) << "a done callback that cancels its task also gets the cancel callback";
    EXPECT_TRUE(fighter->roleTasks.empty()) << "the task queued by the callback was reached in the same pass";
    (void)queuedDone;
    EXPECT_FALSE(fighter->doTaskIfNeeded(kFrame));
}

// The target stands 2000 away while the skill reaches 100, so a plain task has to wait. With
// castAtOnce the same skill starts in the first pass at the same distance.
TEST_F(TasksQueueTest, ASkillTaskWaitsForRangeUnlessItCastsAtOnce) {
    VavareraraRodida* far = soldier(TeamIdPlayer);
    far->setPosition(2500, 200);
    fighter->curTarget = far;
    auto* cast = static_cast<RoleTaskDoSkill*>(fighter->addOneDoSkillTask("skill_hit"));
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_NE(playing(fighter), "skill_hit") << "out of range: not started at once";
    // The waiting task is still in the queue and would stand ahead of the new one.
    fighter->removeAllTasks();
    cast = static_cast<RoleTaskDoSkill*>(fighter->addOneDoSkillTask("skill_hit"));
    cast->castAtOnce = true;
    fighter->doTaskIfNeeded(kFrame);
    EXPECT_EQ(playing(fighter), "skill_hit");
}

// In these cases castAtOnce alone decides whether an attack without a target starts; the control
// mode and the kind of fighter make no difference.
TEST_F(TasksQueueTest, WithoutTheStartNowFlagATaskAttackWaitsForATarget) {
    VavareraraRodida* main = hero();
    main->setPosition(900, 200);
    struct Case {
        VavareraraRodida* caster;
        int atkMode;
        bool castAtOnce;
        bool started;
    };
    const Case cases[] = {
        {fighter, GM::HandleModeAuto, false, false},  {fighter, GM::HandleModeAuto, true, true},
        {main, GM::HandleModeAuto, false, false},     {main, GM::HandleModeManual, false, false},
        {main, GM::HandleModeManual, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.caster == main ? "hero" : "soldier") << " mode " << c.atkMode
                                        << " castAtOnce " << c.castAtOnce);
        GM::AtkMode = c.atkMode;
        c.caster->removeAllTasks();
        // The previous case may have left skill_hit playing. Going back to the ready animation
        // makes sure that a skill_hit seen below was started by this case.
        c.caster->showReadySkillAnim();
        c.caster->curTarget = nullptr;
        auto* cast = static_cast<RoleTaskDoSkill*>(c.caster->addOneDoSkillTask("skill_hit"));
        cast->castAtOnce = c.castAtOnce;
        c.caster->doTaskIfNeeded(kFrame);
        EXPECT_EQ(playing(c.caster) == "skill_hit", c.started);
        // The prepared skill carries isRunning while it waits, and the start of the attack takes
        // it away, so the flag is the opposite of started.
        EXPECT_EQ(c.caster->nextSkillInfo->isRunning, !c.started) << "a waiting attack stays prepared";
    }
}

TEST_F(TasksQueueTest, GroundChecksAndStairsWithOnlyTheFloor) {
    GroundInfo floor("floor1", 115);
    battle->grounds["floor1"] = floor;
    // The assignment above stored a copy, so both fighters point to the entry in the battle's map
    // and not to the local variable. Sharing one entry puts them on the same ground.
    fighter->curGroundInfo = &battle->grounds["floor1"];
    VavareraraRodida* other = soldier(TeamIdPlayer);
    other->curGroundInfo = &battle->grounds["floor1"];
    fighter->curTarget = other;
    EXPECT_TRUE(fighter->checkIfIsOnTheSameGroundWithCurTarget());
    EXPECT_EQ(fighter->checkIfNeedGoToAnotherGroundForCurTarget(), "");
    EXPECT_TRUE(fighter->checkIfShouldCancelUsePassageTask());
    // With both fighters on the one floor there is nowhere to jump to, so the call returns false
    // and must leave the queue empty.
    EXPECT_FALSE(fighter->addJumpStairTaskIfPossible());
    EXPECT_TRUE(fighter->roleTasks.empty());

    // An empty string from the check means that no change of ground is needed, otherwise it is the
    // id of the ground to go to. Once the target itself is heading for floor1, the fighter stays,
    // or the two would swap grounds and miss each other.
    GroundInfo high("ground_high", 400);
    other->curGroundInfo = &high;
    EXPECT_EQ(fighter->checkIfNeedGoToAnotherGroundForCurTarget(), "ground_high");
    other->targetGroundId = "floor1";
    EXPECT_EQ(fighter->checkIfNeedGoToAnotherGroundForCurTarget(), "") << "the target is coming over";

    // Searching backwards from position 0 can only match at the start, so this tests the prefix of
    // the generated id.
    EXPECT_EQ(GroundInfo().groundId.rfind("autoGroundId", 0), 0u);
    EXPECT_FLOAT_EQ(GroundInfo().groundRect.size.width, -1);
}

// The fighter stands at 500 and its target at 900. A pole at 700 lies between them and gets the
// plain swing, while one at 300 lies behind the fighter and gets the skill with the bounceAttack
// subtype.
TEST_F(TasksQueueTest, AnItemBetweenFightersServesPlainSkillsAndOneBehindTheBounce) {
    VavareraraRodida* target = soldier(TeamIdPlayer);
    target->setPosition(900, 200);
    fighter->curTarget = target;
    eng::RefPtr<GameItem> pole(GameItem::createWithJsonData(parseJson(R"({"width": 200, "height": 40,
                                                                         "itemTagArray": ["pole"]})")));
    // The smart pointer holds its own reference, so this gives back the one that came with the
    // creation.
    pole->release();
    struct Case {
        float x;
        const char* skill;
    };
    for (const Case& c : {Case{700, "skill_swing"}, Case{300, "skill_flip"}}) {
        SCOPED_TRACE(c.x);
        fighter->removeAllTasks();
        pole->setPosition(c.x, 135);
        ASSERT_TRUE(fighter->addUseItemAttackTaskIfPossible(pole.get()));
        ASSERT_EQ(fighter->roleTasks.size(), 2u);
        // The skill task is the second of the two, so another task has to be finished before the
        // attack.
        auto* cast = dynamic_cast<RoleTaskDoSkill*>(fighter->roleTasks.at(1));
        ASSERT_NE(cast, nullptr);
        EXPECT_EQ(cast->skillId, c.skill);
    }
    // The two tasks of the last case are still queued, and a fighter with tasks takes no item
    // attack.
    EXPECT_FALSE(fighter->addUseItemAttackTaskIfPossible(pole.get())) << "busy with tasks";
}

// A defensive move blocks an item attack while its defend or dodge window is open. Once both are
// closed the fighter is free, even if it still holds the block. A running attack blocks in any
// case, as the last row shows with all three flags off.
TEST_F(TasksQueueTest, ARunningDefensiveMoveAllowsAnItemAttackOnlyOnceItsWindowsAreClosed) {
    struct Case {
        const char* name;
        int type;
        bool defendWindow, dodgeWindow, holdsBlock;
        bool free;
    };
    const Case cases[] = {
        {"defend window open", SkillTypeDefensiveMove, true, false, false, false},
        {"dodge window open", SkillTypeDefensiveMove, false, true, false, false},
        {"windows closed", SkillTypeDefensiveMove, false, false, false, true},
        {"windows closed, block held", SkillTypeDefensiveMove, false, false, true, true},
        {"a running attack", SkillTypeAttack, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fighter->removeAllTasks();
        fighter->curSkillInfo->type = c.type;
        fighter->curSkillInfo->isRunning = true;
        fighter->inDefendWindow = c.defendWindow;
        fighter->inDodgeWindow = c.dodgeWindow;
        fighter->setDefending(c.holdsBlock);
        EXPECT_EQ(fighter->isFreeToStartItemAttack(), c.free);
    }
    fighter->setDefending(false);
}

}  // namespace
}  // namespace fightertest
