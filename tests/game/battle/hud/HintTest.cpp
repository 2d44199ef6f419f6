// Hints over the fight: the bubble, the hand's tap, press, combo and slide hints, the
// button hints, the operation hints and the pick-up hint over a dropped weapon.
#include <gtest/gtest.h>

#include <cmath>

#include "HudTestSupport.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "data/SkillBookInfo.h"
#include "data/TutorialInfo.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RichText.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "fighter/RoleTask.h"

namespace {

using hudtest::HudTest;

// The two pick-up skills differ in range, 80 against 40, so the spot where the hero is told to
// stand shows which of them was chosen.
constexpr const char* kHintSkills = R"({
    "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]},
    "skill_pickFar": {"type": 4, "range": 80, "subTypeArray": ["toPickUpItem"]},
    "skill_pickNear": {"type": 4, "range": 40, "subTypeArray": ["toPickUpItemNear"]}
})";

// The hero stands at x 500 and is both a child of the scene and its main role before build() runs.
// The distances and operation hints below are measured from him.
class HintTest : public HudTest {
  protected:
    std::string skillTable() const override { return kHintSkills; }
    void SetUp() override {
        HudTest::SetUp();
        hero = spawn(TeamIdPlayer, 500);
        scene->addChild(hero);
        scene->mainRolePlayer = hero;
        build();
    }
    // Bubbles are counted by their z-order among the scene's direct children. The hintTextNode
    // pointer knows just the latest one, so a bubble left behind would show up here and nowhere
    // else.
    int bubbles() const {
        int count = 0;
        for (eng::Node* node : scene->getChildren())
            count += node->getLocalZOrder() == 137 ? 1 : 0;
        return count;
    }
    // The whole hold level is the fractional one cut down, so 2.7 gives 2 and the two fields
    // cannot disagree.
    static OpInfoStruct command(float dx, float dy, float holdLevelF) {
        OpInfoStruct op;
        op.dx = dx;
        op.dy = dy;
        op.holdLevelF = holdLevelF;
        op.holdLevel = static_cast<int>(holdLevelF);
        return op;
    }
    VavareraraRodida* hero = nullptr;
};

TEST_F(HintTest, ABubbleReplacesThePreviousAndHidesAfterItsDelay) {
    scene->showHintText("first", eng::Vec2(100, 200), false, 0);
    eng::Node* first = scene->hintTextNode;
    ASSERT_NE(first, nullptr);
    auto* label = dynamic_cast<eng::Label*>(first->getChildByTag(123));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "first");
    EXPECT_EQ(label->getSystemFontSize(), 35);
    EXPECT_EQ(label->getColor(), eng::Color3B(0, 0, 0));
    // The bubble's background is the text's size plus 150 by 100, and the bubble is placed by its
    // centre. With a text of 70 by 40 the background is 220 by 140, which puts the centre at x 100
    // + 110 = 210 and, at a zoom of 1, at y 200 + 70 + 100 = 370.
    const eng::Size bg(label->getContentSize().width + 150, label->getContentSize().height + 100);
    EXPECT_NEAR(first->getPositionX(), 100 + bg.width / 2, 1e-3);
    EXPECT_NEAR(first->getPositionY(), (200 + bg.height / 2) * scene->cameraZoom + 100, 1e-3);

    // The delayed removal is still pending when the second bubble comes. The 40 frames run further
    // down outlast its half second, so a removal that survived the replacement would take the
    // second bubble with it.
    scene->hideHintText(0.5f);
    scene->showHintText("second", eng::Vec2(100, 200), true, 0);
    EXPECT_EQ(bubbles(), 1);  // the first went at once, its pending removal with it
    eng::Node* second = scene->hintTextNode;
    // The width was measured on the text "first", while this bubble holds "second". The wide
    // tolerance covers half the difference between the two texts.
    EXPECT_NEAR(second->getPositionX(), 100 - bg.width / 2, 40);  // mirrored: to the left
    runFrames(40);
    EXPECT_EQ(scene->hintTextNode, second);
    EXPECT_EQ(bubbles(), 1);

    scene->hideHintText(0);
    runFrames(2);
    EXPECT_EQ(scene->hintTextNode, nullptr);
    EXPECT_EQ(bubbles(), 0);
    scene->hideHintText(0);  // nothing to hide
}

