// The level alert: which difficulty it opens on, what the challenge sends, the trial
// form, the guides it starts, closing by a touch, and the level-start handler.
#include <string>

#include "ScreenTestSupport.h"
#include "data/BattleLevelInfo.h"
#include "data/GameItemInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "screens/GuideViewLayer.h"
#include "screens/MainScene.h"
#include "screens/MapLayer.h"
#include "screens/TaskAlertView.h"

namespace {

// Opens the level alert over the hub's task map and works it by taps, touches and direct calls.
// open() ties an alert to the lantern named after its level and collects in sent the ids that the
// alert passes to its callback. Levels come from the player's own record, so a test changes unlock
// flags, rewards or battle mode before it opens the alert, which reads them then. SetUp marks the
// guides as done, and the guide test clears those marks again. The static startLevel is called
// directly, apart from the callback.
class TaskAlertViewTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // While RD302 is false the first alert starts a guide, and while RD308 is false level six
        // shows its hand. Both are set so that the other tests get a plain alert.
        player()->getRecordData()["RD302"] = true;
        player()->getRecordData()["RD308"] = true;
        eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
        runFrames(1);
        hub = MainScene::getCurrent();
        ASSERT_NE(hub, nullptr);
    }
    // This is the record's own object, not a copy, so what a test changes on it shows up in the
    // alert opened afterwards.
    BattleLevelInfo* level(const std::string& id) { return player()->getOneBattleLevelInfo(id); }
    // An alert for the level, shown at its lantern, that records what it sends.
    TaskAlertView* open(const std::string& id) {
        TaskAlertView* alert = TaskAlertView::create(level(id));
        if (!alert) return nullptr;
        eng::Node* lantern = hub->getTaskMap()->getChildByName(id);
        // The lantern and the callback are in place before show, because show can start a guide
        // whose handler sends through that callback.
        alert->setItem(lantern);
        alert->setCallback([this](const std::string& chosen) { sent.push_back(chosen); });
        alert->show(lantern);
        return alert;
    }
    eng::Node* child(TaskAlertView* alert, const char* name) {
        return alert->getRootNode()->getChildByName(name);
    }

    MainScene* hub = nullptr;
    std::vector<std::string> sent;
};

TEST_F(TaskAlertViewTest, ItOpensOnTheHighestUnlockedDifficultyAndSendsThePick) {
    struct Case {
        bool second;
        bool third;
        const char* button;
        const char* id;
    };
    // The plain id is the first difficulty; the others add _2 and _3. The highest unlocked one
    // must be both selected on opening and sent by the challenge.
    const Case cases[] = {{false, false, "btn1", "mapLevel_0001"},
                          {true, false, "btn2", "mapLevel_0001_2"},
                          {true, true, "btn3", "mapLevel_0001_3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Both flags are written in every pass, so nothing carries over from the pass before.
        player()->setBattleMapUnlockValue("mapLevel_0001_2", c.second);
        player()->setBattleMapUnlockValue("mapLevel_0001_3", c.third);
        sent.clear();
        TaskAlertView* alert = open("mapLevel_0001");
        ASSERT_NE(alert, nullptr);
        ASSERT_NE(alert->getSelectedBtn(), nullptr);
        EXPECT_EQ(alert->getSelectedBtn()->getName(), c.button);
        EXPECT_FLOAT_EQ(alert->getScale(), 1.4f);
        EXPECT_EQ(alert->getLocalZOrder(), TaskAlertView::kZOrder);
        ASSERT_NE(alert->getOKBtn(), nullptr);
        EXPECT_TRUE(alert->getOKBtn()->isEnabled());
        tapWidget(alert->getOKBtn());
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], c.id);
        // Removed so that the next pass has a single alert on the hub to tap.
        alert->removeFromParent();
    }
}

TEST_F(TaskAlertViewTest, ALockedDifficultyCanBePickedButNotChallenged) {
    player()->setBattleMapUnlockValue("mapLevel_0001_2", false);
    TaskAlertView* alert = open("mapLevel_0001");
    ASSERT_NE(alert, nullptr);
    alert->selectLevel(child(alert, "btn2"));
    // Picking works on a locked difficulty; only the challenge button is switched off.
    EXPECT_EQ(alert->getDifficulty(), 2);
    EXPECT_FALSE(alert->getOKBtn()->isEnabled());
    alert->selectLevel(child(alert, "btn1"));
    EXPECT_TRUE(alert->getOKBtn()->isEnabled());
    // The first difficulty is numbered 0, not 1, while the second is 2, in line with the id
    // suffixes.
    EXPECT_EQ(alert->getDifficulty(), 0);
}

