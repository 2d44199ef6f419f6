// The hub's PvP mode and its popups: the ranking answer that opens the PvP map and the
// way back, the PvP health panel's tick on the game clock, the challenge alert that takes
// the 500-coin price only for a fight that starts, and the health recovery popup.
#include <string>

#include "ScreenTestSupport.h"
#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "gm/Admob.h"
#include "gm/Local.h"
#include "platform/desktop/AppBridge.h"
#include "screens/LoadingView.h"
#include "screens/MainScene.h"
#include "screens/PKAlert.h"
#include "screens/PvPRecoverHPView.h"
#include "screens/PvpHealth.h"
#include "screens/RankLayer.h"

namespace {

// Each test opens a hub, feeds it ranking answers, health deficits or server replies as text and
// values, and checks the widgets and player data that result. Time has two sources: runFrames
// drives animations and the once-a-second refreshes, while advanceWallClock moves the clock from
// which health is worked out. Health therefore changes on screen after both have moved. PvP mode
// lives in the static MainScene::m_rankScene, which outlasts any hub, so the fixture clears it
// before and after each test.
class PvpPopupsTest : public screentest::ScreenTest {
  protected:
    desktop::DesktopSettings desktopSettings() const override {
        desktop::DesktopSettings settings;
        settings.hasRewardAd = adReady;
        return settings;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        // The flag is cleared before the hub is opened; left on by an earlier test, it would make
        // the new hub ask for the ranking straight away.
        MainScene::m_rankScene = false;
        player()->getRecordData()["RD301"] = true;
        openHub();
    }
    void TearDown() override {
        MainScene::m_rankScene = false;
        ScreenTest::TearDown();
    }
    void openHub() {
        eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
        // One frame lets the replacement happen before the current hub is read. Earlier hub
        // pointers are stale from then on.
        runFrames(1);
        hub = MainScene::getCurrent();
        ASSERT_NE(hub, nullptr);
    }
    // Builds the smallest accepted answer: code 1, the player's rank and one opponent. The
    // opponent's uuid becomes the name of its button on the map, and its 1000 coins are the stake
    // from which the 400 reward in the challenge test comes.
    std::string rankingAnswer() {
        Json::Value answer(Json::objectValue);
        answer["code"] = 1;
        answer["rank"] = 12;
        Json::Value rival(Json::objectValue);
        rival["uuid"] = "rival";
        rival["kungfu_id"] = "whole_book_0002";
        rival["coin"] = 1000;
        rival["lostcoin"] = 0;
        answer["data"].append(rival);
        return Json::FastWriter().write(answer);
    }
    RankLayer* showRanking() {
        hub->receiveRankingList(rankingAnswer());
        // The cast yields null when no map was opened, which the callers assert on.
        return dynamic_cast<RankLayer*>(hub->getRankView());
    }
    bool shown(const char* button) {
        for (eng::ui::Button* b : hub->getButtons())
            if (b->getName() == button) return b->isVisible();
        // A missing button is reported apart from a hidden one, since both return false. The
        // failure is not fatal, so the remaining checks still run.
        ADD_FAILURE() << "no button " << button;
        return false;
    }
    template <class View>
    View* onHub() {
        for (eng::Node* child : hub->getChildren())
            if (auto* view = dynamic_cast<View*>(child)) return view;
        return nullptr;
    }
    // PvP health `seconds` short of full on the game clock.
    void hurt(std::int64_t seconds) {
        // Health is kept as the moment at which it will be full, and updatePkStatusData works out
        // the current value from the time left. Setting pkHp directly would not give the countdown
        // anything to run on.
        player()->pkFullHpTime = gm()->getCurrentTime() + seconds;
        player()->updatePkStatusData();
    }
    // Seconds from empty to full at 0.25 points a second: a maximum of 100 points would take 400
    // s. Tests cap their deficits with this, so they stay within what the health can lose.
    std::int64_t pkMaxSeconds() const { return static_cast<std::int64_t>(player_pkMax() / 0.25f); }
    float player_pkMax() const { return GM::GameManager::sharedManager()->m_pPlayerInfo->pkMaxHp; }
    static std::string text(eng::Node* label) {
        auto* bm = dynamic_cast<eng::ui::TextBMFont*>(label);
        return bm ? bm->getString() : "<none>";
    }

