/*
 * Builds the style-picking layer from its layout and hands the chosen style to the current battle
 * level. init gives the layout's children their roles by name, loadKungfuList turns the learned
 * books into tappable cells, and a tap on a cell runs selectKungfu. The start button and the
 * expired countdown both end in startGame, which writes the pick, or a random draw, into the level
 * and runs the completion after a short delay. selectItem_ carries the pick between these steps;
 * null there means nothing is picked.
 */
#include "screens/FollowerVSLayer.h"

#include "audio/SoundManager.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "screens/PreBattleScreen.h"

namespace {

// Fetched anew at each use and possibly null, so callers test it first.
PlayerInfo* player() {
    return GM::GameManager::sharedManager()->m_pPlayerInfo;
}

}  // namespace

FollowerVSLayer* FollowerVSLayer::create() {
    auto* pick = new FollowerVSLayer();
    if (pick->init()) {
        pick->autorelease();
        return pick;
    }
    delete pick;
    return nullptr;
}

// Children are matched by name, and a role whose child is absent or of another type keeps a null
// pointer; selectKungfu and countdown test for that before use.
bool FollowerVSLayer::init() {
    if (!BasicLayer::init()) return false;
    eng::Node* root = eng::ui::LayoutLoader::createNode(kLayoutFile);
    if (root) {
        addChild(root);
        const eng::Vector<eng::Node*> children = root->getChildren();
        for (eng::Node* child : children) {
            const std::string& name = child->getName();
            if (name == "bg") {
                prebattle::coverScreen(child);
            } else if (name == "time") {
                timeLabel_ = dynamic_cast<eng::ui::TextBMFont*>(child);
                prebattle::startCountdown(timeLabel_, secondsLeft_, [this] { countdown(); });
            } else if (name == "boss") {
                bossIcon_ = child;
                icon_ = dynamic_cast<eng::Sprite*>(child->getChildByName("icon"));
            } else if (name == "okBtn") {
                startBtn_ = dynamic_cast<eng::ui::Button*>(child);
                prebattle::setUpStartButton(this, startBtn_, [this](eng::Ref* sender) { startGame(sender); });
            } else if (name == "panel") {
                loadKungfuList(child);
            } else if (name == "desTxt") {
                if (auto* txt = dynamic_cast<eng::ui::TextBMFont*>(child))
                    txt->setString(GM::Local::localString("小兵选择功夫描述"));
            } else if (name == "closeBtn") {
                prebattle::setUpCloseButton(this, dynamic_cast<eng::ui::Button*>(child));
            }
        }
    }
    ignoreTouch();
    return true;
}

// The panel's "item" child is both the template and the first cell, so one learned book needs no
// clone.
void FollowerVSLayer::loadKungfuList(eng::Node* panel) {
    PlayerInfo* p = player();
    auto* model = panel ? dynamic_cast<eng::ui::Widget*>(panel->getChildByName("item")) : nullptr;
    eng::ui::Widget* last = nullptr;
    if (p && model) {
        const float y = model->getPositionY();
        const std::vector<SkillBookInfo*> learned = p->getSkillBookLearnedArray();
        for (std::size_t i = 0; i < learned.size(); ++i) {
            SkillBookInfo* book = learned[i];
            if (!book) continue;
            eng::ui::Widget* cell = i == 0 ? model : model->clone();
            if (!cell) continue;
            // The model is a child of the panel already; only clones have to be added.
            if (i != 0) panel->addChild(cell);
            // The name carries the book's id: startGame reads it back from the picked cell.
            cell->setName(book->constId);
            // With cells 200 wide, indexes 0, 1 and 2 land at x = 0, 230 and 460.
            cell->setPosition((cell->getContentSize().width + 30.0f) * static_cast<float>(i), y);
            if (auto* image = dynamic_cast<eng::ui::ImageView*>(cell))
                image->loadTexture("ver20ui/follower/avatar_" + book->categoryId + ".png");
            cellBorders_[cell] = cell->getChildByName("border");
            // Loaded now so that a tap only swaps textures; the map's RefPtr keeps each one alive
            // for as long as the layer needs it.
            cellAvatarTextures_[cell] = eng::TextureCache::getInstance()->addImage(
                "ver20ui/ready/avatar_" + book->categoryId + "_boss.png");
            cell->setTouchEnabled(true);
            cell->addClickEventListener([this](eng::Ref* sender) {
                if (auto* tapped = dynamic_cast<eng::ui::Widget*>(sender)) selectKungfu(tapped);
            });
            last = cell;
        }
    }
    if (!panel) return;
    // The right edge of the last cell, without a trailing gap: 460 + 200 = 660 for three cells 200
    // wide, and 0 when no cell was made.
    const float width = last ? last->getPositionX() + last->getContentSize().width : 0.0f;
    panel->setContentSize(eng::Size(width, 210));
    // Anchored at its middle, the panel stays centred on its x position however many cells it
    // holds.
    panel->setAnchorPoint(eng::Vec2(0.5f, 0));
    panel->setPositionX(1024);
}

