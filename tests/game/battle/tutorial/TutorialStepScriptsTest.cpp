// The step scripts' own numbers on the tutorial level's stage: the guard step's health
// scale, the dodge step's knife hand-over by distance, the closing blow by distance, and
// a wrong gesture that pauses a step until the right one comes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "TutorialBattleSupport.h"
#include "battle/GameItem.h"
#include "data/PlayerInfo.h"
#include "data/SkillInfo.h"
#include "data/TutorialInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Label.h"
#include "fighter/RoleTask.h"
#include "gm/GameManager.h"
#include "gm/Local.h"

namespace {

using tutorialtest::TutorialBattleTest;

// The three pointers are borrowed from the running battle and are set again by enterWithSteps;
// once a test replaces the scene, they must not be used before the next call.
class TutorialStepScriptsTest : public TutorialBattleTest {
  protected:
    // A tutorial battle whose pack is the given steps; returns once the battle has started
    // and, unless the first step is held back, it has been prepared.
    void enterWithSteps(const std::vector<std::pair<std::string, std::string>>& list) {
        // The step list is filled before runUntil lets the battle start, so the battle finds these
        // steps in place when its first one comes up.
        player()->enterBattleAndShowTutorialWithSkillBookId("whole_book_0001", "tutorialPack1");
        player()->initTutorialInfoArray("", "whole_book_0001");
        for (const auto& [id, skill] : list)
            player()->addOneTutorialInfoWithId(id, skill, "", false);
        player()->resetTutorialData();
        // The ASSERT macros return from this helper only, which is why it has to be void; a test
        // that called it still runs on after a failure here.
        ASSERT_TRUE(runUntil([this] { return battle() && battle()->battleStarted; }, 10));
        b = battle();
        ASSERT_NE(b->tutorialCPUPlayer, nullptr);
        opponent = b->tutorialCPUPlayer;
        hero = b->mainRolePlayer;
    }
    // Height stays on the fighters' common line, so a test varies nothing but the horizontal
    // distance.
    void place(VavareraraRodida* fighter, float x) { fighter->mySetRolePos(eng::Vec2(x, GM::RolesPosY), 0); }
    // An empty queue gives null, so tests assert on the result before they read the task's type.
    RoleTask* firstTask() const { return opponent->roleTasks.empty() ? nullptr : opponent->roleTasks.at(0); }

