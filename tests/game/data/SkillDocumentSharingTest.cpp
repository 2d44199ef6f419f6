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

}  // namespace
