#include "platform/desktop/StandIns.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "engine/bridge/JavaBridge.h"
#include "engine/services/PlatformConfig.h"
#include "platform/desktop/AppBridge.h"
#include "tests/engine/services/Sandbox.h"

namespace {

using desktop::AppBridge;
using desktop::DesktopSettings;
using eng::JniHelper;
using inkfist_test::LogCapture;
using inkfist_test::TempDir;

// JNI signature of a method taking two Strings and returning one; encrypt and decrypt share it.
constexpr const char* kCipher = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

// Gives each test a cleared bridge and collects the tags of the reports sent to the native
// callback, noting whether one came on the test's own thread.
class StandInsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::JavaBridge::unregisterAll();
        eng::clearPlatformSettings();
        AppBridge::clearCallLog();
        desktop::setNativeAppCallback([this](const std::string& tag) {
            // The callback runs on the reporting thread while the test goes on, so it takes the
            // lock before touching the fixture's members.
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back(tag);
            // Sticky: once one report has come on the main thread, later ones can't hide it.
            reportedOnMainThread = reportedOnMainThread || std::this_thread::get_id() == mainThread;
        });
    }
    void TearDown() override {
        // Joining comes first: the callback holds a pointer to this fixture, so no report may
        // still be running when it is removed and the members are destroyed.
        AppBridge::joinReportThreads();
        desktop::setNativeAppCallback(nullptr);
        eng::JavaBridge::unregisterAll();
        eng::clearPlatformSettings();
    }

    // Waits for the reports under way and returns a copy of all tags since SetUp. The list isn't
    // emptied, so a second call shows the earlier tags again.
    std::vector<std::string> deliveredReports() {
        // Join before locking: a report thread needs the mutex to finish, and waiting for it with
        // the mutex held would deadlock.
        AppBridge::joinReportThreads();
        std::lock_guard<std::mutex> lock(mutex);
        return reports;
    }

    // Guards reports and reportedOnMainThread.
    std::mutex mutex;
    std::vector<std::string> reports;
    bool reportedOnMainThread = false;
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(StandInsTest, TheBridgeAnswersFromTheSettings) {
    DesktopSettings settings;
    settings.screenRatio = 0.75f;
    settings.isCN = true;
    settings.deviceName = "Tester";
    settings.imei = "42";
    settings.hasRewardAd = true;
    settings.dataFileKey = "AnotherKeyOf16ch";
    desktop::installStandIns(settings);

    // 0.75 is exact in binary, so plain equality is enough for the float.
    EXPECT_EQ(JniHelper::callStaticFloatMethod("AppBridge", "getDeviceHeightWidthScale", "()F"), 0.75f);
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod("AppBridge", "isCN", "()Z"));
    EXPECT_EQ(JniHelper::callStaticStringMethod("AppBridge", "getDeviceName", "()Ljava/lang/String;"),
              "Tester");
    EXPECT_EQ(JniHelper::callStaticStringMethod("AppBridge", "getImei", "()Ljava/lang/String;"), "42");
    EXPECT_TRUE(JniHelper::callStaticBooleanMethod("AppBridge", "hasRewardAdmob", "()Z"));
    // Left at its default in the settings above, which shows that the two kinds of ad are answered
    // separately.
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod("AppBridge", "hasFullScreenAdmob", "()Z"));
    EXPECT_EQ(eng::platformSetting("dataFileKey"), "AnotherKeyOf16ch");

    JniHelper::callStaticVoidMethod("AppBridge", "sendEmail", "()V");
    JniHelper::callStaticVoidMethod("AppBridge", "gotoGoogleplayStore", "()V");
    JniHelper::callStaticVoidMethod("AppBridge", "showFullScreenAd", "()V");
    // The log keeps these calls in order; the getters called before them leave no entry.
    EXPECT_EQ(AppBridge::getCallLog(),
              (std::vector<std::string>{"sendEmail", "gotoGoogleplayStore", "showFullScreenAd"}));

    std::string sealed = JniHelper::callStaticStringMethod("AESUtils", "encrypt", kCipher, "k", "{\"a\":1}");
    EXPECT_EQ(JniHelper::callStaticStringMethod("AESUtils", "decrypt", kCipher, "k", sealed), "{\"a\":1}");
    EXPECT_EQ(JniHelper::callStaticStringMethod("AESUtils", "decrypt", kCipher, "other", sealed), "");
}

