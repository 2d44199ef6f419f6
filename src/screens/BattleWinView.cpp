/*
 * Grants part of a battle's winnings and presents them as cards. getReward() writes book,
 * experience and coins to the player record, builds a card for each reward present and lays the
 * cards out in a scrolling strip. The book and some weapons also queue a large showcase;
 * rewardAnimation() shows these one after another, each dismissed by a touch. A level gained holds
 * the showcases back until hidelevelAlert(). The normal order is create(), getReward(), show(),
 * while a trial uses createTest() and grants nothing. The ad callback tests liveViews() because it
 * can outlive the view.
 */
#include "screens/BattleWinView.h"

#include <json/json.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "battle/BattleResultScreens.h"
#include "battle/OverScene.h"
#include "data/CurrentRecord.h"
#include "data/GameItemInfo.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Color.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "gm/Admob.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "screens/BattleLoseView.h"
#include "screens/ResultTitle.h"
#include "ui/LayoutChild.h"
#include "ui/UINumberTextAction.h"

namespace {

constexpr const char* kNameFont = "font/zhSong.fnt";
constexpr const char* kNumberFont = "font/digitFont.fnt";


// Accepts a null parent and a missing label, so getReward() can set the ad button's text without
// knowing whether the layout has that button.
void setTxt(eng::Node* parent, const std::string& text) {
    if (!parent) return;
    if (auto* label =
            dynamic_cast<eng::ui::TextBMFont*>(layoutChild(parent, "txt", BattleWinView::kLayoutFile)))
        label->setString(text);
}

std::string picture(const char* file) {
    return std::string(BattleWinView::kPictureDir) + file;
}

// The skin configuration's display name of a skin id such as "12_body": the record is
// keyed by the part before the first "_".
std::string skinName(const std::string& skinId) {
    // The returned reference is not const, so indexing a missing key would add an empty entry to
    // the shared configuration. That is why isMember() comes before the lookup, and isObject()
    // before both. "12_body" gives the key "12"; an id without "_" is used whole. Each failure
    // gives an empty name.
    Json::Value& config = GM::GameManager::sharedManager()->getSkinDataCongfig();
    const std::string key = skinId.substr(0, skinId.find('_'));
    if (!config.isObject() || !config.isMember(key)) return "";
    const Json::Value& record = config[key];
    if (!record.isObject()) return "";
    const Json::Value& name = record["name"];
    return name.isString() ? GM::Local::localString(name.asString()) : "";
}

// Puts `content` at the middle of `card`.
void centre(eng::Node* card, eng::Node* content) {
    // The position is in the card's own coordinates, so it does not depend on where the card is
    // placed later. The content ends up centred only if its anchor is its middle.
    content->setPosition(card->getContentSize().width * 0.5f, card->getContentSize().height * 0.5f);
    card->addChild(content);
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// Addresses of the views that exist now, entered by the constructor and removed by the destructor.
// A callback that holds a bare pointer looks it up here before using it.
std::set<const BattleWinView*>& BattleWinView::liveViews() {
    static std::set<const BattleWinView*> views;
    return views;
}

BattleWinView::~BattleWinView() {
    liveViews().erase(this);
}

// The skin sheet is loaded before any card is built, because addSkinCard() asks for its sprite by
// frame name and that lookup goes to the frame cache.
BattleWinView::BattleWinView() {
    liveViews().insert(this);
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("skin/skinPackage.plist");
}

// A view that fails to initialise has not been autoreleased, so it is deleted directly. On success
// the caller must attach or hold the view before the pool drains.
BattleWinView* BattleWinView::create() {
    auto* view = new BattleWinView();
    if (view->initCSB()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// Builds the same view without getReward(), so the player record gains nothing from a trial. A
// missing strip or an unknown book still returns the view, with the ad button hidden and the close
// button centred but without a card.
BattleWinView* BattleWinView::createTest(const std::string& skillBookId) {
    BattleWinView* view = create();
    if (!view) return nullptr;
    view->trialSkillBookId_ = skillBookId;
    // A trial earns nothing: no coins to double, only the lent style to show.
    if (view->adBtn_) view->adBtn_->setVisible(false);
    if (view->closeBtn_) view->closeBtn_->setPositionX(kFrameWidth * 0.5f);
    auto* scroll = view->rewardBG_ ? dynamic_cast<eng::ui::ScrollView*>(
                                         layoutChild(view->rewardBG_, "scroll", BattleWinView::kLayoutFile))
                                   : nullptr;
    PlayerInfo* player = current::player();
    SkillBookInfo* book = player ? player->getOneSkillBookConstInfoWithConstId(skillBookId) : nullptr;
    if (!scroll || !book) return view;
    scroll->setScrollBarEnabled(false);
    std::vector<eng::ui::Widget*> cards;
    if (eng::ui::Widget* card = view->makeCard(picture("kungfubg.png"))) {
        if (eng::Sprite* icon = eng::Sprite::create("ver20ui/ready/avatar_" + book->categoryId + ".png")) {
            icon->setPosition(card->getContentSize().width * 0.5f, card->getContentSize().height * 0.5f);
            card->addChild(icon);
        }
        view->addNameText(card, GM::Local::localString(book->bookName));
        cards.push_back(card);
    }
    view->layOutStrip(scroll, cards);
    view->rewardAnimation();
    return view;
}

// Fills the shared table through which the battle code reaches the result views without including
// them. It has to run before a battle ends for these screens to appear.
void BattleWinView::installBattleResultScreens() {
    BattleResultScreens& screens = battleResultScreens();
    // The rewards are granted when the view is prepared, not when it is shown. An empty function
    // tells the caller that no view could be built, in which case nothing has been granted here.
    screens.prepareWinView = [](const BattleWinRewards& won) -> std::function<void()> {
        BattleWinView* view = create();
        if (!view) return {};
        view->getReward(won.gold, won.coins, won.exp, won.skinId, won.bookItemId, won.weaponItemId,
                        won.colour);
        // The view is autoreleased but may be shown much later. The reference captured by the
        // returned function keeps it alive until that function is destroyed; once shown, the scene
        // holds it too.
        eng::RefPtr<BattleWinView> kept(view);
        return [kept] { kept->show(); };
    };
    screens.showTrialWinView = [](const std::string& skillBookId) {
        if (BattleWinView* view = createTest(skillBookId)) view->show();
    };
    screens.showLoseView = [] {
        if (BattleLoseView* view = BattleLoseView::create()) view->show();
    };
}

// Sorts the layout's children by name first and then by type: the video parts are stored, "ad"
// becomes the ad button, and another button becomes the close button. The close button keeps its
// laid-out place beside a ready ad button and moves to the middle when no ad is ready. A missing
// layout leaves the pointers null but does not fail.
bool BattleWinView::initCSB() {
    if (!BasicLayer::init()) return false;
    const float deviceHeight = GM::UI::getDeviceHeight();
    addFrameVeil(200);
    contentNode_ = addCentredLayout(kLayoutFile);
    if (contentNode_) {
        rewardBG_ = layoutChild(contentNode_, "bg", BattleWinView::kLayoutFile);
        loadClouds(layoutChild(contentNode_, "title", BattleWinView::kLayoutFile));
        auto bind = [this](eng::ui::Button* button) {
            button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                touchBtnAnimation(sender, type);
            });
            button->addClickEventListener([this](eng::Ref* sender) { btnClickAction(sender); });
        };
        for (eng::Node* child : contentNode_->getChildren()) {
            const std::string& name = child->getName();
            if (name == "videocover") {
                coverBG_ = child;
                // Claims touches while the cover is visible, so they do not reach the buttons
                // behind it. When the cover is hidden the callback returns false and the touch
                // passes on.
                auto* listener = eng::EventListenerTouchOneByOne::create();
                listener->setSwallowTouches(true);
                eng::Node* cover = child;
                listener->onTouchBegan = [cover](eng::Touch*, eng::Event*) { return cover->isVisible(); };
                eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                    listener, cover);
                child->setVisible(false);
            } else if (name == "videobg") {
                videoBG_ = child;
            } else if (auto* button = dynamic_cast<eng::ui::Button*>(child)) {
                bind(button);
                if (name == "ad") {
                    adBtn_ = button;
                    if (GM::Admob::hasRewardAd()) {
                        // Remembered because layOutStrip() makes the ad button visible again after
                        // the cards have slid in, and must not do so when there was no ad to show.
                        isAdReady_ = true;
                        // One round of the pulse takes 0.4 s and is followed by a rest of 1 s,
                        // ending at the normal scale so that the button rests at its full size.
                        button->runAction(eng::RepeatForever::create(eng::Sequence::create(
                            eng::ScaleTo::create(0.1f, 0.6f), eng::ScaleTo::create(0.1f, 0.9f),
                            eng::ScaleTo::create(0.1f, 0.7f),
                            eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, 1.0f)),
                            eng::DelayTime::create(1.0f))));
                    } else {
                        button->setVisible(false);
                    }
                } else {
                    closeBtn_ = button;
                    setTxt(button, GM::Local::localString("完成"));
                }
            }
        }
        if (coverBG_) {
            for (eng::Node* child : coverBG_->getChildren()) {
                // show() scales the whole layout by 1.2 times device height over kFrameHeight. The
                // inverse ratio here cancels the device part, which leaves this background at 1.2
                // on each screen height. The test keeps a zero height out of the division.
                if (child->getName() == "bg" && deviceHeight > 0)
                    child->setScale(kFrameHeight / deviceHeight);
                if (auto* button = dynamic_cast<eng::ui::Button*>(child)) {
                    bind(button);
                    if (child->getName() == "ok") setTxt(button, GM::Local::localString("关闭"));
                }
            }
            coverBG_->setVisible(false);
        }
        if (!isAdReady_ && closeBtn_) closeBtn_->setPositionX(contentNode_->getContentSize().width * 0.5f);
    }
    ignoreTouch();
    addLevelUPObserver();
    return true;
}

