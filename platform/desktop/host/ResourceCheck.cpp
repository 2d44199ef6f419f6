#include "ResourceCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>

#include "app/AppDelegate.h"
#include "data/SkillBookInfo.h"
#include "data/SkillBookTable.h"
#include "data/SkillInfo.h"
#include "engine/services/FileUtils.h"
#include "engine/services/WholeFileRead.h"
#include "fighter/FighterSkeletonCheck.h"
#include "gm/GameManager.h"
#include "gm/OC.h"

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

// Why the file at `path` can't be read, as far as the system tells before it is deciphered or
// parsed; `holder` names what such a file is ("a data file") in the words on its size. Nothing
// is opened that could hold the check: what is not a regular file is refused by its kind.
std::optional<std::string> whyNotReadable(const std::string& path, const char* holder) {
    struct stat about {};
    if (::stat(path.c_str(), &about) != 0) return errno == ENOENT ? "missing" : cannotBeRead(errno);
    if (!S_ISREG(about.st_mode)) return "is not a file";
    const auto size = static_cast<std::uintmax_t>(about.st_size);
    if (size > eng::kMaxWholeFileBytes)
        return "is too big (" + std::to_string(size) + " bytes; " + holder + " holds at most " +
               eng::sizeWords(eng::kMaxWholeFileBytes) + ")";
    // Without O_NONBLOCK a FIFO put in the file's place since the look above would hold the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return cannotBeRead(errno);
    ::close(fd);
    return std::nullopt;
}

constexpr const char* kSkillTable = "res/skill.json";
constexpr const char* kSkillBookTable = "res/skillBookConfig.json";
constexpr const char* kItemTable = "res/itemConfig.json";
// Named of a skill table whose entries a battle reads wrong: enough to find the fault by.
constexpr std::size_t kEntriesNamed = 3;
constexpr std::size_t kMembersNamedPerEntry = 3;

const Json::Value& documentOf(const Configuration& configuration, const std::string& fileName) {
    static const Json::Value none;
    const auto found = configuration.documents.find(fileName);
    return found == configuration.documents.end() ? none : found->second;
}

// The first of `texts`, and how many more there are.
std::string firstOf(const std::vector<std::string>& texts, std::size_t shown, const char* separator,
                    const char* moreOf) {
    std::string list;
    for (std::size_t i = 0; i < texts.size() && i < shown; ++i) {
        if (i > 0) list += separator;
        list += texts[i];
    }
    if (texts.size() > shown) {
        list += separator;
        list += "and " + std::to_string(texts.size() - shown) + " more" + moreOf;
    }
    return list;
}

// The skill records whose members a battle reads as absent, for they are of another type.
std::optional<std::string> wronglyTypedSkills(const Json::Value& skills) {
    std::vector<std::string> entries;
    for (auto it = skills.begin(); it != skills.end(); ++it) {
        const std::vector<std::string> wrong = SkillInfo::membersOfTheWrongType(*it);
        if (!wrong.empty()) entries.push_back(it.name() + ": " + firstOf(wrong, kMembersNamedPerEntry, ", ", ""));
    }
    if (entries.empty()) return std::nullopt;
    return "a battle reads members of these entries as absent, for they are of the wrong type: " +
           firstOf(entries, kEntriesNamed, "; ", " entries");
}

// The complete styles whose fighters can never fight: without a "run" move they never close in
// on anyone, and without an attack among the basic skills, the ones learned from the start,
// they never strike. A battle between such fighters never ends. Read as a style's book reads
// its skills and a skill its type and subtypes.
std::optional<std::string> stylesThatCannotFight(const Json::Value& books, const Json::Value& skills) {
    if (!books.isObject() || !skills.isObject()) return std::nullopt;
    std::map<std::string, std::vector<std::string>> packs;
    for (auto it = skills.begin(); it != skills.end(); ++it)
        packs[GM::OC::packOfSkillRecord(*it)].push_back(it.name());
    const auto skillsOfPack = [&packs](const std::string& pack) { return packs[pack]; };
    const auto any = [&skills](const std::vector<std::string>& ids, const auto& is) {
        return std::any_of(ids.begin(), ids.end(), [&](const std::string& id) {
            const Json::Value* record = skills.find(id.data(), id.data() + id.size());
            return record && record->isObject() && is(*record);
        });
    };
    const auto runs = [](const Json::Value& record) { return SkillInfo::recordHasSubType(record, "run"); };
    std::vector<std::string> styles;
    for (auto it = books.begin(); it != books.end(); ++it) {
        int complete = 0;
        GM::GameManager::mySetIntValueWithJsonData(complete, *it, "isComplete");
        if (complete == 0) continue;
        const std::vector<std::string> basics = SkillBookInfo::basicSkillIdsOf(*it);
        const bool strikes = any(basics, SkillInfo::isAttackRecord);
        const bool closesIn = any(SkillBookInfo::skillIdsOfCompleteBook(*it, skillsOfPack), runs) || any(basics, runs);
        if (!strikes || !closesIn)
            styles.push_back(it.name() + (strikes ? " (no run move)" : closesIn ? " (no basic attack)" : " (neither)"));
    }
    if (styles.empty()) return std::nullopt;
    return "these styles give their fighters no \"run\" move or no attack among their basic skills, so they "
           "never close in or never strike: " +
           firstOf(styles, kEntriesNamed, ", ", " styles");
}

