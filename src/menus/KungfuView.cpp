// The styles screen: building the page and its cards, the guided steps, equipping a
// style, the card buttons, the popups, tips and the save when the screen goes.
#include "menus/KungfuView.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "audio/SoundManager.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "gm/Admob.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "menus/ForceGuideStep.h"
#include "menus/KungfuStageView.h"
#include "menus/KungfuSubpageView.h"
#include "screens/GuideViewLayer.h"
#include "ui/LayoutChild.h"

using eng::ui::Button;
using eng::ui::ScrollView;
using eng::ui::TextBMFont;
using eng::ui::Widget;

namespace {

using current::player;

// A key that is absent, null or holds text reads as false. The type test comes before asBool
// because JsonCpp throws when it is asked to turn a string into a bool.
bool recordFlag(const char* key) {
    PlayerInfo* p = player();
    if (!p) return false;
    const Json::Value& value = p->getRecordData()[key];
    return (value.isBool() || value.isIntegral()) && value.asBool();
}

// Changes the record in memory only. The destructor's saveJsonData call comes when the screen
// goes, and without a player the flag is dropped.
void setRecordFlag(const char* key) {
    if (PlayerInfo* p = player()) p->getRecordData()[key] = true;
}

template <class T>
T* child(eng::Node* parent, const char* name) {
    return layoutChild<T>(parent, name, KungfuView::kLayoutFile);
}

void showChild(eng::Node* parent, const char* name, bool visible) {
    if (eng::Node* node = layoutChild(parent, name, KungfuView::kLayoutFile)) node->setVisible(visible);
}

void setLabel(eng::Node* parent, const char* name, const std::string& text) {
    if (auto* label = child<TextBMFont>(parent, name)) label->setString(text);
}

// The number itself is the lookup key, so level 3 asks localString for "3".
std::string levelText(int level) {
    return GM::Local::localString(std::to_string(level));
}

}  // namespace

// The localised text serves as the printf format, so each translation has to keep exactly one %d.
// A result longer than 127 bytes is cut by snprintf, and without a player the level reads 0.
std::string KungfuView::lockText() {
    PlayerInfo* p = player();
    char text[128];
    std::snprintf(text, sizeof text, GM::Local::localString("需要%d级").c_str(),
                  p ? p->getLevelForNextKungfu() : 0);
    return text;
}

// init runs before autorelease, so a screen that fails to build is still held by nobody else and
// can be deleted directly.
KungfuView* KungfuView::create() {
    auto* view = new KungfuView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// Runs on the last release, which watchAdToFinish can put off by holding a reference while an ad
// is pending. Besides saving, it hands the running upgrade to a notification.
KungfuView::~KungfuView() {
    PlayerInfo* p = player();
    if (!p) return;
    p->saveJsonData();
    const std::vector<SkillBookInfo*> upgrading = p->getSkillBookUpgradingArray();
    if (upgrading.empty()) return;
    // One entry is enough here, since clickBtnWithKungfu starts an upgrade only while this list is
    // empty. The level passed on is the one the upgrade leads to: a style at level 3 announces 4.
    SkillBookInfo* book = upgrading.front();
    GM::PUSH::upgradeKungfuNotification(
        book->displayName, book->curLevel + 1,
        PlayerInfo::secondsLeftUntil(book->upgradingEndTime,
                                     GM::GameManager::sharedManager()->getCurrentTime()));
}

bool KungfuView::init() {
    if (!BasicLayer::init()) return false;
    setContentSize(eng::Size(kFrameWidth, kFrameHeight));
    const float deviceHeight = GM::UI::getDeviceHeight();
    if (eng::LayerColor* veil =
            eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), kFrameWidth, kFrameHeight)) {
        // The guard keeps a device height of 0 from causing a division by zero; the veil then
        // stays at its own size.
        veil->setScale(deviceHeight > 0 ? kFrameHeight / deviceHeight : 1.0f);
        addChild(veil);
    }
    if (eng::Node* root = addCentredLayout(kLayoutFile)) {
        setRootNode(root);
        if (auto* title = child<eng::Sprite>(root, "title")) title->setTexture("title/kungfuPage.png");
        // Must be set before loadKungListView, which returns at once when there is no scroll view,
        // leaving a page without cards.
        setRootScroll(child<ScrollView>(root, "scroll"));
        if (auto* close = child<Button>(root, "btnclose")) {
            // Buttons on this screen get two listeners: the touch listener only plays the press
            // animation, and the click listener does the work.
            close->addTouchEventListener(
                [this](eng::Ref* sender, Widget::TouchEventType type) { touchBtnAnimation(sender, type); });
            close->addClickEventListener([this](eng::Ref*) { removeFromParent(); });
        }
        loadKungListView();
    } else {
        eng::log("the styles screen shows without its layout %s", kLayoutFile);
    }
    ignoreTouch();
    return true;
}

