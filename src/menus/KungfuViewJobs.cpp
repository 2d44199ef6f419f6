// The styles screen's jobs: the per-card countdowns, the card looks of started and
// finished learnings and upgrades, finishing by rewarded ad, and the level-up effect.
#include <cstdio>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gm/Admob.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "menus/KungfuSubpageView.h"
#include "menus/KungfuView.h"
#include "ui/LayoutChild.h"

using eng::ui::Button;
using eng::ui::TextBMFont;

namespace {

using current::player;

// Accepts a null parent, so the result of a failed lookup can be passed straight in.
void showChild(eng::Node* parent, const char* name, bool visible) {
    if (eng::Node* node = parent ? layoutChild(parent, name, KungfuView::kLayoutFile) : nullptr)
        node->setVisible(visible);
}

TextBMFont* label(eng::Node* parent, const char* name) {
    return parent ? dynamic_cast<TextBMFont*>(layoutChild(parent, name, KungfuView::kLayoutFile)) : nullptr;
}

std::string levelText(int level) {
    return GM::Local::localString(std::to_string(level));
}

// Marks a price above the player's coins. With exactly enough the price stays white: 500 coins for
// a price of 500 is white, 499 is not.
const eng::Color3B kShortOfCoins(251, 202, 106);

// The countdown runs on the "time" node's label.
eng::Node* countdownLabel(eng::Node* time) {
    // Without a "txt" child the time node itself carries the action. Starting and stopping both go
    // through this function, so they reach the same node.
    eng::Node* txt = time ? layoutChild(time, "txt", KungfuView::kLayoutFile) : nullptr;
    return txt ? txt : time;
}

}  // namespace

void KungfuView::processLearnTime(eng::Node* time, SkillBookInfo* book) {
    startCountdown(time, book, false);
}

void KungfuView::processUpgradeTime(eng::Node* time, SkillBookInfo* book) {
    startCountdown(time, book, true);
}

// Runs the countdown as an endless action on the label, so it ends when the label goes. At zero it
// finishes the job through the same delegate methods the popups use.
void KungfuView::startCountdown(eng::Node* time, SkillBookInfo* book, bool upgrade) {
    eng::Node* txt = countdownLabel(time);
    if (!txt || !book) return;
    time->setVisible(true);
    // A second start for the same card replaces the first countdown, so the two do not run side by
    // side.
    txt->stopAllActions();
    auto step = [this, txt, book, upgrade] {
        const std::int64_t end = upgrade ? book->upgradingEndTime : book->endTime;
        // Worked out from the game clock on each step rather than counted down, so a late or
        // skipped step cannot make the label drift.
        const std::int32_t left =
            PlayerInfo::secondsLeftUntil(end, GM::GameManager::sharedManager()->getCurrentTime());
        // Also catches a job that ran out while the screen was closed: it finishes on the first
        // step.
        if (left <= 0) {
            txt->stopAllActions();
            if (upgrade)
                KungfuUpgradeDidFinished(book);
            else
                KungfuLearnedDidFinished(book);
            return;
        }
        // A node that is not a text label shows no time, but the job still finishes when due.
        if (auto* text = dynamic_cast<TextBMFont*>(txt)) text->setString(KungfuSubpageView::timeText(left));
    };
    // The step comes before the delay, so the right time appears at once and not after a second of
    // the layout's placeholder text.
    txt->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::CallFunc::create(step), eng::DelayTime::create(1.0f))));
}

// Turns the button to its finish-at-once face, with either the ad icon or the gold icon and price.
// clickBtnWithKungfu reads the ad icon's visibility, so this choice also decides what a tap does.
void KungfuView::showFinishNow(Button* button, SkillBookInfo* book, bool offerAd) {
    if (!button) return;
    for (const char* name : {"coin", "destxt", "locktxt"})
        showChild(button, name, false);
    eng::Node* fast = layoutChild(button, "fast", KungfuView::kLayoutFile);
    if (!fast) return;
    fast->setVisible(true);
    showChild(fast, "iconad", offerAd);
    showChild(fast, "icongold", !offerAd);
    showChild(fast, "price", !offerAd);
    if (!offerAd) {
        // The price comes from the seconds left at the moment of this call.
        if (TextBMFont* price = label(fast, "price"))
            price->setString("x " + std::to_string(PlayerInfo::getFinishNowGoldCost(
                                        PlayerInfo::getSkillBookSecondsLeft(*book))));
    }
}

