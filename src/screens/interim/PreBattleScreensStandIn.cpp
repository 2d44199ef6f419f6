#include "screens/interim/PreBattleScreensStandIn.h"

#include "engine/actions/InstantActions.h"

namespace screensinterim {

PreBattleScreenStandIn* PreBattleScreenStandIn::create(Kind kind) {
    auto* screen = new PreBattleScreenStandIn(kind);
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    screen->scheduleOnce([screen](float) { screen->finish(); }, kind == Kind::VSIntro ? 3.5f : 0.0f,
                         "preBattleDone");
    return screen;
}

void PreBattleScreenStandIn::finish() {
    // The completion may replace the scene; keep this screen until it returns.
    retain();
    std::function<void()> completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion();
    // Removed by its own action, not from under the step that is running now.
    setVisible(false);
    runAction(eng::RemoveSelf::create());
    release();
}

}  // namespace screensinterim
