// The player record as a whole: creation, the save file "playerInfo.json" and its
// restore, the scene records and the start-up helpers.
#include "data/PlayerInfo.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "data/JsonRead.h"
#include "data/RecordCounts.h"
#include "data/TutorialInfo.h"
#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/NotificationCenter.h"
#include "data/RecordHooks.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "gm/Local.h"
#include "gm/OC.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

// Turns the save file into a live player record and takes that record apart at the end.
// loadJsonData fills the constant tables first and the player's own data second, because the
// restore looks saved entries up in those tables. loadPlayerCustomJsonData either adopts the
// parsed file as srcData or sets the file aside and saves a new player's state. Both ways then go
// through loadDataFromPlayerJson, which reads srcData into the members. The maps hold bare
// pointers with mixed ownership, so the destructor deletes some entries and releases references on
// others.
PlayerInfo::PlayerInfo() = default;

PlayerInfo::~PlayerInfo() {
    // The menu fighter reads the current battle level as it goes: it goes first, and no
    // pointer to a level outlives the levels.
    mainRole = nullptr;
    curBattleLevelInfo = nullptr;
    curLevelInfo = nullptr;
    for (auto& entry : levelInfoMap)
        delete entry.second;
    for (TutorialInfo* step : tutorialInfoArray)
        delete step;
    // Only the table's own records are deleted by hand. The levels in sequenceOwnedLevels and
    // retiredBattleLevels are held by unique_ptr and go with the members after this body.
    for (auto& entry : totalBattleLevelInfoMap)
        delete entry.second;
    // The fighters released with the members below still look up the current level.
    curBattleLevelInfo = nullptr;
    // Chests are shared between the owned items and the table of all items; each map
    // holds its own reference.
    GameManager::releaseStdMap(skillBookInfoMap);
    GameManager::releaseStdMap(skillBookConstInfoMap);
    GameManager::releaseStdMap(gameItemInfoMap);
    GameManager::releaseStdMap(totalGameItemInfoMap);
}

// Resets the plain values and the links to what is running, but neither empties the maps nor
// deletes what the cleared pointers lead to, since the maps hold those. It has to run before a new
// player's books and levels are made, or it would drop the links set up for them.
void PlayerInfo::initData() {
    coin = gold = 0;
    curExp = gameTime = loginTime = 0;
    noviceGuide = 0;
    uuid.clear();
    forceGuideStep = 0;
    pvpRank = 1;
    pkHp = pkMaxHp = 0;
    pkRecoverSeconds = pkFullHpTime = 0;
    pkRecoverRate = 0.25f;
    pkCoinReward = 500;
    bonusUsableSkillBookNum = curWinningStreak = pkWinTimes = pkLossTimes = 0;
    recentAtkMode = curGameRound = battleLoseTime = 0;
    lastTestSkillIndex = trainSkillCount = curTrainSkillIndex = trainSkillTimes = trainSkillLoopTime = 0;
    maxFellowNum = curBattleFellowNum = maxThrowingWeaponNum = curBattleThrowingWeaponNum = 0;
    // Index 0 to 2 stands for difficulty 1 to 3.
    for (int d = 0; d < 3; ++d)
        battlePowerBase[d] = battlePowerStep[d] = 0;
    tappedHitButton = 0;
    opPressDurationMs = 0;
    showSkillPanelForClick = hasFinishedBasicBattleTutorial = false;
    hasShownSummonFellowHint = hasShownThrowWeaponHint = false;
    unlockAllBattleMaps = isDebugMode = showHitButtonPanel = isBattleInputBlocked = false;
    canInteractWithGameItems = true;
    mainRole = nullptr;
    curLevelInfo = nullptr;
    usingSkillBookInfo = nullptr;
    curBattleLevelInfo = nullptr;
}

// The result refers into srcData itself, so a change through it is a change to the save document.
// Fetch it again after a load, which replaces the document.
Json::Value& PlayerInfo::getRecordData() {
    Json::Value& record = jsonread::writable(srcData, "record");
    // Its users index it: a save whose statistics are not an object starts them afresh.
    if (!record.isObject()) {
        // A null member is what a record without statistics looks like, so it is replaced without
        // a log line; one is written when a value of another type is thrown away.
        if (!record.isNull())
            eng::log("PlayerInfo: the save's \"record\" is not an object; its statistics start afresh");
        record = Json::Value(Json::objectValue);
    }
    return record;
}

