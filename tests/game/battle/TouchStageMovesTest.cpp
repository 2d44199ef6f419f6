// The hero's other moves by touch on the real street stage: a tap on a desk attacks with
// it, the throw button puts a dart in the hand and throws it, and a long up swipe tries a
// stair jump before a plain jump (a plain jump on a stage of one ground, the jump onto the
// upper ground once the stage has one).
#include <gtest/gtest.h>

#include <algorithm>

#include "TouchStageSupport.h"
#include "battle/GameItem.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "engine/ui/Text.h"
#include "fighter/GroundInfo.h"
#include "fighter/RoleTask.h"

namespace {

class TouchStageMovesTest : public touchstage::TouchStageTest {
  protected:
    // The first soldier of this seed comes past the bench beside the hero.
    static constexpr std::uint32_t kSeed = 2;

    // The battle without the soldiers' own blows: they come and stand, the hero acts.
    void startQuietBattle() {
        startLevel("mapLevel_0001", kSeed);
        gm()->m_bRoleAIPaused = true;
        ASSERT_TRUE(runUntil([this] { return hero->curTarget != nullptr; }, 10));
        runFrames(60);
    }
    // The usable prop nearest to the hero on its target's side.
    GameItem* usableProp() {
        GameItem* nearest = nullptr;
        const float side = hero->curTarget->getPositionX() > hero->getPositionX() ? 1.0f : -1.0f;
        for (GameItem* item : battle->gameItems) {
            const float d = (item->getPositionX() - hero->getPositionX()) * side;
            if (!item->checkIfIsValidForTagRequirement({"usable"}) || d <= 0) continue;
            if (!nearest || d < (nearest->getPositionX() - hero->getPositionX()) * side) nearest = item;
        }
        return nearest;
    }
    bool hasTask(const char* type) const {
        return std::any_of(hero->roleTasks.begin(), hero->roleTasks.end(),
                           [type](const RoleTask* task) { return task->type == type; });
    }
    bool plays(const char* skillId) const {
        return hero->curSkillInfo && hero->curSkillInfo->skillId == skillId;
    }
};

TEST_F(TouchStageMovesTest, ATapOnADeskMakesTheHeroWalkToItAndAttackWithIt) {
    startQuietBattle();
    GameItem* desk = usableProp();
    ASSERT_NE(desk, nullptr) << "the street's bench is a desk of the item configuration";
    EXPECT_TRUE(desk->checkIfIsValidForTagRequirement({"table"}));
    ASSERT_NE(hero->getOneSkillInfoWithSkillId("skill_0276"), nullptr) << "the table attack of the style";

    hold(onScreen(desk), 1);
    EXPECT_EQ(battle->selectedGameItem, nullptr) << "the tap used the selection up";
    EXPECT_TRUE(hasTask("DoSkill")) << "a walk to the desk and the attack with it are queued";
    EXPECT_TRUE(runUntil([this] { return plays("skill_0276"); }, 5));
}

TEST_F(TouchStageMovesTest, APickedDeskIsDroppedByASwipeAndIsNoSelectionOnceItHasGone) {
    startQuietBattle();
    GameItem* desk = usableProp();
    ASSERT_NE(desk, nullptr);
    // A stroke that starts on the desk picks it, and as a swipe only drops it again.
    swipe(onScreen(desk), eng::Vec2(0, -200));
    EXPECT_EQ(battle->selectedGameItem, nullptr);
    EXPECT_FALSE(hasTask("DoSkill"));
    ASSERT_TRUE(
        runUntil([this] { return hero->canAcceptManualCommand() && !hero->isBusyDoingCurSkill(); }, 3));

    // Picked, then gone from the battle before the finger lifts: the tap is a plain one.
    dispatcher()->dispatchTouchBegan(++finger, onScreen(desk));
    ASSERT_EQ(battle->selectedGameItem, desk);
    battle->removeGameItem(desk);
    dispatcher()->dispatchTouchEnded(finger, onScreen(desk));
    EXPECT_EQ(battle->selectedGameItem, nullptr);
    EXPECT_FALSE(hasTask("DoSkill"));
}

TEST_F(TouchStageMovesTest, TheThrowButtonPutsADartInTheHandAndTheHeroThrowsIt) {
    player()->maxThrowingWeaponNum = 2;
    startQuietBattle();
    auto* button = dynamic_cast<eng::ui::Widget*>(battle->throwWeaponButton);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    auto* amount = dynamic_cast<eng::ui::TextWidget*>(button->getChildByName("amountLabel"));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), "2");

    tapWidget(button);
    eng::RefPtr<GameItem> dart(dynamic_cast<GameItem*>(hero->itemInHand));
    ASSERT_NE(dart, nullptr) << "the dart in use, in the hero's hand";
    EXPECT_EQ(dart->functionalType, ItemFunctionalTypeThrowingWeapon);
    EXPECT_EQ(amount->getString(), "1");
    EXPECT_TRUE(hero->curSkillInfo->isOfSubType("throwWeapon")) << hero->curSkillInfo->skillId;
    const float from = dart->getPositionX();
    ASSERT_TRUE(runUntil([this] { return hero->itemInHand == nullptr; }, 3))
        << "thrown at the skill's throw event";
    runFrames(10);
    const float toward = hero->curTarget->getPositionX() > hero->getPositionX() ? 1.0f : -1.0f;
    EXPECT_GT((dart->getPositionX() - from) * toward, 100) << "the dart flies at the hero's target";
}

