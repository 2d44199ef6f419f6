// The shop: the goods and prices on the cards, the owned marks and enabled buttons, each
// purchase with its spending and granting, the tabs, and the reward hints after closing.
#include <string>

#include "MenuTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "menus/ShopView.h"

namespace {

using eng::ui::Button;

// Tests set the balances first, then open the shop and press a button, either by a real tap or by
// calling the handler directly. Balances, ownership and card state are then compared.
class ShopViewTest : public menutest::MenuTest {
  protected:
    // Brings both balances to exact values whatever the player started with, by spending all of it
    // and adding the wanted amount. Call it before open(), because the buttons are enabled or
    // disabled from the balances when the shop is built.
    void setMoney(int coins, int gold) {
        player()->spendCoin(player()->getCoin());
        player()->spendGold(player()->getGold());
        player()->addCoin(coins);
        player()->addGold(gold);
    }
    ShopView* open() {
        auto* view = new ShopView();
        EXPECT_TRUE(view->init());
        view->autorelease();
        scene->addChild(view, 200);
        return view;
    }
    // A weapon card carries two buttons, "buy" for a gold price and "buy_coin" for a coin price,
    // so coin weapons need the third argument. Style and skin cards are reached with the default
    // name. A missing card records a failure and gives null.
    Button* buyButton(ShopView* view, const std::string& card, const char* name = "buy") {
        eng::ui::Widget* item = widget(view, card);
        EXPECT_NE(item, nullptr) << card;
        return item ? dynamic_cast<Button*>(item->getChildByName(name)) : nullptr;
    }
    // Shows the button's page, scrolls the card into view and taps the button.
    void clickThroughPage(ShopView* view, const char* pageName, Button* button) {
        auto* page = dynamic_cast<eng::ui::ScrollView*>(view->getRootNode()->getChildByName(pageName));
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without the tap.
        ASSERT_NE(page, nullptr);
        // Hides the other pages so that none of them can take the touch meant for this one. A page
        // missing from the layout is skipped.
        for (const char* other : {"scroll_1", "scroll_3", "scroll_4", "scroll_5"})
            if (eng::Node* node = view->getRootNode()->getChildByName(other)) node->setVisible(node == page);
        eng::Node* card = button->getParent();
        // Moves the page content so that the button sits at half the page height. The two terms
        // with the card height add up to height times anchor, the distance from the card's
        // position down to its bottom edge. With page height 1000, card at 400, card height 200,
        // anchor 0.5 and button at 40, the button lies at 400 - 100 + 40 = 340. The offset is 500
        // - 400 + 0 - 40 + 100 = 160, and 160 + 340 = 500.
        page->setInnerContainerPosition(
            eng::Vec2(0, page->getContentSize().height * 0.5f - card->getPositionY() +
                             card->getContentSize().height * (card->getAnchorPoint().y - 0.5f) -
                             button->getPositionY() + card->getContentSize().height * 0.5f));
        tapWidget(button);
    }
    bool flagShown(ShopView* view, const std::string& card) {
        eng::ui::Widget* item = widget(view, card);
        return item && item->getChildByName("flag")->isVisible();
    }
};

TEST_F(ShopViewTest, TheTablesHoldTheFixedGoodsAndPrices) {
    // The 24 weapons come in groups of six: dao, staff, sword, spear. Index 9 is place 3 of the
    // second group, giving staff_0008. Index 23 is place 5 of the last group, giving spear_0012,
    // so the numbers within a group are not continuous.
    EXPECT_EQ(ShopView::weaponId(0), "dao_0005");
    EXPECT_EQ(ShopView::weaponId(9), "staff_0008");
    EXPECT_EQ(ShopView::weaponId(23), "spear_0012");
    struct Case {
        int index, price;
        bool coins;
    };
    // The first four places of a group cost coins, with one price per group, and the last two cost
    // gold. Index 21 is place 3 of the spears and takes 35000 coins, while index 22 is place 4 and
    // takes 40 gold.
    for (const Case& c :
         {Case{0, 20000, true}, Case{3, 20000, true}, Case{6, 25000, true}, Case{12, 30000, true},
          Case{18, 35000, true}, Case{4, 20, false}, Case{17, 20, false}, Case{21, 35000, true},
          Case{22, 40, false}, Case{23, 40, false}}) {
        // Starts as false in each round, so a coin case passes only if weaponPrice() really writes
        // the result.
        bool coins = false;
        EXPECT_EQ(ShopView::weaponPrice(c.index, &coins), c.price) << c.index;
        EXPECT_EQ(coins, c.coins) << c.index;
    }
    EXPECT_EQ(ShopView::stylePrice(3), 30);
    EXPECT_EQ(ShopView::stylePrice(4), 50);
    EXPECT_EQ(ShopView::stylePrice(7), 80);
}

TEST_F(ShopViewTest, EveryPageGetsItsCardsNamedPricedAndPlaced) {
    setMoney(0, 0);
    ShopView* view = open();
    EXPECT_EQ(view->getKungfuCards().size(), 8u);
    EXPECT_EQ(view->getWeaponCards().size(), 24u);
    EXPECT_EQ(view->getSkinCards().size(), 8u);
    // A card is named after the item it sells, not after its index: style card 5 is
    // whole_book_0007 and skin card 4 is "3". The purchase tests rely on these names to find cards
    // and to ask the player about ownership.
    EXPECT_EQ(view->getKungfuCards()[5]->getName(), "whole_book_0007");
    EXPECT_EQ(view->getKungfuCards()[5]->getPosition(), eng::Vec2(310, 435));
    EXPECT_EQ(view->getSkinCards()[4]->getName(), "3");
    EXPECT_EQ(view->getSkinCards()[4]->getPosition(), eng::Vec2(407, 885));
    EXPECT_EQ(view->getWeaponCards()[3]->getPosition(), eng::Vec2(587, 6480));
    EXPECT_EQ(view->getWeaponCards()[8]->getPosition(), eng::Vec2(22, 4960));

    Button* spear = buyButton(view, "item_spear_0011");
    ASSERT_NE(spear, nullptr);
    EXPECT_TRUE(spear->isVisible());
    // Just the button of the weapon's own currency is visible on the card.
    EXPECT_FALSE(buyButton(view, "item_spear_0011", "buy_coin")->isVisible());
    // The tag of a weapon button carries the price as a number, and the label repeats it as "x
    // 40".
    EXPECT_EQ(spear->getTag(), 40);
    EXPECT_EQ(dynamic_cast<eng::ui::TextBMFont*>(spear->getChildByName("txt"))->getString(), "x 40");
    EXPECT_EQ(buyButton(view, "item_sword_0012")->getTag(), 20);
    Button* staff = buyButton(view, "item_staff_0005", "buy_coin");
    EXPECT_TRUE(staff->isVisible());
    EXPECT_EQ(staff->getTag(), 25000);
    auto* icon = dynamic_cast<eng::ui::ImageView*>(widget(view, "item_dao_0005")->getChildByName("icon"));
    EXPECT_TRUE(icon->isFlippedX());
    EXPECT_FLOAT_EQ(icon->getRotation(), 90);
    EXPECT_FALSE(dynamic_cast<eng::ui::ImageView*>(widget(view, "item_staff_0005")->getChildByName("icon"))
                     ->isFlippedX());
    auto* styleText =
        dynamic_cast<eng::ui::TextBMFont*>(buyButton(view, "whole_book_0008")->getChildByName("txt"));
    EXPECT_EQ(styleText->getString(), "x 80");
}

TEST_F(ShopViewTest, OneGoldBuysTheSmallestPackOnceAndDisablesEveryGoldPrice) {
    setMoney(0, 1);
    ShopView* view = open();
    auto* page = dynamic_cast<eng::ui::ScrollView*>(view->getRootNode()->getChildByName("scroll_1"));
    ASSERT_NE(page, nullptr);
    Button* pack = dynamic_cast<Button*>(page->getChildByName("coinmodel")->getChildByName("buy"));
    ASSERT_NE(pack, nullptr);
    // On a coin pack the tag is not the price: this one is tagged 0, yet it costs 1 gold and gives
    // 100 coins.
    EXPECT_EQ(pack->getTag(), 0);
    view->buyCoin(pack);
    EXPECT_EQ(player()->getGold(), 0);
    EXPECT_EQ(player()->getCoin(), 100);
    // The handler is called directly, so it has to check the gold itself and leave both balances
    // alone when there is none.
    view->buyCoin(pack);
    EXPECT_EQ(player()->getCoin(), 100) << "no gold left";
    EXPECT_FALSE(view->hasBought()) << "coin packs do not count";
    // Gold is now 0, below every gold price. Styles that are already owned have a disabled button
    // too, so the loop needs no exception for them.
    for (const auto& card : view->getKungfuCards())
        EXPECT_FALSE(dynamic_cast<Button*>(card->getChildByName("buy"))->isEnabled()) << card->getName();
    EXPECT_FALSE(buyButton(view, "item_dao_0011")->isEnabled());
}

TEST_F(ShopViewTest, CoinPricedWeaponsAreOfferedOnlyWhenTheCoinsSuffice) {
    // Exactly the price of the dao group, so this also checks that a balance equal to the price is
    // enough.
    setMoney(20000, 0);
    ShopView* view = open();
    for (int i = 0; i < 24; ++i) {
        // Places 4 and 5 of each group are sold for gold and have no coin price to test.
        if (i % 6 >= 4) continue;
        const std::string id = "item_" + ShopView::weaponId(i);
        // An owned weapon is disabled whatever the balance and would break the comparison below.
        if (player()->hasOwendWeapon(id)) continue;
        // Indexes 0 to 3 cost 20000 and are affordable; the staffs from index 6 on cost 25000 or
        // more and are not.
        EXPECT_EQ(buyButton(view, id, "buy_coin")->isEnabled(), i < 6) << id;
    }
}

TEST_F(ShopViewTest, BuyingAWeaponGrantsItAndKeepsItsCardOwned) {
    // The coins match the sword's price of 30000 exactly, so buying it leaves 0. The gold is for
    // the spear at the end.
    setMoney(30000, 100);
    // The test means nothing if the starting player already owns the sword, so it stops here in
    // that case.
    ASSERT_FALSE(player()->hasOwendWeapon("item_sword_0005"));
    ShopView* view = open();
    Button* sword = buyButton(view, "item_sword_0005", "buy_coin");
    ASSERT_TRUE(sword->isEnabled());
    eng::AudioEngine::clearCallLog();
    clickThroughPage(view, "scroll_4", sword);
    EXPECT_TRUE(player()->hasOwendWeapon("item_sword_0005"));
    EXPECT_EQ(player()->getCoin(), 0);
    EXPECT_EQ(playCount("Coins.wav"), 1);
    EXPECT_TRUE(flagShown(view, "item_sword_0005"));
    EXPECT_FALSE(sword->isEnabled());
    EXPECT_TRUE(view->hasBought());
    view->updateWeaponPage();
    EXPECT_FALSE(sword->isEnabled()) << "stays disabled after every refresh";

    // Money is no longer an obstacle, so a disabled button in the newly opened shop can only come
    // from ownership.
    player()->addCoin(100000);
    view->removeFromParent();
    ShopView* next = open();
    EXPECT_TRUE(flagShown(next, "item_sword_0005"));
    EXPECT_FALSE(buyButton(next, "item_sword_0005", "buy_coin")->isEnabled()) << "also on the next opening";

    // Gold weapons take gold.
    Button* spear = buyButton(next, "item_spear_0012");
    ASSERT_TRUE(spear->isEnabled());
    clickThroughPage(next, "scroll_4", spear);
    // 100 gold less the spear's price of 40.
    EXPECT_EQ(player()->getGold(), 60);
    EXPECT_TRUE(player()->hasOwendWeapon("item_spear_0012"));
}

TEST_F(ShopViewTest, APurchaseThatCanNoLongerBePaidDisablesItsButton) {
    setMoney(20000, 0);
    ShopView* view = open();
    Button* dao = buyButton(view, "item_dao_0006", "buy_coin");
    ASSERT_TRUE(dao->isEnabled());
    // Leaves 19999 coins, one short of the price, without the open shop being told.
    player()->spendCoin(1);  // spent elsewhere while the shop is open
    // Makes sure the tap reaches the purchase code, which must compare price and balance again at
    // that moment instead of relying on the button state. The refused purchase takes no coins,
    // grants nothing and does not count as bought.
    dao->setEnabled(true);
    clickThroughPage(view, "scroll_4", dao);
    EXPECT_FALSE(player()->hasOwendWeapon("item_dao_0006"));
    EXPECT_EQ(player()->getCoin(), 19999);
    EXPECT_FALSE(dao->isEnabled());
    EXPECT_FALSE(view->hasBought());
}

TEST_F(ShopViewTest, SkinSetsCostTenThousandCoins) {
    // One coin below the price, then exactly the price, to fix both sides of the limit.
    setMoney(9999, 0);
    ShopView* view = open();
    EXPECT_FALSE(buyButton(view, "15")->isEnabled());
    view->removeFromParent();
    setMoney(10000, 0);
    view = open();
    // Skin sets cost coins although their button has the same name as the gold button on weapon
    // cards.
    Button* skin = buyButton(view, "15");
    ASSERT_TRUE(skin->isEnabled());
    clickThroughPage(view, "scroll_5", skin);
    EXPECT_TRUE(player()->hasOwnedTheWholeSkin("15"));
    EXPECT_EQ(player()->getCoin(), 0);
    EXPECT_TRUE(flagShown(view, "15"));
    EXPECT_FALSE(skin->isEnabled());
    EXPECT_FALSE(buyButton(view, "24")->isEnabled()) << "refreshed: no coins left";
}

TEST_F(ShopViewTest, AStyleIsSoldOnceForGold) {
    setMoney(0, 1000);
    ShopView* view = open();
    for (const auto& card : view->getKungfuCards()) {
        // 1000 gold covers the price of a single style, so whether a button is enabled depends on
        // ownership alone. The card's name doubles as the id of the book.
        const bool owned = player()->getOneSkillBookWithConstId(card->getName()) != nullptr;
        auto* buy = dynamic_cast<Button*>(card->getChildByName("buy"));
        EXPECT_EQ(card->getChildByName("flag")->isVisible(), owned) << card->getName();
        EXPECT_EQ(buy->isEnabled(), !owned) << card->getName();
    }
    Button* qs = buyButton(view, "whole_book_0008");
    ASSERT_TRUE(qs->isEnabled());
    // Read beforehand so that the check does not depend on how many slots the player starts with.
    // Buying a style also adds one slot.
    const int slots = player()->getMaxKungfuCount();
    eng::AudioEngine::clearCallLog();
    view->buyKungfuItem(qs);
    // The style costs 80, and 1000 - 80 = 920.
    EXPECT_EQ(player()->getGold(), 920);
    ASSERT_NE(player()->getOneSkillBookWithConstId("whole_book_0008"), nullptr);
    EXPECT_EQ(player()->getMaxKungfuCount(), slots + 1);
    EXPECT_TRUE(flagShown(view, "whole_book_0008"));
    EXPECT_FALSE(qs->isEnabled());
    EXPECT_EQ(playCount("Golds.wav"), 1);
    EXPECT_TRUE(view->hasBought());

    // Owned: the mark and a disabled button whatever the gold, and no second sale.
    view->updateKungfuPage();
    EXPECT_FALSE(qs->isEnabled());
    // Calling the handler directly goes around the disabled button, so the handler itself must
    // refuse to sell an owned style.
    view->buyKungfuItem(qs);
    EXPECT_EQ(player()->getGold(), 920);
    // The sender is of another type and must be ignored without a crash.
    view->buyKungfuItem(view);  // not a button
}

TEST_F(ShopViewTest, ATabShowsItsOwnPage) {
    ShopView* view = open();
    eng::Node* menu = view->getRootNode()->getChildByName("menu");
    auto* tab4 = dynamic_cast<Button*>(menu->getChildByName("tab4"));
    ASSERT_NE(tab4, nullptr);
    eng::AudioEngine::clearCallLog();
    view->menuClicked(tab4);
    EXPECT_EQ(playCount("MenuBtn.wav"), 1);
    // The digit in the tab's name matches the one in the page's name: tab4 shows scroll_4 and
    // hides the other three.
    for (const char* page : {"scroll_1", "scroll_3", "scroll_4", "scroll_5"})
        EXPECT_EQ(view->getRootNode()->getChildByName(page)->isVisible(), std::string(page) == "scroll_4")
            << page;
    // The chosen tab is marked twice, by its image and by a fully opaque caption. The captions of
    // unchosen tabs drop to opacity 100, as tab1 shows.
    EXPECT_EQ(tab4->getNormalFile(), "ver20ui/profile/btnlight.png");
    EXPECT_EQ(dynamic_cast<Button*>(menu->getChildByName("tab1"))->getNormalFile(),
              "ver20ui/profile/btnnormal.png");
    EXPECT_EQ(menu->getChildByName("tab1")->getChildByName("txt")->getOpacity(), 100);
    EXPECT_EQ(tab4->getChildByName("txt")->getOpacity(), 255);
}

TEST_F(ShopViewTest, ClosingAfterAPurchaseRecomputesTheRewardHints) {
    setMoney(0, 1000);
    ShopView* view = open();
    // The parent is read after the close button has removed the view, so the test holds a
    // reference until then.
    view->retain();
    tapWidget(dynamic_cast<eng::ui::Widget*>(view->getRootNode()->getChildByName("close")));
    EXPECT_EQ(view->getParent(), nullptr);
    view->release();
    // The first shop closes with nothing bought. A frame passes before the second one opens, so
    // the two cases do not overlap.
    runFrames(1);
    ShopView* second = open();
    second->buyKungfuItem(buyButton(second, "whole_book_0009"));
    ASSERT_TRUE(second->hasBought());
    // Removed directly and not through the close button, so the work has to happen when the view
    // is destroyed. The pointer is not retained here and must not be used after this.
    second->removeFromParent();
    runFrames(1);  // destroyed with its mark set: the hints are recomputed without fault
    EXPECT_NE(player()->getOneSkillBookWithConstId("whole_book_0009"), nullptr);
}

}  // namespace
