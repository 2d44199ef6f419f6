// The battle clock and the enemy count at the top of the display. What they show and where
// depends on the level's battle mode and display mode.
#include <algorithm>
#include <cstdio>
#include <string>

#include "audio/SoundManager.h"
#include "battle/BattleContext.h"
#include "battle/GameScene.h"
#include "battle/hud/HudClock.h"
#include "battle/hud/HudWidgets.h"
#include "engine/actions/Actions.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "gm/SafeNumbers.h"

using battlecontext::currentLevel;
using battlecontext::player;
using hudwidgets::child;

namespace {

// Turns the battle time into a clock text and places it next to a count, both chosen by the
// level's mode. updateBattleTimeLabel gets its numbers from the two hudclock functions, tests the
// battle mode first and falls back on the display mode only when no mode matches. Text already on
// show serves as the memory of the last call: it is compared with the new text before being
// replaced, so the order of reading and writing matters. flashOldCount relies on the same order to
// animate the count that is about to vanish.
constexpr eng::Color3B Red(255, 0, 0);

eng::ui::TextWidget* text(eng::Node* node) {
    return dynamic_cast<eng::ui::TextWidget*>(node);
}

// A missing node or one that holds no text reads as an empty string.
std::string shownText(eng::Node* node) {
    eng::ui::TextWidget* label = text(node);
    return label ? label->getString() : std::string();
}

void setText(eng::Node* node, const std::string& value) {
    if (eng::ui::TextWidget* label = text(node)) label->setString(value);
}

// Pads to two digits but does not cut: 7 gives 07 and 120 stays 120.
std::string twoDigits(int value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d", value);
    return buf;
}

}  // namespace

// With a limit it counts down and stops at 0: a limit of 60 shows 48 after 12 seconds and 0 after
// 61. With no limit, or a negative one, it counts up.
int hudclock::shownSeconds(float battleTime, float timeLimit) {
    const int elapsed = GM::toIntSaturated<int>(battleTime);
    if (timeLimit > 0) return std::max(0, GM::toIntSaturated<int>(timeLimit - static_cast<float>(elapsed)));
    return elapsed;
}

