// The hub: its frame, the map viewport and its remembered offset, the buttons and their
// delayed menu actions, the avatar panel, the counters and which hub counts as living.
#include <string>

#include "ScreenTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "screens/MainScene.h"
#include "screens/MapLayer.h"

namespace {

// The tests run a real hub scene and check its geometry, its buttons and popups, the avatar panel
// and the counters. Most of them start with openHub, which swaps the running scene, steps a frame
// and hands back whichever hub MainScene calls current. The saved map offset and the player record
// are read while the hub is built, so they are set before openHub; a later change of the record is
// announced by a notification. Menu actions run after a delay, so their effects are looked for
// some frames after the click.
class MainSceneTest : public screentest::ScreenTest {
  protected:
    // Builds a hub in its own scene and runs it.
    MainScene* openHub(bool openStyles = false) {
        eng::Scene* hubScene = MainScene::createScene(openStyles);
        if (!hubScene) return nullptr;
        eng::Director::getInstance()->replaceScene(hubScene);
        // The frame runs after the swap and before getCurrent, so the checks see a hub that is
        // already on the running scene.
        runFrames(1);
        return MainScene::getCurrent();
    }
    // Where the layout itself puts a child of its root.
    static float layoutX(const std::string& name) {
        // The layout is built only to be measured. The local pool drops its autoreleased nodes on
        // return, which is why a number is handed back and not the node.
        eng::AutoreleasePool pool;
        eng::Node* root = eng::ui::LayoutLoader::createNode(MainScene::kLayoutFile);
        eng::Node* child = root ? root->getChildByName(name) : nullptr;
        // -1 stands for a layout or a child that was not found.
        return child ? child->getPositionX() : -1.0f;
    }
    static eng::Node* child(MainScene* hub, const std::string& name) {
        return hub->getRootNode() ? hub->getRootNode()->getChildByName(name) : nullptr;
    }
};

TEST_F(MainSceneTest, TheFrameAndTheMapViewportFollowTheScreen) {
    struct Case {
        float ratio;
        float roller;
        bool tall;
    };
    // The roller stands at 1930 divided by the hub's scale. Ratio 0.5625 gives scale 0.75 and
    // 2573.333; ratio 0.75 gives scale 1 and 1930; ratio 0.45 gives scale 0.6 and 3216.667, less
    // the 90 that a tall screen takes off.
    const Case cases[] = {
        {0.5625f, 2573.333f, false}, {0.75f, 1930.0f, false}, {0.45f, 1930.0f / 0.6f - 90.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        // The ratio has to be set before the hub is built, since the positions checked below are
        // fixed by then.
        useScreenRatio(c.ratio);
        MainScene* hub = openHub();
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(hub->getRootNode(), nullptr);
        EXPECT_FLOAT_EQ(hub->getScale(), 2048.0f * c.ratio / 1536.0f);
        EXPECT_FLOAT_EQ(hub->getContentSize().width, 2048.0f);
        ASSERT_NE(hub->getScrollIcon(), nullptr);
        EXPECT_NEAR(hub->getScrollIcon()->getPositionX(), c.roller, 0.01f);
        ASSERT_NE(hub->getScrollLayout(), nullptr);
        // The viewport ends 178 short of the roller, for example 1930 - 178 = 1752 at ratio 0.75.
        EXPECT_NEAR(hub->getScrollLayout()->getContentSize().width, c.roller - 178.0f, 0.01f);
        EXPECT_FALSE(hub->getScrollLayout()->isScrollBarEnabled());
        // On the tall screen these children move right by the same 90 that the roller loses; on
        // the others they stay where the layout put them.
        const float shift = c.tall ? 90.0f : 0.0f;
        for (const char* name :
             {"btn_shop", "btn_kungfu", "btn_setting", "icon", "gold", "coin", "mapLayout", "scrollbg"}) {
            SCOPED_TRACE(name);
            ASSERT_NE(child(hub, name), nullptr);
            EXPECT_FLOAT_EQ(child(hub, name)->getPositionX(), layoutX(name) + shift);
        }
        ASSERT_NE(hub->getRankLayout(), nullptr);
        EXPECT_FALSE(hub->getRankLayout()->isVisible());
        ASSERT_NE(hub->getPvPHPNode(), nullptr);
        EXPECT_FALSE(hub->getPvPHPNode()->isVisible());
        ASSERT_NE(hub->getTaskMap(), nullptr);
        EXPECT_EQ(hub->getTaskMap()->getDelegate(), hub);
    }
}

TEST_F(MainSceneTest, TheMapOpensWhereTheLastBattleStartedIt) {
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_FLOAT_EQ(MainScene::m_mapOffsetX, 0.0f) << "a fresh install opens the map at 0";
    EXPECT_FLOAT_EQ(hub->getScrollLayout()->getInnerContainerPosition().x, 0.0f);

    // The key is written before the next hub is built, because the offset is picked up at that
    // point.
    eng::UserDefault::getInstance()->setFloatForKey(MainScene::kMapOffsetKey, -500.0f);
    hub = openHub();
    ASSERT_NE(hub, nullptr);
    // The static keeps the stored number even though the container below stays at 0.
    EXPECT_FLOAT_EQ(MainScene::m_mapOffsetX, -500.0f);
    // The sample map is narrower than the viewport, so it cannot scroll away.
    EXPECT_FLOAT_EQ(hub->getScrollLayout()->getInnerContainerPosition().x, 0.0f);

    // A container of 6000 leaves room to scroll. Positions are negative when the map is scrolled
    // to the right.
    hub->getScrollLayout()->setInnerContainerSize(eng::Size(6000.0f, 0));
    hub->getScrollLayout()->setInnerContainerPosition(eng::Vec2(-320.0f, 0));
    hub->MapLayerEnterGamescene();
    // What is saved is the container's present x, -320, and not the -500 the hub was opened with.
    EXPECT_FLOAT_EQ(eng::UserDefault::getInstance()->getFloatForKey(MainScene::kMapOffsetKey), -320.0f);
}

TEST_F(MainSceneTest, ButtonsAreListedCaptionedAndTheBannerIsHidden) {
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    std::string names;
    for (eng::ui::Button* button : hub->getButtons())
        names += button->getName() + " ";
    EXPECT_NE(names.find("btn_shop"), std::string::npos);
    EXPECT_NE(names.find("btn_banner"), std::string::npos);
    // One reference belongs to the node's parent and one to the list.
    EXPECT_GE(hub->getButtons().at(0)->getReferenceCount(), 2u) << "the list keeps its buttons";
    EXPECT_FALSE(child(hub, "btn_banner")->isVisible());
    EXPECT_FALSE(child(hub, "btn_back")->isVisible()) << "the layout starts the PvP buttons hidden";
}

TEST_F(MainSceneTest, TheSettingsBubbleAsksForTheAdvancedTutorialOnce) {
    struct Case {
        bool basicDone;
        bool opened;
        bool bubble;
    };
    // The bubble needs the basic tutorial done and RD304 still false. Both values are set before
    // each hub is built.
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(std::to_string(c.basicDone) + std::to_string(c.opened));
        player()->hasFinishedBasicBattleTutorial = c.basicDone;
        player()->getRecordData()["RD304"] = c.opened;
        MainScene* hub = openHub();
        ASSERT_NE(hub, nullptr);
        eng::Node* bubble = child(hub, "btn_setting")->getChildByName("bubble");
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->isVisible(), c.bubble);
    }
}

