// The profile: the player's fighter standing on a stage, tab buttons over five pages
// (info with the learned styles, skins, colours, weapons, statistics), the large picture of
// a weapon, a tip band for the weapons page and a guided step to a new weapon. Changes go
// straight into the player record, which is saved when the profile closes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Vector.h"
#include "ui/BasicLayer.h"

class GameItemInfo;
class ShowModePlayer;

namespace eng {
class Sprite;
namespace ui {
class Button;
class ImageView;
class ScrollView;
class TextBMFont;
}  // namespace ui
}  // namespace eng

// The node members are raw pointers that hold no reference, so each one has to be cleared or
// replaced before its node is destroyed. The two button lists are the exception, since eng::Vector
// retains what it holds.
class ProfileView : public BasicLayer {
  public:
    // Passed along with the child's name in every layoutChild() lookup on the weapons page.
    static constexpr const char* kLayoutFile = "ver20ui/profile/View.csb";
    static constexpr const char* kSkinSheet = "skin/skinPackage.plist";
    static constexpr const char* kGuideKey = "__delayGuide";
    // Names the node inside the weapon scroll that holds the cells of the open page.
    // loadWeaponPage() finds it by this name, or creates it under this name, and empties it on
    // each load while the cell templates stay in the scroll.
    static constexpr const char* kWeaponContainer = "tmp_mode";

    ProfileView();
    ~ProfileView() override;
    bool init() override;

    // ---- properties ----
    virtual eng::Node* getRootNode() const { return rootNode_; }
    // Like the setters below, it just stores the pointer: nothing is retained, and the node held
    // before is neither released nor removed from its parent.
    virtual void setRootNode(eng::Node* node) { rootNode_ = node; }
    virtual ShowModePlayer* getAvatarPlayer() const { return avatarPlayer_; }
    virtual void setAvatarPlayer(ShowModePlayer* player) { avatarPlayer_ = player; }
    virtual eng::Node* getStageView() const { return stageView_; }
    virtual void setStageView(eng::Node* node) { stageView_ = node; }
    virtual eng::Node* getShareMenu() const { return shareMenu_; }
    virtual void setShareMenu(eng::Node* node) { shareMenu_ = node; }
    virtual eng::Node* getColorMenu() const { return colorMenu_; }
    virtual void setColorMenu(eng::Node* node) { colorMenu_ = node; }
    virtual eng::Node* getInfoView() const { return infoView_; }
    virtual void setInfoView(eng::Node* node) { infoView_ = node; }
    virtual eng::Node* getSkinView() const { return skinView_; }
    virtual void setSkinView(eng::Node* node) { skinView_ = node; }
    virtual eng::Node* getColorView() const { return colorView_; }
    virtual void setColorView(eng::Node* node) { colorView_ = node; }
    virtual eng::Node* getWeaponView() const { return weaponView_; }
    virtual void setWeaponView(eng::Node* node) { weaponView_ = node; }
    virtual eng::Node* getDataView() const { return dataView_; }
    virtual void setDataView(eng::Node* node) { dataView_ = node; }
    virtual eng::Node* getTipView() const { return tipView_; }
    virtual void setTipView(eng::Node* node) { tipView_ = node; }
    virtual eng::ui::TextBMFont* getTipLab() const { return tipLab_; }
    // May stay null: selectWeaponType() then still shows or hides the tip band but writes no text.
    virtual void setTipLab(eng::ui::TextBMFont* label) { tipLab_ = label; }
    virtual eng::Sprite* getBorderBG() const { return borderBG_; }
    virtual void setBorderBG(eng::Sprite* sprite) { borderBG_ = sprite; }
    virtual eng::ui::ImageView* getWeaponIcon() const { return weaponIcon_; }
    virtual void setWeaponIcon(eng::ui::ImageView* icon) { weaponIcon_ = icon; }
    virtual eng::Node* getWeaponMenuItem() const { return weaponMenuItem_; }
    // The tab that opens the weapons page. The guide points at it first, and its bubble is
    // refreshed after a weapon is chosen.
    virtual void setWeaponMenuItem(eng::Node* node) { weaponMenuItem_ = node; }
    virtual eng::Node* getUsedKungfuItem() const { return usedKungfuItem_; }
    virtual void setUsedKungfuItem(eng::Node* node) { usedKungfuItem_ = node; }
    virtual eng::ui::ScrollView* getWeaponScroll() const { return weaponScroll_; }
    virtual void setWeaponScroll(eng::ui::ScrollView* scroll) { weaponScroll_ = scroll; }

