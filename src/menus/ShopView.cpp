/*
 * Builds the shop screen from a layout and carries out its purchases on the current player's
 * record. init loads the layout, then initRootNode walks its top-level nodes and hands the known
 * scroll pages to their loaders, which fill a template card and clones of it. Style, weapon and
 * skin cards carry their ownership key as node name, and the buy buttons carry a table index or a
 * price as tag. The update methods read those names and tags back, so changing one in a loader
 * means changing its reader too. A completed purchase ends in refreshAll, because the new balance
 * can change what other cards may offer.
 */
#include "menus/ShopView.h"

#include <cstdio>

#include "audio/SoundManager.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/base/Color.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "ui/LayoutChild.h"

using eng::ui::Button;
using eng::ui::ImageView;
using eng::ui::ScrollView;
using eng::ui::Widget;

// Coins gained, then gold paid. The amounts also form picture names in loadGoldPage: the first
// pack needs the frames "coin_100.png" and "goldtitle_1.png", so a changed amount needs matching
// frames.
const ShopView::CoinPack ShopView::kCoinPacks[4] = {{100, 1}, {1000, 10}, {10000, 100}, {100000, 1000}};
// The order sets both the card's place and, through stylePrice, its price. The book id answers
// whether the style is owned, while the code names the picture, the caption and the item that is
// bought.
const ShopView::Style ShopView::kStyles[8] = {{"whole_book_0002", "cq"}, {"whole_book_0005", "tq"},
                                              {"whole_book_0006", "yc"}, {"whole_book_0004", "boxing"},
                                              {"whole_book_0003", "gs"}, {"whole_book_0007", "ds"},
                                              {"whole_book_0009", "js"}, {"whole_book_0008", "qs"}};
// In card order. A number is both the ownership key and the start of the frame names: 15 gives
// "15_body.png" and "15_leg.png".
const int ShopView::kSkinNumbers[8] = {15, 24, 7, 2, 3, 25, 6, 5};

namespace {

using current::player;
// Without a player the balance counts as 0, which is below all the prices here, so the buttons end
// up disabled.
int gold() {
    return player() ? player()->getGold() : 0;
}
int coins() {
    return player() ? player()->getCoin() : 0;
}

// The pattern must hold exactly one int conversion. Results longer than 63 characters are cut.
std::string format(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// A null parent or a child of another type gives null, so lookups can be chained and the result
// tested once.
template <class T>
T* child(eng::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(layoutChild(parent, name, ShopView::kLayoutFile)) : nullptr;
}

void setText(eng::Node* parent, const std::string& text) {
    if (auto* txt = child<eng::ui::TextBMFont>(parent, "txt")) txt->setString(text);
}

// Has to follow loadTexture, since the size is taken from the picture now shown.
void sizeToPicture(ImageView* image) {
    if (image) image->setContentSize(image->getVirtualRendererSize());
}

// The picture is loaded only for an owned item; otherwise the flag is just hidden.
void showOwned(ImageView* flag, bool owned) {
    if (!flag) return;
    if (owned) {
        flag->loadTexture(ShopView::kOwnedPicture);
        sizeToPicture(flag);
    }
    flag->setVisible(owned);
}

void setEnabled(Button* button, bool enabled) {
    if (button) button->setEnabled(enabled);
}

}  // namespace

// In gold. The index is not checked: anything up to 3, negatives included, gives 30 and anything
// above 6 gives 80, so buyKungfuItem tests the range first.
int ShopView::stylePrice(int index) {
    return index <= 3 ? 30 : index <= 6 ? 50 : 80;
}

// Six suffixes for each of four kinds. Index 13 is kind 13 / 6 = 2 and suffix 13 % 6 = 1, giving
// "sword_0006"; an index outside 0 to 23 gives an empty string.
std::string ShopView::weaponId(int index) {
    static const char* const kinds[4] = {"dao", "staff", "sword", "spear"};
    static const char* const suffixes[6] = {"0005", "0006", "0007", "0008", "0011", "0012"};
    if (index < 0 || index >= 24) return "";
    return std::string(kinds[index / 6]) + "_" + suffixes[index % 6];
}

// The first four cards of a kind cost coins, 5000 more for each later kind: index 13 has group 2
// and h 1, so 30000 coins. The last two cost gold, 20 each, or 40 for the spears at 22 and 23.
// inCoins may be null.
int ShopView::weaponPrice(int index, bool* inCoins) {
    const int group = index / 6, h = index % 6;
    if (inCoins) *inCoins = h < 4;
    if (h < 4) return 20000 + 5000 * group;
    return index == 22 || index == 23 ? 40 : 20;
}

// The reward hints are recalculated once as the shop goes away, however many items were bought.
// Coin packs alone do not cause it, as buyCoin leaves bought_ unset.
ShopView::~ShopView() {
    if (bought_) {
        if (PlayerInfo* p = player()) p->updateAllBattleLevelsRewardItemHintInfo();
    }
}

bool ShopView::init() {
    if (!BasicLayer::init()) return false;
    // The sheet must be in the frame cache before initRootNode fills the pages, because card
    // pictures are looked up there by frame name.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSkinSheet);
    setContentSize(eng::Size(kFrameWidth, kFrameHeight));
    if (eng::LayerColor* veil =
            eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), kFrameWidth, kFrameHeight)) {
        veil->setScale(kFrameHeight / GM::UI::getDeviceHeight());
        addChild(veil);
    }
    // If the layout cannot be loaded, rootNode_ stays null, initRootNode returns at once and init
    // still reports success with no pages. The child list holds the node; rootNode_ is a plain
    // pointer to it.
    if (eng::Node* root = eng::ui::LayoutLoader::createNode(kLayoutFile)) {
        addChild(root, 0);
        setRootNode(root);
    }
    initRootNode();
    ignoreTouch();
    return true;
}

