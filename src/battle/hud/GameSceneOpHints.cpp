// Operation hints: an arrow drawn from the hero that shows a command's direction, length
// and hold time (the swipe being drawn, the practised skill's input), the pick-up hint
// over a weapon lying on the ground, and the skill-hint overlay that nothing shows.
#include <algorithm>
#include <cmath>
#include <string>

#include "battle/BattleContext.h"
#include "battle/GameScene.h"
#include "battle/hud/HudTexts.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "data/SkillBookInfo.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "gm/Local.h"

using battlecontext::currentLevel;
using battlecontext::player;

namespace {

// These tags are looked up on the hint node itself. FillBarTag and HandTag repeat the value 1
// without a clash, being searched on the arrow and on the hand's holder.
enum OpHintTag { ArrowTag = 1, DotTag = 2, ShiningDotTag = 3, SkillMarkTag = 5, HandHolderTag = 6 };
constexpr int FillBarTag = 1;
constexpr int HandTag = 1;
// This tag is used on an item and SkillMarkerTag on a marker node, so their equal values never
// meet under one parent.
constexpr int PickUpHintTag = 123;
constexpr int SkillMarkerTag = 123;
// Compared with the horizontal distance only, in pickUpItemWithHint.
constexpr float NearPickUpDistance = 100;

eng::Color3B holdLevelColour(int level) {
    switch (level) {
        case 0:
            return eng::Color3B(0, 0, 255);
        case 1:
            return eng::Color3B(0, 255, 0);
        case 2:
            return eng::Color3B(255, 255, 0);
        default:
            return eng::Color3B(255, 0, 0);
    }
}

// A picture that cannot be loaded gives null and adds nothing, which is why the update tests each
// piece it looks up.
eng::Sprite* addHiddenSprite(eng::Node* parent, const std::string& picture, int z, int tag) {
    eng::Sprite* sprite = eng::Sprite::create(picture);
    if (!sprite) return nullptr;
    sprite->setVisible(false);
    parent->addChild(sprite, z, tag);
    return sprite;
}

// Without a current level the battle does not count as practice.
bool isPracticeBattle() {
    BattleLevelInfo* level = currentLevel();
    return level && level->battleMode == "practice";
}

}  // namespace

// Assembles the pieces, then lets updateOneOpHintWithOpInfo place them, so the geometry is worked
// out in one spot. The returned node is hidden and already has a parent.
eng::Node* GameScene::addOneOpHintWithOpInfo(const OpInfoStruct& op, int zOrder, bool isSkillHint) {
    eng::Node* node = eng::Node::create();
    node->setVisible(false);
    if (eng::Node* stage = baseLayer ? baseLayer : this) stage->addChild(node, zOrder);
    if (eng::Scale9Sprite* arrow = eng::Scale9Sprite::create("res/curOpHintArrowBg.png")) {
        arrow->setAnchorPoint(eng::Vec2(0, 0.5f));
        arrow->setOpacity(150);
        node->addChild(arrow, 123, ArrowTag);
        if (!isSkillHint) {
            if (eng::Sprite* fill = eng::Sprite::create("res/curOpHintArrow.png")) {
                eng::ProgressTimer* bar = eng::ProgressTimer::create(fill);
                // The midpoint at the left edge and a change rate of (1, 0) make the bar grow from
                // left to right at full height, along the arrow from the hero outwards.
                bar->setType(eng::ProgressTimer::Type::BAR);
                bar->setMidpoint(eng::Vec2(0, 0.5f));
                bar->setBarChangeRate(eng::Vec2(1, 0));
                bar->setVisible(false);
                arrow->addChild(bar, 0, FillBarTag);
            }
        }
    }
    addHiddenSprite(node, isSkillHint ? "res/curOpHintDotBg.png" : "res/curOpHintDot.png", 124, DotTag);
    if (isSkillHint) {
        if (eng::Sprite* mark = eng::Sprite::create("res/skillHint.png")) {
            mark->setScale(0.3f);
            node->addChild(mark, 124, SkillMarkTag);
        }
        // An extra node between hint and hand takes the mirroring, so a running move action need
        // not be rebuilt when only the side changes.
        eng::Node* holder = eng::Node::create();
        node->addChild(holder, 125, HandHolderTag);
        if (eng::Sprite* hand = eng::Sprite::create("handPic.png")) holder->addChild(hand, 0, HandTag);
    } else {
        addHiddenSprite(node, "res/curOpHintDotShining.png", 124, ShiningDotTag);
    }
    // The first update starts the hand's loop. It runs on a hidden node, so the plain hint's dot
    // stays hidden until a later update.
    updateOneOpHintWithOpInfo(node, op, isSkillHint, false, true);
    return node;
}

