// The data-file reader and writer: whole JSON documents enciphered as one text.
#include <memory>
#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"
#include "engine/services/WholeFileRead.h"
#include "gm/AES.h"
#include "gm/GameManager.h"
#include "gm/JsonFastRead.h"
#include "gm/JsonText.h"

namespace GM {

bool GameManager::loadJsonDataFromFile(const std::string& fileName, Json::Value* target) {
    return loadJsonDataFromFile(fileName, target, nullptr);
}

bool GameManager::loadJsonDataFromFile(const std::string& fileName, Json::Value* target,
                                       std::string* plainText) {
    if (!target) return false;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string path = files->getWritablePath() + fileName;
    if (!files->isFileExist(path)) {
        path = files->fullPathForFilename(fileName);
        if (path.empty() || !files->isFileExist(path)) return false;
    }

    // Read whole, deciphered and parsed, a file takes some times its size in memory: the read
    // stops a byte past the bound.
    eng::WholeFile file = eng::readWholeFile(path);
    if (file.outcome == eng::WholeFile::Outcome::TooBig) {
        eng::log("data file %s is too big (%ju%s bytes; a data file holds at most %s); it is not read",
                 fileName.c_str(), file.bytesSeen, file.grew ? " or more" : "",
                 eng::sizeWords(eng::kMaxWholeFileBytes).c_str());
        *target = Json::Value();
        return false;
    }
    if (file.outcome != eng::WholeFile::Outcome::Read) {
        eng::log("data file %s %s", fileName.c_str(), eng::whyNotRead(file).c_str());
        *target = Json::Value();
        return false;
    }

    Json::Value parsed;
    std::string text = AES::decipher(std::move(file.text));
    if (!parseJsonText(text, &parsed)) {
        eng::log("data file %s does not decipher or parse", fileName.c_str());
        *target = Json::Value();
        return false;
    }
    target->swap(parsed);
    if (plainText) *plainText = std::move(text);
    return true;
}

namespace {

// The reader settings the fast path gives the results of: JsonCpp's defaults, comments
// not collected.
const Json::Value& fastPathSettings() {
    static const Json::Value settings = [] {
        Json::CharReaderBuilder builder;
        builder["collectComments"] = false;
        return builder.settings_;
    }();
    return settings;
}

}  // namespace

bool GameManager::parseJsonText(const std::string& text, Json::Value* target) {
    // Data files carry no comments worth keeping; not collecting them saves a tenth of the parse.
    m_reader["collectComments"] = false;
    if (m_reader.settings_ == fastPathSettings() && readJsonFast(text, *target) == FastJsonRead::Parsed)
        return true;
    *target = Json::Value();
    bool ok = false;
    try {
        std::unique_ptr<Json::CharReader> reader(m_reader.newCharReader());
        ok = reader->parse(text.data(), text.data() + text.size(), target, nullptr);
    } catch (const std::exception&) {
        ok = false;  // the reader's depth limit throws
    }
    if (!ok) *target = Json::Value();
    return ok;
}

bool GameManager::saveJsonDataToFile(const std::string& fileName, Json::Value& value) {
    return saveJsonTextToFile(fileName, getStringWithJsonData(value));
}

bool GameManager::saveJsonTextToFile(const std::string& fileName, std::string plainText) {
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + fileName;
    std::string key = AES::getKeyString();
    return eng::FileWriteQueue::shared().submit(
        path, [path, key = std::move(key), text = std::move(plainText)]() -> std::optional<std::string> {
            std::string enciphered = AES::encipher(key, text);
            // An empty answer is a failed cipher call; writing it would wipe the file it replaces.
            if (enciphered.empty()) {
                eng::log("could not encipher %s; the file is left as it was", path.c_str());
                return std::nullopt;
            }
            return enciphered;
        });
}

std::string GameManager::getStringWithJsonData(Json::Value& value) {
    return jsonText(value);
}

}  // namespace GM
