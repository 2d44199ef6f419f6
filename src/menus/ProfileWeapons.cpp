// The profile's weapons page: one page per weapon type, owned weapons bright and
// choosable, the large picture of the weapon in use, the new-weapon bubbles, and the
// guided step that leads to a new weapon of the style in use.
#include <algorithm>
#include <cstdio>

#include "audio/SoundManager.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "menus/ForceGuideStep.h"
#include "menus/ProfileView.h"
#include "screens/GuideViewLayer.h"
#include "ui/LayoutChild.h"

using eng::ui::Button;
using eng::ui::ImageView;
using eng::ui::ScrollView;
using eng::ui::Widget;

namespace {

using current::player;

// One row ties a type button to its weapon type, to the tip shown for it and to the grid its page
// is laid out on.
struct WeaponType {
    const char* button;
    const char* type;
    // The stem of the picture put behind weapons the player does not own: "daobg" gives
    // "ver20ui/profile/daobg2.png".
    const char* background;
    int columns;
    // The distance between the left edges of neighbouring columns; 0 where there is a single
    // column.
    float columnStep;
    // The name of the cell in the scroll that is cloned once for each weapon.
    const char* cellTemplate;
    const char* tipStyleKey;  // none for throwing weapons
};

// pageLayoutOf() falls back on the second row by its index, so the btnDao row has to keep that
// place. The tip texts are keys for localString(), not finished captions.
const WeaponType kWeaponTypes[] = {
    {"btnGlove", "gloves", "glovebg", 3, 190, "gloves", "拳击"},
    {"btnDao", "dao", "daobg", 1, 0, "one", "刀术"},
    {"btnSword", "sword", "daobg", 1, 0, "one", "剑术"},
    {"btnSpear", "spear", "daobg", 1, 0, "one", "枪术"},
    {"btnCudgel", "staff", "daobg", 1, 0, "one", "棍术"},
    {"btnDart", "throwingWeapon", "dartbg", 2, 280, "throwingWeapon", nullptr},
};

// The result points into the constant table, so it stays valid for good. A name without a row
// gives null, which callers have to check.
const WeaponType* weaponTypeOfButton(const std::string& button) {
    for (const WeaponType& type : kWeaponTypes)
        if (button == type.button) return &type;
    return nullptr;
}

const WeaponType& pageLayoutOf(const std::string& type) {
    // Just the gloves and throwing weapon rows are used for their own layout. Sword, spear and
    // staff pages take the broadsword row, so a change to the columns, background or template in
    // their own rows has no effect here.
    for (const WeaponType& entry : kWeaponTypes)
        if (type == entry.type && (type == "gloves" || type == "throwingWeapon")) return entry;
    return kWeaponTypes[1];  // every other type is laid out as broadswords
}

// The button the guide opens first, for the style in use; "" for none.
std::string guidePreselection(PlayerInfo* p) {
    // Without a style in use the id is empty, matches none of the books below, and the throwing
    // weapon test decides.
    const std::string book = p->usingSkillBookInfo ? p->usingSkillBookInfo->constId : std::string();
    if (book == "whole_book_0004" || book == "whole_book_0005") return "btnGlove";
    if (book == "whole_book_0007") return "btnDao";
    if (book == "whole_book_0009") return "btnSword";
    if (book == "whole_book_0008") return "btnSpear";
    if (book == "whole_book_0003") return "btnCudgel";
    // Any other style leads to the throwing weapons once that feature value is above 0. With "" no
    // button is preselected and initWeaponView() takes the first one.
    return p->getFeatureUnlockValue("maxThrowingWeaponNum") > 0 ? "btnDart" : "";
}

// Weapon pictures live under "weapon/"; a configured name that already starts there is
// taken as it stands.
std::string weaponPicture(const std::string& iconFileName) {
    // rfind() with position 0 tests just the start of the name: "a.png" becomes "weapon/a.png",
    // while "weapon/a.png" is left alone.
    return iconFileName.rfind("weapon/", 0) == 0 ? iconFileName : "weapon/" + iconFileName;
}

// Rounds to a whole number for display, so 12.6 gives "13". snprintf() cuts a text that would not
// fit the buffer.
std::string formatValue(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

}  // namespace

std::string ProfileView::weaponTypeForButton(const std::string& buttonName) {
    const WeaponType* type = weaponTypeOfButton(buttonName);
    return type ? type->type : "";
}

void ProfileView::showWeaponPicture(const std::string& iconFileName) {
    if (!weaponIcon_) return;
    weaponIcon_->loadTexture(weaponPicture(iconFileName));
    // Read after the texture is loaded, so that the widget takes the size of the new picture and
    // not of the one before.
    const eng::Size size = weaponIcon_->getVirtualRendererSize();
    weaponIcon_->setContentSize(size);
    // Tall pictures are shrunk to a height of 500 and small ones are never enlarged: 1000 gives
    // 0.5, 400 gives 1. The test against 300 also keeps a height of 0 out of the division.
    weaponIcon_->setScale(size.height < 300 ? 1.0f : std::min(500.0f / size.height, 1.0f));
    weaponIcon_->setVisible(true);
}

// Gathers the buttons and the scroll before selecting anything, because selectWeaponType()
// repaints every listed button and loadWeaponPage() needs the scroll, which may come after the
// buttons among the children.
void ProfileView::initWeaponView() {
    PlayerInfo* p = player();
    if (!weaponView_ || !p) return;
    const std::string preselection =
        p->forceGuideStep == ForceGuideWeapon ? guidePreselection(p) : std::string();
    Button* chosen = nullptr;
    const eng::Vector<eng::Node*> children = weaponView_->getChildren();
    for (eng::Node* node : children) {
        if (auto* button = dynamic_cast<Button*>(node)) {
            weaponTypeButtons.pushBack(button);
            button->addClickEventListener([this](eng::Ref* sender) { selectWeaponType(sender); });
            if (button->getName() == preselection) chosen = button;
            if (auto* txt = dynamic_cast<eng::ui::TextBMFont*>(
                    layoutChild(button, "txt", ProfileView::kLayoutFile))) {
                // The caption stored in the layout is itself the lookup key for the translation.
                txt->setString(GM::Local::localString(txt->getString()));
                if (GM::Local::isEnglishVersion()) txt->setRotation(90);
            }
        } else if (auto* scroll = dynamic_cast<ScrollView*>(node)) {
            scroll->setScrollBarEnabled(false);
            setWeaponScroll(scroll);
        }
    }
    // Outside the guide, or when no button has the preselected name, the first button in the
    // layout's child order is opened.
    if (!chosen && !weaponTypeButtons.empty()) chosen = weaponTypeButtons.at(0);
    if (chosen) selectWeaponType(chosen);
    // This sets the bubble of every type button. Later updateWeaponBubbles() refreshes just the
    // selected one, as a choice is made on its page.
    for (Button* button : weaponTypeButtons)
        if (eng::Node* bubble = layoutChild(button, "bubble", ProfileView::kLayoutFile))
            bubble->setVisible(p->hasNewWeaponWithType(weaponTypeForButton(button->getName())));
}

void ProfileView::selectWeaponType(eng::Ref* sender) {
    // Comes before the checks below, so tapping the button already selected still gives a sound.
    // The selection made by initWeaponView() is silent because no button is selected yet.
    if (selectedWeaponTypeBtn) SoundManager::sharedManager()->play(0);
    auto* button = dynamic_cast<Button*>(sender);
    // Returning for the same button also keeps the page's scroll position and cells as they are.
    if (!button || button == selectedWeaponTypeBtn) return;
    selectedWeaponTypeBtn = button;
    for (Button* other : weaponTypeButtons)
        other->loadTextureNormal(other == button ? "ver20ui/profile/segHighlight.png"
                                                 : "ver20ui/profile/segNormal.png");
    const WeaponType* type = weaponTypeOfButton(button->getName());
    // A button without a table row loads the page for the empty type and leaves the tip band as it
    // was.
    loadWeaponPage(type ? type->type : "");
    if (!type || !tipView_) return;
    if (type->tipStyleKey) {
        tipView_->setVisible(true);
        if (tipLab_) {
            char text[256];
            // The translated text is itself the format string, so each translation must keep
            // exactly one %s for the style name. The result is cut at 255 bytes.
            std::snprintf(text, sizeof text, GM::Local::localString("只能在%s中使用").c_str(),
                          GM::Local::localString(type->tipStyleKey).c_str());
            tipLab_->setString(text);
        }
    } else {
        tipView_->setVisible(false);
    }
}

// Rebuilds the page from the player's weapon list: drops the old cells, sizes the inner area,
// clones a template per weapon and fills it in. If the guide's target lies below the visible part,
// the page is scrolled to it at the end.
void ProfileView::loadWeaponPage(const std::string& type) {
    PlayerInfo* p = player();
    ScrollView* scroll = weaponScroll_;
    if (!scroll || !p) return;
    eng::Node* container = layoutChild(scroll, kWeaponContainer, ProfileView::kLayoutFile);
    if (!container) {
        container = eng::Node::create();
        container->setName(kWeaponContainer);
        scroll->addChild(container);
    }
    // Cleared before removeAllChildren(), since the cell may be destroyed there and the pointer
    // does not keep it alive.
    selectedWeaponItem = nullptr;
    // The guide's target goes with the page it stood on; the new page may offer another.
    guideWeaponItem = nullptr;
    const std::vector<GameItemInfo*> weapons = p->getTotalWeaponItemInfoArrayOfType(type);
    const int n = static_cast<int>(weapons.size());
    const WeaponType& layout = pageLayoutOf(type);
    const int columns = layout.columns;
    // The row count is rounded up: 7 gloves in 3 columns make (7 + 2) / 3 = 3 rows, so the height
    // is 3 * 135 + 10 = 415.
    float height = static_cast<float>((n + columns - 1) / columns) * 135.0f + 10.0f;
    // The inner area is at least as tall as the view. Cells are placed downwards from its top, so
    // a short page starts at the view's upper edge.
    if (height <= scroll->getContentSize().height) height = scroll->getContentSize().height;
    scroll->setInnerContainerSize(eng::Size(100, height));
    container->removeAllChildren();
    container->setPosition(0, 0);
    // The lookup starts at the scroll, not at the container that was just emptied, so the template
    // is there for every page load.
    auto* model =
        dynamic_cast<ImageView*>(layoutChild(scroll, layout.cellTemplate, ProfileView::kLayoutFile));
    if (!model) {
        if (n > 0) eng::log("the weapons page has no cell template \"%s\"", layout.cellTemplate);
        return;
    }
    for (int i = 0; i < n; ++i) {
        GameItemInfo* weapon = weapons[static_cast<std::size_t>(i)];
        auto* cell = dynamic_cast<ImageView*>(model->clone());
        if (!cell) continue;
        // The third glove, index 2, gets x = 190 * 2 + 16 = 396. With a height of 415 the fifth,
        // index 4, is in the second row and gets y = 415 - 145 = 270.
        const float x = layout.columnStep * static_cast<float>(i % columns) + 16.0f;
        const float y = height - (static_cast<float>(i / columns) * 135.0f + 10.0f);
        // The first new weapon in list order becomes the guide's target; later ones do not replace
        // it.
        if (weapon->isNew && !guideWeaponItem && p->forceGuideStep == ForceGuideWeapon) {
            guideWeaponItem = cell;
            guideWeaponY = y;
        }
        auto* icon = dynamic_cast<ImageView*>(layoutChild(cell, "icon", ProfileView::kLayoutFile));
        if (icon) icon->loadTexture(weaponPicture(weapon->iconFileName));
        cell->setVisible(true);
        const bool owned = p->hasOwendWeapon(weapon->id);
        const eng::Color3B colour = owned ? eng::Color3B(68, 42, 33) : eng::Color3B(185, 164, 119);
        // Fills one label and its number in the current cell. It captures the cell and the colour
        // by reference, so it is good just for this pass of the loop.
        auto caption = [&](const char* labelName, const char* textName, const char* key, float value) {
            if (auto* label =
                    dynamic_cast<eng::ui::Text*>(layoutChild(cell, labelName, ProfileView::kLayoutFile))) {
                label->setString(GM::Local::localString(key));
                label->setColor(colour);
                label->setOpacity(255);
            }
            if (auto* number = dynamic_cast<eng::ui::TextBMFont*>(
                    layoutChild(cell, textName, ProfileView::kLayoutFile))) {
                number->setString(formatValue(value));
                number->setColor(colour);
            }
        };
        caption("dmglab", "dmgtxt", "攻击", weapon->getWeaponAtkForDisplay());
        caption("durlab", "durtxt", "耐久度", weapon->getWeaponHpForDisplay());
        eng::Node* frame = layoutChild(cell, "bg", ProfileView::kLayoutFile);
        // Owned weapons get the frame, the new mark and a click listener. The others get a
        // different background and a fainter icon, and no listener is attached to them.
        if (owned) {
            if (icon) icon->setOpacity(255);
            if (frame) frame->setVisible(weapon->isBeingUsed);
            if (weapon->isBeingUsed) {
                selectedWeaponItem = cell;
                // The large picture changes only when the page holds the weapon in use. Browsing
                // other types leaves the last picture standing.
                if (icon) showWeaponPicture(weapon->iconFileName);
            }
            if (weapon->isNew)
                if (eng::Node* mark = layoutChild(cell, "new", ProfileView::kLayoutFile))
                    mark->setVisible(true);
            cell->setTouchEnabled(true);
            cell->setPropagateTouchEvents(true);
            // Together with the line above, this lets a drag that begins on a cell reach the
            // scroll view too.
            cell->setSwallowTouches(false);
            cell->addClickEventListener([this](eng::Ref* sender) { clickWeapon(sender); });
        } else {
            if (frame) frame->setVisible(false);
            cell->loadTexture(std::string("ver20ui/profile/") + layout.background + "2.png");
            if (icon) icon->setOpacity(150);
        }
        if (icon) {
            const eng::Size picture = icon->getVirtualRendererSize();
            icon->setContentSize(picture);
            float scale = 1.0f;
            // Gloves are drawn at 0.7. Staffs and spears taller than 450 are shrunk to that
            // height, so 900 gives 0.5, and the rest keep their size.
            if (type == "gloves")
                scale = 0.7f;
            else if ((type == "staff" || type == "spear") && picture.height > 450)
                scale = 450.0f / picture.height;
            icon->setScale(scale);
            icon->setFlippedX(type == "dao");
        }
        // Anchored at its top left corner, so the y worked out above is the cell's upper edge.
        cell->setAnchorPoint(eng::Vec2(0, 1));
        cell->setPosition(x, y);
        // The name carries the weapon id, which clickWeapon() reads back when the cell is tapped.
        cell->setName(weapon->id);
        container->addChild(cell);
    }
    if (!guideWeaponItem) return;
    const float top = scroll->getContentSize().height - height;  // the container's y at the top
    const float targetTop = guideWeaponY + top;
    // Below 0 the whole cell lies under the view's lower edge while the page is at its top.
    if (targetTop < 0) {
        // Puts the cell's upper edge 150 above the view's lower edge, within the scroll's limits.
        // With height 1090 and a view of 500, top is -590; a cell at 270 has targetTop -320, so y
        // = -590 + 320 + 150 = -120 and the edge shows at 150.
        const float y = std::clamp(top - targetTop + 150.0f, std::min(top, 0.0f), std::max(top, 0.0f));
        scroll->setInnerContainerPosition(eng::Vec2(0, y));
    }
}

void ProfileView::clickWeapon(eng::Ref* sender) {
    PlayerInfo* p = player();
    if (!p) return;
    // Done before the cell is looked at, so a tap on the weapon already in use ends the guide step
    // as well.
    p->getRecordData()["RD307"] = true;
    p->forceGuideStep = ForceGuideNone;
    auto* cell = dynamic_cast<ImageView*>(sender);
    if (cell && cell == selectedWeaponItem) return;
    if (cell) {
        if (selectedWeaponItem) {
            if (eng::Node* frame = layoutChild(selectedWeaponItem, "bg", ProfileView::kLayoutFile))
                frame->setVisible(false);
            if (eng::Node* txt = layoutChild(selectedWeaponItem, "txt", ProfileView::kLayoutFile))
                txt->setVisible(false);
        }
        selectedWeaponItem = cell;
        for (const char* name : {"bg", "txt"})
            if (eng::Node* node = layoutChild(cell, name, ProfileView::kLayoutFile)) node->setVisible(true);
        if (eng::Node* mark = layoutChild(cell, "new", ProfileView::kLayoutFile)) mark->setVisible(false);
        if (auto* icon = dynamic_cast<ImageView*>(layoutChild(cell, "icon", ProfileView::kLayoutFile))) {
            if (weaponIcon_) {
                // The icon's render file is already a full path, so it is loaded as it stands
                // instead of going through weaponPicture().
                weaponIcon_->loadTexture(icon->getRenderFile());
                const eng::Size size = weaponIcon_->getVirtualRendererSize();
                weaponIcon_->setContentSize(size);
                weaponIcon_->setScale(size.height < 300 ? 1.0f : std::min(500.0f / size.height, 1.0f));
                weaponIcon_->setVisible(true);
            }
        }
        // Comes before the bubbles are refreshed, so they are read from the player record after
        // the choice.
        p->selectAndUseWeapon(cell->getName());
    }
    updateWeaponBubbles();
}

void ProfileView::updateWeaponBubbles() {
    PlayerInfo* p = player();
    if (!p) return;
    p->hasNewWeapon();
    const std::string type =
        selectedWeaponTypeBtn ? weaponTypeForButton(selectedWeaponTypeBtn->getName()) : std::string();
    const bool typeHasNew = p->hasNewWeaponWithType(type);
    if (selectedWeaponTypeBtn)
        if (eng::Node* bubble = layoutChild(selectedWeaponTypeBtn, "bubble", ProfileView::kLayoutFile))
            bubble->setVisible(typeHasNew);
    // The tab's bubble also asks with an empty type, so it can stay lit after the open type's own
    // bubble has gone out.
    if (weaponMenuItem_)
        if (eng::Node* bubble = layoutChild(weaponMenuItem_, "bubble", ProfileView::kLayoutFile))
            bubble->setVisible(typeHasNew || p->hasNewWeaponWithType(""));
}

// Two guide steps in a chain: the first points at the weapons tab and opens it, the second points
// at the new weapon and chooses it. Both callbacks capture this view, so it must still exist when
// they run.
void ProfileView::showWeaponGuide() {
    if (!weaponMenuItem_) return;
    GuideViewLayer::show(weaponMenuItem_, "RD307", [this] {
        sendBtnAction(weaponMenuItem_);
        // Read after the tab's action, because loadWeaponPage() sets the target while it builds
        // the page. Without a new weapon there the guide stops after its first step.
        eng::Node* target = guideWeaponItem;
        if (!target) return;
        PlayerInfo* p = player();
        const std::string book = p && p->usingSkillBookInfo ? p->usingSkillBookInfo->constId : std::string();
        // These are the two styles guidePreselection() sends to the gloves page; all others share
        // the second key.
        const char* key =
            book == "whole_book_0004" || book == "whole_book_0005" ? "weapongloves" : "weapondao";
        GuideViewLayer::show(target, key, [this] {
            // The player may have switched the page meanwhile: only a live target is tapped.
            if (guideWeaponItem) clickWeapon(guideWeaponItem);
        });
    });
}
