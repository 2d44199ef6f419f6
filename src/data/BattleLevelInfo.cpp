/*
 * Turns a level's constant record and the player's saved progress into the fields the battle code
 * reads, and prepares those fields for a fight. The constant record comes first, because bounds,
 * enemy power and reward lists are derived from it; saved values are then laid over it. Duel setup
 * picks the opponents that the skill book and remaining-role queries later rely on. The reward
 * methods share one test, the player's answer on whether an item can still be given, to narrow the
 * drop lists and choose the items shown as hints.
 */
#include "data/BattleLevelInfo.h"

#include <algorithm>

#include "data/CurrentRecord.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

namespace {
using current::player;
}  // namespace

// Numbers start at 1, so "role_soldier_%04d" with a count of 6 gives role_soldier_0001 to
// role_soldier_0006. The format must take exactly one int; a count below 1 gives an empty list.
std::vector<std::string> BattleLevelInfo::defaultRoleIds(const char* format, int count) {
    std::vector<std::string> ids;
    for (int i = 1; i <= count; ++i)
        ids.push_back(eng::formatString(format, i));
    return ids;
}

// Fills the level from its constant record. The derived steps at the end need the fields read
// above them, so a new field that feeds bounds, power or rewards has to be read before those
// calls.
void BattleLevelInfo::updateWithConstJsonData(Json::Value& record) {
    // The level keeps its own copy, since getJsonData later writes the player's progress into it.
    jsonData = record;
    const Json::Value& r = jsonData;
    GameManager::mySetStringValueWithJsonData(id, r, "id");
    GameManager::mySetStringValueWithJsonData(tutorialPackId, r, "tutorialPackId");
    GameManager::mySetStringValueWithJsonData(mainRoleUseSkillBookId, r, "mainRoleUseSkillBookId");
    GameManager::mySetIntValueWithJsonData(mainRoleUseSkillBookLevel, r, "mainRoleUseSkillBookLevel");
    GameManager::mySetIntValueWithJsonData(diffLevel, r, "diffLevel");
    GameManager::mySetIntValueWithJsonData(expectedMainRoleLevel, r, "expectedMainRoleLevel");
    GameManager::mySetStringValueWithJsonData(requireMainRoleSkillBookId, r, "requireMainRoleSkillBookId");
    GameManager::mySetStringValueWithJsonData(spawnEnemyMode, r, "spawnEnemyMode");
    // A record may carry an empty text here, which would replace the member's default, so the
    // default is put back.
    if (spawnEnemyMode.empty()) spawnEnemyMode = "normal";
    GameManager::mySetStringValueWithJsonData(displayMode, r, "displayMode");
    GameManager::mySetStringValueWithJsonData(battleMode, r, "battleMode");
    GameManager::mySetStringValueWithJsonData(spawnEnemyPos, r, "spawnEnemyPos");
    if (spawnEnemyPos.empty()) spawnEnemyPos = "random";
    GameManager::mySetStringValueWithJsonData(sceneId, r, "sceneId");
    GameManager::mySetStringValueWithJsonData(icon, r, "icon");
    GameManager::mySetStringArrayWithJsonData(unlockBattleLevelIdArray, r, "unlockBattleLevelIdArray");
    // The next difficulty of the same level is unlocked along with the listed ones. At difficulty
    // 1 the id has no suffix, so "forest" adds "forest_2"; at difficulty 2 the last two characters
    // are cut first, so "forest_2" adds "forest_3". Difficulties 0 and 3 add nothing.
    if (diffLevel == 1) {
        unlockBattleLevelIdArray.push_back(eng::formatString("%s_%d", id.c_str(), diffLevel + 1));
    } else if (diffLevel == 2 && id.size() >= 2) {
        const std::string base = id.substr(0, id.size() - 2);
        unlockBattleLevelIdArray.push_back(eng::formatString("%s_%d", base.c_str(), diffLevel + 1));
    }
    GameManager::mySetIntValueWithJsonData(needDodgeNum, r, "needDodgeNum");
    GameManager::mySetIntValueWithJsonData(expReward, r, "expReward");
    GameManager::mySetIntValueWithJsonData(coinReward, r, "coinReward");
    GameManager::mySetIntValueWithJsonData(selfRoleNum, r, "selfRoleNum");
    GameManager::mySetIntValueWithJsonData(enemyRoleNum, r, "enemyRoleNum");
    GameManager::mySetIntValueWithJsonData(enemyRoleLevel, r, "enemyRoleLevel");
    GameManager::mySetStringArrayWithJsonData(enemyRoleCandidateArray, r, "enemyRoleCandidateArray");
    GameManager::mySetIntValueWithJsonData(totalFriendSoldierNum, r, "totalFriendSoldierNum");
    GameManager::mySetIntValueWithJsonData(maxEnemyNum, r, "maxEnemyNum");
    GameManager::mySetIntValueWithJsonData(maxEnemyNumVariance, r, "maxEnemyNumVariance");
    GameManager::mySetFloatValueWithJsonData(spawnEnemyInterval, r, "spawnEnemyInterval");
    GameManager::mySetStringValueWithJsonData(bossId, r, "bossId");
    GameManager::mySetStringValueWithJsonData(name, r, "name");
    localizedName = GM::Local::localString(name);
    GameManager::mySetFloatValueWithJsonData(diffFac, r, "diffFac");
    GameManager::mySetFloatValueWithJsonData(battleOrder, r, "battleOrder");
    GameManager::mySetBoolValueWithJsonData(isSpecial, r, "isSpecial");
    GameManager::mySetBoolValueWithJsonData(isTrial, r, "isTrial");
    GameManager::mySetBoolValueWithJsonData(disableMainRoleAttack, r, "disableMainRoleAttack");
    GameManager::mySetBoolValueWithJsonData(winIfTimeOver, r, "winIfTimeOver");
    GameManager::mySetIntValueWithJsonData(mainRoleThrowingWeaponNum, r, "mainRoleThrowingWeaponNum");
    GameManager::mySetFloatValueWithJsonData(timeLimit, r, "timeLimit");
    GameManager::mySetIntValueWithJsonData(totalSoldierNum, r, "totalSoldierNum");
    GameManager::mySetIntValueWithJsonData(totalSoldierWithThrowingWeaponNum, r,
                                           "totalSoldierWithThrowingWeaponNum");
    GameManager::mySetIntValueWithJsonData(spawnMultiSoldierTimes, r, "spawnMultiSoldierTimes");
    GameManager::mySetIntValueWithJsonData(bossLevel, r, "bossLevel");
    GameManager::mySetIntValueWithJsonData(soldierLevel, r, "soldierLevel");

    // Both references point into jsonData, so it must not be reassigned while they are in use.
    const Json::Value& firstWin = jsonread::member(r, "firstWinItemRewardConfigJson");
    const Json::Value& normalWin = jsonread::member(r, "normalWinItemRewardConfigJson");
    firstWinRewardItems = getRewardItemInfoArrayWithJsonData(firstWin);
    normalWinRewardItems = getRewardItemInfoArrayWithJsonData(normalWin);
    firstWinMaxDropNum = jsonread::getInt(firstWin, "maxDropNum");
    normalWinMaxDropNum = jsonread::getInt(normalWin, "maxDropNum");

    GameManager::mySetStringValueWithJsonData(unlockReward, r, "unlockReward");
    GameManager::mySetStringValueWithJsonData(fixedItemRewardHint, r, "fixedItemRewardHint");
    GameManager::mySetStringValueWithJsonData(itemRewardHint, r, "itemRewardHint");

    holdCountsToTheirBounds();
    initBattleRolesConfigData();
    // Set last; from here on updateWithJsonData no longer fetches the constant record.
    constDataLoaded = true;
}

