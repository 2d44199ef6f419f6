// The settings screen and the rate prompt: the stored switches, the entries, the hint on
// the advanced tutorial, and when the prompt comes.
#include <limits>
#include <string>
#include <utility>

#include "MenuTestSupport.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gm/Local.h"
#include "menus/RateView.h"
#include "menus/SettingView.h"
#include "platform/desktop/AppBridge.h"

namespace {

// Every test opens the view through open() and finds its panels by node name with widget(). The
// tests check the outcome in three shared places: the stored settings, the player data and the
// call logs of the audio engine and the app bridge.
class SettingViewTest : public menutest::MenuTest {
  protected:
    // Until autorelease() is called the new view belongs to this function, so a failed init() has
    // to delete it here. The returned pointer is good while the view stays in the scene; a test
    // that reads it after removal takes its own retain first.
    SettingView* open() {
        auto* view = new SettingView();
        if (!view->init()) {
            delete view;
            return nullptr;
        }
        view->autorelease();
        scene->addChild(view, 200);
        return view;
    }
    // Gives null when the child is missing or is not a sprite. The callers dereference the result
    // at once, so each switch panel must hold sprites named "bar" and "dot".
    static eng::Sprite* switchSprite(eng::Node* panel, const char* name) {
        return dynamic_cast<eng::Sprite*>(panel->getChildByName(name));
    }
    eng::UserDefault* settings() { return eng::UserDefault::getInstance(); }
};

TEST_F(SettingViewTest, AFreshInstallShowsEverySwitchOnAndCopiesTheControlSwitch) {
    // Starts as the opposite of the expected value, so the true checked further down can only come
    // from opening the view.
    player()->showSkillPanelForClick = false;
    SettingView* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->getContentNode(), nullptr);
    for (const char* name : {"bgmItem", "effectItem", "keyboardItem"}) {
        SCOPED_TRACE(name);
        eng::ui::Widget* panel = widget(view, name);
        ASSERT_NE(panel, nullptr);
        // The on state is bar1.png, dot1.png and the dot at x 298; the off state is bar2.png with
        // the dot at x 169.
        EXPECT_EQ(switchSprite(panel, "bar")->getTextureName().find("bar1.png") != std::string::npos, true);
        EXPECT_NE(switchSprite(panel, "dot")->getTextureName().find("dot1.png"), std::string::npos);
        EXPECT_EQ(switchSprite(panel, "dot")->getPosition(), eng::Vec2(298, 48));
    }
    EXPECT_TRUE(player()->showSkillPanelForClick);
    ASSERT_NE(view->getStorageLab(), nullptr);
    EXPECT_EQ(view->getStorageLab()->getString(), GM::Local::localString("格斗记录占用空间:") + "1 M");
    // The nodes must still exist in the layout, because the lookup result is dereferenced without
    // a null check.
    for (const char* hidden : {"fbTxt", "btnfb", "fbicon", "btn1", "btn2", "btn3"})
        EXPECT_FALSE(eng::ui::seekNodeByName(view, hidden)->isVisible()) << hidden;
    auto* caption = dynamic_cast<eng::ui::TextBMFont*>(widget(view, "menu2")->getChildByName("txt"));
    EXPECT_EQ(caption->getString(), GM::Local::localString("高级教学"));
}

TEST_F(SettingViewTest, ATapFlipsTheSwitchSlidesTheDotAndStoresIt) {
    SettingView* view = open();
    eng::ui::Widget* music = widget(view, "bgmItem");
    eng::Sprite* dot = switchSprite(music, "dot");
    // Opening the view may have played sounds, so the log is emptied to count just the click of
    // the switch.
    eng::AudioEngine::clearCallLog();

    view->switcherChanged(music);
    // The default passed is the opposite of the expected value throughout this test. A key that
    // was never written would read as true here and fail.
    EXPECT_FALSE(settings()->getBoolForKey("__GameBackgroundMusic__", true));
    EXPECT_NE(switchSprite(music, "bar")->getTextureName().find("bar2.png"), std::string::npos);
    EXPECT_EQ(playCount("BtnSwitcher.wav"), 1);
    // A frame of zero length lets the slide begin without using up any of its time. The next 0.1 s
    // is then half of the 0.2 s slide, and the dot stands near (298 + 169) / 2 = 233.5.
    runFrames(1, 0.0f);
    runFrames(1, 0.1f);
    EXPECT_NEAR(dot->getPositionX(), (298 + 169) / 2.0f, 1.0f) << "halfway after 0.1 s";
    runFrames(1, 0.1f);
    EXPECT_EQ(dot->getPosition(), eng::Vec2(169, 48));

    view->switcherChanged(music);
    EXPECT_TRUE(settings()->getBoolForKey("__GameBackgroundMusic__", false));
    runFrames(1, 0.0f);
    runFrames(1, 0.2f);
    EXPECT_EQ(dot->getPosition(), eng::Vec2(298, 48));

    // Effects off: the switch's own click sound stays silent.
    eng::AudioEngine::clearCallLog();
    // The new value must be in force before the click sound is considered, otherwise this flip
    // would still be heard.
    view->switcherChanged(widget(view, "effectItem"));
    EXPECT_FALSE(settings()->getBoolForKey("__GameSoundEffect__", true));
    EXPECT_EQ(playCount(), 0);

    // This switch has two targets: the stored key and the flag on the player, which must change
    // together.
    view->switcherChanged(widget(view, "keyboardItem"));
    EXPECT_FALSE(settings()->getBoolForKey("__GameKeyboardUI__", true));
    EXPECT_FALSE(player()->showSkillPanelForClick);

    // Stored values outlive the view and the process.
    relaunch();
    // The instance is fetched again after the relaunch, and the default is true, so only a value
    // that was really saved can give false.
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("__GameKeyboardUI__", true));
}