// Reads the old count held to the key's own range, adds the amount within that same range and
// writes the result back, so a bad stored value cannot carry over into the sum.
void PlayerInfo::addToRecordCount(const char* key, std::int64_t amount) {
    Json::Value& record = getRecordData();
    const std::optional<std::uint64_t> largest = recordcounts::largestOf(key);
    // A key without a known range is refused here, before record[key] could create a member under
    // a mistyped name.
    if (!largest) {
        eng::log("PlayerInfo: \"%s\" is no statistics counter; nothing is added to it", key);
        return;
    }
    const std::uint64_t value = recordcounts::valueOf(jsonread::member(record, key), *largest);
    record[key] = recordcounts::written(recordcounts::added(value, amount, *largest), *largest);
}

Json::Value& PlayerInfo::getSkinComponentsData() {
    return jsonread::writable(srcData, "skinArray");
}

namespace {

// Moves a saved guide step to one of the places the guide can resume from. Most steps go forward,
// so 4 becomes 6 and 7 becomes 9, but 12 goes back to 11. Each result maps to itself, so saving
// and loading again does not shift it further.
int mapNoviceGuide(int step) {
    if (step < 2) return 0;
    if (step <= 3) return 3;
    if (step <= 6) return 6;
    if (step <= 9) return 9;
    if (step <= 12) return 11;
    return 13;
}

// Coins, gold and the training counts and places are never negative and fit the saved int;
// absent reads as 0.
std::int32_t savedCount(const Json::Value& doc, const char* key) {
    GM::SavedCount count;
    GameManager::mySetIntValueWithJsonData(count, doc, key);
    return count;
}

// A statistics counter out of its range is brought into it, so that its readers and the sums
// made with it stay in range; a counter in range stays as the save wrote it, and every other
// member of the record (the guide flags, keys other code wrote) as it stands.
void holdStatisticsToTheirRange(Json::Value& record) {
    if (!record.isObject()) return;
    // getMemberNames returns a separate list, so assigning to members inside the loop does not
    // disturb the walk.
    for (const std::string& key : record.getMemberNames()) {
        const std::optional<std::uint64_t> largest = recordcounts::largestOf(key);
        Json::Value& counter = record[key];
        // A known counter that holds something other than a number is left alone here; it gets a
        // valid number when addToRecordCount next writes it.
        if (!largest || !counter.isNumeric()) continue;
        bool held = false;
        const std::uint64_t value = recordcounts::valueOf(counter, *largest, &held);
        if (!held) continue;
        eng::log("record.%s: %.17g is out of range, %ju used", key.c_str(), counter.asDouble(),
                 static_cast<std::uintmax_t>(value));
        counter = recordcounts::written(value, *largest);
    }
}

// The battle controls know only the three modes; anything else would leave them with none.
int savedControlMode(const Json::Value& doc) {
    const int mode = jsonread::getInt(doc, "recentAtkMode");
    if (mode == GM::HandleModeAuto || mode == GM::HandleModeSemiAuto || mode == GM::HandleModeManual)
        return mode;
    eng::log("recentAtkMode: %d is no control mode, %d used", mode, static_cast<int>(GM::HandleModeAuto));
    return GM::HandleModeAuto;
}

}  // namespace

