// From the hub, headless: the styles screen learns, upgrades, finishes early, equips and
// previews a style; the profile changes the skin, a colour and the weapon and shows the
// statistics; both close back to a hub that still answers, and a relaunch restores every
// change from the written save.
#include <string>

#include "MenuTestSupport.h"
#include "data/SkillBookInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "fighter/ShowModePlayer.h"
#include "menus/KungfuStageView.h"
#include "menus/KungfuSubpageView.h"
#include "menus/KungfuView.h"
#include "menus/ProfileView.h"
#include "platform/desktop/AppBridge.h"
#include "screens/MainScene.h"

namespace {

using eng::ui::Widget;

class StylesAndProfileFromHubTest : public menutest::MenuTest {
  protected:
    desktop::DesktopSettings desktopSettings() const override {
        desktop::DesktopSettings settings;
        settings.hasRewardAd = adReady;
        settings.rewardAdOutcome = "watched";
        return settings;
    }
    void setAdReady(bool ready) {
        adReady = ready;
        installStandIns(desktopSettings());
    }
    // A frame runs between the replacement and getCurrent(), giving the new scene time to take
    // over before it is asked for.
    MainScene* openHub() {
        eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
        runFrames(1);
        return MainScene::getCurrent();
    }
    // Taps a hub button (or the avatar) and waits out the hub's short menu delay.
    template <class View>
    View* openFromHub(MainScene* hub, const char* name) {
        tapWidget(widget(hub->getRootNode(), name));
        runFrames(4);
        // The opened view is recognised by its type among the hub's direct children. If none
        // appeared within the four frames the result is null, so callers assert on it before use.
        for (eng::Node* node : hub->getChildren())
            if (auto* view = dynamic_cast<View*>(node)) return view;
        return nullptr;
    }
    // Null stands both for a missing card and for a card without a "btn" widget.
    static Widget* cardButton(KungfuView* styles, const std::string& bookId) {
        eng::Node* card = styles->getCard(bookId);
        return card ? dynamic_cast<Widget*>(card->getChildByName("btn")) : nullptr;
    }
    // Looks in the popup currently attached to the styles screen, so the card has to be tapped
    // first. With no popup open the result is null.
    static Widget* popupButton(KungfuView* styles, const char* name) {
        for (eng::Node* node : styles->getChildren())
            if (auto* popup = dynamic_cast<KungfuSubpageView*>(node))
                return eng::ui::seekWidgetByName(popup, name);
        return nullptr;
    }
    // A null parent, a missing child and a hidden child all read as false, so a false result alone
    // doesn't prove that the child exists.
    static bool shows(eng::Node* parent, const char* name) {
        eng::Node* node = parent ? parent->getChildByName(name) : nullptr;
        return node && node->isVisible();
    }
    // Pointers to player data taken before this call must not be used after it; fetch them again
    // through player().
    void reloadPlayerFromSave() {
        relaunch();
        loadSampleGame();
    }