// The word grows from nothing to 1.3 and settles at 1.0 within 0.2 s. Its scale is set to 0 here
// so that it cannot be seen before resulttitle::play() runs the entrance. Without the word, play()
// receives null for both.
void BattleWinView::loadClouds(eng::Node* title) {
    if (!title) return;
    eng::Node* word = layoutChild(title, "ko", BattleWinView::kLayoutFile);
    eng::FiniteTimeAction* entrance = nullptr;
    if (word) {
        word->setLocalZOrder(1);
        word->setScale(0);
        entrance = eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.3f), eng::ScaleTo::create(0.1f, 1.0f));
    }
    resulttitle::play(title, word, entrance, 100.0f,
                      [](const std::string& name) { return name == "cloud1" || name == "cloud2"; });
}

eng::ui::Widget* BattleWinView::makeCard(const std::string& file) {
    return eng::ui::ImageView::create(file);
}

// The negative y places the caption below the card's lower edge. It is a child of the card, so it
// slides in and scrolls with it. addNumberText() uses the same place, so a card should get one of
// the two, not both.
void BattleWinView::addNameText(eng::Node* card, const std::string& text) {
    if (!card) return;
    if (eng::ui::TextBMFont* label = eng::ui::TextBMFont::create(text, kNameFont)) {
        label->setPosition(111.0f, -60.0f);
        label->setScale(0.7f);
        label->setColor(eng::Color3B(255, 255, 255));
        card->addChild(label);
    }
}

