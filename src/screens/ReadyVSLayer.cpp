/*
 * Lets the player choose a set number of styles for a duel before a countdown ends. The layout's
 * children are wired by name: style cells go to kungfuCells_, and the pictures that slide into
 * place go to slotSprites_. While the player chooses, selectedCells_ and usedSlotSprites_ run in
 * parallel, so a cell's index is also its picture's place and, plus one, its shown number. The
 * start button and the countdown both end in startGame, which fills missing places at random,
 * hands the ids to the level and finishes after a delay.
 */
#include "screens/ReadyVSLayer.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "screens/LocalText.h"
#include "screens/PreBattleScreen.h"

namespace {

constexpr int kMaxFighters = 4;
// Slot x by the number of fighters (rows 1 to 4) and place.
constexpr float kSlotXs[kMaxFighters][kMaxFighters] = {
    {1024, 0, 0, 0},
    {682, 1356, 0, 0},
    {512, 1024, 1536, 0},
    {409, 819, 1228, 1638},
};

PlayerInfo* player() {
    return GM::GameManager::sharedManager()->m_pPlayerInfo;
}

void showNode(eng::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

ReadyVSLayer* ReadyVSLayer::create() {
    auto* pick = new ReadyVSLayer();
    if (pick->init()) {
        pick->autorelease();
        return pick;
    }
    delete pick;
    return nullptr;
}

// For three fighters, place 1 reads row 2, column 1 and gives 1024. A place beyond the row, such
// as 3 for three fighters, gives the resting x instead of the table's filler 0.
float ReadyVSLayer::slotX(int requiredNum, int place) {
    const int row = std::clamp(requiredNum, 1, kMaxFighters) - 1;
    if (place < 0 || place > row) return restingPlace().x;
    return kSlotXs[row][place];
}

// Where an unused slot waits. A device height of 1536 gives x = -380; a height of 1152 gives a
// factor of 0.25 and x = -512 - 380 = -892.
eng::Vec2 ReadyVSLayer::restingPlace() {
    const float factor = static_cast<float>(1.0 - static_cast<double>(GM::UI::getDeviceHeight()) / 1536.0);
    return {factor * -2048.0f - 380.0f, kSlotY};
}

bool ReadyVSLayer::init() {
    if (!BasicLayer::init()) return false;
    PlayerInfo* p = player();
    // Settled before the children are wired, because the text of "desTxt" states the number.
    // Without a current level requiredNum_ keeps its default.
    if (const BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr) {
        requiredNum_ = std::clamp(level->selfRoleNum, 1, kMaxFighters);
        if (requiredNum_ != level->selfRoleNum)
            eng::log("duel level %s asks for %d fighters; the pick asks for %d", level->id.c_str(),
                     level->selfRoleNum, requiredNum_);
    }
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
            } else if (name == "list") {
                loadKungfuList(child);
            } else if (name == "okBtn") {
                startBtn_ = dynamic_cast<eng::ui::Button*>(child);
                prebattle::setUpStartButton(this, startBtn_, [this](eng::Ref* sender) { startGame(sender); });
            } else if (name == "desTxt") {
                if (auto* txt = dynamic_cast<eng::ui::TextBMFont*>(child))
                    txt->setString(localtext::withNumber("需要选择%d套功夫", requiredNum_));
            } else if (name == "closeBtn") {
                prebattle::setUpCloseButton(this, dynamic_cast<eng::ui::Button*>(child));
            } else if (name.find("leftimg") != std::string::npos) {
                // Any sprite with "leftimg" in its name becomes a slot, and the order of the
                // children decides which one getFreeSP hands out first.
                auto* slot = dynamic_cast<eng::Sprite*>(child);
                if (!slot) continue;
                slot->setPosition(restingPlace());
                slotSprites_.pushBack(slot);
            }
        }
    }
    ignoreTouch();
    return true;
}

