// One battle level: the rules of one fight, its rewards and difficulty, the player's saved
// progress on it and, while it is played, the per-battle counters the battle scene, the
// fighters and the HUD read and write directly.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/BattleRoleInfo.h"
#include "data/GameItemInfo.h"
#include "data/InfoWithJsonData.h"
#include "engine/base/RefPtr.h"
#include "gm/SafeNumbers.h"

class SkillInfo;

using GameItemList = std::vector<eng::RefPtr<GameItemInfo>>;

class BattleLevelInfo : public InfoWithJsonData {
  public:
    BattleLevelInfo() = default;
    BattleLevelInfo(const BattleLevelInfo&) = delete;
    BattleLevelInfo& operator=(const BattleLevelInfo&) = delete;

    void updateWithConstJsonData(Json::Value& record);
    Json::Value getJsonData() override;
    void updateWithJsonData(Json::Value& saved) override;

    void resetData();
    void initBattleRolesConfigData();
    void generateNewLevelInfoForSpecialMode(const std::string& data);
    void setSelfRolesSkillBookIdArrayForDuelMode(const std::vector<std::string>& ids);
    std::vector<std::string> getSelfRolesSkillBookIdArrayForDuelMode() const;
    void setSelfFellowsSkillBookIdArray(const std::vector<std::string>& ids);
    std::vector<std::string> getEnemyRolesSkillBookIdArrayForDuelMode() const;
    int getAvailableRoleNumForDuel(int side) const;
    float getDifficultyLevel();
    // Builds the level's tutorial pack for the first style while it is not finished.
    void loadTutorialDataIfNeeded();

    // ---- the enemy queue of the running battle ----
    void startBattle();
    void initSoldiersToAddIdArray();
    void dealWithRolesConfigData(const Json::Value& entry, int groupIndex);
    std::string getActualRoleId(const std::string& roleId) const;
    void initRolesToAddInfoForPk();
    // The opponent built from its record text; none when the text is not JSON.
    static eng::RefPtr<BattleRoleInfo> dealWithPkRoleJsonData(const std::string& text);
    // The enemies to send in now (possibly none).
    std::vector<BattleRoleInfo*> getNewSoldiersRoleInfo();
    // The next queued soldier, taken as any other, for a field that is empty while soldiers
    // wait: a field limit below 1 lets none come there once the extra spawns are spent, and the
    // battle would wait on them for good. None when nothing waits or the field holds anyone.
    BattleRoleInfo* getSoldierForAnEmptyField();
    // The next queued soldier's role, advancing the queue; none at the end of the queue.
    BattleRoleInfo* getOneNewSoldierRoleInfo();
    // The next queued role without advancing; none at the end of the queue.
    BattleRoleInfo* getCurSoldierRoleInfoToAdd() const;
    bool checkIfCanSpawnNewSoldierForNormalMode(int limit, BattleRoleInfo* role, int group);
    void resetRolesToAddInfoData();
    // The HUD's count: the enemies still to come, the boss included until it enters.
    int getEnemiesToAddNum() const;

    // Rewards: the lists of possible drops, narrowed to what the player can still get.
    static GameItemList getRewardItemInfoArrayWithJsonData(const Json::Value& config);
    void updateRewardItemArrays();
    void updateRewardItemHintInfo();
    eng::RefPtr<GameItemInfo> getOneValidRewardItemHintInfoIfPossible(const std::string& itemId);
    // A won battle's drops, granted; the records granted.
    GameItemList earnBattleReward();
    GameItemList earnBattleRewardForPk() { return {}; }
    // The one-time unlock reward, granted; none when there was nothing to give.
    eng::RefPtr<GameItemInfo> earnUnlockReward();
    int getCoinReward() const;
    int getExpReward() const;
    // "" when the level may be entered, else the reason (a language key, formatted).
    std::string checkIfCanEnter() const;

