// The player's skill books: the table of configured books, granting, the derived lists,
// the book in use, trial and dropped books.
#include <algorithm>
#include <limits>

#include "audio/SoundManager.h"
#include "data/PlayerInfo.h"
#include "data/RecordHooks.h"
#include "engine/base/Log.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"
#include "gm/OC.h"

using GM::GameManager;

namespace {

// Keeps two tables of skill books by id: the configured ones, filled one per loading step, and the
// owned ones, from which updateBooksInfo derives the learned, learning, unlearned and upgrading
// lists. Granting a new book adds it to the owned table, rebuilds the lists and then notifies
// listeners. The locked, trial and dropped choices all start from the whole book ids, so
// initSkillBookConstData has to run before them. Random choices go through one helper that gives
// an empty id for an empty list.
std::string pickOne(const std::vector<std::string>& list) {
    if (list.empty()) return {};
    if (list.size() == 1) return list[0];
    return list[eng::random() % list.size()];
}

}  // namespace

void PlayerInfo::initSkillBookConstData() {
    // Built afresh, so that reloading the configuration does not list every book twice.
    wholeBookIdArray.clear();
    // Gives the nine ids whole_book_0001 to whole_book_0009; index 0 in the array is book 1.
    for (int n = 1; n <= 9; ++n)
        wholeBookIdArray.push_back(eng::formatString("whole_book_%04d", n));
    const Json::Value& doc = GameManager::sharedManager()->getSkillBookConfigDoc();
    // The ids are taken once: later lookups add members to the document.
    skillBookConfigIds = doc.isObject() ? doc.getMemberNames() : std::vector<std::string>();
    skillBookConfigWalk = 0;
}

void PlayerInfo::loadSkillBookConstDataStep(int) {
    // The step number is ignored and the walk keeps its own position, so calls beyond the last id
    // do nothing.
    if (skillBookConfigWalk >= skillBookConfigIds.size()) return;
    addOneSkillBookConstInfo(skillBookConfigIds[skillBookConfigWalk]);
    ++skillBookConfigWalk;
}

void PlayerInfo::loadAniamtionCache(int index) {
    // Indexes 0 to 8 match the nine whole book ids. Devices without big memory skip the
    // preloading.
    if (GM::OC::getIsBigMemoryDevice() && index <= 8) initSkillBookAnimCacheWithIndex(index);
}

void PlayerInfo::initSkillBookAnimCacheWithIndex(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= wholeBookIdArray.size()) return;
    const RecordFighterHooks& fighters = recordFighterHooks();
    if (!recordHookInstalled(fighters.makeCacheFighter != nullptr, "skeleton cache fighter")) return;
    addSpineAnimCacheWithSkillBookId(wholeBookIdArray[static_cast<std::size_t>(index)],
                                     fighters.makeCacheFighter());
}

void PlayerInfo::initSkillBookAnimCache() {
    const RecordFighterHooks& fighters = recordFighterHooks();
    if (!recordHookInstalled(fighters.makeCacheFighter != nullptr, "skeleton cache fighter")) return;
    // One fighter serves the whole loop, while the single-index version makes one per call.
    VavareraraRodida* fighter = fighters.makeCacheFighter();
    for (const std::string& id : wholeBookIdArray)
        addSpineAnimCacheWithSkillBookId(id, fighter);
}

void PlayerInfo::addSpineAnimCacheWithSkillBookId(const std::string& constId, VavareraraRodida* fighter) {
    // The file names come from the configured table, so a book whose loading step has not run yet
    // is passed over.
    const SkillBookInfo* book = getOneSkillBookConstInfoWithConstId(constId);
    const RecordFighterHooks& fighters = recordFighterHooks();
    if (!book || !fighter || !recordHookInstalled(fighters.loadSkeleton != nullptr, "skeleton loader"))
        return;
    // Only the cache entry is wanted; the node made on the way is released at the frame's end.
    fighters.loadSkeleton(*fighter, book->animJsonFile, book->animAtlasFile);
}

SkillBookInfo* PlayerInfo::addOneSkillBookConstInfo(const std::string& constId) {
    // A repeated id returns the record already stored, so pointers handed out earlier still refer
    // to the one in the table.
    if (SkillBookInfo* found = getOneSkillBookConstInfoWithConstId(constId)) return found;
    auto* book = new SkillBookInfo(constId);
    skillBookConstInfoMap[constId] = book;
    return book;
}

SkillBookInfo* PlayerInfo::getOneSkillBookConstInfoWithConstId(const std::string& constId) const {
    auto it = skillBookConstInfoMap.find(constId);
    return it == skillBookConstInfoMap.end() ? nullptr : it->second;
}

