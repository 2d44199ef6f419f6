// One skill (a move a fighter plays): its configuration from the skill dictionary, its
// attack-timing entries and timed events, its grid cell and stamina cost, the saved
// learning state, and the per-use state a fighter writes while it plays the skill.
#pragma once

#include <json/json.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/InfoWithJsonData.h"
#include "data/OpInfoStruct.h"
#include "engine/base/Geometry.h"
#include "gm/SafeNumbers.h"
#include "gm/SharedDocument.h"

class VavareraraRodida;

enum SkillType {
    SkillTypeOther = 0,
    SkillTypeAttack = 1,
    SkillTypeDefensiveMove = 2,
    SkillTypeHitReaction = 3,
    SkillTypeCounter = 4,
    SkillTypeBlock = 6,
    SkillTypeGetReady = 7,
};

// Learning status of skills and skill books.
enum LearningStatus {
    LearningStatusNotLearned = 0,
    LearningStatusLearning = 1,  // books only
    LearningStatusLearned = 2,
};

// One entry of "atkStartInfoArray" or "atkInfoArray".
class AtkInfo {
  public:
    float range = 0;
    float rangeY = 0;
    float castTime = 0;  // seconds from the skill's start
    float bodyMoveDist = 0;
    float bodyMoveDistY = 0;
};

// One timed event of "eventArrayInfo"; the fighter dispatches it by `name`.
class EventInfo {
  public:
    std::string name;
    std::string customData;
    std::string soundName;
    float checkRadius = -1;
    float damage = 0;
    std::vector<std::string> atkSkels;
    std::vector<std::string> targetSkels;
    float defense = 0;
    float dodge = 0;
    std::vector<std::string> defParts;
    std::vector<std::string> usedParts;
    std::vector<std::string> targetParts;
    std::string getHitEffect;
    std::vector<std::string> getHitEffectForCounterSkill;
    std::string bonusEffect;
    float bonusEffectValue = 0;
    bool isSilentAtk = false;
    bool mustHitForContinue = false;
    std::string skillToDoWhenNotHit;
    bool canBeFinalHit = false;
};

// Attack and event entries are shared between a record and its working copies: an entry
// lives as long as any record still holds it.
using AtkInfoList = std::vector<std::shared_ptr<AtkInfo>>;
using EventInfoList = std::vector<std::shared_ptr<EventInfo>>;

// One skill exchange seen in battle, kept in a skill book's ring.
class SkillUsageInfo : public InfoWithJsonData {
  public:
    std::string selfSkillId;
    std::string enemySkillId;
    float enemyRelativePosX = 0;  // opponent x minus own x, negated while facing left
    float resultScore = 0;

    Json::Value getJsonData() override;
    void updateWithJsonData(Json::Value& data) override;
};

// The fighter's per-skill choice scores; the fighter's decision code gives them meaning.
struct SkillChoiceScores {
    std::int32_t rangeScore = 0;
    std::int32_t angleScore = 0;
    std::int32_t poseScore = 0;
    std::int32_t preferenceScore = 0;
    bool preferred = false;
    bool rejected = false;
    std::int16_t choiceRound = 0;
};

class SkillInfo {
  public:
    SkillInfo() = default;
    SkillInfo(const SkillInfo&) = delete;

    void initWithSkillId(const std::string& skillId);
    void resetData();
    void basicInit();
    void initWithSkillInfo(SkillInfo* other);
    void initWithSkillInfo2(SkillInfo* other);

    Json::Value getJsonData();
    void updateWithJsonData(Json::Value& data);

    // What in a skill record a battle reads but finds of another JSON type, which the reads
    // take as absent (a "type" given as text makes no attack of the skill, an
    // "eventArrayInfo" that is not a list no blow), each as `"type" is not a number` or, in
    // an entry of a list, `"eventArrayInfo"[2] "damage" is not a number`; "is not an object"
    // for a record that is none. Empty when the battle reads the record whole.
    static std::vector<std::string> membersOfTheWrongType(const Json::Value& record);
    // What a skill made from the record is, read as a skill reads its "type" and its
    // "subTypeArray".
    static bool isAttackRecord(const Json::Value& record);
    static bool recordHasSubType(const Json::Value& record, const std::string& subType);

