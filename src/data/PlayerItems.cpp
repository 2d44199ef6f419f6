// Items the player owns: granting by category, ownership queries, weapons in use and new
// weapons, skin parts, obtainable rewards, stars and chests.
#include <algorithm>

#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the tail. For "item_dao_0001" and "01" the comparison starts at 13 - 2 = 11 and matches.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

eng::RefPtr<GameItemInfo> makeItem(const std::string& id) {
    eng::RefPtr<GameItemInfo> item(new GameItemInfo(id));
    item->release();  // the RefPtr keeps the one reference
    return item;
}

}  // namespace

// Grants by category and hands back the item passed in, not the owned record, which is built
// separately from the id. A null item comes back as null, and a category without a branch here
// changes nothing.
GameItemInfo* PlayerInfo::addOneRealGameItemWithItemInfo(GameItemInfo* item) {
    if (!item) return item;
    const std::string& category = item->category;
    if (category == "skin") {
        // The whole skin is marked under its real id in the same JSON object that addSkinPart
        // writes its part keys to.
        jsonread::writable(getSkinComponentsData(), item->realGameItemId) = 1;
        addOneOwnedGameItemInfoWithId(item->id);
    } else if (category == "weapon") {
        // A weapon owned already gets a record of its own that no table holds, so the owned
        // one keeps its marks.
        GameItemInfo* owned = addOneOwnedGameItemInfoWithId(item->id);
        // Weapons whose id ends in "01" are granted silently: "item_dao_0001" gets no mark, while
        // "item_dao_0010" is marked new and announced.
        if (!endsWith(owned->id, "01")) {
            owned->isNew = true;
            eng::NotificationCenter::getInstance()->postNotification("updataWeapon");
        }
    } else if (category == "color") {
        addOneOwnedGameItemInfoWithId(item->id);
    } else if (category == "money") {
        int amount = 0;
        // Without exactly two range values the amount stays 0, and that 0 still goes through the
        // steps below.
        if (item->valueRangeArray.size() == 2) {
            const int low = GM::toIntSaturated<int>(item->valueRangeArray[0]);
            const int high = GM::toIntSaturated<int>(item->valueRangeArray[1]);
            // A range written the wrong way round (or empty) pays its minimum.
            const std::int64_t span = static_cast<std::int64_t>(high) - low + 1;
            // The span is counted in 64 bits so that the widest int range cannot overflow. A range
            // of 10 to 20 gives span 11, a remainder of 0 to 10 and so a payment of 10 to 20; a
            // range of 10 to 5 gives span -4 and pays 10.
            amount = span > 0
                         ? GM::narrowSaturated(low + static_cast<std::int64_t>(
                                                         eng::random() % static_cast<std::uint64_t>(span)))
                         : low;
        }
        // The sum drawn is written back to the item, so a caller that keeps the item, as
        // earnChestReward does, can read what was paid.
        item->moneyAmount = static_cast<float>(amount);
        if (item->type == "gold")
            addGold(amount);
        else
            addCoin(amount);
    } else if (category == "skillbook") {
        // A skill book is registered twice: in the skill book data under its real id, and in the
        // owned table under its item id, where the ownership queries look.
        addOneSkillBookWithConstId(item->realGameItemId, item->grantAsLearned);
        addOneOwnedGameItemInfoWithId(item->id);
    }
    return item;
}

// The temporary item dies on return, so a money amount drawn for it can't be read afterwards. Use
// the ItemInfo variant when the amount matters.
void PlayerInfo::addOneRealGameItemWithItemId(const std::string& id) {
    eng::RefPtr<GameItemInfo> item = makeItem(id);
    addOneRealGameItemWithItemInfo(item);
}

// For an id owned already the result is not the stored record, so changes made through it don't
// reach the table. Look the id up with getOneOwnedGameItemInfoWithId when the stored record is
// needed.
GameItemInfo* PlayerInfo::addOneOwnedGameItemInfoWithId(const std::string& id) {
    auto* item = new GameItemInfo(id);
    // The map keys by the record's own id and keeps the one reference. A record of an id
    // owned already joins no table; it lives until the end of the frame.
    if (gameItemInfoMap.count(item->id) == 0) {
        // The reference that came with new passes to the map, hence no retain here, unlike in
        // addOneOwnedGameItemInfo, where the caller's object is shared.
        gameItemInfoMap[item->id] = item;
        return item;
    }
    return eng::autoreleased(item);
}

// Stores the very object passed in, so a record may sit in both the total and the owned table, and
// a change made through one shows in the other. An id owned already keeps its first record, and no
// reference is taken.
void PlayerInfo::addOneOwnedGameItemInfo(GameItemInfo* item) {
    if (!item || gameItemInfoMap.count(item->id)) return;
    item->retain();
    gameItemInfoMap[item->id] = item;
}