    MainScene* hub = nullptr;
    bool adReady = false;
};

TEST_F(PvpPopupsTest, ARankingAnswerOpensThePvPMapAndBackRestoresTheMenu) {
    hub->enterRankMode();
    EXPECT_NE(LoadingView::getShown(), nullptr);
    // One text is no JSON, one is an object with a failing code and one is valid JSON of the wrong
    // shape. Each must take the loading view down and leave the normal menu in place.
    for (const char* bad : {"not json", R"({"code": 0, "data": []})", R"([1, 2])"}) {
        hub->receiveRankingList(bad);
        EXPECT_EQ(LoadingView::getShown(), nullptr) << bad;
        EXPECT_FALSE(MainScene::m_rankScene);
        EXPECT_TRUE(hub->getScrollLayout()->isVisible());
        EXPECT_TRUE(shown("btn_shop"));
    }
    // The same hub now gets a good answer, so the refused ones are also shown to have left it
    // usable.
    RankLayer* map = showRanking();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(MainScene::m_rankScene);
    EXPECT_EQ(player()->pvpRank, 12);
    EXPECT_EQ(map->getParent()->getParent(), hub->getRankLayout()) << "inside the viewport's container";
    EXPECT_TRUE(hub->getRankLayout()->isVisible());
    EXPECT_FALSE(hub->getScrollLayout()->isVisible());
    for (const char* menu : {"btn_shop", "btn_kungfu", "btn_setting", "btn_banner"})
        EXPECT_FALSE(shown(menu)) << menu;
    EXPECT_TRUE(shown("btn_back"));
    EXPECT_TRUE(shown("btn_msg"));
    EXPECT_TRUE(hub->getPvPHPNode()->isVisible());

    // The back button is sent through the menu callback, and the checks mirror those above: what
    // was hidden returns and what PvP mode showed is hidden.
    hub->menuCallback(hub->getButton("btn_back"));
    runFrames(5);
    EXPECT_FALSE(MainScene::m_rankScene);
    EXPECT_FALSE(hub->getRankLayout()->isVisible());
    EXPECT_TRUE(hub->getScrollLayout()->isVisible());
    for (const char* menu : {"btn_shop", "btn_kungfu", "btn_setting", "btn_banner"})
        EXPECT_TRUE(shown(menu)) << menu;
    EXPECT_FALSE(shown("btn_back"));
    EXPECT_FALSE(hub->getPvPHPNode()->isVisible());
}

TEST_F(PvpPopupsTest, TheMessageButtonAsksTheMapForItsMessages) {
    ASSERT_NE(showRanking(), nullptr);
    // No loading view may be left from the ranking, or the one found after the press could not be
    // put down to the message request.
    ASSERT_EQ(LoadingView::getShown(), nullptr);
    hub->menuCallback(hub->getButton("btn_msg"));
    runFrames(5);
    EXPECT_NE(LoadingView::getShown(), nullptr) << "waiting for the message list";
}

TEST_F(PvpPopupsTest, AHubBackFromAPvPBattleAsksForTheRankingAgain) {
    showRanking();
    ASSERT_TRUE(MainScene::m_rankScene);
    // The static flag is still set when the new hub is built, and that makes it send the ranking
    // request. Checking the parent shows that the loading view belongs to this hub and not to the
    // replaced one.
    openHub();
    ASSERT_NE(LoadingView::getShown(), nullptr);
    EXPECT_EQ(LoadingView::getShown()->getParent(), hub);
}

TEST_F(PvpPopupsTest, TheHealthPanelTicksOnTheGameClock) {
    // Percentages are rounded to the nearest whole, so 99.6 already reads as 100%. Minutes are not
    // turned into hours: 3725 s are 62 x 60 + 5, hence 62:05.
    EXPECT_EQ(pvp::percentText(45.4f), "45%");
    EXPECT_EQ(pvp::percentText(99.6f), "100%");
    EXPECT_EQ(pvp::minutesText(3725), "62:05");
    ASSERT_GT(player()->pkMaxHp, 0.0f);
    // Half the full recovery time is the upper bound, so the bar stands clearly between empty and
    // full even if the maximum is small.
    const std::int64_t deficit = std::min<std::int64_t>(3725, pkMaxSeconds() / 2);
    hurt(deficit);
    // The hub is opened again after the health was lowered, so the panel's first values can be
    // checked before any tick.
    openHub();
    eng::ui::TextBMFont* time = hub->getPvPTimeTxt();
    eng::ui::Widget* add = hub->getPvPAddHPBtn();
    ASSERT_NE(time, nullptr);
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isVisible());
    const float percent = pvp::healthPercent(*player());
    EXPECT_LT(percent, 100.0f);
    EXPECT_EQ(text(hub->getPvPHPTxt()), pvp::percentText(percent));
    EXPECT_FLOAT_EQ(hub->getPvPHPBar()->getPercent(), percent);
    // 62 frames are just over a second, enough for one tick. The text still shows the whole
    // deficit, because running frames does not move the wall clock.
    runFrames(62);
    EXPECT_EQ(text(time), pvp::minutesText(deficit));
    EXPECT_TRUE(time->isVisible());

