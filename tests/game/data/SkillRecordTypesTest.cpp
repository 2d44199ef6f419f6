// The members of a skill record that a battle reads but finds of another JSON type: what the
// resource check says of them, and that the battle reads each as if it were absent, so that
// what the check calls wrong is what the battle can't use.
#include <gtest/gtest.h>

#include <sstream>

#include "DataTestSupport.h"
#include "data/SkillInfo.h"
#include "gm/OC.h"

using datatest::parse;

namespace {

constexpr const char* kAttack = R"({"type": 1, "chName": "kick", "range": 120, "castTime": 0.8,
    "needUnlock": true, "tagsArray": ["kick"], "subTypeArray": ["highKick"], "staminaCost": 2,
    "specialAttack": "skill_0042", "isMutexSkill": 1,
    "atkStartInfoArray": [{"range": 100, "castTime": 0.2}],
    "eventArrayInfo": [{"name": "atkStart", "damage": 5, "checkRadius": 12, "atkSkels": ["righthand"],
                        "isSilentAtk": true}]})";

class SkillRecordTypesTest : public datatest::DataTest {
  protected:
    // A skill made from the record as the only one of the skill table.
    void makeSkillFrom(const Json::Value& record, SkillInfo& skill) {
        Json::Value skills(Json::objectValue);
        skills["skill_x"] = record;
        setConfig(0, skills);
        GM::OC::resetSkillDict();
        GM::OC::cacheAllSkillDict("common");
        skill.initWithSkillId("skill_x");
    }

    // What a battle reads of the record, as one text.
    std::string readAsTheBattleDoes(const Json::Value& record) {
        SkillInfo skill;
        makeSkillFrom(record, skill);
        std::ostringstream read;
        read << skill.type << '|' << skill.chName << '|' << skill.range << '|' << skill.castTime << '|'
             << skill.needUnlock << '|' << skill.staminaCost << '|' << skill.isOfSubType("highKick") << '|'
             << skill.tagsArray.size() << '|' << skill.atkStartInfoArray.size() << '|'
             << GM::OC::exclusiveHurt("skill_x") << '|' << gm()->isMutexSkill("skill_x") << '|';
        for (const auto& event : skill.eventArrayInfo)
            read << event->name << ',' << event->damage << ',' << event->checkRadius << ','
                 << event->atkSkels.size() << ',' << event->isSilentAtk << ';';
        return read.str();
    }
};

