// The victory view: what a win grants, the strip of reward cards and its slide-in, the
// showcases that pop one after the other, and doubling the coins for a watched ad.
#include <string>

#include "ScreenTestSupport.h"
#include "engine/input/EventDispatcher.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "gm/Admob.h"
#include "platform/desktop/AppBridge.h"
#include "screens/BattleWinView.h"

namespace {

constexpr std::array<float, 3> kNoColour{0, 0, 0};

class BattleWinViewTest : public screentest::ScreenTest {
  protected:
    desktop::DesktopSettings desktopSettings() const override {
        desktop::DesktopSettings settings;
        settings.hasRewardAd = adReady;
        return settings;
    }
    BattleWinView* makeView() {
        BattleWinView* view = BattleWinView::create();
        EXPECT_NE(view, nullptr);
        return view;
    }
    static eng::ui::ScrollView* strip(BattleWinView* view) {
        return dynamic_cast<eng::ui::ScrollView*>(view->getRewardBG()->getChildByName("scroll"));
    }
    static std::vector<eng::Node*> cards(BattleWinView* view) {
        std::vector<eng::Node*> result;
        for (eng::Node* child : strip(view)->getInnerContainer()->getChildren())
            result.push_back(child);
        return result;
    }
    static std::string adText(BattleWinView* view) {
        auto* txt = dynamic_cast<eng::ui::TextBMFont*>(view->getAdBtn()->getChildByName("txt"));
        return txt ? txt->getString() : "<none>";
    }
    void touchAt(const eng::Vec2& at) {
        dispatcher()->dispatchTouchBegan(3, at);
        dispatcher()->dispatchTouchEnded(3, at);
    }

