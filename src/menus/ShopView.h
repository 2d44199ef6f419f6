// The shop: coin packs for gold, styles for gold, weapons for coins or gold, skin sets for
// coins. Every card shows whether the item is owned and offers it only when it can be paid.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "ui/BasicLayer.h"

namespace eng::ui {
class Button;
class ImageView;
class ScrollView;
class Widget;
}  // namespace eng::ui

class ShopView : public BasicLayer {
  public:
    static constexpr const char* kLayoutFile = "ver20ui/shop/shop.csb";
    static constexpr const char* kSkinSheet = "skin/skinPackage.plist";
    static constexpr const char* kOwnedPicture = "title/owned.png";
    static constexpr int kSkinPrice = 10000;

    // The goods tables.
    struct CoinPack {
        int coins, gold;
    };
    static const CoinPack kCoinPacks[4];
    struct Style {
        const char* bookId;
        const char* code;
    };
    static const Style kStyles[8];
    static int stylePrice(int index);
    static const int kSkinNumbers[8];
    // Weapon card `index` of 24: "dao_0005" ... "spear_0012".
    static std::string weaponId(int index);
    // The price and whether it is in coins.
    static int weaponPrice(int index, bool* inCoins);

    ShopView() = default;
    ~ShopView() override;
    bool init() override;

    virtual eng::Node* getRootNode() const { return rootNode_; }
    virtual void setRootNode(eng::Node* node) { rootNode_ = node; }

    void initRootNode();
    void initMenu(eng::Node* menu);
    void loadGoldPage(eng::ui::ScrollView* page);
    void loadKungfuPage(eng::ui::ScrollView* page);
    void loadWeaponPage(eng::ui::ScrollView* page);
    void loadSkinPage(eng::ui::ScrollView* page);

    void menuClicked(eng::Ref* sender);
    void buyCoin(eng::Ref* sender);
    void buyKungfuItem(eng::Ref* sender);

    void updateKungfuPage();
    void updateWeaponPage();
    void updateSkinPage();

    bool hasBought() const { return bought_; }
    const std::vector<eng::RefPtr<eng::ui::Widget>>& getKungfuCards() const { return kungfuCards_; }
    const std::vector<eng::RefPtr<eng::ui::Widget>>& getWeaponCards() const { return weaponCards_; }
    const std::vector<eng::RefPtr<eng::ui::Widget>>& getSkinCards() const { return skinCards_; }

  private:
    void refreshAll();
    void bindPress(eng::ui::Widget* button);
    // The template itself the first time, else a clone of it added to the page.
    eng::ui::Widget* card(eng::ui::ScrollView* page, eng::ui::Widget* model, bool first);
    void buyWeapon(eng::ui::Button* button, eng::ui::ImageView* flag, const std::string& weaponId, int price,
                   bool inCoins);
    void buySkin(eng::ui::Button* button, eng::ui::ImageView* flag, const std::string& skinNumber, int price);

    eng::Node* rootNode_ = nullptr;  // a child
    std::vector<eng::RefPtr<eng::ui::Button>> tabs_;
    std::vector<eng::RefPtr<eng::ui::ScrollView>> pages_;
    std::vector<eng::RefPtr<eng::ui::Widget>> kungfuCards_, weaponCards_, skinCards_;
    bool bought_ = false;
};