eng::Node* FollowerVSLayer::getBorder(eng::ui::Widget* cell) const {
    // A lookup with find leaves the map unchanged for an unknown cell, where operator[] would
    // insert an entry.
    auto it = cellBorders_.find(cell);
    return it == cellBorders_.end() ? nullptr : it->second;
}

void FollowerVSLayer::selectKungfu(eng::ui::Widget* cell) {
    if (started_ || !cell) return;
    SoundManager::sharedManager()->play(0);
    if (selectItem_) {
        // The old border goes before the new one shows, so tapping the picked cell again leaves it
        // highlighted.
        if (eng::Node* border = getBorder(selectItem_)) border->setVisible(false);
    } else if (startBtn_) {
        startBtn_->setEnabled(true);
    }
    selectItem_ = cell;
    if (eng::Node* border = getBorder(cell)) border->setVisible(true);
    auto texture = cellAvatarTextures_.find(cell);
    if (icon_ && texture != cellAvatarTextures_.end() && texture->second)
        icon_->setTexture(texture->second.get());
    if (bossIcon_) bossIcon_->setVisible(true);
}

void FollowerVSLayer::countdown() {
    if (prebattle::countdownStep(secondsLeft_)) {
        if (timeLabel_) timeLabel_->stopAllActions();
        // Set before startGame so that taps during its delay can no longer move the highlight away
        // from the style that was sent.
        started_ = true;
        startGame(nullptr);
    }
    if (timeLabel_) timeLabel_->setString(prebattle::countdownText(secondsLeft_));
}

void FollowerVSLayer::startGame(eng::Ref*) {
    // A button tap and the time-out can both arrive within the delay; the second returns here, so
    // the pick is written and the completion scheduled once.
    if (startPending_) return;
    startPending_ = true;
    PlayerInfo* p = player();
    std::vector<std::string> fellows;
    if (selectItem_) {
        fellows.push_back(selectItem_->getName());
    } else if (p) {
        const std::vector<SkillBookInfo*> learned = p->getSkillBookLearnedArray();
        // The empty list is ruled out first because a remainder by zero is undefined. With 5
        // styles, a random 13 gives 13 % 5 = 3, the fourth style.
        SkillBookInfo* drawn = learned.empty() ? nullptr : learned[eng::random() % learned.size()];
        if (drawn) fellows.push_back(drawn->constId);
    }
    if (BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr)
        level->setSelfFellowsSkillBookIdArray(fellows);
    // The action belongs to this layer, which keeps the captured pointer valid while it runs.
    // completeBlock_ is read when the delay ends, not now.
    runAction(eng::Sequence::create(eng::DelayTime::create(kStartDelay), eng::CallFunc::create([this] {
                                        prebattle::finish(this, completeBlock_);
                                    })));
}