// Puts the styles in display order, sizes the scroll area for them and builds one card each. The
// layout's own "kungfu" widget becomes the first card and the others are clones of it. Without a
// player or a scroll view nothing is built.
void KungfuView::loadKungListView() {
    PlayerInfo* p = player();
    ScrollView* scroll = rootScroll_;
    if (!p || !scroll) return;
    scroll->setScrollBarEnabled(false);

    std::vector<SkillBookInfo*> books;
    SkillBookInfo* using_ = p->usingSkillBookInfo;
    const std::vector<SkillBookInfo*> learned = p->getSkillBookLearnedArray();
    // Two passes over the same list bring the style in use to the front and keep the order of the
    // rest. With no style in use the first pass adds nothing and the second takes all learned
    // styles.
    for (SkillBookInfo* book : learned)
        if (book == using_) books.push_back(book);
    for (SkillBookInfo* book : learned)
        if (book != using_) books.push_back(book);
    const std::vector<SkillBookInfo*> learning = p->getSkillBookLearningArray();
    const std::vector<SkillBookInfo*> unlearned = p->getSkillBookUNLearnedArray();
    books.insert(books.end(), learning.begin(), learning.end());
    books.insert(books.end(), unlearned.begin(), unlearned.end());
    const int limit = p->getMaxKungfuCount();
    // A style still being learned already takes a slot. With a limit of 3, two learned and one
    // learning make 3, so fillCard shows the unlearned cards as locked.
    const int taken = static_cast<int>(learned.size() + learning.size());

    auto* stage = child<Widget>(scroll, "stage");
    auto* model = child<Widget>(scroll, "kungfu");
    const float stageHeight = stage ? stage->getContentSize().height : 0.0f;
    if (stage) {
        if (KungfuStageView* view = KungfuStageView::create(using_, stage->getContentSize())) {
            view->setAnchorPoint(eng::Vec2(0, 0));
            view->setPosition(0, 0);
            stage->addChild(view);
            setStageView(view);
        }
        if (auto* guide = child<TextBMFont>(stage, "guide")) {
            guide->setString(GM::Local::localString("【出招表】"));
            guide->setTouchEnabled(true);
            guide->addTouchEventListener(
                [this](eng::Ref* sender, Widget::TouchEventType type) { touchBtnAnimation(sender, type); });
            guide->addClickEventListener([this](eng::Ref* sender) { clickGuideButton(sender); });
        }
    }
    if (!model) {
        eng::log("the styles screen has no card template \"kungfu\"");
        return;
    }
    const float cardHeight = model->getContentSize().height;
    // Rounds up to whole rows of three: 6 styles give 8 / 3 = 2 rows, 7 give 9 / 3 = 3, and none
    // give 0.
    const int rows = static_cast<int>((books.size() + 2) / 3);
    float height = cardHeight * static_cast<float>(rows) + stageHeight + 275.0f;
    // The content is never shorter than the visible area. Cards are placed downwards from this
    // height, so with few styles they still start at the top of the view.
    if (height <= scroll->getContentSize().height) height = scroll->getContentSize().height;
    scroll->setInnerContainerSize(eng::Size(scroll->getContentSize().width, height));
    // y grows upwards, so the top of the content lies at y = height; the stage goes there and the
    // cards are measured down from the same value.
    if (stage) stage->setPositionY(height);

    // The template is also card 0, so with no styles it has to be hidden or it would show as an
    // unfilled card.
    if (books.empty()) model->setVisible(false);
    for (std::size_t i = 0; i < books.size(); ++i) {
        Widget* card = model;
        if (i > 0) {
            // The template has already been filled as card 0 when the clones are made. fillCard
            // therefore has to set every state that differs between cards, because a clone can
            // start with the first card's look.
            card = model->clone();
            // A failed clone leaves its place empty; later cards keep their positions because
            // these come from i.
            if (!card) continue;
            scroll->addChild(card);
        }
        const int index = static_cast<int>(i);
        // The name is the link from card to style: getCard finds the card by it, and
        // clickFungfuBook reads it back from the tapped picture's parent.
        card->setName(books[i]->constId);
        // Column is index % 3 and row is index / 3. Index 4 gives column 1 and row 1, so x = 26 +
        // 406 = 432 and y lies 450 below the first row.
        card->setPosition(26.0f + kCardStepX * static_cast<float>(index % 3),
                          height - stageHeight - 50.0f - kCardStepY * static_cast<float>(index / 3));
        fillCard(card, books[i], index, limit, taken);
    }
}

