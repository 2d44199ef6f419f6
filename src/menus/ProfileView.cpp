// The profile's frame: building the view, the tab buttons and pages, the fighter on the
// stage, the info page with its learned styles, the statistics page and closing.
#include "menus/ProfileView.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "audio/SoundManager.h"
#include "data/BattleRoleInfo.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "fighter/ShowModePlayer.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "menus/ForceGuideStep.h"
#include "ui/LayoutChild.h"

using eng::ui::Button;
using eng::ui::ImageView;
using eng::ui::ScrollView;
using eng::ui::TextBMFont;
using eng::ui::Widget;

namespace {

using current::player;

// Ties the lookup to this view's layout file. Callers test the result for null and skip what they
// would have filled.
template <class T>
T* child(eng::Node* parent, const char* name) {
    return layoutChild<T>(parent, name, ProfileView::kLayoutFile);
}

void showChild(eng::Node* parent, const char* name, bool visible) {
    if (eng::Node* node = layoutChild(parent, name, ProfileView::kLayoutFile)) node->setVisible(visible);
}

// The caption's current text serves as the lookup key, so this belongs to the first set-up, while
// the label still holds the text from the layout. A second call would look up the translated text.
void localiseCaption(eng::Node* button) {
    if (auto* txt = child<TextBMFont>(button, "txt"))
        txt->setString(GM::Local::localString(txt->getString()));
}

// A record counter as an int: absent, not a number or out of range reads 0 or the bound.
int recordInt(const char* key) {
    PlayerInfo* p = player();
    if (!p) return 0;
    const Json::Value& value = p->getRecordData()[key];
    // Values above the signed 64-bit range are caught first, because asLargestInt below raises an
    // error for them.
    if (value.isUInt64() && !value.isInt64()) return std::numeric_limits<int>::max();
    if (!value.isIntegral() && !value.isDouble()) return 0;
    const long double v =
        value.isIntegral() ? static_cast<long double>(value.asLargestInt()) : value.asDouble();
    // Clamping before the cast keeps it defined: a stored 3000000000 reads as 2147483647.
    return static_cast<int>(
        std::clamp<long double>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The localised text is itself the format string, so each translation must keep exactly one %d.
// Text beyond 127 bytes is cut off but still terminated.
std::string format(const std::string& key, int a) {
    char text[128];
    std::snprintf(text, sizeof text, GM::Local::localString(key).c_str(), a);
    return text;
}

// Caption and value are the names of two labels on the statistics page. The caption's key is text
// to localise; the value's key is a record counter or one of the words that initDataView works out
// itself.
struct StatRow {
    const char* caption;
    const char* captionKey;
    const char* value;
    const char* valueKey;
};
// A new row needs no further code if its value key is a plain counter, since initDataView reads
// keys it does not treat specially through recordInt.
const StatRow kStatRows[] = {
    {"lab_0", "江湖排名:", "txt_0", "RD14"},       {"lab_1", "闯荡时间:", "txt_1", "RD01"},
    {"lab_2", "PK局数:", "txt_2", "RD15"},         {"lab_3", "连胜局数:", "txt_3", "RD16"},
    {"lab_4", "最大连击:", "txt_4", "RD17"},       {"lab_5", "胜率:", "txt_5", "WinRate"},
    {"lab_6", "击杀小兵:", "txt_6", "RD06"},       {"lab_7", "击杀BOSS:", "txt_7", "RD05"},
    {"lab_8", "功夫数量:", "txt_8", "KungfuSize"}, {"lab_9", "银元宝:", "txt_9", "RD09"},
    {"lab_10", "消费银元宝:", "txt_10", "RD11"},
};

// Built once per process, on first use.
const std::map<std::string, std::string>& valueKeys() {
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> keys;
        for (const StatRow& row : kStatRows)
            keys[row.value] = row.valueKey;
        return keys;
    }();
    return table;
}

// The captions are localised when the table is built, so a later change of language does not reach
// them in the same process.
const std::map<std::string, std::string>& captionTexts() {
    static const std::map<std::string, std::string> table = [] {
        std::map<std::string, std::string> texts;
        for (const StatRow& row : kStatRows)
            texts[row.caption] = GM::Local::localString(row.captionKey);
        return texts;
    }();
    return table;
}

}  // namespace

// The sheet is loaded before init builds the pages, because loadSkinsList asks the frame cache for
// each part's picture and treats an absent frame as a part that does not exist.
ProfileView::ProfileView() {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSkinSheet);
}

