// The table of all battle levels, their difficulty variants and the battle-power tables.
#include <algorithm>

#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "gm/GameManager.h"

using GM::GameManager;

void PlayerInfo::setBattlePowerDeltaForDiffLevel(int diffLevel) {
    struct Row {
        int baseRole, baseBook;
        const char* baseWeapon;
        int topRole, topBook;
        const char* topWeapon;
    };
    static constexpr Row kRows[] = {
        {1, 1, "", 40, 8, ""},
        {10, 3, "", 50, 10, "item_staff_0005"},
        {15, 5, "", 60, 10, "item_sword_0009"},
    };
    if (diffLevel < 1 || diffLevel > 3) return;
    const Row& row = kRows[diffLevel - 1];
    const float base = getBattlePowerWithArgs("role_main_0001", row.baseRole, row.baseBook, row.baseWeapon);
    const float top = getBattlePowerWithArgs("role_main_0001", row.topRole, row.topBook, row.topWeapon);
    battlePowerBase[diffLevel - 1] = base;
    battlePowerStep[diffLevel - 1] = (top - base) / 49;
}

void PlayerInfo::initBattleLevelInfoData() {
    for (int d = 1; d <= 3; ++d)
        setBattlePowerDeltaForDiffLevel(d);
    // A copy: the lookups below must not see members they add to the document.
    Json::Value config = GameManager::sharedManager()->getBattleLevelConstData();
    if (!config.isObject()) return;
    std::vector<std::string> ids;
    for (const std::string& memberName : config.getMemberNames()) {  // sorted
        auto* level = new BattleLevelInfo();
        level->updateWithConstJsonData(config[memberName]);  // the level keeps its own copy
        replaceBattleLevelRecord(level->id, level);
        ids.push_back(level->id);
    }
    for (const std::string& id : ids) {
        BattleLevelInfo* base = getOneBattleLevelInfo(id);
        if (!base || base->diffLevel != 1) continue;
        for (int j = 2; j <= 3; ++j) {
            const std::string variantId = eng::formatString("%s_%d", id.c_str(), j);
            // A variant the table holds already stays: one the configuration lists itself,
            // and one made at an earlier load, which keeps the progress the save gave it.
            if (getOneBattleLevelInfo(variantId)) continue;
            Json::Value record = jsonread::member(config, id);
            if (!record.isObject()) continue;  // a base level stored under another name
            record["diffLevel"] = j;
            record["id"] = variantId;
            auto* variant = new BattleLevelInfo();
            variant->updateWithConstJsonData(record);
            variant->tutorialPackId.clear();
            variant->initBattleRolesConfigData();
            replaceBattleLevelRecord(variantId, variant);
        }
    }
}

void PlayerInfo::replaceBattleLevelRecord(const std::string& id, BattleLevelInfo* fresh) {
    BattleLevelInfo*& slot = totalBattleLevelInfoMap[id];
    BattleLevelInfo* old = slot;
    slot = fresh;
    if (!old || old == fresh) return;
    if (curBattleLevelInfo == old) curBattleLevelInfo = fresh;
    std::replace(battleLevelSequence.begin(), battleLevelSequence.end(), old, fresh);
    retiredBattleLevels.emplace_back(old);
}

BattleLevelInfo* PlayerInfo::getOneBattleLevelInfo(const std::string& id) const {
    auto it = totalBattleLevelInfoMap.find(id);
    return it == totalBattleLevelInfoMap.end() ? nullptr : it->second;
}