    // The clock reaches the moment of full health, but the panel learns of it at its next tick, so
    // another second of frames is needed.
    advanceWallClock(deficit);
    runFrames(60);
    EXPECT_EQ(text(hub->getPvPHPTxt()), "100%");
    EXPECT_FALSE(time->isVisible());
    EXPECT_FALSE(add->isVisible());
}

TEST_F(PvpPopupsTest, TheAddButtonOpensTheRecoveryPopupOnTheHub) {
    // The add button is shown while health is missing, so some has to be taken away before the hub
    // is built.
    hurt(100);
    openHub();
    hub->showRankMenu(true);
    tapWidget(hub->getPvPAddHPBtn());
    PvPRecoverHPView* popup = onHub<PvPRecoverHPView>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), MainScene::kPopupZOrder);
    EXPECT_TRUE(popup->isRecoverMode());
}

TEST_F(PvpPopupsTest, TheChallengeAlertShowsTheRewardAndNeedsThePrice) {
    struct Case {
        std::int64_t stake;
        std::int64_t reward;
    };
    // The reward is two fifths of the stake with the fraction dropped: 999 gives 399.6 and so 399.
    // A stake of 0 is accepted and pays nothing.
    for (const Case& c : {Case{1000, 400}, Case{999, 399}, Case{0, 0}}) {
        PKAlert* alert = PKAlert::create("whole_book_0002", c.stake);
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->getReward(), c.reward);
        EXPECT_EQ(text(alert->getChildren().at(0)->getChildByName("reward")), std::to_string(c.reward));
    }
    // The price is inclusive: 499 coins leave the button disabled and exactly 500 enable it. The
    // coins are set before the alert is created, since the button's state is checked right after.
    for (const auto& [coins, enabled] : {std::pair<int, bool>{499, false}, {500, true}}) {
        player()->coin = coins;
        PKAlert* alert = PKAlert::create("whole_book_0002", 100);
        EXPECT_EQ(alert->getOkButton()->isEnabled(), enabled) << coins;
    }
    // The plate behind the name keeps its width of 59, while its height depends on the book.
    for (const auto& [book, height] :
         {std::pair<const char*, float>{"whole_book_0001", 145}, {"whole_book_0003", 105}}) {
        PKAlert* alert = PKAlert::create(book, 100);
        EXPECT_EQ(alert->getChildren().at(0)->getChildByName("namebg")->getContentSize(),
                  eng::Size(59, height));
    }
    // The opponent is 100 square and placed at (900, y - 50), so its middle is (950, y). The alert
    // takes that middle but keeps its height between 350 and 1200: 100 is raised to 350, 1400 is
    // lowered to 1200 and 700 stays.
    for (const auto& [y, placed] : {std::pair<float, float>{100, 350}, {1400, 1200}, {700, 700}}) {
        eng::Node* opponent = eng::Node::create();
        opponent->setContentSize(eng::Size(100, 100));
        opponent->setPosition(900, y - 50);
        hub->addChild(opponent);
        PKAlert* alert = PKAlert::create("whole_book_0002", 100);
        alert->show(opponent, nullptr);
        EXPECT_EQ(alert->getParent(), hub);
        EXPECT_FLOAT_EQ(alert->getPositionY(), placed);
        EXPECT_FLOAT_EQ(alert->getPositionX(), 950);
        // Each alert is taken off before the next case so that they do not pile up on the hub.
        alert->removeFromParent();
    }
}

TEST_F(PvpPopupsTest, ATouchOutsideTheAlertClosesItAndStillReachesTheMap) {
    RankLayer* map = showRanking();
    ASSERT_NE(map, nullptr);
    auto* rival = dynamic_cast<eng::ui::Button*>(map->getRootNode()->getChildByName("rival"));
    ASSERT_NE(rival, nullptr);
    map->clickRankPayer(rival);
    PKAlert* alert = onHub<PKAlert>();
    ASSERT_NE(alert, nullptr);
    // The message page serves as a probe: the map hides it on a touch, so its state tells whether
    // the touch got past the alert.
    map->getMsgPage()->setVisible(true);
    // Far from the alert, on the map picture.
    const eng::Vec2 far = map->getRootNode()->getChildByName("bg")->convertToWorldSpace(eng::Vec2(10, 10));
    // Began and ended go through the dispatcher with the same touch id, as a real finger would, so
    // the order of the listeners is tested too.
    dispatcher()->dispatchTouchBegan(5, far);
    dispatcher()->dispatchTouchEnded(5, far);
    EXPECT_FALSE(map->getMsgPage()->isVisible()) << "the map had the touch too";
    // The alert is still attached right after the touch and leaves within the next eight frames,
    // about 0.13 s.
    EXPECT_EQ(alert->getParent(), hub);
    runFrames(8);
    EXPECT_EQ(onHub<PKAlert>(), nullptr);
}

