// The styles screen: the order and layout of its cards, what each card's button shows,
// the countdowns and their prices, jobs that ran out while the screen was closed, the
// learn and upgrade limits, equipping, finishing by ad, the guided steps, the save on
// leaving, and time left on jobs whose end times lie past 2038 or are extreme.
#include <limits>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "data/SkillBookInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "gm/Local.h"
#include "menus/KungfuStageView.h"
#include "menus/KungfuSubpageView.h"
#include "menus/KungfuView.h"
#include "platform/desktop/AppBridge.h"
#include "screens/GuideViewLayer.h"
#include "screens/MainScene.h"

namespace {

using eng::ui::TextBMFont;
using eng::ui::Widget;

// Opens the styles screen over a running hub and drives it by taps, frames and a movable clock,
// comparing what the cards show with the player's record. SetUp replaces the scene with a fresh
// hub and keeps the starting style in first. A test then puts styles and running jobs into the
// record, and only afterwards calls open(), because the cards are laid out from the record as it
// stands when the view is built. A change made behind an open view is therefore followed by a new
// open() or by a direct call of the handler.
class KungfuViewTest : public menutest::MenuTest {
  protected:
    desktop::DesktopSettings desktopSettings() const override {
        desktop::DesktopSettings settings;
        settings.hasRewardAd = adReady;
        return settings;
    }
    void SetUp() override {
        MenuTest::SetUp();
        eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
        runFrames(1);
        hub = MainScene::getCurrent();
        ASSERT_NE(hub, nullptr);
        first = player()->getOneSkillBookWithConstId("whole_book_0001");
        ASSERT_NE(first, nullptr);
    }
    // Adds a style and then forces its status, so a test can start from a state that would
    // otherwise take play to reach. updateBooksInfo() has to follow the direct write to bring the
    // player's own view of the books into step. End times are left to the caller.
    SkillBookInfo* grant(const char* id, int status) {
        SkillBookInfo* book = player()->addOneSkillBookWithConstId(id, false);
        book->learningStatus = status;
        player()->updateBooksInfo();
        return book;
    }
    // Added to the hub; its countdowns take their first step in the frame that follows.
    KungfuView* open() {
        KungfuView* view = KungfuView::create();
        EXPECT_NE(view, nullptr);
        hub->addChild(view, MainScene::kPopupZOrder);
        runFrames(1);
        return view;
    }
    // Taps the whole card rather than its button; the guided steps use this, as their overlay
    // points at a card.
    void tapCard(KungfuView* view, SkillBookInfo* book) {
        tapWidget(dynamic_cast<Widget*>(view->getCard(book->constId)));
    }
    static Widget* button(KungfuView* view, SkillBookInfo* book) { return view->getBookButton(book); }
    static bool shows(eng::Node* parent, const char* name) {
        eng::Node* node = parent ? parent->getChildByName(name) : nullptr;
        return node && node->isVisible();
    }
    static std::string text(eng::Node* parent, const char* name) {
        auto* label = parent ? dynamic_cast<TextBMFont*>(parent->getChildByName(name)) : nullptr;
        return label ? label->getString() : "<none>";
    }
    static std::string countdown(KungfuView* view, SkillBookInfo* book) {
        return text(view->getCard(book->constId)->getChildByName("time"), "txt");
    }
    // Looks among the direct children only and gives null while no popup is open, which the tests
    // also use to prove that a tap opened nothing.
    static KungfuSubpageView* popup(KungfuView* view) {
        for (eng::Node* node : view->getChildren())
            if (auto* page = dynamic_cast<KungfuSubpageView*>(node)) return page;
        return nullptr;
    }
    // The overlay still waiting for its tap (a tapped one lingers for 0.2 s, empty).
    GuideViewLayer* overlay() {
        for (eng::Node* node : hub->getChildren())
            if (auto* guide = dynamic_cast<GuideViewLayer*>(node); guide && guide->getHolePicture())
                return guide;
        return nullptr;
    }
    std::int64_t now() { return gm()->getCurrentTime(); }