// Returns the label so that the coin card can keep it for the later count-up; null means that
// there is no card or that the font label could not be made.
eng::ui::TextBMFont* BattleWinView::addNumberText(eng::Node* card, int value) {
    if (!card) return nullptr;
    eng::ui::TextBMFont* label = eng::ui::TextBMFont::create(std::to_string(value), kNumberFont);
    if (!label) return nullptr;
    label->setPosition(111.0f, -60.0f);
    label->setColor(eng::Color3B(255, 255, 255));
    card->addChild(label);
    return label;
}

// The showcase hangs on the view rather than on the layout, so the layout's pop-in does not scale
// it. It stays invisible at scale 0 until rewardAnimation() reaches it. The queue holds its own
// reference, and the order of adding is the order of showing: the book before the weapon.
void BattleWinView::addShowcase(eng::Node* showcase) {
    if (!showcase) return;
    showcase->setPosition(kFrameWidth * 0.5f, kFrameHeight * 0.5f);
    showcase->setScale(0);
    addChild(showcase);
    showcaseNodes_.emplace_back(showcase);
}

// Looks at the two characters before a four-character ending such as ".png". "dao_05.png" gives
// "05", which is greater than "04" and so rare; "dao_04.png" is not. The comparison is by text, so
// it needs two-digit numbers with a leading zero. Names shorter than six characters are never
// rare, which also keeps the subtraction from wrapping around.
bool BattleWinView::isRareWeaponIcon(const std::string& iconFileName) {
    if (iconFileName.size() < 6) return false;
    return iconFileName.substr(iconFileName.size() - 6, 2) > "04";
}

