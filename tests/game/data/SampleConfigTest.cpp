// The sample configuration holds what the records and the fighter and battle code name:
// every reference between its documents resolves, and every name has its language entry.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "DataTestSupport.h"
#include "engine/base/Log.h"

using datatest::parse;
using datatest::sampleConfig;

namespace {

// Reads the table straight from the source tree, whose root the build supplies as a macro, so no
// player or game resource path is needed.
Json::Value languageTable(const char* name) {
    std::ifstream in(std::string(INKFIST_SOURCE_DIR) + "/res/lang/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

// Loads each configuration document once per test and keeps it by its type number, so that
// references can be checked without starting a player. As the tests use them, 0 holds skills, 1
// scenes, 2 roles, 3 books, 4 items and 5 levels. Only the last test hands the sample to the game.
class SampleConfigTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        for (const auto& [type, name] : datatest::configFiles())
            docs_[type] = sampleConfig(type);
    }
    // An unknown type throws here instead of giving an empty document that the loops would pass
    // over. The result is const so that [] on a missing key reads as null and adds nothing to the
    // document.
    const Json::Value& doc(int type) { return docs_.at(type); }
    std::map<int, Json::Value> docs_;
};

TEST_F(SampleConfigTest, EveryDocumentIsAnObjectKeyedById) {
    for (const auto& [type, document] : docs_) {
        // Stops the test at once, because getMemberNames() further down cannot work on an array or
        // a plain value.
        ASSERT_TRUE(document.isObject()) << datatest::configFiles().at(type);
        EXPECT_FALSE(document.empty()) << datatest::configFiles().at(type);
    }
    // Books, items and levels repeat their key in an "id" field, and the two must agree.
    for (int type : {3, 4, 5})
        for (const std::string& id : doc(type).getMemberNames())
            EXPECT_EQ(doc(type)[id]["id"].asString(), id);
}

TEST_F(SampleConfigTest, SkillsCoverEveryTypeAndEverySubTypeTheFightersPickByName) {
    std::set<int> types;
    std::set<std::string> subTypes;
    for (const std::string& id : doc(0).getMemberNames()) {
        const Json::Value& skill = doc(0)[id];
        types.insert(skill["type"].asInt());
        // A missing array reads as null, and looping over null runs zero times, so a skill without
        // subtypes or events passes.
        for (const Json::Value& sub : skill["subTypeArray"])
            subTypes.insert(sub.asString());
        // An event must have a name and fall within its skill's cast; one exactly at castTime
        // still counts as inside.
        for (const Json::Value& event : skill["eventArrayInfo"]) {
            EXPECT_FALSE(event["name"].asString().empty()) << id;
            EXPECT_LE(event["time"].asFloat(), skill["castTime"].asFloat()) << id;
        }
    }
    // An exact match, with no type 5: a sample skill of a new type fails here until the set is
    // extended.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 6, 7}));
    // Unlike the types above, this asks only that each name occurs on some skill. Further subtypes
    // in the sample do no harm.
    for (const char* sub : {"readySkill",
                            "prepareSkill",
                            "startPose",
                            "entrancePose",
                            "runStop",
                            "crouch",
                            "jump",
                            "backFlip",
                            "backFlipTwice",
                            "bounceJump",
                            "run",
                            "walk",
                            "moveBack",
                            "recover",
                            "recoverWithLowHp",
                            "recoverAndHit",
                            "recoverAndDodge",
                            "recoverAndDefend",
                            "getUpAndFlee",
                            "roleDie",
                            "lowStamina",
                            "lowStaminaShort",
                            "dodgeThrowingWeapon",
                            "throwWeapon",
                            "challengePose",
                            "waitMove",
                            "waitMoveBack",
                            "defendJump",
                            "bounceAttack",
                            "toPickUpItem",
                            "toPickUpItemNear"})
        EXPECT_EQ(subTypes.count(sub), 1u) << sub;
    // These skills must exist under their exact ids, whatever their type or subtype.
    for (const char* id :
         {"skill_0009", "skill_0030", "skill_0042", "skill_0043", "skill_0069", "skill_0082", "skill_0117",
          "skill_0147", "skill_0148", "skill_0149", "skill_0150", "skill_0194", "skill_0195", "skill_0196",
          "skill_box_0022", "skill_0287", "skill_0276", "skill_0278"})
        EXPECT_TRUE(doc(0).isMember(id)) << id;
}

TEST_F(SampleConfigTest, BooksRolesLevelsAndItemsNameWhatExists) {
    // Skill ids in the book lists are keys of document 0.
    auto hasSkill = [this](const std::string& id) { return doc(0).isMember(id); };
    for (const std::string& id : doc(3).getMemberNames()) {
        const Json::Value& book = doc(3)[id];
        for (const char* list : {"skillIdArray", "poseSkillIdArray", "basicSkillIdArray"})
            for (const Json::Value& skill : book[list])
                EXPECT_TRUE(hasSkill(skill.asString())) << id << " " << skill;
        // Child books are entries of the same document as their parent.
        for (const Json::Value& child : book["childBookIdArray"])
            EXPECT_TRUE(doc(3).isMember(child.asString())) << id;
        // A book may name no weapon, as one fought with bare hands does; any id given must be a
        // real item.
        const std::string weapon = book["defaultWeaponItemId"].asString();
        if (!weapon.empty()) {
            EXPECT_TRUE(doc(4).isMember(weapon)) << id;
        }
    }
    // The number is padded to four digits, so 1 gives whole_book_0001 and 9 gives whole_book_0009.
    for (int n = 1; n <= 9; ++n)
        EXPECT_TRUE(doc(3).isMember(eng::formatString("whole_book_%04d", n)));
    for (const std::string& id : doc(2).getMemberNames()) {
        const std::string book = doc(2)[id]["skillBookConstId"].asString();
        // A role may go without a book, but not name one that does not exist.
        EXPECT_TRUE(book.empty() || doc(3).isMember(book)) << id;
        for (const char* list : {"fellowsIdArray", "eliteFellowsIdArray"})
            for (const Json::Value& fellow : doc(2)[id][list])
                EXPECT_TRUE(doc(2).isMember(fellow.asString())) << id;
    }
    std::set<std::string> spawnModes, battleModes;
    for (const std::string& id : doc(5).getMemberNames()) {
        const Json::Value& level = doc(5)[id];
        // A level without this field adds an empty string to the set. The exact comparison of
        // spawn modes below has no empty entry, so each level must name its spawn mode.
        spawnModes.insert(level["spawnEnemyMode"].asString());
        battleModes.insert(level["battleMode"].asString());
        const std::string boss = level["bossId"].asString();
        // "duelConfig" stands in the boss field without being a role id, so it is exempt from the
        // lookup, as is an empty value.
        if (!boss.empty() && boss != "duelConfig") {
            EXPECT_TRUE(doc(2).isMember(boss)) << id;
        }
        for (const Json::Value& role : level["enemyRoleCandidateArray"])
            EXPECT_TRUE(doc(2).isMember(role.asString())) << id;
        // A level may lack either reward: [] on the missing value gives null again, and the inner
        // loop does not run.
        for (const char* reward : {"firstWinItemRewardConfigJson", "normalWinItemRewardConfigJson"})
            for (const Json::Value& entry : level[reward]["itemList"])
                EXPECT_TRUE(doc(4).isMember(entry["itemId"].asString())) << id;
        // Each of these fields holds a single item id and may be empty.
        for (const char* key : {"unlockReward", "fixedItemRewardHint", "itemRewardHint"}) {
            const std::string item = level[key].asString();
            if (!item.empty()) {
                EXPECT_TRUE(doc(4).isMember(item)) << id << " " << key;
            }
        }
    }
    // No sample level spawns as "duelFightTeam": its own side comes from the duel pick, which
    // only a duel shows, so the group fight spawns its hero and fellows as "normal" does.
    EXPECT_EQ(spawnModes, (std::set<std::string>{"normal", "pk", "byTime", "duel"}));
    // A presence check, so more battle modes may be added. The empty string at the end requires at
    // least one level that names no battle mode.
    for (const char* mode : {"pk", "duel", "groupFight", "fightBoss", "timeLimited", "dodgeThrowingWeapon",
                             "practice", "lastStand", ""})
        EXPECT_EQ(battleModes.count(mode), 1u) << mode;
    for (const char* id : {"mapLevel_0001", "mapLevel_tutorial_0001", "pkLevel_0001"})
        EXPECT_TRUE(doc(5).isMember(id));

    std::set<std::string> categories, weaponTypes;
    for (const std::string& id : doc(4).getMemberNames()) {
        const Json::Value& item = doc(4)[id];
        categories.insert(item["category"].asString());
        // The type is collected for weapons only, so that other categories' types do not end up in
        // the exact set compared below.
        if (item["category"] == "weapon") weaponTypes.insert(item["type"].asString());
        // "item_color_random" is let through without an entry of its own; the other contents of a
        // group must be real items.
        for (const Json::Value& inner : item["includedItemIdArray"])
            EXPECT_TRUE(inner == "item_color_random" || doc(4).isMember(inner.asString())) << id;
        // For a skill-book item this id points into the books, document 3, and not back into the
        // items.
        if (item["category"] == "skillbook") {
            EXPECT_TRUE(doc(3).isMember(item["realGameItemId"].asString())) << id;
        }
    }
    for (const char* category : {"weapon", "skin", "color", "money", "skillbook", "itemGroup"})
        EXPECT_EQ(categories.count(category), 1u) << category;
    // Exact, unlike the categories: a new weapon type in the sample must be added here too.
    EXPECT_EQ(weaponTypes,
              (std::set<std::string>{"staff", "spear", "dao", "gloves", "sword", "throwingWeapon"}));
    // Colour items run without a gap from item_color_0001 to item_color_0036.
    for (int n = 1; n <= 36; ++n)
        EXPECT_TRUE(doc(4).isMember(eng::formatString("item_color_%04d", n)));
}

TEST_F(SampleConfigTest, EveryNameAndTitleHasItsLanguageEntries) {
    const Json::Value en = languageTable("config.en.json");
    const Json::Value cn = languageTable("config.cn.json");
    // The name keys are gathered first and then looked up in both languages, so a key missing from
    // either is reported by itself. Repeated keys are merely checked again. A record without its
    // name field contributes an empty key, which is looked up like the others.
    std::vector<std::string> keys;
    for (const std::string& id : doc(3).getMemberNames())
        keys.push_back(doc(3)[id]["bookName"].asString());
    // Roles keep their key in "roleName", while items and levels use "name".
    for (int type : {2, 4, 5})
        for (const std::string& id : doc(type).getMemberNames())
            keys.push_back(doc(type)[id][type == 2 ? "roleName" : "name"].asString());
    for (const std::string& id : doc(7).getMemberNames())
        keys.push_back(doc(7)[id]["title"].asString());
    for (const std::string& id : doc(12).getMemberNames())
        keys.push_back(doc(12)[id]["name"].asString());
    for (const std::string& id : doc(0).getMemberNames())
        keys.push_back(doc(0)[id]["chName"].asString());
    // Scenes have no name field to read: the key is the scene's id with "_name" added.
    for (const std::string& id : doc(1).getMemberNames())
        keys.push_back(id + "_name");  // the scene records' name keys
    for (const std::string& key : keys) {
        EXPECT_TRUE(en.isMember(key)) << key;
        EXPECT_TRUE(cn.isMember(key)) << key;
    }
}

TEST_F(SampleConfigTest, TheWholeSampleLoadsIntoAPlayerRecord) {
    useSampleConfig();
    PlayerInfo* p = startPlayer();
    EXPECT_EQ(p->skillBookConstInfoMap.size(), doc(3).size());
    EXPECT_EQ(p->totalGameItemInfoMap.size(), doc(4).size());
    // Strictly greater, because the player's level table holds more levels than the configured
    // ones; an equality check would fail.
    EXPECT_GT(p->totalBattleLevelInfoMap.size(), doc(5).size());
    for (const auto& [id, book] : p->skillBookConstInfoMap) {
        // Null data here would mean that a book lists a skill whose configuration was not found.
        for (SkillInfo* skill : book->allSkills)
            EXPECT_FALSE(skill->jsonData.isNull()) << id << " " << skill->skillId;
        // Only complete books must have attack skills; the others may have none.
        if (book->isComplete) {
            EXPECT_FALSE(book->attackSkills.empty()) << id;
        }
    }
    // The lookup gives null for an unknown id, so this relies on whole_book_0001 being in the
    // sample.
    EXPECT_FALSE(p->getOneSkillBookConstInfoWithConstId("whole_book_0001")->basicSkills.empty());
}

}  // namespace
