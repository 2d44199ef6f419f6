// One martial-arts style: its configuration record, its skills, level 1 to 9, learning and
// upgrading on game-clock timers, costs per level, the strength formulas and a ring of the
// last skill exchanges seen in battle.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/SkillInfo.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class SkillBookInfo : public eng::Ref {
  public:
    SkillBookInfo() = default;
    explicit SkillBookInfo(const std::string& constId);

    void updateWithJsonConstDataId(const std::string& constId);
    // The skills a complete book's record adds besides its poses and basic skills, in the
    // order it adds them: its "skillIdArray", then each pack of its "skillPackIdArray", whose
    // skills `skillsOfPack` gives.
    static std::vector<std::string> skillIdsOfCompleteBook(
        const Json::Value& record, const std::function<std::vector<std::string>(const std::string&)>& skillsOfPack);
    // A complete book's basic skills, learned from the start.
    static std::vector<std::string> basicSkillIdsOf(const Json::Value& record);
    Json::Value getJsonData();
    void updateWithJsonData(Json::Value& data);

    SkillInfo* addOneSkillInfoWithIdIfNeeded(const std::string& skillId);
    SkillInfo* getOneSkillInfoWithId(const std::string& skillId) const;
    void learnOneSkillInfo(SkillInfo* skill, bool appendToLearned);
    SkillInfo* addOneUnlearnedSkillIfPossible();
    SkillInfo* getOneBasicSkillInfoWithGridPos(eng::Vec2 cell, int opReqType) const;
    std::string getOneBasicSkillIdWithGridPos(eng::Vec2 cell, int opReqType) const;

    float getTotalLearningCoinCost() const;
    float getTotalLearningTime() const;           // seconds
    int getUpgradeCost(int level) const;          // -1: the current level
    float getUpgradingTimeCost(int level) const;  // seconds; -1: the current level

    void startLearning();
    void finishLearning();
    void startUpgrading();
    void finishUpgrading();
    void upgradeLevel();
    void updateSkillBookLearningStatus();
    void updateSkillBookUpgradingStatus();

    float getCurAtk() const;
    static float getDamageFactor(int level);
    float getDeltaAtkForNextLevel() const;
    float getCurDef() const;
    int getGuardFactor(int level) const;
    float getDeltaDefForNextLevel() const;
    int getSpeedFactor(int level) const;
    bool checkIsMAXLevel() const;

    // Takes ownership of the record.
    void addOneSkillUsageInfo(SkillUsageInfo* usage);

    void save();
    void load();

    bool configLoaded = false;
    std::string constId;
    std::string bookName;  // language key
    std::string displayName;
    std::string volumeLabel;  // "上", "中" or "下" for a volume of a set
    std::string parentBookId;
    std::vector<std::string> childBookIdArray;
    std::vector<float> upgradeCoinCostArray;
    std::vector<float> upgradeTimeCostArray;  // minutes
    std::string animJsonFile;
    std::string animAtlasFile;
    std::string defaultWeaponItemId;
    std::string roleAvatar;
    std::int32_t isComplete = 1;
    // A level above this in the save is taken as this one.
    static constexpr std::int32_t kMaxSavedLevel = 10000;
    std::int32_t curLevel = 1;
    std::int32_t maxLevel = 9;
    std::int32_t skillSetTotalNum = 0;
    std::int32_t skillSetIndex = 0;
    std::string categoryId;
    Json::Value jsonData;  // the configuration record, plus the saved keys
    std::int64_t endTime = 0;
    std::int32_t learningStatus = LearningStatusNotLearned;
    std::int64_t upgradingEndTime = 0;
    std::int32_t upgradingStatus = 0;  // 0 idle, 1 upgrading
    std::string showRoleId;
    std::vector<SkillInfo*> learnedSkills;
    std::vector<SkillInfo*> attackSkills;
    std::vector<SkillInfo*> allSkills;  // owned
    std::map<std::string, SkillInfo*> skillMap;
    std::int32_t usageCapacity = 100;
    std::int32_t curSkillUsageInfoIndex = 0;
    std::vector<SkillUsageInfo*> usageRing;  // owned
    std::vector<SkillInfo*> basicSkills;
    std::vector<SkillInfo*> poseSkills;
    std::map<std::string, std::string> skillReplaceMap;

  protected:
    ~SkillBookInfo() override;

  private:
    void refreshPlayerBooks();
    void savePlayer();
};
