// Hints drawn over the fight: the hint bubble, the pointing hand that taps, presses, taps
// a number of times or slides along an arrow, the ripples where a tap lands, and the tap
// hints over the summon and throw buttons. The hand, arrow and counter are made once with
// the display and only moved, shown and hidden here.
#include <cmath>
#include <string>

#include "battle/GameScene.h"
#include "battle/hud/HudWidgets.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "data/TutorialInfo.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/RichText.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "gm/Local.h"
#include "gm/UI.h"

using hudwidgets::child;

namespace {

// Above RippleZOrder, so a bubble covers the ripples that are drawn in the scene.
constexpr int BubbleZOrder = 137;
// Lets showHintTextWithRichText find the plain label inside the bubble that showHintText has made.
constexpr int BubbleTextTag = 123;
constexpr int RippleZOrder = 134;
constexpr float HandReach = 80;
constexpr float PressReach = 90;

// A ripple that grows and fades at a point of the parent, then goes.
void addRipple(eng::Node* parent, const std::string& picture, eng::Vec2 pos, float time) {
    eng::Sprite* ripple = eng::Sprite::create(picture);
    if (!ripple) return;
    ripple->setPosition(pos);
    parent->addChild(ripple, RippleZOrder);
    // Growing and fading run side by side for the given time, and then the ripple removes itself.
    // Nothing keeps a pointer to it, so callers have nothing to clean up.
    ripple->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(time, 1.5f), eng::FadeOut::create(time)),
        eng::RemoveSelf::create()));
}

// The centre of a widget in the coordinates of the given node.
eng::Vec2 centreIn(eng::Node* widget, eng::Node* space) {
    const eng::Size size = widget->getContentSize();
    const eng::Vec2 corner = space->convertToNodeSpace(widget->convertToWorldSpace(eng::Vec2(0, 0)));
    // Half the size is added after the conversion, unscaled, so the widget and the space must
    // share one scale and have no turn between them. A corner at (300, 40) and a size of 100 by 80
    // give (350, 80).
    return corner + eng::Vec2(size.width / 2, size.height / 2);
}

}  // namespace

// ---- hint bubble ----

void GameScene::showHintText(const std::string& text, eng::Vec2 pos, bool flipped, int) {
    eng::Node* bubble = eng::Node::create();
    addChild(bubble, BubbleZOrder);
    eng::Label* label = eng::Label::createWithSystemFont(text, "Helvetica", 35);
    eng::Size labelSize;
    if (label) {
        label->setColor(eng::Color3B(0, 0, 0));
        label->setOpacity(255);
        bubble->addChild(label, 100, BubbleTextTag);
        labelSize = label->getContentSize();
    }
    // The background is sized from the text: a label 200 by 40 gets a box of 350 by 140. If no
    // label could be made, the box is just this margin.
    eng::Size bgSize(labelSize.width + 150, labelSize.height + 100);
    if (eng::Scale9Sprite* bg = eng::Scale9Sprite::create("hintTextBg.png")) {
        bg->setPreferredSize(bgSize);
        // Only the background is mirrored; the label is its sibling and stays readable.
        if (flipped) bg->setScaleX(-1);
        bubble->addChild(bg, 0);
    }
    // pos is the side the bubble grows from, not its middle. With pos.x at 400 and a width of 350,
    // the centre is at 575, or at 225 when flipped.
    const float x = flipped ? pos.x - bgSize.width / 2 : pos.x + bgSize.width / 2;
    // Height follows the camera's zoom, and phones get 100 more. With pos.y 200, a box 140 high
    // and a zoom of 1, y is 270, or 370 on a phone.
    const float y = (pos.y + bgSize.height / 2) * cameraZoom + (GM::UI::isPhone() ? 100.0f : 0.0f);
    bubble->setPosition(x, y);
    // The old bubble goes only now that the new one is ready, so there is one current bubble at a
    // time.
    if (hintTextNode) hintTextNode->removeFromParent();
    hintTextNode = bubble;
}

eng::Node* GameScene::showHintTextWithRichText(const std::string& text, eng::Vec2 pos,
                                               const std::vector<RichTextInfoStruct>& segments) {
    // The plain text still matters: it is hidden below, but the background has been sized to it.
    // It should take about as much room as the segments together.
    showHintText(text, pos, false, 0);
    eng::Node* bubble = hintTextNode;
    if (!bubble || segments.empty()) return bubble;
    if (eng::Node* label = bubble->getChildByTag(BubbleTextTag)) label->setVisible(false);
    eng::RichText* rich = eng::RichText::create();
    // Each segment is translated by itself and keeps its own colour. Font and size repeat those of
    // the plain label, so the measured background fits.
    for (std::size_t i = 0; i < segments.size(); ++i)
        rich->pushBackElement(eng::RichElementText::create(static_cast<int>(i), segments[i].segmentColor, 255,
                                                           GM::Local::localString(segments[i].segmentText),
                                                           "Helvetica", 35));
    bubble->addChild(rich, 100);
    return bubble;
}