// Returns just the progress worth saving, not the whole record. It also writes the same values
// into jsonData, so the full record held there matches the current members after each call.
Json::Value BattleLevelInfo::getJsonData() {
    Json::Value data(Json::objectValue);
    data["id"] = id;
    data["winTimes"] = winTimes.value();
    data["mainRoleUseSkillBookId"] = mainRoleUseSkillBookId;
    data["hasFinishedTutorial"] = hasFinishedTutorial;
    data["hasEarnedUnlockReward"] = hasEarnedUnlockReward;
    // Keys can be set on an object only, so any other kind of value is replaced by an empty object
    // before the merge.
    if (!jsonData.isObject()) jsonData = Json::Value(Json::objectValue);
    for (auto it = data.begin(); it != data.end(); ++it)
        jsonData[it.name()] = *it;
    return data;
}

// Restores saved progress, loading the constant record on first use.
void BattleLevelInfo::updateWithJsonData(Json::Value& saved) {
    // The id has to be read before anything else, as it is the key for the constant record.
    GameManager::mySetStringValueWithJsonData(id, saved, "id");
    if (!constDataLoaded) {
        Json::Value record = GameManager::sharedManager()->getOneBattleLevelInfo(id);
        updateWithConstJsonData(record);
    }
    // These reads come after the constant load because mainRoleUseSkillBookId is in both records
    // and the saved choice has to win.
    GameManager::mySetIntValueWithJsonData(winTimes, saved, "winTimes");
    GameManager::mySetStringValueWithJsonData(mainRoleUseSkillBookId, saved, "mainRoleUseSkillBookId");
    GameManager::mySetBoolValueWithJsonData(hasFinishedTutorial, saved, "hasFinishedTutorial");
    GameManager::mySetBoolValueWithJsonData(hasEarnedUnlockReward, saved, "hasEarnedUnlockReward");
    // Called for its side effect of copying the restored values into jsonData; the returned value
    // is not needed.
    getJsonData();
}

