// From the hub into a battle, headless: an ordinary level shows its round banner or VS
// intro over the battle scene and then starts; duels and group fights go through their
// picks on the hub; closing a pick builds a new hub; a pick never leaves the hub reading
// widgets it took away.
#include <string>
#include <vector>

#include "ScreenTestSupport.h"
#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "screens/FollowerVSLayer.h"
#include "screens/MainScene.h"
#include "screens/MapLayer.h"
#include "screens/ReadyVSLayer.h"
#include "screens/RoundLayer.h"
#include "screens/TaskAlertView.h"
#include "screens/VSLayer.h"

namespace {

// Each test starts on a fresh hub and sends a level's challenge as the alert would, then runs
// frames until a battle, a pick or a new hub is in place. The helpers find these by type among the
// direct children of the running scene or of the hub. An ordinary level goes straight to its
// battle and waits there for an intro; a duel or group fight first empties the hub for its pick,
// and its battle starts without one. Since scenes replace each other, hub has to be fetched again
// after every change back to the hub.
class PreBattleFlowTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The record flags are set before the hub is built, so its first construction already sees
        // them.
        player()->getRecordData()["RD302"] = true;
        player()->getRecordData()["RD308"] = true;
        openHub();
    }
    void openHub() {
        eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
        // The replacement needs a frame to take effect; getCurrent is read after it so that hub
        // points at the new scene's layer. A failed assertion leaves this helper alone, though
        // from SetUp it also keeps the test body from running.
        runFrames(1);
        hub = MainScene::getCurrent();
        ASSERT_NE(hub, nullptr);
    }
    // The challenge of the level alert, as its button sends it.
    void challenge(const std::string& id) {
        // A hub emptied for a pick has no task map, so another challenge needs a new hub first.
        MapLayer* map = hub->getTaskMap();
        ASSERT_NE(map, nullptr);
        TaskAlertView::startLevel(id, map, map->getChildByName(id), nullptr);
    }
    GameScene* battle() {
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        if (!running) return nullptr;
        // Searches direct children of the scene that is running now, so the answer is null as long
        // as that scene is the hub's. Tests use this both to find the battle and to prove that
        // none has begun.
        for (eng::Node* child : running->getChildren())
            if (auto* scene = dynamic_cast<GameScene*>(child)) return scene;
        return nullptr;
    }
    template <class Screen>
    Screen* onHub() {
        for (eng::Node* child : hub->getChildren())
            if (auto* screen = dynamic_cast<Screen*>(child)) return screen;
        return nullptr;
    }
    eng::Node* introOn(GameScene* scene) {
        // The two intro kinds are separate classes, so both are tried. Null means that no intro is
        // on the battle, either because it has left or because this kind of fight has none.
        for (eng::Node* child : scene->getChildren())
            if (dynamic_cast<RoundLayer*>(child) || dynamic_cast<VSLayer*>(child)) return child;
        return nullptr;
    }
    // The player begins with one style, while the duel level used here asks for two. The count
    // check confirms that starting point.
    void learnSecondStyle() {
        player()->addOneSkillBookWithConstId("whole_book_0004", true);
        ASSERT_EQ(player()->getSkillBookLearnedArray().size(), 2u);
    }

    MainScene* hub = nullptr;
};

TEST_F(PreBattleFlowTest, AnOrdinaryLevelShowsItsBannerOrVSIntroAndThenStarts) {
    bool sawBanner = false;
    bool sawIntro = false;
    // Which of the two intros appears can differ from battle to battle, so the level is replayed
    // until both have been seen, at most six times. The checks after the loop fail if one kind did
    // not turn up.
    for (int round = 0; round < 6 && !(sawBanner && sawIntro); ++round) {
        SCOPED_TRACE(round);
        // SetUp has opened the first hub; later rounds stand in the previous battle and must
        // return before challenging again.
        if (round > 0) openHub();
        challenge("mapLevel_0001");
        runFrames(40);  // the 0.5 s slide-in
        GameScene* scene = battle();
        ASSERT_NE(scene, nullptr);
        eng::Node* intro = introOn(scene);
        ASSERT_NE(intro, nullptr) << "an ordinary level shows an intro";
        EXPECT_EQ(intro->getLocalZOrder(), RoundLayer::kZOrder);
        EXPECT_FALSE(scene->battleStarted) << "the fight waits for the intro";
        // The conditional below names one of the two flags itself, not a copy, so a single
        // assignment records the kind just seen.
        const bool banner = dynamic_cast<RoundLayer*>(intro) != nullptr;
        (banner ? sawBanner : sawIntro) = true;
        runFrames(banner ? 80 : 200);  // 1.33 s, 3.33 s: still showing
        EXPECT_FALSE(scene->battleStarted);
        // Another half second brings the total to 110 frames, 1.83 s, for the banner and 230
        // frames, 3.83 s, for the VS intro. Each intro therefore ends between its two checks.
        runFrames(30);
        EXPECT_TRUE(scene->battleStarted);
        EXPECT_TRUE(scene->frameStepScheduled);
        EXPECT_EQ(introOn(scene), nullptr) << "the intro has left";
    }
    EXPECT_TRUE(sawBanner);
    EXPECT_TRUE(sawIntro);
}

