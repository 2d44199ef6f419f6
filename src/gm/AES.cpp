#include "gm/AES.h"

#include <optional>
#include <utility>
#include <variant>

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

// The cipher's answer for the text under the key. The texts are whole data files, so they
// are moved into the call and out of its answer; the bridge's general helpers copy both,
// which costs more than the cipher itself.
std::string callCipher(const char* method, std::string text, std::string key = AES::getKeyString()) {
    eng::JavaArgs args;
    args.reserve(2);
    args.push_back(std::move(key));
    args.push_back(std::move(text));
    std::optional<eng::JavaResult> answer =
        eng::JavaBridge::call(kCipherClass, method, kCipherSignature, args);
    if (!answer) return {};
    if (std::string* value = std::get_if<std::string>(&*answer)) return std::move(*value);
    eng::log("%s.%s answered a value of another type", kCipherClass, method);
    return {};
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
    return decipher(eng::FileUtils::getInstance()->getStringFromFile(fullPath));
}

std::string AES::decipher(std::string enciphered) {
    return callCipher("decrypt", std::move(enciphered));
}

std::string AES::encipher(const std::string& key, std::string plainText) {
    return callCipher("encrypt", std::move(plainText), key);
}

bool AES::setString(const std::string& plainText, const std::string& fullPath) {
    const std::string enciphered = callCipher("encrypt", plainText);
    // An empty answer is a failed cipher call; writing it would wipe the file it replaces.
    if (enciphered.empty()) {
        eng::log("could not encipher %s; the file is left as it was", fullPath.c_str());
        return false;
    }
    if (!eng::FileUtils::getInstance()->writeStringToFile(enciphered, fullPath)) {
        eng::log("could not write %s", fullPath.c_str());
        return false;
    }
    return true;
}

}  // namespace GM