// Restores the members in an order that later steps rely on: books and items before the style in
// use is settled, and the main role before the PvP health that is worked out from it. Numbers that
// feed later sums are clamped as they are read.
void PlayerInfo::loadDataFromPlayerJson() {
    using namespace jsonread;
    GameManager* manager = GameManager::sharedManager();
    Json::Value& saved = getsrcData();
    const Json::Value& doc = saved;
    // The record maps read their members in place (books, levels and items only read them).
    Json::Value absent;
    // Uses find because operator[] on a writable value would add the missing key to the save
    // document. Missing sections share the one null value, so a reader must not write into what it
    // gets.
    auto section = [&saved, &absent](const char* key) -> Json::Value& {
        const Json::Value* found = saved.isObject() ? saved.find(key, key + std::strlen(key)) : nullptr;
        return found ? const_cast<Json::Value&>(*found) : absent;
    };

    // The guide step is mapped on each load, so the member can differ from the number in the file.
    noviceGuide = mapNoviceGuide(getInt(doc, "noviceGuide"));
    coin = savedCount(doc, "coin");
    uuid = getString(doc, "uuid");
    if (uuid.empty()) uuid = GM::OC::getDeviceUUID();
    name = getString(doc, "name");
    if (name.empty()) name = GM::OC::getDeviceUserName();
    gold = savedCount(doc, "gold");
    // Experience outside 0 to 2^50 is pulled to the nearer end: a saved -5 becomes 0. For gameTime
    // below, the upper bound is the type's own maximum, so only negative values change.
    curExp = GM::clampRead<std::int64_t>(getInt64(doc, "curExp"), 0, kMaxSavedExp, "curExp");
    gameTime = GM::clampRead<std::int64_t>(getInt64(doc, "gameTime"), 0,
                                           std::numeric_limits<std::int64_t>::max(), "gameTime");
    loginTime = manager->getCurrentTime();
    recentAtkMode = savedControlMode(doc);
    lastTestSkillIndex = savedCount(doc, "lastTestSkillIndex");
    curTrainSkillIndex = savedCount(doc, "curTrainSkillIndex");
    trainSkillTimes = savedCount(doc, "trainSkillTimes");
    trainSkillLoopTime = savedCount(doc, "trainSkillLoopTime");
    // Corrected inside the document, because the statistics have no members of their own and are
    // read from there through getRecordData.
    holdStatisticsToTheirRange(section("record"));
    GameManager::updateIntValueMapWithJsonData(trialUsedBookIdMap, member(doc, "trialUsedBookIdMap"));
    GameManager::updateIntValueMapWithJsonData(featureUnlockedCustomDataMap,
                                               member(doc, "featureUnlockedCustomDataMap"));
    // Stays set until the items are read. The calls in between work on references into the
    // document, and a save made meanwhile must not swap those sections for placeholders.
    restoringFromSaveDocument = true;
    restoreSkillBooksFromSave(section("skillBookInfoMap"));
    GameManager::mySetInt64ValueWithJsonData(pkFullHpTime, doc, "pkFullHpTime");
    pkFullHpTime = GM::clampRead<std::int64_t>(pkFullHpTime, 0, kLatestSavedTime, "pkFullHpTime");
    updateBooksInfo();
    // Taken by value, so that settleStyleInUse further down gets the name the save held even if
    // the document changes in between.
    const Json::Value namedInUse = member(doc, "usingSkillBookConstId");
    Json::Value savedSkin = member(doc, "skinInfo");
    skinInfo.updateWithJsonData(savedSkin);
    GameManager::mySetIntValueWithJsonData(bonusUsableSkillBookNum, doc, "bonusUsableSkillBookNum");
    GameManager::mySetIntValueWithJsonData(battleLoseTime, doc, "battleLoseTime");
    GameManager::mySetIntValueWithJsonData(curBattleLevelIndex, doc, "curBattleLevelIndex");
    GameManager::mySetIntValueWithJsonData(curGameRound, doc, "curGameRound");
    // A round below 0 has no place in the level sequence.
    if (curGameRound < 0) curGameRound = 0;
    if (curBattleLevelIndex < 0) curBattleLevelIndex = 0;
    // Only the upper limit can still act on these two, since negatives are already 0. A saved
    // round of 2000000 becomes 1000000, which keeps the bonus level sum built from round and place
    // within 64 bits.
    curGameRound = GM::clampRead(curGameRound, 0, kMaxGameRound, "curGameRound");
    curBattleLevelIndex = GM::clampRead(curBattleLevelIndex, 0, kMaxGameRound, "curBattleLevelIndex");
    battleLoseTime = GM::clampRead(battleLoseTime, 0, 3, "battleLoseTime");
    bonusUsableSkillBookNum =
        GM::clampRead(bonusUsableSkillBookNum, 0, kMaxBonusSkillBooks, "bonusUsableSkillBookNum");
    GameManager::mySetIntValueWithJsonData(curWinningStreak, doc, "curWinningStreak");
    GameManager::mySetIntValueWithJsonData(pkWinTimes, doc, "pkWinTimes");
    GameManager::mySetIntValueWithJsonData(pkLossTimes, doc, "pkLossTimes");
    GameManager::mySetBoolValueWithJsonData(showSkillPanelForClick, doc, "showSkillPanelForClick");
    GameManager::mySetBoolValueWithJsonData(hasShownSummonFellowHint, doc, "hasShownSummonFellowHint");
    GameManager::mySetBoolValueWithJsonData(hasShownThrowWeaponHint, doc, "hasShownThrowWeaponHint");
    GameManager::mySetBoolValueWithJsonData(hasFinishedBasicBattleTutorial, doc,
                                            "hasFinishedBasicBattleTutorial");
    GameManager::updateMapWithJsonDataInPlace(totalBattleLevelInfoMap, section("totalBattleLevelInfoMap"));
    std::string tutorialId;
    // A missing or empty id leaves curTutorialId as it was. Whether a restored id may stay is
    // decided later, in setLocalGameData.
    if (GameManager::mySetStringValueWithJsonData(tutorialId, doc, "curTutorialId") && !tutorialId.empty())
        curTutorialId = tutorialId;
    GameManager::updateMapWithJsonDataInPlace(gameItemInfoMap, section("gameItemInfoMap"));
    restoringFromSaveDocument = false;
    // Settled once the owned books and items are read, so that what the save holds of them
    // is kept and a grant of the starting style only adds to it.
    settleStyleInUse(namedInUse);
    initChestInfoArray();
    updateAllChestStatus();
    GameManager::mySetBoolValueWithJsonData(isDebugMode, doc, "isDebugMode");
    // The text is handed over once. The exchange leaves saveTextJustRead empty, so a later restore
    // cannot pair an old text with a newer document.
    takeTrainingLogFromDocument(std::exchange(saveTextJustRead, std::string()));

    // Has to come after curExp is restored and before restorePkHealth, which needs the pkMaxHp set
    // by this call.
    rebuildMainRole(getLevel());
    restorePkHealth();
}