TEST_F(TaskAlertViewTest, ATrialShowsOnlyItsTitleAndRaisedChallenge) {
    // The trial level is unlocked before the alert opens.
    player()->setBattleMapUnlockValue("mapLevel_0010", true);
    TaskAlertView* alert = open("mapLevel_0010");
    ASSERT_NE(alert, nullptr);
    // In the trial form the getter gives null although the layout has a working okbtn, so the test
    // finds that button by name below.
    EXPECT_EQ(alert->getOKBtn(), nullptr);
    EXPECT_EQ(alert->getSelectedBtn(), nullptr);
    EXPECT_FALSE(child(alert, "btn1")->isVisible());
    EXPECT_FALSE(child(alert, "panel")->isVisible());
    EXPECT_TRUE(child(alert, "title")->isVisible());
    auto* ok = dynamic_cast<eng::ui::Widget*>(child(alert, "okbtn"));
    ASSERT_NE(ok, nullptr);
    tapWidget(ok);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "mapLevel_0010");
}

TEST_F(TaskAlertViewTest, ATouchOutsideTheAlertAndItsLanternClosesIt) {
    TaskAlertView* alert = open("mapLevel_0001");
    ASSERT_NE(alert, nullptr);
    eng::Node* lantern = alert->getItem();
    const eng::Vec2 onLantern = lantern->convertToWorldSpace(eng::Vec2(2, 2));
    dispatcher()->dispatchTouchBegan(4, onLantern);
    dispatcher()->dispatchTouchEnded(4, onLantern);
    // 12 frames are 0.2 s, twice the closing delay, so an alert that had begun to close would be
    // gone by now.
    runFrames(12);
    EXPECT_EQ(alert->getParent(), hub) << "its own lantern keeps it";
    dispatcher()->dispatchTouchBegan(4, eng::Vec2(1, 1));
    dispatcher()->dispatchTouchEnded(4, eng::Vec2(1, 1));
    // The touch only starts the closing; right after it the alert still has its parent.
    EXPECT_EQ(alert->getParent(), hub);
    // Keeps the alert readable after the hub lets go of it.
    alert->retain();
    runFrames(12);
    EXPECT_EQ(alert->getParent(), nullptr) << "gone 0.1 s later";
    alert->release();
}

TEST_F(TaskAlertViewTest, TheFirstAlertGuidesToTheChallengeAndLevelsSixAndSevenShowTheSwitch) {
    // Cleared before open, since showing the alert is what starts the guide.
    player()->getRecordData()["RD302"] = false;
    TaskAlertView* alert = open("mapLevel_0001");
    ASSERT_NE(alert, nullptr);
    GuideViewLayer* guide = nullptr;
    for (eng::Node* node : hub->getChildren())
        if (auto* found = dynamic_cast<GuideViewLayer*>(node)) guide = found;
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->getHandler());
    // Calling the handler stands in for a tap on the guide: it sends the level as the challenge
    // would and sets both record flags.
    guide->getHandler()();
    EXPECT_EQ(sent, std::vector<std::string>{"mapLevel_0001"});
    EXPECT_TRUE(player()->getRecordData()["RD301"].asBool());
    EXPECT_TRUE(player()->getRecordData()["RD302"].asBool());
    alert->removeFromParent();

    player()->getRecordData()["RD308"] = false;
    player()->setBattleMapUnlockValue("mapLevel_0006", true);
    TaskAlertView* six = open("mapLevel_0006");
    ASSERT_NE(six, nullptr);
    ASSERT_NE(six->getGuideHand(), nullptr);
    // The mark is set as soon as the hand appears, not when the guide ends.
    EXPECT_TRUE(player()->getRecordData()["RD308"].asBool());
    // Just over one second in, the guide has switched to the second difficulty; the seven seconds
    // that follow take it to its end.
    runFrames(61);
    EXPECT_EQ(six->getSelectedBtn()->getName(), "btn2");
    runFrames(60 * 7);
    EXPECT_EQ(six->getGuideHand(), nullptr);
    EXPECT_EQ(six->getSelectedBtn()->getName(), "btn1") << "the guide ends on the level itself";
}