TEST_F(SkillRecordTypesTest, EachMemberOfTheWrongTypeIsNamedAndReadAsAbsent) {
    struct Case {
        const char* member;
        const char* eventMember;  // a member of the first event, else of the record
        const char* value;
        const char* said;
    };
    const Case cases[] = {
        {"type", nullptr, R"("1")", R"("type" is not a number)"},
        {"range", nullptr, "[120]", R"("range" is not a number)"},
        {"castTime", nullptr, R"({"s": 1})", R"("castTime" is not a number)"},
        {"chName", nullptr, R"({"a": 1})", R"("chName" is not a text)"},
        {"needUnlock", nullptr, R"("yes")", R"("needUnlock" is not a truth value)"},
        {"tagsArray", nullptr, R"("kick")", R"("tagsArray" is not a list)"},
        {"subTypeArray", nullptr, R"("highKick")", R"("subTypeArray" is not a list)"},
        {"staminaCost", nullptr, R"("2")", R"("staminaCost" is not a number)"},
        {"specialAttack", nullptr, R"(["skill_0042"])", R"("specialAttack" is not a text)"},
        {"isMutexSkill", nullptr, R"("1")", R"("isMutexSkill" is not a number)"},
        {"atkStartInfoArray", nullptr, R"({"range": 100})", R"("atkStartInfoArray" is not a list)"},
        {"eventArrayInfo", nullptr, R"({"name": "atkStart"})", R"("eventArrayInfo" is not a list)"},
        {"eventArrayInfo", "damage", R"("5")", R"("eventArrayInfo"[0] "damage" is not a number)"},
        {"eventArrayInfo", "name", "[1]", R"("eventArrayInfo"[0] "name" is not a text)"},
        {"eventArrayInfo", "atkSkels", R"("righthand")", R"("eventArrayInfo"[0] "atkSkels" is not a list)"},
        // The radius alone is taken from a number only: a truth value gives none.
        {"eventArrayInfo", "checkRadius", "true", R"("eventArrayInfo"[0] "checkRadius" is not a number)"},
        {"eventArrayInfo", "isSilentAtk", R"("yes")", R"("eventArrayInfo"[0] "isSilentAtk" is not a truth value)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        Json::Value wrong = parse(kAttack);
        Json::Value absent = wrong;
        if (c.eventMember) {
            wrong[c.member][0][c.eventMember] = parse(c.value);
            absent[c.member][0].removeMember(c.eventMember);
        } else {
            wrong[c.member] = parse(c.value);
            absent.removeMember(c.member);
        }
        EXPECT_EQ(SkillInfo::membersOfTheWrongType(wrong), std::vector<std::string>{c.said});
        EXPECT_EQ(readAsTheBattleDoes(wrong), readAsTheBattleDoes(absent));
    }
}

TEST_F(SkillRecordTypesTest, WhatTheBattleReadsWholeIsNotNamed) {
    const Json::Value attack = parse(kAttack);
    EXPECT_TRUE(SkillInfo::membersOfTheWrongType(attack).empty());
    // Null reads as absent, a number as its text, a truth value as a number; the battle
    // reads no member it does not know.
    Json::Value loose = attack;
    loose["range"] = Json::Value();
    loose["chName"] = 7;
    loose["castTime"] = true;
    loose["eventArrayInfo"] = Json::Value();
    loose["unknownToTheBattle"] = Json::Value(Json::objectValue);
    EXPECT_TRUE(SkillInfo::membersOfTheWrongType(loose).empty());

    const Json::Value sample = datatest::sampleConfig(0);
    for (auto it = sample.begin(); it != sample.end(); ++it)
        EXPECT_TRUE(SkillInfo::membersOfTheWrongType(*it).empty()) << it.name();
}

TEST_F(SkillRecordTypesTest, RecordsAndEntriesThatAreNoObjectsAreNamed) {
    for (const char* record : {"null", "3", R"(["skill"])"})
        EXPECT_EQ(SkillInfo::membersOfTheWrongType(parse(record)), std::vector<std::string>{"is not an object"})
            << record;
    const Json::Value entries = parse(R"({"atkInfoArray": [{"range": 100}, 4],
        "eventArrayInfo": ["atkStart", {"name": "atkEnd", "damage": "x"}, {"dodge": [1]}]})");
    EXPECT_EQ(SkillInfo::membersOfTheWrongType(entries),
              (std::vector<std::string>{R"("atkInfoArray"[1] is not an object)",
                                        R"("eventArrayInfo"[0] is not an object)",
                                        R"("eventArrayInfo"[1] "damage" is not a number)",
                                        R"("eventArrayInfo"[2] "dodge" is not a number)"}));
}

// The resource check asks of a record whether it is an attack and whether it runs; a skill
// made from the record must say the same, whatever the record holds.
TEST_F(SkillRecordTypesTest, WhatTheCheckAsksOfARecordIsWhatASkillMadeFromItIs) {
    const char* records[] = {
        R"({"type": 1})",
        R"({"type": "1"})",
        R"({"type": 1.0})",
        R"({"type": true})",
        R"({"type": 0, "subTypeArray": ["run"]})",
        R"({"type": 0, "subTypeArray": ["walk", "run"]})",
        R"({"type": 0, "subTypeArray": "run"})",
        R"({"type": 0, "subTypeArray": [["run"]]})",
        R"({"subTypeArray": [1, "run"]})",
        R"({})",
    };
    for (const char* text : records) {
        SCOPED_TRACE(text);
        const Json::Value record = parse(text);
        SkillInfo skill;
        makeSkillFrom(record, skill);
        EXPECT_EQ(SkillInfo::isAttackRecord(record), skill.type == SkillTypeAttack);
        EXPECT_EQ(SkillInfo::recordHasSubType(record, "run"), skill.isOfSubType("run"));
    }
}

}  // namespace