// Adds only the press animation. The action itself goes in a separate click listener, so both can
// sit on one button.
void ShopView::bindPress(Widget* button) {
    if (!button) return;
    button->addTouchEventListener(
        [this](eng::Ref* sender, Widget::TouchEventType type) { touchBtnAnimation(sender, type); });
}

void ShopView::initRootNode() {
    if (!rootNode_) return;
    // A copy of the child list, so the loop does not depend on the root's children staying
    // unchanged while pages are filled.
    const eng::Vector<eng::Node*> children = rootNode_->getChildren();
    for (eng::Node* node : children) {
        const std::string& name = node->getName();
        if (auto* page = dynamic_cast<ScrollView*>(node)) {
            page->setScrollBarEnabled(false);
            // Pages without a loader are recorded too, since menuClicked must be able to hide and
            // show them.
            pages_.emplace_back(page);
            if (name == "scroll_1")
                loadGoldPage(page);
            else if (name == "scroll_3")
                loadKungfuPage(page);
            else if (name == "scroll_4")
                loadWeaponPage(page);
            else if (name == "scroll_5")
                loadSkinPage(page);
        } else if (name == "menu") {
            initMenu(node);
        } else if (name == "close") {
            if (auto* close = dynamic_cast<Button*>(node)) {
                bindPress(close);
                // Removal may drop the last reference to this view, so nothing that uses it may
                // follow in the listener.
                close->addClickEventListener([this](eng::Ref*) { removeFromParent(); });
            }
        } else if (name == "title") {
            if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setTexture("title/shopPage.png");
        }
    }
}

void ShopView::initMenu(eng::Node* menu) {
    if (!menu) return;
    for (eng::Node* node : menu->getChildren()) {
        auto* tab = dynamic_cast<Button*>(node);
        if (!tab) continue;
        tabs_.emplace_back(tab);
        tab->addClickEventListener([this](eng::Ref* sender) { menuClicked(sender); });
        // The text in the layout serves as the lookup key and is overwritten by its translation,
        // so this should run once per label.
        if (auto* txt = child<eng::ui::TextBMFont>(tab, "txt"))
            txt->setString(GM::Local::localString(txt->getString()));
    }
}

void ShopView::menuClicked(eng::Ref* sender) {
    SoundManager::sharedManager()->play(0);
    auto* pressed = dynamic_cast<Button*>(sender);
    if (!pressed) return;
    for (const auto& tab : tabs_) {
        const bool on = tab.get() == pressed;
        tab->loadTextureNormal(on ? "ver20ui/profile/btnlight.png" : "ver20ui/profile/btnnormal.png");
        // The button's own picture was swapped above; its children, such as the caption, are
        // dimmed separately.
        for (eng::Node* node : tab->getChildren())
            node->setOpacity(on ? 255 : 100);
    }
    // The tab's tag picks the page: tag 3 shows "scroll_3" and hides the others. A tag that
    // matches no page hides them all.
    const std::string shown = "scroll_" + std::to_string(pressed->getTag());
    for (const auto& page : pages_)
        page->setVisible(page->getName() == shown);
}

// The template is already in the page, so only clones are added. As the template has been filled
// in as the first card by then, clones may start with its contents, and the loaders set the item's
// own parts again on every card.
Widget* ShopView::card(ScrollView* page, Widget* model, bool first) {
    if (!model) return nullptr;
    if (first) return model;
    Widget* copy = model->clone();
    if (copy) page->addChild(copy);
    return copy;
}

