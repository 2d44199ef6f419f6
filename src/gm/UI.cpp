/*
 * Derives both metrics from one ratio fetched over JNI: 0.45 gives a height of 921.6 and counts as
 * tall.
 */
#include "gm/UI.h"

#include "engine/bridge/JavaBridge.h"

namespace GM {

namespace {

float deviceHeightWidthScale() {
    return eng::JniHelper::callStaticFloatMethod("AppBridge", "getDeviceHeightWidthScale", "()F");
}

}  // namespace

float UI::getDeviceHeight() {
    return deviceHeightWidthScale() * 2048.0f;
}

bool UI::isPhoneX() {
    return deviceHeightWidthScale() < 0.5f;
}

}  // namespace GM
