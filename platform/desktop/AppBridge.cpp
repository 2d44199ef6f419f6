/*
 * Answers the game's device and ad questions from one process-wide state, logs the calls with a
 * visible effect, and delivers ad reports on short-lived threads. The settings, callback, call log
 * and thread list share one non-recursive mutex, so no function may call another that locks while
 * it holds the lock itself. The callback runs without that lock and may therefore call back into
 * the bridge.
 */
#include "platform/desktop/AppBridge.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"

namespace desktop {

namespace {

// `done` is shared with the running thread and turns true only after the callback has returned, so
// a finished thread can be told apart without blocking on it.
struct ReportThread {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
};

struct State {
    std::mutex mutex;
    DesktopSettings settings;
    NativeAppCallback nativeCallback;
    std::vector<std::string> calls;
    std::vector<ReportThread> reports;

    // A report still in flight at exit is waited for, not cut off.
    ~State() {
        // Destroying a std::thread that is still joinable ends the program, so each one left in
        // the list must be joined here first.
        for (auto& report : reports)
            report.thread.join();
    }
};

State& state() {
    static State instance;
    return instance;
}

void logCall(const char* name) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.emplace_back(name);
}

// The phone reports ad events from its own thread; so does the stand-in, so the game's
// hand-over to its loop is exercised.
void reportFromPlatformThread(const std::string& tag) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Joins only threads whose callback has returned. Waiting for a running one here, with the
    // mutex held, would deadlock if its callback asked the bridge anything.
    std::erase_if(s.reports, [](ReportThread& report) {
        if (!report.done->load()) return false;
        report.thread.join();
        return true;
    });
    // The thread gets its own copy, so installing another callback later affects only later
    // reports.
    NativeAppCallback callback = s.nativeCallback;
    if (!callback) {
        eng::log("AppBridge: no native appCallback installed; \"%s\" is not reported", tag.c_str());
        return;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([callback, tag, done] {
        callback(tag);
        done->store(true);
    });
    s.reports.push_back(ReportThread{std::move(thread), done});
}

}  // namespace

void setNativeAppCallback(NativeAppCallback callback) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.nativeCallback = std::move(callback);
}

// Replaces the settings whole, including an outcome set earlier through setRewardAdOutcome; the
// callback and the call log stay.
void AppBridge::configure(const DesktopSettings& settings) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.settings = settings;
}

void AppBridge::sendEmail() {
    logCall("sendEmail");
}

std::string AppBridge::getDeviceName() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.settings.deviceName;
}

std::string AppBridge::getImei() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.settings.imei;
}

void AppBridge::gotoGoogleplayStore() {
    logCall("gotoGoogleplayStore");
}

float AppBridge::getDeviceHeightWidthScale() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.settings.screenRatio;
}

bool AppBridge::hasRewardAdmob() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.settings.hasRewardAd;
}

void AppBridge::showRewardAd() {
    logCall("showRewardAd");
    bool watched = false;
    {
        // The inner block releases the mutex before reportFromPlatformThread locks it again.
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        watched = s.settings.rewardAdOutcome == "watched";
    }
    if (watched) reportFromPlatformThread("admob");
}

bool AppBridge::hasFullScreenAdmob() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.settings.hasFullScreenAd;
}

void AppBridge::showFullScreenAd() {
    logCall("showFullScreenAd");
}

bool AppBridge::isCN() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.settings.isCN;
}

// The text is not checked: anything but exactly "watched" makes a shown ad report nothing.
void AppBridge::setRewardAdOutcome(const std::string& outcome) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.settings.rewardAdOutcome = outcome;
}

void AppBridge::reportRewardWatched() {
    reportFromPlatformThread("admob");
}

void AppBridge::joinReportThreads() {
    std::vector<ReportThread> reports;
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // Taking the list out under the lock and joining after it lets running callbacks still use
        // the bridge. Reports started after the swap are not waited for. It must not be called
        // from the callback, as a thread can't join itself.
        reports.swap(s.reports);
    }
    for (auto& report : reports)
        report.thread.join();
}

std::vector<std::string> AppBridge::getCallLog() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls;
}

void AppBridge::clearCallLog() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.calls.clear();
}

}  // namespace desktop