// Turns on the coin face without hiding the others, so callers hide those first. Without a player
// the price stays white.
void KungfuView::showUpgradePrice(Button* button, SkillBookInfo* book) {
    eng::Node* coin = button ? layoutChild(button, "coin", KungfuView::kLayoutFile) : nullptr;
    if (!coin) return;
    coin->setVisible(true);
    const int price = book->getUpgradeCost(-1);
    if (TextBMFont* txt = label(coin, "txt")) {
        txt->setString(std::to_string(price));
        PlayerInfo* p = player();
        txt->setColor(p && p->getCoin() < price ? kShortOfCoins : eng::Color3B::white());
    }
}

// Recolours the prices after coins were spent; the price texts stay as they are. Styles being
// upgraded or at the top level show no coin face and are passed over.
void KungfuView::updateCoinState() {
    PlayerInfo* p = player();
    if (!p) return;
    for (SkillBookInfo* book : p->getSkillBookLearnedArray()) {
        if (book->upgradingStatus == 1) continue;
        Button* button = getBookButton(book);
        eng::Node* coin = button ? layoutChild(button, "coin", KungfuView::kLayoutFile) : nullptr;
        if (!coin || !coin->isVisible()) continue;
        if (TextBMFont* txt = label(coin, "txt"))
            txt->setColor(p->getCoin() < book->getUpgradeCost(-1) ? kShortOfCoins : eng::Color3B::white());
    }
}

// Reports that an upgrade has started, not that it is done: the button turns to its finish-at-once
// face and the card's countdown begins. KungfuUpgradeDidFinished handles the end.
void KungfuView::KungfuDidUpgradeLevel(SkillBookInfo* book) {
    if (!book) return;
    if (PlayerInfo* p = player()) p->getRecordData()["RD303"] = true;
    updateCoinState();
    showFinishNow(getBookButton(book), book, GM::Admob::hasRewardAd() && book->curLevel <= 4);
    if (eng::Node* card = getCard(book->constId))
        processUpgradeTime(layoutChild(card, "time", KungfuView::kLayoutFile), book);
}

// Called when a learning has started. The style's own card gets the finish-at-once face and a
// countdown, and the cards of styles not yet learned are set again.
void KungfuView::KungfuDidLearned(SkillBookInfo* book) {
    PlayerInfo* p = player();
    if (!p || !book) return;
    updateCoinState();
    const int learned = static_cast<int>(p->getSkillBookLearnedArray().size());
    const int limit = p->getMaxKungfuCount();
    const bool hasAd = GM::Admob::hasRewardAd();
    for (const auto& [other, button] : bookButtons) {
        if (other->learningStatus == LearningStatusLearned) continue;
        if (other == book) {
            showFinishNow(button, book, hasAd);
            continue;
        }
        if (other->learningStatus != LearningStatusNotLearned) continue;
        // Cleared first, so the old face does not stay visible beneath the one chosen next.
        for (const char* name : {"coin", "fast", "destxt", "locktxt"})
            showChild(button, name, false);
        if (learned < limit) {
            showChild(button, "destxt", true);
            if (TextBMFont* txt = label(button, "destxt")) txt->setString(GM::Local::localString("修炼功夫"));
        } else {
            showChild(button, "locktxt", true);
            if (TextBMFont* txt = label(button, "locktxt")) txt->setString(lockText());
            button->setEnabled(false);
        }
    }
    if (eng::Node* card = getCard(book->constId))
        processLearnTime(layoutChild(card, "time", KungfuView::kLayoutFile), book);
}

void KungfuView::KungfuUpgradeDidFinished(SkillBookInfo* book) {
    // Finishes once: a countdown, a popup and an ad can all ask.
    if (!book || book->upgradingStatus != 1) return;
    SoundManager::sharedManager()->play(13);
    // The level has to change before the two calls below: the card refresh prints curLevel, and
    // the effect takes curLevel - 1 as the old level.
    book->finishUpgrading();
    updateFinishedKungfuUI(book, true);
    showParticleEffect(book);
}