TEST_F(TouchStageMovesTest, ALongUpSwipeJumpsOnAStageOfOneGround) {
    player()->setFeatureUnlockValue("jumpStair", true);
    startQuietBattle();
    ASSERT_EQ(battle->getGroundInfo("floor2"), nullptr);
    swipe(eng::Vec2(1000, 200), eng::Vec2(0, 700));
    EXPECT_EQ(player()->curOpInfo.direction, OpDirectionUp);
    EXPECT_FALSE(hasTask("JumpStair"));
    EXPECT_EQ(hero->getActState(), VavareraraRodida::MotionTypeJump);
}

TEST_F(TouchStageMovesTest, ALongUpSwipeJumpsOntoTheUpperGroundWhenTheStageHasOne) {
    player()->setFeatureUnlockValue("jumpStair", true);
    startQuietBattle();
    battle->groundInfoMap["floor2"] = new GroundInfo("floor2", 400);  // the scene deletes it
    const std::string lower = hero->curGroundInfo ? hero->curGroundInfo->groundId : "";

    swipe(eng::Vec2(1000, 200), eng::Vec2(0, 300));
    EXPECT_FALSE(hasTask("JumpStair")) << "a short stroke up is a plain jump";
    ASSERT_TRUE(
        runUntil([this] { return hero->canAcceptManualCommand() && !hero->isBusyDoingCurSkill(); }, 3));

    swipe(eng::Vec2(1000, 200), eng::Vec2(0, 700));
    EXPECT_TRUE(hasTask("JumpStair"));
    EXPECT_EQ(hero->targetGroundId, "floor2");
    ASSERT_TRUE(runUntil(
        [this] {
            return hero->roleTasks.empty() && hero->curGroundInfo &&
                   hero->curGroundInfo->groundId == "floor2";
        },
        5))
        << "from " << lower;
    EXPECT_TRUE(hero->targetGroundId.empty());
}

TEST_F(TouchStageMovesTest, AHeroWhoTakesUpAnotherStyleMidBattleGetsTheGridsOfItsSkills) {
    startQuietBattle();
    player()->addOneSkillBookWithConstId("whole_book_0002", true);
    eng::RefPtr<SkillOpGridPanel> oldTapGrid(battle->clickSkillOpGrid);
    eng::RefPtr<SkillOpGridPanel> oldSlideGrid(battle->slideSkillOpGrid);
    ASSERT_NE(oldTapGrid, nullptr);
    const bool tapGridShown = oldTapGrid->isVisible();

    VavareraraRodida* taker = battle->changeRoleSkillBook(hero.get(), "whole_book_0002", true);
    ASSERT_NE(taker, nullptr);
    ASSERT_EQ(battle->mainRolePlayer, taker);
    ASSERT_NE(battle->clickSkillOpGrid, nullptr);
    EXPECT_NE(battle->clickSkillOpGrid, oldTapGrid.get());
    EXPECT_NE(battle->slideSkillOpGrid, oldSlideGrid.get());
    EXPECT_EQ(oldTapGrid->getParent(), nullptr) << "the old grids left the screen";
    EXPECT_EQ(oldSlideGrid->getParent(), nullptr);
    EXPECT_EQ(battle->clickSkillOpGrid->isVisible(), tapGridShown);
    // The new style's punches sit at cells (1, 2) and (2, 2); the old style's first punch at
    // (1, 1) is not among them.
    auto icon = [](SkillOpGridPanel* grid, int column, int row) {
        eng::Node* cell = grid->getGridNodeAtGrid(column, row);
        return cell ? cell->getChildByTag(SkillOpGridPanel::kIconTag) : nullptr;
    };
    EXPECT_NE(icon(oldTapGrid.get(), 1, 1), nullptr);
    EXPECT_EQ(icon(battle->clickSkillOpGrid, 1, 1), nullptr);
    EXPECT_NE(icon(battle->clickSkillOpGrid, 1, 2), nullptr);
    EXPECT_NE(icon(battle->clickSkillOpGrid, 2, 2), nullptr);
}

}  // namespace