// Puts the per-battle counters back to their starting values and refills the player's fellows and
// throwing weapons. The queue index returns to 0 while the queued roles themselves stay in
// rolesToAdd.
void BattleLevelInfo::resetData() {
    bossAdded = false;
    skillTrainLogging = false;
    battleResult = 0;
    rolesToAddIndex = 0;
    spawnCountdown = 0;
    usedSelfRoleNum = 0;
    usedEnemyRoleNum = 0;
    dodgedThrowingWeaponNum = 0;
    continueTimesLeft = 2;
    if (PlayerInfo* p = player()) {
        p->curBattleFellowNum = p->maxFellowNum;
        // A level's own count of throwing weapons replaces the player's maximum; 0 means the level
        // sets none.
        p->curBattleThrowingWeaponNum =
            mainRoleThrowingWeaponNum != 0 ? mainRoleThrowingWeaponNum : p->maxThrowingWeaponNum;
    }
}

// Derives the power of both sides from difficulty and campaign place. It reads diffLevel,
// battleMode, isTrial, battleOrder and diffFac, so it has to run again if one of them changes.
void BattleLevelInfo::initBattleRolesConfigData() {
    PlayerInfo* p = player();
    // Levels without a difficulty (0) have no row of the power tables. A trial is a
    // challenge, and the soldiers and opponents of duels and group fights must be able to
    // hurt the hero: they take the first difficulty's power at their place in the campaign.
    // The others (practice, the tutorial, PvP) get no power: practice and the tutorial stay
    // gentle, their soldiers' blows the least a blow does, and a PvP opponent brings its own.
    const bool fights = isTrial || battleMode == "duel" || battleMode == "groupFight";
    const int difficulty = diffLevel == 0 && fights ? 1 : diffLevel;
    // The difficulty is also the row number plus one, so this check keeps the index within 0 to 2.
    if (!p || difficulty < 1 || difficulty > 3) {
        battlePower = 0;
    } else {
        const auto row = static_cast<std::size_t>(difficulty - 1);
        // Power grows in a straight line with the level's order: a base of 10, a step of 2 and an
        // order of 5 give 20. With a diffFac of 1.5 the enemy's power is then 30.
        battlePower = p->battlePowerBase[row] +
                      p->battlePowerStep[row] * static_cast<float>(GM::toIntSaturated<int>(battleOrder));
    }
    enemyBattlePower = battlePower * diffFac;
}

