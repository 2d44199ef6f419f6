// A working copy of a skill record shares its configuration entry with the record until
// either writes into it; what each record reads stays its own.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "data/SkillInfo.h"
#include "gm/OC.h"

namespace {

class SkillDocumentSharingTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        Json::Value skills(Json::objectValue);
        skills["skill_kick"] = datatest::parse(
            R"({"type": 1, "range": 120, "eventArrayInfo": [{"name": "atkStart", "damage": 5}]})");
        setConfig(0, skills);
        GM::OC::resetSkillDict();
        GM::OC::cacheAllSkillDict("common");
        record.initWithSkillId("skill_kick");
        Json::Value saved = datatest::parse(R"({"name": "skill_kick", "learningStatus": 2})");
        record.updateWithJsonData(saved);
    }
    SkillInfo record;
};

TEST_F(SkillDocumentSharingTest, CopiesShareTheEntryUntilOneWritesIntoIt) {
    SkillInfo copy;
    copy.initWithSkillInfo(&record);
    EXPECT_EQ(&copy.jsonData.get(), &record.jsonData.get()) << "taken without copying the entry";
    EXPECT_EQ(copy.jsonData["range"].asInt(), 120);

    // Saving writes values the entry holds already: it stays shared.
    const Json::Value saved = record.getJsonData();
    EXPECT_EQ(saved["learningStatus"].asInt(), 2);
    EXPECT_EQ(&copy.jsonData.get(), &record.jsonData.get());

    // A copy that saves a changed value writes into an entry of its own.
    copy.manualCastCount = 3;
    EXPECT_EQ(copy.getJsonData()["manualCastCount"].asInt(), 3);
    EXPECT_NE(&copy.jsonData.get(), &record.jsonData.get());
    EXPECT_EQ(copy.jsonData.get()["manualCastCount"].asInt(), 3);
    EXPECT_EQ(record.jsonData.get()["manualCastCount"].asInt(), 0);
    EXPECT_EQ(copy.jsonData.get()["eventArrayInfo"], record.jsonData.get()["eventArrayInfo"]);

    // And the record's own writes leave the copies alone.
    SkillInfo second;
    second.initWithSkillInfo(&record);
    record.learningStatus = 0;
    record.getJsonData();
    EXPECT_EQ(record.jsonData.get()["learningStatus"].asInt(), 0);
    EXPECT_EQ(second.jsonData.get()["learningStatus"].asInt(), 2);

    // A record filled again from the configuration drops what it shared.
    second.initWithSkillId("skill_kick");
    EXPECT_FALSE(second.jsonData.get().isMember("learningStatus"));
    EXPECT_EQ(copy.jsonData.get()["learningStatus"].asInt(), 2);
}

TEST_F(SkillDocumentSharingTest, ARecordWithoutAnEntryGetsOneWhenItSaves) {
    SkillInfo unknown;
    unknown.initWithSkillId("skill_missing");
    EXPECT_TRUE(unknown.jsonData.isNull());
    SkillInfo copy;
    copy.initWithSkillInfo(&unknown);
    const Json::Value saved = copy.getJsonData();
    EXPECT_EQ(saved["name"].asString(), "skill_missing");
    EXPECT_EQ(copy.jsonData.get()["name"].asString(), "skill_missing");
    EXPECT_TRUE(unknown.jsonData.isNull()) << "the copy wrote into its own";
}

TEST_F(SkillDocumentSharingTest, SkillsShareTheDictionaryRecordAndWhatIsReadFromIt) {
    SkillInfo other;
    other.initWithSkillId("skill_kick");
    EXPECT_EQ(other.jsonData.identity(), GM::OC::getSharedSkillInfoWithSkillID("skill_kick").identity());
    ASSERT_EQ(other.eventArrayInfo.size(), 1u);
    ASSERT_EQ(record.eventArrayInfo.size(), 1u);
    EXPECT_EQ(other.eventArrayInfo[0], record.eventArrayInfo[0]) << "one event entry for the record";
    EXPECT_EQ(other.eventArrayInfo[0]->damage, 5);

    // Saving changed values never writes into the dictionary's record.
    other.manualCastCount = 4;
    other.getJsonData();
    EXPECT_FALSE(GM::OC::getSkillInfoWithSkillID("skill_kick").isMember("manualCastCount"));
    SkillInfo third;
    third.initWithSkillId("skill_kick");
    EXPECT_FALSE(third.jsonData.get().isMember("manualCastCount"));
    EXPECT_EQ(third.eventArrayInfo[0], record.eventArrayInfo[0]);
}

TEST_F(SkillDocumentSharingTest, ARebuiltDictionaryIsReadAfresh) {
    Json::Value skills(Json::objectValue);
    skills["skill_kick"] = datatest::parse(
        R"({"type": 1, "range": 90, "eventArrayInfo": [{"name": "atkStart", "damage": 7}, {"name": "opEnd"}],
            "atkInfoArray": [{"range": 40, "castTime": 0.5}]})");
    setConfig(0, skills);
    GM::OC::resetSkillDict();
    GM::OC::cacheAllSkillDict("common");

    SkillInfo fresh;
    fresh.initWithSkillId("skill_kick");
    EXPECT_EQ(fresh.range, 90);
    ASSERT_EQ(fresh.eventArrayInfo.size(), 2u);
    EXPECT_EQ(fresh.eventArrayInfo[0]->damage, 7);
    EXPECT_EQ(fresh.opEndCount, 1);
    ASSERT_EQ(fresh.atkInfoArray.size(), 1u);
    EXPECT_EQ(fresh.atkInfoArray[0]->range, 40);

    // The skill set up before keeps what it read, and its own copy of the old record.
    ASSERT_EQ(record.eventArrayInfo.size(), 1u);
    EXPECT_EQ(record.eventArrayInfo[0]->damage, 5);
    EXPECT_EQ(record.jsonData["range"].asInt(), 120);

    // A skill the new dictionary lacks reads nothing.
    GM::OC::resetSkillDict();
    setConfig(0, Json::Value(Json::objectValue));
    GM::OC::cacheAllSkillDict("common");
    SkillInfo gone;
    gone.initWithSkillId("skill_kick");
    EXPECT_TRUE(gone.jsonData.isNull());
    EXPECT_TRUE(gone.eventArrayInfo.empty());
    EXPECT_TRUE(gone.atkInfoArray.empty());
}

}  // namespace