TEST_F(StandInsTest, AWatchedRewardAdReportsFromAPlatformThreadAndAClosedOneDoesNot) {
    DesktopSettings settings;
    settings.rewardAdOutcome = "closed";
    desktop::installStandIns(settings);
    JniHelper::callStaticVoidMethod("AppBridge", "showRewardAd", "()V");
    // The wait inside deliveredReports gives this meaning: the list is empty because nothing was
    // sent, not because a report is still on its way.
    EXPECT_TRUE(deliveredReports().empty());

    AppBridge::setRewardAdOutcome("watched");
    JniHelper::callStaticVoidMethod("AppBridge", "showRewardAd", "()V");
    EXPECT_EQ(deliveredReports(), (std::vector<std::string>{"admob"}));
    AppBridge::reportRewardWatched();  // the host's hand on the ad
    EXPECT_EQ(deliveredReports(), (std::vector<std::string>{"admob", "admob"}));
    // Read without the lock, which is fine after the join in deliveredReports.
    EXPECT_FALSE(reportedOnMainThread);
    // Two entries for two showRewardAd calls: the closed ad is logged though it reports nothing,
    // and reportRewardWatched reports without being logged.
    EXPECT_EQ(AppBridge::getCallLog(), (std::vector<std::string>{"showRewardAd", "showRewardAd"}));
}

TEST_F(StandInsTest, DefaultsMatchAPhoneWithoutAds) {
    desktop::installStandIns(DesktopSettings{});
    // 0.5625 is 9/16, also exact as a float.
    EXPECT_EQ(JniHelper::callStaticFloatMethod("AppBridge", "getDeviceHeightWidthScale", "()F"), 0.5625f);
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod("AppBridge", "isCN", "()Z"));
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod("AppBridge", "hasRewardAdmob", "()Z"));
    EXPECT_EQ(eng::platformSetting("dataFileKey"), "InkfistDataKey16");
}

TEST(DesktopSettingsTest, ReadsEveryKeyFromTheSettingsFile) {
    TempDir dir;
    std::string path = dir.write("desktop.json", R"({"screenRatio": 0.75, "isCN": true, "deviceName": "Pad",
        "imei": "123", "hasRewardAd": true, "hasFullScreenAd": true, "rewardAdOutcome": "closed",
        "dataFileKey": "0123456789abcdef"})");
    DesktopSettings s = desktop::loadDesktopSettings(path);
    EXPECT_EQ(s.screenRatio, 0.75f);
    EXPECT_TRUE(s.isCN);
    EXPECT_EQ(s.deviceName, "Pad");
    EXPECT_EQ(s.imei, "123");
    EXPECT_TRUE(s.hasRewardAd);
    EXPECT_TRUE(s.hasFullScreenAd);
    EXPECT_EQ(s.rewardAdOutcome, "closed");
    EXPECT_EQ(s.dataFileKey, "0123456789abcdef");
}

TEST(DesktopSettingsTest, BadSettingsGiveDefaultsWithALogLine) {
    const DesktopSettings defaults;
    struct Case {
        const char* text;
        const char* logged;
    };
    // The first two texts fail as a whole, the others by one member. 1e-30 and 1e30 are valid JSON
    // numbers, refused for their range.
    const Case cases[] = {
        {"{not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"screenRatio": "tall"})", "screenRatio"},
        {R"({"screenRatio": 0})", "screenRatio"},
        {R"({"screenRatio": 1e-30})", "screenRatio"},
        {R"({"screenRatio": 1e30})", "screenRatio"},
        {R"({"isCN": "yes"})", "isCN"},
        {R"({"deviceName": 5})", "deviceName"},
        {R"({"rewardAdOutcome": "skipped"})", "rewardAdOutcome"},
    };
    for (const auto& c : cases) {
        // One capture per case, so a line logged for an earlier text can't satisfy this one.
        LogCapture log;
        DesktopSettings s = desktop::parseDesktopSettings(c.text);
        EXPECT_EQ(s.screenRatio, defaults.screenRatio) << c.text;
        EXPECT_EQ(s.isCN, defaults.isCN) << c.text;
        EXPECT_EQ(s.deviceName, defaults.deviceName) << c.text;
        EXPECT_EQ(s.rewardAdOutcome, defaults.rewardAdOutcome) << c.text;
        EXPECT_TRUE(log.contains(c.logged)) << c.text;
    }
    LogCapture log;
    EXPECT_EQ(desktop::loadDesktopSettings("/nonexistent/desktop.json").dataFileKey, "InkfistDataKey16");
    EXPECT_TRUE(log.contains("cannot read"));
}

