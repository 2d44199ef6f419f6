#include "ResourceCheck.h"

#include <json/json.h>

#include "engine/services/FileUtils.h"
#include "gm/GameManager.h"

namespace host {

namespace {

bool exists(const std::string& fileName) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (files->isFileExist(files->getWritablePath() + fileName)) return true;
    const std::string found = files->fullPathForFilename(fileName);
    return !found.empty() && files->isFileExist(found);
}

}  // namespace

std::vector<UnreadableDocument> unreadableConfigurationDocuments() {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    std::vector<UnreadableDocument> unreadable;
    for (const GM::ConstDataFile& file : GM::GameManager::constDataFiles()) {
        if (!exists(file.fileName)) {
            unreadable.push_back({file.fileName, "missing"});
            continue;
        }
        Json::Value document;
        if (!manager->loadJsonDataFromFile(file.fileName, &document))
            unreadable.push_back({file.fileName, "does not decipher or parse"});
        else if (!document.isObject())
            unreadable.push_back({file.fileName, "not an object"});
    }
    return unreadable;
}

std::string listOf(const std::vector<UnreadableDocument>& documents) {
    std::string list;
    for (const UnreadableDocument& document : documents) {
        if (!list.empty()) list += ", ";
        list += document.fileName + " (" + document.why + ")";
    }
    return list;
}

}  // namespace host
