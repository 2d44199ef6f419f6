// The enemies a battle level sends in: the soldier queue built from the level's soldier
// configuration when the fight begins, the share of the level's power each enemy gets,
// the pacing of spawns, and the PvP opponent built from its record.
#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "data/BattleLevelInfo.h"
#include "data/BattleLevelLimits.h"
#include "data/CurrentRecord.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "data/RecordHooks.h"
#include "data/SkillBookTable.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

namespace {

using current::player;

// Caps the count a level starts with before its entries are read; the length of the queue itself
// is bounded by levellimits::kMaxSoldiersPerLevel.
constexpr int kMaxQueuedEnemies = 21;
// Health / attack of the soldiers of a level with no boss and few soldiers, and of the boss.
constexpr float kLoneRatio = 54.8f;

bool isGroupEntry(const Json::Value& entry) {
    return entry.isObject() && entry.isMember("groupRolesConfig");
}

const std::string kPkOpponentTrainingFile = "PKEnemySkillTrainingData.json";

}  // namespace

// The PvP builder only appends to the queue, so the reset has to come before it; the soldier
// builder does its own reset.
void BattleLevelInfo::startBattle() {
    GM::UMeng::event("map_battle_id", id);
    if (battleMode == "pk") {
        resetRolesToAddInfoData();
        initRolesToAddInfoForPk();
    } else {
        initSoldiersToAddIdArray();
    }
}

// enemiesToAddNum is not touched here, because both builders set it themselves after the reset.
void BattleLevelInfo::resetRolesToAddInfoData() {
    rolesToAdd.clear();
    rolesToAddIndex = 0;
    enemiesOnFieldNum = 0;
}

// Four placeholder ids draw from a pool, and another id is returned as it is. The draw is made
// anew on each call, so soldiers of the same entry can turn out different.
std::string BattleLevelInfo::getActualRoleId(const std::string& roleId) const {
    const std::vector<std::string>* pool = nullptr;
    if (roleId == "role_soldier_random")
        pool = &soldierRoleIdArray;
    else if (roleId == "role_soldier_elite_random")
        pool = &eliteSoldierRoleIdArray;
    else if (roleId == "role_soldier_boss_fellow")
        pool = &fellowsIdArray;
    else if (roleId == "role_soldier_boss_elite_fellow")
        pool = &eliteFellowsIdArray;
    if (!pool) return roleId;
    // An empty pool has to leave before the modulo below, which would divide by zero. The caller
    // then gets an empty role id.
    if (pool->empty()) return "";
    return (*pool)[eng::random() % pool->size()];
}

