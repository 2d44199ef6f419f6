// Slow motion: the global time scale eased toward a rate and back on a 60 Hz wall-clock
// step, each slow motion ended by a wall-clock timer whatever the time scale does.
#include <algorithm>

#include "battle/GameScene.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "gm/GameManager.h"

// Runs slow motion from two unscaled 60 Hz callbacks. One counts time and raises
// slowMotionTimedOut, after which the scene's frame step ends the slow motion; the other moves the
// scheduler's scale towards the wanted rate while SlowMotion is set and back to the base once it
// is not. The serial is shared by all scenes, so starting a slow motion anywhere outdates older
// timers.
int GameScene::slowMotionSerial = 0;

namespace {

// Time is counted in ticks of this fixed length, not measured.
constexpr std::int64_t kPeriodMicros = 16666;
const char* const kStepKey = "GameScene.slowMotionStep";
const char* const kTimerKey = "GameScene.slowMotionTimer";

eng::Scheduler* scheduler() {
    return eng::Director::getInstance()->getScheduler();
}

}  // namespace

void GameScene::beginSlowMotion(bool recorded, float duration, float easingStep, float rate, float, float,
                                std::function<void()> completion) {
    slowMotionRate = rate;
    slowMotionDuration = duration;
    // A replaced slow motion still gets its completion called, before the new one is stored, so
    // whoever waited for it is not left hanging.
    if (slowMotionEndCallback) {
        auto previous = std::move(slowMotionEndCallback);
        slowMotionEndCallback = nullptr;
        previous();
    }
    slowMotionEndCallback = std::move(completion);
    slowMotionStep = easingStep;
    onSlowMotionEnter(recorded);
}

void GameScene::onSlowMotionEnter(bool recorded) {
    if (recorded) {
        const std::int64_t now = GM::GameManager::sharedManager()->getCurrentTime();
        if (recordedSlowMotionTimes.size() >= 2) {
            // At most two recorded slow motions within 10 units of getCurrentTime. After starts at
            // 100 and 104, one at 109 is refused; at 111 the entry 100 is dropped and it starts.
            if (now - recordedSlowMotionTimes.front() <= 10) return;
            recordedSlowMotionTimes.erase(recordedSlowMotionTimes.begin());
        }
        recordedSlowMotionTimes.push_back(now);
    }
    SlowMotion = true;
    const int serial = ++slowMotionSerial;
    slowMotionTimerSerial = serial;
    slowMotionTimerCount = 0;
    // The factor is 60 ticks of 16666, so 0.6 s becomes 599976, or 36 ticks. A duration of 0 or
    // less gets 30 ticks, about half a second.
    slowMotionTimerLimit =
        slowMotionDuration > 0 ? static_cast<std::int64_t>(slowMotionDuration * 999960.0) : 499980;
    // Only the newest timer runs: a newer slow motion replaces the older timer.
    unschedule(kTimerKey);
    scheduleUnscaled(
        [this, serial](float) {
            if (!slowMotionTimeout(serial)) unschedule(kTimerKey);
        },
        1.0f / 60, kTimerKey);
}

bool GameScene::slowMotionTimeout(int serial) {
    // An outdated timer, or one in a battle being left, stops without raising the flag, so it
    // cannot end a newer slow motion.
    if (m_bLeavingBattle || slowMotionSerial > serial) return false;
    slowMotionTimerCount += kPeriodMicros;
    if (slowMotionTimerCount < slowMotionTimerLimit) return true;
    slowMotionTimedOut = true;
    return false;
}

void GameScene::stopSlowMotion() {
    endSlowMotion();
}

void GameScene::showKORoleEffect(float duration, std::function<void()> completion) {
    // Drops at once to 5% of the base speed, then climbs by 1/600 per tick towards 30%. A 2 s
    // knock-out has 120 ticks and so reaches about 25%.
    scheduler()->setTimeScale(baseTimeScale * 0.05f);
    beginSlowMotion(false, duration, 1.0f / 600, 0.3f, 1, 1, std::move(completion));
}

void GameScene::startSlowMotionStep() {
    scheduleUnscaled(
        [this](float) {
            if (m_bLeavingBattle) {
                unschedule(kStepKey);
                return;
            }
            slowMotionUpdate();
        },
        1.0f / 60, kStepKey);
}

void GameScene::slowMotionUpdate() {
    // Guards the division when no base scale is set; the ratio is the current speed relative to
    // the base.
    const float base = baseTimeScale > 0 ? baseTimeScale : 1;
    const float ratio = scheduler()->getTimeScale() / base;
    const float target = slowMotionRate < 0 ? 0.05f : slowMotionRate;
    if (SlowMotion) {
        // The clamps stop the step from overshooting the target from either side.
        const float eased = ratio >= target ? std::max(target, ratio - slowMotionStep)
                                            : std::min(target, ratio + slowMotionStep);
        scheduler()->setTimeScale(eased * baseTimeScale);
    } else if (ratio < 0.99f) {
        // Recovery is much quicker: from 0.25 it goes 0.45, 0.65, 0.85, 1. The 0.99 threshold
        // leaves a scale that is already back alone.
        scheduler()->setTimeScale(std::min(1.0f, ratio + 0.2f) * baseTimeScale);
    }
    // Called on each tick, slow motion or not, so these two keep their pace while the battle is
    // slowed.
    fixedMovedScene(true);
    checkPlayerWithOverItems();
}