// Sets one card's look from the style's state and records its level label and button in the two
// maps, which the later refreshes use instead of rebuilding the page. limit and taken are worked
// out once by the caller and decide between the learn and the locked face.
void KungfuView::fillCard(eng::Node* card, SkillBookInfo* book, int index, int limit, int taken) {
    PlayerInfo* p = player();
    const bool inUse = p && book == p->usingSkillBookInfo;
    if (auto* picture = child<eng::ui::ImageView>(card, "book")) {
        picture->loadTexture("ver20ui/ready/avatar_" + book->categoryId + ".png");
        picture->setTouchEnabled(true);
        picture->addClickEventListener([this](eng::Ref* sender) { clickFungfuBook(sender); });
    }
    // Only the first card of a row shows this, at index 0, 3, 6 and so on.
    showChild(card, "lineH", index % 3 == 0);
    setLabel(card, "nametxt", book->displayName);
    showChild(card, "border", inUse);
    showChild(card, "border2", inUse);
    // The borders of the card in use are remembered so that clickFungfuBook can hide them when
    // another style is equipped.
    if (inUse) {
        setBorderIcon(layoutChild(card, "border", KungfuView::kLayoutFile));
        setBorderIcon2(layoutChild(card, "border2", KungfuView::kLayoutFile));
    }
    if (auto* level = child<TextBMFont>(layoutChild(card, "levbg", KungfuView::kLayoutFile), "txt")) {
        level->setString(levelText(book->curLevel));
        levelLabels[book] = level;
    }
    eng::Node* time = layoutChild(card, "time", KungfuView::kLayoutFile);
    if (time) {
        if (book->learningStatus == LearningStatusLearning)
            processLearnTime(time, book);
        else if (book->upgradingStatus == 1)
            processUpgradeTime(time, book);
        else
            time->setVisible(false);
    }

    auto* button = child<Button>(card, "btn");
    bool showsLearnLabel = false;
    if (button) {
        button->addTouchEventListener(
            [this](eng::Ref* sender, Widget::TouchEventType type) { touchBtnAnimation(sender, type); });
        button->addClickEventListener([this, book](eng::Ref*) { clickBtnWithKungfu(book); });
        bookButtons[book] = button;
        // All four faces start hidden and the branches below turn on the one that fits, so a face
        // left visible by the template or by cloning cannot show beside it.
        for (const char* name : {"coin", "fast", "destxt", "locktxt"})
            showChild(button, name, false);
        // This is the "destxt" inside "fast", not the button's own "destxt" that the branches
        // below fill.
        setLabel(layoutChild(button, "fast", KungfuView::kLayoutFile), "destxt",
                 GM::Local::localString("立即完成"));
        const bool hasAd = GM::Admob::hasRewardAd();
        if (book->learningStatus == LearningStatusLearned) {
            if (book->curLevel >= kMaxLevel) {
                showChild(button, "destxt", true);
                setLabel(button, "destxt", GM::Local::localString("详情"));
            } else if (book->upgradingStatus == 1) {
                // An upgrade can be finished by ad only from level 4 or lower: going from 4 to 5
                // may offer one, going from 5 to 6 costs gold. Learning has no such level limit.
                showFinishNow(button, book, hasAd && book->curLevel <= 4);
            } else {
                showUpgradePrice(button, book);
            }
        } else if (book->learningStatus == LearningStatusLearning) {
            showFinishNow(button, book, hasAd);
        } else if (taken < limit) {
            showChild(button, "destxt", true);
            setLabel(button, "destxt", GM::Local::localString("修炼功夫"));
            showsLearnLabel = true;
        } else {
            showChild(button, "locktxt", true);
            setLabel(button, "locktxt", lockText());
        }
    }
    takeGuidedSteps(card, book, showsLearnLabel);
}