ProfileView::~ProfileView() = default;

// Fails only when the base layer does. A missing layout is logged and the view still opens, so the
// other methods must cope with pages that were not set.
bool ProfileView::init() {
    if (!BasicLayer::init()) return false;
    const float deviceHeight = GM::UI::getDeviceHeight();
    if (eng::LayerColor* veil = eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), getContentSize().width,
                                                        getContentSize().height)) {
        // The test avoids dividing by a device height of zero.
        veil->setScale(deviceHeight > 0 ? kFrameHeight / deviceHeight : 1.0f);
        addChild(veil);
    }
    if (eng::Node* root = addCentredLayout(kLayoutFile)) {
        // The root must be stored first, since loadMenuViews returns at once without it.
        setRootNode(root);
        loadMenuViews();
    } else {
        eng::log("the profile shows without its layout %s", kLayoutFile);
    }
    ignoreTouch();
    return true;
}

// Hands each child of the root to its set-up by name. The pages also go into menuViews, from which
// showMenuView picks the one to show; a page left out of that list would not be hidden when
// another opens.
void ProfileView::loadMenuViews() {
    if (!rootNode_) return;
    if (eng::Node* tip = layoutChild(rootNode_, "tipbg", ProfileView::kLayoutFile)) {
        setTipView(tip);
        setTipLab(child<TextBMFont>(tip, "txt"));
    }
    // The loop runs over a copy, so set-up code that changes the root's children cannot disturb
    // it.
    const eng::Vector<eng::Node*> children = rootNode_->getChildren();
    for (eng::Node* node : children) {
        const std::string& name = node->getName();
        if (name == "info") {
            menuViews.push_back(node);
            setInfoView(node);
            initInfoView();
        } else if (name == "skin") {
            menuViews.push_back(node);
            setSkinView(node);
            initSkinView();
        } else if (name == "color") {
            menuViews.push_back(node);
            setColorView(node);
            initColorView();
        } else if (name == "weapon") {
            menuViews.push_back(node);
            setWeaponView(node);
            initWeaponView();
        } else if (name == "data") {
            menuViews.push_back(node);
            setDataView(node);
            initDataView();
        } else if (name == "title") {
            if (auto* sprite = dynamic_cast<eng::Sprite*>(node)) sprite->setTexture("title/profilePage.png");
        } else if (name == "stage") {
            setStageView(node);
            loadPlayerAppearance();
        } else if (name == "shareMenu") {
            setShareMenu(node);
            node->setVisible(false);
        } else if (name == "colorMenu") {
            setColorMenu(node);
            initColorMenu();
        } else if (name == "weaponIcon") {
            if (auto* icon = dynamic_cast<ImageView*>(node)) setWeaponIcon(icon);
        } else if (auto* button = dynamic_cast<Button*>(node)) {
            // Only buttons whose name matched nothing above get here, so a button named like a
            // page would be handled as that page.
            setUpRootButton(button);
        }
    }
    // This waits until after the loop because the weapon icon may stand anywhere among the
    // children.
    PlayerInfo* p = player();
    SkillBookInfo* book = p ? p->usingSkillBookInfo : nullptr;
    if (book && !book->defaultWeaponItemId.empty()) {
        if (GameItemInfo* weapon = p->getOneOwnedGameItemInfoWithId(book->defaultWeaponItemId))
            showWeaponPicture(weapon->iconFileName);
    }
    // The tip starts hidden and is shown by showMenuView with the weapon page alone.
    if (tipView_) tipView_->setVisible(false);
}