    // ---- the frame, the info and statistics pages ----
    void loadMenuViews();
    void loadPlayerAppearance();
    void initInfoView();
    void loadKungfuBooks(eng::Node* list);
    void clickKungfuBook(eng::Ref* sender);
    void initDataView();
    static std::string timeString(int seconds);
    void sendBtnAction(eng::Ref* sender);
    void showMenuView(eng::Node* page);

    // ---- skins and colours ----
    void initSkinView();
    void loadSkinsList(eng::Node* list);
    void playerSkinWholeSelected(eng::Ref* sender);
    void playerSkinSelected(eng::Ref* sender);
    void initColorMenu();
    void ColorBtnClicked(eng::Ref* sender);
    void initColorView();
    void colorSecected(eng::Ref* sender);

    // ---- weapons and the weapon guide ----
    void initWeaponView();
    // Expects one of the weapon type buttons. The button already selected gives a sound and leaves
    // the page as it is.
    void selectWeaponType(eng::Ref* sender);
    // Takes a weapon type such as "dao", not a button name such as "btnDao".
    void loadWeaponPage(const std::string& type);
    // Expects a cell built by loadWeaponPage(), because the cell's name is read as the weapon id.
    // The guide calls it directly in place of a tap.
    void clickWeapon(eng::Ref* sender);

    // The weapon type a type button stands for ("" for another name).
    static std::string weaponTypeForButton(const std::string& buttonName);
    const eng::Vector<eng::ui::Button*>& getMenuButtons() const { return menuButtons; }
    // Filled by initWeaponView(), which appends without emptying the list first, so a second call
    // would list the buttons twice.
    const eng::Vector<eng::ui::Button*>& getWeaponTypeButtons() const { return weaponTypeButtons; }
    eng::ui::Button* getSelectedWeaponTypeBtn() const { return selectedWeaponTypeBtn; }
    // Null while the open page does not show the weapon in use, for example on the sword page when
    // a spear is in use.
    eng::Node* getSelectedWeaponItem() const { return selectedWeaponItem; }
    eng::Node* getGuideWeaponItem() const { return guideWeaponItem; }
    eng::Node* getSelectedItem(const std::string& part) const;
    eng::Node* getSelectedColorBorder() const { return selectedColorBorder; }

  private:
    void setUpRootButton(eng::ui::Button* button);
    // Takes the configured file name, with or without the "weapon/" folder in front.
    void showWeaponPicture(const std::string& file);
    void applyColour(const GameItemInfo* item);
    void setOnePart(const std::string& part, const std::string& skinId, eng::Node* cell);
    void showWeaponGuide();
    void updateWeaponBubbles();

    eng::Node* rootNode_ = nullptr;
    ShowModePlayer* avatarPlayer_ = nullptr;
    eng::Node* stageView_ = nullptr;
    eng::Node* shareMenu_ = nullptr;
    eng::Node* colorMenu_ = nullptr;
    eng::Node* infoView_ = nullptr;
    eng::Node* skinView_ = nullptr;
    eng::Node* colorView_ = nullptr;
    eng::Node* weaponView_ = nullptr;
    eng::Node* dataView_ = nullptr;
    eng::Node* tipView_ = nullptr;
    eng::ui::TextBMFont* tipLab_ = nullptr;
    eng::Sprite* borderBG_ = nullptr;
    eng::ui::ImageView* weaponIcon_ = nullptr;
    eng::Node* weaponMenuItem_ = nullptr;
    eng::Node* usedKungfuItem_ = nullptr;
    std::vector<eng::Node*> menuViews;                // the root's children, not retained
    eng::Vector<eng::ui::Button*> menuButtons;        // retained
    eng::Vector<eng::ui::Button*> weaponTypeButtons;  // retained
    // Null until the first selection, which is how selectWeaponType() knows to stay silent while
    // the page is being set up.
    eng::ui::Button* selectedWeaponTypeBtn = nullptr;
    // A cell of the open page. It is reset before the cells are removed, because clickWeapon()
    // goes on to hide the marks of the cell it points to.
    eng::Node* selectedWeaponItem = nullptr;
    eng::ui::ScrollView* weaponScroll_ = nullptr;
    eng::Node* selectedBodyItem = nullptr;
    eng::Node* selectedArmItem = nullptr;
    eng::Node* selectedLegItem = nullptr;
    eng::Node* selectedColorBorder = nullptr;
    // The cell of the first new weapon on the open page, set only while the weapon guide step is
    // active.
    eng::Node* guideWeaponItem = nullptr;
    // The top edge of that cell, measured upwards from the bottom of the scroll's inner area. It
    // has a meaning only while guideWeaponItem is set.
    float guideWeaponY = 0;
};