TEST_F(MainSceneTest, AClickSilencesTouchesBrieflyThenOpensItsPopup) {
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    struct Case {
        const char* widgetName;
        const char* popupType;
    };
    // Taken before the tap, so that the popup shows up as exactly one more child.
    const std::size_t before = hub->getChildrenCount();
    auto* button = dynamic_cast<eng::ui::Widget*>(child(hub, "btn_setting"));
    ASSERT_NE(button, nullptr);
    tapWidget(button);
    EXPECT_FALSE(dispatcher()->isEnabled()) << "no touch reaches any node during the delay";
    EXPECT_EQ(hub->getChildrenCount(), before);
    runFrames(4);  // past 0.05 s
    EXPECT_TRUE(dispatcher()->isEnabled());
    ASSERT_EQ(hub->getChildrenCount(), before + 1);
    eng::Node* popup = hub->getChildren().back();
    EXPECT_EQ(popup->getLocalZOrder(), MainScene::kPopupZOrder);

    // Not a widget: nothing happens.
    hub->menuCallback(hub);
    // Checked without running a frame: had the callback started its delay, touches would still be
    // off here.
    EXPECT_TRUE(dispatcher()->isEnabled());
    // An unknown name only silences touches for the delay.
    auto* stray = eng::ui::Widget::create();
    // The action is chosen by the widget's name, so a bare widget outside the tree is enough to
    // call it.
    stray->setName("btn_unknown");
    hub->menuCallback(stray);
    runFrames(4);
    EXPECT_TRUE(dispatcher()->isEnabled());
    // The one extra child is still the settings popup from the tap above.
    EXPECT_EQ(hub->getChildrenCount(), before + 1);
}