// A finger on an opponent of the map, through the touch dispatch, opens its challenge.
TEST_F(PvpPopupsTest, AFingerOnAShownOpponentOpensItsChallenge) {
    Json::Value answer(Json::objectValue);
    answer["code"] = 1;
    answer["rank"] = 40;
    // Fifteen opponents are named rival0 to rival14, and the last one is tapped. Unlike the direct
    // clickRankPayer call in other tests, this needs the button to be reachable where it is drawn.
    for (int i = 0; i < 15; ++i) {
        Json::Value entry(Json::objectValue);
        entry["uuid"] = "rival" + std::to_string(i);
        entry["kungfu_id"] = "whole_book_0002";
        entry["coin"] = 1000;
        answer["data"].append(entry);
    }
    hub->receiveRankingList(Json::FastWriter().write(answer));
    auto* map = dynamic_cast<RankLayer*>(hub->getRankView());
    ASSERT_NE(map, nullptr);
    tapWidget(dynamic_cast<eng::ui::Widget*>(map->getRootNode()->getChildByName("rival14")));
    EXPECT_NE(onHub<PKAlert>(), nullptr);
}

// The price is taken when the server starts the fight. An answer that carries no opponent
// starts nothing and costs nothing.
TEST_F(PvpPopupsTest, AcceptingAChallengeTakesThePriceOnlyForAFightThatStarts) {
    // 2000 coins cover the price with a remainder, so a charge shows as exactly 1500.
    player()->coin = 2000;
    RankLayer* map = showRanking();
    ASSERT_NE(map, nullptr);
    map->clickRankPayer(map->getRootNode()->getChildByName("rival"));
    PKAlert* alert = onHub<PKAlert>();
    ASSERT_NE(alert, nullptr);
    tapWidget(alert->getOkButton());
    EXPECT_EQ(onHub<PKAlert>(), nullptr);
    // Accepting closes the alert and stores the reward and the opponent at once, but the coins
    // stay untouched until the answer comes.
    EXPECT_EQ(player()->pkCoinReward, 400);
    EXPECT_EQ(player()->pkOpponentId, "rival");
    ASSERT_NE(LoadingView::getShown(), nullptr) << "waiting for the server";

    // The level pointer is remembered because a refused answer must leave the current level alone
    // as well as the coins.
    BattleLevelInfo* before = player()->curBattleLevelInfo;
    for (const char* error : {"", R"({"code": -3, "msg": "busy"})", "<html>502</html>"}) {
        player()->receiveResponseOfStartPkRequest(error);
        EXPECT_EQ(player()->coin, 2000) << error;
        EXPECT_EQ(player()->curBattleLevelInfo, before);
    }
    // 40 frames are more than a slide-in takes, so a battle started by one of the refused answers
    // would have replaced the hub by now.
    runFrames(40);
    EXPECT_EQ(MainScene::getCurrent(), hub) << "still on the hub";

    // A generated robot serves as the opponent in the server's answer, which gives the complete
    // data a fight needs.
    Json::Value robot = player()->generateRobotInfo();
    LoadingView::dismiss();
    player()->receiveResponseOfStartPkRequest(gm()->getStringWithJsonData(robot));
    // 2000 - 500: the price is taken once, after three refused answers and one accepted.
    EXPECT_EQ(player()->coin, 1500);
    ASSERT_NE(player()->curBattleLevelInfo, nullptr);
    EXPECT_EQ(player()->curBattleLevelInfo->id, "pkLevel_0001");
    runFrames(40);
    GameScene* battle = nullptr;
    for (eng::Node* child : eng::Director::getInstance()->getRunningScene()->getChildren())
        if (auto* scene = dynamic_cast<GameScene*>(child)) battle = scene;
    ASSERT_NE(battle, nullptr) << "the PvP battle has slid in";
}