TEST_F(TaskAlertViewTest, AnEmptyRewardListShowsTheCoinOfTheDifficulty) {
    // Emptied on the player's level before the alert reads it. The icon then has its full size and
    // no shadow, unlike the spear's 0.7 with one.
    level("mapLevel_0001")->normalWinRewardItems.clear();
    TaskAlertView* alert = open("mapLevel_0001");
    ASSERT_NE(alert, nullptr);
    auto* icon = dynamic_cast<eng::ui::ImageView*>(child(alert, "panel")->getChildByName("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->getScale(), 1.0f);
    EXPECT_FALSE(child(alert, "panel")->getChildByName("shadow")->isVisible());
}

TEST_F(TaskAlertViewTest, ASpearLiesSlantedAtThePanelCornerWithItsShadow) {
    auto* spear = new GameItemInfo("test_spear");
    spear->category = "weapon";
    spear->type = "spear";
    spear->iconFileName = "spear_0001.png";
    level("mapLevel_0001")->normalWinRewardItems = {eng::RefPtr<GameItemInfo>(spear)};
    // The RefPtr in the list holds its own reference, so this gives up the one from new and leaves
    // the list as the owner.
    spear->release();
    TaskAlertView* alert = open("mapLevel_0001");
    ASSERT_NE(alert, nullptr);
    eng::Node* panel = child(alert, "panel");
    auto* icon = dynamic_cast<eng::ui::ImageView*>(panel->getChildByName("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->getRotation(), 70.0f);
    EXPECT_FLOAT_EQ(icon->getScale(), 0.7f);
    // The anchor is the icon's own top right corner, placed at the panel's right edge and 30 below
    // its top.
    EXPECT_EQ(icon->getAnchorPoint(), eng::Vec2(1, 1));
    EXPECT_EQ(icon->getPosition(),
              eng::Vec2(panel->getContentSize().width, panel->getContentSize().height - 30.0f));
    EXPECT_TRUE(panel->getChildByName("shadow")->isVisible());
}

TEST_F(TaskAlertViewTest, ARefusalShowsAsABubbleAtTheLanternAndClosesTheAlert) {
    BattleLevelInfo* first = level("mapLevel_0001");
    first->battleMode = "duel";
    // A duel with nine own fighters is the setting that startLevel refuses here.
    first->selfRoleNum = 9;
    TaskAlertView* alert = open("mapLevel_0001");
    ASSERT_NE(alert, nullptr);
    alert->retain();
    TaskAlertView::startLevel("mapLevel_0001", hub->getTaskMap(), alert->getItem(), alert);
    EXPECT_EQ(alert->getParent(), nullptr);
    alert->release();
    int bubbles = 0;
    for (eng::Node* node : hub->getChildren())
        if (dynamic_cast<TaskAlertView*>(node)) ++bubbles;
    // The bubble is a TaskAlertView too. The first alert has already left the hub, so the one
    // counted here is the bubble.
    EXPECT_EQ(bubbles, 1);
    EXPECT_EQ(player()->curBattleLevelInfo == first, false) << "the level is not made current";

    // A chosen id without a battle level changes nothing.
    TaskAlertView* again = open("mapLevel_0002");
    ASSERT_NE(again, nullptr);
    TaskAlertView::startLevel("mapLevel_0002_9", hub->getTaskMap(), again->getItem(), again);
    // With no level found for the id, the alert stays open, whereas the refusal above closed it.
    EXPECT_EQ(again->getParent(), hub);
}

TEST_F(TaskAlertViewTest, AnAcceptedLevelBecomesCurrentAndStoresTheMapOffset) {
    TaskAlertView* alert = open("mapLevel_0001");
    ASSERT_NE(alert, nullptr);
    TaskAlertView::startLevel("mapLevel_0001", hub->getTaskMap(), alert->getItem(), alert);
    ASSERT_NE(player()->curBattleLevelInfo, nullptr);
    EXPECT_EQ(player()->curBattleLevelInfo->id, "mapLevel_0001");
    // The default is 1, so a key that was not written would read as 1 and fail; only a stored 0
    // passes.
    EXPECT_TRUE(eng::UserDefault::getInstance()->getFloatForKey(MainScene::kMapOffsetKey, 1.0f) == 0.0f);
}

}  // namespace