// Fighters are made on the skeleton and atlas their style names; a skeleton found where the
// launch looks for it and readable is loaded as a fighter loads it.
void addSkeletonFaults(const skillbooks::SkeletonFiles& files, std::vector<ResourceFault>& faults) {
    auto add = [&faults](ResourceFault fault) {
        fault.neededByEveryBattle = true;
        for (const ResourceFault& known : faults)
            if (known.fileName == fault.fileName && known.why == fault.why) return;
        faults.push_back(std::move(fault));
    };
    if (files.skeleton.empty() || files.atlas.empty()) {
        add({kSkillBookTable, "a style names " +
                                  (files.skeleton.empty() ? "the atlas " + files.atlas + " without a skeleton"
                                                          : "the skeleton " + files.skeleton + " without an atlas")});
        return;
    }
    for (const std::string& name : {files.atlas, files.skeleton}) {
        const std::string path = eng::FileUtils::getInstance()->fullPathForFilename(name);
        if (const std::optional<std::string> why = path.empty() ? "missing" : whyNotReadable(path, "such a file")) {
            add({name, *why});
            return;
        }
    }
    if (const std::optional<fighterskeleton::Fault> fault = fighterskeleton::faultOf(files.skeleton, files.atlas))
        add({fault->fileName, fault->why});
}

// The folders the launch looks files up in, for as long as it lives. (The launch's set-up
// also gives the frame its size and reads the language table, as the launch would.)
class LaunchFolders {
  public:
    LaunchFolders() : before_(eng::FileUtils::getInstance()->getSearchPaths()) {
        AppDelegate::setUpFrameAndResourcePaths();
    }
    ~LaunchFolders() { eng::FileUtils::getInstance()->setSearchPaths(before_); }
    LaunchFolders(const LaunchFolders&) = delete;
    LaunchFolders& operator=(const LaunchFolders&) = delete;

  private:
    std::vector<std::string> before_;
};

}  // namespace

Configuration readConfiguration() {
    GM::GameManager* manager = GM::GameManager::sharedManager();
    Configuration configuration;
    for (const GM::ConstDataFile& file : GM::GameManager::constDataFiles()) {
        const bool needed = neededByEveryBattle(file.fileName);
        const std::string path = pathTheGameReads(file.fileName);
        if (path.empty()) {
            configuration.unreadable.push_back({file.fileName, "missing", needed});
            continue;
        }
        if (const std::optional<std::string> why = whyNotReadable(path, "a data file")) {
            configuration.unreadable.push_back({file.fileName, *why, needed});
            continue;
        }
        Json::Value document;
        if (!manager->loadJsonDataFromFile(file.fileName, &document))
            configuration.unreadable.push_back({file.fileName, "does not decipher or parse", needed});
        else if (!document.isObject())
            configuration.unreadable.push_back({file.fileName, "not an object", needed});
        else
            configuration.documents[file.fileName] = std::move(document);
    }
    return configuration;
}

std::vector<ResourceFault> whatNoBattleCanBeFoughtWith(const Configuration& configuration) {
    std::vector<ResourceFault> faults;
    const Json::Value& books = documentOf(configuration, kSkillBookTable);
    // Every new player is given it, and the style guard falls back to it.
    const std::string startingStyle = skillbooks::startingStyleId(documentOf(configuration, kItemTable), books);
    if (!skillbooks::isInTable(books, startingStyle))
        faults.push_back({kSkillBookTable,
                          "lacks the starting style \"" + startingStyle +
                              "\", which every new player is given and every fighter without a style of the "
                              "table fights with",
                          true});
    {
        const LaunchFolders folders;
        for (const skillbooks::SkeletonFiles& files : skillbooks::skeletonsOfTheStyles(books))
            addSkeletonFaults(files, faults);
    }
    if (const std::optional<std::string> why = wronglyTypedSkills(documentOf(configuration, kSkillTable)))
        faults.push_back({kSkillTable, *why, true});
    if (const std::optional<std::string> why = stylesThatCannotFight(books, documentOf(configuration, kSkillTable)))
        faults.push_back({kSkillBookTable, *why, true});
    return faults;
}

std::string listOf(const std::vector<ResourceFault>& documents) {
    std::string list;
    for (const ResourceFault& document : documents) {
        if (!list.empty()) list += ", ";
        list += document.fileName + " (" + document.why + ")";
    }
    return list;
}

}  // namespace host