void BattleLevelInfo::initSoldiersToAddIdArray() {
    resetRolesToAddInfoData();
    soldierQueueStopSaid = false;
    emptyFieldLimitSaid = false;

    GameManager* manager = GameManager::sharedManager();
    const Json::Value& bossConfig = manager->getConstRoleInfo(bossId);
    // The fellow lists must be filled before the entries are read, since getActualRoleId draws
    // from them while the queue is built.
    GameManager::mySetStringArrayWithJsonData(fellowsIdArray, bossConfig, "fellowsIdArray");
    GameManager::mySetStringArrayWithJsonData(eliteFellowsIdArray, bossConfig, "eliteFellowsIdArray");

    PlayerInfo* p = player();
    const int round = p ? p->curGameRound : 0;
    if (isSpecial) {
        enemiesToAddNum = 0;
    } else {
        // The count grows by 2 for each level already passed. With totalSoldierNum 3, place 2, 5
        // levels per round and round 2 it is 3 + 2 x (2 + 5) = 17; in round 3 at place 0 it would
        // be 23 and is cut to 21. In round 0 at place 0 it would be -7 and becomes 0. The sum is
        // made in 64 bits so that large values cannot overflow before the clamp.
        const int place = p ? p->curBattleLevelIndex : 0;
        const int perRound = p ? p->levelsPerGameRound : 0;
        // Round 0 (a new player's) would make the count negative; such a battle could never
        // spawn anyone nor be won, so the count starts at 0 at least.
        enemiesToAddNum = static_cast<int>(std::clamp<std::int64_t>(
            totalSoldierNum + 2 * (place + std::int64_t{perRound} * (round - std::int64_t{1})), 0,
            kMaxQueuedEnemies));
    }
    multiSpawnTimesLeft = spawnMultiSoldierTimes;
    // One configured thrower gives 5 in round 3 (1 + 6 - 2). In round 0 the result can be
    // negative, which means none, because the queue loop tests for more than 0.
    throwingWeaponSoldiersLeft =
        GM::narrowSaturated(std::int64_t{totalSoldierWithThrowingWeaponNum} + 2 * std::int64_t{round} - 2);

    const Json::Value& config = jsonread::member(jsonData, "soldierConfigJson");
    const std::string record = levellimits::recordName(id);
    bool hasGroups = false;
    if (!config.isNull() && !config.isArray())
        eng::log("%s: \"soldierConfigJson\" is not a list; no soldier is queued", record.c_str());
    if (config.isArray()) {
        // Group 0 marks soldiers that belong to no group, so the numbers given to waves start at
        // 1.
        int group = 0;
        for (Json::ArrayIndex at = 0; at < config.size(); ++at) {
            if (soldierQueueFull()) break;
            const Json::Value& entry = config[at];
            // Such an entry names no role and no number: it would queue nothing anyway.
            if (!entry.isObject()) {
                eng::log("%s: soldier entry %u is not an object; it is left out", record.c_str(), at);
                continue;
            }
            if (!isGroupEntry(entry)) {
                dealWithRolesConfigData(entry, 0);
                continue;
            }
            // Set even when the group's number turns out to be 0, so one group entry is enough to
            // keep the configured order of the whole queue.
            hasGroups = true;
            const int times = levellimits::atMost(jsonread::getInt(entry, "number"), levellimits::kMaxWavesPerGroup,
                                                  record, "number");
            const Json::Value& members = jsonread::member(entry, "groupRolesConfig");
            if (!members.isArray())
                eng::log("%s: the group of soldier entry %u lists no members; it queues nobody",
                         record.c_str(), at);
            for (int i = 0; i < times && !soldierQueueFull(); ++i) {
                // Each repetition is a wave with its own number. A group with number 3 makes waves
                // 1, 2 and 3, and since spawning stops where the number changes, they come onto
                // the field one after the other.
                ++group;
                if (!members.isArray()) continue;
                for (Json::ArrayIndex m = 0; m < members.size(); ++m) {
                    if (soldierQueueFull()) break;
                    if (!members[m].isObject()) {
                        // The waves repeat the same members, so a bad one is reported for the
                        // first wave alone.
                        if (i == 0)
                            eng::log("%s: member %u of the group of soldier entry %u is not an object; it is "
                                     "left out",
                                     record.c_str(), m, at);
                        continue;
                    }
                    dealWithRolesConfigData(members[m], group);
                }
            }
        }
    }

    const int n = static_cast<int>(rolesToAdd.size());
    // From here on this is the real length of the queue; the configured value has done its part in
    // the starting count above.
    totalSoldierNum = n;
    // The count starts from the sequence bonus and grows by every entry, but only the
    // entries' soldiers are queued: more counted than queued would never reach 0, and the
    // level could be neither won nor reach its boss.
    enemiesToAddNum = std::min(enemiesToAddNum, n);

    // Strength: every enemy gets a share of the level's power, the boss what is left.
    const float power = enemyBattlePower;
    const bool hasBoss = !bossId.empty();
    // Without a boss the soldiers split the power evenly. With a boss each gets 0.05 up to six
    // soldiers, and beyond that they divide 0.3 among them: 4 soldiers take 0.2 together and leave
    // 0.8 to the boss, 10 take 0.03 each and leave 0.7. An empty queue must not reach the division
    // by n.
    float share = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
    if (hasBoss) share = static_cast<float>(n) * 0.05f > 0.3f ? 0.3f / static_cast<float>(n) : 0.05f;
    float coolDown = 0.2f;
    {
        // The shortest pause between attacks is read from a hero built only for its numbers at the
        // level's expected strength, and freed at the end of this block. When no maker is
        // installed or it returns nothing, 0.2 stays.
        const RecordFighterHooks& fighters = recordFighterHooks();
        std::shared_ptr<VavareraraRodida> reference;
        if (recordHookInstalled(fighters.createPlayerForData != nullptr, "data-only fighter maker"))
            reference = fighters.createPlayerForData("role_main_0001", expectedMainRoleLevel);
        if (reference) coolDown = std::max(roleNumbersOf(reference.get()).cdTime, 0.2f);
    }
    // A level without a difficulty sends its enemies at the hero's expected level, as the
    // first difficulty does; no fighter's level falls below 1.
    const int enemyLevel = std::max(
        levellimits::roleLevel(GM::narrowSaturated(std::int64_t{expectedMainRoleLevel} +
                                                   10 * std::int64_t{std::max(diffLevel, 1)} - 10),
                               levellimits::recordName(id), "expectedMainRoleLevel + 10 x (diffLevel - 1)"),
        1);
    for (auto& role : rolesToAdd) {
        // Health times attack always equals the soldier's share of the power, and the ratio
        // decides how it is split. Power 4000 with a share of 0.05 is 200; at ratio 2 the attack
        // is 10 and the health 20. An entry's own positive hpAtkScale wins, and the replacement
        // for 0 or less keeps the division and the root valid.
        float ratio = role->hpAtkScale;
        if (ratio <= 0) ratio = hasBoss ? 2.0f : (n > 4 ? 5.0f : kLoneRatio);
        role->level = enemyLevel;
        const float attack = std::sqrt(power * share / ratio);
        role->hpOverride = ratio * attack;
        role->atkOverride = attack;
        // At level 20 a soldier beside a boss gets a precision of 0.25, and one in a level without
        // a boss 0.35. Beside a boss the attack pause is not overridden.
        if (hasBoss) {
            role->precisionOverride = 0.01f * static_cast<float>(enemyLevel) + 0.05f;
        } else {
            role->precisionOverride = 0.015f * static_cast<float>(enemyLevel) + 0.05f;
            // Early levels on the first difficulty give the player 3.5 between the enemies'
            // attacks; the other cases use the pause of the reference hero.
            const bool gentleStart =
                diffLevel == 1 && battleOrder <= 10 && !disableMainRoleAttack && battleMode != "timeLimited";
            role->cdTimeOverride = gentleStart ? 3.5f : coolDown;
        }
    }

    if (hasBoss) {
        bossRoleInfo = eng::RefPtr<BattleRoleInfo>(new BattleRoleInfo(bossId));
        bossRoleInfo->release();  // the level holds the one reference
        BattleRoleInfo* boss = bossRoleInfo.get();
        boss->isBoss = true;
        boss->teamId = 2;
        boss->level = enemyLevel;
        // A trial boss keeps the stamina values and the attack pause of its own configuration.
        if (!isTrial) {
            boss->staminaRecoverLevel = 100;
            boss->maxStamina = 100;
            boss->staminaRegen = 20;
            boss->cdTimeOverride = battleOrder <= 6 && diffLevel == 1 ? 3.0f : 0.0f;
            // The level at which the boss tires falls by 20 for every 20 battles: battle 45 is
            // tier 2 and gives 80 - 40 = 40. It never drops below the boss's alert level.
            const int tier = static_cast<int>(battleOrder / 20);
            boss->staminaTiredLevel = std::max(boss->staminaAlertLevel, static_cast<float>(80 - 20 * tier));
        }
        boss->precisionOverride = 0.015f * static_cast<float>(enemyLevel) + 0.05f;
        // The soldiers' shares never reach 0.3 of the power, so what is left stays positive.
        const float attack =
            std::sqrt(std::max(power - power * share * static_cast<float>(n), 0.0f) / kLoneRatio);
        // Same split as for the soldiers, on what they leave over. Power 1000 with four soldiers
        // at 0.05 leaves 800, so the attack is about 3.8 and the health about 209.
        boss->hpOverride = kLoneRatio * attack;
        boss->atkOverride = attack;
    }

    // Waves are recognised by neighbouring entries with the same group number, so shuffling would
    // tear them apart. Without groups the order is free, and the strengths set above move along
    // with their soldiers.
    if (!hasGroups) std::shuffle(rolesToAdd.begin(), rolesToAdd.end(), eng::randomEngine());
}