TEST_F(HintTest, ARichBubbleShowsItsColouredSegmentsInPlaceOfThePlainText) {
    const std::vector<RichTextInfoStruct> segments = {{"slide", eng::Color3B(0, 0, 0)},
                                                      {"to attack", eng::Color3B(255, 0, 0)}};
    // The returned node is the same bubble that hintTextNode holds, so hideHintText also works on
    // a rich bubble. The plain label remains a child under tag 123 and is merely hidden.
    eng::Node* bubble = scene->showHintTextWithRichText("slide to attack", eng::Vec2(100, 200), segments);
    ASSERT_EQ(bubble, scene->hintTextNode);
    EXPECT_FALSE(bubble->getChildByTag(123)->isVisible());
    eng::RichText* rich = nullptr;
    for (eng::Node* node : bubble->getChildren())
        if (auto* r = dynamic_cast<eng::RichText*>(node)) rich = r;
    ASSERT_NE(rich, nullptr);
    ASSERT_EQ(rich->getElements().size(), 2u);
    auto* second = dynamic_cast<eng::RichElementText*>(rich->getElements().at(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getText(), "to attack");
    EXPECT_EQ(second->getFontSize(), 35);
    // Without segments the plain label stays.
    bubble = scene->showHintTextWithRichText("plain", eng::Vec2(100, 200), {});
    EXPECT_TRUE(bubble->getChildByTag(123)->isVisible());
}

TEST_F(HintTest, TheTapHintComesFromTheLowerRightOrMirroredFromTheLowerLeft) {
    auto* hand = dynamic_cast<eng::Sprite*>(scene->hintHand);
    ASSERT_NE(hand, nullptr);
    const eng::Vec2 at(800, 400);
    scene->showClickHint(at, false);
    // The hand starts 80 to the right of the target and 80 below it, then moves onto it while
    // shrinking to 0.8. After 19 frames it has arrived.
    EXPECT_EQ(hand->getPosition(), at + eng::Vec2(80, -80));
    EXPECT_FALSE(hand->isFlippedX());
    runFrames(19);
    EXPECT_NEAR(hand->getPositionX(), at.x, 1e-2);
    EXPECT_NEAR(hand->getScale(), 0.8f, 1e-3);
    // Showing the hint again without hiding it first must restart it: the hand leaves the target
    // for the new starting corner at once.
    scene->showClickHint(at, true);
    EXPECT_EQ(hand->getPosition(), at + eng::Vec2(-80, -80));
    EXPECT_TRUE(hand->isFlippedX());
    scene->hideClickHint();
    EXPECT_FALSE(hand->isVisible());
    // Hiding has to stop the actions too, because a loop left running would go on changing the
    // hidden hand.
    EXPECT_EQ(hand->getNumberOfRunningActions(), 0u);
}

TEST_F(HintTest, TheComboHintCountsItsTapsThenHidesAndPausesBeforeRepeating) {
    auto* counter = dynamic_cast<eng::Label*>(scene->comboNumberLabel);
    ASSERT_NE(counter, nullptr);
    scene->showComboClickHint(eng::Vec2(1500, 300), false, 3, 0.15f, 0.8f);
    // The counter is placed from the hand's starting point and not from the target: (1500 + 80,
    // 300 - 80) is (1580, 220), and the offset of (90, 50) gives (1670, 270).
    EXPECT_EQ(counter->getPosition(), eng::Vec2(1580, 220) + eng::Vec2(90, 50));
    std::vector<std::string> seen;
    int hiddenFrames = 0;
    bool hidAfterLast = false;
    // The display is sampled after each frame. A number is recorded when it differs from the last
    // one recorded, so the many frames that show "1" give a single entry.
    for (int frame = 0; frame < 60 * 3; ++frame) {
        runFrames(1);
        if (counter->isVisible() && (seen.empty() || seen.back() != counter->getString()))
            seen.push_back(counter->getString());
        if (seen.size() == 3 && !counter->isVisible() && !scene->hintHand->isVisible()) {
            hidAfterLast = true;
            EXPECT_FALSE(scene->clickNumToken->isVisible());
        }
        // The frame that first finds everything hidden is counted as well. At 60 frames a second
        // the pause of 0.8 s makes 48, and leaving the loop when the hand returns keeps the next
        // round out of both results.
        if (hidAfterLast && !scene->hintHand->isVisible()) ++hiddenFrames;
        if (hidAfterLast && scene->hintHand->isVisible()) break;  // the pause is over
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(hidAfterLast);
    EXPECT_NEAR(hiddenFrames, 48, 2);  // the 0.8 s pause
}

TEST_F(HintTest, TheSlideHintStretchesItsArrowAndCallsBackOnce) {
    int calls = 0;
    const eng::Vec2 from(300, 300), to(700, 600);
    // With both flags set the hand is flipped and goes on sliding. The 124 frames run below last
    // about two seconds, far longer than one slide of 0.5 s, yet the callback must have run just
    // once.
    scene->showSlideHint(from, to, 0.5f, true, true, [&calls] { ++calls; });
    const eng::Vec2 v = to - from;
    // The arrow is stretched by its scale, so its drawn length is scale times content width. From
    // (300, 300) to (700, 600) the vector is (400, 300) and the length 500.
    EXPECT_NEAR(scene->slideHintArrow->getScaleX() * scene->slideHintArrow->getContentSize().width,
                v.length(), 1e-2);
    // The angle is taken from the vertical axis, and the 90 subtracted turns it to the horizontal
    // one. For (400, 300) this gives about 53.16 - 90 = -36.84 degrees. The 3.14 must match the
    // scene's own value, since an exact pi would differ by about 0.03, more than the tolerance.
    EXPECT_NEAR(scene->slideHintArrow->getRotation(), std::atan2(v.x, v.y) / 3.14f * 180 - 90, 1e-3);
    EXPECT_TRUE(scene->hintHand->isFlippedX());
    runFrames(31 * 4);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(scene->hintHand->isVisible());  // the hand keeps sliding
    scene->hideSlideHint();
    EXPECT_FALSE(scene->slideHintArrow->isVisible());
    EXPECT_FALSE(scene->hintHand->isVisible());

    // With both flags off the slide runs once and the hand ends back at its start. The counter is
    // shared with the first hint, so one more call makes 2.
    scene->showSlideHint(from, to, 0.5f, false, false, [&calls] { ++calls; });
    runFrames(40);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(scene->hintHand->getPosition(), from);
}

TEST_F(HintTest, ThePressHintRipplesUntilItIsHidden) {
    // Ripples are separate children of the scene that come and go, so they are recognised by their
    // z-order of 134.
    auto ripples = [this] {
        int count = 0;
        for (eng::Node* node : scene->getChildren())
            count += node->getLocalZOrder() == 134 ? 1 : 0;
        return count;
    };
    scene->showPressHint(eng::Vec2(400, 300), false);
    // The press hint starts further out than the tap hint, at (+90, -90), and enlarged to 1.2. It
    // reaches the target within 20 frames.
    EXPECT_EQ(scene->hintHand->getPosition(), eng::Vec2(490, 210));
    EXPECT_FLOAT_EQ(scene->hintHand->getScale(), 1.2f);
    runFrames(20);
    EXPECT_EQ(scene->hintHand->getPosition(), eng::Vec2(400, 300));
    EXPECT_GE(ripples(), 1);
    scene->hidePressHint();
    // Ripples already spreading may finish after the hint is hidden. The wait of a little over two
    // seconds lets them go, and a count of zero then also shows that no new ones were started.
    runFrames(130);
    EXPECT_EQ(ripples(), 0);
    EXPECT_FALSE(scene->hintHand->isVisible());
}

TEST_F(HintTest, ButtonHintsTapTheCentreOfTheirButton) {
    eng::Node* summon = widget("summonFellowBtn");
    ASSERT_NE(summon, nullptr);
    scene->showUseSummonFellowHint();
    // The button and the hand have different parents, so the button's lower left corner goes
    // through world space into the scene's space before half its size is added.
    const eng::Vec2 corner = scene->convertToNodeSpace(summon->convertToWorldSpace(eng::Vec2(0, 0)));
    const eng::Vec2 centre =
        corner + eng::Vec2(summon->getContentSize().width / 2, summon->getContentSize().height / 2);
    EXPECT_EQ(scene->hintHand->getPosition(), centre + eng::Vec2(-80, -80));  // mirrored
    scene->hideUseSummonFellowHint();
    EXPECT_FALSE(scene->hintHand->isVisible());
}

TEST_F(HintTest, AnOperationHintPlacesItsDotByTheHoldTime) {
    // The hint is created hidden and waits for its first update. It hangs under the base layer, or
    // under the scene itself when there is no such layer.
    eng::Node* node = scene->addOneOpHintWithOpInfo(OpInfoStruct(), 132, false);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getParent(), scene->getbaseLayer() ? scene->getbaseLayer() : scene.get());
    struct Case {
        float holdLevelF;
        eng::Vec2 dot;
        float fill;
    };
    // 1.6 s held (level 8) fills the arrow; 0.4 s (level 2) half of it.
    const Case cases[] = {{8, {200, 100}, 100}, {2, {100, 50}, 50}, {0, {0, 0}, 0}};
    for (const Case& c : cases) {
        // The node sits on the hero, so the positions of its parts are offsets from him. For the
        // command (200, 100), level 2 puts the dot at (100, 50) with 50 percent filled. Level 8
        // stops at (200, 100) and 100 percent, so a longer hold never carries the dot past the
        // command.
        scene->updateOneOpHintWithOpInfo(node, command(200, 100, c.holdLevelF), false, false, false);
        EXPECT_EQ(node->getPosition(), hero->getPosition());
        EXPECT_EQ(node->getChildByTag(2)->getPosition(), c.dot) << c.holdLevelF;
        EXPECT_EQ(node->getChildByTag(3)->getPosition(), c.dot);
        // Tag 1 is used on two levels: the arrow under the hint node, and the fill under the
        // arrow.
        auto* fill = dynamic_cast<eng::ProgressTimer*>(node->getChildByTag(1)->getChildByTag(1));
        ASSERT_NE(fill, nullptr);
        EXPECT_FLOAT_EQ(fill->getPercentage(), c.fill);
    }
    eng::Node* arrow = node->getChildByTag(1);
    EXPECT_NEAR(arrow->getContentSize().width, std::sqrt(200.0f * 200 + 100 * 100), 1e-3);
    // For (200, 100) the angle is about 63.47 - 90 = -26.53 degrees. The arrow's length here is
    // its content width, about 223.6, and not a scale.
    const float angle = std::atan2(200.0f, 100.0f) / 3.14f * 180 - 90;
    EXPECT_NEAR(arrow->getRotation(), angle, 1e-3);
    // The second flag mirrors the hint: x changes its sign, so the dot moves from (100, 50) to
    // (-100, 50), and the arrow turns to 180 + 26.53 = 206.53 degrees.
    scene->updateOneOpHintWithOpInfo(node, command(200, 100, 2), false, true, false);
    EXPECT_NEAR(arrow->getRotation(), 180 - angle, 1e-3);
    EXPECT_EQ(node->getChildByTag(2)->getPosition(), eng::Vec2(-100, 50));
}

TEST_F(HintTest, ASkillHintColoursItsMarkByHoldLevelAndLoopsItsHand) {
    eng::Node* node = scene->addOneOpHintWithOpInfo(OpInfoStruct(), 121, true);
    ASSERT_NE(node->getChildByTag(5), nullptr);
    EXPECT_EQ(node->getChildByTag(3), nullptr);  // no shining dot on a skill hint
    struct Case {
        int level;
        eng::Color3B colour;
    };
    const Case cases[] = {{0, {0, 0, 255}}, {1, {0, 255, 0}}, {2, {255, 255, 0}}, {5, {255, 0, 0}}};
    // The hold level changes the colour of the mark but not its place. It stays at the full
    // command (150, 60) even at level 0, unlike the dot of a plain operation hint.
    for (const Case& c : cases) {
        scene->updateOneOpHintWithOpInfo(node, command(150, 60, static_cast<float>(c.level)), true, false,
                                         true);
        EXPECT_EQ(node->getChildByTag(5)->getColor(), c.colour) << c.level;
        EXPECT_EQ(node->getChildByTag(5)->getPosition(), eng::Vec2(150, 60));
    }
    // Mirroring is done on the hand's parent through a scale of -1. The hand itself still moves
    // towards positive x in its own space, which is why 62.5 is expected below and not -62.5.
    scene->updateOneOpHintWithOpInfo(node, command(150, 60, 1), true, true, true);
    EXPECT_FLOAT_EQ(node->getChildByTag(6)->getScaleX(), -1);
    eng::Node* hand = node->getChildByTag(6)->getChildByTag(1);
    runFrames(6);  // the first frame shows the start, then 5/12 of the 0.2 s move
    EXPECT_NEAR(hand->getPositionX(), 150 * 5.0f / 12, 1);
    runFrames(7);  // at the end it hides and jumps back
    EXPECT_FALSE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), eng::Vec2(0, 0));
    // About one more second covers the hidden wait, after which the loop shows the hand again.
    runFrames(61);
    EXPECT_TRUE(hand->isVisible());
}