void ProfileView::setUpRootButton(Button* button) {
    const std::string& name = button->getName();
    if (name == "close") {
        button->addTouchEventListener(
            [this](eng::Ref* sender, Widget::TouchEventType type) { touchBtnAnimation(sender, type); });
    } else {
        // Buttons in this list share the highlight in sendBtnAction, where pressing one resets the
        // rest. The close button stays out and keeps its own look.
        menuButtons.pushBack(button);
    }
    localiseCaption(button);
    if (name == "btnweapon") {
        setWeaponMenuItem(button);
        PlayerInfo* p = player();
        if (p) p->hasNewWeapon();
        showChild(button, "bubble", p && p->hasNewWeaponWithType(""));
        // Without a player this is null, and an absent or oddly typed value counts as not done.
        // The type test keeps asBool from raising an error on a string or an object.
        const Json::Value& done = p ? p->getRecordData()["RD307"] : Json::Value::nullSingleton();
        const bool guideDone = (done.isBool() || done.isIntegral()) && done.asBool();
        // This runs in the middle of loadMenuViews, when later children may not be set up yet. The
        // delay lets the view finish building before the guide appears.
        if (p && p->forceGuideStep == ForceGuideWeapon && !guideDone)
            scheduleOnce([this](float) { showWeaponGuide(); }, 0.3f, kGuideKey);
    }
    button->addClickEventListener([this](eng::Ref* sender) { sendBtnAction(sender); });
}

void ProfileView::loadPlayerAppearance() {
    if (!stageView_) return;
    const eng::Size size = stageView_->getContentSize();
    // If no fighter is made, avatarPlayer_ is not set here; the skin and colour handlers test it
    // and still change the player's skin.
    ShowModePlayer* fighter = ShowModePlayer::create(1.2f);
    if (!fighter) {
        eng::log("the profile's stage shows no fighter");
        return;
    }
    fighter->setPosition(size.width / 2, size.height / 2 - 76);
    stageView_->addChild(fighter);
    setAvatarPlayer(fighter);
    if (PlayerInfo* p = player()) fighter->setSkin(p->getSkinInfo(), true);
    fighter->setAnimation(0, "skill_0030", false, 0, nullptr);
    // A time scale of zero stops the animation from advancing, so the fighter holds the pose it
    // starts with.
    fighter->setTimeScale(0);
}

// Serves the close button and the tab buttons alike and tells them apart by node name. A name
// without a page switches nothing but still takes the highlight.
void ProfileView::sendBtnAction(eng::Ref* sender) {
    auto* button = dynamic_cast<Button*>(sender);
    if (!button) return;
    const std::string name = button->getName();
    if (name == "close") {
        // The pages change the player in memory as the user taps, without saving; this call saves
        // on closing.
        if (PlayerInfo* p = player()) p->saveJsonData();
        GM::Share::cancelLogin();
        eng::NotificationCenter::getInstance()->postNotification("updataWeapon");
        // Leaving the parent may release this view, so it comes last and the method returns
        // without touching a member again.
        removeFromParent();
        return;
    }
    if (name == "btnweapon")
        showMenuView(weaponView_);
    else if (name == "btninfo")
        showMenuView(infoView_);
    else if (name == "btnskin")
        showMenuView(skinView_);
    else if (name == "btndata")
        showMenuView(dataView_);
    button->loadTextureNormal("ver20ui/profile/btnlight.png");
    // Every button but the pressed one gets the normal texture and the brown caption, so there is
    // no need to remember which was lit before.
    for (Button* other : menuButtons) {
        auto* txt = child<TextBMFont>(other, "txt");
        if (other == button) {
            if (txt) txt->setColor(eng::Color3B::white());
            continue;
        }
        if (txt) txt->setColor(eng::Color3B(115, 75, 54));
        other->loadTextureNormal("ver20ui/profile/btnnormal.png");
    }
    SoundManager::sharedManager()->play(0);
}

// Shows one page and hides the rest. A null page matches none of them, so all pages, the colour
// menu and the tip disappear.
void ProfileView::showMenuView(eng::Node* page) {
    // Asking for the colours page while it is open goes back to the skins page. This must be
    // settled before the loop, which changes the visibility tested here.
    if (colorView_ && colorView_->isVisible() && page == colorView_) page = skinView_;
    for (eng::Node* view : menuViews)
        view->setVisible(view == page);
    if (shareMenu_) shareMenu_->setVisible(false);
    // The colour menu stays up on both the skins and the colours page, since its button leads from
    // one to the other and back.
    if (colorMenu_) colorMenu_->setVisible(page && (page == skinView_ || page == colorView_));
    if (tipView_) tipView_->setVisible(page && page == weaponView_);
}