void PlayerInfo::addOneGameItemInfoToTotalMap(GameItemInfo* item) {
    if (!item || totalGameItemInfoMap.count(item->id)) return;
    item->retain();
    totalGameItemInfoMap[item->id] = item;
}

GameItemInfo* PlayerInfo::getOneOwnedGameItemInfoWithId(const std::string& id) const {
    auto it = gameItemInfoMap.find(id);
    return it == gameItemInfoMap.end() ? nullptr : it->second;
}

GameItemInfo* PlayerInfo::getOneGameItemInfoFromTotalMap(const std::string& id) const {
    auto it = totalGameItemInfoMap.find(id);
    return it == totalGameItemInfoMap.end() ? nullptr : it->second;
}

// Looks in the owned table by id alone, so an owned item of another category answers true as well.
bool PlayerInfo::hasOwendWeapon(const std::string& id) const {
    return getOneOwnedGameItemInfoWithId(id) != nullptr;
}

// An empty type matches every type here. The total-table counterpart compares the type exactly, so
// an empty type there finds just items whose own type is empty.
std::vector<GameItemInfo*> PlayerInfo::getOwnedItemInfoArrayOfCategoryAndType(const std::string& category,
                                                                              const std::string& type) const {
    std::vector<GameItemInfo*> found;
    for (const auto& [id, item] : gameItemInfoMap)
        if (item && item->category == category && (type.empty() || item->type == type)) found.push_back(item);
    return found;
}

std::vector<GameItemInfo*> PlayerInfo::getOwnedWeaponItemInfoArrayOfType(const std::string& type) const {
    return getOwnedItemInfoArrayOfCategoryAndType("weapon", type);
}

std::vector<GameItemInfo*> PlayerInfo::getTotalItemInfoArrayOfCategoryAndType(const std::string& category,
                                                                              const std::string& type) const {
    std::vector<GameItemInfo*> found;
    for (const auto& [id, item] : totalGameItemInfoMap) {
        if (!item || item->category != category || item->type != type) continue;
        // The owned record takes the place of the configured one because marks such as isNew and
        // isBeingUsed are set on it. Callers thus get current state for owned items and plain
        // configuration for the rest.
        GameItemInfo* owned = getOneOwnedGameItemInfoWithId(id);
        found.push_back(owned ? owned : item);
    }
    return found;
}

std::vector<GameItemInfo*> PlayerInfo::getTotalWeaponItemInfoArrayOfType(const std::string& type) const {
    return getTotalItemInfoArrayOfCategoryAndType("weapon", type);
}

// hasNewWeapon looks these names up in its table of books with at(), which throws on a missing
// key. A type added here needs an entry there too, unless it gets a branch of its own as
// "throwingWeapon" has.
std::vector<std::string> PlayerInfo::getWeaponTypeArray() {
    return {"staff", "spear", "dao", "gloves", "sword", "throwingWeapon"};
}

// The scan doesn't stop at a match, so if several items share a real id, the last one visited
// wins. No match gives an empty string.
std::string PlayerInfo::getGameItemIdWithRealItemId(const std::string& realId) const {
    std::string found;
    for (const auto& [id, item] : totalGameItemInfoMap)
        if (item && item->realGameItemId == realId) found = id;
    return found;
}

GameItemInfo* PlayerInfo::getOneUsinWeaponItemInfoOfType(const std::string& type) const {
    for (const auto& [id, item] : gameItemInfoMap)
        if (item && item->category == "weapon" && item->type == type && item->isBeingUsed) return item;
    return nullptr;
}

// Clears the mark on all owned weapons of the chosen type before setting it, which leaves one in
// use per type. An id that isn't owned returns early and keeps the present choice.
void PlayerInfo::selectAndUseWeapon(const std::string& id) {
    GameItemInfo* chosen = getOneOwnedGameItemInfoWithId(id);
    if (!chosen) return;
    for (GameItemInfo* weapon : getOwnedWeaponItemInfoArrayOfType(chosen->type))
        weapon->isBeingUsed = false;
    chosen->isBeingUsed = true;
    chosen->isNew = false;
}

// Sets the flag on this one item and leaves others of its type as they are; selectAndUseWeapon is
// the one that keeps the choice exclusive.
void PlayerInfo::setGameItemBeingUsed(const std::string& id, bool used) {
    if (GameItemInfo* item = getOneOwnedGameItemInfoWithId(id)) item->isBeingUsed = used;
}