// Gold, skin, weapon and colour only feed their cards here, while the other rewards are also
// written to the record. Calling this twice on one view would grant those again.
void BattleWinView::getReward(int gold, int coins, int exp, const std::string& skinId,
                              const std::string& bookItemId, const std::string& weaponItemId,
                              const std::array<float, 3>& color) {
    rewardCoins_ = coins;
    // The button shows the total after doubling, not the extra: 150 coins give "300".
    // doubleCoins() later adds just the missing 150.
    setTxt(adBtn_, std::to_string(coins * 2));
    // What the battle won goes to the record first (book, experience, coins, in that order);
    // the cards then show it.
    SkillBookInfo* book = grantReward(bookItemId, exp, coins);
    auto* scroll =
        rewardBG_
            ? dynamic_cast<eng::ui::ScrollView*>(layoutChild(rewardBG_, "scroll", BattleWinView::kLayoutFile))
            : nullptr;
    if (!scroll) {
        // Without its strip the view still grants what the battle won.
        rewardExp_ = exp;
        return;
    }
    scroll->setScrollBarEnabled(false);
    std::vector<eng::ui::Widget*> cards;
    addBookCard(book, cards);
    addSkinCard(skinId, cards);
    addWeaponCard(weaponItemId, cards);
    addColorCard(color, cards);
    addExpCard(exp, cards);
    addGoldCard(gold, cards);
    addCoinCard(coins, cards);
    layOutStrip(scroll, cards);
    // After a level gained the showcases would compete with the level alert, so hidelevelAlert()
    // starts them instead.
    if (!isLevelUp_) rewardAnimation();
}

// An empty book id grants no book, and the returned pointer tells addBookCard() whether there is
// one to show. Amounts of zero or less are skipped.
SkillBookInfo* BattleWinView::grantReward(const std::string& bookItemId, int exp, int coins) {
    PlayerInfo* player = current::player();
    SkillBookInfo* book =
        player && !bookItemId.empty() ? player->addOneSkillBookWithItemId(bookItemId, false) : nullptr;
    if (exp > 0) {
        // The level is read on both sides of addExp(), because the comparison is how the view
        // learns of a level gained. Without a player both sides are 1 and no level is reported.
        const int before = player ? player->getLevel() : 1;
        if (player) player->addExp(exp);
        isLevelUp_ = (player ? player->getLevel() : 1) > before;
        rewardExp_ = exp;
    }
    if (player && coins > 0) player->addCoin(coins);
    return book;
}