void ProfileView::initInfoView() {
    PlayerInfo* p = player();
    if (!infoView_ || !p) return;
    const int level = p->getLevel();
    // The role may be null; health, attack and power then read 0.
    VavareraraRodida* role = p->mainRole.get();
    const eng::Vector<eng::Node*> children = infoView_->getChildren();
    for (eng::Node* node : children) {
        const std::string& name = node->getName();
        if (name == "kungfuList") {
            loadKungfuBooks(node);
            continue;
        }
        // The name is a Text node and not a bitmap font label, so it has to be handled before the
        // cast below, which would skip it.
        if (name == "nameTxt") {
            if (auto* text = dynamic_cast<eng::ui::Text*>(node))
                text->setString(GM::Share::isLogin() ? GM::Share::getSocialName() : p->name);
            continue;
        }
        auto* label = dynamic_cast<TextBMFont*>(node);
        if (!label) continue;
        if (name == "hpTxt")
            label->setString(std::to_string(role ? static_cast<int>(role->getMaxHP()) : 0));
        else if (name == "levTxt")
            label->setString(std::to_string(level));
        else if (name == "expTxt")
            label->setString(std::to_string(p->getExpForDisplay()) + "/" +
                             std::to_string(p->getLevelUpExpForDisplay()));
        else if (name == "atkTxt")
            label->setString(std::to_string(role ? static_cast<int>(role->attackFactor * 100) : 0));
        else if (name == "powerTxt")
            label->setString(std::to_string(
                role && role->theRoleInfo ? static_cast<int>(role->theRoleInfo->maxStamina) : 0));
        else
            label->setString(GM::Local::localString(label->getString()));
    }
}

// Lays the learned styles out as cards, three to a row. Each icon carries its index as a tag, and
// clickKungfuBook uses it on a freshly fetched array, so the order of the learned styles must not
// change while the page is open.
void ProfileView::loadKungfuBooks(eng::Node* list) {
    auto* scroll = dynamic_cast<ScrollView*>(list);
    PlayerInfo* p = player();
    if (!scroll || !p) return;
    scroll->setScrollBarEnabled(false);
    const std::vector<SkillBookInfo*> books = p->getSkillBookLearnedArray();
    const int n = static_cast<int>(books.size());
    // Adding 2 rounds up to full rows of three: 7 styles need 3 rows, 750 high. The height is at
    // least that of the visible area, because cards are placed downwards from it and a short list
    // would otherwise start too low.
    float height = static_cast<float>((n + 2) / 3) * 250.0f;
    if (height <= scroll->getContentSize().height) height = scroll->getContentSize().height;
    scroll->setInnerContainerSize(eng::Size(0, height));
    auto* model = child<Widget>(scroll, "model");
    if (!model) {
        eng::log("the profile's style list has no card template \"model\"");
        return;
    }
    // With no styles the loop does not run, and the unfilled template would stay in view.
    if (n == 0) model->setVisible(false);
    for (int i = 0; i < n; ++i) {
        Widget* card = model;
        if (i > 0) {
            // The template is already filled as the first card when it is copied, so everything
            // that differs between cards, the border included, is set again for each one.
            card = model->clone();
            if (!card) continue;
            scroll->addChild(card);
        }
        SkillBookInfo* book = books[static_cast<std::size_t>(i)];
        if (auto* icon = child<ImageView>(card, "icon")) {
            icon->loadTexture("ver20ui/ready/avatar_" + book->categoryId + ".png");
            icon->setTouchEnabled(true);
            icon->setTag(i);
            icon->addClickEventListener([this](eng::Ref* sender) { clickKungfuBook(sender); });
        }
        if (auto* name = child<TextBMFont>(card, "name"))
            name->setString(GM::Local::localString(book->bookName) + std::to_string(book->curLevel));
        if (eng::Node* border = layoutChild(card, "border", ProfileView::kLayoutFile)) {
            // The style in use is recognised by pointer, not by id. Its border is remembered so
            // that clickKungfuBook can hide it later.
            const bool inUse = book == p->usingSkillBookInfo;
            border->setVisible(inUse);
            if (inUse) setUsedKungfuItem(border);
        }
        // The horizontal line belongs to the first card of each row and the vertical one to the
        // first two columns: index 4 shows only the vertical line, index 5 neither.
        showChild(card, "lineH", i % 3 == 0);
        showChild(card, "lineV", i % 3 < 2);
        card->setAnchorPoint(eng::Vec2(0, 1));
        // Index 4 is column 1 of row 1, so its top left corner is at x 218 and 250 below the top.
        card->setPosition(218.0f * static_cast<float>(i % 3), height - 250.0f * static_cast<float>(i / 3));
    }
}