// Goes from the book to its default weapon, from that to the weapon type, and from the type to the
// weapon in use. The type is read from the owned record, so a default weapon that isn't owned
// gives an empty id.
std::string PlayerInfo::getCurUsingWeaponConstIdWithSkillBookInfo(SkillBookInfo* book) const {
    if (!book) return {};
    const GameItemInfo* bookWeapon = getOneOwnedGameItemInfoWithId(book->defaultWeaponItemId);
    if (!bookWeapon) return {};
    const GameItemInfo* inUse = getOneUsinWeaponItemInfoOfType(bookWeapon->type);
    return inUse ? inUse->id : std::string();
}

std::string PlayerInfo::getCurUsingWeaponConstIdWithCurUsingSkillBook() const {
    return getCurUsingWeaponConstIdWithSkillBookInfo(usingSkillBookInfo);
}

// Gives two answers: newWeaponTypeArray collects the types of all new weapons, while the return
// value tells whether one of them suits the player now. With "whole_book_0005" in use, new gloves
// return true; a new sword alone is listed but returns false.
bool PlayerInfo::hasNewWeapon() {
    static const std::map<std::string, std::vector<std::string>> kBooksOfType = {
        {"staff", {"whole_book_0003"}}, {"spear", {"whole_book_0008"}},
        {"dao", {"whole_book_0007"}},   {"gloves", {"whole_book_0004", "whole_book_0005"}},
        {"sword", {"whole_book_0009"}},
    };
    newWeaponTypeArray.clear();
    bool suitsBookInUse = false;
    const std::string book = usingSkillBookInfo ? usingSkillBookInfo->constId : std::string();
    for (const std::string& type : getWeaponTypeArray()) {
        for (GameItemInfo* weapon : getOwnedWeaponItemInfoArrayOfType(type)) {
            if (!weapon->isNew) continue;
            bool suits = false;
            if (type == "throwingWeapon") {
                // Throwing weapons don't depend on the book in use; they suit once the unlocked
                // number is above zero.
                suits = getFeatureUnlockValue("maxThrowingWeaponNum") > 0;
            } else if (!book.empty()) {
                const auto& books = kBooksOfType.at(type);
                suits = std::find(books.begin(), books.end(), book) != books.end();
            }
            if (suits) suitsBookInUse = true;
            // Two new swords must list "sword" once, so the type is searched for before it is
            // added.
            if (std::find(newWeaponTypeArray.begin(), newWeaponTypeArray.end(), type) ==
                newWeaponTypeArray.end())
                newWeaponTypeArray.push_back(type);
        }
    }
    return suitsBookInUse;
}

// Reads the list left by the last hasNewWeapon call, so run that first after weapons or their
// marks change. An empty type asks whether there is a new weapon at all.
bool PlayerInfo::hasNewWeaponWithType(const std::string& type) const {
    if (type.empty()) return !newWeaponTypeArray.empty();
    return std::find(newWeaponTypeArray.begin(), newWeaponTypeArray.end(), type) != newWeaponTypeArray.end();
}

void PlayerInfo::addSkinPart(const std::string& partId) {
    jsonread::writable(getSkinComponentsData(), partId) = 1;
}

void PlayerInfo::addSkinPackage(const std::string& skinId) {
    addSkinPart(skinId + "_body");
    addSkinPart(skinId + "_arm");
    addSkinPart(skinId + "_leg");
}

bool PlayerInfo::hasOwnedTheWholeSkin(const std::string& skinId) {
    const Json::Value& entry = jsonread::member(GameManager::sharedManager()->getSkinDataCongfig(), skinId);
    const Json::Value& owned = getSkinComponentsData();
    for (const char* part : {"body", "leg", "arm"}) {
        // Parts missing from the configuration are not required: a skin that names just body and
        // arm is complete with those two.
        if (jsonread::member(entry, part).isNull()) continue;  // a part the skin does not name
        if (jsonread::getInt(owned, skinId + "_" + part) != 1) return false;
    }
    return true;
}

void PlayerInfo::addGameItemsForTest(const std::string& category, const std::string& type) {
    std::vector<std::string> ids;
    for (const auto& [id, item] : totalGameItemInfoMap)
        if (item && (category.empty() || item->category == category) && (type.empty() || item->type == type))
            ids.push_back(id);
    // The ids were gathered first, so no iterator over the total table is open while the grants
    // run.
    for (const std::string& id : ids)
        addOneRealGameItemWithItemId(id);
    updateAllBattleLevelsRewardItemHintInfo();
}