void BattleLevelInfo::dealWithRolesConfigData(const Json::Value& entry, int groupIndex) {
    const std::string configuredId = jsonread::getString(entry, "roleId");
    const bool flee = jsonread::getBool(entry, "fleeAfterThrowWeapon");
    int number = jsonread::getInt(entry, "number");
    const std::string record = levellimits::recordName(id);
    const char* field = "number";
    // Without a number the entry asks for a fraction of the current count. That count has already
    // grown by the entries before it: with 8 counted, an amount of 0.5 queues 4, and a second such
    // entry gets 6 of the 12.
    if (number == 0) {
        field = "amount";
        number = GM::toIntSaturated<int>(jsonread::getFloat(entry, "amount") *
                                         static_cast<float>(enemiesToAddNum));
    }
    number = levellimits::atMost(number, levellimits::kMaxSoldiersPerEntry, record, field);
    // An entry that does not fit is shortened, not refused: with 2 places left, a number of 5
    // queues 2 and the stop is noted.
    const int room = levellimits::kMaxSoldiersPerLevel - static_cast<int>(rolesToAdd.size());
    if (number > room) {
        noteSoldierQueueStopped();
        number = std::max(room, 0);
    }
    // Added after the cuts above, so that the count grows by what the loop below really queues.
    enemiesToAddNum = GM::addSaturated(enemiesToAddNum, number);
    int throwingWeapons =
        levellimits::atMost(jsonread::getInt(entry, "throwingWeaponNum"), levellimits::kMaxThrows, record,
                            "throwingWeaponNum");
    const float minInterval = jsonread::getFloat(entry, "throwWeaponMinInterval");
    const float maxInterval = jsonread::getFloat(entry, "throwWeaponMaxInterval");
    int roleLevel = levellimits::roleLevel(jsonread::getInt(entry, "level"), record, "level");
    // An entry without a level of its own takes the soldier level of the battle.
    if (roleLevel == 0) roleLevel = soldierLevel;
    const float scale = jsonread::getFloat(entry, "hpAtkScale");

    for (int i = 0; i < number; ++i) {
        // The role id is resolved inside the loop so that each soldier makes its own draw from a
        // random pool.
        eng::RefPtr<BattleRoleInfo> role(new BattleRoleInfo(getActualRoleId(configuredId)));
        // Gives up the reference from creation; the RefPtr holds its own, so the queue ends up as
        // the owner.
        role->release();
        // The allowance belongs to the whole level, so the entries listed first use it up.
        if (throwingWeaponSoldiersLeft > 0) {
            --throwingWeaponSoldiersLeft;
            throwingWeapons = 1;
        }
        role->fleeAfterThrowWeapon = flee;
        role->throwingWeaponNum = throwingWeapons;
        role->groupIndex = groupIndex;
        role->throwWeaponMinInterval = minInterval;
        role->throwWeaponMaxInterval = maxInterval;
        role->level = roleLevel;
        // Spreads the first throws so that soldiers queued together do not throw at the same
        // moment. With an interval from 2 to 6 a draw of 50 gives 4; the highest draw, 99, gives
        // 5.96, so the maximum itself is not reached.
        role->throwWeaponCD =
            static_cast<float>(eng::random() % 100) / 100 * (maxInterval - minInterval) + minInterval;
        role->hpAtkScale = scale;
        rolesToAdd.push_back(role);
    }
}