    std::string sceneId;
    std::string tutorialPackId;
    bool hasFinishedTutorial = false;
    std::vector<std::string> unlockBattleLevelIdArray;
    std::string icon;
    std::string id;
    std::string name;
    std::string localizedName;
    std::string specialModeData;
    std::string mainRoleUseSkillBookId;
    std::int32_t mainRoleUseSkillBookLevel = 0;
    std::string requireMainRoleSkillBookId;
    std::string displayMode;
    std::string battleMode;
    std::int32_t dodgedThrowingWeaponNum = 0;
    std::int32_t needDodgeNum = 0;
    std::string spawnEnemyMode = "normal";
    float spawnEnemyInterval = 10.0f;
    float spawnCountdown = 0;
    std::string spawnEnemyPos = "random";
    std::string resultCheckMode = "normal";
    float timeLimit = 0;
    float elapsedBattleTime = 0;
    bool winIfTimeOver = false;
    std::int32_t mainRoleThrowingWeaponNum = 0;
    bool disableMainRoleAttack = false;
    std::int32_t battleResult = 0;  // 0 undecided, 1 won, 2 lost
    std::string bossId;
    eng::RefPtr<BattleRoleInfo> bossRoleInfo;
    std::int32_t expectedMainRoleLevel = 1;
    float battlePower = 0;
    float enemyBattlePower = 0;
    float diffFac = 1.0f;
    float battleOrder = 0;
    bool isSpecial = false;
    std::int32_t expReward = 0;
    std::int32_t coinReward = 0;
    GameItemList firstWinRewardItems;
    GameItemList normalWinRewardItems;
    std::string unlockReward;
    std::string fixedItemRewardHint;
    std::string itemRewardHint;
    bool hasEarnedUnlockReward = false;
    eng::RefPtr<GameItemInfo> unlockRewardItem;
    eng::RefPtr<GameItemInfo> fixedRewardHintItem;
    eng::RefPtr<GameItemInfo> rewardHintItem;
    std::int32_t firstWinMaxDropNum = 0;
    std::int32_t normalWinMaxDropNum = 0;
    float difficultyFactor = 1.0f;
    std::int32_t totalFriendSoldierNum = 0;
    std::vector<std::string> selfRolesSkillBookIdArray;
    std::vector<std::string> selfFellowsSkillBookIdArray;
    std::int32_t usedSelfRoleNum = 0;
    std::int32_t selfRoleNum = 0;
    std::vector<std::string> enemyRoleIdArray;
    std::int32_t usedEnemyRoleNum = 0;
    std::int32_t enemyRoleNum = 0;
    std::int32_t enemyRoleLevel = 1;
    std::vector<std::string> enemyRoleCandidateArray;
    std::int32_t totalSoldierNum = 0;
    std::int32_t totalSoldierWithThrowingWeaponNum = 0;
    std::int32_t spawnMultiSoldierTimes = 0;
    std::int32_t enemiesToAddNum = 0;
    std::int32_t throwingWeaponSoldiersLeft = 0;
    std::int32_t multiSpawnTimesLeft = 0;
    std::int32_t enemiesOnFieldNum = 0;
    std::int32_t maxEnemyNum = 1;
    std::int32_t maxEnemyNumVariance = 0;
    bool bossAdded = false;
    std::vector<std::string> soldierRoleIdArray = defaultRoleIds("role_soldier_%04d", 6);
    std::vector<std::string> eliteSoldierRoleIdArray = defaultRoleIds("role_soldier_elite_%04d", 8);
    std::vector<std::string> fellowsIdArray;
    std::vector<std::string> eliteFellowsIdArray;
    std::vector<eng::RefPtr<BattleRoleInfo>> rolesToAdd;
    std::int32_t rolesToAddIndex = 0;
    std::int32_t bossLevel = 1;
    std::int32_t soldierLevel = 1;
    bool skillTrainLogging = false;
    std::string skillTrainAttackerRoleId;
    std::string skillTrainDefenderRoleId;
    SkillInfo* skillTrainAttackSkill = nullptr;   // not owned
    SkillInfo* skillTrainDefenceSkill = nullptr;  // not owned
    float skillTrainAttackerHpChange = 0;
    float skillTrainDefenderHpChange = 0;
    bool skillTrainResultValid = false;
    GM::SavedCount winTimes;
    std::int32_t continueTimesLeft = 0;
    std::int32_t diffLevel = 0;  // 1 base level, 2 and 3 its variants, 0 none
    bool isTrial = false;
    eng::RefPtr<BattleRoleInfo> pkRoleInfo;

  private:
    // The counts and levels read from the record held to the bounds of BattleLevelLimits.h.
    void holdCountsToTheirBounds();
    // Whether the soldier queue is at its bound, asked when more soldiers are to come; the
    // first time it is, the log says so.
    bool soldierQueueFull();
    void noteSoldierQueueStopped();
    // The queued role at the index onto the field: counted there and no longer to come.
    void takeSoldier();
    bool soldierQueueStopSaid = false;
    bool emptyFieldLimitSaid = false;
    static std::vector<std::string> defaultRoleIds(const char* format, int count);
};
