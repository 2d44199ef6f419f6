// Installs the desktop stand-ins of the app's Java classes on the engine's bridge, under
// the classes' own names ("AppBridge", "AESUtils") and JNI signatures, and hands the
// data-file key to the platform configuration.
#pragma once

#include "platform/desktop/DesktopSettings.h"

namespace desktop {

void installStandIns(const DesktopSettings& settings);

}  // namespace desktop
