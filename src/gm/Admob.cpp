#include "gm/Admob.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace GM {

namespace {

// Touched only on the game loop. Empty: nothing pending; after a reward it holds a
// do-nothing completion until the next hasRewardAd.
std::function<void(bool)>& pendingReward() {
    static std::function<void(bool)> completion;
    return completion;
}

}  // namespace

bool Admob::hasRewardAd() {
    pendingReward() = nullptr;
    return eng::JniHelper::callStaticBooleanMethod("AppBridge", "hasRewardAdmob", "()Z");
}

void Admob::showRewardAd(std::function<void(bool)> completion) {
    // A caller that passes nothing still marks the slot, so full-screen ads wait for it.
    pendingReward() = completion ? std::move(completion) : [](bool) {};
    eng::JniHelper::callStaticVoidMethod("AppBridge", "showRewardAd", "()V");
}

bool Admob::hasFullscreenAd() {
    if (pendingReward()) return false;
    return eng::JniHelper::callStaticBooleanMethod("AppBridge", "hasFullScreenAdmob", "()Z");
}

void Admob::showFullscreenAd(std::function<void()>) {
    eng::JniHelper::callStaticVoidMethod("AppBridge", "showFullScreenAd", "()V");
}

void Admob::rewardAdWatched() {
    std::function<void(bool)>& pending = pendingReward();
    if (!pending) return;
    // Replace before running: the completion may ask for the next ad.
    std::function<void(bool)> completion = std::move(pending);
    pending = [](bool) {};
    completion(true);
}

void appCallback(const std::string& tag) {
    if (tag != "admob") return;
    // The report may come from a platform thread; the completion touches game state,
    // so it runs on the game loop.
    eng::Director::getInstance()->getScheduler()->performInMainLoop([] { Admob::rewardAdWatched(); });
}

std::string getconstid() {
    return {};
}

}  // namespace GM