eng::Node* GameScene::showHintText2(const std::string& text, eng::Vec2, bool, int) {
    // A bubble already on show is reused without a new slide. Tag 1 is given to the label made
    // further down; a bubble from showHintText uses another tag, so it is returned with its text
    // as it was.
    if (hintTextNode) {
        if (auto* label = dynamic_cast<eng::Label*>(hintTextNode->getChildByTag(1))) label->setString(text);
        return hintTextNode;
    }
    eng::Node* bubble = eng::Node::create();
    addChild(bubble, BubbleZOrder);
    hintTextNode = bubble;
    eng::Node* value = child(battleUIRoot, "value");
    // The target is the middle of the display's width, 200 below the "value" node, turned into
    // scene coordinates. Without a display it is the middle of the window.
    const eng::Vec2 middle =
        battleUIRoot
            ? convertToNodeSpace(battleUIRoot->convertToWorldSpace(eng::Vec2(
                  battleUIRoot->getContentSize().width / 2, (value ? value->getPositionY() : 0) - 200)))
            : eng::Vec2(winSize.width / 2, winSize.height / 2);
    // Both parts start at the target's height, wait half a second and slide in for another half,
    // slowing towards the end. The caller picks the side through fromX.
    auto slideIn = [&](eng::Node* node, float fromX) {
        node->setPosition(fromX, middle.y);
        bubble->addChild(node);
        node->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f),
                                              eng::EaseOut::create(eng::MoveTo::create(0.5f, middle), 3)));
    };
    // Starting at minus half its width puts a centred banner just outside the left edge: 600 wide,
    // it starts at -300. The text comes from the right, and is added later so that it lies over
    // the banner.
    if (eng::Sprite* banner = eng::Sprite::create("playerinfobar/remindbg.png"))
        slideIn(banner, -banner->getContentSize().width / 2);
    if (eng::Label* label = eng::Label::createWithSystemFont(text, "Arial", 40)) {
        label->setTag(1);
        slideIn(label, winSize.width + label->getContentSize().width / 2);
    }
    return bubble;
}

void GameScene::hideHintText(float delay) {
    eng::Node* bubble = hintTextNode;
    if (!bubble) return;
    // The removal rides on the bubble itself, so a bubble that replaces it keeps its own.
    bubble->runAction(eng::Sequence::create(eng::DelayTime::create(delay),
                                            eng::CallFunc::create([this, bubble] {
                                                // Cleared before the bubble removes itself, so the
                                                // field is not left pointing at a removed node. The
                                                // comparison spares a newer bubble that has taken
                                                // its place.
                                                if (hintTextNode == bubble) hintTextNode = nullptr;
                                            }),
                                            eng::RemoveSelf::create()));
}

// ---- the hand and its ripples ----

void GameScene::showClickHint(eng::Vec2 pos, bool flipped) {
    if (!hintHand) return;
    // Click, press, combo and slide hints share one hand. A movement left over from another hint
    // would add to the new one and carry the hand off its mark.
    hintHand->stopAllActions();
    hintHand->setFlippedX(flipped);
    hintHand->setScale(1);
    const eng::Vec2 reach(flipped ? HandReach : -HandReach, HandReach);
    // The hand starts below and to the side and moves onto pos. For pos (500, 300) it starts at
    // (580, 220), or at (420, 220) when flipped.
    hintHand->setPosition(pos - reach);
    hintHand->setVisible(true);
    // Each round moves in for 0.3 s, drops a ripple, and moves back by the exact opposite, so the
    // hand does not drift however long it repeats. A ripple lasts 1 s and a round 0.6 s, so
    // ripples overlap.
    hintHand->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::Spawn::create(eng::MoveBy::create(0.3f, reach), eng::ScaleTo::create(0.3f, 0.8f)),
        eng::CallFunc::create([this, pos] { addClickRipple(pos, 1.0f); }),
        eng::Spawn::create(eng::MoveBy::create(0.3f, -reach), eng::ScaleTo::create(0.3f, 1.2f)))));
}

