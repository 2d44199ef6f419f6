// The profile's skins and colours pages and the colour menu: owned skin parts and whole
// skins put on the fighter, owned colours tint it; every change goes straight into the
// player's skin.
#include <algorithm>

#include "audio/SoundManager.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "fighter/ShowModePlayer.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "menus/ProfileView.h"
#include "ui/LayoutChild.h"

using eng::ui::Button;
using eng::ui::ImageView;
using eng::ui::Widget;

namespace {

using current::player;

// Guards the choices in setOnePart and playerSkinWholeSelected: both test for body, then leg, and
// let everything else fall to the arm, so a name that skipped this check would change the arm.
bool isPart(const std::string& name) {
    return name == "body" || name == "leg" || name == "arm";
}

// A node that is null or not an image fails the cast and is left alone, so callers need not test
// the type.
void loadFrame(eng::Node* cell, const char* picture) {
    if (auto* image = dynamic_cast<ImageView*>(cell)) image->loadTexture(picture);
}

// Both frames are textures of the cell itself; the part's picture is its "icon" child, so changing
// the frame leaves the picture alone.
constexpr const char* kUnselected = "ver20ui/profile/skinborder.png";
constexpr const char* kSelected = "ver20ui/profile/skinborder2.png";

}  // namespace

// Null can mean an unknown part name as well as a known part that has no cell selected.
eng::Node* ProfileView::getSelectedItem(const std::string& part) const {
    if (part == "body") return selectedBodyItem;
    if (part == "arm") return selectedArmItem;
    if (part == "leg") return selectedLegItem;
    return nullptr;
}

void ProfileView::initSkinView() {
    if (skinView_) loadSkinsList(layoutChild(skinView_, "list", ProfileView::kLayoutFile));
}

// Builds one row per skin in the config. The row takes the skin id as its name and each cell's
// name is the part, and the click handlers read both back from the tapped node, so renaming either
// one breaks selection.
void ProfileView::loadSkinsList(eng::Node* node) {
    auto* list = dynamic_cast<eng::ui::ListView*>(node);
    PlayerInfo* p = player();
    if (!list || !p) return;
    list->setScrollBarEnabled(false);
    // The layout's own item is the model for the other rows and also the first row itself, which
    // is why the loop treats the first id apart.
    Widget* model = dynamic_cast<Widget*>(layoutChild(list, "item", ProfileView::kLayoutFile));
    if (model) list->setItemModel(model);
    const Json::Value owned = p->getSkinComponentsData();
    const Json::Value config = GM::GameManager::sharedManager()->getSkinDataCongfig();
    // JsonCpp raises an error when member names are asked of an array or a string, so the type is
    // tested first.
    if (!config.isObject()) return;
    bool first = true;
    for (const std::string& id : config.getMemberNames()) {
        Widget* row = nullptr;
        if (first) {
            row = model;
            first = false;
        } else if (model) {
            list->pushBackDefaultItem();
            row = list->getItems().empty() ? nullptr : list->getItems().back();
        }
        // Without a template even the first row is null, and the loop ends before anything is
        // filled.
        if (!row) break;
        row->setName(id);
        // Owning the whole skin decides only whether the row's "bg" cell can be tapped; each part
        // cell is judged by its own mark below.
        const bool whole = p->hasOwnedTheWholeSkin(id);
        const eng::Vector<eng::Node*> cells = row->getChildren();
        for (eng::Node* cellNode : cells) {
            const std::string& name = cellNode->getName();
            if (name == "name") {
                if (auto* label = dynamic_cast<eng::ui::Text*>(cellNode)) {
                    if (GM::Local::isEnglishVersion()) label->setScale(0.75f);
                    const Json::Value& key = config[id]["name"];
                    label->setString(GM::Local::localString(key.isString() ? key.asString() : std::string()));
                }
                continue;
            }
            auto* cell = dynamic_cast<ImageView*>(cellNode);
            if (!cell) continue;
            if (name == "bg") {
                cell->setTouchEnabled(whole);
                if (whole)
                    cell->addClickEventListener(
                        [this](eng::Ref* sender) { playerSkinWholeSelected(sender); });
                else
                    cell->addClickEventListener(nullptr);
                continue;
            }
            // The key joins skin and part: id "s1" and cell "arm" read "s1_arm", and the picture
            // is "s1_arm.png". An absent mark is null and counts as not owned. The type is tested
            // because asBool raises an error on a string or an object.
            const Json::Value& mark = owned[id + "_" + name];
            bool isOwned = (mark.isBool() || mark.isNumeric()) && mark.asBool();
            auto* icon = dynamic_cast<ImageView*>(layoutChild(cell, "icon", ProfileView::kLayoutFile));
            if (!icon) continue;
            const std::string frame = id + "_" + name + ".png";
            bool missing = false;
            // A part without a frame in the cache gets the "no" picture for its kind. Setting
            // isOwned then keeps it from being blackened and covered as a locked part, while
            // missing keeps it from being tapped.
            if (eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
                icon->loadTexture(frame, Widget::TextureResType::PLIST);
            } else {
                icon->loadTexture("ver20ui/profile/no" + name + ".png");
                missing = true;
                isOwned = true;
            }
            cell->setVisible(true);
            const eng::Size picture = icon->getVirtualRendererSize();
            icon->setContentSize(picture);
            // Fits the picture into the cell's height less 20 without enlarging it: in a cell 120
            // high a picture of 200 gets scale 0.5, while one of 80 would get 1.25 and is held at
            // 1. The test avoids dividing by a zero height.
            if (picture.height > 0)
                icon->setScale(std::min((cell->getContentSize().height - 20) / picture.height, 1.0f));
            eng::Node* cover = layoutChild(cell, "bg", ProfileView::kLayoutFile);
            // Both branches set cover, tint, touch and listener, so the result does not depend on
            // the state the cell had when its row was made from the model.
            if (isOwned) {
                if (cover) cover->setVisible(false);
                icon->setColor(eng::Color3B::white());
                cell->setTouchEnabled(!missing);
                if (missing)
                    cell->addClickEventListener(nullptr);
                else
                    cell->addClickEventListener([this](eng::Ref* sender) { playerSkinSelected(sender); });
            } else {
                if (cover) cover->setVisible(true);
                icon->setColor(eng::Color3B::black());
                cell->setTouchEnabled(false);
                cell->addClickEventListener(nullptr);
            }
        }
    }
}

