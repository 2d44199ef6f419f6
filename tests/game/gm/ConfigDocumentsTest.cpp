/*
 * Checks how the game manager fills its configuration documents and answers lookups from them,
 * along with the name maps, the game record and the player record it keeps. Most tests write
 * enciphered JSON files into the test's resources, call loadConstData with a type number and then
 * read through the getters. Loading has to come first, because a getter reads the document already
 * in memory. Lookups can change a document too: asking for an unknown id adds it as null, so
 * checks for a null document stand before lookups in it.
 */
#include <algorithm>
#include <string>

#include "data/PlayerInfo.h"
#include "gm/GameManager.h"
#include "support/GameTestSupport.h"

namespace {

class ConfigDocumentsTest : public gametest::GameTest {
  protected:
    GM::GameManager* manager() { return GM::GameManager::sharedManager(); }
};

// The index is the type number given to loadConstData, so the order matters. The empty names at 9
// and 10 keep 11 and 12 in their places; those two types have no file.
const char* const kConfigFiles[] = {"res/skill.json",
                                    "res/levelConfig.json",
                                    "res/roleConfig.json",
                                    "res/skillBookConfig.json",
                                    "res/itemConfig.json",
                                    "res/battleLevelConfig.json",
                                    "res/levelUpConfig.json",
                                    "res/gameFeatureConfig.json",
                                    "res/expConfig.json",
                                    "",
                                    "",
                                    "res/gameobjectConfig.json",
                                    "res/skinConfig.json"};

TEST_F(ConfigDocumentsTest, EachTypeLoadsItsFileIntoItsDocument) {
    for (int type = 0; type <= 12; ++type) {
        // Each file carries its own type number, so a file loaded into the wrong document shows up
        // as a wrong number: res/itemConfig.json, for example, holds 4.
        if (*kConfigFiles[type])
            writeConfig(kConfigFiles[type], parseJson(R"({"id_x": {"type": )" + std::to_string(type) + "}}"));
    }
    // The types 13 to 18 have no file here; loading them last shows that they leave the documents
    // already filled alone.
    for (int type = 0; type <= 18; ++type)
        manager()->loadConstData(type);

    EXPECT_EQ((*manager()->getAllSkillConfig())["id_x"]["type"].asInt(), 0);
    EXPECT_EQ(manager()->getLevelInfo("id_x")["type"].asInt(), 1);
    EXPECT_EQ(manager()->getConstRoleInfo("id_x")["type"].asInt(), 2);
    EXPECT_EQ(manager()->getSkillBookConstInfo("id_x")["type"].asInt(), 3);
    EXPECT_EQ(manager()->getGameItemConstInfo("id_x")["type"].asInt(), 4);
    EXPECT_EQ(manager()->getOneBattleLevelInfo("id_x")["type"].asInt(), 5);
    EXPECT_EQ(manager()->getOneLevelUpInfo("id_x")["type"].asInt(), 6);
    EXPECT_EQ(manager()->m_gameFeatureConfigDoc["id_x"]["type"].asInt(), 7);
    EXPECT_EQ(manager()->m_expConfigDoc["id_x"]["type"].asInt(), 8);
    EXPECT_EQ(manager()->getGameObjectCongfig()["id_x"]["type"].asInt(), 11);
    EXPECT_EQ(manager()->getSkinDataCongfig()["id_x"]["type"].asInt(), 12);
}

TEST_F(ConfigDocumentsTest, TypesWithoutAFileLoadNothing) {
    // With a skill file present, a type that wrongly fell back to 0 would fill the skill document
    // and fail the null check below.
    writeConfig("res/skill.json", parseJson(R"({"skill_0009": {}})"));
    for (int type : {9, 10, 13, -1, 100})
        manager()->loadConstData(type);
    EXPECT_TRUE(manager()->getAllSkillConfig()->isNull());
    EXPECT_TRUE(manager()->getSkinDataCongfig().isNull());
}

TEST_F(ConfigDocumentsTest, LookingUpAMissingIdAddsItAsNull) {
    writeConfig("res/roleConfig.json", parseJson(R"({"role_main_0001": {"roleName": "hero"}})"));
    manager()->loadConstData(GM::ConstDataTypeRole);

    EXPECT_TRUE(manager()->getConstRoleInfo("role_nobody").isNull());
    // The lookup itself has added the member: a null result alone does not tell whether the id was
    // in the file. Code that walks a document after lookups must expect such null entries.
    EXPECT_TRUE(manager()->m_roleConfigDoc.isMember("role_nobody"));
    EXPECT_EQ(manager()->getConstRoleInfo("role_main_0001")["roleName"].asString(), "hero");

    // Absent file: the document stays null until the first lookup turns it into an object.
    EXPECT_TRUE(manager()->getGameItemConfigDoc().isNull());
    EXPECT_TRUE(manager()->getGameItemConstInfo("item_skin_0001_1").isNull());
    // Adding the missing id has turned the null document into an object, so isNull no longer tells
    // that the file was absent.
    EXPECT_TRUE(manager()->getGameItemConfigDoc().isObject());
}

TEST_F(ConfigDocumentsTest, AnIdTheConfigurationLacksIsLoggedOnce) {
    writeConfig("res/roleConfig.json", parseJson(R"({"role_main_0001": {"roleName": "hero"}})"));
    manager()->loadConstData(GM::ConstDataTypeRole);
    auto lines = [this](const std::string& text) {
        return std::count_if(logLines().begin(), logLines().end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };

    manager()->getConstRoleInfo("role_main_0001");
    manager()->getConstRoleInfo("");
    EXPECT_EQ(lines("configuration has no entry"), 0) << "a known id, and no id at all";
    manager()->getConstRoleInfo("role_ghost");
    // The second lookup of the same id must add no line, or a lookup made in every frame would
    // flood the log.
    manager()->getConstRoleInfo("role_ghost");
    EXPECT_EQ(lines("the role configuration has no entry \"role_ghost\""), 1);
}

TEST_F(ConfigDocumentsTest, MissingConfigurationFilesLeaveEveryDocumentNull) {
    for (int type = -1; type <= 18; ++type)
        manager()->loadConstData(type);
    GM::GameManager* m = manager();
    // These pointers go to the manager's own documents, so they are valid only while this manager
    // lives. The null checks run before the lookups below, as a lookup would turn a null document
    // into an object.
    for (const Json::Value* document :
         {m->getAllSkillConfig(), &m->m_levelConfigDoc, &m->m_roleConfigDoc, &m->m_skillBookConfigDoc,
          &m->m_itemConfigDoc, &m->m_battleLevelConfigDoc, &m->m_levelUpConfigDoc, &m->m_gameFeatureConfigDoc,
          &m->m_expConfigDoc, &m->m_gameObjectConfigDoc, &m->m_skinConfigDoc}) {
        EXPECT_TRUE(document->isNull());
    }
    EXPECT_TRUE(m->getSkillBookConstInfo("whole_book_0001").isNull());
    EXPECT_TRUE(m->getNewBattleLevelIdArrayForRoleLevel(3).empty());
    EXPECT_EQ(m->getTitleStringForFeatureId("featureA"), "");
}

TEST_F(ConfigDocumentsTest, BadConfigurationFilesGiveEmptyDocuments) {
    // The cases fail at different stages: the first two at deciphering, the third at parsing. The
    // last three are valid JSON but not objects, and a document looked up by id has to be one, so
    // they are dropped as well.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not enciphered", R"({"a": 1})"},
        {"not JSON", encipher("{{{")},
        {"an array", encipher(R"([1, 2, 3])")},
        {"a text", encipher(R"("hello")")},
        {"a number", encipher("12")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : kConfigFiles) {
            if (*file) writeResource(file, c.bytes);
        }
        // The next call of manager() creates a new one, so nothing loaded in an earlier case can
        // hide or cause a result in this one.
        GM::GameManager::destroyManager();
        for (int type = 0; type <= 18; ++type)
            manager()->loadConstData(type);
        EXPECT_TRUE(manager()->getAllSkillConfig()->isNull());
        EXPECT_TRUE(manager()->getConstRoleInfo("role_main_0001").isNull());
        EXPECT_TRUE(manager()->getNewFeatureIdArrayForRoleLevel(2).empty());
        EXPECT_EQ(manager()->getIconFileNameForFeatureId("featureA"), "");
        EXPECT_TRUE(manager()->getOneBattleLevelInfo("mapLevel_0001").isNull());
    }
}

TEST_F(ConfigDocumentsTest, EntriesOfTheWrongTypeReadAsDefaults) {
    // Level 2 has an object where a list belongs, and level 3 is a number where an object belongs.
    // Both must read as an empty list, since a JSON reader may throw when a value is used as the
    // wrong type.
    writeConfig("res/levelUpConfig.json", parseJson(R"({"2": {"newFeatureIdArray": {"x": 1}}, "3": 7})"));
    writeConfig("res/gameFeatureConfig.json",
                parseJson(R"({"featureA": {"icon": ["x"], "title": {"t": 1}}})"));
    manager()->loadConstData(GM::ConstDataTypeLevelUp);
    manager()->loadConstData(GM::ConstDataTypeGameFeature);
    EXPECT_TRUE(manager()->getNewFeatureIdArrayForRoleLevel(2).empty());
    EXPECT_TRUE(manager()->getNewBattleLevelIdArrayForRoleLevel(3).empty());
    EXPECT_EQ(manager()->getIconFileNameForFeatureId("featureA"), "");
    EXPECT_EQ(manager()->getTitleStringForFeatureId("featureA"), "");
}

TEST_F(ConfigDocumentsTest, LevelKeyedListsAndFeatureTexts) {
    writeConfig("res/levelUpConfig.json", parseJson(R"({
        "2": {"newFeatureIdArray": ["featureA"]},
        "3": {"newFeatureIdArray": ["featureB", "featureC"], "unlockBattleLevelArray": ["mapLevel_0003"]}})"));
    writeConfig("res/gameFeatureConfig.json",
                parseJson(R"({"featureA": {"icon": "a.png", "title": "功能"}})"));
    manager()->loadConstData(GM::ConstDataTypeLevelUp);
    manager()->loadConstData(GM::ConstDataTypeGameFeature);

    EXPECT_EQ(manager()->getNewFeatureIdArrayForRoleLevel(3),
              (std::vector<std::string>{"featureB", "featureC"}));
    EXPECT_EQ(manager()->getNewBattleLevelIdArrayForRoleLevel(3),
              (std::vector<std::string>{"mapLevel_0003"}));
    // Level 2 exists but has no unlockBattleLevelArray, while level 40 is missing altogether; both
    // give an empty list.
    EXPECT_TRUE(manager()->getNewBattleLevelIdArrayForRoleLevel(2).empty());
    EXPECT_TRUE(manager()->getNewFeatureIdArrayForRoleLevel(40).empty());
    EXPECT_EQ(manager()->getIconFileNameForFeatureId("featureA"), "a.png");
    EXPECT_EQ(manager()->getTitleStringForFeatureId("featureA"), "功能");
    EXPECT_EQ(manager()->getIconFileNameForFeatureId("featureZ"), "");
}

TEST_F(ConfigDocumentsTest, NameMapsCompareExactly) {
    const struct {
        const char* name;
        int part;
    } parts[] = {{"head", 1},
                 {"body", 2},
                 {"leg", 3},
                 {"arm", 4},
                 {"leftArm", 5},
                 {"rightArm", 6},
                 {"leftLeg", 7},
                 {"rightLeg", 8},
                 {"weapon", 11},
                 {"weaponUpperPart", 12},
                 {"weaponLowerPart", 13},
                 {"item", 14},
                 {"Head", 0},
                 {"", 0},
                 {"thighs", 0}};
    // Case counts, so "Head" is not "head". An unknown name gives 0, a number that none of the
    // known parts uses.
    for (const auto& p : parts)
        EXPECT_EQ(manager()->getHitPartWithString(p.name), p.part) << p.name;
    EXPECT_EQ(manager()->getPoseStateWithString("stand"), 0);
    // Here 0 is a real answer, the one for "stand", so an unknown name has to give -1 instead.
    EXPECT_EQ(manager()->getPoseStateWithString(""), -1);
    EXPECT_EQ(manager()->getPoseStateWithString("sit"), -1);
    // Twelve names in the table are known. The three unknown ones were looked up as well and,
    // unlike ids in the configuration documents, have not been added.
    EXPECT_EQ(manager()->m_hitPartMap.size(), 12u);
}

TEST_F(ConfigDocumentsTest, GameRecordRoundTripsAndAMissingFileGivesAnEmptyRecord) {
    manager()->loadGameRecord();
    EXPECT_TRUE(manager()->m_gameRecord.empty());
    manager()->m_gameRecord["best"] = eng::Value(17);
    EXPECT_TRUE(manager()->saveGameRecord());
    // Emptying the record in memory makes sure that the 17 read below comes from the file.
    manager()->m_gameRecord.clear();
    manager()->loadGameRecord();
    EXPECT_EQ(manager()->m_gameRecord["best"].asInt(), 17);

    // The record in memory still holds 17 at this point. A broken file must replace it with an
    // empty record, not leave the old values standing.
    writeWritableFile("gameRecord2.txt", "<plist><dict><key>broken");
    manager()->loadGameRecord();
    EXPECT_TRUE(manager()->m_gameRecord.empty());
}

// The manager owns its record: a replaced one is deleted (the sanitizer build reports a
// record that is not), and so is the last one when the manager goes.
TEST_F(ConfigDocumentsTest, PlayerRecordIsOwnedByTheManager) {
    EXPECT_EQ(manager()->m_pPlayerInfo, nullptr);
    // Given null, the manager makes a record of its own, so the pointer is set afterwards.
    manager()->initPlayerInfo(nullptr);
    ASSERT_NE(manager()->m_pPlayerInfo, nullptr);
    // Ownership passes to the manager with initPlayerInfo, so the test must not delete this
    // record.
    auto* second = new PlayerInfo();
    manager()->initPlayerInfo(second);
    EXPECT_EQ(manager()->m_pPlayerInfo, second);
    // Handing over the record already held must not delete it, or the manager would keep a
    // dangling pointer.
    manager()->initPlayerInfo(second);
    EXPECT_EQ(manager()->m_pPlayerInfo, second);
    GM::GameManager::destroyManager();
    // This asks a newly created manager, which starts without a record. The pointer in second is
    // dangling from here on.
    EXPECT_EQ(manager()->m_pPlayerInfo, nullptr);
}

}  // namespace