SkillBookInfo* PlayerInfo::getOneSkillBookWithConstId(const std::string& constId) const {
    auto it = skillBookInfoMap.find(constId);
    return it == skillBookInfoMap.end() ? nullptr : it->second;
}

bool PlayerInfo::hasLearnedOneKungfu(const std::string& constId) const {
    const SkillBookInfo* book = getOneSkillBookWithConstId(constId);
    // Owning a book is not enough: one still being learned, or granted unlearned, gives false.
    return book && book->learningStatus == LearningStatusLearned;
}

std::vector<std::string> PlayerInfo::getLockedGongfuArray() const {
    std::vector<std::string> locked;
    for (const std::string& id : wholeBookIdArray)
        if (!getOneSkillBookWithConstId(id)) locked.push_back(id);
    return locked;
}

SkillBookInfo* PlayerInfo::addOneSkillBookWithConstId(const std::string& constId, bool learned) {
    if (SkillBookInfo* owned = getOneSkillBookWithConstId(constId)) {
        // A repeated grant can raise a book to learned but not lower it: with learned false the
        // status stays as it was. No notification is posted on this path.
        if (learned) {
            owned->learningStatus = LearningStatusLearned;
            updateBooksInfo();
        }
        return owned;
    }
    auto* book = new SkillBookInfo(constId);
    if (learned) book->learningStatus = LearningStatusLearned;
    // The style's weapon comes in use with the style; a weapon owned already keeps its state,
    // since the record marked here then joins no table.
    if (!book->defaultWeaponItemId.empty())
        addOneOwnedGameItemInfoWithId(book->defaultWeaponItemId)->isBeingUsed = true;
    // The table is filled before the rebuild because updateBooksInfo reads it, and the
    // notification comes last so that listeners find both up to date.
    skillBookInfoMap[constId] = book;
    updateBooksInfo();
    eng::NotificationCenter::getInstance()->postNotification("updateSkillBookInfoNotif");
    return book;
}

SkillBookInfo* PlayerInfo::addOneSkillBookWithItemId(const std::string& itemId, bool learned) {
    eng::RefPtr<GameItemInfo> item(new GameItemInfo());
    // Drops the reference held since creation, leaving the RefPtr to keep the item alive until the
    // function returns.
    item->release();
    item->initWithConstId(itemId);
    // Has to be set before the item is granted on the next line, since the grant takes nothing but
    // the item.
    item->grantAsLearned = learned;
    addOneRealGameItemWithItemInfo(item);
    // The book is looked up by the id the item stands for, not by the item id; the result is null
    // if the grant left no such book in the owned table.
    return getOneSkillBookWithConstId(item->realGameItemId);
}

void PlayerInfo::createInitSKillBooksDataForNewUser() {
    if (SkillBookInfo* book = addOneSkillBookWithItemId("item_skill_book_sl", true))
        usingSkillBookInfo = book;
    updateBooksInfo();
}

void PlayerInfo::buyKungfuBook(const std::string& itemId) {
    // getMaxKungfuCount adds this bonus to the usable slots, so each purchase also widens the
    // limit by one.
    bonusUsableSkillBookNum += 1;
    addOneSkillBookWithItemId(itemId, true);
    SoundManager::sharedManager()->play(8);
}

void PlayerInfo::addTestBook() {
    for (const char* id :
         {"item_skill_book_cq", "item_skill_book_gs", "item_skill_book_boxing", "item_skill_book_tq",
          "item_skill_book_yc", "item_skill_book_ds", "item_skill_book_qs", "item_skill_book_js"})
        addOneSkillBookWithItemId(id, false);
    updateAllBattleLevelsRewardItemHintInfo();
}

void PlayerInfo::useOneSkillBookWithConstId(const std::string& constId) {
    if (SkillBookInfo* book = getOneSkillBookWithConstId(constId)) usingSkillBookInfo = book;
}

void PlayerInfo::useOneSkillBookWithIndex(int index) {
    // The index counts within learnedBooks, which updateBooksInfo rebuilds, so an index kept
    // across a rebuild may point at another book.
    if (index >= 0 && static_cast<std::size_t>(index) < learnedBooks.size())
        usingSkillBookInfo = learnedBooks[static_cast<std::size_t>(index)];
}

int PlayerInfo::getTheIndexOfCurUsingSKillBook() const {
    if (!usingSkillBookInfo) return 0;
    for (std::size_t i = 0; i < learnedBooks.size(); ++i)
        if (learnedBooks[i]->constId == usingSkillBookInfo->constId) return static_cast<int>(i);
    // Index 0 also stands for no book in use and for a book in use that is not among the learned
    // ones.
    return 0;
}