// Health is not read from the save but worked out from the moment it will be full. With a maximum
// of 100, a rate of 0.25 and 40 seconds left, it is 100 - 0.25 * 40 = 90.
void PlayerInfo::restorePkHealth() {
    const std::int64_t secondsLeft =
        GM::subSaturated<std::int64_t>(pkFullHpTime, GameManager::sharedManager()->getCurrentTime());
    // A full-health time that is now or in the past counts as fully recovered, which also covers a
    // pkFullHpTime of 0.
    if (secondsLeft < 1) {
        pkRecoverSeconds = 0;
        pkHp = pkMaxHp;
    } else {
        pkRecoverSeconds = secondsLeft;
        pkHp = pkMaxHp - pkRecoverRate * static_cast<float>(secondsLeft);
    }
}

// Replaces the data-only fighter and takes the PvP maximum from it. The current pkHp is not
// touched, so the restore calls restorePkHealth afterwards.
void PlayerInfo::rebuildMainRole(int level) {
    const RecordFighterHooks& fighters = recordFighterHooks();
    // Cleared first, so that without an installed maker the record is left with no fighter and a
    // maximum of 0 instead of an outdated one.
    mainRole = nullptr;
    if (recordHookInstalled(fighters.createPlayerForData != nullptr, "data-only fighter maker"))
        mainRole = fighters.createPlayerForData("role_main_0001", level);
    pkMaxHp = mainRole ? roleNumbersOf(mainRole.get()).maxHP : 0;
}

// False covers both a missing file and a failed rename; a caller that must tell them apart uses
// setAsideUnreadableFile.
bool PlayerInfo::setAsideUnreadableSave() {
    return setAsideUnreadableFile(kSaveFileName) == SetAside::Moved;
}

PlayerInfo::SetAside PlayerInfo::setAsideUnreadableFile(const std::string& fileName) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + fileName;
    if (!files->isFileExist(path)) return SetAside::NothingThere;
    const std::int64_t now = GameManager::sharedManager()->getCurrentTime();
    std::string target = eng::formatString("%s.unreadable-%lld", path.c_str(), static_cast<long long>(now));
    // Looks for a free name, because rename can silently replace an existing file on some
    // platforms. At second 1000 the names tried end in ".unreadable-1000", then
    // ".unreadable-1000-1", then ".unreadable-1000-2".
    for (int n = 1; files->isFileExist(target); ++n)
        target = eng::formatString("%s.unreadable-%lld-%d", path.c_str(), static_cast<long long>(now), n);
    // On failure the file is still under its own name, so the caller has to hold back writes to
    // that name.
    if (std::rename(path.c_str(), target.c_str()) != 0) {
        eng::log("could not set the unreadable %s aside as %s", fileName.c_str(), target.c_str());
        return SetAside::Failed;
    }
    eng::log("%s could not be read; it is kept as %s", fileName.c_str(), target.c_str());
    return SetAside::Moved;
}

void PlayerInfo::loadPlayerCustomJsonData() {
    GameManager* manager = GameManager::sharedManager();
    Json::Value loaded;
    std::string text;
    bool readable = manager->loadJsonDataFromFile(kSaveFileName, &loaded, &text);
    // Text that parses but is an array or a bare number is treated like a damaged file, since the
    // restore needs named members.
    if (readable && !loaded.isObject()) {
        eng::log("the save holds no player record");
        readable = false;
    }
    if (readable) {
        srcData.swap(loaded);
        saveTextJustRead = std::move(text);
    } else {
        // Must be settled before the save below, which would otherwise overwrite the unreadable
        // file. On a first start there is no file, the answer is NothingThere and saving is
        // allowed.
        saveHeldBack = setAsideUnreadableFile(kSaveFileName) == SetAside::Failed;
        srcData = Json::Value(Json::objectValue);
        initData();
        createInitSKillBooksDataForNewUser();
        generateNewBattleLevelInfoArray();
        addDefaultSkinForNewUser();
        // The restore below reads from the document, so the new player's state has to be saved
        // into it first.
        saveJsonData();
    }
    loadDataFromPlayerJson();
    setLocalGameData();
    // Set after the restore, so the first map is open whatever the save says about it.
    featureUnlockedMap["mapLevel_0001"] = 1;
    featureUnlockedCustomDataMap["mapLevel_0001"] = 1;
    updateFeatureUnlockedMapForLevel(getLevel());
}