// Makes both the small card and the large showcase. The showcase does not depend on the card, so
// it is queued even when the card's background cannot be loaded.
void BattleWinView::addBookCard(SkillBookInfo* book, std::vector<eng::ui::Widget*>& cards) {
    if (!book) return;
    const std::string bookPicture = "ver20ui/ready/avatar_" + book->categoryId + ".png";
    if (eng::ui::Widget* card = makeCard(picture("kungfubg.png"))) {
        if (eng::Sprite* icon = eng::Sprite::create(bookPicture)) {
            const float height = icon->getContentSize().height;
            // Fits the icon to the card's height less a margin of 10 at top and bottom: a card 220
            // high and an icon 400 high give 200 / 400 = 0.5. The width follows with the same
            // scale.
            if (height > 0) icon->setScale((card->getContentSize().height - 20.0f) / height);
            centre(card, icon);
        }
        addNameText(card, book->displayName);
        cards.push_back(card);
    }
    // A plain node carries the parts so that they scale up together around its middle. They are
    // added from back to front: turning light, frame, icon. The endless turn runs on the light,
    // not on this node, so it does not count among the running actions that rewardAnimation()
    // checks before accepting a dismissal.
    eng::Node* showcase = eng::Node::create();
    showcase->setContentSize(eng::Size(200, 200));
    showcase->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    if (eng::Sprite* light = eng::Sprite::create(picture("itembglight.png"))) {
        light->runAction(eng::RepeatForever::create(eng::RotateBy::create(8.0f, 360.0f)));
        centre(showcase, light);
    }
    if (eng::Sprite* frame = eng::Sprite::create(picture("itembg3.png"))) centre(showcase, frame);
    if (eng::Sprite* icon = eng::Sprite::create(bookPicture)) {
        icon->setScale(1.25f);
        centre(showcase, icon);
    }
    addShowcase(showcase);
}

// The picture comes from the sheet loaded in the constructor, under the full skin id with ".png",
// while the caption uses the part of the id before "_". A frame that is missing leaves the card
// with its caption alone.
void BattleWinView::addSkinCard(const std::string& skinId, std::vector<eng::ui::Widget*>& cards) {
    if (skinId.empty()) return;
    if (eng::ui::Widget* card = makeCard(picture("skinbg.png"))) {
        if (eng::Sprite* skin = eng::Sprite::createWithSpriteFrameName(skinId + ".png")) centre(card, skin);
        addNameText(card, skinName(skinId));
        cards.push_back(card);
    }
}

void BattleWinView::addWeaponCard(const std::string& weaponItemId, std::vector<eng::ui::Widget*>& cards) {
    PlayerInfo* player = current::player();
    if (weaponItemId.empty() || !player) return;
    // The battle grants the weapon before the view is built; should the owned record be
    // missing, the configured item still names and pictures the card.
    GameItemInfo* item = player->getOneOwnedGameItemInfoWithId(weaponItemId);
    if (!item) item = player->getOneGameItemInfoFromTotalMap(weaponItemId);
    eng::ui::Widget* card = item ? makeCard(picture("weaponbg.png")) : nullptr;
    if (card) {
        const eng::Size size = card->getContentSize();
        const std::string& icon = item->iconFileName;
        // The panel clips the weapon to the card's inner area, since a turned or long weapon can
        // be larger than the card. It takes 80% of the width from a 10% inset, and the height less
        // 11 at each end.
        if (eng::ui::Layout* panel = eng::ui::Layout::create()) {
            panel->setContentSize(eng::Size(size.width * 0.8f, size.height - 22.0f));
            panel->setPosition(size.width * 0.1f, 11.0f);
            panel->setClippingEnabled(true);
            panel->setClippingType(eng::ui::Layout::ClippingType::SCISSOR);
            card->addChild(panel);
            if (eng::Sprite* weapon = eng::Sprite::create("weapon/" + icon)) {
                const eng::Size box = panel->getContentSize();
                const eng::Size natural = weapon->getContentSize();
                weapon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                weapon->setPosition(box.width * 0.5f, box.height * 0.5f);
                // Gloves stay upright and are shrunk until both sides fit, but not enlarged. In a
                // box of 160 by 180, gloves of 320 by 200 give min(1, 0.5) and then min(0.5, 0.9),
                // so 0.5. The other kinds are tilted by 30 degrees and rely on the panel's
                // clipping; the first matching name part decides.
                if (contains(icon, "gloves_")) {
                    float scale = 1.0f;
                    if (natural.width > 0) scale = std::min(scale, box.width / natural.width);
                    if (natural.height > 0) scale = std::min(scale, box.height / natural.height);
                    weapon->setScale(scale);
                } else if (contains(icon, "dao_")) {
                    weapon->setRotation(30.0f);
                    weapon->setPositionY(box.height * 0.5f - 10.0f);
                } else if (contains(icon, "dart_")) {
                    weapon->setRotation(30.0f);
                } else {
                    weapon->setRotation(30.0f);
                    weapon->setScale(0.85f);
                }
                panel->addChild(weapon);
            }
        }
        addNameText(card, GM::Local::localString(item->name));
        cards.push_back(card);
        // A rare weapon also gets a large showcase, with one background for staffs and spears and
        // another for the rest. It is reached only once the card exists, unlike the book's
        // showcase.
        if (isRareWeaponIcon(icon)) {
            const bool long_ = contains(icon, "staff") || contains(icon, "spear");
            if (eng::Sprite* showcase =
                    eng::Sprite::create(picture(long_ ? "itembg1.png" : "itembg2.png"))) {
                if (eng::Sprite* weapon = eng::Sprite::create("weapon/" + icon)) {
                    weapon->setRotation(73.0f);
                    weapon->setScale(1.5f);
                    centre(showcase, weapon);
                }
                addShowcase(showcase);
            }
        }
    }
}