    bool adReady = false;
};

TEST_F(BattleWinViewTest, CoinsAndExperienceMakeTwoCardsAndAreGranted) {
    const int coinsBefore = player()->getCoin();
    BattleWinView* view = makeView();
    ASSERT_NE(view, nullptr);
    view->getReward(0, 100, 50, "", "", "", kNoColour);
    view->show();
    runFrames(120);
    const std::vector<eng::Node*> strip_ = cards(view);
    ASSERT_EQ(strip_.size(), 2u);
    EXPECT_FLOAT_EQ(strip_[0]->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(strip_[1]->getPositionX(), 357.0f);
    EXPECT_FLOAT_EQ(strip(view)->getInnerContainerSize().width, 588.0f);
    EXPECT_EQ(view->getCoinLab()->getString(), "100");
    EXPECT_EQ(adText(view), "200");
    EXPECT_EQ(player()->getCoin(), coinsBefore + 100);
    // Fewer than five cards never finish a slide-in that switches inertia on.
    EXPECT_FALSE(strip(view)->isInertiaScrollEnabled());
    EXPECT_EQ(scene->getChildByName("winView"), view);
    // Without a ready ad the button stays hidden and the close button is centred.
    EXPECT_FALSE(view->getAdBtn()->isVisible());
    EXPECT_FLOAT_EQ(view->getCloseBtn()->getPositionX(),
                    view->getContentNode()->getContentSize().width * 0.5f);
}

TEST_F(BattleWinViewTest, SixCardsSlideInOrderAndTheSixthIsPlacedAtOnce) {
    BattleWinView* view = makeView();
    ASSERT_NE(view, nullptr);
    view->getReward(2, 30, 10, "1_body", "item_skill_book_boxing", "item_dao_0001", kNoColour);
    view->show();
    std::vector<eng::Node*> all = cards(view);
    ASSERT_EQ(all.size(), 6u);
    EXPECT_FLOAT_EQ(all[5]->getPositionX(), 1785.0f);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(all[i]->getPositionX(), -200.0f) << i;
    runFrames(60);  // 1 s: the fourth has arrived, the fifth (0.8 + 0.3 s) has not
    EXPECT_FLOAT_EQ(all[3]->getPositionX(), 3 * 357.0f);
    EXPECT_LT(all[4]->getPositionX(), 4 * 357.0f);
    EXPECT_FALSE(strip(view)->isInertiaScrollEnabled());
    runFrames(12);
    EXPECT_FLOAT_EQ(all[4]->getPositionX(), 4 * 357.0f);
    EXPECT_TRUE(strip(view)->isInertiaScrollEnabled());
    EXPECT_TRUE(view->getCloseBtn()->isVisible());
    // The book was granted by the view; the common dao makes no showcase.
    EXPECT_NE(player()->getOneSkillBookWithConstId("whole_book_0004"), nullptr);
}

TEST_F(BattleWinViewTest, RareWeaponsAreThoseNumberedFiveAndUp) {
    const struct {
        const char* icon;
        bool rare;
    } cases[] = {{"dao_0004.png", false},    {"dao_0005.png", true}, {"spear_0012.png", true},
                 {"gloves_0001.png", false}, {"x.png", false},       {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(BattleWinView::isRareWeaponIcon(c.icon), c.rare) << c.icon;
}

TEST_F(BattleWinViewTest, ShowcasesPopInTurnAndATapDuringThePopChangesNothing) {
    BattleWinView* view = makeView();
    ASSERT_NE(view, nullptr);
    view->getReward(0, 0, 0, "", "item_skill_book_boxing", "item_dao_0005", kNoColour);
    view->show();
    ASSERT_EQ(view->pendingShowcases(), 2u);
    runFrames(20);  // 0.33 s: the first pop has started
    touchAt(eng::Vec2(5, 5));
    runFrames(30);
    EXPECT_EQ(view->pendingShowcases(), 2u);
    touchAt(eng::Vec2(5, 5));  // the pop has ended: this one dismisses it
    EXPECT_EQ(view->pendingShowcases(), 1u);
    runFrames(60);
    touchAt(eng::Vec2(5, 5));
    EXPECT_EQ(view->pendingShowcases(), 0u);
    runFrames(10);
    touchAt(eng::Vec2(5, 5));  // nothing left: no fault
}

TEST_F(BattleWinViewTest, AWatchedAdDoublesTheCoinsOnce) {
    adReady = true;
    installStandIns(desktopSettings());
    const int coinsBefore = player()->getCoin();
    BattleWinView* view = makeView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isAdReady());
    view->getReward(0, 120, 0, "", "", "", kNoColour);
    view->show();
    runFrames(30);
    view->btnClickAction(view->getAdBtn());
    desktop::AppBridge::joinReportThreads();
    runFrames(120);
    EXPECT_EQ(player()->getCoin(), coinsBefore + 240);
    EXPECT_FALSE(view->getAdBtn()->isVisible());
    EXPECT_EQ(view->getCoinLab()->getString(), "240");
    EXPECT_FLOAT_EQ(view->getCloseBtn()->getPositionX(), 1024.0f);
}

TEST_F(BattleWinViewTest, AnAdClosedEarlyGrantsNothing) {
    adReady = true;
    installStandIns(desktopSettings());
    desktop::AppBridge::setRewardAdOutcome("closed");
    const int coinsBefore = player()->getCoin();
    BattleWinView* view = makeView();
    ASSERT_NE(view, nullptr);
    view->getReward(0, 120, 0, "", "", "", kNoColour);
    view->show();
    view->btnClickAction(view->getAdBtn());
    desktop::AppBridge::joinReportThreads();
    runFrames(60);
    EXPECT_EQ(player()->getCoin(), coinsBefore + 120);
    EXPECT_EQ(view->getCoinLab()->getString(), "120");
}

TEST_F(BattleWinViewTest, CloseLeavesForTheHub) {
    BattleWinView* view = makeView();
    ASSERT_NE(view, nullptr);
    view->getReward(0, 10, 0, "", "", "", kNoColour);
    view->show();
    view->btnClickAction(view->getCloseBtn());
    EXPECT_EQ(scene->getChildByName("winView"), nullptr);
    runFrames(120);
    EXPECT_NE(eng::Director::getInstance()->getRunningScene(), scene);
}

TEST_F(BattleWinViewTest, ALevelUpHoldsTheShowcasesUntilItsViewCloses) {
    BattleWinView* view = makeView();
    ASSERT_NE(view, nullptr);
    const int levelBefore = player()->getLevel();
    view->getReward(0, 0, 100000, "", "item_skill_book_boxing", "", kNoColour);
    ASSERT_GT(player()->getLevel(), levelBefore);
    EXPECT_TRUE(view->isLevelUp());
    view->show();
    EXPECT_FALSE(view->isVisible());
    runFrames(60);
    eng::Node* showcase = nullptr;
    for (eng::Node* child : view->getChildren())
        if (child->getContentSize().width == 200.0f && child->getContentSize().height == 200.0f)
            showcase = child;
    ASSERT_NE(showcase, nullptr);
    EXPECT_FLOAT_EQ(showcase->getScale(), 0.0f);
    eng::NotificationCenter::getInstance()->postNotification("_hidelevelup_", nullptr);
    EXPECT_TRUE(view->isVisible());
    runFrames(60);
    EXPECT_FLOAT_EQ(showcase->getScale(), 1.0f);
}

TEST_F(BattleWinViewTest, AWinWithoutRewardsShowsAnEmptyStrip) {
    BattleWinView* view = makeView();
    ASSERT_NE(view, nullptr);
    view->getReward(0, 0, 0, "", "", "", kNoColour);
    view->show();
    runFrames(10);
    EXPECT_TRUE(cards(view).empty());
}

}  // namespace
