/*
 * Shows one style's figures and offers the single job its state allows: learn, upgrade, or finish
 * a running job for gold. Setup walks the layout, filling labels and remembering the OK button and
 * price box, and only then prices the job, because pricing writes into those nodes. The learn and
 * upgrade popups supply the button actions: each changes or pays for the job, tells the delegate,
 * and closes.
 */
#include "menus/KungfuSubpageView.h"

#include <cstdio>

#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "ui/LayoutChild.h"

using eng::ui::Button;
using eng::ui::ImageView;
using eng::ui::TextBMFont;

namespace {

using current::player;

// Accepts a null parent, so updateCostUI can look inside a button or box that the layout lacks.
template <class T>
T* child(eng::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(layoutChild(parent, name, KungfuSubpageView::kLayoutFile)) : nullptr;
}

// Takes over a freshly made view: autoreleased on success, deleted on failure, as with a null
// style.
template <class View>
View* createView(View* view, SkillBookInfo* book) {
    if (view->initWithKungfu(book)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// "+12": appended rather than concatenated, which g++ 12 misreads as an overlapping copy.
std::string plusSigned(int value) {
    std::string text = "+";
    return text += std::to_string(value);
}

}  // namespace

// The order of the tests matters: the top level rules out every job, and upgradingStatus counts
// only once the style is neither unlearned nor being learned.
KungfuSubpageView::Job KungfuSubpageView::jobFor(const SkillBookInfo& book) {
    if (book.checkIsMAXLevel()) return Job::None;
    if (book.learningStatus == LearningStatusNotLearned) return Job::Learn;
    if (book.learningStatus == LearningStatusLearning) return Job::FinishLearning;
    return book.upgradingStatus == 1 ? Job::FinishUpgrading : Job::Upgrade;
}

// Hours appear from 3600 on: 65 gives "01:05", 3725 gives "01:02:05". Hours do not wrap into days,
// so 90000 gives "25:00:00". Expects no negative value; updateCostUI clamps first.
std::string KungfuSubpageView::timeText(std::int32_t seconds) {
    char text[48];
    const int minutes = seconds % 3600 / 60, secs = seconds % 60;
    if (seconds < 3600)
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, secs);
    else
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, minutes, secs);
    return text;
}

std::int32_t KungfuSubpageView::goldForSeconds(std::int32_t seconds) {
    return PlayerInfo::getFinishNowGoldCost(seconds);
}

std::int32_t KungfuSubpageView::secondsLeft(const SkillBookInfo& book) {
    return PlayerInfo::getSkillBookSecondsLeft(book);
}

bool KungfuSubpageView::initWithKungfu(SkillBookInfo* book) {
    // The popup lies in the styles screen's frame, above its veil: no frame of its own.
    if (!book || !eng::Layer::init()) return false;
    ignoreTouch();
    // Must precede updateUI and updateCostUI, which read the style without a null check.
    book_ = book;
    root_ = eng::ui::LayoutLoader::createNode(kLayoutFile);
    // Without the layout the popup still initialises, but empty, and updateCostUI finds no nodes
    // to fill.
    if (root_) {
        addChild(root_);
        updateUI(root_);
    }
    updateCostUI();
    return true;
}

void KungfuSubpageView::updateUI(eng::Node* root) {
    const eng::Vector<eng::Node*> children = root->getChildren();
    for (eng::Node* node : children) {
        // Bitmap labels are filled here by name; nodes of other types go to loadSubView.
        auto* label = dynamic_cast<TextBMFont*>(node);
        if (!label) {
            loadSubView(node);
            continue;
        }
        const std::string& name = label->getName();
        // Stays empty for a label with no case below, which blanks it. The upgrade popup writes
        // its two gain labels after this pass.
        std::string text;
        if (name == "atkLab")
            text = GM::Local::localString("攻击:");
        else if (name == "atkTxt")
            text = std::to_string(static_cast<int>(book_->getCurAtk() * 100));
        else if (name == "defLab")
            text = GM::Local::localString("防御:");
        else if (name == "defTxt")
            text = std::to_string(static_cast<int>(book_->getCurDef()));
        else if (name == "levLab")
            text = GM::Local::localString("等级:");
        else if (name == "levTxt")
            text = std::to_string(book_->curLevel);
        label->setString(text);
    }
}