TEST_F(PreBattleFlowTest, ADuelGoesThroughItsPickToTheBattle) {
    learnSecondStyle();
    challenge("mapLevel_0006");
    ReadyVSLayer* pick = onHub<ReadyVSLayer>();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(hub->getChildrenCount(), 1u) << "the hub holds nothing but the pick";
    ASSERT_EQ(pick->getRequiredNum(), 2);
    const eng::Vector<eng::ui::Widget*> cells = pick->getKungfuCells();
    ASSERT_EQ(cells.size(), 2u);
    // The cells are tapped in reverse, so the list compared at the end can match just when it
    // keeps the order of choice instead of the order of the cells.
    tapWidget(cells.at(1));
    tapWidget(cells.at(0));
    ASSERT_TRUE(pick->getStartBtn()->isEnabled());
    tapWidget(pick->getStartBtn());
    // 29 frames are 0.48 s, just short of the delay. The 80 after that cover the rest of it and
    // the half-second slide-in with room to spare.
    runFrames(29);
    EXPECT_EQ(battle(), nullptr) << "0.5 s before the battle slides in";
    runFrames(80);
    GameScene* scene = battle();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->battleStarted) << "a duel starts at once";
    EXPECT_EQ(introOn(scene), nullptr);
    EXPECT_EQ(player()->curBattleLevelInfo->selfRolesSkillBookIdArray,
              (std::vector<std::string>{cells.at(1)->getName(), cells.at(0)->getName()}));
}

TEST_F(PreBattleFlowTest, AGroupFightGoesThroughItsPickToTheBattle) {
    learnSecondStyle();
    challenge("mapLevel_0007");
    FollowerVSLayer* pick = onHub<FollowerVSLayer>();
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(hub->getChildrenCount(), 1u);
    auto* cell = dynamic_cast<eng::ui::Widget*>(
        pick->getChildren().at(0)->getChildByName("panel")->getChildByName("whole_book_0004"));
    ASSERT_NE(cell, nullptr);
    tapWidget(cell);
    tapWidget(pick->getStartBtn());
    // 80 frames, 1.33 s, span the group pick's 0.1 s delay and the slide-in together.
    runFrames(80);
    GameScene* scene = battle();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->battleStarted);
    EXPECT_EQ(player()->curBattleLevelInfo->selfFellowsSkillBookIdArray,
              std::vector<std::string>{"whole_book_0004"});
}

TEST_F(PreBattleFlowTest, ClosingAPickBuildsANewHubAndStartsNoBattle) {
    learnSecondStyle();
    for (const char* id : {"mapLevel_0006", "mapLevel_0007"}) {
        SCOPED_TRACE(id);
        challenge(id);
        // The pick is the hub's sole child at this point, so index 0 finds it whichever class it
        // is, and one loop body serves both levels.
        eng::Node* pick = hub->getChildren().at(0);
        // The button is looked up by name from the pick downwards, so its depth in either layout
        // does not matter.
        auto* close = dynamic_cast<eng::ui::Button*>(eng::ui::seekWidgetByName(pick, "closeBtn"));
        ASSERT_NE(close, nullptr);
        // The old address is kept for comparison and is not followed after the close, when that
        // hub may be gone.
        MainScene* old = hub;
        tapWidget(close);
        runFrames(40);
        EXPECT_EQ(battle(), nullptr);
        // Closing replaced the hub, and the second round challenges through this new pointer.
        hub = MainScene::getCurrent();
        ASSERT_NE(hub, nullptr);
        EXPECT_NE(hub, old);
        EXPECT_EQ(eng::Director::getInstance()->getRunningScene()->getName(), "MainScene");
        // A task map shows that the new hub is fully furnished, unlike the one emptied for the
        // pick.
        EXPECT_NE(hub->getTaskMap(), nullptr);
    }
}

// A pick takes every widget off the hub; coins, gold and weapons change later (a chest,
// a purchase) and the hub must not reach the widgets it no longer holds.
TEST_F(PreBattleFlowTest, AHubClearedForAPickTouchesNoneOfItsOldWidgets) {
    learnSecondStyle();
    // The counter must exist beforehand, or its absence after the challenge would prove nothing.
    ASSERT_NE(hub->getCoinText(), nullptr);
    challenge("mapLevel_0006");
    runFrames(2);  // whatever the hub let go of is freed at the frame's end
    // Each accessor has to answer null once its widget is freed; a kept pointer would dangle and
    // be used by the calls further down.
    EXPECT_EQ(hub->getCoinText(), nullptr);
    EXPECT_EQ(hub->getGoldText(), nullptr);
    EXPECT_EQ(hub->getTaskMap(), nullptr);
    EXPECT_EQ(hub->getScrollLayout(), nullptr);
    EXPECT_EQ(hub->getRootNode(), nullptr);
    EXPECT_EQ(hub->getButton("btn_shop"), nullptr);
    // These calls stand for changes that arrive while the pick is up. Each one may make the hub
    // refresh a counter, button or layout it gave away, so reaching the end without a crash is the
    // main result.
    player()->addCoin(1000);
    player()->addGold(5);
    eng::NotificationCenter::getInstance()->postNotification("updataWeapon");
    hub->MapLayerEnterGamescene();
    hub->showRankMenu(true);
    // 90 frames are 1.5 s, long enough for a tick that comes once a second.
    runFrames(90);  // counters and the PvP tick would run now
    EXPECT_NE(onHub<ReadyVSLayer>(), nullptr);
}

}  // namespace