void GameScene::hideClickHint() {
    if (hintHand) {
        hintHand->setVisible(false);
        hintHand->stopAllActions();
    }
    // The counter and its token belong to showComboClickHint; hiding them here lets this one call
    // end both the single and the counted tap hint.
    if (comboNumberLabel) comboNumberLabel->setVisible(false);
    if (clickNumToken) clickNumToken->setVisible(false);
}

void GameScene::addClickRipple(eng::Vec2 pos, float time) {
    addRipple(this, "clickEffect.png", pos, time);
}

void GameScene::beginShowRipple(eng::Vec2 pos, float interval) {
    // The loop runs on the scene, not on the hand, so stopping the hand does not end it;
    // hidePressHint does. The interval is both the life of a ripple and the wait before the next,
    // so one fades as another starts.
    runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::CallFunc::create([this, pos, interval] { addClickRipple(pos, interval); }),
                              eng::DelayTime::create(interval))));
}

void GameScene::showPressHint(eng::Vec2 pos, bool flipped) {
    if (!hintHand) return;
    hintHand->stopAllActions();
    hintHand->setVisible(true);
    hintHand->setFlippedX(flipped);
    hintHand->setPosition(pos + eng::Vec2(flipped ? -PressReach : PressReach, -PressReach));
    hintHand->setScale(1.2f);
    // The hand travels to pos once and stays there, shrunk as if pressing. The ripples are started
    // from the sequence so that none shows before the hand arrives.
    hintHand->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(0.3f, pos), eng::ScaleTo::create(0.3f, 0.8f)),
        eng::CallFunc::create([this, pos] { beginShowRipple(pos, 1.0f); })));
}

void GameScene::hidePressHint() {
    if (hintHand) hintHand->setVisible(false);
    // This is what ends the ripples from beginShowRipple. It stops every action running on the
    // scene node itself, so an action that must outlast a press hint should run on a child node.
    stopAllActions();
}

void GameScene::showComboClickHint(eng::Vec2 pos, bool flipped, float count, float stepTime, float pause) {
    if (!hintHand) return;
    hintHand->stopAllActions();
    hintHand->setFlippedX(flipped);
    hintHand->setScale(1);
    const eng::Vec2 reach(flipped ? HandReach : -HandReach, HandReach);
    const eng::Vec2 start = pos - reach;
    hintHand->setPosition(start);
    hintHand->setVisible(true);
    auto* counter = dynamic_cast<eng::Label*>(comboNumberLabel);
    // Placed from the hand's starting point and not attached to the hand, so the number stands
    // still while the hand taps.
    if (counter) counter->setPosition(start + eng::Vec2(90, 50));
    if (counter && clickNumToken) {
        const eng::Size token = clickNumToken->getContentSize();
        // The token sits up and to the left of the number: a token 50 by 20 goes 30 left and 20
        // up.
        clickNumToken->setPosition(counter->getPosition() + eng::Vec2(-0.6f * token.width, token.height));
    }
    eng::Vector<eng::FiniteTimeAction*> steps;
    // A fraction is dropped, so 3.7 gives three taps.
    const int taps = static_cast<int>(count);
    for (int i = 0; i < taps; ++i) {
        steps.pushBack(
            eng::Spawn::create(eng::MoveBy::create(stepTime, reach), eng::ScaleTo::create(stepTime, 0.8f)));
        // The tap's number is copied into each callback when the list is built, so the first shows
        // 1 and the next 2, and each new round starts from 1 again.
        steps.pushBack(eng::CallFunc::create([this, pos, counter, i] {
            addClickRipple(pos, 1.0f);
            if (clickNumToken) clickNumToken->setVisible(true);
            if (!counter) return;
            counter->setVisible(true);
            counter->setString(std::to_string(i + 1));
            // Ends the pop of the tap before, which takes 0.16 s, so that quick taps do not run
            // two scalings on the number at once.
            counter->stopAllActions();
            counter->runAction(
                eng::Sequence::create(eng::ScaleTo::create(0.08f, 1.2f), eng::ScaleTo::create(0.08f, 1.0f)));
        }));
        steps.pushBack(
            eng::Spawn::create(eng::MoveBy::create(stepTime, -reach), eng::ScaleTo::create(stepTime, 1.2f)));
    }
    // After the last tap everything disappears for the pause. Only the hand is shown again at the
    // end; the number and token return with the first tap of the next round. Three taps with a
    // step of 0.2 and a pause of 1 make a round of 2.2 s.
    steps.pushBack(eng::CallFunc::create([this] {
        if (comboNumberLabel) comboNumberLabel->setVisible(false);
        if (hintHand) hintHand->setVisible(false);
        if (clickNumToken) clickNumToken->setVisible(false);
    }));
    steps.pushBack(eng::DelayTime::create(pause));
    steps.pushBack(eng::Show::create());
    hintHand->runAction(eng::RepeatForever::create(eng::Sequence::create(steps)));
}