void ProfileView::clickKungfuBook(eng::Ref* sender) {
    SoundManager::sharedManager()->play(7);
    auto* icon = dynamic_cast<eng::Node*>(sender);
    PlayerInfo* p = player();
    if (!icon || !p) return;
    const std::vector<SkillBookInfo*> books = p->getSkillBookLearnedArray();
    const int index = icon->getTag();
    // The array is fetched anew, so the tag is checked against its present size before it is used.
    if (index < 0 || static_cast<std::size_t>(index) >= books.size()) return;
    SkillBookInfo* book = books[static_cast<std::size_t>(index)];
    // Returning early keeps the border of the style already in use, which the next step would
    // hide.
    if (book == p->usingSkillBookInfo) return;
    if (usedKungfuItem_) usedKungfuItem_->setVisible(false);
    if (eng::Node* border = icon->getParent() ? icon->getParent()->getChildByName("border") : nullptr) {
        border->setVisible(true);
        setUsedKungfuItem(border);
    }
    // The choice goes straight into the player, even if the card has no border to show it.
    p->usingSkillBookInfo = book;
}

// Anything below a minute, zero included, reads as 1 minute. Larger values drop the leftover
// seconds: 7384 gives 2 hours 3 minutes, and 93784 gives 1 day 2 hours 3 minutes. Translations
// must keep the same number of %d in the same order.
std::string ProfileView::timeString(int seconds) {
    char text[128];
    if (seconds <= 59) return format("%d分钟", 1);
    if (seconds <= 3599) return format("%d分钟", seconds / 60);
    if (seconds <= 86399) {
        std::snprintf(text, sizeof text, GM::Local::localString("%d小时%d分钟").c_str(), seconds / 3600,
                      seconds % 3600 / 60);
        return text;
    }
    std::snprintf(text, sizeof text, GM::Local::localString("%d天%d小时%d分钟").c_str(), seconds / 86400,
                  seconds % 86400 / 3600, seconds % 3600 / 60);
    return text;
}

// Fills the labels by node name: a name in the value table gets a figure, one in the caption table
// gets its text, and others keep what the layout gave them.
void ProfileView::initDataView() {
    PlayerInfo* p = player();
    if (!dataView_ || !p) return;
    const auto& values = valueKeys();
    const auto& captions = captionTexts();
    for (eng::Node* node : dataView_->getChildren()) {
        auto* label = dynamic_cast<TextBMFont*>(node);
        if (!label) continue;
        auto value = values.find(label->getName());
        if (value == values.end()) {
            auto caption = captions.find(label->getName());
            if (caption != captions.end()) label->setString(caption->second);
            continue;
        }
        const std::string& key = value->second;
        if (key == "KungfuSize") {
            // Counts learned, learning and unlearned styles together; the total of 9 in the text
            // is fixed and does not follow the data.
            const std::size_t owned = p->getSkillBookLearnedArray().size() +
                                      p->getSkillBookLearningArray().size() +
                                      p->getSkillBookUNLearnedArray().size();
            label->setString(std::to_string(owned) + "/9");
        } else if (key == "WinRate") {
            // Held as doubles, so that the sum of two large counters cannot overflow an int.
            const double wins = recordInt("RD02"), losses = recordInt("RD03");
            char text[64];
            // The divisor is at least 1, so a player without matches reads 0.00% and nothing is
            // divided by zero; 3 wins and 1 loss give 75.00%.
            std::snprintf(text, sizeof text, "%.2f%s", wins * 100 / std::max(wins + losses, 1.0), "%");
            label->setString(text);
        } else if (key == "RD14") {
            // The rank and the number of matches come from the player's own fields, although their
            // keys look like record counters.
            label->setString(std::to_string(p->pvpRank));
        } else if (key == "RD15") {
            label->setString(std::to_string(p->pkWinTimes + p->pkLossTimes));
        } else if (key == "RD01") {
            label->setString(timeString(recordInt("RD01")));
        } else {
            label->setString(std::to_string(recordInt(key.c_str())));
        }
    }
}