void GameScene::updateOneOpHintWithOpInfo(eng::Node* node, const OpInfoStruct& op, bool isSkillHint,
                                          bool mirrored, bool restartHand) {
    // Without a hero there is no place to draw from, so the node keeps its last state.
    if (!node || !mainRolePlayer) return;
    node->setPosition(mainRolePlayer->getPosition());
    const float dx = op.dx;
    const float dy = op.dy;
    const float length = std::sqrt(dx * dx + dy * dy);
    // For a stroke (0, -100) atan2 gives about 180 degrees, and less 90 that is 90: a clockwise
    // quarter turn, so the arrow points down.
    const float angle = std::atan2(dx, dy) / 3.14f * 180 - 90;
    if (eng::Node* arrow = node->getChildByTag(ArrowTag)) {
        // Only the width follows the stroke; the height is read back and kept, so repeated updates
        // change nothing but the length.
        arrow->setContentSize(eng::Size(length, arrow->getContentSize().height));
        arrow->setRotation(mirrored ? 180 - angle : angle);
        arrow->setVisible(true);
    }
    // Hold time as a share of the stroke, full at level 4. At level 1 the share is 0.25, so a
    // stroke (200, 80) puts the dot at (50, 20), or at (-50, 20) when mirrored.
    const float k = std::min(1.0f, op.holdLevelF * 0.25f);
    const float sign = mirrored ? -1.0f : 1.0f;
    const eng::Vec2 fill(sign * dx * k, dy * k);
    const eng::Vec2 end(sign * dx, dy);
    if (eng::Node* dot = node->getChildByTag(DotTag)) dot->setPosition(fill);
    if (isSkillHint) {
        eng::Node* holder = node->getChildByTag(HandHolderTag);
        if (holder) holder->setScaleX(mirrored ? -1 : 1);
        if (eng::Node* mark = node->getChildByTag(SkillMarkTag)) {
            mark->setPosition(end);
            // The mark sits at the tip of the stroke and its colour tells the hold level wanted.
            mark->setColor(holdLevelColour(op.holdLevel));
        }
        eng::Node* hand = holder ? holder->getChildByTag(HandTag) : nullptr;
        // The old loop is stopped and the hand put back at the start first, since two loops would
        // pull it about together.
        if (restartHand && hand) {
            hand->stopAllActions();
            hand->setPosition(eng::Vec2(0, 0));
            hand->setVisible(true);
            // The target is the unmirrored stroke because the holder's scale already flips it. A
            // longer hold level makes a slower stroke: 0.6 seconds at level 3, then a hidden wait
            // of one second.
            hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::MoveTo::create(op.holdLevelF * 0.2f, eng::Vec2(dx, dy)), eng::Hide::create(),
                eng::Place::create(eng::Vec2(0, 0)), eng::DelayTime::create(1), eng::Show::create())));
        }
        // Skill hints are built without a fill bar or a shining dot, so the rest does not concern
        // them.
        return;
    }
    eng::Node* shining = node->getChildByTag(ShiningDotTag);
    if (shining) shining->setPosition(fill);
    if (eng::Node* arrow = node->getChildByTag(ArrowTag))
        if (auto* bar = dynamic_cast<eng::ProgressTimer*>(arrow->getChildByTag(FillBarTag)))
            bar->setPercentage(k * 100);
    // In practice a visible hint shows the plain dot and not the shining one; in other battles
    // this update leaves both as they are.
    if (isPracticeBattle() && node->isVisible()) {
        if (eng::Node* dot = node->getChildByTag(DotTag)) dot->setVisible(true);
        if (shining) shining->setVisible(false);
    }
}