// The frame that opens a screen only builds its layout: it was read in a frame of the wait.
TEST_F(MainSceneTest, AScreensLayoutIsReadDuringTheWaitBeforeItOpens) {
    const char* buttons[] = {"avatar", "btn_shop", "btn_kungfu", "btn_setting"};
    for (const char* name : buttons) {
        SCOPED_TRACE(name);
        // A new hub for each name keeps the screen opened in the previous pass out of the child
        // count.
        MainScene* hub = openHub();
        ASSERT_NE(hub, nullptr);
        auto* button = eng::ui::Widget::create();
        button->setName(name);
        const std::size_t before = hub->getChildrenCount();
        // Purged after the hub is built, as the hub loads layouts of its own; from here on, growth
        // of the cache comes from the wait.
        eng::ui::LayoutLoader::purgeCache();
        const std::size_t cachedBefore = eng::ui::LayoutLoader::getCachedLayoutCount();
        hub->menuCallback(button);
        // Two frames are 0.033 s, still inside the 0.05 s wait. The two further down bring it to
        // 0.067 s, past its end.
        runFrames(2);
        EXPECT_EQ(hub->getChildrenCount(), before) << "not open yet";
        EXPECT_GT(eng::ui::LayoutLoader::getCachedLayoutCount(), cachedBefore);
        const std::size_t cachedRead = eng::ui::LayoutLoader::getCachedLayoutCount();
        runFrames(2);
        EXPECT_EQ(hub->getChildrenCount(), before + 1) << "open, as late as before";
        EXPECT_EQ(eng::ui::LayoutLoader::getCachedLayoutCount(), cachedRead) << "its layout read already";
    }
}

TEST_F(MainSceneTest, TheAvatarPanelShowsLevelAndExperience) {
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->getIconNode(), nullptr);
    auto* lev = dynamic_cast<eng::ui::TextBMFont*>(hub->getIconNode()->getChildByName("lev"));
    ASSERT_NE(lev, nullptr);
    EXPECT_EQ(lev->getString(), std::to_string(player()->getLevel()));
    auto* bar = dynamic_cast<eng::ui::LoadingBar*>(hub->getIconNode()->getChildByName("expbar"));
    ASSERT_NE(bar, nullptr);
    // The casts keep the fraction: 30 of 120 points has to give 25 percent, where an integer
    // division would give 0.
    const float expected = 100.0f * static_cast<float>(player()->getExpForDisplay()) /
                           static_cast<float>(player()->getLevelUpExpForDisplay());
    EXPECT_FLOAT_EQ(bar->getPercent(), expected);
}

TEST_F(MainSceneTest, CountersCountUpWhenThePlayerRecordChanges) {
    // Set before the hub is built, so the counter starts at 100 with nothing to count up.
    player()->coin = 100;
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);
    ASSERT_NE(hub->getCoinText(), nullptr);
    ASSERT_NE(hub->getGoldText(), nullptr);
    EXPECT_EQ(hub->getCoinText()->getString(), "100");
    EXPECT_EQ(hub->getGoldText()->getString(), std::to_string(player()->getGold()));
    player()->coin = 1100;
    // The coins were written straight into the field, so this notification is what makes the hub
    // look at them again.
    eng::NotificationCenter::getInstance()->postNotification("_needUpdateMainUI_");
    // 0.05 s into the count the text has left 100 and not yet reached 1100; about a second later
    // it must show the exact sum.
    runFrames(3);
    EXPECT_NE(hub->getCoinText()->getString(), "100");
    EXPECT_NE(hub->getCoinText()->getString(), "1100");
    runFrames(60);
    EXPECT_EQ(hub->getCoinText()->getString(), "1100");
}

TEST_F(MainSceneTest, OnlyTheNewestLivingHubIsCurrent) {
    MainScene* first = openHub();
    ASSERT_NE(first, nullptr);
    MainScene* second = openHub(true);
    ASSERT_NE(second, nullptr);
    // Only the addresses are compared, as the first hub may be gone once the second scene runs.
    EXPECT_NE(first, second);
    EXPECT_EQ(MainScene::getCurrent(), second);
    bool stylesOnTop = false;
    // Passing true to openHub has to open a popup together with the hub, without any click.
    for (eng::Node* node : second->getChildren())
        if (node->getLocalZOrder() == MainScene::kPopupZOrder) stylesOnTop = true;
    EXPECT_TRUE(stylesOnTop);

    MainScene::destroyMainscene();
    // The answer is null at once, with no frame in between, and the next openHub must still be
    // able to set a new current hub.
    EXPECT_EQ(MainScene::getCurrent(), nullptr);
    openHub();
    ASSERT_NE(MainScene::getCurrent(), nullptr);
    // Here nothing is destroyed by hand: replacing the scene alone has to clear the current hub.
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    runFrames(2);
    EXPECT_EQ(MainScene::getCurrent(), nullptr) << "a released hub never answers";
}

}  // namespace
