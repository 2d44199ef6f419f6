/*
 * Checks the bridge that takes JNI-style static calls and answers them from handlers registered in
 * C++. A call finds its handler by class, method and signature together, passes its arguments as
 * strings and gets a typed result. With no fitting answer the caller gets the default of its type
 * and a log line. The registry is shared, so the fixture empties it before and after a test.
 */
#include "engine/bridge/JavaBridge.h"

#include <gtest/gtest.h>

#include "tests/engine/services/Sandbox.h"

namespace {

using eng::JavaBridge;
using eng::JniHelper;
using inkfist_test::LogCapture;

class JavaBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override { JavaBridge::unregisterAll(); }
    // Handlers capture locals of a test by reference, so they must not stay registered after it.
    void TearDown() override { JavaBridge::unregisterAll(); }
};

TEST_F(JavaBridgeTest, CallsReachTheHandlerOfTheirClassMethodAndSignature) {
    eng::JavaArgs seen;
    JavaBridge::registerStatic("AESUtils", "encrypt",
                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                               [&](const eng::JavaArgs& args) -> eng::JavaResult {
                                   seen = args;
                                   return std::string("sealed");
                               });
    JavaBridge::registerStatic("AppBridge", "getDeviceHeightWidthScale", "()F",
                               [](const eng::JavaArgs&) -> eng::JavaResult { return 0.75f; });
    int emails = 0;
    JavaBridge::registerStatic("AppBridge", "sendEmail", "()V", [&](const eng::JavaArgs&) -> eng::JavaResult {
        ++emails;
        return {};
    });

    // One argument is a string object and the other a literal; both must arrive as the same kind
    // of argument.
    std::string key = "k";
    EXPECT_EQ(
        JniHelper::callStaticStringMethod(
            "AESUtils", "encrypt", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", key, "text"),
        "sealed");
    EXPECT_EQ(seen, (eng::JavaArgs{"k", "text"}));
    EXPECT_EQ(JniHelper::callStaticFloatMethod("AppBridge", "getDeviceHeightWidthScale", "()F"), 0.75f);
    JniHelper::callStaticVoidMethod("AppBridge", "sendEmail", "()V");
    EXPECT_EQ(emails, 1);
}

TEST_F(JavaBridgeTest, UnansweredCallsGiveTheTypesDefaultAndLogOncePerMethod) {
    // Registered under another signature or answering another type counts as no answer.
    JavaBridge::registerStatic("AppBridge", "isCN", "()I",
                               [](const eng::JavaArgs&) -> eng::JavaResult { return 1; });
    // Here the signature fits, but the handler answers with a bool where a string is due.
    JavaBridge::registerStatic("AppBridge", "getImei", "()Ljava/lang/String;",
                               [](const eng::JavaArgs&) -> eng::JavaResult { return true; });
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(JniHelper::callStaticBooleanMethod("AppBridge", "isCN", "()Z"));
        EXPECT_EQ(JniHelper::callStaticIntMethod("AppBridge", "missingInt", "()I"), 0);
        EXPECT_EQ(JniHelper::callStaticFloatMethod("Missing", "getDeviceHeightWidthScale", "()F"), 0.f);
        EXPECT_EQ(JniHelper::callStaticStringMethod("AppBridge", "getDeviceName", "()Ljava/lang/String;"),
                  "");
        JniHelper::callStaticVoidMethod("AppBridge", "showRewardAd", "()V");
    }
    // Three rounds of five unanswered calls make 15 calls but 5 lines, one for each method.
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_TRUE(log.contains("AppBridge.isCN()Z"));
    // The wrong type is dropped rather than converted, so the caller sees the empty default.
    EXPECT_EQ(JniHelper::callStaticStringMethod("AppBridge", "getImei", "()Ljava/lang/String;"), "");
    EXPECT_TRUE(log.contains("another type"));
}

}  // namespace
