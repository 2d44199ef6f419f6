// The device questions, the contact mail and the storage operations of GM::OC.
#include <cstdlib>

#include "engine/bridge/JavaBridge.h"
#include "engine/services/FileUtils.h"
#include "gm/OC.h"

namespace GM {

std::string OC::getDeviceUserName() {
    return eng::JniHelper::callStaticStringMethod("AppBridge", "getDeviceName", "()Ljava/lang/String;");
}

std::string OC::getDeviceUUID() {
    return eng::JniHelper::callStaticStringMethod("AppBridge", "getImei", "()Ljava/lang/String;");
}

void OC::contactAction() {
    eng::JniHelper::callStaticVoidMethod("AppBridge", "sendEmail", "()V");
}

// Returns before the file is gone. The exit waits for the callback, so a failed removal leaves the
// process running with its save.
void OC::clearAllData() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->removeFileAsync(files->getWritablePath() + "playerInfo.json", [](bool removed) {
        if (removed) std::exit(0);
    });
}

// The result is a number of directory entries under res/items/, not of bytes. With "a" as the
// folder, three entries listed in res/items/a give 3.
int OC::contentsSizeAtPath(const std::string& folder) {
    return static_cast<int>(eng::FileUtils::getInstance()->listFiles("res/items/" + folder).size());
}

}  // namespace GM
