/*
 * Registers C++ functions on the engine's Java bridge, so a static Java call made through it is
 * answered on the desktop. installStandIns first hands the settings on, then names each method
 * with its JNI signature. The two templates adapt plain functions to the bridge's one callback
 * shape, which takes a JavaArgs and returns a JavaResult.
 */
#include "platform/desktop/StandIns.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/services/PlatformConfig.h"
#include "platform/desktop/AESUtils.h"
#include "platform/desktop/AppBridge.h"

namespace desktop {

namespace {

constexpr const char* kVoid = "()V";
constexpr const char* kBoolean = "()Z";
constexpr const char* kFloat = "()F";
constexpr const char* kString = "()Ljava/lang/String;";
constexpr const char* kCipher = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

// The callable takes no arguments, so any the caller passes are ignored. The lambda keeps its own
// copy of it, since the bridge calls it after this function has returned.
template <class F>
void onAppBridge(const char* method, const char* signature, F answer) {
    eng::JavaBridge::registerStatic("AppBridge", method, signature,
                                    [answer](const eng::JavaArgs&) -> eng::JavaResult {
                                        // The branch is chosen at compile time: a void call has no
                                        // value to turn into a JavaResult, so it runs and an empty
                                        // result is returned instead.
                                        if constexpr (std::is_void_v<decltype(answer())>) {
                                            answer();
                                            return {};
                                        } else {
                                            return answer();
                                        }
                                    });
}

template <class F>
void onAESUtils(const char* method, F cipher) {
    eng::JavaBridge::registerStatic("AESUtils", method, kCipher,
                                    [cipher](const eng::JavaArgs& args) -> eng::JavaResult {
                                        // (key, text); a call with other arguments fails like a Java call
                                        // would, with empty text.
                                        if (args.size() != 2) return std::string();
                                        // The order is passed on unchanged: key first, then text.
                                        return cipher(args[0], args[1]);
                                    });
}

}  // namespace

void installStandIns(const DesktopSettings& settings) {
    AppBridge::configure(settings);
    // The key goes to the platform settings, not to a bridge method.
    eng::setPlatformSetting("dataFileKey", settings.dataFileKey);

    onAppBridge("sendEmail", kVoid, &AppBridge::sendEmail);
    onAppBridge("getDeviceName", kString, &AppBridge::getDeviceName);
    onAppBridge("getImei", kString, &AppBridge::getImei);
    onAppBridge("gotoGoogleplayStore", kVoid, &AppBridge::gotoGoogleplayStore);
    onAppBridge("getDeviceHeightWidthScale", kFloat, &AppBridge::getDeviceHeightWidthScale);
    onAppBridge("hasRewardAdmob", kBoolean, &AppBridge::hasRewardAdmob);
    onAppBridge("showRewardAd", kVoid, &AppBridge::showRewardAd);
    onAppBridge("hasFullScreenAdmob", kBoolean, &AppBridge::hasFullScreenAdmob);
    onAppBridge("showFullScreenAd", kVoid, &AppBridge::showFullScreenAd);
    onAppBridge("isCN", kBoolean, &AppBridge::isCN);

    onAESUtils("encrypt", &AESUtils::encrypt);
    onAESUtils("decrypt", &AESUtils::decrypt);
}

}  // namespace desktop
