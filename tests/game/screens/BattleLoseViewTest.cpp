// The defeat view: when the continue is offered, its countdown and timeout, the gold
// price, the upgrade guide for a new player, and the ways out.
#include <string>

#include "ScreenTestSupport.h"
#include "data/SkillBookInfo.h"
#include "engine/ui/Text.h"
#include "gm/Local.h"
#include "screens/BattleLoseView.h"

namespace {

// Builds the defeat view in a test scene and checks it through its child nodes, which are looked
// up by name under the content node's "bg". Tests set the player's record, coins or gold first,
// then create the view, show it where needed and step time with runFrames, at 60 frames to the
// second. No battle runs here, so the view opens with no continue, and the countdown tests call
// offerContinue themselves. Button presses go straight to btnClickAction, with effects checked at
// once or after enough frames for the scene change.
class BattleLoseViewTest : public screentest::ScreenTest {
  protected:
    desktop::DesktopSettings desktopSettings() const override {
        desktop::DesktopSettings settings;
        settings.hasRewardAd = adReady;
        return settings;
    }
    BattleLoseView* makeView() {
        BattleLoseView* view = BattleLoseView::create();
        EXPECT_NE(view, nullptr);
        return view;
    }
    static eng::Node* bg(BattleLoseView* view) { return view->getContentNode()->getChildByName("bg"); }
    static std::string text(eng::Node* parent, const char* name) {
        auto* label = parent ? dynamic_cast<eng::ui::TextBMFont*>(parent->getChildByName(name)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    // True needs all three buttons visible, so a false result means that at least one is hidden.
    static bool waysOutVisible(BattleLoseView* view) {
        return view->getHomeBtn()->isVisible() && view->getUpgradeBtn()->isVisible() &&
               view->getAgainBtn()->isVisible();
    }
    void setGuideSeen(bool seen) { player()->getRecordData()["RD303"] = seen; }

    bool adReady = false;
};

TEST_F(BattleLoseViewTest, WithoutAContinueTheWaysOutStayAndTheContinueButtonsHide) {
    setGuideSeen(true);  // no running battle: the record answers that no continue is possible
    BattleLoseView* view = makeView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContinueBtn(), nullptr);
    EXPECT_FALSE(bg(view)->getChildByName("adBtn")->isVisible());
    EXPECT_FALSE(bg(view)->getChildByName("goldBtn")->isVisible());
    EXPECT_TRUE(waysOutVisible(view));
    EXPECT_EQ(text(view->getHomeBtn(), "txt"), GM::Local::localString("主页"));
    EXPECT_EQ(text(view->getUpgradeBtn(), "txt"), GM::Local::localString("升级功夫"));
    EXPECT_EQ(text(view->getAgainBtn(), "txt"), GM::Local::localString("再来一次"));
    view->show();
    EXPECT_EQ(view->getParent(), scene);
    EXPECT_EQ(view->getLocalZOrder(), BattleLoseView::kZOrder);
}

TEST_F(BattleLoseViewTest, TheUpgradeGuideIsAskedForOnlyWhenDueAfterThePopIn) {
    ASSERT_NE(player()->usingSkillBookInfo, nullptr);
    const int cost = player()->usingSkillBookInfo->getUpgradeCost(-1);
    const struct {
        bool seen;
        int coinsAboveCost;
        int step;
    } cases[] = {{false, 0, 1}, {false, -1, 0}, {true, 10, 0}};
    for (const auto& c : cases) {
        // The cases share one player, and the first leaves the step at 1, so it must be cleared
        // each time.
        player()->forceGuideStep = 0;
        setGuideSeen(c.seen);
        // Emptying the purse first makes the balance exactly the cost plus the offset.
        player()->spendCoin(player()->getCoin());
        player()->addCoin(cost + c.coinsAboveCost);
        BattleLoseView* view = makeView();
        ASSERT_NE(view, nullptr);
        view->show();
        runFrames(12);  // 0.2 s: still popping in
        EXPECT_EQ(player()->forceGuideStep, 0);
        runFrames(18);
        EXPECT_EQ(player()->forceGuideStep, c.step) << c.seen << " " << c.coinsAboveCost;
        view->removeFromParent();
    }
}

TEST_F(BattleLoseViewTest, TheGoldContinueCountsDownAndThenGivesWayToTheWaysOut) {
    BattleLoseView* view = makeView();
    ASSERT_NE(view, nullptr);
    view->show();
    // Swaps the buttons over: the continue appears and the ways out hide until it is used or runs
    // out.
    view->offerContinue(bg(view));
    eng::Node* gold = view->getContinueBtn();
    ASSERT_EQ(gold, bg(view)->getChildByName("goldBtn"));
    EXPECT_FALSE(view->isAdContinue());
    EXPECT_TRUE(gold->isVisible());
    EXPECT_FALSE(view->getHomeBtn()->isVisible());
    EXPECT_EQ(text(gold, "price"), "x " + std::to_string(player()->getContinueGameGoldCost()));
    EXPECT_EQ(text(gold, "time"), "9");
    runFrames(61);
    EXPECT_EQ(text(gold, "time"), "8");
    // Too little gold: the press changes nothing and the countdown runs on.
    player()->spendGold(player()->getGold());
    view->btnClickAction(gold);
    EXPECT_EQ(view->getParent(), scene);
    EXPECT_EQ(view->getContinueBtn(), gold);
    // With the 61 frames before, this makes 541, just past nine seconds, so 9 has run down to 0.
    // The continue is not withdrawn at that moment; it goes within the next 40 frames.
    runFrames(8 * 60);
    EXPECT_EQ(text(gold, "time"), "0");
    EXPECT_FALSE(waysOutVisible(view));
    runFrames(40);
    EXPECT_EQ(view->getContinueBtn(), nullptr);
    EXPECT_EQ(bg(view)->getChildByName("goldBtn"), nullptr);
    EXPECT_TRUE(waysOutVisible(view));
}

TEST_F(BattleLoseViewTest, AReadyAdMakesTheAdButtonTheContinue) {
    adReady = true;
    // desktopSettings copies adReady when it is called, so the flag is set before this call, and
    // both come before the view is created.
    installStandIns(desktopSettings());
    BattleLoseView* view = makeView();
    ASSERT_NE(view, nullptr);
    view->show();
    view->offerContinue(bg(view));
    EXPECT_TRUE(view->isAdContinue());
    EXPECT_EQ(view->getContinueBtn(), bg(view)->getChildByName("adBtn"));
    EXPECT_FALSE(bg(view)->getChildByName("goldBtn")->isVisible());
    EXPECT_EQ(text(view->getContinueBtn(), "time"), "9");
}

TEST_F(BattleLoseViewTest, AGoldContinueThatCannotHappenCostsNothingAndLeavesForTheHub) {
    BattleLoseView* view = makeView();
    ASSERT_NE(view, nullptr);
    view->show();
    view->offerContinue(bg(view));
    // Adds the price and 5 more, so that a shortage of gold cannot be why the continue fails.
    player()->addGold(player()->getContinueGameGoldCost() + 5);
    const int goldBefore = player()->getGold();
    view->btnClickAction(view->getContinueBtn());  // no battle runs: nothing to continue
    EXPECT_EQ(player()->getGold(), goldBefore);
    EXPECT_EQ(view->getParent(), nullptr);
    runFrames(120);
    EXPECT_NE(eng::Director::getInstance()->getRunningScene(), scene);
}

TEST_F(BattleLoseViewTest, HomeLeavesForTheHubThroughTheTransition) {
    BattleLoseView* view = makeView();
    ASSERT_NE(view, nullptr);
    view->show();
    view->btnClickAction(view->getHomeBtn());
    // The view leaves its parent during the press itself, while the scene change is given two
    // seconds of frames.
    EXPECT_EQ(view->getParent(), nullptr);
    runFrames(120);
    EXPECT_NE(eng::Director::getInstance()->getRunningScene(), scene);
}

}  // namespace