void KungfuSubpageView::loadSubView(eng::Node* node) {
    const std::string& name = node->getName();
    // Both buttons share clickAction, which tells them apart by name; only the OK button is kept
    // for updateCostUI.
    if (name == "btnOK" || name == "btnclose") {
        auto* button = dynamic_cast<Button*>(node);
        if (!button) return;
        button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            touchBtnAnimation(sender, type);
        });
        button->addClickEventListener([this](eng::Ref* sender) { clickAction(sender); });
        if (name == "btnOK") setOKBtn(button);
    } else if (name == "stage") {
        auto* stage = dynamic_cast<eng::ui::Widget*>(node);
        // Only the first stage node is used; a later one would otherwise get a second picture.
        if (!stage || getStageView()) return;
        const std::string& code = book_->categoryId;
        if (eng::Sprite* picture = eng::Sprite::create("ver20ui/ready/avatar_" + code + "_boss.png")) {
            picture->setScale(0.7f);
            const eng::Size size = stage->getContentSize();
            // These four styles have their picture centred; the others stand in the bottom right
            // corner of the stage.
            if (code == "boxing" || code == "sl" || code == "yc" || code == "js") {
                picture->setPosition(size.width * 0.5f, size.height * 0.5f);
            } else {
                picture->setAnchorPoint(eng::Vec2(1, 0));
                picture->setPosition(size.width, 0);
            }
            stage->addChild(picture);
        }
        setStageView(stage);
    } else if (name == "coinbg") {
        if (auto* box = dynamic_cast<ImageView*>(node)) setCoinView(box);
    } else if (name == "titleimg") {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(node))
            sprite->setTexture("title/" + book_->categoryId + ".png");
    }
}

// Prices the current job and sets the OK button to match. Starting a job costs coins and finishing
// one costs gold. Too few coins leave the button visible but disabled and dimmed; too little gold
// hides it.
void KungfuSubpageView::updateCostUI() {
    Button* ok = getOKBtn();
    ImageView* box = getCoinView();
    const Job job = jobFor(*book_);
    // With no job left both the button and the price go, leaving the close button.
    if (job == Job::None) {
        if (ok) ok->setVisible(false);
        if (box) box->setVisible(false);
        return;
    }
    std::string title;
    std::int32_t time = 0, price = 0;
    bool gold = false;
    switch (job) {
        case Job::Learn:
            title = GM::Local::localString("修炼功夫");
            time = static_cast<std::int32_t>(book_->getTotalLearningTime());
            price = static_cast<std::int32_t>(book_->getTotalLearningCoinCost());
            break;
        case Job::FinishLearning:
            title = GM::Local::localString("立即完成");
            time = secondsLeft(*book_);
            price = goldForSeconds(time);
            gold = true;
            break;
        case Job::Upgrade:
            title = GM::Local::localString("升级功夫");
            time = static_cast<std::int32_t>(book_->getUpgradingTimeCost(-1));
            price = book_->getUpgradeCost(-1);
            break;
        // Only FinishUpgrading can arrive here, since None has already returned.
        default:
            title = GM::Local::localString("立即完成");
            time = secondsLeft(*book_);
            price = goldForSeconds(time);
            gold = true;
            break;
    }
    // timeText cannot format a negative time sensibly.
    if (time < 0) time = 0;
    TextBMFont* timeLab = child<TextBMFont>(ok, "time");
    TextBMFont* titleLab = child<TextBMFont>(ok, "title");
    TextBMFont* coinLab = child<TextBMFont>(box, "coin");
    if (timeLab) timeLab->setString(timeText(time));
    if (titleLab) titleLab->setString(title);
    if (auto* icon = child<ImageView>(box, "icon"))
        icon->loadTexture(gold ? "public/icon_gold.png" : "public/icon_coin.png");
    if (coinLab) {
        coinLab->setString(gold ? "x " + std::to_string(price) : std::to_string(price));
        // Needs the price text set first, as the box is sized to it: a label at x 40 and 60 wide
        // gives a width of 115.
        if (box)
            box->setContentSize(
                eng::Size(coinLab->getPositionX() + coinLab->getContentSize().width + 15, 107));
    }
    PlayerInfo* p = player();
    // Without a player both balances are 0, so a price above 0 counts as unaffordable.
    const int coins = p ? p->getCoin() : 0;
    const int golds = p ? p->getGold() : 0;
    if (!gold) {
        if (price > coins && ok) {
            ok->setEnabled(false);
            if (timeLab) {
                timeLab->setColor(eng::Color3B::white());
                timeLab->setOpacity(100);
            }
            if (titleLab) titleLab->setOpacity(100);
            if (coinLab) coinLab->setOpacity(100);
        }
        return;
    }
    if (price > golds) {
        if (coinLab) coinLab->setOpacity(100);
        if (ok) ok->setVisible(false);
    } else if (ok) {
        // Registered on the same button after loadSubView's clickAction listener, an order that
        // initWithKungfu fixes.
        ok->addClickEventListener([this](eng::Ref* sender) { fastAction(sender); });
    }
}

