// The small displays a fighter carries: the combo label over its head (the hit count that
// pops, or the tutorial's hint to use a combo) and a skill hint bubble.
#include <cstdio>

#include "data/OpInfoStruct.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "fighter/VavareraraRodida.h"

namespace {
// Builds the overlays a fighter carries. showComboLabel replaces the current label node with a
// fresh one, fills it with either the flashing hint or the counter, and both forms end in the same
// endStep callback. comboLabel is the shared state: showComboLabel, hideComboLabel and endStep
// keep it in step with the child tree, so it is cleared whenever the label is removed for good.
// addSkillHintWithOpInfo works apart from this and keeps no pointer to its bubble.
constexpr int kComboLabelZ = 120;
constexpr int kSkillHintTag = 123;
constexpr float kToggleDelay = 0.003f;

eng::Action* toggleAfterDelay() {
    return eng::Sequence::create(eng::DelayTime::create(kToggleDelay), eng::ToggleVisibility::create());
}

// Returns null when the picture gives no sprite, so callers must check before using the result.
eng::Sprite* addSprite(eng::Node* parent, const char* picture, int z) {
    eng::Sprite* sprite = eng::Sprite::create(picture);
    if (sprite) parent->addChild(sprite, z);
    return sprite;
}
}  // namespace

void VavareraraRodida::showComboLabel(bool useHint, bool removeWhenDone) {
    // The old label has to leave the tree before the pointer is overwritten, or nothing could
    // remove it later.
    if (comboLabel) comboLabel->removeFromParent();
    comboLabel = eng::Node::create();
    if (!comboLabel) return;
    addChild(comboLabel, kComboLabelZ);
    comboLabel->setPosition(0, 3 * footOffsetY);
    eng::Node* label = comboLabel;
    // Remembers the label it was made for, so a late callback cannot take down a newer label. With
    // removeWhenDone false the label stays until hideComboLabel or the next showComboLabel.
    auto endStep = [this, label, removeWhenDone] {
        if (!removeWhenDone || comboLabel != label) return;
        comboLabel->removeFromParent();
        comboLabel = nullptr;
    };

    eng::Sprite* background = addSprite(label, "comboBg.png", 0);
    // A missing background counts as size zero, which puts the word at the label's origin instead
    // of failing.
    const eng::Size backgroundSize = background ? background->getContentSize() : eng::Size();
    if (useHint) {
        eng::Sprite* background2 = addSprite(label, "comboBg2.png", 0);
        eng::Sprite* hint = addSprite(label, "comboUseHint.png", 1);
        eng::Sprite* hint2 = addSprite(label, "comboUseHint2.png", 1);
        if (hint) {
            hint->setScale(1);
            hint->setPosition(-0.1f * hint->getContentSize().width, 0);
        }
        if (hint2) {
            hint2->setScale(1);
            // Both hints share one spot, so the swap looks like a single picture changing.
            hint2->setPosition(hint ? hint->getPosition() : eng::Vec2(0, 0));
        }
        // The first background and hint start hidden while the second pair shows. After 0.003
        // seconds all four toggle once, which leaves the first pair visible and the second hidden:
        // a brief flash.
        if (background) background->setVisible(false);
        if (hint) hint->setVisible(false);
        for (eng::Node* sprite :
             {static_cast<eng::Node*>(hint), static_cast<eng::Node*>(hint2),
              static_cast<eng::Node*>(background), static_cast<eng::Node*>(background2)}) {
            if (sprite) sprite->runAction(toggleAfterDelay());
        }
        // Waits ten times as long as the toggles, so the swap comes before a possible removal.
        label->runAction(
            eng::Sequence::create(eng::DelayTime::create(0.03f), eng::CallFunc::create(endStep)));
        return;
    }

    char text[51];
    std::snprintf(text, sizeof text, "%d", comboCount);
    eng::LabelAtlas* number = eng::LabelAtlas::create(text, "res/comboNumberFont.png", 97, 148, '+');
    eng::Sprite* word = eng::Sprite::create("public/comboTextSpirte.png");
    // For a background of 200 by 100 the word goes to (-40, -10).
    eng::Vec2 wordPos(-0.2f * backgroundSize.width, -0.1f * backgroundSize.height);
    if (word) {
        label->addChild(word, 1);
        word->setScale(0.8f);
        word->setPosition(wordPos);
    }
    // With no number there is no action to carry endStep, so it is called directly; when removal
    // is asked for, the label and its word go at once.
    if (!number) {
        endStep();
        return;
    }
    label->addChild(number, 2);
    const float wordWidth = word ? word->getContentSize().width : 0;
    // Continuing that example, a word 100 wide puts the number at x -40 + 40 = 0 and y -45.
    number->setPosition(wordPos.x + 0.4f * wordWidth, -0.45f * backgroundSize.height);
    // The pop takes 0.1 seconds up and 0.1 down, then the number rests for 0.5, so endStep runs
    // after about 0.7 seconds.
    number->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1f, 1.5f), eng::ScaleTo::create(0.1f, 1),
                                            eng::DelayTime::create(0.5f), eng::CallFunc::create(endStep)));
}

void VavareraraRodida::hideComboLabel() {
    if (!comboLabel) return;
    comboLabel->removeFromParent();
    comboLabel = nullptr;
}

// Needs a current skill, since curSkillInfo is read directly.
bool VavareraraRodida::isDoingCombo() const {
    return curSkillInfo->opEndCount > 0 && curSkillInfo->isRunning && curSkillInfo->type == SkillTypeAttack;
}

void VavareraraRodida::addSkillHintWithOpInfo(const OpInfoStruct& op, SkillInfo* skill) {
    if (!skillHintParent || !skill) return;
    eng::Node* bubble = eng::Node::create();
    if (eng::Sprite* picture = eng::Sprite::create("res/skillHint.png")) {
        picture->setScale(0.3f);
        picture->setTag(kSkillHintTag);
        picture->setColor(eng::Color3B(0, 0, 255));
        bubble->addChild(picture);
    }
    char text[51];
    // The buffer keeps at most 50 characters of the id; a longer one is cut, not overrun.
    std::snprintf(text, sizeof text, "%s", skill->skillId.c_str());
    std::string name = text;
    const std::size_t cut = name.find('_');
    // Only the part up to the first underscore is dropped: "skill_0201" shows as "0201", and an id
    // without an underscore shows whole.
    if (cut != std::string::npos) name = name.substr(cut + 1);
    if (eng::Label* label = eng::Label::createWithSystemFont(name, "Arial", 25)) {
        label->setTextColor(eng::Color4B(255, 255, 255, 255));
        bubble->addChild(label);
    }
    skillHintParent->addChild(bubble, kSkillHintTag);
    bubble->setPosition(op.dx, op.dy);
}