    GameScene* b = nullptr;
    VavareraraRodida* opponent = nullptr;
    VavareraraRodida* hero = nullptr;
};

TEST_F(TutorialStepScriptsTest, TheGuardStepKeepsTheOpponentsHealthFractionOnTen) {
    enterWithSteps({{"moveRight", ""}, {"useBlock", ""}});
    ASSERT_TRUE(waitForShownStep());
    // Health at 40 of 80 is the fraction 0.5. The guard step sets the maximum to 10 and keeps that
    // fraction, so current health must come out as 10 * 0.5 = 5.
    opponent->setMaxHP(80);
    opponent->setCurHP(40);
    // These two calls stand in for the player's gesture: the operation is closed first, then the
    // step itself, and only then does step() name the next one in the list.
    player()->curTutorialOpFinished();
    player()->curTutorialFinished();
    ASSERT_EQ(step(), "useBlock");
    ASSERT_TRUE(waitForShownStep());
    EXPECT_FLOAT_EQ(opponent->getMaxHP(), 10);
    EXPECT_FLOAT_EQ(opponent->curHP, 5);
    EXPECT_FALSE(player()->canInteractWithGameItems) << "fighters and props ignore each other during a step";
    EXPECT_TRUE(opponent->hpLocked);
    EXPECT_TRUE(hero->noWeaponWear);
}

TEST_F(TutorialStepScriptsTest, TheKnifeIsHandedAtOnceNearAndOnArrivalFar) {
    // The two offsets put the opponent 50 inside and 350 outside the distance from which the knife
    // can be handed over.
    for (float beyond : {-50.0f, 350.0f}) {
        SCOPED_TRACE(beyond);
        enterWithSteps({{"moveRight", ""}, {"dodgeThrowingWeapon", ""}});
        ASSERT_TRUE(waitForShownStep());
        SkillInfo* throwSkill = opponent->getOneRandomSkillInfoWithSubType("throwWeapon", false, -1);
        ASSERT_NE(throwSkill, nullptr);
        // The hand-over distance is the skill's range less 100. With a range of 400, for example,
        // reach is 300 and the opponent stands 250 or 650 away from the hero. The position must be
        // set before the step begins, because the step picks its first task from it.
        const float reach = throwSkill->range - 100;
        place(opponent, hero->getPositionX() + reach + beyond);
        eng::seedRandom(kSeed);  // the same throwing skill is drawn again
        player()->curTutorialOpFinished();
        player()->curTutorialFinished();
        ASSERT_EQ(step(), "dodgeThrowingWeapon");
        ASSERT_NE(firstTask(), nullptr);
        // Near, the knife is in hand and the throw is queued as soon as the step begins; far, the
        // opponent must first walk up with a Follow task, empty-handed until it arrives.
        if (beyond < 0) {
            EXPECT_NE(opponent->itemInHand, nullptr) << "handed at once";
            EXPECT_EQ(firstTask()->type, "DoSkill");
        } else {
            EXPECT_EQ(opponent->itemInHand, nullptr);
            EXPECT_EQ(firstTask()->type, "Follow");
            EXPECT_TRUE(runUntil([this] { return opponent->itemInHand != nullptr; }, 10))
                << "handed on arrival";
        }
        EXPECT_TRUE(runUntil([this] { return player()->hasShownCurTutorial; }, 10))
            << "shown once the knife flies";
        EXPECT_EQ(player()->tutorialOpDirection, 2) << "a swipe back";
        EXPECT_TRUE(b->isPaused);
        // The step has left this battle paused. Replacing the scene and running two frames gives
        // the next distance a battle of its own.
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        runFrames(2);
    }
}

TEST_F(TutorialStepScriptsTest, TheClosingBlowComesOnlyWithinFiveHundred) {
    // The limit itself counts as near: 501 is just out of reach, 500 just within it.
    for (float gap : {501.0f, 500.0f}) {
        SCOPED_TRACE(gap);
        enterWithSteps({{"moveRight", ""}});
        ASSERT_TRUE(waitForShownStep());
        // Tasks left over from the start of the battle are dropped and given a frame to end;
        // otherwise one could move the opponent off the measured gap or be mistaken for the
        // closing blow.
        opponent->cancelAllUndoneTasks();
        runFrames(1);
        place(opponent, hero->getPositionX() + gap);
        // With a single step in the list, this call leads straight to the end of the tutorial, so
        // the gap is judged at the position set just above.
        b->moveProperDistForNormalBattle();
        if (gap > 500) {
            EXPECT_TRUE(b->BossAppearInterval) << "the show starts at once";
        } else {
            // Within reach the show has to wait: a DoSkill task is queued first, and the flag
            // rises only after that blow.
            EXPECT_FALSE(b->BossAppearInterval);
            ASSERT_NE(opponent->getOneRoleTaskOfType("DoSkill"), nullptr);
            EXPECT_TRUE(runUntil([this] { return b->BossAppearInterval; }, 10)) << "after skill_0024";
        }
        // Whichever way the show began, input is blocked and the tutorial then ends.
        EXPECT_TRUE(player()->isBattleInputBlocked);
        EXPECT_TRUE(runUntil([this] { return player()->battleTutorialIsFinished(); }, 3));
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        runFrames(2);
    }
}

TEST_F(TutorialStepScriptsTest, AWrongPressDuringTheWalkPausesItAndTheRightOneResumesIt) {
    enterWithSteps({{"moveRight", ""}, {"slideToAttack", "skill_0287"}});
    ASSERT_TRUE(waitForShownStep());
    // The opponent's side is to the right, so a point 400 to the left of the hero asks for the
    // opposite direction. The hold ends as soon as the pause appears.
    holdUntil(
        heroOnScreen() + eng::Vec2(-400, 0), [this] { return b->isPaused; }, 2);
    EXPECT_TRUE(b->isPaused) << "a press behind the hero is not the walk asked for";
    EXPECT_EQ(step(), "moveRight");
    // The position is taken after the pause, so the gain checked at the end can come only from the
    // second, correct press.
    const float x = hero->getPositionX();
    EXPECT_TRUE(holdUntil(
        heroOnScreen() + eng::Vec2(400, 0), [this] { return step() != "moveRight"; }, 20));
    EXPECT_GT(hero->getPositionX(), x);
}

TEST_F(TutorialStepScriptsTest, HintsComeWithTheShowAndGoWithTheOperation) {
    enterWithSteps({{"moveRight", ""}, {"slideToAttack", "skill_0287"}, {"slideToAttack", "skill_0300"}});
    ASSERT_TRUE(waitForShownStep());
    ASSERT_NE(b->hintHand, nullptr);
    EXPECT_TRUE(b->hintHand->isVisible()) << "the hand presses where the player should";
    ASSERT_NE(b->hintTextNode, nullptr);
    // The text is the bubble's child with tag 123; the cast gives null if that child is absent or
    // is no label.
    auto* text = dynamic_cast<eng::Label*>(b->hintTextNode->getChildByTag(123));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), GM::Local::localString("按住屏幕移动"));
    EXPECT_TRUE(holdUntil(
        heroOnScreen() + eng::Vec2(400, 0), [this] { return step() != "moveRight"; }, 20));
    EXPECT_FALSE(b->hintHand->isVisible());

    ASSERT_TRUE(waitForShownStep());
    // The node is read again from the battle, since the second step may show its text in a
    // different bubble from the first.
    ASSERT_NE(b->hintTextNode, nullptr);
    text = dynamic_cast<eng::Label*>(b->hintTextNode->getChildByTag(123));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), GM::Local::localString("滑动屏幕攻击"))
        << "the fallback of a step without text";
    EXPECT_EQ(b->cameraCenterType, CameraCenterMidway);
    // The test keeps its own reference, so the bubble can still be asked for its parent after the
    // stage has removed it.
    eng::RefPtr<eng::Node> bubble(b->hintTextNode);
    swipe(heroOnScreen() + eng::Vec2(100, 0), eng::Vec2(300, 0));
    runFrames(60);
    EXPECT_NE(bubble->getParent(), nullptr) << "the bubble stays a while after the swipe";
    // With the 60 frames above, this adds 132 more, 192 in all or 3.2 seconds at 60 frames a
    // second, just past the three seconds the bubble lasts.
    runFrames(static_cast<int>(2.2f * 60));
    EXPECT_EQ(bubble->getParent(), nullptr) << "and goes three seconds later";
}