    // Starts false, so the first finish on the styles screen goes through gold rather than an ad.
    bool adReady = false;
};

TEST_F(StylesAndProfileFromHubTest, EveryChangeMadeOnBothScreensSurvivesARelaunch) {
    PlayerInfo* p = player();
    p->addOneSkillBookWithConstId("whole_book_0002", false);
    p->addBonusUsableSkillBookNum(1);
    p->addOneRealGameItemWithItemId("item_dao_0005");
    p->addSkinPackage("15");
    if (p->getOwnedItemInfoArrayOfCategoryAndType("color", "").empty()) p->addTestColor();
    // The budget for the whole test: learning takes 300 and leaves 1300, which the two later
    // upgrades use up, so the balance read after the relaunch is 0. The single gold coin pays for
    // the early finish.
    p->addCoin(300 + 500 + 800);
    p->addGold(1);
    passHubGuidedSteps();
    MainScene* hub = openHub();
    ASSERT_NE(hub, nullptr);

    // ---- the styles screen ----
    KungfuView* styles = openFromHub<KungfuView>(hub, "btn_kungfu");
    ASSERT_NE(styles, nullptr);
    EXPECT_EQ(styles->getLocalZOrder(), MainScene::kPopupZOrder);
    SkillBookInfo* first = p->getOneSkillBookWithConstId("whole_book_0001");
    SkillBookInfo* second = p->getOneSkillBookWithConstId("whole_book_0002");
    ASSERT_NE(cardButton(styles, "whole_book_0002"), nullptr);

    // Learned for coins through the learn popup.
    tapWidget(cardButton(styles, "whole_book_0002"));
    EXPECT_FALSE(styles->getRootNode()->isVisible()) << "the list hides beneath the popup";
    tapWidget(popupButton(styles, "btnOK"));
    EXPECT_TRUE(styles->getRootNode()->isVisible());
    EXPECT_EQ(second->learningStatus, LearningStatusLearning);
    EXPECT_EQ(p->getCoin(), 500 + 800);
    eng::Node* fast = cardButton(styles, "whole_book_0002")->getChildByName("fast");
    EXPECT_TRUE(fast->isVisible());
    EXPECT_TRUE(shows(fast, "icongold")) << "no ad ready: the gold price";
    EXPECT_EQ(dynamic_cast<eng::ui::TextBMFont*>(fast->getChildByName("price"))->getString(), "x 1");

    // Finished early for gold, through the popup the card opens.
    tapWidget(cardButton(styles, "whole_book_0002"));
    tapWidget(popupButton(styles, "btnOK"));
    EXPECT_EQ(second->learningStatus, LearningStatusLearned);
    EXPECT_EQ(p->getGold(), 0);
    EXPECT_FALSE(shows(styles->getCard("whole_book_0002"), "time"));

    // An upgrade started for coins and finished by a rewarded ad.
    setAdReady(true);
    // The ad is made ready before the upgrade begins, so the card should now offer "iconad" where
    // it showed the gold price earlier.
    tapWidget(cardButton(styles, "whole_book_0001"));
    tapWidget(popupButton(styles, "btnOK"));
    ASSERT_EQ(first->upgradingStatus, 1);
    fast = cardButton(styles, "whole_book_0001")->getChildByName("fast");
    ASSERT_TRUE(shows(fast, "iconad"));
    tapWidget(cardButton(styles, "whole_book_0001"));
    // The tap on the card starts the ad directly, with no popup button in between. The report
    // threads are joined first, then two frames let the result reach the book.
    desktop::AppBridge::joinReportThreads();
    runFrames(2);
    EXPECT_EQ(first->upgradingStatus, 0);
    EXPECT_EQ(first->curLevel, 2);

    // The next upgrade runs on the game clock and finishes at the countdown's next step.
    tapWidget(cardButton(styles, "whole_book_0001"));
    tapWidget(popupButton(styles, "btnOK"));
    ASSERT_EQ(first->upgradingStatus, 1);
    // One step beyond the full time cost, so the upgrade is past its end when the countdown next
    // looks at the clock.
    advanceWallClock(static_cast<std::int64_t>(first->getUpgradingTimeCost(-1)) + 1);
    // The count is taken just before the frames run and compared as a difference, because earlier
    // steps may have played the same sound.
    const int levelUps = playCount("Levelup.wav");
    // At 60 frames a second this is one full second plus one frame, enough to include a countdown
    // step wherever the count stood.
    runFrames(61);
    EXPECT_EQ(first->curLevel, 3);
    EXPECT_EQ(playCount("Levelup.wav"), levelUps + 1);

    // Equipped by its picture; the stage switches half a second later.
    tapWidget(dynamic_cast<Widget*>(styles->getCard("whole_book_0002")->getChildByName("book")));
    // The player's choice changes at once while the stage lags behind: isReady() stays false until
    // the switch, and 31 frames cover the half second (30) with one to spare.
    EXPECT_EQ(p->usingSkillBookInfo, second);
    EXPECT_FALSE(styles->isReady());
    runFrames(31);
    EXPECT_TRUE(styles->isReady());
    ASSERT_NE(styles->getStageView(), nullptr);
    EXPECT_EQ(styles->getStageView()->getSkillBook(), second);
    runFrames(2);
    EXPECT_GE(styles->getStageView()->getPlayerCount(), 1u) << "a demo fighter performs the new style";

    eng::RefPtr<KungfuView> keepStyles(styles);  // to look at it once closed
    tapWidget(widget(styles->getRootNode(), "btnclose"));
    runFrames(1);
    EXPECT_EQ(styles->getParent(), nullptr);
    keepStyles.reset();

    // ---- the profile, opened from the avatar of the same hub ----
    ProfileView* profile = openFromHub<ProfileView>(hub, "avatar");
    ASSERT_NE(profile, nullptr) << "the hub answers after the styles screen closed";
    tapWidget(widget(profile->getRootNode(), "btnskin"));
    EXPECT_TRUE(profile->getSkinView()->isVisible());
    eng::Node* row = nullptr;
    auto* skins = dynamic_cast<eng::ui::ListView*>(widget(profile->getSkinView(), "list"));
    ASSERT_NE(skins, nullptr);
    for (eng::Node* item : skins->getItems())
        if (item->getName() == "15") row = item;
    ASSERT_NE(row, nullptr);
    // Moves the inner container so that the row lands at height 300 in the list: a row at y 900
    // gives a container at -600, and 900 - 600 = 300. The tap needs the row inside the visible
    // part.
    skins->setInnerContainerPosition(eng::Vec2(0, 300 - row->getPositionY()));  // scrolled into view
    tapWidget(dynamic_cast<Widget*>(row->getChildByName("bg")));
    EXPECT_EQ(p->getSkinInfo().bodyId, "15");
    EXPECT_EQ(p->getSkinInfo().armId, "15");

    tapWidget(widget(profile->getColorMenu(), "btnColor"));
    ASSERT_TRUE(profile->getColorView()->isVisible());
    const std::vector<GameItemInfo*> colours = p->getOwnedItemInfoArrayOfCategoryAndType("color", "");
    // The step below uses entry 1, so two owned colours are required before indexing.
    ASSERT_GE(colours.size(), 2u);
    // Converts the byte channel to the 0 to 1 range of the skin's colour, for example 51 / 255 =
    // 0.2. It is kept as a plain number, so it stays valid after the relaunch.
    const float red = colours[1]->colorValue.r / 255.0f;
    tapWidget(widget(profile->getColorView(), colours[1]->id));
    EXPECT_FLOAT_EQ(p->getSkinInfo().startColor.x, red);

    tapWidget(widget(profile->getRootNode(), "btnweapon"));
    // The weapon type is chosen first, so that the list holds the item looked up by its id on the
    // next line.
    tapWidget(widget(profile->getWeaponView(), "btnDao"));
    Widget* dao = widget(profile->getWeaponView(), "item_dao_0005");
    ASSERT_NE(dao, nullptr);
    tapWidget(dao);
    EXPECT_TRUE(p->getOneOwnedGameItemInfoWithId("item_dao_0005")->isBeingUsed);

    tapWidget(widget(profile->getRootNode(), "btndata"));
    EXPECT_TRUE(profile->getDataView()->isVisible());
    EXPECT_EQ(
        dynamic_cast<eng::ui::TextBMFont*>(profile->getDataView()->getChildByName("txt_8"))->getString(),
        "2/9");

    eng::RefPtr<ProfileView> keepProfile(profile);
    tapWidget(widget(profile->getRootNode(), "close"));
    runFrames(1);
    EXPECT_EQ(profile->getParent(), nullptr);
    keepProfile.reset();
    KungfuView* again = openFromHub<KungfuView>(hub, "btn_kungfu");
    ASSERT_NE(again, nullptr) << "the hub answers after the profile";
    again->removeFromParent();
    runFrames(1);

    // ---- a new process reads it all back ----
    reloadPlayerFromSave();
    // The player is fetched anew; p and the two book pointers belong to the state before the
    // relaunch.
    PlayerInfo* q = player();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->getOneSkillBookWithConstId("whole_book_0002")->learningStatus, LearningStatusLearned);
    EXPECT_EQ(q->getOneSkillBookWithConstId("whole_book_0001")->curLevel, 3);
    ASSERT_NE(q->usingSkillBookInfo, nullptr);
    EXPECT_EQ(q->usingSkillBookInfo->constId, "whole_book_0002");
    EXPECT_EQ(q->getSkinInfo().bodyId, "15");
    EXPECT_EQ(q->getSkinInfo().legId, "15");
    // A tolerance of 1e-5 allows for rounding in the save, yet is far below one colour step of
    // 1/255, about 0.0039.
    EXPECT_NEAR(q->getSkinInfo().startColor.x, red, 1e-5);
    EXPECT_TRUE(q->getOneOwnedGameItemInfoWithId("item_dao_0005")->isBeingUsed);
    EXPECT_EQ(q->getCoin(), 0);
    EXPECT_EQ(q->getGold(), 0);
}

}  // namespace
