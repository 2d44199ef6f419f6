/*
 * Keeps one installed intro in a function-local static and runs it on request; with none it logs
 * that once and goes straight to the completion.
 */
#include "battle/PreBattleIntro.h"

#include "engine/base/Log.h"

namespace {

PreBattleIntro::Show& installed() {
    static PreBattleIntro::Show show;
    return show;
}

}  // namespace

void PreBattleIntro::install(Show show) {
    // A later install replaces the earlier one, and an empty Show takes the intro out again.
    installed() = std::move(show);
}

bool PreBattleIntro::isInstalled() {
    return static_cast<bool>(installed());
}

void PreBattleIntro::show(eng::Node* parent, eng::Sprite* background, const Completion& completion) {
    // A copy: the intro may install another one while it runs.
    const Show show = installed();
    if (show) {
        show(parent, background, completion);
        return;
    }
    static bool logged = false;
    if (!logged) {
        logged = true;
        eng::log("no pre-battle intro is installed; battles start without one");
    }
    if (completion) completion();
}
