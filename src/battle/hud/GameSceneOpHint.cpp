// The operation hint: an arrow drawn from the hero that shows a command's direction and
// length, with a dot that creeps along it as the hold time grows. The touch step draws the
// swipe being made with it; skill hints add a skill mark and a hand that traces the stroke.
#include <algorithm>
#include <cmath>

#include "battle/BattleContext.h"
#include "battle/GameScene.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Color.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LoadingBar.h"
#include "fighter/VavareraraRodida.h"

namespace {

// ArrowTag, DotTag, ShiningDotTag, SkillMarkTag and HandHolderTag are direct children of the hint
// node. The fill bar and the hand can reuse tag 1 because they hang under the arrow and the
// holder.
enum OpHintTag { ArrowTag = 1, DotTag = 2, ShiningDotTag = 3, SkillMarkTag = 5, HandHolderTag = 6 };
constexpr int kFillBarTag = 1;
constexpr int kHandTag = 1;

// A piece that may be missing (its picture could not be loaded) is simply not drawn.
eng::Node* addPiece(eng::Node* parent, eng::Node* piece, int z, int tag, bool visible) {
    if (!piece) return nullptr;
    piece->setVisible(visible);
    parent->addChild(piece, z, tag);
    return piece;
}

// Levels 0, 1 and 2 give blue, green and yellow; a level of 3 or more, or a negative one, gives
// red.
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

bool practiceBattle() {
    BattleLevelInfo* level = battlecontext::currentLevel();
    return level && level->battleMode == "practice";
}

}  // namespace

// Builds the node hidden and leaves showing it to the caller. Later updates must pass the same
// isSkillHint, since it decides which children exist.
eng::Node* GameScene::addOneOpHintWithOpInfo(const OpInfoStruct& op, int zOrder, bool isSkillHint) {
    eng::Node* node = eng::Node::create();
    node->setVisible(false);
    (baseLayer ? baseLayer : this)->addChild(node, zOrder);

    if (eng::Scale9Sprite* arrow = eng::Scale9Sprite::create("res/curOpHintArrowBg.png")) {
        // With the anchor at the middle of its left edge, the arrow stretches and turns about its
        // tail, which stays on the hero.
        arrow->setAnchorPoint(eng::Vec2(0, 0.5f));
        arrow->setOpacity(150);
        addPiece(node, arrow, 123, ArrowTag, true);
        if (!isSkillHint)
            if (eng::ui::LoadingBar* fill = eng::ui::LoadingBar::create("res/curOpHintArrow.png", 0)) {
                fill->setDirection(eng::ui::LoadingBar::Direction::LEFT);
                fill->setAnchorPoint(eng::Vec2(0, 0));
                addPiece(arrow, fill, 0, kFillBarTag, false);
            }
    }
    addPiece(node, eng::Sprite::create(isSkillHint ? "res/curOpHintDotBg.png" : "res/curOpHintDot.png"), 124,
             DotTag, false);
    if (isSkillHint) {
        if (eng::Sprite* mark = eng::Sprite::create("res/skillHint.png")) {
            mark->setScale(0.3f);
            addPiece(node, mark, 124, SkillMarkTag, true);
        }
        // The hand sits in a holder so that mirroring can flip the holder while the hand's own
        // move action keeps its unmirrored target.
        eng::Node* holder = addPiece(node, eng::Node::create(), 125, HandHolderTag, true);
        addPiece(holder, eng::Sprite::create("handPic.png"), 0, kHandTag, true);
    } else {
        addPiece(node, eng::Sprite::create("res/curOpHintDotShining.png"), 124, ShiningDotTag, false);
    }
    // The node is still hidden here, so the practice branch of the update cannot show the dot yet.
    // The hand has no action so far, hence the restart.
    updateOneOpHintWithOpInfo(node, op, isSkillHint, false, true);
    return node;
}