void BattleWinView::addColorCard(const std::array<float, 3>& color, std::vector<eng::ui::Widget*>& cards) {
    // Three zeros stand for no colour won, so pure black cannot be shown as a reward. One channel
    // above zero is enough for a card, such as 0, 0, 40.
    if (color[0] == 0 && color[1] == 0 && color[2] == 0) return;
    if (eng::ui::Widget* card = makeCard(picture("skinbg.png"))) {
        const eng::Size size = card->getContentSize();
        // Converting a float outside the range of a byte is undefined, so the value is limited
        // first: 300 becomes 255 and -5 becomes 0. Fractions are cut off.
        const auto channel = [](float v) {
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f));
        };
        if (eng::LayerColor* swatch = eng::LayerColor::create(
                eng::Color4B(channel(color[0]), channel(color[1]), channel(color[2]), 255),
                size.width * 0.9f, size.height * 0.9f)) {
            // A layer by default ignores its anchor when positioned and would put its lower left
            // corner at the card's middle. With the anchor respected and set to its middle,
            // centre() works as it does for a sprite.
            swatch->setIgnoreAnchorPointForPosition(false);
            swatch->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            centre(card, swatch);
        }
        cards.push_back(card);
    }
}

void BattleWinView::addExpCard(int exp, std::vector<eng::ui::Widget*>& cards) {
    if (exp <= 0) return;
    if (eng::ui::Widget* card = makeCard(picture("expbg.png"))) {
        addNumberText(card, exp);
        cards.push_back(card);
    }
}

// The picture distinguishes one from many and does not count: 1 gold shows a single centred icon,
// while 2 or 50 show the same two overlapping icons. The number below gives the exact amount.
void BattleWinView::addGoldCard(int gold, std::vector<eng::ui::Widget*>& cards) {
    if (gold <= 0) return;
    if (eng::ui::Widget* card = makeCard(picture("goldbg.png"))) {
        if (gold >= 2) {
            if (eng::Sprite* first = eng::Sprite::create(picture("icon_gold.png"))) {
                first->setScale(0.85f);
                first->setPosition(95.0f, 123.0f);
                card->addChild(first);
                // The second icon shares the texture of the first, so the file is not looked up
                // again.
                if (eng::Sprite* second = eng::Sprite::createWithTexture(first->getTexture())) {
                    second->setScale(0.7f);
                    second->setRotation(26.0f);
                    second->setPosition(145.0f, 83.0f);
                    card->addChild(second);
                }
            }
        } else if (eng::Sprite* single = eng::Sprite::create(picture("icon_gold.png"))) {
            centre(card, single);
        }
        addNumberText(card, gold);
        cards.push_back(card);
    }
}

// Four icons are drawn whatever the amount. The number label is kept in coinLab_ for
// doubleCoins(); without coins there is no card and the pointer is not set, which doubleCoins()
// allows for.
void BattleWinView::addCoinCard(int coins, std::vector<eng::ui::Widget*>& cards) {
    if (coins <= 0) return;
    if (eng::ui::Widget* card = makeCard(picture("coinbg.png"))) {
        const eng::Vec2 places[] = {{70, 107}, {155, 107}, {117, 144}, {112, 80}};
        for (const eng::Vec2& at : places) {
            if (eng::Sprite* coin = eng::Sprite::create(picture("icon_coin.png"))) {
                coin->setScale(0.65f);
                coin->setPosition(at);
                card->addChild(coin);
            }
        }
        coinLab_ = addNumberText(card, coins);
        cards.push_back(card);
    }
}