// The sender is a row's "bg" cell, so the skin id comes from its parent's name.
void ProfileView::playerSkinWholeSelected(eng::Ref* sender) {
    SoundManager::sharedManager()->play(0);
    auto* cell = dynamic_cast<eng::Node*>(sender);
    eng::Node* row = cell ? cell->getParent() : nullptr;
    PlayerInfo* p = player();
    if (!row || !p) return;
    const std::string id = row->getName();
    SkinInfo& skin = p->getSkinInfo();
    // The old frames must be reset before the loop below overwrites the three pointers. Done
    // afterwards, the previous cells would keep their frame and the new ones would lose theirs.
    for (eng::Node* selected : {selectedArmItem, selectedBodyItem, selectedLegItem})
        if (selected) loadFrame(selected, kUnselected);
    for (eng::Node* part : row->getChildren()) {
        const std::string& name = part->getName();
        if (!isPart(name)) continue;
        // A part node that is no image stores null here, so the field does not go on pointing at
        // the cell of the former skin.
        auto* image = dynamic_cast<ImageView*>(part);
        (name == "body" ? selectedBodyItem : name == "leg" ? selectedLegItem : selectedArmItem) = image;
        if (image) image->loadTexture(kSelected);
    }
    // All three ids change even if the row lacks a cell for some part. The reference leads into
    // the player's own skin, so no further store is needed.
    skin.bodyId = skin.legId = skin.armId = id;
    if (avatarPlayer_) avatarPlayer_->setSkin(skin, false);
}

void ProfileView::playerSkinSelected(eng::Ref* sender) {
    SoundManager::sharedManager()->play(0);
    auto* cell = dynamic_cast<eng::Node*>(sender);
    eng::Node* row = cell ? cell->getParent() : nullptr;
    PlayerInfo* p = player();
    if (!row || !p) return;
    const std::string part = cell->getName();
    const std::string id = row->getName();
    const Json::Value& config = GM::GameManager::sharedManager()->getSkinDataCongfig();
    // The config may hold a list of parts under the tapped one: with ["body", "leg"] under "body",
    // one tap sets both ids and both parts remember the tapped cell. Any other value changes the
    // tapped part alone.
    const Json::Value linked = config.isObject() && config[id].isObject() ? config[id][part] : Json::Value();
    if (linked.isArray()) {
        for (const Json::Value& entry : linked)
            setOnePart(entry.isString() ? entry.asString() : std::string(), id, cell);
    } else {
        setOnePart(part, id, cell);
    }
    // setOnePart does not touch the fighter, so it is redrawn once here after all linked parts are
    // set.
    if (avatarPlayer_) avatarPlayer_->setSkin(p->getSkinInfo(), false);
}

// An unknown or empty part name leaves the skin and the remembered cells unchanged, yet the tapped
// cell still gets the selected frame.
void ProfileView::setOnePart(const std::string& part, const std::string& skinId, eng::Node* cell) {
    PlayerInfo* p = player();
    if (p && isPart(part)) {
        SkinInfo& skin = p->getSkinInfo();
        (part == "body" ? skin.bodyId : part == "leg" ? skin.legId : skin.armId) = skinId;
        // This is a reference to the member pointer, so the assignment below updates the field
        // that the next selection will reset.
        eng::Node*& selected = part == "body"  ? selectedBodyItem
                               : part == "leg" ? selectedLegItem
                                               : selectedArmItem;
        // Resetting comes before selecting, so tapping the cell that is already chosen ends with
        // the selected frame.
        if (selected) loadFrame(selected, kUnselected);
        selected = cell;
    }
    loadFrame(cell, kSelected);
}