// Settles the choices left open until a special mode is entered. It must run before the duel
// queries below, which read the enemyRoleIdArray filled here.
void BattleLevelInfo::generateNewLevelInfoForSpecialMode(const std::string& data) {
    specialModeData = data;
    PlayerInfo* p = player();
    // "autoTrial" is a marker, not a book id. It is overwritten by the chosen book, so a later
    // call keeps that choice.
    if (mainRoleUseSkillBookId == "autoTrial" && p)
        mainRoleUseSkillBookId = p->getOneNewTrialSkillBookConstIdIfPossible();
    if (battleMode == "duel") {
        enemyRoleIdArray.clear();
        // The candidates are shuffled in place and the first ones taken, so no entry is drawn
        // twice. Five candidates with an enemyRoleNum of 3 give three opponents; two candidates
        // give two, and a negative number counts as 0.
        std::shuffle(enemyRoleCandidateArray.begin(), enemyRoleCandidateArray.end(), eng::randomEngine());
        const std::size_t count =
            std::min(enemyRoleCandidateArray.size(), static_cast<std::size_t>(std::max(enemyRoleNum, 0)));
        enemyRoleIdArray.assign(enemyRoleCandidateArray.begin(),
                                enemyRoleCandidateArray.begin() + static_cast<std::ptrdiff_t>(count));
    }
}

void BattleLevelInfo::setSelfRolesSkillBookIdArrayForDuelMode(const std::vector<std::string>& ids) {
    selfRolesSkillBookIdArray = ids;
}

std::vector<std::string> BattleLevelInfo::getSelfRolesSkillBookIdArrayForDuelMode() const {
    return selfRolesSkillBookIdArray;
}

void BattleLevelInfo::setSelfFellowsSkillBookIdArray(const std::vector<std::string>& ids) {
    selfFellowsSkillBookIdArray = ids;
}

// Book i belongs to opponent i of enemyRoleIdArray: each role adds one entry, so the positions
// stay matched.
std::vector<std::string> BattleLevelInfo::getEnemyRolesSkillBookIdArrayForDuelMode() const {
    std::vector<std::string> books;
    const std::size_t count =
        std::min(enemyRoleIdArray.size(), static_cast<std::size_t>(std::max(enemyRoleNum, 0)));
    for (std::size_t i = 0; i < count; ++i)
        books.push_back(jsonread::getString(
            GameManager::sharedManager()->getConstRoleInfo(enemyRoleIdArray[i]), "skillBookConstId"));
    return books;
}

// Side 1 is the player's; any other value means the enemy. Three chosen roles with one used leave
// 2. The size is made signed before the subtraction so the result can't wrap around.
int BattleLevelInfo::getAvailableRoleNumForDuel(int side) const {
    if (side == 1) return static_cast<int>(selfRolesSkillBookIdArray.size()) - usedSelfRoleNum;
    return static_cast<int>(enemyRoleIdArray.size()) - usedEnemyRoleNum;
}

// Compares the strongest enemy level with the player's, at 5% a level. A highest level of 12
// against a player at 8 gives 1.2; the factor stops at 2 from 20 levels above and at 0 from 20
// below. The result is also kept in difficultyFactor.
float BattleLevelInfo::getDifficultyLevel() {
    const int playerLevel = PlayerInfo::levelForExp(player() ? player()->curExp : 0);
    const int highest = std::max({bossLevel, soldierLevel, enemyRoleLevel});
    difficultyFactor = static_cast<float>(std::clamp(1 + 0.05 * (highest - playerLevel), 0.0, 2.0));
    return difficultyFactor;
}

