/*
 * Checks what a skill record derives from its configuration entry and what it carries through
 * copying and saving. Tests put small JSON records into the skill table, rebuild the dictionary,
 * and fill a skill by id; the derived fields are worked out during that fill. Values that belong
 * to play, such as the learning status and elapsed time, are set afterwards and feed the later
 * queries. Malformed or absent records must give defaults instead of exceptions.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/SkillInfo.h"
#include "gm/OC.h"

using datatest::parse;

namespace {

class SkillInfoTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        skills_ = Json::Value(Json::objectValue);
    }
    // Adds one skill record and reloads the dictionary.
    void addSkill(const std::string& id, const Json::Value& record) {
        // Earlier skills stay in the table, while a repeated id replaces its record, which lets
        // loops reuse one name.
        skills_[id] = record;
        setConfig(0, skills_);
        // Skills are filled from the dictionary and not from the table, so the table is set first,
        // the old dictionary dropped, and the new one built last.
        GM::OC::resetSkillDict();
        GM::OC::cacheAllSkillDict("common");
    }
    // The whole table of the current test; writing into it directly has no effect on skills until
    // the next addSkill.
    Json::Value skills_;
};

TEST_F(SkillInfoTest, GridCellGivesKindAndPointOnTheGridOfItsOperation) {
    struct Case {
        Json::Value cells;
        int opReqType;
        int kind;
        eng::Vec2 cell;
        eng::Vec2 pos;
    };
    // Grid cells are configured as texts, so the numbers are given as strings.
    auto list = [](std::initializer_list<const char*> texts) {
        Json::Value a(Json::arrayValue);
        for (const char* t : texts)
            a.append(t);
        return a;
    };
    // Each coordinate is (2n - 1) times a half cell, 76 for operation 0 and 69.5 for operation 1.
    // Cell {3, 2} is therefore 5 * 76 = 380 and 3 * 76 = 228, or 347.5 and 208.5. Two entries give
    // kind 0, the single "special" kind 1, and an empty or longer list kind 2. A zero coordinate
    // keeps its cell but puts the point at the origin.
    const Case cases[] = {
        {list({"3", "2"}), 0, 0, {3, 2}, {380, 228}},  {list({"3", "2"}), 1, 0, {3, 2}, {347.5f, 208.5f}},
        {list({"special"}), 0, 1, {0, 0}, {0, 0}},     {list({}), 0, 2, {0, 0}, {0, 0}},
        {list({"1", "2", "3"}), 0, 2, {0, 0}, {0, 0}}, {list({"0", "4"}), 0, 0, {0, 4}, {0, 0}},
    };
    for (const Case& c : cases) {
        Json::Value record;
        record["opGridPosArray"] = c.cells;
        record["opReqType"] = c.opReqType;
        addSkill("skill_grid", record);
        SkillInfo skill;
        skill.initWithSkillId("skill_grid");
        SCOPED_TRACE(c.cells.toStyledString());
        EXPECT_EQ(skill.opGridKind, c.kind);
        EXPECT_EQ(skill.opGridCell, c.cell);
        EXPECT_EQ(skill.opGridPos, c.pos);
    }
}

TEST_F(SkillInfoTest, DerivedValuesOfTheConfiguration) {
    Json::Value record = parse(R"({"type": 1, "castTime": 1.9, "useItemStartRange": 120, "useItemEndRange": 0,
        "staminaCost": 3, "getHitPartArray": ["2", "head", "3x"], "getHitAngleArray": ["-30.5", "15deg"],
        "subTypeArray": ["run", "walk"], "opGridPosArray": ["1", "1"], "opDeltaX": 5, "opDeltaY": -4,
        "eventArrayInfo": [{"name": "atkStart"}, {"name": "opEnd"}, {"name": "changePoseState"}, {"name": "opEnd"}],
        "atkStartInfoArray": [{"range": 0.05, "castTime": 0.1}, {"range": 100, "castTime": 0.2}]})");
    addSkill("skill_a", record);
    SkillInfo skill;
    skill.initWithSkillId("skill_a");
    // The fraction is cut off, not rounded: 1.9 becomes 1.
    EXPECT_EQ(skill.castFrame, 1);
    // The start range is 120 - 50 = 70, while an end range of zero stays zero and is not shifted
    // to -50. The width is end minus start, hence -70.
    EXPECT_FLOAT_EQ(skill.useItemStartRange, 70);
    EXPECT_FLOAT_EQ(skill.useItemEndRange, 0);
    EXPECT_FLOAT_EQ(skill.useItemWidth, -70);
    // The configured cost is a step in a table, not an amount: step 3 costs 30.
    EXPECT_FLOAT_EQ(skill.staminaCost, 30);
    // Texts are read up to the first character that is not part of a number, so "3x" gives 3 and
    // "head" gives 0.
    EXPECT_EQ(skill.hitParts, (std::vector<int>{2, 0, 3}));
    EXPECT_EQ(skill.hitAngles, (std::vector<float>{-30.5f, 15}));
    EXPECT_TRUE(skill.isOfSubType("walk"));
    // A subtype has to match in full; part of a name does not count.
    EXPECT_FALSE(skill.isOfSubType("wal"));
    EXPECT_EQ(skill.opEndCount, 2);
    EXPECT_TRUE(skill.changesPose);
    ASSERT_EQ(skill.atkStartInfoArray.size(), 1u);  // the entry below 0.1 is dropped
    EXPECT_FLOAT_EQ(skill.coolDownTime, 0.5f);
    EXPECT_TRUE(skill.isRunning);

    OpInfoStruct op = skill.getStandardOpInfo();
    EXPECT_EQ(op.opType, -1);
    // Cell {1, 1} lies at 76, 76, and the configured deltas 5 and -4 are added to it.
    EXPECT_EQ(eng::Vec2(op.dx, op.dy), eng::Vec2(76 + 5, 76 - 4));
    EXPECT_FLOAT_EQ(op.holdTime, 1.9f);
    EXPECT_EQ(op.holdLevel, 1);
    EXPECT_FLOAT_EQ(op.holdLevelF, 1.5f);
    EXPECT_FLOAT_EQ(op.angle, 30);
}

TEST_F(SkillInfoTest, StaminaCostTableAndMissingSkill) {
    addSkill("skill_free", parse(R"({"type": 2})"));
    SkillInfo free;
    free.initWithSkillId("skill_free");
    EXPECT_FLOAT_EQ(free.staminaCost, 0);
    EXPECT_FLOAT_EQ(free.coolDownTime, 0);

    SkillInfo missing;
    missing.initWithSkillId("skill_nowhere");
    // A skill without a record keeps the id it was asked for, while its other values look like
    // those of an empty record.
    EXPECT_EQ(missing.skillId, "skill_nowhere");
    EXPECT_EQ(missing.opGridKind, 2);
    EXPECT_FLOAT_EQ(missing.coolDownTime, 0);
    EXPECT_FLOAT_EQ(missing.staminaCost, 0);
    EXPECT_TRUE(missing.eventArrayInfo.empty());
}

TEST_F(SkillInfoTest, WrongTypesReadAsDefaultsWithoutThrowing) {
    addSkill("skill_bad",
             parse(R"({"type": "1", "range": [1], "chName": {"a": 1}, "eventArrayInfo": {"name": "x"},
        "atkInfoArray": [3, "x", {"range": "far"}], "subTypeArray": "run", "staminaCost": 99,
        "tagsArray": [["nested"]]})"));
    SkillInfo skill;
    EXPECT_NO_THROW(skill.initWithSkillId("skill_bad"));
    // A number given as text is not converted here, unlike the entries of the hit part list.
    EXPECT_EQ(skill.type, 0);
    EXPECT_FLOAT_EQ(skill.range, 0);
    EXPECT_TRUE(skill.eventArrayInfo.empty());
    // The first two entries are not objects, and the third is dropped because its range is not a
    // number.
    EXPECT_TRUE(skill.atkInfoArray.empty());
    EXPECT_TRUE(skill.subTypes.empty());
    EXPECT_FLOAT_EQ(skill.staminaCost, 40);  // an index past the table takes its last step
}

TEST_F(SkillInfoTest, OnlyPlainAttacksNeedLearning) {
    struct Case {
        const char* record;
        int learningStatus;
        bool needs;
    };
    // Each later row changes one thing in the first, so each condition alone is enough to lift the
    // need to learn.
    const Case cases[] = {
        {R"({"type": 1})", 0, true},
        {R"({"type": 1})", 2, false},
        {R"({"type": 3})", 0, false},
        {R"({"type": 1, "subTypeArray": ["throwWeapon"]})", 0, false},
        {R"({"type": 1, "requiredItemTagArray": ["table"]})", 0, false},
        {R"({"type": 1, "isSpecialSkill": true})", 0, false},
        {R"({"type": 1, "needUnlock": true})", 0, false},
    };
    for (const Case& c : cases) {
        addSkill("skill_l", parse(c.record));
        SkillInfo skill;
        skill.initWithSkillId("skill_l");
        // Set after the fill, since this is the player's progress and not part of the record.
        skill.learningStatus = c.learningStatus;
        EXPECT_EQ(skill.checkIfNeedLearn(), c.needs) << c.record;
    }
}

TEST_F(SkillInfoTest, AttackTimingFollowsTheElapsedTime) {
    addSkill("skill_t", parse(R"({"type": 1, "atkStartInfoArray": [{"range": 100, "castTime": 0.2},
        {"range": 100, "castTime": 0.5}], "requiredSkillBookCategoryArray": []})"));
    SkillInfo skill;
    skill.initWithSkillId("skill_t");
    skill.elapsedTime = 0.3f;
    // Entries already passed are skipped: at 0.3 the one at 0.2 is over and the next is at 0.5,
    // leaving 0.2.
    ASSERT_NE(skill.getNextAtkStartInfo(), nullptr);
    EXPECT_FLOAT_EQ(skill.getNextAtkStartInfo()->castTime, 0.5f);
    EXPECT_NEAR(skill.getTimeLeftForNextAtkEvent(), 0.2f, 1e-6);
    skill.elapsedTime = 0.5f;
    EXPECT_FLOAT_EQ(skill.getTimeLeftForNextAtkEvent(), 0);
    // An attack whose time equals the elapsed time still counts as next.
    ASSERT_NE(skill.getNextAtkStartInfo(), nullptr);
    skill.elapsedTime = 0.6f;
    EXPECT_EQ(skill.getNextAtkStartInfo(), nullptr);
    // Zero also comes back when no attack is left, so a caller who must tell that from an attack
    // due now has to ask for the next entry too.
    EXPECT_FLOAT_EQ(skill.getTimeLeftForNextAtkEvent(), 0);
    // An empty category list accepts any book.
    EXPECT_TRUE(skill.satisfySkillBookCategoryRequirement("anything"));
}

TEST_F(SkillInfoTest, AWorkingRecordRefilledByAnotherSkillKeepsNothingOfTheFirst) {
    // Stored directly, so that the addSkill below loads both skills in one rebuild.
    skills_["skill_hit"] =
        parse(R"({"type": 1, "tagsArray": ["punch"], "eventArrayInfo": [{"name": "atkStart"}]})");
    addSkill("skill_react", parse(R"({"type": 3, "tagsArray": ["hurt"]})"));
    SkillInfo working;
    working.initWithSkillId("skill_hit");
    working.initWithSkillId("skill_react");
    EXPECT_FLOAT_EQ(working.coolDownTime, 0);
    // Lists are replaced and not appended to; otherwise "punch" would still be here.
    EXPECT_EQ(working.tagsArray, std::vector<std::string>{"hurt"});
    EXPECT_TRUE(working.eventArrayInfo.empty());
}

TEST_F(SkillInfoTest, CopiesShareEventsThatOutliveTheSource) {
    addSkill(
        "skill_c",
        parse(R"({"type": 1, "eventArrayInfo": [{"name": "atkStart", "damage": 7, "atkSkels": ["righthand"],
        "checkRadius": 12}, {"name": "atkEnd"}]})"));
    SkillInfo copy;
    {
        SkillInfo source;
        source.initWithSkillId("skill_c");
        source.learningStatus = 2;
        copy.initWithSkillInfo(&source);
        EXPECT_EQ(copy.eventArrayInfo[0].get(), source.eventArrayInfo[0].get());
        // Copying a skill onto itself must not clear the lists it is about to read.
        copy.initWithSkillInfo(&copy);
    }
    // The source is gone by now, so the copy has to hold a share of the events and not just point
    // at them.
    ASSERT_EQ(copy.eventArrayInfo.size(), 2u);
    EXPECT_FLOAT_EQ(copy.eventArrayInfo[0]->damage, 7);
    EXPECT_FLOAT_EQ(copy.eventArrayInfo[0]->checkRadius, 12);
    // An event without a configured radius gets -1, which keeps it distinct from a radius of zero.
    EXPECT_FLOAT_EQ(copy.eventArrayInfo[1]->checkRadius, -1);
    EXPECT_EQ(copy.learningStatus, 2);
}

TEST_F(SkillInfoTest, SavedHalvesRoundTrip) {
    SkillInfo skill;
    Json::Value saved = parse(R"({"name": "skill_x", "learningStatus": 2, "manualCastCount": 4})");
    skill.updateWithJsonData(saved);
    // Equality of the whole value also shows that saving adds no further keys.
    EXPECT_EQ(skill.getJsonData(), saved);
    EXPECT_EQ(skill.jsonData["manualCastCount"].asInt(), 4);

    SkillUsageInfo usage;
    usage.selfSkillId = "a";
    usage.enemySkillId = "b";
    // This value and the score are exact in a float, so comparing the saved data for equality is
    // reliable.
    usage.enemyRelativePosX = -12.5f;
    usage.resultScore = 3;
    Json::Value data = usage.getJsonData();
    SkillUsageInfo back;
    back.updateWithJsonData(data);
    EXPECT_EQ(back.getJsonData(), data);
    Json::Value partial = parse(R"({"selfSkillId": "a"})");
    back.updateWithJsonData(partial);
    // A missing key resets its field: the score of 3 restored before does not survive.
    EXPECT_FLOAT_EQ(back.resultScore, 0);
}

}  // namespace