TEST_F(SettingViewTest, AStoredOffShowsOffAndATouchOnThePanelReachesTheSwitch) {
    // Has to be stored before open(), since the view takes the state of its switches from the
    // store while it is being set up.
    settings()->setBoolForKey("__GameSoundEffect__", false);
    SettingView* view = open();
    eng::ui::Widget* effects = widget(view, "effectItem");
    EXPECT_EQ(switchSprite(effects, "dot")->getPosition(), eng::Vec2(169, 48));
    // Sends a touch to the panel instead of calling switcherChanged() directly, so this also
    // covers the wiring between the two. Starting from off, one tap must store true.
    tapWidget(effects);
    EXPECT_TRUE(settings()->getBoolForKey("__GameSoundEffect__", false));
}

TEST_F(SettingViewTest, TheEntriesRateStartTheTutorialAndMail) {
    SettingView* view = open();
    desktop::AppBridge::clearCallLog();
    view->clickFeedBack(widget(view, "menu1"));
    view->clickFeedBack(widget(view, "menu3"));
    // The view itself is passed as a sender that matches none of the entries. It must add no
    // bridge call, which is why exactly two are expected below.
    view->clickFeedBack(view);  // no entry
    const std::vector<std::string> calls = desktop::AppBridge::getCallLog();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "gotoGoogleplayStore");
    EXPECT_EQ(calls[1], "sendEmail");
    EXPECT_FALSE(settings()->getBoolForKey("__hasRatedThisApp__", false)) << "only the prompt sets it";

    view->clickFeedBack(widget(view, "menu2"));
    // Opening the tutorial sets the same record that hides the hint bubble in the next test, so
    // the hint goes away once the entry has been used.
    EXPECT_TRUE(player()->getRecordData()["RD304"].asBool());
    ASSERT_NE(player()->curBattleLevelInfo, nullptr);
    EXPECT_EQ(player()->curBattleLevelInfo->id, "mapLevel_tutorial_0001");
}

TEST_F(SettingViewTest, TheTutorialHintBlinksOnlyAfterTheBasicTutorialAndUntilOpened) {
    struct Case {
        bool finished, opened, shown;
    };
    // The bubble shows when the basic tutorial is finished and RD304 is not yet set. Both values
    // are put in place before open(), because the bubble is checked as soon as the view exists.
    for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
        player()->hasFinishedBasicBattleTutorial = c.finished;
        player()->getRecordData()["RD304"] = c.opened;
        SettingView* view = open();
        eng::Node* bubble = widget(view, "menu2")->getChildByName("bubble");
        EXPECT_EQ(bubble->isVisible(), c.shown) << c.finished << c.opened;
        // The single action is the blinking. A hidden bubble must have none running.
        EXPECT_EQ(bubble->getNumberOfRunningActions(), c.shown ? 1u : 0u);
        view->removeFromParent();
    }
    // A string where a flag belongs must not make init() fail; open() would return null in that
    // case.
    player()->getRecordData()["RD304"] = "not a flag";
    player()->hasFinishedBasicBattleTutorial = true;
    EXPECT_NE(open(), nullptr) << "a wrong type reads as unset";
}

TEST_F(SettingViewTest, CloseRemovesTheView) {
    SettingView* view = open();
    // Keeps the view alive after the close button takes it out of the scene, so that its parent
    // can still be read. The release() at the end balances it.
    view->retain();
    tapWidget(widget(view, "btnclose"));
    EXPECT_EQ(view->getParent(), nullptr);
    view->release();
}

// RateView::show() is given only the scene and a force flag, so the tests look for the prompt as
// the scene's last child. shown() is null when the scene is empty or its last child is something
// else.
class RateViewTest : public menutest::MenuTest {
  protected:
    eng::UserDefault* settings() { return eng::UserDefault::getInstance(); }
    RateView* shown() { return dynamic_cast<RateView*>(lastChild()); }
    eng::Node* lastChild() {
        // The count is tested first because subtracting one from zero would give an index outside
        // the list.
        return scene->getChildrenCount() ? scene->getChildren().at(scene->getChildrenCount() - 1) : nullptr;
    }
};