void BattleLevelInfo::initRolesToAddInfoForPk() {
    pkRoleInfo = dealWithPkRoleJsonData(specialModeData);
    // An unreadable opponent record leaves the queue empty, and both counts become 0.
    if (pkRoleInfo) rolesToAdd.push_back(pkRoleInfo);
    totalSoldierNum = static_cast<int>(rolesToAdd.size());
    enemiesToAddNum = totalSoldierNum;
}

eng::RefPtr<BattleRoleInfo> BattleLevelInfo::dealWithPkRoleJsonData(const std::string& text) {
    Json::Value record;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::istringstream in(text);
    // Text that does not parse as JSON gives an empty pointer, which the caller has to test.
    if (!Json::parseFromStream(builder, in, &record, &errors)) return {};

    eng::RefPtr<BattleRoleInfo> role(new BattleRoleInfo("role_main_0001"));
    role->release();
    // The opponent uses the hero's role id, so these flags and the team are what mark it as an
    // enemy.
    role->isMainRole = false;
    role->isBoss = false;
    role->teamId = 2;
    role->level = PlayerInfo::levelForExp(jsonread::getInt64(record, "curExp"));
    role->setStaminaData();
    role->roleName = jsonread::getString(record, "name");
    role->playerId = jsonread::getString(record, "id");

    // The opponent's fighter is built on its style's skeleton; a style the table does not
    // hold would leave it none, and the fight could never end.
    const Json::Value& namedStyle = jsonread::member(record, "usingSkillBookConstId");
    std::string bookId = namedStyle.isString() ? namedStyle.asString() : std::string();
    if (!skillbooks::isInTable(bookId)) {
        bookId = skillbooks::startingStyleId();
        eng::log("the PvP opponent's style (%s) is not a style of the table; it fights with the starting style %s",
                 skillbooks::describe(namedStyle).c_str(), bookId.c_str());
    }
    const Json::Value& books = jsonread::member(record, "skillBookInfoMap");
    eng::RefPtr<SkillBookInfo> book(new SkillBookInfo(bookId));
    book->release();
    const Json::Value& savedBook = jsonread::member(books, bookId);
    if (savedBook.isObject()) {
        Json::Value copy = savedBook;
        // The record files its books under their id, so a saved book need not repeat it; it is
        // filled in from the key. The work is done on a copy to leave the parsed record as it was
        // read.
        if (!copy.isMember("constId")) copy["constId"] = bookId;
        book->updateWithJsonData(copy);
    }
    role->setUsingSkillBookInfo(book.get());
    role->skillBookConstId = bookId;

    Json::Value skin = jsonread::member(record, "skinInfo");
    role->skin.updateWithJsonData(skin);
    role->hasCustomSkin = true;
    role->equippedWeaponId = jsonread::getString(record, "usingWeaponConstId");

    if (record.isObject() && record.isMember("skillTrainingDoc")) {
        role->opponentTrainingDoc = record["skillTrainingDoc"];
        // The pointer has to aim at the role's own copy, because the parsed record ends with this
        // function.
        role->skillTrainingDoc = &role->opponentTrainingDoc;
        GameManager::sharedManager()->saveJsonDataToFile(kPkOpponentTrainingFile, role->opponentTrainingDoc);
    }
    role->possibleDropItemsJsonData = jsonread::member(record, "possibleDropItemsJsonData");
    return role;
}