TEST_F(HintTest, ADroppedWeaponOfAnUnlearnedStyleSaysSoAndItsButtonDoesNothing) {
    eng::RefPtr<GameItem> item(GameItem::createWithJsonData(Json::Value(Json::objectValue)));
    // The RefPtr holds its own reference, so the one that came with the creation is given back
    // here. From then on the item lives through the RefPtr and, once added, through the scene.
    item->release();
    item->styleId = "book_fist";
    item->setPosition(900, 115);
    scene->addChild(item.get());
    player()->skillBookInfoMap.erase("book_fist");  // not the player's
    scene->showUseItemHintAtPos(item.get(), eng::Vec2(0, 40));
    eng::Label* label = nullptr;
    for (eng::Node* node : item->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(node)) label = l;
    ASSERT_NE(label, nullptr);
    // Finding the text at position 0 is a test for the beginning of the string. The style's name
    // that follows is left unchecked.
    EXPECT_EQ(label->getString().rfind("需要先修炼《", 0), 0u);
    EXPECT_EQ(label->getPosition(), eng::Vec2(0, -30));
    auto* button = dynamic_cast<eng::ui::Button*>(item->getChildByTag(123));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), eng::Vec2(0, 40));
    // The button rises 10 from its place at y 40 in these frames.
    runFrames(13);
    EXPECT_NEAR(button->getPositionY(), 50, 0.5f);  // bobbing
    EXPECT_TRUE(button->isSwallowTouches());  // only a usable prop's hint lets touches through to its handler
}