// Called for each card in display order. A card that does not suit the pending step returns and
// leaves it for the next one; the first that suits clears the step, so no later card takes it as
// well.
void KungfuView::takeGuidedSteps(eng::Node* card, SkillBookInfo* book, bool showsLearnLabel) {
    PlayerInfo* p = player();
    if (!p) return;
    const bool inUse = book == p->usingSkillBookInfo;
    switch (p->forceGuideStep) {
        case ForceGuideUpgradeKungfu:  // on the style in use
            if (!inUse) return;
            p->forceGuideStep = ForceGuideNone;
            setRecordFlag("RD303");
            showGuideLater(card, "RD3031", [this] {
                setRecordFlag("RD303");
                // The style in use is read again when the guide is answered, because it may have
                // changed since the guide was scheduled.
                if (PlayerInfo* q = player(); q && q->usingSkillBookInfo) upgradeLevel(q->usingSkillBookInfo);
            });
            break;
        case ForceGuideChangeKungfu:  // on another learned style
            if (inUse || book->learningStatus != LearningStatusLearned || recordFlag("RD306") ||
                changeGuideCard_)
                return;
            changeGuideCard_ = card;
            p->forceGuideStep = ForceGuideNone;
            showGuideLater(card, "change", [this, card] {
                // Acts like a tap on the card's picture. clickFungfuBook ignores taps while a
                // change is pending and then sets no flag, so the handler sets RD306 itself.
                clickFungfuBook(layoutChild(card, "book", KungfuView::kLayoutFile));
                setRecordFlag("RD306");
            });
            break;
        case ForceGuideLearnKungfu:  // on a style that can be learned
            if (!showsLearnLabel || recordFlag("RD305")) return;
            p->forceGuideStep = ForceGuideNone;
            showGuideLater(card, "learn", [this, book] {
                learnKunfu(book);
                setRecordFlag("RD305");
            });
            break;
        default:
            break;
    }
}

void KungfuView::showGuideLater(eng::Node* target, const std::string& key, std::function<void()> handler) {
    // The card is a descendant of the screen, so it lives as long as this callback can run.
    scheduleOnce([target, key, handler](float) { GuideViewLayer::show(target, key, handler); }, 0.3f,
                 kGuideKey);
}

eng::Node* KungfuView::getCard(const std::string& bookId) const {
    return rootScroll_ ? layoutChild(rootScroll_, bookId, KungfuView::kLayoutFile) : nullptr;
}

Button* KungfuView::getBookButton(SkillBookInfo* book) const {
    // Uses find rather than [], which would insert a null button for a style without one; the
    // loops over bookButtons would then meet it.
    auto it = bookButtons.find(book);
    return it == bookButtons.end() ? nullptr : it->second;
}

TextBMFont* KungfuView::getLevelLabel(SkillBookInfo* book) const {
    auto it = levelLabels.find(book);
    return it == levelLabels.end() ? nullptr : it->second;
}

void KungfuView::clickGuideButton(eng::Ref*) {
    PlayerInfo* p = player();
    if (!p || !p->usingSkillBookInfo) return;
    p->enterBattleAndShowTutorialWithSkillBookId(p->usingSkillBookInfo->constId, "tutorialPack5");
}

// Equips the style whose picture was tapped, moves the borders at once and lets the preview stage
// follow half a second later. Styles not yet learned and the one already in use are left as they
// are.
void KungfuView::clickFungfuBook(eng::Ref* sender) {
    if (!ready_) return;
    // Set before the checks below, so a tap on a style that cannot be equipped also marks this
    // guided step as done.
    setRecordFlag("RD306");
    SoundManager::sharedManager()->play(7);
    auto* picture = dynamic_cast<eng::Node*>(sender);
    eng::Node* card = picture ? picture->getParent() : nullptr;
    PlayerInfo* p = player();
    if (!card || !p) return;
    SkillBookInfo* book = p->getOneSkillBookWithConstId(card->getName());
    if (!book || book->learningStatus != LearningStatusLearned || book == p->usingSkillBookInfo) return;
    p->useOneSkillBookWithConstId(book->constId);
    // The old borders are hidden before the members are overwritten, since these are the only
    // record of which card had them.
    if (borderIcon_) borderIcon_->setVisible(false);
    if (borderIcon2_) borderIcon2_->setVisible(false);
    setBorderIcon(layoutChild(card, "border", KungfuView::kLayoutFile));
    setBorderIcon2(layoutChild(card, "border2", KungfuView::kLayoutFile));
    if (borderIcon_) borderIcon_->setVisible(true);
    if (borderIcon2_) borderIcon2_->setVisible(true);
    // Further picture taps are ignored until the delayed callback has updated the stage, so
    // changes cannot pile up. The action runs on the screen itself, so it does not outlive the
    // captured this.
    ready_ = false;
    stopActionByTag(kStyleChangeTag);
    eng::Action* change =
        eng::Sequence::create(eng::DelayTime::create(0.5f), eng::CallFunc::create([this, book] {
                                  if (stageView_) stageView_->changeKungfuBook(book);
                                  ready_ = true;
                              }));
    change->setTag(kStyleChangeTag);
    runAction(change);
}