    OpInfoStruct getStandardOpInfo() const;
    bool checkIfNeedLearn() const;
    bool isOfSubType(const std::string& name) const;
    bool satisfySkillBookCategoryRequirement(const std::string& category) const;
    AtkInfo* getNextAtkStartInfo() const;
    AtkInfo* getNextAtkEndInfo() const;
    float getTimeLeftForNextAtkEvent() const;

    // ---- configuration half ----
    // The configuration entry, shared with the records copied from this one until either
    // writes into it.
    SharedDocument jsonData;
    std::string skillId;  // saved as "name"
    std::string chName;
    std::string replacedSkillId;
    std::string skillPack;
    std::function<void()> finishCallback;  // run once by the fighter when the skill finishes
    EventInfoList eventArrayInfo;
    AtkInfoList atkStartInfoArray;
    AtkInfoList atkInfoArray;
    std::vector<std::int32_t> hitParts;  // HitPart values of "getHitPartArray"
    std::vector<float> hitAngles;
    std::string getHitBonusEffect;
    float bodyMoveDist = 0;
    float bodyMoveDistY = 0;
    float elapsedTime = 0;  // written by the fighter
    float startPosX = 0;    // written by the fighter
    float range = 0;
    float rangeY = 0;
    float minRange = 0;
    float castTime = 0;
    float atkStartTime = 0;
    float defStartTime = 0;
    bool changesPose = false;
    bool isStarted = false;
    std::vector<std::string> requiredSkillBookCategoryArray;
    std::vector<std::string> tagsArray;
    std::vector<std::string> counteredSkillTagsArray;
    std::vector<std::string> requiredItemTagArray;
    float useItemStartRange = 0;
    float useItemStartRangeY = 0;
    float useItemWidth = 0;
    float useItemEndRange = 0;
    float useItemEndRangeY = 0;
    std::int32_t type = SkillTypeOther;
    std::map<std::string, std::int32_t> subTypes;
    bool canBePracticed = false;
    bool isSpecialSkill = false;
    bool needUnlock = false;
    std::int32_t poseWhenSkillEnd = 0;
    std::int32_t poseWhenSkillStart = 0;
    bool disableSlowMotion = false;
    bool unstoppable = false;
    std::int32_t targetDirection = 0;
    float priority = 0;
    float opDeltaX = 0;
    float opDeltaY = 0;
    std::int32_t opDeltaTimeLevel = 0;

    // ---- per-use state (the fighter's) ----
    bool hasExecuted = false;
    bool finishedFlag = false;
    bool isRunning = false;
    bool prepareFlag = false;  // the counter flag: may start while the fighter is busy
    bool isCounterUse = false;
    bool castAtOnce = false;  // the start-now flag a cast task sets: no range or timing tests
    bool chainFlag = false;
    VavareraraRodida* targetRole = nullptr;  // not owned
    float coolDownLeft = 0;
    float coolDownTime = 0;
    float selectScore = 0;
    SkillChoiceScores scores;

    // ---- saved half and derived values ----
    std::int32_t learningStatus = LearningStatusNotLearned;
    std::int32_t castFrame = 0;  // "castTime" truncated
    float staminaCost = 0;
    eng::Vec2 opGridPos;          // the cell's point on the input grid
    eng::Vec2 opGridCell;         // column and row from 1; 0 without a cell
    std::int32_t opGridKind = 0;  // 0 has a cell, 1 "special", 2 none
    std::int32_t opReqType = 0;   // 0 tap grid (152-point cells), else 139-point cells; 2 serves either
    GM::SavedCount manualCastCount;  // casts the player chose, saved with the book
    std::int32_t opEndCount = 0;

  private:
    // Copies every field; the attack and event entries are shared, not duplicated.
    SkillInfo& operator=(const SkillInfo&) = default;
    void readConfigMembers();
};