// Places the cards side by side from the left and slides the first kSlidingCards in one after
// another. The order of the vector is the order on screen.
void BattleWinView::layOutStrip(eng::ui::ScrollView* scroll, const std::vector<eng::ui::Widget*>& cards) {
    // Without a card the strip formula turns negative; the scroll view is left as laid out.
    if (cards.empty()) return;
    // The gap after the last card is taken off again, so three cards need three steps less one
    // gap. A strip narrower than the scroll view shrinks the view to the strip; a wider one keeps
    // the view's size and scrolls.
    const float total = kCardStep * static_cast<float>(cards.size()) - kCardGap;
    if (scroll->getContentSize().width > total) scroll->setContentSize(eng::Size(total, 400.0f));
    scroll->setInnerContainerSize(eng::Size(total, 0.0f));
    // Inertia is off while the cards move and comes back in the callback of the last sliding card.
    // A strip with fewer cards than kSlidingCards has no such callback.
    scroll->setInertiaScrollEnabled(false);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        eng::ui::Widget* card = cards[i];
        const eng::Vec2 place(kCardStep * static_cast<float>(i), kCardY);
        card->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
        scroll->addChild(card);
        // Later cards go straight to their places, without an action.
        if (i >= static_cast<std::size_t>(kSlidingCards)) {
            card->setPosition(place);
            continue;
        }
        card->setPosition(-200.0f, kCardY);
        // Each card starts 0.2 s after the one before it and moves for 0.3 s, so the third leaves
        // at 0.4 s and arrives at 0.7 s.
        std::vector<eng::FiniteTimeAction*> steps{eng::DelayTime::create(0.2f * static_cast<float>(i)),
                                                  eng::MoveTo::create(0.3f, place)};
        if (i == static_cast<std::size_t>(kSlidingCards - 1)) {
            steps.push_back(eng::CallFunc::create([this, scroll] {
                scroll->setInertiaScrollEnabled(true);
                if (closeBtn_) closeBtn_->setVisible(true);
                if (adBtn_ && isAdReady_) adBtn_->setVisible(true);
            }));
        }
        card->runAction(eng::Sequence::createWithVector(steps));
    }
}

// Shows the front of the queue and calls itself again after each dismissal until the queue is
// empty. With an empty queue it does nothing, so callers need not check.
void BattleWinView::rewardAnimation() {
    if (showcaseNodes_.empty()) return;
    eng::Node* node = showcaseNodes_.front().get();
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this, node](eng::Touch*, eng::Event*) {
        // Returning true swallows the touch without dismissing anything. This covers the entrance,
        // so an early touch cannot skip a showcase, and a node that is no longer at the front.
        if (node->getNumberOfRunningActions() > 0) return true;
        if (showcaseNodes_.empty() || showcaseNodes_.front().get() != node) return true;
        // Keep the node alive past its list entry until the delayed removal has run.
        eng::RefPtr<eng::Node> keep(node);
        showcaseNodes_.pop_front();
        // The listener goes before the delayed removal, so a second touch within that 0.1 s cannot
        // dismiss the same showcase twice. The next one starts after this one has left the view.
        eng::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(node);
        node->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.1f), eng::CallFunc::create([this, keep] {
                                      keep->removeFromParent();
                                      rewardAnimation();
                                  })));
        return true;
    };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               node);
    node->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.3f), eng::CallFunc::create([] { SoundManager::sharedManager()->play(6); }),
        eng::EaseBackOut::create(eng::ScaleTo::create(0.4f, 1.0f))));
}

// Runs when the level alert is closed and starts the showcases that getReward() held back. The
// base method goes first so that the alert is dealt with before a showcase appears.
void BattleWinView::hidelevelAlert(eng::Ref* sender) {
    BasicLayer::hidelevelAlert(sender);
    rewardAnimation();
}

