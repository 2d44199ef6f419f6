// The battle screen's buttons, pressed through the touch dispatch: the pause button and its
// view (resume, leave), the control-mode switch, and the summon and throw buttons with
// their counters.
#include <gtest/gtest.h>

#include "TouchTestSupport.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "screens/BattlePauseView.h"
#include "screens/MainScene.h"

namespace {

// Runs a battle and works its on-screen buttons, then checks the scene, the player record and the
// widgets. Some presses travel as a touch pair through the dispatcher, which also tests that the
// button can be reached; others call the button's callback directly with an event number, where 2
// is the release that triggers the action. The pause view is installed before each test and found
// by name among the scene's children. Counts and tutorial state live in the player record, so
// tests set them there and then refresh or press the button. Leaving a battle takes a few frames
// before another scene runs.
class ButtonsTest : public touchtest::TouchBattleTest {
  protected:
    void SetUp() override {
        TouchBattleTest::SetUp();
        BattlePauseView::installForBattles();
    }
    // A whole press at the widget's centre.
    void press(eng::Node* node) {
        auto* widget = dynamic_cast<eng::ui::Widget*>(node);
        // A missing button ends up here as null. The assertion leaves just this helper, so the
        // test goes on to its own expectations with the failure recorded.
        ASSERT_NE(widget, nullptr);
        // The dispatcher is given world coordinates, so the centre is worked out in the widget's
        // own space and then converted.
        const eng::Vec2 at = widget->convertToWorldSpace(
            eng::Vec2(widget->getContentSize().width * 0.5f, widget->getContentSize().height * 0.5f));
        // Touch id 5 keeps a button press apart from the field touches, which use id 1.
        touches()->dispatchTouchBegan(5, at);
        touches()->dispatchTouchEnded(5, at);
    }
    eng::Node* pauseView() { return scene->getChildByName("pauseView"); }
    eng::Node* viewButton(const std::string& name) { return eng::ui::seekWidgetByName(pauseView(), name); }
    std::string amount(eng::Node* button) {
        auto* label = dynamic_cast<eng::ui::TextWidget*>(button->getChildByName("amountLabel"));
        // A button without the label gives a text that matches no number, so the comparison fails
        // readably instead of following a null pointer.
        return label ? label->getString() : "<none>";
    }
};

TEST_F(ButtonsTest, ThePauseButtonPausesUnderItsViewAndResumeGoesOn) {
    startBattle();
    ASSERT_NE(scene->PauseBtn, nullptr);
    // Slow motion is started first so that the pause has something to end.
    scene->beginSlowMotion(false, 1, 0.5f, 0.03f, 1, 1, nullptr);
    press(scene->PauseBtn);
    ASSERT_NE(pauseView(), nullptr);
    EXPECT_TRUE(scene->isPaused);
    EXPECT_FALSE(scene->getSlowMotion()) << "the pause ends the slow motion";
    EXPECT_FLOAT_EQ(hero->getSkeletonPlayer()->getTimeScale(), 0);

    // While paused the field takes no command, and a second press opens no second view.
    const float x = hero->getPositionX();
    touches()->dispatchTouchBegan(1, heroPoint() + eng::Vec2(300, 0));
    runFrames(20);
    // Released while still paused, so that no held touch is left to move the hero after the
    // resume.
    touches()->dispatchTouchEnded(1, heroPoint() + eng::Vec2(300, 0));
    EXPECT_FLOAT_EQ(hero->getPositionX(), x);
    // Calls the callback directly, so a second request arrives even though the pause view is open.
    scene->pauseBtnCallbak(scene->PauseBtn, 2);
    int views = 0;
    for (eng::Node* child : scene->getChildren())
        views += child->getName() == "pauseView";
    EXPECT_EQ(views, 1);

    press(viewButton("resume"));
    EXPECT_FALSE(scene->isPaused);
    EXPECT_EQ(pauseView(), nullptr);
    // The skeleton's time scale is checked after a frame has run, not straight after the press.
    runFrames(1);
    EXPECT_GT(hero->getSkeletonPlayer()->getTimeScale(), 0);
}

TEST_F(ButtonsTest, ExitLeavesTheBattleForTheHub) {
    startBattle();
    press(scene->PauseBtn);
    ASSERT_NE(pauseView(), nullptr);
    press(viewButton("exit"));
    EXPECT_TRUE(scene->m_bLeavingBattle);
    // The flag is set by the press itself, while the change of running scene is looked for after
    // two frames.
    runFrames(2);
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running, root);
}

TEST_F(ButtonsTest, RestartLeavesForANewBattleOfTheSameLevel) {
    startBattle();
    press(scene->PauseBtn);
    ASSERT_NE(pauseView(), nullptr);
    press(viewButton("new"));
    EXPECT_TRUE(scene->m_bLeavingBattle);
    // Unlike a plain scene change, this is checked at once: the view must be gone before a frame
    // has run.
    EXPECT_EQ(pauseView(), nullptr);
    runFrames(2);
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running, root);
}

