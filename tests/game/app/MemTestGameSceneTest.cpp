// The test scene no screen opens: its two picture buttons lead into the current battle
// level's stage and into a new hub.
#include <gtest/gtest.h>

#include <string>

#include "app/MemTestGameScene.h"
#include "battle/GameScene.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Menu.h"
#include "screens/MainScene.h"
#include "support/ScreenTouch.h"

namespace {

// Puts the test scene on the director in place of the running one and finds its layer, whose menu
// items the tests activate directly instead of touching the screen.
class MemTestGameSceneTest : public gametest::ScreenTouchTest {
  protected:
    void SetUp() override {
        ScreenTouchTest::SetUp();
        passHubGuidedSteps();
        // Added before the scene is created, so the folder can already be searched when the
        // buttons load their pictures.
        eng::FileUtils::getInstance()->addSearchPath("res");
        scene = MemTestGameScene::createScene();
        ASSERT_NE(scene, nullptr);
        eng::Director::getInstance()->replaceScene(scene);
        runFrames(1);
        // The layer is found by its type, so its position among the scene's children doesn't
        // matter.
        for (eng::Node* child : scene->getChildren())
            if (auto* found = dynamic_cast<MemTestGameScene*>(child)) layer = found;
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getMenu(), nullptr);
    }
    // Gives null for an index past the end or for a child that is not a picture item; the index
    // follows the menu's child order.
    eng::MenuItemImage* item(std::size_t index) {
        const auto& items = layer->getMenu()->getChildren();
        return index < items.size() ? dynamic_cast<eng::MenuItemImage*>(items.at(index)) : nullptr;
    }
    // Null when the running scene is an ordinary one, so it is only useful between the frame that
    // starts a slide and the one that ends it.
    eng::TransitionScene* transition() {
        return dynamic_cast<eng::TransitionScene*>(eng::Director::getInstance()->getRunningScene());
    }
    MemTestGameScene* layer = nullptr;
};

TEST_F(MemTestGameSceneTest, ItsTwoPictureButtonsStandWhereTheyShould) {
    eng::Menu* menu = layer->getMenu();
    EXPECT_EQ(menu->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(menu->getLocalZOrder(), 1);
    ASSERT_EQ(menu->getChildren().size(), 2u);
    struct Case {
        std::size_t index;
        eng::Vec2 at;
        const char* picture;
    };
    // The cases list the items in child order: the first leads to the battle, the second to the
    // hub. The normal and selected states share one picture.
    for (const Case& c : {Case{0, eng::Vec2(300, 300), "slideHintArrow.png"},
                          Case{1, eng::Vec2(200, 200), "hitPosHint.png"}}) {
        SCOPED_TRACE(c.picture);
        eng::MenuItemImage* button = item(c.index);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getPosition(), c.at);
        ASSERT_NE(button->getNormalImage(), nullptr);
        // Only part of the texture name is compared, so a folder in front of the file name is
        // accepted.
        EXPECT_NE(button->getNormalImage()->getTextureName().find(c.picture), std::string::npos);
        ASSERT_NE(button->getSelectedImage(), nullptr);
        EXPECT_NE(button->getSelectedImage()->getTextureName().find(c.picture), std::string::npos);
    }
    // The handler is called with null arguments and must still report true and log its line.
    EXPECT_TRUE(layer->Option(nullptr, nullptr));
    EXPECT_TRUE(loggedLineContaining("Down !"));
}

TEST_F(MemTestGameSceneTest, TheFirstButtonSlidesTheCurrentBattleInFromTheRight) {
    // The button opens whatever level the player record holds as current, so one has to be chosen
    // before it is activated.
    player()->curBattleLevelInfo = player()->getOneBattleLevelInfo("mapLevel_0001");
    ASSERT_NE(player()->curBattleLevelInfo, nullptr);
    item(0)->activate();
    runFrames(1);
    eng::TransitionScene* slide = transition();
    ASSERT_NE(dynamic_cast<eng::TransitionMoveInR*>(slide), nullptr);
    EXPECT_FLOAT_EQ(slide->getDuration(), 0.5f);
    // The battle is a child of the incoming scene, not the scene itself, so the children are
    // searched for it.
    bool holdsBattle = false;
    for (eng::Node* child : slide->getInScene()->getChildren())
        holdsBattle = holdsBattle || dynamic_cast<GameScene*>(child) != nullptr;
    EXPECT_TRUE(holdsBattle);
    // Takes back the choice made above, so teardown starts with no current level.
    player()->curBattleLevelInfo = nullptr;
}

TEST_F(MemTestGameSceneTest, TheSecondButtonSlidesANewHubInFromTheLeft) {
    item(1)->activate();
    runFrames(1);
    eng::TransitionScene* slide = transition();
    ASSERT_NE(dynamic_cast<eng::TransitionMoveInL*>(slide), nullptr);
    EXPECT_FLOAT_EQ(slide->getDuration(), 0.5f);
    // The hub is checked inside the transition first, because the running scene is still the slide
    // at this point.
    EXPECT_EQ(slide->getInScene()->getName(), "MainScene");
    EXPECT_NE(MainScene::getCurrent(), nullptr);
    // At 1/60 s a frame, the 0.5 s slide takes 30 frames; 31 more carry it past its end, and the
    // hub's scene becomes the running one.
    runFrames(31);
    EXPECT_EQ(eng::Director::getInstance()->getRunningScene()->getName(), "MainScene");
}

}  // namespace