// A settings file the user names is read strictly to the end: a member of another type, or
// out of its range, is refused by its name (the key itself never shown), never taken for its
// default. The same file found beside the writable folder gives the defaults and a log line.
TEST(DesktopSettingsTest, ANamedSettingsFileWithAMemberItCannotUseIsRefusedByTheMember) {
    TempDir dir;
    const DesktopSettings defaults;
    struct Case {
        const char* text;
        const char* reason;
    };
    // Nothing is converted: 1 is not true, a text inside a list is not a text, and null counts as
    // a wrong type, not as a missing member. In the last case imei is named though dataFileKey
    // stands before it in the text, so the order is the reader's own, not the file's.
    const Case cases[] = {
        {R"({"dataFileKey": 5})", "is not usable: \"dataFileKey\" is not a text"},
        {R"({"dataFileKey": ["KeyFromSettings1"]})", "is not usable: \"dataFileKey\" is not a text"},
        {R"({"dataFileKey": null})", "is not usable: \"dataFileKey\" is not a text"},
        {R"({"screenRatio": "tall"})", "is not usable: \"screenRatio\" is not a number"},
        {R"({"screenRatio": 5})", "is not usable: \"screenRatio\" is 5, not from 0.1 to 4"},
        {R"({"isCN": "yes"})", "is not usable: \"isCN\" is not true or false"},
        {R"({"hasRewardAd": 1})", "is not usable: \"hasRewardAd\" is not true or false"},
        {R"({"hasFullScreenAd": "no"})", "is not usable: \"hasFullScreenAd\" is not true or false"},
        {R"({"deviceName": 5})", "is not usable: \"deviceName\" is not a text"},
        {R"({"imei": 123})", "is not usable: \"imei\" is not a text"},
        {R"({"rewardAdOutcome": "skipped"})", "is not usable: \"rewardAdOutcome\" is neither \"watched\" nor \"closed\""},
        // The first member the desktop can't use is the one named.
        {R"({"isCN": true, "dataFileKey": 7, "imei": 1})", "is not usable: \"imei\" is not a text"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.write("settings.json", c.text);
        std::string reason;
        EXPECT_FALSE(desktop::readSettingsFile(path, reason)) << c.text;
        // The whole reason is compared, so extra words, such as the refused key's value, would
        // fail the test.
        EXPECT_EQ(reason, c.reason) << c.text;

        LogCapture log;
        const DesktopSettings beside = desktop::loadDesktopSettings(path);
        EXPECT_EQ(beside.dataFileKey, defaults.dataFileKey) << c.text;
        EXPECT_EQ(beside.screenRatio, defaults.screenRatio) << c.text;
        // The log line is the strict reason without its "is not usable: " start and with an ending
        // added, as in: "isCN" is not true or false; using the default. Changing the wording of
        // one reader without the other fails here.
        EXPECT_TRUE(log.contains(std::string(c.reason).substr(std::string("is not usable: ").size()) +
                                 "; using the default"))
            << c.text;
    }
    std::string reason;
    // A member the reader doesn't know is no ground for refusal.
    const auto usable = desktop::readSettingsFile(
        dir.write("settings.json", R"({"isCN": true, "dataFileKey": "KeyFromSettings1", "unknown": 1})"), reason);
    ASSERT_TRUE(usable) << reason;
    EXPECT_TRUE(usable->isCN);
    EXPECT_EQ(usable->dataFileKey, "KeyFromSettings1");
}

}  // namespace
