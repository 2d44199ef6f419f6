#include "gm/AES.h"

#include "engine/base/Log.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/services/FileUtils.h"
#include "engine/services/PlatformConfig.h"

namespace GM {

namespace {

const char* const kCipherClass = "AESUtils";
const char* const kCipherSignature = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

// The key's default, one character code per entry; the platform's "dataFileKey" setting
// takes its place where one is configured.
const int kKeyCodes[16] = {73, 110, 107, 102, 105, 115, 116, 68, 97, 116, 97, 75, 101, 121, 49, 54};

std::string& tableKey() {
    static std::string key;
    return key;
}

}  // namespace

std::string AES::getKeyString() {
    std::string& table = tableKey();
    if (table.empty()) {
        for (int code : kKeyCodes)
            table += static_cast<char>(code);
    }
    return eng::platformSetting("dataFileKey", table);
}

std::string AES::getString(const std::string& fullPath) {
    const std::string text = eng::FileUtils::getInstance()->getStringFromFile(fullPath);
    return eng::JniHelper::callStaticStringMethod(kCipherClass, "decrypt", kCipherSignature, getKeyString(),
                                                  text);
}

void AES::setString(const std::string& plainText, const std::string& fullPath) {
    const std::string enciphered = eng::JniHelper::callStaticStringMethod(
        kCipherClass, "encrypt", kCipherSignature, getKeyString(), plainText);
    // An empty answer is a failed cipher call; writing it would wipe the file it replaces.
    if (enciphered.empty()) {
        eng::log("could not encipher %s; the file is left as it was", fullPath.c_str());
        return;
    }
    if (!eng::FileUtils::getInstance()->writeStringToFile(enciphered, fullPath)) {
        eng::log("could not write %s", fullPath.c_str());
    }
}

}  // namespace GM
