// The learn and upgrade popups: what they show for each state of a style, the price and
// time of the job, what OK and close do, and finishing at once for gold.
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "data/SkillBookInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "gm/Local.h"
#include "menus/KungfuSubpageView.h"

namespace {

using eng::ui::Button;
using eng::ui::TextBMFont;

// Stands in for the screen behind the popup and keeps the order of its callbacks. The two finish
// callbacks also finish the book; the others just record, so state changes seen after "learned" or
// "upgrade" were made by the popup itself.
struct Recorder final : KungfuDelegate {
    std::vector<std::string> calls;
    void KungfuPopViewGotoShopView() override { calls.push_back("shop"); }
    void KungfuViewLeaved() override { calls.push_back("leave"); }
    void KungfuDidLearned(SkillBookInfo*) override { calls.push_back("learned"); }
    void KungfuDidUpgradeLevel(SkillBookInfo*) override { calls.push_back("upgrade"); }
    void KungfuLearnedDidFinished(SkillBookInfo* book) override {
        calls.push_back("learnFinished");
        // Tests expect the book to be Learned once the popup has reported the finish, and this
        // call does that on the delegate's side.
        book->finishLearning();
    }
    void KungfuUpgradeDidFinished(SkillBookInfo* book) override {
        calls.push_back("upgradeFinished");
        book->finishUpgrading();
    }
    void KungfuPopViewClosed() override { calls.push_back("closed"); }
};

class KungfuPopupTest : public menutest::MenuTest {
  protected:
    // Empties the purse, so that a test's balance is exactly what it adds and a price can be
    // checked to the last coin.
    void SetUp() override {
        MenuTest::SetUp();
        book = player()->usingSkillBookInfo;
        ASSERT_NE(book, nullptr);
        player()->spendCoin(player()->getCoin());
        player()->spendGold(player()->getGold());
    }
    template <class View>
    View* show(View* view) {
        EXPECT_NE(view, nullptr);
        // The recorder is attached before the popup enters the scene, so no callback from then on
        // is lost.
        view->setDelegate(&recorder);
        scene->addChild(view);
        return view;
    }
    std::string text(KungfuSubpageView* view, const char* name) {
        auto* label = dynamic_cast<TextBMFont*>(eng::ui::seekWidgetByName(view->getLayoutRoot(), name));
        // A missing label gives a text that no test expects, so the comparison fails instead of
        // the test crashing.
        return label ? label->getString() : "<missing>";
    }
    std::string okText(KungfuSubpageView* view, const char* name) {
        return dynamic_cast<TextBMFont*>(view->getOKBtn()->getChildByName(name))->getString();
    }
    std::string coinText(KungfuSubpageView* view) {
        return dynamic_cast<TextBMFont*>(view->getCoinView()->getChildByName("coin"))->getString();
    }
    std::int64_t now() { return gm()->getCurrentTime(); }