void GameScene::updateOneOpHintWithOpInfo(eng::Node* node, const OpInfoStruct& op, bool isSkillHint,
                                          bool mirrored, bool restartHand) {
    if (!node || !mainRolePlayer) return;
    node->setPosition(mainRolePlayer->getPosition());
    const float length = std::hypot(op.dx, op.dy);
    // Swapped arguments measure the angle from the upward axis, clockwise as the engine rotates. A
    // stroke (100, 0) gives about 90 - 90 = 0, the arrow lying to the right; (0, 100) gives -90,
    // pointing up.
    const float angle = std::atan2(op.dx, op.dy) / 3.14f * 180 - 90;
    eng::Node* arrow = node->getChildByTag(ArrowTag);
    if (auto* nine = dynamic_cast<eng::Scale9Sprite*>(arrow)) {
        nine->setContentSize(eng::Size(length, nine->getOriginalSize().height));
        // An up-right angle of -45 becomes 225, which is up-left.
        nine->setRotation(mirrored ? 180 - angle : angle);
        nine->setVisible(true);
    }
    // The share of the stroke already held: level 2 gives 0.5, and from level 4 on it stays at 1,
    // so the dot stops at the tip.
    const float k = std::min(1.0f, op.holdLevelF * 0.25f);
    const float side = mirrored ? -1.0f : 1.0f;
    const eng::Vec2 fill(op.dx * k * side, op.dy * k);
    const eng::Vec2 end(op.dx * side, op.dy);
    eng::Node* dot = node->getChildByTag(DotTag);
    if (dot) dot->setPosition(fill);

    if (isSkillHint) {
        eng::Node* holder = node->getChildByTag(HandHolderTag);
        // The flip belongs here alone: the hand's target below uses the plain op.dx, and negating
        // that too would cancel the mirroring.
        if (holder) holder->setScaleX(side);
        if (eng::Node* mark = node->getChildByTag(SkillMarkTag)) {
            mark->setPosition(end);
            mark->setColor(holdLevelColour(op.holdLevel));
        }
        eng::Node* hand = holder ? holder->getChildByTag(kHandTag) : nullptr;
        // Callers that update repeatedly pass false, or the hand would keep jumping back to the
        // start of its stroke.
        if (restartHand && hand) {
            hand->stopAllActions();
            hand->setPosition(eng::Vec2(0, 0));
            hand->setVisible(true);
            // The stroke takes 0.2 seconds per hold level, so 0.4 at level 2. The hand is hidden
            // while it goes back and waits a second, so the return is not seen.
            hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::MoveTo::create(op.holdLevelF * 0.2f, eng::Vec2(op.dx, op.dy)), eng::Hide::create(),
                eng::Place::create(eng::Vec2(0, 0)), eng::DelayTime::create(1), eng::Show::create())));
        }
        return;
    }
    eng::Node* shining = node->getChildByTag(ShiningDotTag);
    if (shining) shining->setPosition(fill);
    if (arrow)
        if (auto* bar = dynamic_cast<eng::ui::LoadingBar*>(arrow->getChildByTag(kFillBarTag)))
            bar->setPercent(k * 100);
    if (practiceBattle() && node->isVisible()) {
        if (dot) dot->setVisible(true);
        if (shining) shining->setVisible(false);
    }
}

void GameScene::showCurOpHintArrowWithOpInfo() {
    PlayerInfo* p = battlecontext::player();
    if (!opHintNode || !mainRolePlayer || !p) return;
    // Shown before the update, because the update shows the dot in practice only on a visible
    // node.
    opHintNode->setVisible(true);
    OpInfoStruct op = mainRolePlayer->getOpInfoForManualMode(nullptr);
    // The leftward direction goes into op itself, so the update is called with mirrored false;
    // doing both would turn the arrow right again.
    if (p->opSwipeVector.x < 0) op.dx = -op.dx;
    updateOneOpHintWithOpInfo(opHintNode, op, false, false, false);
}

void GameScene::hideCurOpHintArrow() {
    if (opHintNode) opHintNode->setVisible(false);
}
