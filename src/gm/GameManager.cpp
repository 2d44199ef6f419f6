/*
 * Holds the game's configuration documents and the saved game record behind one shared manager.
 * The file table ties each configuration type to a path, loadConstData parses that file into the
 * matching document, and the getters look entries up in it by id. init loads none of these
 * documents itself, so a getter called before its load works on an empty document. The game record
 * goes its own way, through a file in the writable directory.
 */
#include "gm/GameManager.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "gm/InactiveFacades.h"
#include "gm/Local.h"
#include "gm/OC.h"

namespace GM {

float RoleScaleVar = 1.0f;
float RolesPosY = 225.0f;
float MainRoleStartPosX = 900.0f;
float defaultGroundY = 115.0f;
float itemsPosY = 100.0f;
int AtkMode = HandleModeManual;

GameManager* GameManager::__m_pMan__ = nullptr;
// Static, so it outlives destroyManager and keeps its value until the next init.
std::int64_t GameManager::m_dLaunchTime = 0;

namespace {

const char* const kGameRecordFile = "gameRecord2.txt";

// A new type needs a row here and a case in documentForType. Without the case loadConstData
// returns before reading anything; without the row it has no file name to load.
const std::vector<ConstDataFile> kConstDataFiles = {
    {ConstDataTypeSkill, "res/skill.json"},
    {ConstDataTypeLevel, "res/levelConfig.json"},
    {ConstDataTypeRole, "res/roleConfig.json"},
    {ConstDataTypeSkillBook, "res/skillBookConfig.json"},
    {ConstDataTypeItem, "res/itemConfig.json"},
    {ConstDataTypeBattleLevel, "res/battleLevelConfig.json"},
    {ConstDataTypeLevelUp, "res/levelUpConfig.json"},
    {ConstDataTypeGameFeature, "res/gameFeatureConfig.json"},
    {ConstDataTypeExp, "res/expConfig.json"},
    {ConstDataTypeGameObject, "res/gameobjectConfig.json"},
    {ConstDataTypeSkin, "res/skinConfig.json"},
};

}  // namespace

const std::vector<ConstDataFile>& GameManager::constDataFiles() {
    return kConstDataFiles;
}

// The pointer is set before init runs, so code reached from init that asks for the manager gets
// this one instead of building a second.
GameManager* GameManager::sharedManager() {
    if (!__m_pMan__) {
        __m_pMan__ = new GameManager();
        __m_pMan__->init();
    }
    return __m_pMan__;
}

GameManager::~GameManager() {
    // The player record is freed through the stored deleter; with none set it is left alone, so
    // whoever sets the record has to set the deleter as well.
    if (m_pPlayerInfo && m_deletePlayerInfo) m_deletePlayerInfo(m_pPlayerInfo);
}

// Clearing the pointer lets the next sharedManager call build a fresh manager. References handed
// out by the getters point into the old one and end with it.
void GameManager::destroyManager() {
    delete __m_pMan__;
    __m_pMan__ = nullptr;
}

bool GameManager::init() {
    OC::initWithConfig();
    // One reading of the wall clock for both, so the game clock starts at the launch time
    // even when the second ticks over between them.
    m_dLaunchTime = static_cast<std::int64_t>(SRE::resetAppRunTime());
    // Nulled without being freed, so init belongs to a new manager and not to one that already
    // holds a player record.
    m_pPlayerInfo = nullptr;
    m_bTestMode = false;
    m_bRoleAIPaused = false;
    m_hitPartMap = {
        {"head", HitPartHead},
        {"body", HitPartBody},
        {"leg", HitPartLeg},
        {"arm", HitPartArm},
        {"leftArm", HitPartLeftArm},
        {"rightArm", HitPartRightArm},
        {"leftLeg", HitPartLeftLeg},
        {"rightLeg", HitPartRightLeg},
        {"weapon", HitPartWeapon},
        {"weaponUpperPart", HitPartWeaponUpperPart},
        {"weaponLowerPart", HitPartWeaponLowerPart},
        {"item", HitPartItem},
    };
    m_poseStateMap = {{"stand", RolePoseStand}};
    return true;
}

// The result points at a member, so it stays valid as long as the manager does; an unknown type
// gives null.
Json::Value* GameManager::documentForType(int type) {
    switch (type) {
        case ConstDataTypeSkill:
            return &m_skillConfigDoc;
        case ConstDataTypeLevel:
            return &m_levelConfigDoc;
        case ConstDataTypeRole:
            return &m_roleConfigDoc;
        case ConstDataTypeSkillBook:
            return &m_skillBookConfigDoc;
        case ConstDataTypeItem:
            return &m_itemConfigDoc;
        case ConstDataTypeBattleLevel:
            return &m_battleLevelConfigDoc;
        case ConstDataTypeLevelUp:
            return &m_levelUpConfigDoc;
        case ConstDataTypeGameFeature:
            return &m_gameFeatureConfigDoc;
        case ConstDataTypeExp:
            return &m_expConfigDoc;
        case ConstDataTypeGameObject:
            return &m_gameObjectConfigDoc;
        case ConstDataTypeSkin:
            return &m_skinConfigDoc;
        default:
            return nullptr;
    }
}

void GameManager::loadConstData(int type) {
    Json::Value* document = documentForType(type);
    if (!document) return;
    const char* fileName = nullptr;
    for (const ConstDataFile& file : kConstDataFiles) {
        if (file.type == type) fileName = file.fileName;
    }
    loadJsonDataFromFile(fileName, document);
    // Every reader looks ids up as members; a document of any other shape would make
    // those lookups throw, so it counts as empty.
    if (!document->isNull() && !document->isObject()) {
        eng::log("configuration %s is not an object; using an empty one", fileName);
        *document = Json::Value();
    }
}

// Replaces the record in memory, unsaved changes included. A missing file, as on a first run,
// gives an empty record.
void GameManager::loadGameRecord() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string path = files->getWritablePath() + kGameRecordFile;
    m_gameRecord = files->isFileExist(path) ? files->getValueMapFromFile(path) : eng::ValueMap();
}