void ShopView::loadGoldPage(ScrollView* page) {
    page->setInnerContainerSize(eng::Size(page->getContentSize().width, 1270));
    auto* model = dynamic_cast<Widget*>(layoutChild(page, "coinmodel", ShopView::kLayoutFile));
    for (int i = 0; i < 4; ++i) {
        auto* item = dynamic_cast<ImageView*>(card(page, model, i == 0));
        // Without a usable template no later card could be made either, so the loop ends.
        if (!item) return;
        item->loadTexture(format("coin_%d.png", kCoinPacks[i].coins), Widget::TextureResType::PLIST);
        item->setAnchorPoint(eng::Vec2(0, 1));
        // With the anchor at the top left, the four cards stand in one row at x 22, 322, 622 and
        // 922.
        item->setPosition(22 + 300.0f * i, 310);
        if (auto* buy = child<Button>(item, "buy")) {
            // Here the tag is an index into kCoinPacks, not a price; buyCoin reads it back.
            buy->setTag(i);
            bindPress(buy);
            buy->addClickEventListener([this](eng::Ref* sender) { buyCoin(sender); });
            if (auto* icon = child<ImageView>(buy, "icon")) {
                icon->loadTexture(format("goldtitle_%d.png", kCoinPacks[i].gold),
                                  Widget::TextureResType::PLIST);
                sizeToPicture(icon);
            }
        }
    }
}

void ShopView::loadKungfuPage(ScrollView* page) {
    page->setInnerContainerSize(eng::Size(page->getContentSize().width, 870));
    auto* model = dynamic_cast<Widget*>(layoutChild(page, "model", ShopView::kLayoutFile));
    for (int i = 0; i < 8; ++i) {
        Widget* item = card(page, model, i == 0);
        if (!item) return;
        kungfuCards_.emplace_back(item);
        // Four columns, with y counted from the bottom of the page: i = 5 is column 1, row 1, so x
        // = 310 and y = 435.
        item->setPosition((i % 4) * 296.0f + 14, 855.0f - (i / 4) * 420.0f);
        const std::string code = kStyles[i].code;
        if (auto* icon = child<ImageView>(item, "icon"))
            icon->loadTexture("ver20ui/ready/avatar_" + code + ".png");
        if (auto* name = child<eng::ui::TextBMFont>(item, "name"))
            name->setString(GM::Local::localString(code));
        if (auto* buy = child<Button>(item, "buy")) {
            buy->setTag(i);
            setText(buy, "x " + std::to_string(stylePrice(i)));
            bindPress(buy);
            buy->addClickEventListener([this](eng::Ref* sender) { buyKungfuItem(sender); });
        }
        // updateKungfuPage and outside users of the card find the style by this name, so it must
        // stay the book id.
        item->setName(kStyles[i].bookId);
    }
    // The loop leaves the owned flags and the buttons' enabled state untouched; this first pass
    // sets them.
    updateKungfuPage();
}