// Minutes do not roll over into hours: 75 gives 01:15 and 3725 gives 62:05.
std::string hudclock::clockText(int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

// Each branch sets the positions, the texts and what is hidden for its own mode. Most of this is
// written again on every call, so a change made elsewhere to these widgets is overwritten by the
// next one.
void GameScene::updateBattleTimeLabel() {
    eng::Node* time = child(battleUIRoot, "time");
    if (!time) return;
    PlayerInfo* p = player();
    if (p && p->curTutorialPackId == "tutorialPack5") {
        time->setVisible(false);
        return;
    }
    eng::Node* icon = child(time, "icon");
    eng::Node* txt = child(time, "txt");
    eng::Node* value = child(battleUIRoot, "value");
    BattleLevelInfo* level = currentLevel();
    const std::string mode = level ? level->battleMode : "";
    const std::string display = level ? level->displayMode : "";
    const int seconds = hudclock::shownSeconds(battleTime, level ? level->timeLimit : 0);
    const std::string clock = hudclock::clockText(seconds);
    const std::string toCome = "x " + std::to_string(level ? level->getEnemiesToAddNum() : 0);
    auto hideCount = [this] {
        if (PlayerCountIcon) PlayerCountIcon->setVisible(false);
        if (PlayerCountLab) PlayerCountLab->setVisible(false);
    };
    auto setValueX = [value](float x) {
        if (value) value->setPositionX(x);
    };
    // Red and ticking through the last ten seconds of a time-limited battle.
    auto lastSeconds = [&] {
        if (seconds > 10) return;
        if (txt) txt->setColor(Red);
        // The comparison is with the text still on show, so this must run before the caller writes
        // the new one.
        const std::string compared = display == "time" ? twoDigits(seconds) : clock;
        if (compared != shownText(txt)) SoundManager::sharedManager()->play(UISoundCutdown);
    };

    // These modes have no clock, so the count alone is shown.
    if (mode == "1vN" || mode == "groupFight") {
        time->setVisible(false);
        setValueX(950);
        setText(PlayerCountLab, toCome);
    } else if (mode == "duel") {
        if (display == "oneone") {
            time->setPositionX(940);
            setText(txt, clock);
            hideCount();
        } else {
            time->setVisible(false);
            setValueX(940);
            setText(PlayerCountLab, toCome);
        }
    } else if (mode == "lastStand") {
        time->setPositionX(868);
        setValueX(1060);
        // The fraction is cut off, so 4.9 seconds left shows as 04.
        const std::string countdown = twoDigits(static_cast<int>(level->spawnCountdown));
        // Must come before the count is written, because flashOldCount copies the old text from
        // the label. The null test is also needed here, as that method uses the label unchecked.
        if (PlayerCountLab && toCome != shownText(PlayerCountLab)) flashOldCount(time, txt);
        setText(txt, countdown);
        setText(PlayerCountLab, toCome);
    } else if (mode == "dodgeThrowingWeapon") {
        setText(txt, clock);
        if (auto* countIcon = dynamic_cast<eng::ui::ImageView*>(PlayerCountIcon)) {
            countIcon->loadTexture("playerinfobar/darticon.png");
            // Lets the widget take the size of the new picture instead of the one set in the
            // layout.
            countIcon->ignoreContentAdaptWithSize(true);
        }
        // Shows the dodges still to be made: 20 needed and 5 done gives x 15.
        setText(PlayerCountLab, "x " + std::to_string(level->needDodgeNum - level->dodgedThrowingWeaponNum));
    } else if (mode == "timeLimited") {
        if (display == "time") {
            time->setPositionX(940);
            hideCount();
        } else {
            setText(PlayerCountLab, toCome);
        }
        lastSeconds();
        setText(txt, clock);
    } else if (display == "dartdogface") {
        time->setPositionX(840);
        if (auto* clockIcon = dynamic_cast<eng::ui::ImageView*>(icon))
            clockIcon->loadTexture("playerinfobar/darticon.png");
        setText(txt, "x " + std::to_string(p ? p->curBattleThrowingWeaponNum : 0));
        setText(PlayerCountLab, toCome);
    } else if (display == "dogface") {
        time->setVisible(false);
        setText(txt, clock);
        setValueX(940);
        setText(PlayerCountLab, toCome);
    } else {
        time->setPositionX(940);
        setText(txt, clock);
        hideCount();
    }
}

// Lets the old count grow and fade out in red while the label itself fades in with the new one.
// The caller makes sure PlayerCountLab exists and writes the new number after this returns.
void GameScene::flashOldCount(eng::Node* time, eng::Node* clockTxt) {
    SoundManager::sharedManager()->play(UISoundCutdownzero);
    eng::Node* parent = PlayerCountLab->getParent();
    eng::Node* fade = child(time, "fade");
    // A copy made below is added under the count's parent with this name, so later calls find it
    // here and reuse it.
    if (!fade) fade = child(parent, "fade");
    if (!fade && clockTxt) {
        if (auto* source = text(clockTxt)) {
            // The copy takes its font file from the clock if that is a bitmap font text; otherwise
            // it is created with the defaults.
            auto* bm = dynamic_cast<eng::ui::TextBMFont*>(source);
            eng::ui::TextBMFont* copy =
                bm ? eng::ui::TextBMFont::create(source->getString(), bm->getFntFile())
                   : eng::ui::TextBMFont::create();
            if (!copy) return;
            copy->setColor(Red);
            copy->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            copy->setPosition(PlayerCountLab->getPosition() + eng::Vec2(20, 0));
            copy->setName("fade");
            if (parent) parent->addChild(copy, 99);
            fade = copy;
        }
    }
    if (fade) {
        setText(fade, shownText(PlayerCountLab));
        // A flash still running from the previous change is stopped, and the opacity is restored
        // because the last fade left it at 0.
        fade->stopAllActions();
        fade->setOpacity(255);
        fade->runAction(eng::Spawn::create(eng::ScaleTo::create(0.9f, 2.0f), eng::FadeOut::create(0.9f)));
    }
    // Starts from invisible, so the new number appears gradually behind the fading old one.
    PlayerCountLab->setOpacity(0);
    PlayerCountLab->runAction(eng::FadeIn::create(1.0f));
}
