// The pick-up hint over a weapon lying on the ground and the skill-hint overlay that
// nothing shows.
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

constexpr int PickUpHintTag = 123;
constexpr int SkillMarkerTag = 123;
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

}  // namespace

// ---- the pick-up hint ----

void GameScene::showUseItemHintAtPos(GameItem* item, eng::Vec2 pos) {
    if (!item) return;
    PlayerInfo* p = player();
    SkillBookInfo* owned =
        p && !item->styleId.empty() ? p->getOneSkillBookWithConstId(item->styleId) : nullptr;
    const bool usable = owned && owned->learningStatus == LearningStatusLearned;
    if (!usable) {
        SkillBookInfo* book = owned;
        if (!book && p && !item->styleId.empty())
            book = p->getOneSkillBookConstInfoWithConstId(item->styleId);
        const std::string bookName = book ? GM::Local::localString(book->bookName) : std::string();
        const std::string text = hudtexts::fillTwoTexts("%s《%s》", GM::Local::localString("需要先修炼"),
                                                        hudtexts::atMost(bookName, 50));
        if (eng::Label* label = eng::Label::createWithSystemFont(text, "Arial", 30)) {
            label->setColor(eng::Color3B(255, 255, 255));
            label->setPosition(pos + eng::Vec2(0, -70));
            item->addChild(label);
        }
    }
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
        button->setSwallowTouches(false);
        button->addTouchEventListener([this, item, button](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::ENDED) pickUpItemWithHint(item, button);
        });
    }
    button->stopAllActions();
    button->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(0.2f, eng::Vec2(0, 10)), eng::MoveBy::create(0.2f, eng::Vec2(0, -10)),
        eng::MoveBy::create(0.2f, eng::Vec2(0, -10)), eng::MoveBy::create(0.2f, eng::Vec2(0, 10)))));
}

void GameScene::pickUpItemWithHint(GameItem* item, eng::Node* hintButton) {
    VavareraraRodida* hero = mainRolePlayer;
    if (!item || !hero) return;
    const eng::Vec2 buttonWorld = hintButton->getParent()->convertToWorldSpace(hintButton->getPosition());
    if (clickSkillOpGrid && clickSkillOpGrid->isVisible() &&
        clickSkillOpGrid->checkIfWorldPosIsInPanel(buttonWorld))
        return;
    item->stopAllActions();
    hero->itemToPickUp = item;
    const bool near = std::fabs(item->getPositionX() - hero->getPositionX()) < NearPickUpDistance;
    item->pickUpSkillSubType = near ? "pickUpItemNear" : "pickUpItem";
    std::vector<SkillInfo*> skills =
        hero->getSkillInfoArrayWithSubType(near ? "toPickUpItemNear" : "toPickUpItem");
    if (skills.empty()) {
        eng::log("pick-up hint: the hero has no skill to take up \"%s\"", item->id.c_str());
        return;
    }
    SkillInfo* skill =
        skills[static_cast<std::size_t>(eng::randomInt(0, static_cast<int>(skills.size()) - 1))];
    const bool itemOnLeft = item->getPositionX() < hero->getPositionX();
    const eng::Vec2 stand(item->getPositionX() + (itemOnLeft ? skill->range : -skill->range),
                          item->getPositionY());
    hero->addOneMoveTask(stand, true, false, 30, 0, false);
    hero->addOneDoSkillTask(skill->skillId);
}

// ---- the skill-hint overlay ----

void GameScene::addOpInfoHintForAllSkills() {
    addOpInfoHintForSkills(-1);
}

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
    const std::string shortId = cut == std::string::npos ? skill->skillId : skill->skillId.substr(cut + 1);
    if (eng::Label* label = eng::Label::createWithSystemFont(shortId, "Arial", 15)) {
        label->setColor(eng::Color3B(255, 0, 0));
        marker->addChild(label, 1);
    }
    mainRolePlayer->addChild(marker, 123);
    skillHintNodes.pushBack(marker);
    updateSkillHintWithOpInfo(marker, op);
}

void GameScene::updateSkillHintWithOpInfo(eng::Node* node, const OpInfoStruct& op) {
    if (!node) return;
    node->setPosition(op.dx, op.dy);
    const int level = op.holdLevel;
    if (eng::Node* mark = node->getChildByTag(SkillMarkerTag))
        mark->setColor(level >= 0 && level <= 3 ? holdLevelColour(level) : holdLevelColour(0));
}

void GameScene::cleanSkillHints() {
    for (eng::Node* marker : skillHintNodes)
        marker->removeFromParent();
    skillHintNodes.clear();
}

eng::Node* GameScene::addSkillHintWithOpInfo(const OpInfoStruct&, SkillInfo*, eng::Node*) {
    return eng::Node::create();
}