TEST_F(RateViewTest, TheUnforcedPromptComesOnLaunchesEndingInNine) {
    struct Case {
        int launched;
        bool shows;
    };
    // Only the last digit decides: 29 shows, while 20 and 0 do not.
    for (const Case& c : {Case{9, true}, Case{19, true}, Case{29, true}, Case{8, false}, Case{10, false},
                          Case{20, false}, Case{0, false}}) {
        settings()->setIntegerForKey("_Launched_", c.launched);
        // A prompt left from the previous round would still be the last child and make shown()
        // report a false success.
        scene->removeAllChildren();
        RateView::show(scene, false);
        EXPECT_EQ(shown() != nullptr, c.shows) << c.launched;
    }
    // 3 does not end in nine, so the prompt can appear here only because it is forced.
    settings()->setIntegerForKey("_Launched_", 3);
    scene->removeAllChildren();
    RateView::show(scene, true);
    ASSERT_NE(shown(), nullptr) << "forced, whatever the counter";
    EXPECT_EQ(shown()->getLocalZOrder(), 251);

    // The rated flag outranks the force argument as well.
    settings()->setBoolForKey("__hasRatedThisApp__", true);
    scene->removeAllChildren();
    RateView::show(scene, true);
    RateView::show(scene, false);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "never again once rated";
}

TEST_F(RateViewTest, OkCountsALaunchAndTheRatingButtonSetsTheFlag) {
    settings()->setIntegerForKey("_Launched_", 9);
    RateView::show(scene, false);
    RateView* view = shown();
    ASSERT_NE(view, nullptr);
    auto* ok = dynamic_cast<eng::ui::Button*>(widget(view, "okBtn"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(dynamic_cast<eng::ui::TextBMFont*>(ok->getChildByName("txt"))->getString(),
              GM::Local::localString("评论产品"));
    EXPECT_NE(
        dynamic_cast<eng::Sprite*>(eng::ui::seekNodeByName(view, "bg"))->getTextureName().find("ratebg"),
        std::string::npos);
    // With the anchor in its middle, the panel grows evenly around (1024, 768) when scaled by 1.4.
    eng::Node* root = ok->getParent();
    EXPECT_FLOAT_EQ(root->getScale(), 1.4f);
    EXPECT_EQ(root->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(root->getPosition(), eng::Vec2(1024, 768));
    tapWidget(ok);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // okBtn closes the prompt and moves the counter from 9 to 10. Without that step the next
    // unforced call would still find a 9 and show the prompt again.
    EXPECT_EQ(settings()->getIntegerForKey("_Launched_"), 10);
    RateView::show(scene, false);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "stays away until the counter ends in 9 again";

    // Forced, because the counter now stands at 10. In this layout colseBtn is the button that
    // opens the store page and sets the rated flag.
    RateView::show(scene, true);
    desktop::AppBridge::clearCallLog();
    tapWidget(widget(shown(), "colseBtn"));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_TRUE(settings()->getBoolForKey("__hasRatedThisApp__", false));
    EXPECT_EQ(desktop::AppBridge::getCallLog(), std::vector<std::string>{"gotoGoogleplayStore"});
    relaunch();
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("__hasRatedThisApp__", false)) << "flushed";
}

TEST_F(RateViewTest, TheLaunchCounterFromAnEditedStoreStaysInRange) {
    // Each pair is the stored value and the value after one count. The maximum stays where it is
    // instead of overflowing, a negative value counts as zero so that -1 becomes 1, and an
    // ordinary 41 becomes 42.
    const std::pair<int, int> cases[] = {{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
                                         {std::numeric_limits<int>::min(), 1},
                                         {-1, 1},
                                         {41, 42}};
    for (const auto& [stored, counted] : cases) {
        settings()->setIntegerForKey("_Launched_", stored);
        EXPECT_TRUE(RateView::countLaunch());
        EXPECT_EQ(settings()->getIntegerForKey("_Launched_"), counted) << stored;
    }
}

TEST_F(RateViewTest, ThePromptIsModal) {
    RateView::show(scene, true);
    int below = 0;
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    // Accepts every touch it is offered and counts it, so a single touch getting past the prompt
    // would show in the counter.
    listener->onTouchBegan = [&](eng::Touch*, eng::Event*) {
        ++below;
        return true;
    };
    eng::Node* hub = eng::Node::create();
    // The hub is added after the prompt but at z-order 0, far below the prompt's 251. The prompt
    // must therefore take the touch by lying on top.
    scene->addChild(hub, 0);
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, hub);
    dispatcher()->dispatchTouchBegan(3, {5, 5});
    dispatcher()->dispatchTouchEnded(3, {5, 5});
    EXPECT_EQ(below, 0);
}

}  // namespace