TEST_F(TutorialStepScriptsTest, ThePropStepWalksTheOpponentToThePropAndWaitsForItsTap) {
    enterWithSteps({{"moveRight", ""}, {"useItemForAttack", "skill_0276"}});
    ASSERT_TRUE(waitForShownStep());
    eng::RefPtr<GameItem> table(GameItem::createWithJsonData(gm()->getGameItemConstInfo("item_desk_0001")));
    ASSERT_NE(table, nullptr);
    table->release();  // the construction reference; the test and the stage hold it
    table->battleScene = b;
    // Placed as the stage places a desk of its layout: its size, standing on its line.
    table->width = 260;
    table->height = 120;
    table->setBaseLine(GM::RolesPosY);
    // The desk is 120 high, so 60 above the line puts its middle at half its height and its foot
    // on the line. It stands 600 to the right of the hero, which leaves the opponent a walk to
    // make.
    table->setPosition(hero->getPositionX() + 600, GM::RolesPosY + 60);
    // The desk needs both entries: the layer gives it a parent, used below to convert its
    // position, and gameItems makes it one of the battle's props. Both must be done before the
    // step begins, as the step has its target as soon as it becomes current.
    b->getbaseLayer()->addChild(table.get(), 110);
    b->gameItems.pushBack(table.get());
    player()->curTutorialOpFinished();
    player()->curTutorialFinished();
    ASSERT_EQ(step(), "useItemForAttack");
    EXPECT_EQ(player()->curTutorialInfo->targetItem, table.get());
    EXPECT_FALSE(b->itemSelectionDisabled) << "the prop may be picked";
    ASSERT_NE(firstTask(), nullptr);
    ASSERT_TRUE(waitForShownStep()) << "the opponent reached the prop";
    EXPECT_TRUE(b->isPaused);
    EXPECT_TRUE(b->updateItemsWhilePaused) << "the prop flashes while the battle waits";
    EXPECT_EQ(player()->tutorialOpType, 0);
    // The desk's position is relative to its parent, while a tap is given in world coordinates,
    // hence the conversion.
    tap(table->getParent()->convertToWorldSpace(table->getPosition()));
    EXPECT_FALSE(player()->isWaitingForTutorialOp) << "the tap on the prop is the operation";
    EXPECT_FALSE(b->updateItemsWhilePaused);
    EXPECT_EQ(player()->curTutorialInfo->targetItem, nullptr) << "the step lets go of its prop";
    EXPECT_TRUE(runUntil([this] { return player()->battleTutorialIsFinished(); }, 20))
        << "the prop attack ends it";
}

}  // namespace