// Does nothing here; the learn and upgrade popups supply the action, and likewise for fastAction.
void KungfuSubpageView::clickAction(eng::Ref*) {}

void KungfuSubpageView::fastAction(eng::Ref*) {}

void KungfuSubpageView::close() {
    // The delegate may drop the popup during its callback; this reference keeps it alive until
    // removeFromParent has returned.
    eng::RefPtr<KungfuSubpageView> keep(this);
    if (KungfuDelegate* delegate = getDelegate()) delegate->KungfuPopViewClosed();
    removeFromParent();
}

// ---- learning ----

KungfuLearnView* KungfuLearnView::create(SkillBookInfo* book) {
    return createView(new KungfuLearnView(), book);
}

void KungfuLearnView::clickAction(eng::Ref* sender) {
    auto* button = dynamic_cast<Button*>(sender);
    if (!button) return;
    // The close button skips this block and only closes.
    if (button->getName() == "btnOK") {
        book_->startLearning();
        // Told after the job has started, so the delegate sees the style's new state.
        if (KungfuDelegate* delegate = getDelegate()) delegate->KungfuDidLearned(book_);
    }
    close();
}

void KungfuLearnView::fastAction(eng::Ref*) {
    // The countdown beneath may have finished the job while the popup stayed open.
    if (book_->learningStatus == LearningStatusLearning) {
        // Priced again at the press: time has passed since the label was written, so the amount
        // can differ from the one shown.
        const std::int32_t price = goldForSeconds(secondsLeft(*book_));
        if (PlayerInfo* p = player()) p->spendGold(price);
        if (KungfuDelegate* delegate = getDelegate()) delegate->KungfuLearnedDidFinished(book_);
    }
    close();
}

// ---- upgrading ----

KungfuUpgradeView* KungfuUpgradeView::create(SkillBookInfo* book) {
    KungfuUpgradeView* view = createView(new KungfuUpgradeView(), book);
    // Without a layout there are no gain labels to fill, and the view is returned as it is; null
    // passes through too.
    if (!view || !view->root_) return view;
    if (auto* atk = child<TextBMFont>(view->root_, "atkTxtVar"))
        atk->setString(plusSigned(static_cast<int>(book->getDeltaAtkForNextLevel() * 100)));
    if (auto* def = child<TextBMFont>(view->root_, "defTxtVar"))
        def->setString(plusSigned(static_cast<int>(book->getDeltaDefForNextLevel())));
    return view;
}

void KungfuUpgradeView::clickAction(eng::Ref* sender) {
    auto* button = dynamic_cast<Button*>(sender);
    if (!button) return;
    if (button->getName() == "btnOK") {
        // Starts the job before the report, as in the learn popup.
        book_->startUpgrading();
        if (KungfuDelegate* delegate = getDelegate()) delegate->KungfuDidUpgradeLevel(book_);
    }
    close();
}

void KungfuUpgradeView::fastAction(eng::Ref*) {
    // Checked again at the press: if the upgrade has ended meanwhile, no gold is spent and nothing
    // is reported.
    if (book_->upgradingStatus == 1) {
        const std::int32_t price = goldForSeconds(secondsLeft(*book_));
        if (PlayerInfo* p = player()) p->spendGold(price);
        // The popup only pays; completing the upgrade is left to the delegate.
        if (KungfuDelegate* delegate = getDelegate()) delegate->KungfuUpgradeDidFinished(book_);
    }
    close();
}