TEST_F(ButtonsTest, TheExitTutorialButtonEndsTheTutorialAndLeaves) {
    // Set before the battle starts, so that the scene is built with a tutorial in progress and has
    // the exit button.
    player()->curTutorialPackId = "tutorialPack5";
    player()->curTutorialId = "clickPanelHint";
    startBattle();
    // Set by hand to show that the button clears it; otherwise the fighters would stay idle after
    // the tutorial was left.
    GM::GameManager::sharedManager()->m_bRoleAIPaused = true;
    eng::Node* exit = eng::ui::seekWidgetByName(scene->battleUIRoot, "exitTutorialBtn");
    ASSERT_NE(exit, nullptr);
    press(exit);
    EXPECT_TRUE(player()->battleTutorialIsFinished());
    EXPECT_TRUE(player()->curTutorialPackId.empty());
    EXPECT_FALSE(GM::GameManager::sharedManager()->m_bRoleAIPaused);
    EXPECT_TRUE(scene->m_bLeavingBattle);
}

TEST_F(ButtonsTest, ThePauseButtonWaitsOutTheFirstTutorialsButWorksInTheGridTutorial) {
    startBattle();
    // Set once the battle is running, so the refusal comes from the state at the moment of the
    // press.
    player()->curTutorialId = "moveRight";
    player()->curTutorialPackId = "tutorialPack2";
    press(scene->PauseBtn);
    EXPECT_EQ(pauseView(), nullptr);
    EXPECT_FALSE(scene->isPaused);
    // The tutorial step stays "moveRight" and just the pack changes, so it is the pack that
    // decides whether pausing is allowed.
    player()->curTutorialPackId = "tutorialPack5";
    scene->pauseBtnCallbak(scene->PauseBtn, 2);
    EXPECT_NE(pauseView(), nullptr);
    // Emptied so that tear-down does not run with a tutorial in progress.
    player()->curTutorialId.clear();
    player()->curTutorialPackId.clear();
}

TEST_F(ButtonsTest, WithoutAPauseViewTheBattleIsNotPaused) {
    // Takes away what SetUp installed. The maker is a static member, so the change outlasts this
    // scene, and the next test's SetUp installs it again.
    GameScene::pauseViewMaker = nullptr;
    startBattle();
    press(scene->PauseBtn);
    EXPECT_FALSE(scene->isPaused);
    EXPECT_TRUE(loggedLineContaining("pause view"));
}

TEST_F(ButtonsTest, TheControlModeSwitchTogglesAndIsSaved) {
    startBattle();
    scene->controlModeBtnCallbak(scene->controlModeButton, 2);
    EXPECT_EQ(GM::AtkMode, GM::HandleModeAuto);
    // The mode is kept twice, as the global in force and in the player record, and both must
    // change together.
    EXPECT_EQ(player()->recentAtkMode, GM::HandleModeAuto);
    scene->controlModeBtnCallbak(scene->controlModeButton, 2);
    EXPECT_EQ(GM::AtkMode, GM::HandleModeManual);
    EXPECT_EQ(player()->recentAtkMode, GM::HandleModeManual);
    scene->controlModeBtnCallbak(scene->controlModeButton, 0);
    EXPECT_EQ(GM::AtkMode, GM::HandleModeManual) << "only a release switches";
}

TEST_F(ButtonsTest, TheThrowButtonSpendsAWeaponAndHidesAtTheLast) {
    startBattle();  // the battle start deals the level's counts
    player()->curBattleThrowingWeaponNum = 1;
    // Changing the count does not redraw the button, so the label and visibility are refreshed by
    // hand.
    scene->updateThrowWeaponBtn();
    ASSERT_NE(scene->throwWeaponButton, nullptr);
    EXPECT_TRUE(scene->throwWeaponButton->isVisible());
    EXPECT_EQ(amount(scene->throwWeaponButton), "1");

    // Busy with a hit reaction: refused.
    hero->curSkillInfo->type = SkillTypeHitReaction;
    scene->throwWeaponBtnCallbak(scene->throwWeaponButton, 2);
    EXPECT_EQ(player()->curBattleThrowingWeaponNum, 1);
    // Puts the hero back into a state that accepts a throw; otherwise the press below would be
    // refused as well.
    hero->curSkillInfo->type = SkillTypeOther;

    press(scene->throwWeaponButton);
    EXPECT_EQ(player()->curBattleThrowingWeaponNum, 0);
    EXPECT_FALSE(scene->throwWeaponButton->isVisible());
    EXPECT_TRUE(player()->hasShownThrowWeaponHint);
    // A scripted press past the last one spends nothing.
    scene->throwWeaponBtnCallbak(scene->throwWeaponButton, 2);
    EXPECT_EQ(player()->curBattleThrowingWeaponNum, 0);
}

TEST_F(ButtonsTest, TheSummonButtonCountsDownAndHidesAtTheLastFellow) {
    startBattle();
    // Set after the start for the same reason as the throw count: starting the battle would
    // overwrite it.
    player()->curBattleFellowNum = 2;
    scene->updateSummonFellowBtn();
    ASSERT_NE(scene->summonFellowButton, nullptr);
    EXPECT_EQ(amount(scene->summonFellowButton), "2");
    scene->summonFellowBtnCallbak(scene->summonFellowButton, 2);
    EXPECT_EQ(amount(scene->summonFellowButton), "1");
    EXPECT_TRUE(scene->summonFellowButton->isVisible());
    scene->summonFellowBtnCallbak(scene->summonFellowButton, 2);
    EXPECT_EQ(player()->curBattleFellowNum, 0);
    EXPECT_FALSE(scene->summonFellowButton->isVisible());
    // A third call with the count at 0 must neither summon nor take it below zero: 2, 1, 0, 0.
    scene->summonFellowBtnCallbak(scene->summonFellowButton, 2);
    EXPECT_EQ(player()->curBattleFellowNum, 0);
}

}  // namespace