void PlayerInfo::updateBooksInfo() {
    unlearnedBooks.clear();
    learnedBooks.clear();
    learningBooks.clear();
    upgradingBooks.clear();
    for (const auto& [id, book] : skillBookInfoMap) {
        if (!book) continue;
        switch (book->learningStatus) {
            case LearningStatusLearned:
                learnedBooks.push_back(book);
                // An upgrading book appears in both lists, and the upgrade state counts only once
                // the book is learned.
                if (book->upgradingStatus == 1) upgradingBooks.push_back(book);
                break;
            case LearningStatusLearning:
                learningBooks.push_back(book);
                break;
            case LearningStatusNotLearned:
                unlearnedBooks.push_back(book);
                break;
            default:
                break;
        }
    }
}

std::string PlayerInfo::getOneNewTrialSkillBookConstIdIfPossible() {
    // Candidates are sought in three rounds: books neither owned nor lent before, then any not
    // lent before, then all of them. Once all nine have been lent, every later call draws from the
    // full nine, since the marks are not cleared here.
    std::vector<std::string> candidates;
    for (const std::string& id : wholeBookIdArray)
        if (!getOneSkillBookWithConstId(id) && !trialUsedBookIdMap.count(id)) candidates.push_back(id);
    if (candidates.empty())
        for (const std::string& id : wholeBookIdArray)
            if (!trialUsedBookIdMap.count(id)) candidates.push_back(id);
    if (candidates.empty()) candidates = wholeBookIdArray;

    auto armed = [this](const std::string& id) {
        const SkillBookInfo* book = getOneSkillBookConstInfoWithConstId(id);
        return book && !book->defaultWeaponItemId.empty();
    };
    // Candidates are split by whether they carry a default weapon, compared with the book in use.
    // With no book in use the player counts as unarmed, as does a candidate without a configured
    // record.
    const bool usingArmed = usingSkillBookInfo && !usingSkillBookInfo->defaultWeaponItemId.empty();
    std::vector<std::string> different, alike;
    for (const std::string& id : candidates)
        (armed(id) != usingArmed ? different : alike).push_back(id);

    std::string pick;
    // Rolls 0 to 9 out of 0 to 99 pick from the differing group, a 10 percent chance. Other rolls
    // pick from the alike group, or from the differing one if nothing is alike.
    if (!different.empty() && eng::random() % 100 <= 9)
        pick = pickOne(different);
    else
        pick = pickOne(alike.empty() ? different : alike);
    if (pick.empty()) return pick;  // no whole books configured: nothing to lend or record
    trialUsedBookIdMap[pick] = 1;
    saveJsonData();
    return pick;
}

std::string PlayerInfo::getOneNewlyDroppedSkillBookConstIdIfPossible() {
    // Rolls 10 to 99 drop nothing, so a book falls in 10 of 100 cases, and then only if one is
    // still locked.
    if (eng::random() % 100 >= 10) return {};
    return pickOne(getLockedGongfuArray());
}

std::int32_t PlayerInfo::secondsLeftUntil(std::int64_t endTime, std::int64_t now) {
    std::int64_t left = 0;
    // The end time may be far enough from now to overflow 64 bits; the comparison then supplies
    // the sign the difference should have. The clamp below narrows the result: 5000000000 seconds
    // left becomes 2147483647, while an end 60 seconds ago stays -60.
    if (__builtin_sub_overflow(endTime, now, &left))
        left = endTime > now ? std::numeric_limits<std::int64_t>::max()
                             : std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t PlayerInfo::getSkillBookSecondsLeft(const SkillBookInfo& book) {
    std::int64_t endTime = 0;
    // Learning is checked first, so its end time wins if both states are set. A book in neither
    // state gives 0, and a negative result means the end has passed.
    if (book.learningStatus == LearningStatusLearning)
        endTime = book.endTime;
    else if (book.upgradingStatus == 1)
        endTime = book.upgradingEndTime;
    else
        return 0;
    return secondsLeftUntil(endTime, GameManager::sharedManager()->getCurrentTime());
}

std::int32_t PlayerInfo::getFinishNowGoldCost(std::int32_t secondsLeft) {
    if (secondsLeft <= 0) return 0;
    // Costs one gold per started hour: 1 and 3600 seconds both cost 1, and 3601 costs 2. The sum
    // is made in 64 bits because adding 3599 to a large 32-bit value would overflow.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(secondsLeft) + 3599) / 3600);
}
