// GM::OC: the skill dictionary over the skill configuration, the device questions, the
// contact mail and a few storage operations.
#pragma once

#include <json/json.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gm/SharedDocument.h"

class AtkInfo;
class EventInfo;

namespace GM {

class OC {
  public:
    // ---- skill dictionary ----
    // Builds the dictionary on the first call (for every pack at once); the ids of the pack.
    static std::vector<std::string> cacheAllSkillDict(const std::string& pack);
    // Type -1: cacheAllSkillDict; otherwise a walk of the live document for that type and pack.
    static std::vector<std::string> getAllSkillNamesWithTypeAndPack(int type, std::string pack);
    // The pack a skill record belongs to, as the dictionary files it ("common" without one).
    static std::string packOfSkillRecord(const Json::Value& record);
    static Json::Value getSkillInfoWithSkillID(const std::string& id);
    // The same record, shared with the dictionary instead of copied (a null document for an
    // id the dictionary lacks); the dictionary never writes into the records it hands out.
    static SharedDocument getSharedSkillInfoWithSkillID(const std::string& id);
    static bool boolValueForKey(const std::string& id, const std::string& key);
    static int intValueForKey(const std::string& id, const std::string& key);
    static float floatValueForKey(const std::string& id, const std::string& key);
    static std::string stringValueForKey(const std::string& id, const std::string& key);
    static float getSkillRange(const std::string& id);
    static int getMaxDetectRange(const std::string& id);
    static int getMinDetectRange(const std::string& id);
    static int getSkillLearnTime(const std::string& id);
    static int getSkillspeedupLearnCost(const std::string& id);
    static std::string getSkillHitEffect(const std::string& id);
    static bool getIfSkillIsUnstoppable(const std::string& id);
    static bool hasExclusiveHurt(const std::string& id);
    static std::string exclusiveHurt(const std::string& id);
    static std::string getDefence(const std::string& id);
    static bool hasFanjiSkill(const std::string& id);
    static std::string getFanjiSkill(const std::string& id);
    static std::vector<std::string> getFanjiHurtQueue(const std::string& id);
    static bool needFlyAtStart(const std::string& id);
    static bool isNeedShowHandle(const std::string&) { return false; }
    static std::string chName(const std::string& id);
    // New records each call; a skill record and its copies share them (AtkInfoList, EventInfoList).
    static std::vector<std::shared_ptr<AtkInfo>> getAtkInfoArray(const std::string& id,
                                                                 const std::string& key);
    static std::vector<std::shared_ptr<EventInfo>> getEventInfoArray(const std::string& id);
    // Tag expressions against an attacking skill's "tags" object: any-of and all-of.
    static bool checkCounterSkillTagsArray(Json::Value expression, Json::Value tags);
    static bool checkCounterSkillTagsDict(Json::Value expression, Json::Value tags);
    static std::vector<std::string> getCounterSkillIdArrayIfPossible(std::string attackSkillId,
                                                                     std::vector<std::string>& candidates,
                                                                     int type);
    static std::vector<std::string> getCounterSkillIdArrayIfPossible2(std::string attackSkillId,
                                                                      std::vector<std::string>& candidates,
                                                                      int type);
    static std::vector<std::string> getAllCommonAtkSkillNames() { return {}; }
    static std::vector<std::string> getAllCommonDefSkillNames() { return {}; }
    static std::vector<std::string> getAllComboSkills();
    static void logStart(const std::string&) {}
    static void logEnd() {}
    static bool initWithConfig() { return true; }
    static void destroyOC() {}
    // Empties the dictionary so the next pack request builds it again (tests, tools).
    static void resetSkillDict();

    // ---- device and platform ----
    static std::string getDeviceUserName();
    static std::string getDeviceUUID();
    static void contactAction();
    static bool getIsHighperformanceDevice() { return false; }
    static bool getIsBigMemoryDevice() { return false; }

    // ---- storage and inactive services ----
    // Removes the save in the background; on success the process ends with status 0.
    static void clearAllData();
    static int contentsSizeAtPath(const std::string& folder);
    static std::string getDocumentStorageSize() { return "1 M"; }
    static void clearVideos() {}
    static void showAlert(const std::string&, const std::string&, std::function<void()>) {}
    static void showAssertAlert(const std::string&, const std::string&) {}
    static void reportAction() {}
    static void feedbackAction() {}
};

}  // namespace GM