void GameScene::showCurOpHintArrowWithOpInfo() {
    if (!opHintNode || !mainRolePlayer) return;
    // Must come before the update, whose practice branch tests the node's visibility.
    opHintNode->setVisible(true);
    PlayerInfo* p = player();
    OpInfoStruct op = mainRolePlayer->getOpInfoForManualMode(nullptr);
    // Taking the absolute value first makes a leftward swipe point left whatever sign dx had.
    // Without a player dx stays as it came.
    if (p && p->opSwipeVector.x < 0) op.dx = -std::fabs(op.dx);
    updateOneOpHintWithOpInfo(opHintNode, op, false, false, false);
}

void GameScene::hideCurOpHintArrow() {
    if (opHintNode) opHintNode->setVisible(false);
}

// ---- the pick-up hint ----

void GameScene::showUseItemHintAtPos(GameItemBase* shown, eng::Vec2 pos) {
    // A fighter's data-only item has no place in the scene to show a hint on.
    auto* item = dynamic_cast<GameItem*>(shown);
    // A null argument ends here too, as the cast of a null pointer is null.
    if (!item) return;
    PlayerInfo* p = player();
    // The style id ties the item to a skill book. Without a player or a style id there is no owned
    // book, and the item counts as not usable.
    SkillBookInfo* owned =
        p && !item->styleId.empty() ? p->getOneSkillBookWithConstId(item->styleId) : nullptr;
    const bool usable = owned && owned->learningStatus == LearningStatusLearned;
    if (!usable) {
        SkillBookInfo* book = owned;
        // A book the player does not own is looked up among the constant records, so that the text
        // can still name it.
        if (!book && p && !item->styleId.empty())
            book = p->getOneSkillBookConstInfoWithConstId(item->styleId);
        const std::string bookName = book ? GM::Local::localString(book->bookName) : std::string();
        // The book name is cut to 50 bytes, not characters: a name written in three-byte
        // characters keeps 16 of them, 48 bytes, because the seventeenth would be split.
        const std::string text = hudtexts::fillTwoTexts("%s《%s》", GM::Local::localString("需要先修炼"),
                                                        hudtexts::atMost(bookName, 50));
        if (eng::Label* label = eng::Label::createWithSystemFont(text, "Arial", 30)) {
            label->setColor(eng::Color3B(255, 255, 255));
            label->setPosition(pos + eng::Vec2(0, -70));
            item->addChild(label);
        }
    }
    // A button left by an earlier call is found by its tag and used again, so an item carries one
    // at most.
    auto* button = dynamic_cast<eng::ui::Button*>(item->getChildByTag(PickUpHintTag));
    if (!button) {
        button = eng::ui::Button::create("ui/battleUI/useItemHint.png");
        if (!button) {
            eng::log("pick-up hint: no picture \"ui/battleUI/useItemHint.png\"");
            return;
        }
        item->addChild(button, 0, PickUpHintTag);
    }
    button->setAnchorPoint(eng::Vec2(0.5f, 0));
    button->setPosition(pos);
    if (usable) {
        // Touches on the button also pass on to what lies beneath it. An item that is not usable
        // gets no listener here, so its button serves as a picture.
        button->setSwallowTouches(false);
        button->addTouchEventListener([this, item, button](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) pickUpItemWithHint(item, button);
        });
    }
    // An earlier loop must end before the new one starts from pos, or both would move the button.
    button->stopAllActions();
    // The four moves add up to zero (10 - 10 - 10 + 10), so the button swings 10 above and below
    // pos every 0.8 seconds without drifting.
    button->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(0.2f, eng::Vec2(0, 10)), eng::MoveBy::create(0.2f, eng::Vec2(0, -10)),
        eng::MoveBy::create(0.2f, eng::Vec2(0, -10)), eng::MoveBy::create(0.2f, eng::Vec2(0, 10)))));
}