TEST_F(PvpPopupsTest, TheRecoveryPopupFollowsTheClockAndClosesWhenFull) {
    // The deficit is at most 40 s and is capped by the full recovery time, so the remaining time
    // shown equals the one that was set.
    const std::int64_t deficit = std::min<std::int64_t>(40, pkMaxSeconds());
    hurt(deficit);
    PvPRecoverHPView* popup = PvPRecoverHPView::create(true);
    ASSERT_NE(popup, nullptr);
    hub->addChild(popup, MainScene::kPopupZOrder);
    EXPECT_EQ(popup->getValueLab()->getString(), pvp::percentText(pvp::healthPercent(*player())));
    EXPECT_EQ(popup->getDesLab()->getString(),
              GM::Local::localString("恢复时间") + gm()->getTimeString(deficit, true));
    EXPECT_FALSE(popup->getButton("rightbtn")->isEnabled()) << "no ad ready";
    // Ten seconds pass on the clock, then one refresh runs within 62 frames. The text must drop by
    // the ten seconds and not by the single second of frames.
    advanceWallClock(10);
    runFrames(62);
    EXPECT_EQ(popup->getDesLab()->getString(),
              GM::Local::localString("恢复时间") + gm()->getTimeString(deficit - 10, true));
    EXPECT_EQ(popup->getParent(), hub);
    // With the earlier ten seconds this goes past the moment of full health, so the refresh finds
    // nothing left to recover and closes the popup.
    advanceWallClock(deficit);
    runFrames(60);
    EXPECT_EQ(onHub<PvPRecoverHPView>(), nullptr) << "full: gone at the next refresh";

    // Full already at opening: gone 1 s later.
    popup = PvPRecoverHPView::create(true);
    hub->addChild(popup, MainScene::kPopupZOrder);
    // 55 frames are 0.92 s and ten more make 1.08 s, on either side of the first refresh.
    runFrames(55);
    EXPECT_NE(onHub<PvPRecoverHPView>(), nullptr);
    runFrames(10);
    EXPECT_EQ(onHub<PvPRecoverHPView>(), nullptr);
}

TEST_F(PvpPopupsTest, GoldRecoversOnlyWithGoldAndAWatchedAdRecoversWithoutIt) {
    hurt(100);
    player()->gold = 0;
    PvPRecoverHPView* popup = PvPRecoverHPView::create(true);
    hub->addChild(popup, MainScene::kPopupZOrder);
    // Without gold the press changes nothing and the popup stays open, so the player can still use
    // another way.
    popup->buttonClicked(popup->getButton("leftbtn"));
    EXPECT_EQ(player()->gold, 0);
    EXPECT_LT(player()->pkHp, player()->pkMaxHp);
    EXPECT_EQ(popup->getParent(), hub);

    player()->gold = 3;
    eng::AudioEngine::clearCallLog();
    popup->buttonClicked(popup->getButton("leftbtn"));
    // One gold is the price, whatever the amount of health missing. The popup closes as soon as
    // the health is full.
    EXPECT_EQ(player()->gold, 2);
    EXPECT_EQ(playCount("Golds.wav"), 1);
    EXPECT_FLOAT_EQ(player()->pkHp, player()->pkMaxHp);
    EXPECT_EQ(onHub<PvPRecoverHPView>(), nullptr);

    adReady = true;
    // The ad state is taken from the settings when they are installed, so the changed flag is put
    // in place before the popup that enables its button by it.
    installStandIns(desktopSettings());
    // The gold has just filled the health, so it is lowered again to give the ad something to
    // restore.
    hurt(100);
    popup = PvPRecoverHPView::create(true);
    hub->addChild(popup, MainScene::kPopupZOrder);
    ASSERT_TRUE(popup->getButton("rightbtn")->isEnabled());
    int handled = 0;
    popup->setCallbackHandler([&handled] { ++handled; });
    eng::AudioEngine::clearCallLog();
    popup->buttonClicked(popup->getButton("rightbtn"));
    // The ad's outcome can come from another thread. Joining waits for it, and the frames after
    // that let the main loop deliver it to the popup before the checks.
    desktop::AppBridge::joinReportThreads();
    runFrames(3);
    EXPECT_FLOAT_EQ(player()->pkHp, player()->pkMaxHp);
    // Gold stays at 2 and its sound is silent, which separates this path from the paid one
    // although both end with full health.
    EXPECT_EQ(player()->gold, 2);
    EXPECT_EQ(playCount("Golds.wav"), 0);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(onHub<PvPRecoverHPView>(), nullptr);
}

}  // namespace