BattleRoleInfo* BattleLevelInfo::getCurSoldierRoleInfoToAdd() const {
    // An index equal to the size means that the queue is used up. Negative values are caught
    // before the cast, which would turn them into huge ones.
    if (rolesToAddIndex < 0 || static_cast<std::size_t>(rolesToAddIndex) >= rolesToAdd.size()) return nullptr;
    return rolesToAdd[static_cast<std::size_t>(rolesToAddIndex)].get();
}

// Moves the index alone. Unlike takeSoldier it leaves the counts of waiting and fielded enemies as
// they are, so a caller has to keep those itself.
BattleRoleInfo* BattleLevelInfo::getOneNewSoldierRoleInfo() {
    BattleRoleInfo* role = getCurSoldierRoleInfoToAdd();
    if (role) ++rolesToAddIndex;
    return role;
}

bool BattleLevelInfo::checkIfCanSpawnNewSoldierForNormalMode(int limit, BattleRoleInfo* role, int group) {
    if (!role || enemiesToAddNum < 1 || role->groupIndex != group) return false;
    // A wave comes in full, even past the field limit; soldiers without a group need a free place.
    if (group != 0 || enemiesOnFieldNum < limit) return true;
    // On a full field an extra soldier comes with a chance of 20 in 100, as long as the level has
    // such extras left. The count is tested first, so no random number is spent once they are
    // gone.
    if (multiSpawnTimesLeft > 0 && eng::random() % 100 <= 19) {
        --multiSpawnTimesLeft;
        return true;
    }
    return false;
}