void ShopView::loadWeaponPage(ScrollView* page) {
    page->setInnerContainerSize(eng::Size(page->getContentSize().width, 6870));
    auto* model1 = dynamic_cast<Widget*>(layoutChild(page, "model1", ShopView::kLayoutFile));
    auto* model2 = dynamic_cast<Widget*>(layoutChild(page, "model2", ShopView::kLayoutFile));
    for (int index = 0; index < 24; ++index) {
        const int group = index / 6, h = index % 6;
        Widget* model = group % 2 == 0 ? model1 : model2;
        // Kinds 0 and 2 share model1, kinds 1 and 3 share model2. Index 0 and index 6 are the
        // first use of each template, so these two cards are the templates themselves.
        Widget* item = card(page, model, index == 0 || index == 6);
        // Goes on instead of returning, because the other template may still be there for its own
        // kinds.
        if (!item) continue;
        weaponCards_.emplace_back(item);
        // Rows are 380 apart. Kinds 0 and 2 stand two to a row and take 3 rows, kinds 1 and 3
        // stand singly and take 6. Each start follows from the one before: 6860 - 3 * 380 = 5720,
        // 5720 - 6 * 380 = 3440, 3440 - 3 * 380 = 2300.
        switch (group) {
            case 0:
                item->setPosition(22 + 565.0f * (h % 2), 6860 - 380.0f * (h / 2));
                break;
            case 1:
                item->setPosition(22, 5720 - 380.0f * h);
                break;
            case 2:
                item->setPosition(22 + 565.0f * (h % 2), 3440 - 380.0f * (h / 2));
                break;
            default:
                item->setPosition(22, 2300 - 380.0f * h);
                break;
        }
        const std::string weapon = weaponId(index);
        const std::string itemId = "item_" + weapon;
        // Ownership is asked with the "item_" prefix. The click listener keeps the bare id, and
        // buyWeapon adds the prefix itself.
        item->setName(itemId);
        if (auto* icon = child<ImageView>(item, "icon")) {
            icon->setRotation(90);
            icon->setScale(1.5f);
            icon->loadTexture("weapon/" + weapon + ".png");
            sizeToPicture(icon);
            icon->setFlippedX(group == 0);
        }
        auto* flag = child<ImageView>(item, "flag");
        const bool owned = player() && player()->hasOwendWeapon(itemId);
        showOwned(flag, owned);
        bool inCoins = false;
        const int price = weaponPrice(index, &inCoins);
        auto* buyCoin = child<Button>(item, "buy_coin");
        auto* buyGold = child<Button>(item, "buy");
        // A card has one button per currency and shows the one that fits. updateWeaponPage later
        // tells the currency from which button is visible, so visibility must not be used for
        // anything else.
        Button* shown = inCoins ? buyCoin : buyGold;
        if (buyCoin) buyCoin->setVisible(inCoins);
        if (buyGold) buyGold->setVisible(!inCoins);
        if (!shown) continue;
        // The tag is the price in the button's currency, compared with the balance in
        // updateWeaponPage.
        shown->setTag(price);
        setText(shown, "x " + std::to_string(price));
        bindPress(shown);
        // Id and price are captured by value because these locals end with the iteration. The
        // button and the flag are parts of the same card, which weaponCards_ keeps referenced.
        shown->addClickEventListener([this, shown, flag, weapon, price, inCoins](eng::Ref*) {
            buyWeapon(shown, flag, weapon, price, inCoins);
        });
        setEnabled(shown, !owned && (inCoins ? coins() : gold()) >= price);
    }
}

void ShopView::loadSkinPage(ScrollView* page) {
    page->setInnerContainerSize(eng::Size(page->getContentSize().width, 1335));
    auto* model = dynamic_cast<Widget*>(layoutChild(page, "model", ShopView::kLayoutFile));
    for (int i = 0; i < 8; ++i) {
        Widget* item = card(page, model, i == 0);
        if (!item) return;
        skinCards_.emplace_back(item);
        // Three columns: i = 7 is column 1, row 2, so x = 407 and y = 450.
        item->setPosition(22 + 385.0f * (i % 3), 1320 - 435.0f * (i / 3));
        const std::string number = std::to_string(kSkinNumbers[i]);
        // The skin number as text is the key updateSkinPage asks ownership with.
        item->setName(number);
        if (auto* body = child<ImageView>(item, "body"))
            body->loadTexture(number + "_body.png", Widget::TextureResType::PLIST);
        if (auto* leg = child<ImageView>(item, "leg"))
            leg->loadTexture(number + "_leg.png", Widget::TextureResType::PLIST);
        auto* flag = child<ImageView>(item, "flag");
        auto* buy = child<Button>(item, "buy");
        const bool owned = player() && player()->hasOwnedTheWholeSkin(number);
        showOwned(flag, owned);
        if (!buy) continue;
        buy->setTag(kSkinPrice);
        bindPress(buy);
        buy->addClickEventListener(
            [this, buy, flag, number](eng::Ref*) { buySkin(buy, flag, number, kSkinPrice); });
        setEnabled(buy, !owned && coins() >= kSkinPrice);
    }
}

// Index 2, for example, takes 100 gold and adds 10000 coins. These buttons are not disabled when
// gold is short, so the balance test here is what stops the purchase, without any message.
void ShopView::buyCoin(eng::Ref* sender) {
    auto* node = dynamic_cast<eng::Node*>(sender);
    PlayerInfo* p = player();
    if (!node || !p) return;
    const int index = node->getTag();
    if (index < 0 || index >= 4) return;
    const CoinPack& pack = kCoinPacks[index];
    if (p->getGold() < pack.gold) return;
    p->spendGold(pack.gold);
    p->addCoin(pack.coins);
    SoundManager::sharedManager()->play(3);
    refreshAll();
}

