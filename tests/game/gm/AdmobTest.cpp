#include <string>
#include <vector>

#include "gm/Admob.h"
#include "platform/desktop/AppBridge.h"
#include "support/GameTestSupport.h"

namespace {

class AdmobTest : public gametest::GameTest {
  protected:
    desktop::DesktopSettings desktopSettings() const override {
        desktop::DesktopSettings settings;
        settings.hasRewardAd = true;
        settings.hasFullScreenAd = true;
        settings.rewardAdOutcome = "closed";  // the tests report the watched ad themselves
        return settings;
    }

    // The platform's report from its own thread, then the frame that takes it over.
    void reportWatchedAndRunAFrame() {
        desktop::AppBridge::reportRewardWatched();
        // Without this join the frame could run before the report has arrived, and the result
        // would depend on thread timing.
        desktop::AppBridge::joinReportThreads();
        runFrames(1);
    }

    std::function<void(bool)> recorder(const std::string& name) {
        return [this, name](bool watched) { runs.push_back(name + (watched ? ":true" : ":false")); };
    }

    std::vector<std::string> runs;
};

TEST_F(AdmobTest, ReportFromAnotherThreadRunsTheCompletionOnceOnTheGameLoop) {
    GM::Admob::showRewardAd(recorder("A"));
    desktop::AppBridge::reportRewardWatched();
    desktop::AppBridge::joinReportThreads();
    EXPECT_TRUE(runs.empty());  // not on the platform's thread
    runFrames(1);
    EXPECT_EQ(runs, (std::vector<std::string>{"A:true"}));

    reportWatchedAndRunAFrame();
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_FALSE(GM::Admob::hasFullscreenAd());  // the do-nothing completion is still pending
    // Asking for a reward ad drops what is pending, so the full screen question that got a no
    // above gets a yes below; the order of these three calls matters.
    EXPECT_TRUE(GM::Admob::hasRewardAd());
    EXPECT_TRUE(GM::Admob::hasFullscreenAd());
}

TEST_F(AdmobTest, OnlyTheLatestPendingCompletionRuns) {
    GM::Admob::showRewardAd(recorder("A"));
    GM::Admob::showRewardAd(recorder("B"));
    reportWatchedAndRunAFrame();
    EXPECT_EQ(runs, (std::vector<std::string>{"B:true"}));
}

TEST_F(AdmobTest, AskingForARewardAdDropsThePendingCompletion) {
    GM::Admob::showRewardAd(recorder("A"));
    GM::Admob::hasRewardAd();
    reportWatchedAndRunAFrame();
    EXPECT_TRUE(runs.empty());
}

TEST_F(AdmobTest, OtherTagsDoNothing) {
    GM::Admob::showRewardAd(recorder("A"));
    GM::appCallback("other");
    GM::appCallback("");
    runFrames(2);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(GM::getconstid(), "");
}

TEST_F(AdmobTest, FullScreenAdWaitsForAPendingRewardWithoutAskingThePlatform) {
    EXPECT_TRUE(GM::Admob::hasFullscreenAd());
    GM::Admob::showRewardAd(recorder("A"));
    EXPECT_FALSE(GM::Admob::hasFullscreenAd());

    bool ran = false;
    GM::Admob::showFullscreenAd([&ran] { ran = true; });
    runFrames(1);
    EXPECT_FALSE(ran);
    // The show request still reaches the platform while a reward is pending, and the availability
    // question leaves no entry between the two.
    EXPECT_EQ(desktop::AppBridge::getCallLog(),
              (std::vector<std::string>{"showRewardAd", "showFullScreenAd"}));
}

TEST_F(AdmobTest, WatchedAdOutcomeDrivesTheWholeRewardPath) {
    desktop::DesktopSettings settings = desktopSettings();
    settings.rewardAdOutcome = "watched";
    installStandIns(settings);
    GM::Admob::showRewardAd(recorder("A"));
    desktop::AppBridge::joinReportThreads();
    runFrames(1);
    EXPECT_EQ(runs, (std::vector<std::string>{"A:true"}));
}

TEST_F(AdmobTest, PlatformWithoutAdsAnswersNo) {
    installStandIns(desktop::DesktopSettings());
    EXPECT_FALSE(GM::Admob::hasRewardAd());
    EXPECT_FALSE(GM::Admob::hasFullscreenAd());
}

}  // namespace