void PlayerInfo::loadConstJsonData() {
    initLevelInfoWithConstData();
    initSkillBookConstData();
    // Loads all remaining books in one go. The loop ends only because each step moves
    // skillBookConfigWalk on; a step that left it in place would hang the start-up.
    while (skillBookConfigWalk < skillBookConfigIds.size())
        loadSkillBookConstDataStep(0);
    initBattleLevelInfoData();
    initGameItemConstData();
}

void PlayerInfo::loadJsonData() {
    loadConstJsonData();
    loadPlayerCustomJsonData();
}

// Removes the file alone. The record in memory stays as it is, so a later save creates the file
// again.
void PlayerInfo::removePlayerInfoFile() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->removeFile(files->getWritablePath() + kSaveFileName);
}

int PlayerInfo::getServerID() {
    return jsonread::getInt(srcData, "id");
}

// The first positive id wins: after 7 is stored, a call with 9 changes nothing. An accepted id is
// saved at once.
void PlayerInfo::setServerID(int id) {
    if (id < 1 || getServerID() > 0) return;
    jsonread::writable(srcData, "id") = id;
    saveJsonData();
}

// Builds the ten stage records, for example "level_0003" with "level_0003_name" and
// "level_0003_record". It can run again on a filled map, where each old record is replaced.
void PlayerInfo::initLevelInfoWithConstData() {
    for (int n = 1; n <= 10; ++n) {
        auto* level = new LevelInfo();
        level->constId = eng::formatString("level_%04d", n);
        level->levelName = level->constId + "_name";
        level->recordFileName = level->constId + "_record";
        level->videoSuffix = ".mp4";
        level->unLocked = true;
        // A reference to the map's own slot, which is null on the first run. The current stage has
        // to be moved to the new record before the old one is deleted.
        LevelInfo*& slot = levelInfoMap[level->constId];
        if (slot && curLevelInfo == slot) curLevelInfo = level;  // keep the running stage current
        delete slot;
        slot = level;
    }
}

void PlayerInfo::initGameItemConstData() {
    Json::Value doc = GameManager::sharedManager()->getGameItemConfigDoc();
    if (!doc.isObject()) return;
    for (const std::string& memberName : doc.getMemberNames()) {
        auto* item = new GameItemInfo();
        item->updateWithConstJsonData(doc[memberName]);  // the item keeps its own copy
        // The key is the id inside the entry, not its member name. When an id is already present
        // the earlier record stays, so pointers to it remain valid, and the new item's reference
        // is given back.
        if (totalGameItemInfoMap.count(item->id) == 0)
            totalGameItemInfoMap[item->id] = item;
        else
            item->release();
    }
}

void PlayerInfo::addTestColor() {
    addGameItemsForTest("color", "");
}

// Has to run before the new player's first save, so that these parts are in the document the
// restore reads.
void PlayerInfo::addDefaultSkinForNewUser() {
    addOneRealGameItemWithItemId("item_skin_0001_1");
    addOneRealGameItemWithItemId("item_skin_0001_2");
    addOneRealGameItemWithItemId("item_skin_0001_3");
}

// Publishes the restored control mode to the global the battle reads, then settles a tutorial that
// was saved unfinished. It must follow the restore, which supplies both values.
void PlayerInfo::setLocalGameData() {
    GM::AtkMode = recentAtkMode;
    if (curTutorialId.empty()) return;
    if (!tutorialInfoArray.empty()) {
        // With steps present the tutorial starts over from the first one, whichever step was
        // saved, and manual control replaces the saved mode in both the record and the global.
        curTutorialIndex = 0;
        curTutorialInfo = tutorialInfoArray.front();
        curTutorialId = curTutorialInfo->tutorialId;
        GM::AtkMode = recentAtkMode = GM::HandleModeManual;
    } else {
        // No steps are built at start-up, so a saved step has nothing to go back to; the
        // tutorial is not running, and a step id kept here would block every battle.
        curTutorialId.clear();
    }
}