void GameScene::showSlideHint(eng::Vec2 from, eng::Vec2 to, float time, bool flipped, bool repeat,
                              std::function<void()> callback) {
    if (!hintHand) return;
    hintHand->stopAllActions();
    const eng::Vec2 v = to - from;
    if (slideHintArrow) {
        const float width = slideHintArrow->getContentSize().width;
        // Stretches the arrow to the length of the slide: from (0, 0) to (300, 400) is 500, so a
        // picture 250 wide is scaled by 2. The width test avoids dividing by zero.
        if (width > 0) slideHintArrow->setScaleX(v.length() / width);
        // With x given first, the angle is measured clockwise from straight up; taking 90 off
        // makes a slide to the right come out near 0 and one straight up near -90.
        slideHintArrow->setRotation(std::atan2(v.x, v.y) / 3.14f * 180 - 90);
        slideHintArrow->setPosition(from);
        slideHintArrow->setVisible(true);
    }
    hintHand->setFlippedX(flipped);
    hintHand->setPosition(from);
    hintHand->setVisible(true);
    // Wrapped so that an empty callback can be passed without failing when it is called.
    auto done = eng::CallFunc::create([callback] {
        if (callback) callback();
    });
    if (repeat) {
        // Each round ends by putting the hand back at the start, so the next relative move begins
        // from the same point.
        hintHand->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveBy::create(time, v), eng::Place::create(from))));
        // An endless repeat has no end to hang the callback on, so a separate timer calls it once,
        // after the first slide. It runs on the hand too, so any hint that stops the hand before
        // then also cancels the callback.
        hintHand->runAction(eng::Sequence::create(eng::DelayTime::create(time), done));
    } else {
        // The hand goes back to the start before the callback runs and stays visible; hiding it is
        // left to hideSlideHint.
        hintHand->runAction(
            eng::Sequence::create(eng::MoveBy::create(time, v), eng::Place::create(from), done));
    }
}

void GameScene::hideSlideHint() {
    if (slideHintArrow) slideHintArrow->setVisible(false);
    if (hintHand) {
        hintHand->setVisible(false);
        hintHand->stopAllActions();
    }
}

// ---- button hints ----

void GameScene::showUseSummonFellowHint() {
    // The button's centre is converted to scene coordinates because the hand is placed in them. A
    // display without the button shows no hint.
    if (eng::Node* button = child(battleUIRoot, "summonFellowBtn"))
        showClickHint(centreIn(button, this), true);
}

void GameScene::showUseThrowingWeaponHint() {
    // The button already held by the scene comes first; the search by name is for when none is
    // held.
    eng::Node* button = throwWeaponButton ? throwWeaponButton : child(battleUIRoot, "throwWeaponBtn");
    if (button) showClickHint(centreIn(button, this), true);
}

void GameScene::hideUseComboHint() {
    if (!mainRolePlayer || !mainRolePlayer->comboLabel) return;
    mainRolePlayer->comboLabel->removeFromParent();
    // The field is cleared after the removal, so a second call returns early and does not touch
    // the removed label.
    mainRolePlayer->comboLabel = nullptr;
}

void GameScene::addClickHintForSkillGrid(eng::Vec2 pos, float time) {
    // The window's halves choose the grid; a point exactly in the middle goes to clickSkillOpGrid.
    SkillOpGridPanel* grid = pos.x < winSize.width / 2 ? leftSkillOpGrid : clickSkillOpGrid;
    if (!grid) return;
    // pos is in scene coordinates and the grid asks for world ones, so it is converted first. A
    // point that falls outside the cells gets no ripple.
    const eng::Vec2 cell = grid->getGridPosWithWorldPos(convertToWorldSpace(pos));
    if (!grid->checkIfGridPosIsValid(cell)) return;
    // The middle of the 3 x 3 block of cells that holds the touched cell.
    const float middleColumn = std::floor((cell.x - 1) / 3) * 3 + 2;
    // Cells count from 1, hence the 1 taken off before dividing: rows 1 to 3 give 2, and row 4
    // gives floor(3 / 3) * 3 + 2 = 5.
    const float middleRow = std::floor((cell.y - 1) / 3) * 3 + 2;
    // The ripple becomes a child of the grid, so its place is given in the grid's coordinates and
    // it moves with the grid.
    addRipple(grid, "skillGridClickHint.png", grid->getPosWithGridPos(eng::Vec2(middleColumn, middleRow)),
              time);
}