TEST_F(HintTest, ALearnedStylesWeaponIsWalkedToAndTakenUp) {
    auto* book = new SkillBookInfo("book_fist");
    // The learned status is what separates this from the preceding test: the button now lets
    // touches through.
    book->learningStatus = LearningStatusLearned;
    player()->skillBookInfoMap["book_fist"] = book;
    struct Case {
        float itemX;
        const char* process;
        float standX;
    };
    // Exactly 100 away counts as far; the hero stands the skill's range beside the prop.
    const Case cases[] = {
        {580, "pickUpItemNear", 580 - 40}, {400, "pickUpItem", 400 + 80}, {600, "pickUpItem", 520}};
    // The hero waits at 500. A prop at 580 is 80 away, so the near skill is used and he goes to
    // 540. Props at 400 and 600 are exactly 100 away and use the far skill, which sends him to 480
    // and 520. He stops on his own side of the prop each time.
    for (const Case& c : cases) {
        // The tasks of the previous case would otherwise still be queued and spoil the count of
        // two.
        hero->removeAllTasks();
        eng::RefPtr<GameItem> item(GameItem::createWithJsonData(Json::Value(Json::objectValue)));
        item->release();
        item->styleId = "book_fist";
        item->setPosition(c.itemX, 115);
        scene->addChild(item.get());
        scene->showUseItemHintAtPos(item.get(), eng::Vec2(0, 40));
        auto* button = dynamic_cast<eng::ui::Button*>(item->getChildByTag(123));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isSwallowTouches());
        // The handler is called directly, in place of a touch on the button. It must queue the
        // walk before the cast, since the skill is meant to start from the new spot.
        scene->pickUpItemWithHint(item.get(), button);
        EXPECT_EQ(hero->itemToPickUp, item.get());
        EXPECT_EQ(item->pickUpSkillSubType, c.process);
        ASSERT_EQ(hero->roleTasks.size(), 2u) << c.itemX;
        auto* move = dynamic_cast<RoleTaskMoveToPos*>(hero->roleTasks.at(0));
        ASSERT_NE(move, nullptr);
        EXPECT_FLOAT_EQ(move->targetPos.x, c.standX) << c.itemX;
        auto* cast = dynamic_cast<RoleTaskDoSkill*>(hero->roleTasks.at(1));
        ASSERT_NE(cast, nullptr);
        EXPECT_EQ(cast->skillId,
                  std::string(c.process) == "pickUpItemNear" ? "skill_pickNear" : "skill_pickFar");
        // The hero must stop referring to the item before it leaves the scene, because the RefPtr
        // ends with this pass of the loop.
        hero->itemToPickUp = nullptr;
        item->removeFromParent();
    }
}

}  // namespace