// Turns a tap on the hint into two tasks for the hero: walk beside the item, then perform a
// pick-up skill chosen at random.
void GameScene::pickUpItemWithHint(GameItem* item, eng::Node* hintButton) {
    VavareraraRodida* hero = mainRolePlayer;
    if (!item || !hero) return;
    // The button's position is relative to its parent, while the grid's test expects world
    // coordinates.
    const eng::Vec2 buttonWorld = hintButton->getParent()->convertToWorldSpace(hintButton->getPosition());
    // Where a visible tap grid covers the button, the touch belongs to the grid and the pick-up is
    // dropped.
    if (clickSkillOpGrid && clickSkillOpGrid->isVisible() &&
        clickSkillOpGrid->checkIfWorldPosIsInPanel(buttonWorld))
        return;
    item->stopAllActions();
    hero->itemToPickUp = item;
    // Height is left out of the distance. An item 99 to either side is near, one at exactly 100 is
    // not; this picks both the item's sub type and the hero's matching one.
    const bool near = std::fabs(item->getPositionX() - hero->getPositionX()) < NearPickUpDistance;
    item->pickUpSkillSubType = near ? "pickUpItemNear" : "pickUpItem";
    std::vector<SkillInfo*> skills =
        hero->getSkillInfoArrayWithSubType(near ? "toPickUpItemNear" : "toPickUpItem");
    // Has to precede the random choice, whose upper bound would be -1 for an empty list.
    if (skills.empty()) {
        eng::log("pick-up hint: the hero has no skill to take up \"%s\"", item->id.c_str());
        return;
    }
    SkillInfo* skill =
        skills[static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(skills.size()) - 1))];
    const bool itemOnLeft = item->getPositionX() < hero->getPositionX();
    // The hero stops at the skill's range on his own side of the item. With the item at 100, the
    // hero at 300 and a range of 60 he goes to 160; with the two swapped, to 240.
    const eng::Vec2 stand(item->getPositionX() + (itemOnLeft ? skill->range : -skill->range),
                          item->getPositionY());
    // The walk is added ahead of the skill, which counts on the hero standing at the right
    // distance.
    hero->addOneMoveTask(stand, true, false, 30, 0, false);
    hero->addOneDoSkillTask(skill->skillId);
}

// ---- the skill-hint overlay ----

void GameScene::addOpInfoHintForAllSkills() {
    addOpInfoHintForSkills(-1);
}

// A negative holdLevel lets each level through; 0 and above keeps only the skills whose standard
// input has that level.
void GameScene::addOpInfoHintForSkills(int holdLevel) {
    if (!mainRolePlayer) return;
    for (auto& [id, skill] : mainRolePlayer->skillMap) {
        if (!skill) continue;
        const OpInfoStruct op = skill->getStandardOpInfo();
        if (holdLevel >= 0 && op.holdLevel != holdLevel) continue;
        addSkillHintWithOpInfo2(op, skill);
    }
}

void GameScene::addSkillHintWithOpInfo2(const OpInfoStruct& op, SkillInfo* skill) {
    if (!mainRolePlayer || !skill) return;
    eng::Node* marker = eng::Node::create();
    if (eng::Sprite* mark = eng::Sprite::create("res/skillHint.png")) {
        mark->setScale(0.3f);
        marker->addChild(mark, 0, SkillMarkerTag);
    }
    const std::size_t cut = skill->skillId.find('_');
    // Keeps what follows the first underscore: "a_b_c" is shown as "b_c", and an id without an
    // underscore is shown whole.
    const std::string shortId = cut == std::string::npos ? skill->skillId : skill->skillId.substr(cut + 1);
    if (eng::Label* label = eng::Label::createWithSystemFont(shortId, "Arial", 15)) {
        label->setColor(eng::Color3B(255, 0, 0));
        marker->addChild(label, 1);
    }
    // As a child of the hero the marker moves with him, so its position can be the bare stroke
    // vector.
    mainRolePlayer->addChild(marker, 123);
    skillHintNodes.pushBack(marker);
    updateSkillHintWithOpInfo(marker, op);
}

void GameScene::updateSkillHintWithOpInfo(eng::Node* node, const OpInfoStruct& op) {
    if (!node) return;
    node->setPosition(op.dx, op.dy);
    const int level = op.holdLevel;
    // A level outside 0 to 3 is coloured like level 0 here, where holdLevelColour alone would make
    // it red.
    if (eng::Node* mark = node->getChildByTag(SkillMarkerTag))
        mark->setColor(level >= 0 && level <= 3 ? holdLevelColour(level) : holdLevelColour(0));
}

void GameScene::cleanSkillHints() {
    // The markers are detached first, and the list that leads to them is emptied only afterwards.
    for (eng::Node* marker : skillHintNodes)
        marker->removeFromParent();
    skillHintNodes.clear();
}

eng::Node* GameScene::addSkillHintWithOpInfo(const OpInfoStruct&, SkillInfo*, eng::Node*) {
    return eng::Node::create();
}