// Hangs the view on the running scene and pops the layout in through 1.1 and 0.7 times its final
// scale s. With a device height equal to kFrameHeight, s is 1.2. Without a running scene the view
// stays unattached, so the caller's reference is all that holds it.
void BattleWinView::show() {
    eng::Director* director = eng::Director::getInstance();
    const eng::Size window = director->getWinSize();
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setPosition(window.width * 0.5f, window.height * 0.5f);
    setName("winView");
    if (eng::Scene* scene = director->getRunningScene()) scene->addChild(this);
    if (contentNode_) {
        const float s = 1.2f * GM::UI::getDeviceHeight() / kFrameHeight;
        contentNode_->setScale(0);
        contentNode_->runAction(
            eng::Sequence::create(eng::ScaleTo::create(0.2f, 1.1f * s), eng::ScaleTo::create(0.1f, 0.7f * s),
                                  eng::EaseBackOut::create(eng::ScaleTo::create(0.1f, s))));
    }
    SoundManager::sharedManager()->play(15);
}

// The coins were already granted once by grantReward(), so just the same amount again goes to the
// record: 150 becomes 300 while the label counts from 150 to 300. The ad button is hidden
// afterwards, since a second doubling would pay again, and the close button takes the middle.
void BattleWinView::doubleCoins() {
    if (coinLab_) UINumberTextAction::animationToNumber(coinLab_, rewardCoins_, rewardCoins_ * 2);
    SoundManager::sharedManager()->play(3);
    if (adBtn_) adBtn_->setVisible(false);
    if (PlayerInfo* player = current::player()) player->addCoin(rewardCoins_);
    if (closeBtn_) closeBtn_->setPositionX(kFrameWidth * 0.5f);
}

// Takes the children out of the video area as well as hiding it, so nothing in it lives on behind
// the view. Both parts are optional in the layout.
void BattleWinView::closeVideo() {
    if (videoBG_) {
        videoBG_->setVisible(false);
        videoBG_->removeAllChildren();
    }
    if (coverBG_) coverBG_->setVisible(false);
}

void BattleWinView::initVideoPlayer() {
    // The screen recorder never reports a video here, so no card leads to the player.
}

void BattleWinView::btnClickAction(eng::Ref* sender) {
    eng::Director* director = eng::Director::getInstance();
    // Reset before the sender is examined, so the scene that follows runs at normal speed.
    director->getScheduler()->setTimeScale(1.0f);
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!node) return;
    // A copy, because removing the view may destroy the button that owns the name.
    const std::string name = node->getName();
    if (name == "close") {
        GM::Video::cancelExtractImageFromVideo();
        // Removal can drop the last reference to the view while its own click handler is still
        // running; this reference lasts to the end of the branch.
        eng::RefPtr<BattleWinView> keep(this);
        removeFromParent();
        if (eng::Scene* over = OverScene::createScene(false)) director->replaceScene(over);
    } else if (name == "ad") {
        // The ad may report after the view has gone with its scene; only a live view
        // doubles its coins.
        GM::Admob::showRewardAd([this](bool watched) {
            // An ad broken off changes nothing, and the view stays open with its button. The cards
            // were granted before, so no reward depends on the ad except the extra coins.
            if (watched && liveViews().count(this)) doubleCoins();
        });
    } else if (name == "ok") {
        closeVideo();
    } else if (name == "ytbBtn" || name == "insBtn" || name == "twBtn" || name == "fbBtn") {
        GM::Admob::setLeaveForShare();
        // The four share buttons send the same file, so the path is built once and the name then
        // picks the service.
        const std::string video = eng::FileUtils::getInstance()->getWritablePath() + "specialBattle.mp4";
        if (name == "ytbBtn") GM::Share::sharedToYoutube(video);
        if (name == "insBtn") GM::Share::sharedToInstagram(video);
        if (name == "twBtn") GM::Share::sharedToTwitter(video);
        if (name == "fbBtn") GM::Share::sharedToFacebook(video);
    }
}