void ProfileView::initColorView() {
    auto* list =
        colorView_
            ? dynamic_cast<eng::ui::ScrollView*>(layoutChild(colorView_, "list", ProfileView::kLayoutFile))
            : nullptr;
    PlayerInfo* p = player();
    if (!list || !p) return;
    list->setScrollBarEnabled(false);
    auto* model = dynamic_cast<ImageView*>(layoutChild(list, "item", ProfileView::kLayoutFile));
    const std::vector<GameItemInfo*> colours = p->getOwnedItemInfoArrayOfCategoryAndType("color", "");
    const int n = static_cast<int>(colours.size());
    if (!model) return;
    // The template is a real child of the list and would show as a blank colour if it stayed
    // visible.
    if (n == 0) {
        model->setVisible(false);
        return;
    }
    // Adding 3 rounds up to full rows of four: 5 colours need 2 rows, so 2 * 159 + 10 = 328.
    // Positions count from the bottom, so the height is raised to at least the visible one to keep
    // a short list at the top.
    float height = static_cast<float>((n + 3) / 4) * 159.0f + 10.0f;
    if (height <= list->getContentSize().height) height = list->getContentSize().height;
    list->setInnerContainerSize(eng::Size(0, height));
    for (int i = 0; i < n; ++i) {
        Widget* cell = model;
        if (i > 0) {
            cell = model->clone();
            // Positions come from the index, so a failed copy leaves a gap and does not shift the
            // later cells.
            if (!cell) continue;
            list->addChild(cell);
        }
        const GameItemInfo* item = colours[static_cast<std::size_t>(i)];
        // colorSecected finds the tapped colour again by this id.
        cell->setName(item->id);
        // With the anchor at the top left, the position is that of the cell's upper corner. Index
        // 5 is column 1 of row 1: x is 184 and y is the height less 169.
        cell->setAnchorPoint(eng::Vec2(0, 1));
        cell->setPosition(static_cast<float>(i % 4) * 159.0f + 25.0f,
                          height - 10.0f - 159.0f * static_cast<float>(i / 4));
        // The components are clamped first because converting a float outside the range of an
        // 8-bit integer is undefined in C++.
        if (eng::Node* icon = layoutChild(cell, "icon", ProfileView::kLayoutFile))
            icon->setColor(
                eng::Color3B(static_cast<std::uint8_t>(std::clamp(item->colorValue.r, 0.0f, 255.0f)),
                             static_cast<std::uint8_t>(std::clamp(item->colorValue.g, 0.0f, 255.0f)),
                             static_cast<std::uint8_t>(std::clamp(item->colorValue.b, 0.0f, 255.0f))));
        cell->setTouchEnabled(true);
        cell->addClickEventListener([this](eng::Ref* sender) { colorSecected(sender); });
    }
}

void ProfileView::applyColour(const GameItemInfo* item) {
    PlayerInfo* p = player();
    if (!item || !p) return;
    // This is 1/255, turning components of 0 to 255 into 0 to 1: 128 becomes about 0.502.
    const float k = 0.003921569f;
    const SkinColor colour{item->colorValue.r * k, item->colorValue.g * k, item->colorValue.b * k};
    SkinInfo& skin = p->getSkinInfo();
    skin.startColor = colour;
    skin.secondColor = colour;
    if (avatarPlayer_) avatarPlayer_->setSkin(skin, false);
}

void ProfileView::colorSecected(eng::Ref* sender) {
    auto* cell = dynamic_cast<eng::Node*>(sender);
    PlayerInfo* p = player();
    if (!cell || !p) return;
    applyColour(p->getOneOwnedGameItemInfoWithId(cell->getName()));
    // The old border is hidden before the new one is looked up and shown, so tapping the same
    // colour twice leaves its border visible.
    if (selectedColorBorder) selectedColorBorder->setVisible(false);
    selectedColorBorder = layoutChild(cell, "border", ProfileView::kLayoutFile);
    if (selectedColorBorder) selectedColorBorder->setVisible(true);
}

void ProfileView::initColorMenu() {
    if (!colorMenu_) return;
    for (eng::Node* node : colorMenu_->getChildren()) {
        auto* button = dynamic_cast<Button*>(node);
        if (!button) continue;
        button->addTouchEventListener(
            [this](eng::Ref* sender, Widget::TouchEventType type) { touchBtnAnimation(sender, type); });
        button->addClickEventListener([this](eng::Ref* sender) { ColorBtnClicked(sender); });
    }
}

// Asking for the colours page while it is open makes showMenuView return to the skins page, so
// "btnColor" works as a toggle.
void ProfileView::ColorBtnClicked(eng::Ref* sender) {
    auto* button = dynamic_cast<Button*>(sender);
    PlayerInfo* p = player();
    if (!button || !p) return;
    if (button->getName() == "btnColor") {
        showMenuView(colorView_);
    } else if (button->getName() == "btnRandom") {
        const std::vector<GameItemInfo*> colours = p->getOwnedItemInfoArrayOfCategoryAndType("color", "");
        // An empty list would make the remainder below divide by zero.
        if (colours.empty()) return;
        applyColour(colours[eng::random() % colours.size()]);
    }
}
