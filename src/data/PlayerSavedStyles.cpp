// The owned styles as a save brings them back, and the style the restored record fights
// with. A save is outside data: an edited or damaged one can name styles the table does not
// hold, entries that are no style record at all, or no learned style in use.
#include <json/json.h>

#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookTable.h"
#include "engine/base/Log.h"

namespace {

// Why a saved style entry can't stand for an owned style; nullptr when it can.
const char* faultOfSavedStyle(const std::string& key, const Json::Value& entry) {
    if (!entry.isObject()) return "is not a style record";
    const Json::Value& id = jsonread::member(entry, "constId");
    if (!id.isString() || id.asString().empty()) return "has no style id (\"constId\")";
    if (id.asString() != key) return "names another style as its id (\"constId\")";
    if (!skillbooks::isInTable(key)) return "names a style the skill-book table does not hold";
    return nullptr;
}

bool isStyleToFightWith(const SkillBookInfo* book) {
    return book && book->learningStatus == LearningStatusLearned && skillbooks::isInTable(book->constId);
}

}  // namespace

void PlayerInfo::restoreSkillBooksFromSave(Json::Value& section) {
    keptSkillBookEntries = Json::Value(Json::objectValue);
    if (!section.isObject()) return;
    // The document keeps its members in ascending byte order of their names already.
    for (auto it = section.begin(), end = section.end(); it != end; ++it) {
        const std::string key = it.name();
        if (const char* fault = faultOfSavedStyle(key, *it)) {
            eng::log("the save's style entry \"%s\" %s; it is kept in the save, but neither learned nor used",
                     key.c_str(), fault);
            keptSkillBookEntries[key] = *it;
            continue;
        }
        SkillBookInfo*& record = skillBookInfoMap[key];
        if (!record) record = new SkillBookInfo();
        record->updateWithJsonData(*it);  // reads the member in place
    }
}

void PlayerInfo::settleStyleInUse(const Json::Value& named) {
    SkillBookInfo* namedBook = named.isString() ? getOneSkillBookWithConstId(named.asString()) : nullptr;
    if (isStyleToFightWith(namedBook)) {
        usingSkillBookInfo = namedBook;
        return;
    }
    const std::string asked = skillbooks::describe(named);
    for (const std::string& id : skillbooks::tableIds()) {
        SkillBookInfo* book = getOneSkillBookWithConstId(id);
        if (!isStyleToFightWith(book)) continue;
        usingSkillBookInfo = book;
        eng::log("the save's style in use (%s) is not a learned style of the table; %s is used", asked.c_str(),
                 id.c_str());
        return;
    }
    createInitSKillBooksDataForNewUser();
    // The starting item may be missing from an edited item table: the style is granted itself.
    const std::string startingId = skillbooks::startingStyleId();
    if (!isStyleToFightWith(usingSkillBookInfo) && skillbooks::isInTable(startingId))
        usingSkillBookInfo = addOneSkillBookWithConstId(startingId, true);
    const std::string given = isStyleToFightWith(usingSkillBookInfo) ? usingSkillBookInfo->constId : "none";
    eng::log("the save holds no learned style (its style in use: %s); the starting style is given: %s",
             asked.c_str(), given.c_str());
}