// Builds the possible drops of one reward config. Items the player already owns are left out at
// load; with no player yet, all entries are kept. A config without an item array gives an empty
// list.
GameItemList BattleLevelInfo::getRewardItemInfoArrayWithJsonData(const Json::Value& config) {
    GameItemList list;
    const Json::Value& items = jsonread::member(config, "itemList");
    if (!items.isArray()) return list;
    PlayerInfo* p = player();
    for (const Json::Value& entry : items) {
        const std::string itemId = jsonread::getString(entry, "itemId");
        if (p && p->getOneOwnedGameItemInfoWithId(itemId)) continue;
        auto* item = new GameItemInfo(itemId);
        item->prob = jsonread::getFloat(entry, "prob");
        list.emplace_back(item);
        item->release();  // the list holds the one reference
    }
    return list;
}

// Drops the items the player can no longer be given. The narrowing is lasting: a removed item
// returns only when the constant record is read again.
void BattleLevelInfo::updateRewardItemArrays() {
    PlayerInfo* p = player();
    if (!p) return;
    auto narrow = [p](GameItemList& list) {
        GameItemList kept;
        for (auto& item : list)
            if (!p->getOneValidRewardItemIdWithItemInfoIfPossible(item).empty()) kept.push_back(item);
        list.swap(kept);
    };
    narrow(normalWinRewardItems);
    narrow(firstWinRewardItems);
}

// Refreshes the three items shown as rewards. An empty id leaves its item as it was, and an unlock
// reward already earned is not looked up again.
void BattleLevelInfo::updateRewardItemHintInfo() {
    if (!fixedItemRewardHint.empty()) {
        fixedRewardHintItem = nullptr;
        fixedRewardHintItem = getOneValidRewardItemHintInfoIfPossible(fixedItemRewardHint);
    }
    if (!itemRewardHint.empty()) {
        rewardHintItem = nullptr;
        rewardHintItem = getOneValidRewardItemHintInfoIfPossible(itemRewardHint);
    }
    PlayerInfo* p = player();
    if (!hasEarnedUnlockReward && !unlockReward.empty() && p) {
        // Cleared first, so a reward that can't be given shows as null rather than as an earlier
        // item.
        unlockRewardItem = nullptr;
        eng::RefPtr<GameItemInfo> item(new GameItemInfo(unlockReward));
        item->release();
        if (!p->getOneValidRewardItemIdWithItemInfoIfPossible(item).empty()) unlockRewardItem = item;
    }
}

// Prefers the item asked for, then falls back to the first obtainable normal drop of this level or
// its variants: "forest" searches "forest", "forest_2" and "forest_3" in that order. The result is
// null without a player or when nothing can be given.
eng::RefPtr<GameItemInfo> BattleLevelInfo::getOneValidRewardItemHintInfoIfPossible(
    const std::string& itemId) {
    PlayerInfo* p = player();
    if (!p) return nullptr;
    eng::RefPtr<GameItemInfo> item(new GameItemInfo(itemId));
    item->release();
    if (!p->getOneValidRewardItemIdWithItemInfoIfPossible(item).empty()) return item;
    const std::vector<std::string> levelIds = {id, eng::formatString("%s_%d", id.c_str(), 2),
                                               eng::formatString("%s_%d", id.c_str(), 3)};
    for (const std::string& levelId : levelIds) {
        BattleLevelInfo* level = p->getOneBattleLevelInfo(levelId);
        if (!level) continue;
        for (auto& candidate : level->normalWinRewardItems) {
            // This id has just failed the same test, so asking again would be wasted.
            if (candidate->id == itemId) continue;
            // The returned reference shares the record in that level's drop list; changing it
            // would change the drop too.
            if (!p->getOneValidRewardItemIdWithItemInfoIfPossible(candidate).empty()) return candidate;
        }
    }
    return {};
}
