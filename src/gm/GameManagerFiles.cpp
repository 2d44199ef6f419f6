// The data-file reader and writer: whole JSON documents enciphered as one text.
#include <memory>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "gm/AES.h"
#include "gm/GameManager.h"
#include "gm/JsonText.h"

namespace GM {

bool GameManager::loadJsonDataFromFile(const std::string& fileName, Json::Value* target) {
    if (!target) return false;
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string path = files->getWritablePath() + fileName;
    if (!files->isFileExist(path)) {
        path = files->fullPathForFilename(fileName);
        if (path.empty() || !files->isFileExist(path)) return false;
    }

    const std::string text = AES::getString(path);
    Json::Value parsed;
    bool ok = false;
    try {
        // Data files carry no comments worth keeping; not collecting them saves a tenth of the parse.
        m_reader["collectComments"] = false;
        std::unique_ptr<Json::CharReader> reader(m_reader.newCharReader());
        ok = reader->parse(text.data(), text.data() + text.size(), &parsed, nullptr);
    } catch (const std::exception&) {
        ok = false;  // the reader's depth limit throws
    }
    if (!ok) {
        eng::log("data file %s does not decipher or parse", fileName.c_str());
        *target = Json::Value();
        return false;
    }
    target->swap(parsed);
    return true;
}

bool GameManager::saveJsonDataToFile(const std::string& fileName, Json::Value& value) {
    const std::string path = eng::FileUtils::getInstance()->getWritablePath() + fileName;
    return AES::setString(getStringWithJsonData(value), path);
}

std::string GameManager::getStringWithJsonData(Json::Value& value) {
    return jsonText(value);
}

}  // namespace GM