void PlayerInfo::changeWeaponTest() {
    addOneOwnedGameItemInfoWithId("item_dao_0010");
    // The record is looked up again because the add above returns a detached one when the dao is
    // owned already, and its isBeingUsed would not reflect the real choice.
    const GameItemInfo* dao = getOneOwnedGameItemInfoWithId("item_dao_0010");
    selectAndUseWeapon(dao && dao->isBeingUsed ? "item_dao_0001" : "item_dao_0010");
}

// Finds an id worth granting: money is returned as it is, a group yields one random member not yet
// owned, and another item yields its own id unless owned. Empty means there is nothing left to
// give.
std::string PlayerInfo::getOneValidRewardItemIdWithItemInfoIfPossible(GameItemInfo* item) {
    if (!item) return {};
    if (item->category == "money") return item->id;
    if (item->category == "itemGroup") {
        std::vector<std::string> candidates;
        for (const std::string& id : item->includedItemIdArray) {
            if (id == "item_color_random") {
                // The placeholder expands to "item_color_0001" through "item_color_0036", and each
                // missing colour is a candidate of its own. With ten colours missing and one other
                // unowned member there are 11 candidates, so the colours together take about ten
                // draws in 11.
                for (int n = 1; n <= 36; ++n) {
                    const std::string colour = eng::formatString("item_color_%04d", n);
                    if (!getOneOwnedGameItemInfoWithId(colour)) candidates.push_back(colour);
                }
            } else if (!getOneOwnedGameItemInfoWithId(id)) {
                candidates.push_back(id);
            }
        }
        // This also keeps the remainder below from dividing by zero.
        if (candidates.empty()) return {};
        return candidates[eng::random() % candidates.size()];
    }
    return getOneOwnedGameItemInfoWithId(item->id) ? std::string() : item->id;
}

void PlayerInfo::updateAllBattleLevelsRewardItemHintInfo() {
    for (auto& [id, level] : totalBattleLevelInfoMap) {
        if (!level) continue;
        if (level->diffLevel == 1) level->updateRewardItemHintInfo();
        level->updateRewardItemArrays();
    }
}

// A level gives one star however often it was won; trials and levels with a diffLevel below 1 give
// none.
int PlayerInfo::getCurTotalStarNum() const {
    int stars = 0;
    for (const auto& [id, level] : totalBattleLevelInfoMap)
        if (level && level->diffLevel >= 1 && !level->isTrial && level->winTimes > 0) ++stars;
    return stars;
}

void PlayerInfo::initChestInfoArray() {
    // Chests owned already come back as their owned records, so their itemStatus survives a
    // rebuild. The others are then added to the owned table as the same object, and later status
    // changes are seen there too.
    chestInfoArray = getTotalItemInfoArrayOfCategoryAndType("itemGroup", "chest");
    for (GameItemInfo* chest : chestInfoArray)
        addOneOwnedGameItemInfo(chest);
    std::stable_sort(
        chestInfoArray.begin(), chestInfoArray.end(),
        [](const GameItemInfo* a, const GameItemInfo* b) { return a->requiredStarNum < b->requiredStarNum; });
}

void PlayerInfo::updateAllChestStatus() {
    curTotalStarNum = getCurTotalStarNum();
    // Status goes from 0 to 1 when the stars suffice, and earnChestReward sets 2. Testing for 0
    // keeps an earned chest from going back to 1: with 12 stars, a chest that needs 10 changes
    // only if it is still at 0.
    for (GameItemInfo* chest : chestInfoArray)
        if (chest->itemStatus == 0 && chest->requiredStarNum <= curTotalStarNum) chest->itemStatus = 1;
}

// The chest list must be filled first, since the status update walks it. The battle level sequence
// is not touched here.
void PlayerInfo::generateNewBattleLevelInfoArray() {
    initChestInfoArray();
    updateAllChestStatus();
}

std::vector<eng::RefPtr<GameItemInfo>> PlayerInfo::earnChestReward(GameItemInfo* chest) {
    std::vector<eng::RefPtr<GameItemInfo>> granted;
    if (!chest) return granted;
    for (const std::string& id : chest->includedItemIdArray) {
        GameItemInfo* configured = getOneGameItemInfoFromTotalMap(id);
        // An id missing from the total table arrives as null and resolves to an empty reward,
        // which is skipped.
        const std::string reward = getOneValidRewardItemIdWithItemInfoIfPossible(configured);
        if (reward.empty()) continue;
        eng::RefPtr<GameItemInfo> item = makeItem(reward);
        // Granting inside the loop lets the next entry see this item as owned, so two entries of
        // one chest don't pick the same unowned item.
        addOneRealGameItemWithItemInfo(item);
        granted.push_back(item);
    }
    chest->itemStatus = 2;
    return granted;
}
