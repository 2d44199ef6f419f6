/*
 * Shows one skill hint at a time on a grid of square cells. Both public hint methods go through
 * showHint, which clears the previous hint, records the new one and adds the icon and an endlessly
 * moving hand. The slide origin must be set before a slide hint is shown, as it is read at that
 * moment.
 */
#include "menus/interim/GuideSkillGrid.h"

#include "data/SkillInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"

namespace menusinterim {

GuideSkillGrid* GuideSkillGrid::create(int columns, int rows, const eng::Size&) {
    auto* grid = new GuideSkillGrid();
    if (!grid->init()) {
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    grid->columns_ = columns;
    grid->rows_ = rows;
    grid->setContentSize(eng::Size(kCellSize * columns, kCellSize * rows));
    return grid;
}

// Half a cell is taken off because cells count from 1: cell (2, 1) has its centre at (222, 74).
eng::Vec2 GuideSkillGrid::cellCentre(const eng::Vec2& cell) {
    return eng::Vec2((cell.x - 0.5f) * kCellSize, (cell.y - 0.5f) * kCellSize);
}

void GuideSkillGrid::showClickHintForSkill(const SkillInfo* skill) {
    showHint(skill, Hint::Tap);
}

void GuideSkillGrid::showSlideHintForSkill(const SkillInfo* skill) {
    showHint(skill, Hint::Slide);
}

void GuideSkillGrid::showHint(const SkillInfo* skill, Hint hint) {
    // The fixed names let the old nodes be found again. A null skill stops after this clearing,
    // which is how a hint is taken away.
    removeChildByName("icon");
    removeChildByName("hand");
    hint_ = skill ? hint : Hint::None;
    hintedSkillId_ = skill ? skill->skillId : std::string();
    if (!skill) return;
    const eng::Vec2 centre = cellCentre(skill->opGridCell);
    if (eng::Sprite* icon = eng::Sprite::create("iconSkill/" + skill->chName + ".png")) {
        icon->setPosition(centre);
        addChild(icon, 1, "icon");
    }
    eng::Node* hand = eng::Node::create();
    addChild(hand, 2, "hand");
    if (hint == Hint::Tap) {
        hand->setPosition(centre);
        hand->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(0.3f, 0.8f), eng::ScaleTo::create(0.3f, 1.0f))));
    } else {
        hand->setPosition(slideHintOrigin_);
        // Place puts the hand back at the origin each round, so it slides one way only.
        hand->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::Place::create(slideHintOrigin_),
                                                                         eng::MoveTo::create(0.6f, centre),
                                                                         eng::DelayTime::create(0.3f))));
    }
}

}  // namespace menusinterim