void ShopView::buyKungfuItem(eng::Ref* sender) {
    SoundManager::sharedManager()->play(0);
    auto* button = dynamic_cast<Button*>(sender);
    PlayerInfo* p = player();
    if (!button || !p) return;
    const int index = button->getTag();
    if (index < 0 || index >= 8) return;
    const int price = stylePrice(index);
    // Balance and ownership are tested before anything is spent, so a refused press leaves the
    // record unchanged.
    if (p->getGold() < price) return;
    // A second purchase of an owned style would only take the gold.
    if (p->getOneSkillBookWithConstId(kStyles[index].bookId)) return;
    p->spendGold(price);
    SoundManager::sharedManager()->play(4);
    // Bought by code but checked by book id: entry 0 is tested as "whole_book_0002" and bought as
    // "item_skill_book_cq". The two columns of kStyles must therefore name the same style.
    p->buyKungfuBook(std::string("item_skill_book_") + kStyles[index].code);
    // Marks this card at once; refreshAll then sets flag and button again from the player's
    // record.
    showOwned(child<ImageView>(button->getParent(), "flag"), true);
    button->setEnabled(false);
    refreshAll();
    bought_ = true;
}

void ShopView::buyWeapon(Button* button, ImageView* flag, const std::string& weaponId, int price,
                         bool inCoins) {
    PlayerInfo* p = player();
    if (!p) return;
    const int held = inCoins ? p->getCoin() : p->getGold();
    // Tested again at the press, as the balance or ownership may have changed since the button was
    // enabled. A refusal spends nothing and brings the cards back in line with the record.
    if (held < price || p->hasOwendWeapon("item_" + weaponId)) {
        button->setEnabled(false);
        refreshAll();
        return;
    }
    if (inCoins) {
        p->spendCoin(price);
        SoundManager::sharedManager()->play(3);
    } else {
        p->spendGold(price);
        SoundManager::sharedManager()->play(4);
    }
    p->addOneRealGameItemWithItemId("item_" + weaponId);
    // The flag may be null when the layout has none; showOwned accepts that.
    showOwned(flag, true);
    button->setEnabled(false);
    refreshAll();
    bought_ = true;
}

// Follows the same course as buyWeapon, but the price is always in coins and the number is passed
// on without a prefix.
void ShopView::buySkin(Button* button, ImageView* flag, const std::string& skinNumber, int price) {
    PlayerInfo* p = player();
    if (!p) return;
    if (p->getCoin() < price || p->hasOwnedTheWholeSkin(skinNumber)) {
        button->setEnabled(false);
        refreshAll();
        return;
    }
    SoundManager::sharedManager()->play(3);
    p->spendCoin(price);
    p->addSkinPackage(skinNumber);
    button->setEnabled(false);
    showOwned(flag, true);
    refreshAll();
    bought_ = true;
}

// One purchase can affect the other pages: going from 25000 to 5000 coins for a weapon also puts
// the 10000-coin skins out of reach. The coin packs have no state to refresh.
void ShopView::refreshAll() {
    updateKungfuPage();
    updateWeaponPage();
    updateSkinPage();
}

void ShopView::updateKungfuPage() {
    PlayerInfo* p = player();
    for (const auto& item : kungfuCards_) {
        auto* buy = child<Button>(item.get(), "buy");
        const bool owned = p && p->getOneSkillBookWithConstId(item->getName());
        showOwned(child<ImageView>(item.get(), "flag"), owned);
        // This tag is the index into kStyles, so the price comes from stylePrice; on the weapon
        // and skin pages the tag is the price itself.
        if (buy) setEnabled(buy, !owned && gold() >= stylePrice(buy->getTag()));
    }
}

void ShopView::updateWeaponPage() {
    PlayerInfo* p = player();
    for (const auto& item : weaponCards_) {
        const bool owned = p && p->hasOwendWeapon(item->getName());
        showOwned(child<ImageView>(item.get(), "flag"), owned);
        auto* buyCoin = child<Button>(item.get(), "buy_coin");
        // A visible coin button means a coin price, as loadWeaponPage arranged; otherwise the card
        // is priced in gold.
        if (buyCoin && buyCoin->isVisible()) {
            setEnabled(buyCoin, !owned && coins() >= buyCoin->getTag());
        } else if (auto* buy = child<Button>(item.get(), "buy")) {
            setEnabled(buy, !owned && gold() >= buy->getTag());
        }
    }
}

// Without a player nothing counts as owned and the balance is 0, so flags are hidden and buttons
// disabled.
void ShopView::updateSkinPage() {
    PlayerInfo* p = player();
    for (const auto& item : skinCards_) {
        const bool owned = p && p->hasOwnedTheWholeSkin(item->getName());
        showOwned(child<ImageView>(item.get(), "flag"), owned);
        if (auto* buy = child<Button>(item.get(), "buy")) setEnabled(buy, !owned && coins() >= buy->getTag());
    }
}