namespace {

// The empty subclass gives these tests a suite name of their own and keeps the hero, the skill
// table and the helpers.
class PickUpOverGridTest : public HintTest {};

TEST_F(PickUpOverGridTest, APickUpHintUnderTheVisibleTapGridIsNotTaken) {
    auto* book = new SkillBookInfo("book_fist");
    book->learningStatus = LearningStatusLearned;
    player()->skillBookInfoMap["book_fist"] = book;
    // This call has to come first, because the tap grid is read from the scene right after it.
    scene->setTheSkillPanels();
    SkillOpGridPanel* grid = scene->clickSkillOpGrid;
    ASSERT_NE(grid, nullptr);
    grid->setVisible(true);
    eng::RefPtr<GameItem> item(GameItem::createWithJsonData(Json::Value(Json::objectValue)));
    item->release();
    item->styleId = "book_fist";
    scene->addChild(item.get());
    // The hint stands on the middle cell of the tap grid.
    item->setPosition(
        scene->convertToNodeSpace(grid->convertToWorldSpace(grid->getPosWithGridPos(eng::Vec2(2, 2)))));
    // With no offset the button stands exactly on the item, and so on the grid cell (2, 2).
    scene->showUseItemHintAtPos(item.get(), eng::Vec2(0, 0));
    auto* button = dynamic_cast<eng::ui::Button*>(item->getChildByTag(123));
    ASSERT_NE(button, nullptr);
    scene->pickUpItemWithHint(item.get(), button);
    // A refused touch leaves no trace: no item is noted, no task is queued and the button goes on
    // moving.
    EXPECT_EQ(hero->itemToPickUp, nullptr);
    EXPECT_TRUE(hero->roleTasks.empty());
    EXPECT_GT(button->getNumberOfRunningActions(), 0u);  // still bobbing
    // Nothing but the grid's visibility changes before the same call is repeated. Its success
    // shows that a hidden grid does not block the hint, even at the same place.
    grid->setVisible(false);
    scene->pickUpItemWithHint(item.get(), button);
    EXPECT_EQ(hero->itemToPickUp, item.get());
    hero->itemToPickUp = nullptr;
}

}  // namespace