// Chooses by the style's state between a popup, an ad and a tip. One learning and one upgrade may
// run side by side, but not two of the same kind.
void KungfuView::clickBtnWithKungfu(SkillBookInfo* book) {
    PlayerInfo* p = player();
    if (!p || !book) return;
    Button* button = getBookButton(book);
    eng::Node* fast = button ? layoutChild(button, "fast", KungfuView::kLayoutFile) : nullptr;
    eng::Node* adIcon = fast ? layoutChild(fast, "iconad", KungfuView::kLayoutFile) : nullptr;
    // Goes by the icon the player sees, not by a new check for an ad, so the tap does what the
    // button offered when it was pressed.
    const bool adShown = fast && fast->isVisible() && adIcon && adIcon->isVisible();
    if (book->learningStatus == LearningStatusNotLearned) {
        // With all slots filled by learned styles the tap does nothing; the button's lock text
        // already gives the reason.
        if (static_cast<int>(p->getSkillBookLearnedArray().size()) >= p->getMaxKungfuCount()) return;
        if (p->getSkillBookLearningArray().empty())
            learnKunfu(book);
        else
            showTip("learnTip", GM::Local::localString("同时只能修炼一种功夫"));
    } else if (book->learningStatus == LearningStatusLearning) {
        if (adShown)
            watchAdToFinish(book, false);
        else
            learnKunfu(book);
    } else if (book->upgradingStatus == 1) {
        if (adShown)
            watchAdToFinish(book, true);
        else
            upgradeLevel(book);
    } else if (p->getSkillBookUpgradingArray().empty()) {
        upgradeLevel(book);
    } else {
        showTip("upgradeTip", GM::Local::localString("同时只能升级一种功夫"));
    }
}

// Hides the page under the popup, and KungfuPopViewClosed shows it again, so a popup has to report
// its closing. When no popup was created the page stays visible.
void KungfuView::openPopup(KungfuSubpageView* popup) {
    if (!popup) return;
    popup->setDelegate(this);
    addChild(popup);
    if (rootNode_) rootNode_->setVisible(false);
}

void KungfuView::upgradeLevel(SkillBookInfo* book) {
    openPopup(KungfuUpgradeView::create(book));
    setRecordFlag("RD303");
}

void KungfuView::learnKunfu(SkillBookInfo* book) {
    openPopup(KungfuLearnView::create(book));
    setRecordFlag("RD305");
}

// Keeps one node per key and reuses it: after fading out it stays as an invisible child, and the
// next call finds it by name.
void KungfuView::showTip(const std::string& key, const std::string& text) {
    eng::Node* tip = getChildByName(key);
    if (!tip) {
        eng::Sprite* picture = eng::Sprite::create("ver20ui/profile/tipbg.png");
        if (!picture) return;
        // Without this the fades below would change only the picture and leave the label on it
        // fully visible.
        picture->setCascadeOpacityEnabled(true);
        picture->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f - 500.0f);
        if (TextBMFont* label = TextBMFont::create(text, "font/zhSong.fnt")) {
            label->setName("txt");
            label->setScale(0.5f);
            label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            label->setPosition(picture->getContentSize().width * 0.5f,
                               picture->getContentSize().height * 0.5f);
            picture->addChild(label);
        }
        addChild(picture, kTipZOrder, key);
        tip = picture;
    }
    setLabel(tip, "txt", text);
    // A tip asked for again while it still shows starts over. Two sequences running together would
    // both drive the opacity.
    tip->stopAllActions();
    tip->setOpacity(0);
    // Visible for 0.3 + 0.8 + 0.3 = 1.4 seconds in all.
    tip->runAction(eng::Sequence::create(eng::FadeIn::create(0.3f), eng::DelayTime::create(0.8f),
                                         eng::FadeOut::create(0.3f)));
}

// The popup is a child of this screen and leaves with it, so either may be destroyed before this
// call returns if nothing else holds it.
void KungfuView::KungfuPopViewGotoShopView() {
    removeFromParent();
}

void KungfuView::KungfuPopViewClosed() {
    if (rootNode_) rootNode_->setVisible(true);
}

void KungfuView::KungfuViewLeaved() {
    removeFromParent();
}
