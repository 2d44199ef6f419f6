/*
 * Keeps a resettable run clock on top of wall-clock seconds, passes the rating request to Java,
 * and holds the login slot that cancelLogin empties.
 */
#include "gm/InactiveFacades.h"

#include "engine/bridge/JavaBridge.h"
#include "engine/services/Clock.h"

namespace GM {

namespace {

double& appRunBase() {
    static double base = 0.0;
    return base;
}

// Nothing ever stores a login completion; cancelLogin still empties the slot.
std::function<void()>& pendingLogin() {
    static std::function<void()> completion;
    return completion;
}

}  // namespace

// Until resetAppRunTime has stored a base, the base is 0 and this returns the whole wall-clock
// value.
std::int64_t SRE::getAppRunDuration() {
    return static_cast<std::int64_t>(static_cast<double>(eng::wallClockSeconds()) - appRunBase());
}

double SRE::resetAppRunTime() {
    appRunBase() = static_cast<double>(eng::wallClockSeconds());
    return appRunBase();
}

void Share::gotoAppRate() {
    eng::JniHelper::callStaticVoidMethod("AppBridge", "gotoGoogleplayStore", "()V");
}

void Share::cancelLogin() {
    pendingLogin() = nullptr;
}

}  // namespace GM
