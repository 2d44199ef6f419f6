/*
 * Runs the demo loop through a flag. Loading a demo starts an animation and queues its end; the
 * end moves the walking position on, fades the fighter and raises needNextSkill_, and the
 * scheduled step sees the flag and loads the next demo. Changing the style drops the fighters and
 * the queued end together, then raises the same flag.
 */
#include "menus/KungfuStageView.h"

#include "data/SkillBookInfo.h"
#include "data/SkillInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/skeleton/AnimationState.h"
#include "fighter/ShowModePlayer.h"

KungfuStageView* KungfuStageView::create(SkillBookInfo* book, const eng::Size& size) {
    auto* stage = new KungfuStageView();
    if (stage->init(book, size)) {
        stage->autorelease();
        return stage;
    }
    delete stage;
    return nullptr;
}

// Defined here because destroying the RefPtr members needs the full ShowModePlayer type, which the
// header only declares.
KungfuStageView::~KungfuStageView() = default;

// Cuts a demo short of its animation: 2 seconds give 1.1. A negative result, as from 0.5, becomes
// 0.1 so that the loop keeps moving.
float KungfuStageView::demoLength(float skillDuration) {
    const float length = skillDuration * 0.75f - 0.4f;
    return length < 0 ? 0.1f : length;
}

ShowModePlayer* KungfuStageView::getPlayer(std::size_t index) const {
    return index < showPlayers_.size() ? showPlayers_[index].get() : nullptr;
}

bool KungfuStageView::init(SkillBookInfo* book, const eng::Size& size) {
    if (!book || !eng::Node::init()) return false;
    showCount_ = 0;
    showPosX_ = 0;
    setSkillBook(book);
    setContentSize(size);
    eng::Node* panel = eng::Node::create();
    panel->setContentSize(size);
    panel->setAnchorPoint(eng::Vec2(0, 0));
    panel->setPosition(0, 0);
    addChild(panel);
    setPanelNode(panel);
    loadSkillShower();
    schedule(
        [this](float) {
            if (needNextSkill_) loadSkillShower();
        },
        1.0f / 60.0f, kStepKey);
    return true;
}

void KungfuStageView::loadSkillShower() {
    // Cleared first: a style without attack skills then leaves the stage idle instead of retrying
    // on each step.
    needNextSkill_ = false;
    if (!book_ || book_->attackSkills.empty()) return;
    const std::size_t count = book_->attackSkills.size();
    // The count keeps growing and the remainder wraps it: with 3 skills, demo 4 shows skill 1.
    SkillInfo* skill = book_->attackSkills[static_cast<std::size_t>(showCount_) % count];
    ShowModePlayer* fighter = nullptr;
    // The first two demos create the fighters and later ones alternate between them, so one can
    // fade out while the other performs.
    if (showPlayers_.size() < 2) {
        fighter = ShowModePlayer::create(book_, true);
        if (!fighter) return;
        showPlayers_.emplace_back(fighter);
        panel_->addChild(fighter);
    } else {
        fighter = showPlayers_[static_cast<std::size_t>(nextPlayerIndex_)].get();
        nextPlayerIndex_ = 1 - nextPlayerIndex_;
    }
    const float width = getContentSize().width;
    // Turns at the margins: on a stage 600 wide, a position past 550 is set to 550 and the walk
    // goes left. The starting 0 becomes 50, facing right.
    if (showPosX_ < kEdge) {
        showPosX_ = kEdge;
        showDirection_ = 0;
    } else if (showPosX_ > width - kEdge) {
        showPosX_ = width - kEdge;
        showDirection_ = 1;
    }
    fighter->resetState();
    fighter->setPosition(showPosX_, kFloorY);
    fighter->setRoleFlipX(showDirection_, true);
    eng::TrackEntry* entry = fighter->setAnimation(0, skill->skillId, false, 0, nullptr);
    const float duration = entry ? entry->getAnimationEnd() : 0.0f;
    // The stage keeps the fighter for as long as this action can run: a style change drops
    // both together.
    runAction(eng::Sequence::create(eng::DelayTime::create(demoLength(duration)),
                                    eng::CallFunc::create([this, fighter] { endDemo(fighter); })));
}

void KungfuStageView::endDemo(ShowModePlayer* fighter) {
    if (fighter->positionIndicator) fighter->positionIndicator->setVisible(false);
    // Starts from where the fighter stands now, so movement during the demo carries over to the
    // next one.
    showPosX_ = fighter->getPositionX() + (showDirection_ == 0 ? kStep : -kStep);
    fighter->beginFadeOut();
    needNextSkill_ = true;
    ++showCount_;
}

void KungfuStageView::changeKungfuBook(SkillBookInfo* book) {
    if (!book || book == book_) return;
    needNextSkill_ = true;
    showCount_ = 0;
    showPosX_ = 0;
    showDirection_ = 0;
    setSkillBook(book);
    // The fighters were created for the old style, so they are dropped rather than reused.
    showPlayers_.clear();
    nextPlayerIndex_ = 0;
    // The queued end holds a bare fighter pointer and must not outlive the fighters released here.
    stopAllActions();
    if (panel_) panel_->removeAllChildren();
}