    bool adReady = false;
    MainScene* hub = nullptr;
    SkillBookInfo* first = nullptr;
};

TEST_F(KungfuViewTest, CardsListTheStyleInUseFirstThenLearnedLearningAndNotLearned) {
    SkillBookInfo* learned = grant("whole_book_0002", LearningStatusLearned);
    SkillBookInfo* learning = grant("whole_book_0003", LearningStatusLearning);
    learning->endTime = now() + 600;
    for (const char* id : {"whole_book_0004", "whole_book_0005", "whole_book_0006", "whole_book_0007"})
        grant(id, LearningStatusNotLearned);
    // Using 0002 must bring it ahead of 0001, although 0001 was there first. Spending every coin
    // makes the upgrade price unaffordable, which the colour check further down relies on.
    player()->useOneSkillBookWithConstId("whole_book_0002");
    player()->spendCoin(player()->getCoin());
    KungfuView* view = open();
    ASSERT_NE(view->getRootScroll(), nullptr);
    eng::ui::ScrollView* scroll = view->getRootScroll();
    const char* order[] = {"whole_book_0002", "whole_book_0001", "whole_book_0003", "whole_book_0004",
                           "whole_book_0005", "whole_book_0006", "whole_book_0007"};
    Widget* stage = widget(scroll, "stage");
    const float cardHeight = view->getCard(order[0])->getContentSize().height;
    // Seven cards at three to a row need three rows, hence the three card heights; 275 covers the
    // fixed gaps. The inner height never falls below the visible height of the scroll view, which
    // is why the expectation takes the larger of the two.
    const float height = cardHeight * 3 + stage->getContentSize().height + 275;
    EXPECT_FLOAT_EQ(scroll->getInnerContainerSize().height,
                    std::max(height, scroll->getContentSize().height));
    EXPECT_FLOAT_EQ(stage->getPositionY(), scroll->getInnerContainerSize().height);
    const float h = scroll->getInnerContainerSize().height;
    for (int i = 0; i < 7; ++i) {
        eng::Node* card = view->getCard(order[i]);
        ASSERT_NE(card, nullptr) << order[i];
        // Positions count from the top of the inner container downwards. Card 4 has column 1 and
        // row 1, so it stands at x = 26 + 406 = 432 and one step of 450 below the first row.
        EXPECT_EQ(card->getPosition(), eng::Vec2(26.0f + 406.0f * static_cast<float>(i % 3),
                                                 h - stage->getContentSize().height - 50 - 450.0f * (i / 3)))
            << order[i];
        EXPECT_EQ(shows(card, "lineH"), i % 3 == 0) << order[i];
        EXPECT_EQ(shows(card, "border"), i == 0);
        EXPECT_EQ(shows(card, "border2"), i == 0);
    }
    EXPECT_EQ(view->getBorderIcon(), view->getCard(order[0])->getChildByName("border"));
    EXPECT_EQ(view->getStageView()->getSkillBook(), learned);
    EXPECT_EQ(text(widget(scroll, "stage"), "guide"), GM::Local::localString("【出招表】"));
    // The learned style below level 9 shows its upgrade price, in the short-of-coins colour.
    eng::Node* coin = button(view, learned)->getChildByName("coin");
    EXPECT_TRUE(coin->isVisible());
    EXPECT_EQ(text(coin, "txt"), std::to_string(learned->getUpgradeCost(-1)));
    EXPECT_EQ(coin->getChildByName("txt")->getColor(), eng::Color3B(251, 202, 106));
    EXPECT_TRUE(shows(view->getCard(learning->constId), "time"));
    EXPECT_FALSE(shows(view->getCard(learned->constId), "time"));
    // Learned plus learning fill the two slots: the others show the lock text.
    SkillBookInfo* locked = player()->getOneSkillBookWithConstId("whole_book_0004");
    EXPECT_TRUE(shows(button(view, locked), "locktxt"));
    EXPECT_FALSE(shows(button(view, locked), "destxt"));
}

// The price is the number of started hours: 3600 s is exactly one and costs 1, 3599 s still costs
// 1, and 3601 s has begun a second hour and costs 2. The hour field appears from 3600 s on; below
// that only minutes and seconds are shown.
TEST_F(KungfuViewTest, CountdownsShowTimeLeftAndTheGoldPricePerStartedHour) {
    struct Case {
        int left;
        const char* time;
        const char* price;
    };
    for (const Case& c :
         {Case{3600, "01:00:00", "x 1"}, Case{3599, "59:59", "x 1"}, Case{3601, "01:00:01", "x 2"}}) {
        first->upgradingStatus = 1;
        first->upgradingEndTime = now() + c.left;
        player()->updateBooksInfo();
        KungfuView* view = open();
        EXPECT_EQ(countdown(view, first), c.time);
        EXPECT_EQ(text(button(view, first)->getChildByName("fast"), "price"), c.price);
        EXPECT_FALSE(shows(button(view, first)->getChildByName("fast"), "iconad"));
        // Each case needs a new screen, so the old one leaves the hub and a frame passes before
        // the end time is set again.
        view->removeFromParent();
        runFrames(1);
    }
}

// Both kinds of job are left with an end time in the past, one by 10 s and one by 5 s. Opening the
// screen has to finish them in its first frame, raising the level from 3 to 4 and turning the
// learning style into a learned one.
TEST_F(KungfuViewTest, AJobThatRanOutWhileClosedFinishesAtTheFirstCountdownStep) {
    SkillBookInfo* learning = grant("whole_book_0002", LearningStatusLearning);
    learning->endTime = now() - 10;
    first->upgradingStatus = 1;
    first->upgradingEndTime = now() - 5;
    first->curLevel = 3;
    player()->updateBooksInfo();
    KungfuView* view = open();
    EXPECT_EQ(first->curLevel, 4) << "finished at the countdown's first step";
    EXPECT_EQ(first->upgradingStatus, 0);
    EXPECT_EQ(learning->learningStatus, LearningStatusLearned);
    EXPECT_EQ(playCount("Levelup.wav"), 1) << "only the upgrade plays the level-up sound";
    EXPECT_EQ(text(view->getLevelLabel(first)->getParent(), "txt"), GM::Local::localString("4"));
    EXPECT_FALSE(shows(view->getCard(first->constId), "time"));
    EXPECT_TRUE(shows(button(view, first), "coin"));
    // The level label alone would make one child; the old level drifting off is an extra one, so
    // any other count means the effect is present.
    EXPECT_NE(view->getCard(first->constId)->getChildByName("levbg")->getChildrenCount(), 1u)
        << "the previous level floats away over the label";
    // Two more seconds of frames would let a countdown that was still running raise the level
    // again.
    runFrames(120);
    EXPECT_EQ(first->curLevel, 4) << "finished once";
}

// Two jobs run at once, an upgrade with 7200 s left and a learning with 100 s left. Ending the
// first early must leave no countdown behind that could raise its level a second time, and must
// not disturb the second.
TEST_F(KungfuViewTest, FinishingForGoldOrByAdStopsTheCountdownSoTheJobEndsOnce) {
    adReady = true;
    installStandIns(desktopSettings());
    SkillBookInfo* learning = grant("whole_book_0002", LearningStatusLearning);
    learning->endTime = now() + 100;
    first->upgradingStatus = 1;
    first->upgradingEndTime = now() + 7200;
    first->curLevel = 2;
    player()->updateBooksInfo();
    KungfuView* view = open();
    ASSERT_TRUE(shows(button(view, first)->getChildByName("fast"), "iconad"));
    ASSERT_TRUE(shows(button(view, learning)->getChildByName("fast"), "iconad"));
    tapWidget(button(view, first));
    // The reward is reported from another thread, so the test waits for that thread and then runs
    // frames for the result to take effect on the player.
    desktop::AppBridge::joinReportThreads();
    runFrames(2);
    EXPECT_EQ(first->curLevel, 3);
    EXPECT_EQ(playCount("Levelup.wav"), 0) << "no sound after an ad";
    // Every other running job now offers its gold price, even with an ad ready.
    eng::Node* fast = button(view, learning)->getChildByName("fast");
    EXPECT_FALSE(shows(fast, "iconad"));
    EXPECT_EQ(text(fast, "price"), "x 1");
    // Moving the clock by 7300 s passes both end times, 7200 and 100. The learning has to finish
    // through its own countdown, while the upgrade already paid for by the ad has to stay at level
    // 3.
    advanceWallClock(7300);
    runFrames(130);
    EXPECT_EQ(first->curLevel, 3) << "the old end time passing raises nothing";
    EXPECT_EQ(learning->learningStatus, LearningStatusLearned) << "its own countdown ends it";
}

TEST_F(KungfuViewTest, OneLearningAndOneUpgradeAtATimeWithinTheLearnLimit) {
    // The starting style takes one of the slots, so exactly one is free for the learning that
    // follows.
    player()->addBonusUsableSkillBookNum(1);  // two slots; one is taken
    SkillBookInfo* a = grant("whole_book_0002", LearningStatusNotLearned);
    SkillBookInfo* b = grant("whole_book_0003", LearningStatusNotLearned);
    player()->addCoin(10000);
    KungfuView* view = open();
    tapWidget(button(view, a));
    ASSERT_NE(popup(view), nullptr);
    tapWidget(widget(popup(view), "btnOK"));
    ASSERT_EQ(a->learningStatus, LearningStatusLearning);
    // The other card keeps the learn label (the learned alone are below the limit) ...
    EXPECT_TRUE(shows(button(view, b), "destxt"));
    EXPECT_EQ(text(button(view, b), "destxt"), GM::Local::localString("修炼功夫"));
    // ... and its tap tells that only one learning runs at a time.
    tapWidget(button(view, b));
    EXPECT_EQ(popup(view), nullptr);
    eng::Node* tip = view->getChildByName("learnTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getLocalZOrder(), KungfuView::kTipZOrder);
    EXPECT_EQ(text(tip, "txt"), GM::Local::localString("同时只能修炼一种功夫"));

    // One upgrade at a time: with one running, another learned style shows the tip.
    tapWidget(button(view, first));
    tapWidget(widget(popup(view), "btnOK"));
    ASSERT_EQ(first->upgradingStatus, 1);
    a->learningStatus = LearningStatusLearned;
    player()->updateBooksInfo();
    // The status was changed behind the open view, so the handler is called directly. It has to
    // judge by the book's present status: a is now learned, and with first still upgrading the
    // answer is the upgrade tip and not the learn tip.
    view->clickBtnWithKungfu(a);
    EXPECT_NE(view->getChildByName("upgradeTip"), nullptr);
    EXPECT_EQ(popup(view), nullptr);
    view->removeFromParent();
    runFrames(1);

    // Built again while a learning fills the second slot: the lock text and no reaction.
    a->learningStatus = LearningStatusLearning;
    a->endTime = now() + 500;
    player()->updateBooksInfo();
    view = open();
    EXPECT_TRUE(shows(button(view, b), "locktxt"));
}

// A change of style goes through a locked phase. The player's record and the border switch at
// once, the stage keeps the old style until the phase is over, and a picture tapped in between
// neither plays a sound nor equips its style.
TEST_F(KungfuViewTest, EquippingAStyleTakesHalfASecondDuringWhichPicturesIgnoreTaps) {
    SkillBookInfo* second = grant("whole_book_0002", LearningStatusLearned);
    SkillBookInfo* third = grant("whole_book_0003", LearningStatusLearned);
    KungfuView* view = open();
    auto picture = [&](SkillBookInfo* book) {
        return dynamic_cast<Widget*>(view->getCard(book->constId)->getChildByName("book"));
    };
    tapWidget(picture(first));
    EXPECT_EQ(playCount("BookSelect.wav"), 1);
    EXPECT_TRUE(player()->getRecordData()["RD306"].asBool());
    EXPECT_TRUE(view->isReady()) << "the style in use changes nothing";

    tapWidget(picture(second));
    EXPECT_EQ(player()->usingSkillBookInfo, second);
    EXPECT_TRUE(shows(view->getCard(second->constId), "border"));
    EXPECT_FALSE(shows(view->getCard(first->constId), "border"));
    EXPECT_FALSE(view->isReady());
    // This tap falls into the locked phase. The sound count staying at 2 shows that it was dropped
    // before the handler did anything.
    tapWidget(picture(third));
    EXPECT_EQ(playCount("BookSelect.wav"), 2) << "ignored without sound";
    EXPECT_EQ(player()->usingSkillBookInfo, second);
    EXPECT_EQ(view->getStageView()->getSkillBook(), first);
    // At 60 frames a second 31 frames are just over half a second, enough for the lock to end and
    // the stage to take the new style.
    runFrames(31);
    EXPECT_TRUE(view->isReady());
    EXPECT_EQ(view->getStageView()->getSkillBook(), second);
}

// Each step is asked for through forceGuideStep: 1 for upgrade, 2 for learn, 3 for change. Opening
// the screen takes the request and sets it back to 0, the overlay follows some frames later, and a
// tap on the card it points at runs that step's handler.
TEST_F(KungfuViewTest, GuidedStepsPointAtTheirCardsAfterAMomentAndTheirHandlersAct) {
    // Upgrade: always taken, on the style in use; its handler opens the upgrade popup.
    player()->forceGuideStep = 1;
    KungfuView* view = open();
    EXPECT_EQ(player()->forceGuideStep, 0);
    EXPECT_TRUE(player()->getRecordData()["RD303"].asBool());
    EXPECT_EQ(overlay(), nullptr);
    // The overlay is delayed: it is still absent after the first frame and present after 18 more,
    // about 0.3 s.
    runFrames(18);
    ASSERT_NE(overlay(), nullptr);
    tapCard(view, first);
    EXPECT_EQ(overlay(), nullptr);
    ASSERT_NE(popup(view), nullptr);
    EXPECT_NE(dynamic_cast<KungfuUpgradeView*>(popup(view)), nullptr);
    view->removeFromParent();
    runFrames(1);

    // Learn: on the first card showing the learn label, while "RD305" is not set.
    player()->addBonusUsableSkillBookNum(1);
    SkillBookInfo* unlearned = grant("whole_book_0002", LearningStatusNotLearned);
    // The learn step needs a card with the learn label, which the extra slot and the style not yet
    // learned provide. Its handler opens the learn popup and sets "RD305", which closes the step
    // for good.
    player()->forceGuideStep = 2;
    view = open();
    EXPECT_EQ(player()->forceGuideStep, 0);
    runFrames(19);
    ASSERT_NE(overlay(), nullptr);
    tapCard(view, unlearned);
    ASSERT_NE(dynamic_cast<KungfuLearnView*>(popup(view)), nullptr);
    EXPECT_TRUE(player()->getRecordData()["RD305"].asBool());
    view->removeFromParent();
    runFrames(1);
    player()->forceGuideStep = 2;
    view = open();
    EXPECT_EQ(player()->forceGuideStep, 2) << "done once: not taken again, the request stays";
    view->removeFromParent();
    runFrames(1);

    // Change: on the first learned card not in use; its handler equips that style.
    unlearned->learningStatus = LearningStatusLearned;
    player()->updateBooksInfo();
    player()->forceGuideStep = 3;
    view = open();
    // Two styles are learned by now and first is the one in use, so the other is the only card the
    // step can choose.
    EXPECT_EQ(view->getChangeGuideCard(), view->getCard(unlearned->constId));
    runFrames(19);
    ASSERT_NE(overlay(), nullptr);
    tapCard(view, unlearned);
    EXPECT_EQ(player()->usingSkillBookInfo, unlearned);
}

// The coins are added after the screen has opened and nothing else here asks for a save. Reading
// 4321 back after a relaunch therefore shows that leaving the screen wrote the record.
TEST_F(KungfuViewTest, LeavingTheScreenSavesThePlayer) {
    KungfuView* view = open();
    player()->addCoin(4321);
    view->removeFromParent();
    runFrames(1);
    relaunch();
    loadSampleGame();
    EXPECT_EQ(player()->getCoin(), 4321);
}

// The difference is held to the 32-bit range instead of wrapping. 2147483747 - 2147483547 gives
// 200 although the end lies above the 32-bit maximum of 2147483647, and 5000000000 - 1 is held to
// that maximum. With the largest 64-bit end and a clock of -10 even the 64-bit subtraction would
// overflow, so the bounds have to be guarded before or while subtracting.
TEST_F(KungfuViewTest, TimeLeftIsWorkedOutIn64BitsAndHeldTo32) {
    constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t least = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int64_t end, now;
        std::int32_t left;
    } cases[] = {
        {2147483747, 2147483547, 200},  // across 2038-01-19 03:14:07
        {big, -10, most},
        {-big - 1, 10, least},
        {5000000000, 1, most},
        {1, 5000000000, least},
        {100, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerInfo::secondsLeftUntil(c.end, c.now), c.left) << c.end << " " << c.now;
    // 2147483647 / 3600 is a little over 596523, so the started hour makes 596524. Adding 3599
    // before dividing, the usual way to round up, would leave the 32-bit range here.
    EXPECT_EQ(PlayerInfo::getFinishNowGoldCost(most), 596524) << "no overflow rounding up";

    // A job that spans 2038 counts down and prices as any other.
    setWallClock(2147483547);
    first->upgradingStatus = 1;
    first->upgradingEndTime = now() + 3601;
    player()->updateBooksInfo();
    KungfuView* view = open();
    EXPECT_EQ(countdown(view, first), "01:00:01");
    EXPECT_EQ(text(button(view, first)->getChildByName("fast"), "price"), "x 2");
    view->removeFromParent();
    runFrames(1);
    // An end time far off in the save stays a long, finite countdown.
    first->upgradingEndTime = big;
    // The time left is held to the 32-bit maximum, so the job is not mistaken for one that has run
    // out, and the price is the one worked out above for that maximum.
    view = open();
    EXPECT_EQ(first->upgradingStatus, 1);
    EXPECT_EQ(text(button(view, first)->getChildByName("fast"), "price"), "x 596524");
}

}  // namespace

namespace {

// At level 9 there is nothing left to upgrade, so the button offers details in place of a price.
// The upgrade popup still opens but hides its OK button and its coins, and closing it has to bring
// the screen's own root node back into view.
TEST_F(KungfuViewTest, ATopLevelStyleShowsDetailsAndOpensThePopupWithoutAJob) {
    first->curLevel = 9;
    KungfuView* view = open();
    EXPECT_TRUE(shows(button(view, first), "destxt"));
    EXPECT_EQ(text(button(view, first), "destxt"), GM::Local::localString("详情"));
    tapWidget(button(view, first));
    KungfuSubpageView* page = popup(view);
    ASSERT_NE(dynamic_cast<KungfuUpgradeView*>(page), nullptr);
    EXPECT_FALSE(page->getOKBtn()->isVisible());
    EXPECT_FALSE(page->getCoinView()->isVisible());
    tapWidget(widget(page, "btnclose"));
    EXPECT_TRUE(view->getRootNode()->isVisible());
}

TEST_F(KungfuViewTest, ANewHubOpensTheStylesScreenOnTopWhenAsked) {
    // The argument true asks the new hub to open the styles screen by itself; SetUp passes false
    // so that the other tests start from a bare hub.
    eng::Director::getInstance()->replaceScene(MainScene::createScene(true));
    runFrames(1);
    MainScene* fresh = MainScene::getCurrent();
    ASSERT_NE(fresh, nullptr);
    KungfuView* styles = nullptr;
    for (eng::Node* node : fresh->getChildren())
        if (auto* view = dynamic_cast<KungfuView*>(node)) styles = view;
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(styles->getLocalZOrder(), MainScene::kPopupZOrder);
}

}  // namespace