    SkillBookInfo* book = nullptr;
    Recorder recorder;
};

TEST_F(KungfuPopupTest, TimesAndGoldPricesFollowTheClock) {
    EXPECT_EQ(KungfuSubpageView::timeText(59), "00:59");
    EXPECT_EQ(KungfuSubpageView::timeText(3599), "59:59");
    EXPECT_EQ(KungfuSubpageView::timeText(7200), "02:00:00");
    // Hours appear from 3600 seconds on and do not roll over into days: 90061 = 25 * 3600 + 61.
    EXPECT_EQ(KungfuSubpageView::timeText(90061), "25:01:01");
    EXPECT_EQ(KungfuSubpageView::goldForSeconds(59), 1);
    // The price is one gold for each hour begun, so exactly 3600 seconds cost 1 and one second
    // more costs 2.
    EXPECT_EQ(KungfuSubpageView::goldForSeconds(3600), 1);
    EXPECT_EQ(KungfuSubpageView::goldForSeconds(3601), 2);
    EXPECT_EQ(KungfuSubpageView::goldForSeconds(0), 0);
    EXPECT_EQ(KungfuSubpageView::goldForSeconds(-30), 0) << "never a price below 0";
}

TEST_F(KungfuPopupTest, ATopLevelStyleShowsItsValuesAndNoJob) {
    // Level 9 is the top, so there is no upgrade to offer and both the OK button and the price are
    // hidden.
    book->curLevel = 9;
    KungfuUpgradeView* view = show(KungfuUpgradeView::create(book));
    // The values agree with the learn popup's 100 and 50 at level 1 after eight steps: 100 + 8 *
    // 25 = 300 and 50 + 8 * 20 = 210.
    EXPECT_EQ(text(view, "atkTxt"), "300");
    EXPECT_EQ(text(view, "defTxt"), "210");
    EXPECT_EQ(text(view, "levTxt"), "9");
    EXPECT_EQ(text(view, "atkTxtVar"), "+25");
    EXPECT_EQ(text(view, "defTxtVar"), "+20");
    EXPECT_EQ(text(view, "atkLab"), GM::Local::localString("攻击:"));
    ASSERT_NE(view->getOKBtn(), nullptr);
    EXPECT_FALSE(view->getOKBtn()->isVisible());
    EXPECT_FALSE(view->getCoinView()->isVisible());
    ASSERT_NE(view->getStageView(), nullptr);
    EXPECT_EQ(view->getStageView()->getName(), "stage");
    const eng::Vector<eng::Node*>& pictures = view->getStageView()->getChildren();
    // The picture may be absent, in which case its placement is not checked. When present, it is
    // the last child of the stage.
    if (!pictures.empty()) {
        // Only the picture codes "boxing", "sl", "yc" and "js" stand centred.
        const std::string& code = book->categoryId;
        const bool centred = code == "boxing" || code == "sl" || code == "yc" || code == "js";
        eng::Node* picture = pictures.at(pictures.size() - 1);
        const eng::Size panel = view->getStageView()->getContentSize();
        EXPECT_FLOAT_EQ(picture->getScale(), 0.7f);
        // Other styles have their picture placed at the panel's lower right corner.
        EXPECT_EQ(picture->getPosition(),
                  centred ? eng::Vec2(panel.width * 0.5f, panel.height * 0.5f) : eng::Vec2(panel.width, 0));
    }
}

TEST_F(KungfuPopupTest, TheLearnPopupLeavesTheGainsEmpty) {
    book->curLevel = 1;
    KungfuLearnView* view = show(KungfuLearnView::create(book));
    EXPECT_EQ(text(view, "atkTxt"), "100");
    EXPECT_EQ(text(view, "defTxt"), "50");
    EXPECT_EQ(text(view, "atkTxtVar"), "");
    EXPECT_EQ(text(view, "defTxtVar"), "");
}

TEST_F(KungfuPopupTest, ARunningLearningShowsItsTimeLeftAndGoldPrice) {
    book->learningStatus = LearningStatusLearning;
    // Five gold covers both prices below, which keeps the OK button visible.
    player()->addGold(5);
    struct Case {
        int left;
        const char* time;
        const char* price;
    };
    for (const Case& c : {Case{59, "00:59", "x 1"}, Case{7200, "02:00:00", "x 2"}}) {
        // The popup shows the time left, not the end time, so the end is set relative to the
        // current clock.
        book->endTime = now() + c.left;
        KungfuLearnView* view = show(KungfuLearnView::create(book));
        EXPECT_EQ(okText(view, "time"), c.time);
        EXPECT_EQ(okText(view, "title"), GM::Local::localString("立即完成"));
        EXPECT_EQ(coinText(view), c.price);
        EXPECT_TRUE(view->getOKBtn()->isVisible());
        auto* icon = dynamic_cast<eng::ui::ImageView*>(view->getCoinView()->getChildByName("icon"));
        EXPECT_EQ(icon->getRenderFile(), "public/icon_gold.png");
        view->removeFromParent();
    }
}

TEST_F(KungfuPopupTest, AJobAcross2038ShowsItsTrueTimeAndPrice) {
    // The clock and the end time no longer fit 32 bits; the time left still does.
    setWallClock(2147483000);
    book->learningStatus = LearningStatusLearning;
    // 2147483000 + 7200 = 2147490200, which is past the signed 32-bit limit of 2147483647.
    // Narrowing the end time before the subtraction would spoil the 7200 seconds left.
    book->endTime = now() + 7200;
    player()->addGold(5);
    KungfuLearnView* view = show(KungfuLearnView::create(book));
    EXPECT_EQ(okText(view, "time"), "02:00:00");
    EXPECT_EQ(coinText(view), "x 2");
    tapWidget(view->getOKBtn());
    // Two hours cost 2 of the 5 gold.
    EXPECT_EQ(player()->getGold(), 3);
    EXPECT_EQ(book->learningStatus, LearningStatusLearned);
}

TEST_F(KungfuPopupTest, FinishingNowChargesTheGoldOfTheTapAndFinishesOnce) {
    book->learningStatus = LearningStatusLearning;
    book->endTime = now() + 7200;
    player()->addGold(3);
    KungfuLearnView* view = show(KungfuLearnView::create(book));
    // Finishing takes the popup out of the scene, and this hold keeps it alive for the getParent
    // check afterwards.
    view->retain();
    advanceWallClock(3700);  // 3500 s left at the tap
    // The price is worked out again at the tap: 7200 - 3700 = 3500 seconds, one hour begun, so 1
    // of the 3 gold is taken although 2 was shown.
    tapWidget(view->getOKBtn());
    EXPECT_EQ(player()->getGold(), 2) << "one hour begun, not the two shown";
    // The finish is reported before the close.
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"learnFinished", "closed"}));
    EXPECT_EQ(book->learningStatus, LearningStatusLearned);
    EXPECT_EQ(view->getParent(), nullptr);

    // A popup still open when the countdown finished the job takes nothing.
    book->learningStatus = LearningStatusLearning;
    book->endTime = now() + 600;
    recorder.calls.clear();
    KungfuLearnView* stale = show(KungfuLearnView::create(book));
    // Ends the job without the popup knowing, as a countdown would. The tap must then charge
    // nothing, report no second finish and just close.
    book->finishLearning();
    stale->fastAction(stale->getOKBtn());
    EXPECT_EQ(player()->getGold(), 2);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"closed"});
    view->release();
}