void ReadyVSLayer::loadKungfuList(eng::Node* list) {
    PlayerInfo* p = player();
    if (!list || !p) return;
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    // Loaded before the cells are made, since each cell looks up its own picture below. A tap then
    // only has to swap in a texture that is already there.
    for (const auto& [id, book] : p->skillBookConstInfoMap) {
        if (!book) continue;
        bookAvatarTextures_[id] = cache->addImage("ver20ui/ready/avatar_" + book->categoryId + "_boss.png");
    }
    auto* model = dynamic_cast<eng::ui::Widget*>(list->getChildByName("item"));
    eng::ui::Widget* last = nullptr;
    if (model) {
        const std::vector<SkillBookInfo*> learned = p->getSkillBookLearnedArray();
        for (std::size_t i = 0; i < learned.size(); ++i) {
            SkillBookInfo* book = learned[i];
            if (!book) continue;
            eng::ui::Widget* cell = i == 0 ? model : model->clone();
            if (!cell) continue;
            if (i != 0) list->addChild(cell);
            cell->setAnchorPoint(eng::Vec2(0, 0));
            cell->setPosition(200.0f * static_cast<float>(i), 0);
            // startGame reads the chosen ids back from these names, so the name has to stay the
            // book's constId.
            cell->setName(book->constId);
            if (auto* icon = dynamic_cast<eng::ui::ImageView*>(cell->getChildByName("icon")))
                icon->loadTexture("ver20ui/ready/avatar_" + book->categoryId + ".png");
            eng::Node* bubble = cell->getChildByName("bubble");
            cellBubbles_[cell] = bubble;
            cellLights_[cell] = cell->getChildByName("light");
            cellBorders_[cell] = cell->getChildByName("border");
            if (auto* number =
                    bubble ? dynamic_cast<eng::ui::TextBMFont*>(bubble->getChildByName("txt")) : nullptr)
                cellNumberLabels_[cell] = number;
            auto texture = bookAvatarTextures_.find(book->constId);
            cellAvatarTextures_[cell] = texture == bookAvatarTextures_.end() ? nullptr : texture->second;
            cell->setTouchEnabled(true);
            cell->addClickEventListener([this](eng::Ref* sender) {
                if (auto* tapped = dynamic_cast<eng::ui::Widget*>(sender)) selectKungfuBook(tapped);
            });
            kungfuCells_.pushBack(cell);
            last = cell;
        }
    }
    // The width ends at the right edge of the last cell, so the middle anchor at 1024 centres the
    // row there: three cells 200 wide give 400 + 200 = 600. Without a cell it is 0.
    const float width = last ? last->getPositionX() + last->getContentSize().width : 0.0f;
    list->setContentSize(eng::Size(width, 220));
    list->setAnchorPoint(eng::Vec2(0.5f, 0));
    list->setPositionX(1024);
}

void ReadyVSLayer::moveSlot(eng::Sprite* slot, const eng::Vec2& to) {
    if (!slot) return;
    // A slot still sliding from an earlier tap drops that move, so two moves never pull at it at
    // once.
    slot->stopAllActions();
    slot->runAction(eng::MoveTo::create(0.2f, to));
}