// Writes the whole map over the file, so load the record first or the stored values are replaced
// by whatever is in memory. False means the write failed.
bool GameManager::saveGameRecord() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    return files->writeValueMapToFile(m_gameRecord, files->getWritablePath() + kGameRecordFile);
}

// A missing id is not an error: jsoncpp's operator[] adds a null member under it and returns that,
// so the lookup changes the document. The log line therefore comes once per missing id, as the
// second lookup finds the member. An empty document logs nothing: if "7" is asked for first it is
// added silently, and a missing "8" after it is logged.
Json::Value& GameManager::entryOf(Json::Value& document, const std::string& id, const char* what) {
    if (!document.isNull() && !document.isObject()) document = Json::Value();
    if (!id.empty() && document.isObject() && !document.empty() && !document.isMember(id))
        eng::log("the %s configuration has no entry \"%s\"", what, id.c_str());
    return document[id];
}

// Returns a reference into the document, so a caller's edits change the configuration for later
// readers.
Json::Value& GameManager::getLevelInfo(const std::string& id) {
    return entryOf(m_levelConfigDoc, id, "scene");
}
Json::Value& GameManager::getConstRoleInfo(const std::string& id) {
    return entryOf(m_roleConfigDoc, id, "role");
}
Json::Value& GameManager::getSkillBookConstInfo(const std::string& id) {
    return entryOf(m_skillBookConfigDoc, id, "skill book");
}
// Code that walks the whole document can meet null members left behind by failed lookups.
Json::Value& GameManager::getSkillBookConfigDoc() {
    return m_skillBookConfigDoc;
}
Json::Value& GameManager::getGameItemConstInfo(const std::string& id) {
    return entryOf(m_itemConfigDoc, id, "item");
}
Json::Value& GameManager::getGameItemConfigDoc() {
    return m_itemConfigDoc;
}
Json::Value& GameManager::getBattleLevelConstData() {
    return m_battleLevelConfigDoc;
}
// Returns a copy, so the caller can change it without touching the configuration.
Json::Value GameManager::getOneBattleLevelInfo(const std::string& id) {
    return entryOf(m_battleLevelConfigDoc, id, "battle level");
}
Json::Value& GameManager::getLevelUpConstData() {
    return m_levelUpConfigDoc;
}
Json::Value GameManager::getOneLevelUpInfo(const std::string& level) {
    return entryOf(m_levelUpConfigDoc, level, "level-up");
}

// Levels are keyed by their decimal text: level 12 reads the entry "12".
std::vector<std::string> GameManager::getNewFeatureIdArrayForRoleLevel(int level) {
    const Json::Value entry = getOneLevelUpInfo(eng::formatString("%d", level));
    std::vector<std::string> ids;
    mySetStringArrayWithJsonData(ids, entry, "newFeatureIdArray");
    return ids;
}

std::vector<std::string> GameManager::getNewBattleLevelIdArrayForRoleLevel(int level) {
    const Json::Value entry = getOneLevelUpInfo(eng::formatString("%d", level));
    std::vector<std::string> ids;
    mySetStringArrayWithJsonData(ids, entry, "unlockBattleLevelArray");
    return ids;
}

std::string GameManager::getIconFileNameForFeatureId(const std::string& featureId) {
    const Json::Value entry = entryOf(m_gameFeatureConfigDoc, featureId, "feature");
    std::string icon;
    mySetStringValueWithJsonData(icon, entry, "icon");
    return icon;
}

// Unlike the icon name, which is returned as configured, the title passes through the localisation
// lookup.
std::string GameManager::getTitleStringForFeatureId(const std::string& featureId) {
    const Json::Value entry = entryOf(m_gameFeatureConfigDoc, featureId, "feature");
    std::string title;
    mySetStringValueWithJsonData(title, entry, "title");
    return Local::localString(title);
}

Json::Value& GameManager::getGameObjectCongfig() {
    return m_gameObjectConfigDoc;
}
Json::Value& GameManager::getSkinDataCongfig() {
    return m_skinConfigDoc;
}

HitPart GameManager::getHitPartWithString(const std::string& name) const {
    // find keeps a failed lookup from adding an entry. Case matters: "leftArm" gives
    // HitPartLeftArm, "leftarm" gives HitPartNone.
    auto found = m_hitPartMap.find(name);
    return found == m_hitPartMap.end() ? HitPartNone : found->second;
}

// init registers just "stand", so other names give RolePoseNone.
RolePoseState GameManager::getPoseStateWithString(const std::string& name) const {
    auto found = m_poseStateMap.find(name);
    return found == m_poseStateMap.end() ? RolePoseNone : found->second;
}

}  // namespace GM