void KungfuView::KungfuLearnedDidFinished(SkillBookInfo* book) {
    // The countdown and other callers can both ask for the end, and only the first finds the style
    // still learning.
    if (!book || book->learningStatus != LearningStatusLearning) return;
    book->finishLearning();
    updateFinishedKungfuUI(book, true);
}

// Brings a card to its resting look after either kind of job. It reads the style's current level,
// so the job must already be finished in the data.
void KungfuView::updateFinishedKungfuUI(SkillBookInfo* book, bool throughDelegate) {
    if (!book) return;
    if (TextBMFont* level = getLevelLabel(book)) level->setString(levelText(book->curLevel));
    if (eng::Node* card = getCard(book->constId)) {
        if (eng::Node* time = layoutChild(card, "time", KungfuView::kLayoutFile)) {
            // A job finished early still has its countdown running, which would go on ticking on
            // the hidden label.
            countdownLabel(time)->stopAllActions();
            time->setVisible(false);
        }
    }
    Button* button = getBookButton(book);
    if (button) {
        for (const char* name : {"coin", "fast", "destxt", "locktxt"})
            showChild(button, name, false);
        // Level 8 still gets a price for the step to 9; at 9 there is nothing left to buy and the
        // button offers details.
        if (book->curLevel < kMaxLevel) {
            showUpgradePrice(button, book);
        } else {
            showChild(button, "destxt", true);
            if (TextBMFont* txt = label(button, "destxt")) txt->setString(GM::Local::localString("详情"));
        }
    }
    if (throughDelegate) return;
    // After an ad, every other running job offers its gold price.
    for (const auto& [other, otherButton] : bookButtons) {
        if (other == book) continue;
        // upgradingStatus counts only for a learned style; for the others the learning status
        // alone decides.
        const bool running = other->learningStatus == LearningStatusLearning ||
                             (other->learningStatus == LearningStatusLearned && other->upgradingStatus == 1);
        if (running) showFinishNow(otherButton, other, false);
    }
}

void KungfuView::watchAdToFinish(SkillBookInfo* book, bool upgrade) {
    // The screen stays alive until the platform answers, even if it is closed meanwhile.
    eng::RefPtr<KungfuView> self(this);
    GM::Admob::showRewardAd([self, book, upgrade](bool watched) {
        KungfuView* view = self.get();
        if (!watched) {
            view->showFinishNow(view->getBookButton(book), book, false);
            return;
        }
        if (upgrade) {
            // The countdown may have finished the job while the ad was playing, so the state is
            // tested again and the upgrade is not applied twice.
            if (book->upgradingStatus != 1) return;
            book->finishUpgrading();
            // Passing false makes the other running jobs switch from the ad to their gold price.
            view->updateFinishedKungfuUI(book, false);
            view->showParticleEffect(book);
        } else {
            if (book->learningStatus != LearningStatusLearning) return;
            book->finishLearning();
            view->updateFinishedKungfuUI(book, false);
        }
    });
}

// Rolls the level number upwards: a copy with the old number leaves at the top while the real
// label comes in from below. Call it after finishUpgrading, so that a rise from 4 to 5 shows 4
// leaving and 5 arriving.
void KungfuView::showParticleEffect(SkillBookInfo* book) {
    TextBMFont* level = getLevelLabel(book);
    eng::Node* levbg = level ? level->getParent() : nullptr;
    if (!levbg) return;
    if (auto* previous = dynamic_cast<TextBMFont*>(level->clone())) {
        previous->setString(levelText(book->curLevel - 1));
        levbg->addChild(previous);
        // The copy removes itself after its 0.8 seconds, so repeated upgrades leave no old labels
        // behind.
        previous->runAction(
            eng::Sequence::create(eng::MoveTo::create(0.8f, eng::Vec2(36, 90)), eng::RemoveSelf::create()));
    }
    // The real label jumps to y = -30 and climbs 60 to rest at 30, while the copy heads for 90,
    // which is 60 above that resting place.
    level->setPosition(36, -30);
    level->runAction(eng::MoveTo::create(0.8f, eng::Vec2(36, 30)));
    eng::Node* card = getCard(book->constId);
    if (!card) return;
    if (eng::ParticleSystem* effect = eng::ParticleSystemQuad::create("ver20ui/kungfu/levelup.plist")) {
        effect->setPosition(card->getContentSize().width * 0.5f, card->getContentSize().height * 0.5f);
        card->addChild(effect);
    }
}