// Toggles a cell. Its index in selectedCells_ is also the index of its picture in
// usedSlotSprites_, so both lists have to gain and lose entries together.
void ReadyVSLayer::selectKungfuBook(eng::ui::Widget* cell) {
    if (started_ || !cell) return;
    SoundManager::sharedManager()->play(0);
    const std::ptrdiff_t place = selectedCells_.getIndex(cell);
    if (place >= 0) {
        eng::Sprite* slot = usedSlotSprites_.at(static_cast<std::size_t>(place));
        moveSlot(slot, restingPlace());
        usedSlotSprites_.eraseObject(slot);
        selectedCells_.eraseObject(cell);
        // The remaining pictures close the gap: with 512, 1024 and 1536 in use, removing the first
        // sends the others to 512 and 1024.
        for (std::size_t i = 0; i < usedSlotSprites_.size(); ++i)
            moveSlot(usedSlotSprites_.at(i), eng::Vec2(slotX(requiredNum_, static_cast<int>(i)), kSlotY));
        updateArrayData();
        return;
    }
    if (static_cast<int>(selectedCells_.size()) >= requiredNum_) return;
    eng::Sprite* slot = getFreeSP();
    // Checked before either list changes, so a failure leaves them in step.
    if (!slot) {
        eng::log("the duel pick has no free slot for another style");
        return;
    }
    selectedCells_.pushBack(cell);
    auto texture = cellAvatarTextures_.find(cell);
    if (texture != cellAvatarTextures_.end() && texture->second) slot->setTexture(texture->second.get());
    usedSlotSprites_.pushBack(slot);
    moveSlot(slot, eng::Vec2(slotX(requiredNum_, static_cast<int>(usedSlotSprites_.size()) - 1), kSlotY));
    updateArrayData();
}

// Has to follow each tap that changes the selection. All cells are updated, not just the tapped
// one, because removing a choice renumbers those after it.
void ReadyVSLayer::updateArrayData() {
    if (startBtn_) startBtn_->setEnabled(static_cast<int>(selectedCells_.size()) >= requiredNum_);
    for (eng::ui::Widget* cell : kungfuCells_) {
        const std::ptrdiff_t place = selectedCells_.getIndex(cell);
        const bool chosen = place >= 0;
        showNode(cellBubbles_[cell], chosen);
        showNode(cellLights_[cell], chosen);
        showNode(cellBorders_[cell], chosen);
        auto label = cellNumberLabels_.find(cell);
        if (chosen && label != cellNumberLabels_.end()) label->second->setString(std::to_string(place + 1));
    }
}

eng::Sprite* ReadyVSLayer::getFreeSP() const {
    for (eng::Sprite* slot : slotSprites_)
        if (!usedSlotSprites_.contains(slot)) return slot;
    return nullptr;
}

// When countdownStep returns true, the choice is locked and the game starts with what is selected;
// the label still gets its last text.
void ReadyVSLayer::countdown() {
    if (prebattle::countdownStep(secondsLeft_)) {
        if (timeLabel_) timeLabel_->stopAllActions();
        started_ = true;
        startGame(nullptr);
    }
    if (timeLabel_) timeLabel_->setString(prebattle::countdownText(secondsLeft_));
}

void ReadyVSLayer::startGame(eng::Ref*) {
    // The button and the countdown can both get here; only the first call goes on.
    if (startPending_) return;
    startPending_ = true;
    // A player with fewer learned styles than fighters can't fill every place; the entry
    // check keeps such a player out, and the draw must not wait for a style that isn't there.
    const int available = static_cast<int>(kungfuCells_.size());
    // With three fighters, five learned styles and one chosen, two more are drawn. Without any
    // cell this is 0, so the loop and its empty random range are skipped.
    const int wanted = std::min(requiredNum_, available);
    while (static_cast<int>(selectedCells_.size()) < wanted) {
        eng::ui::Widget* cell = kungfuCells_.at(static_cast<std::size_t>(eng::randomInt(0, available - 1)));
        // A cell that is already selected is passed over and another draw is made. Drawn cells get
        // no slot picture, so the two lists no longer match and started_ has to block further
        // taps.
        if (!selectedCells_.contains(cell)) selectedCells_.pushBack(cell);
    }
    std::vector<std::string> ids;
    // The ids keep the order of choice, with the drawn ones last.
    for (eng::ui::Widget* cell : selectedCells_)
        ids.push_back(cell->getName());
    PlayerInfo* p = player();
    if (BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr)
        level->setSelfRolesSkillBookIdArrayForDuelMode(ids);
    started_ = true;
    runAction(eng::Sequence::create(eng::DelayTime::create(kStartDelay), eng::CallFunc::create([this] {
                                        prebattle::finish(this, completeBlock_);
                                    })));
}