std::vector<BattleRoleInfo*> BattleLevelInfo::getNewSoldiersRoleInfo() {
    // The limit is rolled again on each call: 4 with a variance of 2 gives 4, 5 or 6.
    int limit = maxEnemyNum;
    if (maxEnemyNumVariance >= 1)
        limit = GM::addSaturated(
            limit, static_cast<int>(eng::random() % (static_cast<std::uint32_t>(maxEnemyNumVariance) + 1u)));

    std::vector<BattleRoleInfo*> spawned;
    BattleRoleInfo* role = getCurSoldierRoleInfoToAdd();
    if (!role) return spawned;
    // In this mode the caller's timing sets the pace, so one soldier is handed out per call
    // without looking at the field limit.
    if (spawnEnemyMode == "byTime") {
        spawned.push_back(role);
        takeSoldier();
        return spawned;
    }
    const int group = role->groupIndex;
    // The group is fixed by the first soldier, so one call never mixes two waves. Each soldier
    // taken raises the field count, which ends the loop for ungrouped ones: with a limit of 3 and
    // one on the field, two come.
    while (role && checkIfCanSpawnNewSoldierForNormalMode(limit, role, group)) {
        spawned.push_back(role);
        takeSoldier();
        role = getCurSoldierRoleInfoToAdd();
    }
    enemiesToAddNum = std::max(enemiesToAddNum, 0);
    return spawned;
}

// Keeps the waiting count, the field count and the queue index in step; the waiting count stops at
// 0.
void BattleLevelInfo::takeSoldier() {
    enemiesToAddNum = std::max(enemiesToAddNum - 1, 0);
    ++enemiesOnFieldNum;
    ++rolesToAddIndex;
}

// Keeps a battle from stalling when the limit admits nobody, for example maxEnemyNum 0, where even
// an empty field counts as full. It returns null while an enemy is on the field or when nobody is
// left to send.
BattleRoleInfo* BattleLevelInfo::getSoldierForAnEmptyField() {
    BattleRoleInfo* role = getCurSoldierRoleInfoToAdd();
    if (!role || enemiesOnFieldNum != 0 || enemiesToAddNum < 1) return nullptr;
    if (!emptyFieldLimitSaid)
        eng::log("battle level %s: its field limit (maxEnemyNum %d) lets no soldier onto an empty field; one comes "
                 "whenever the field is empty",
                 id.c_str(), maxEnemyNum);
    // Set on the first such soldier, so the message appears once per battle;
    // initSoldiersToAddIdArray clears it.
    emptyFieldLimitSaid = true;
    takeSoldier();
    return role;
}

int BattleLevelInfo::getEnemiesToAddNum() const {
    // A boss that has not entered yet counts as one more: 3 waiting soldiers and a waiting boss
    // give 4, and 3 once the boss is in.
    return GM::addSaturated(enemiesToAddNum, !bossId.empty() && !bossAdded ? 1 : 0);
}
