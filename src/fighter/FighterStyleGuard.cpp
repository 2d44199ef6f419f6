// The one check every way of making a fighter passes: a fighter fights with a style of the
// skill-book table. Saves, server answers, battle levels and role records are outside data
// and can name a style the table does not hold, or none at all.
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookTable.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/VavareraraRodida.h"

namespace {

// The starting style's configuration book: the player record's table entry while it is
// built, else a book made from its configuration.
eng::RefPtr<SkillBookInfo> startingStyle(const std::string& id) {
    if (PlayerInfo* p = current::player())
        if (SkillBookInfo* configured = p->getOneSkillBookConstInfoWithConstId(id)) return configured;
    eng::RefPtr<SkillBookInfo> made(new SkillBookInfo(id));
    made->release();  // held by `made`
    return made;
}

std::string describeBook(const SkillBookInfo* book) {
    if (!book) return "none";
    if (book->constId.empty()) return "a style with no id";
    std::string quoted;
    quoted += '"';
    quoted += book->constId;
    quoted += '"';
    return quoted;
}

}  // namespace

eng::RefPtr<SkillBookInfo> VavareraraRodida::styleOfTheTableFor(SkillBookInfo* book, const std::string& roleId) {
    if (book && skillbooks::isInTable(book->constId)) return book;
    const std::string startingId = skillbooks::startingStyleId();
    eng::log("a fighter of role \"%s\" was given %s, not a style of the skill-book table; it fights with the "
             "starting style %s",
             roleId.c_str(), describeBook(book).c_str(), startingId.c_str());
    return startingStyle(startingId);
}

std::string VavareraraRodida::styleIdOfTheTable(const std::string& styleId, const std::string& roleId) {
    if (skillbooks::isInTable(styleId)) return styleId;
    const std::string starting = skillbooks::startingStyleId();
    eng::log("a fighter of role \"%s\" was given the style \"%s\", which the skill-book table does not hold; it "
             "fights with the starting style %s",
             roleId.c_str(), styleId.c_str(), starting.c_str());
    return starting;
}

bool VavareraraRodida::fightsWithStyleOfTheTable() const {
    return theSkillBookInfo && skillbooks::isInTable(theSkillBookInfo->constId) && SkeletonPlayer &&
           !boneMap.empty();
}
