#include "ResourceCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>

#include <json/json.h>

#include "engine/services/FileUtils.h"
#include "gm/GameManager.h"
#include "platform/desktop/BoundedFile.h"

namespace host {

namespace {

// Each found by playing battles with it damaged: without the skill, skill-book or role table
// the fighters are made without their skills, styles or roles and no battle ends; without the
// battle-level table there is no battle at all. (Without the item table the fighters lack
// their weapons and the new player the starting style's item, but they fight with the
// starting style and battles end.)
const char* const kNeededByEveryBattle[] = {"res/skill.json", "res/skillBookConfig.json", "res/roleConfig.json",
                                            "res/battleLevelConfig.json"};

bool neededByEveryBattle(const std::string& fileName) {
    return std::find(std::begin(kNeededByEveryBattle), std::end(kNeededByEveryBattle), fileName) !=
           std::end(kNeededByEveryBattle);
}

// The file the game reads for the name: the writable folder's copy when it is a file, else
// the first found through the search paths; empty when there is none.
std::string pathTheGameReads(const std::string& fileName) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string writable = files->getWritablePath() + fileName;
    if (files->isFileExist(writable)) return writable;
    return files->fullPathForFilename(fileName);
}

std::string cannotBeRead(int error) {
    return std::string("cannot be read (") + std::strerror(error) + ")";
}

// Why the file at `path` can't be read, as far as the system tells before it is deciphered.
std::optional<std::string> whyNotReadable(const std::string& path) {
    struct stat about {};
    if (::stat(path.c_str(), &about) != 0) return errno == ENOENT ? "missing" : cannotBeRead(errno);
    if (!S_ISREG(about.st_mode)) return "is not a file";
    const auto size = static_cast<std::uintmax_t>(about.st_size);
    if (size > eng::kMaxWholeFileBytes)
        return "is too big (" + std::to_string(size) + " bytes; a data file holds at most " +
               desktop::sizeWords(eng::kMaxWholeFileBytes) + ")";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return cannotBeRead(errno);
    ::close(fd);
    return std::nullopt;
}

}  // namespace

std::vector<UnreadableDocument> unreadableConfigurationDocuments() {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    std::vector<UnreadableDocument> unreadable;
    for (const GM::ConstDataFile& file : GM::GameManager::constDataFiles()) {
        const bool needed = neededByEveryBattle(file.fileName);
        const std::string path = pathTheGameReads(file.fileName);
        if (path.empty()) {
            unreadable.push_back({file.fileName, "missing", needed});
            continue;
        }
        if (const std::optional<std::string> why = whyNotReadable(path)) {
            unreadable.push_back({file.fileName, *why, needed});
            continue;
        }
        Json::Value document;
        if (!manager->loadJsonDataFromFile(file.fileName, &document))
            unreadable.push_back({file.fileName, "does not decipher or parse", needed});
        else if (!document.isObject())
            unreadable.push_back({file.fileName, "not an object", needed});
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