TEST_F(KungfuPopupTest, TooLittleGoldLeavesOnlyClosing) {
    book->learningStatus = LearningStatusLearned;
    book->upgradingStatus = 1;
    // 4000 seconds are two hours begun, so the price is 2 gold against the 1 the player owns.
    book->upgradingEndTime = now() + 4000;
    player()->addGold(1);
    KungfuUpgradeView* view = show(KungfuUpgradeView::create(book));
    EXPECT_EQ(coinText(view), "x 2");
    // With too little gold the button is hidden, whereas too few coins for a new job leave it
    // visible but disabled.
    EXPECT_FALSE(view->getOKBtn()->isVisible());
    EXPECT_EQ(view->getCoinView()->getChildByName("coin")->getOpacity(), 100);
    tapWidget(dynamic_cast<eng::ui::Widget*>(eng::ui::seekWidgetByName(view, "btnclose")));
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"closed"});
    EXPECT_EQ(book->upgradingStatus, 1) << "closing changes nothing";
    EXPECT_EQ(player()->getGold(), 1);
}

TEST_F(KungfuPopupTest, StartingAnUpgradeTakesItsCoinsAndTellsTheScreen) {
    book->learningStatus = LearningStatusLearned;
    book->upgradingStatus = 0;
    book->curLevel = 2;
    // Cost and duration are read before the tap, because they serve as the expected values once
    // the job has started.
    const int cost = book->getUpgradeCost(-1);
    const int seconds = static_cast<int>(book->getUpgradingTimeCost(-1));
    player()->addCoin(cost);
    KungfuUpgradeView* view = show(KungfuUpgradeView::create(book));
    EXPECT_EQ(okText(view, "title"), GM::Local::localString("升级功夫"));
    EXPECT_EQ(okText(view, "time"), KungfuSubpageView::timeText(seconds));
    EXPECT_EQ(coinText(view), std::to_string(cost));
    auto* coin = view->getCoinView()->getChildByName("coin");
    // The price view is fitted to its text: its width ends 15 points after the right edge of the
    // coin label.
    EXPECT_FLOAT_EQ(view->getCoinView()->getContentSize().width,
                    coin->getPositionX() + coin->getContentSize().width + 15);
    EXPECT_FLOAT_EQ(view->getCoinView()->getContentSize().height, 107);
    ASSERT_TRUE(view->getOKBtn()->isEnabled());
    tapWidget(view->getOKBtn());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"upgrade", "closed"}));
    // The recorder leaves the book alone in this callback, so the status, the end time and the
    // coins taken are the popup's own work.
    EXPECT_EQ(book->upgradingStatus, 1);
    EXPECT_EQ(book->upgradingEndTime, now() + seconds);
    EXPECT_EQ(player()->getCoin(), 0);
}

TEST_F(KungfuPopupTest, TooFewCoinsDisableAndDimTheOkButton) {
    // The test needs a style that costs coins, so it takes the first of these with a price above
    // 0. If none has one, the style in use stays, and the ASSERT_GT below stops the test should
    // that be free too.
    for (const char* id : {"whole_book_0002", "whole_book_0003", "whole_book_0004", "whole_book_0008"}) {
        SkillBookInfo* other = player()->getOneSkillBookConstInfoWithConstId(id);
        if (other && other->getTotalLearningCoinCost() > 0) {
            book = other;
            break;
        }
    }
    book->learningStatus = LearningStatusNotLearned;
    const int cost = static_cast<int>(book->getTotalLearningCoinCost());
    ASSERT_GT(cost, 0);
    // One coin short is the closest case that must still be refused; the single coin added later
    // makes the price exact.
    player()->addCoin(cost - 1);
    KungfuLearnView* view = show(KungfuLearnView::create(book));
    EXPECT_EQ(okText(view, "title"), GM::Local::localString("修炼功夫"));
    EXPECT_EQ(coinText(view), std::to_string(cost));
    EXPECT_FALSE(view->getOKBtn()->isEnabled());
    EXPECT_EQ(view->getOKBtn()->getChildByName("time")->getOpacity(), 100);
    EXPECT_EQ(view->getOKBtn()->getChildByName("title")->getOpacity(), 100);
    EXPECT_EQ(view->getCoinView()->getChildByName("coin")->getOpacity(), 100);
    view->removeFromParent();

    player()->addCoin(1);
    // A new popup is built after the coin is added, so its button reflects the new balance.
    view = show(KungfuLearnView::create(book));
    ASSERT_TRUE(view->getOKBtn()->isEnabled());
    tapWidget(view->getOKBtn());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"learned", "closed"}));
    EXPECT_EQ(book->learningStatus, LearningStatusLearning);
    EXPECT_EQ(player()->getCoin(), 0);
}

TEST_F(KungfuPopupTest, NoStyleNoPopup) {
    // Without a style, create returns null instead of an empty popup, so callers have to check the
    // result.
    EXPECT_EQ(KungfuLearnView::create(nullptr), nullptr);
    EXPECT_EQ(KungfuUpgradeView::create(nullptr), nullptr);
}

}  // namespace
