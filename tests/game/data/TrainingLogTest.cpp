/*
 * Covers the training records the player object keeps: the cycle through skills, the tree of
 * defence sequences, the five-value log of exchanges between two skills, and the debug counts. The
 * fixture owns four skills and hands them over as plain pointers. The logs are JSON documents,
 * some passed in by a test and some held by the player, so their stored shape is checked as well
 * as the answers computed from them.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "DataTestSupport.h"

using datatest::parse;

namespace {

class TrainingLogTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        gm()->initPlayerInfo(nullptr);
        for (const char* id : {"X", "A", "B", "C"}) {
            auto skill = std::make_unique<SkillInfo>();
            skill->skillId = id;
            // The debug statistics are filed under the name and the training logs under the id;
            // with different texts a mix-up of the two shows.
            skill->chName = std::string(id) + "_name";
            skills_[id] = std::move(skill);
        }
    }
    SkillInfo* s(const char* id) { return skills_.at(id).get(); }
    std::map<std::string, std::unique_ptr<SkillInfo>> skills_;
};

TEST_F(TrainingLogTest, TrainingCycleWrapsAtItsCount) {
    PlayerInfo* p = player();
    p->trainSkillTimes = 51;
    p->trainNextSkill();
    EXPECT_EQ(p->trainSkillTimes, 0);
    EXPECT_EQ(p->curTrainSkillIndex, 0) << "with no skills in the cycle";
    EXPECT_EQ(p->trainSkillLoopTime, 1);
    // From index 0 the next two calls go to 1 and back to 0, which completes the second loop. With
    // the count at zero, the single call above already completed one.
    p->trainSkillCount = 2;
    p->trainNextSkill();
    EXPECT_EQ(p->curTrainSkillIndex, 1);
    p->trainNextSkill();
    EXPECT_EQ(p->curTrainSkillIndex, 0);
    EXPECT_EQ(p->trainSkillLoopTime, 2);
    EXPECT_EQ(savedDocument()["trainSkillLoopTime"].asInt(), 2);
}

TEST_F(TrainingLogTest, DefenceSequencesAreLoggedAndSolutionsExpireAfterThreeFailures) {
    PlayerInfo* p = player();
    Json::Value doc;
    // Three skills are passed but the count is 2, so C is left out of both the path X, A, B and
    // the joined key AB.
    p->addOneSkillTrainingLogWithSkillInfoArray(&doc, s("X"), {s("A"), s("B"), s("C")}, 2, true);
    EXPECT_TRUE(doc["X"]["A"]["B"].asBool());
    EXPECT_EQ(doc["X"]["solutions"]["AB"], parse(R"({"skillSeq": ["A", "B"], "solutionValidTime": 3})"));
    EXPECT_EQ(p->getSolutionJsonData(&doc, s("X")).size(), 1u);

    for (int left : {2, 1}) {
        p->addOneSkillTrainingLogWithSkillInfoArray(&doc, s("X"), {s("A"), s("B")}, 2, false);
        EXPECT_EQ(doc["X"]["solutions"]["AB"]["solutionValidTime"].asInt(), left);
    }
    // The third failure uses up the last of the 3: the solution is removed and the path reads
    // false. The check uses isMember because operator[] on a non-const Json::Value would add the
    // missing key.
    p->addOneSkillTrainingLogWithSkillInfoArray(&doc, s("X"), {s("A"), s("B")}, 2, false);
    EXPECT_FALSE(doc["X"]["solutions"].isMember("AB"));
    EXPECT_FALSE(doc["X"]["A"]["B"].asBool());

    const Json::Value before = doc;
    p->addOneSkillTrainingLogWithSkillInfoArray(&doc, s("X"), {s("A")}, 2,
                                                true);  // fewer skills than the count
    p->addOneSkillTrainingLogWithSkillInfoArray(&doc, s("X"), {s("A")}, 0, true);
    p->addOneSkillTrainingLogWithSkillInfoArray(nullptr, s("X"), {s("A")}, 1, true);
    EXPECT_EQ(doc, before);
    EXPECT_TRUE(p->getSolutionJsonData(nullptr, s("X")).isNull());
    EXPECT_TRUE(p->getSolutionJsonData(&doc, s("C")).isNull());
}

TEST_F(TrainingLogTest, FailedSequencesAreInvalid) {
    PlayerInfo* p = player();
    // A false ends a path, so a sequence beginning with A is refused, {A, B} included. A sequence
    // the tree does not know is accepted, as is an empty one.
    Json::Value doc = parse(R"({"X": {"A": false, "B": {"C": true}}})");
    EXPECT_FALSE(p->checkIfDefSkillIdArrayIsValid(&doc, s("X"), {"A"}));
    EXPECT_FALSE(p->checkIfDefSkillIdArrayIsValid(&doc, s("X"), {"A", "B"}));
    EXPECT_TRUE(p->checkIfDefSkillIdArrayIsValid(&doc, s("X"), {"B"}));
    EXPECT_TRUE(p->checkIfDefSkillIdArrayIsValid(&doc, s("X"), {"B", "C"}));
    EXPECT_TRUE(p->checkIfDefSkillIdArrayIsValid(&doc, s("X"), {"C"}));
    EXPECT_TRUE(p->checkIfDefSkillIdArrayIsValid(&doc, s("X"), {}));
    EXPECT_TRUE(p->checkIfDefSkillIdArrayIsValid(&doc, s("A"), {"A"}));
    EXPECT_TRUE(p->checkIfDefSkillIdArrayIsValid(nullptr, s("X"), {"A"}));
}

TEST_F(TrainingLogTest, ExchangeLogKeepsFiveValuesAndScoresTheirMean) {
    PlayerInfo* p = player();
    // The log stores the difference of the two numbers: 0.2, 0.4 and 0.6 have a mean of 0.4, which
    // scores 4. Two values are too few for a score.
    p->addOneSkillTrainingLogWithSkillInfo(s("A"), s("B"), 1.0f, 1.2f);
    p->addOneSkillTrainingLogWithSkillInfo(s("A"), s("B"), 1.0f, 1.4f);
    EXPECT_FALSE(p->getSkillTrainingLogScore(s("A"), s("B")).hasScore);
    p->addOneSkillTrainingLogWithSkillInfo(s("A"), s("B"), 1.0f, 1.6f);
    SkillTrainingLogScore score = p->getSkillTrainingLogScore(s("A"), s("B"));
    EXPECT_TRUE(score.hasScore);
    EXPECT_NEAR(score.score, 4.0f, 1e-4);
    EXPECT_FLOAT_EQ(score.weight, 1);

    for (int i = 0; i < 3; ++i)
        p->addOneSkillTrainingLogWithSkillInfo(s("A"), s("C"), 2, 2);
    EXPECT_FLOAT_EQ(p->getSkillTrainingLogScore(s("A"), s("C")).score, 10) << "a mean of zero scores 10";

    // The values 0 to 4 fill the log and bring the write position round to 0, so the next value,
    // 9, overwrites the oldest and the count stays at 5.
    for (int i = 0; i < 5; ++i)
        p->addOneSkillTrainingLogWithSkillInfo(s("B"), s("C"), 0, static_cast<float>(i));
    Json::Value& node = p->skillTrainingDoc["B"]["C"];
    EXPECT_EQ(node["curIndex"].asInt(), 0);
    p->addOneSkillTrainingLogWithSkillInfo(s("B"), s("C"), 0, 9);
    EXPECT_FLOAT_EQ(node["data"][0].asFloat(), 9);
    EXPECT_EQ(node["curLogNum"].asInt(), 5);
    EXPECT_EQ(node["data"].size(), 5u);

    node["curIndex"] = 40;  // a saved position past the log
    node["curLogNum"] = 9;
    // The position has to be brought back into range first: writing at index 40 would make jsoncpp
    // grow the array past five entries.
    EXPECT_NO_THROW(p->addOneSkillTrainingLogWithSkillInfo(s("B"), s("C"), 0, 1));
    EXPECT_EQ(node["data"].size(), 5u);
}

TEST_F(TrainingLogTest, DebugStatisticsCountBattlesAndSkillUse) {
    PlayerInfo* p = player();
    EXPECT_EQ(p->debugDoc["测试次数"].asInt(), 0);
    p->addOneSkillCandidateLogWithSkillInfo(s("A"), "role_1");
    p->addOneSkillCandidateLogWithSkillInfo(s("A"), "role_1");
    p->addOneSkillUsedLogWithSkillInfo(s("A"), "role_1");
    p->initOneSkillLogWithSkillInfoIfNeeded(s("B"), "role_1");
    p->saveJsonDataForDebug();
    p->saveJsonDataForDebug();
    p->addAndSaveOneDebugInfo("note", "text");

    relaunch();
    gm()->initPlayerInfo(nullptr);
    // Bound as const so that looking up a missing key yields null instead of adding it. The battle
    // count is 2 because saveJsonDataForDebug ran twice.
    const Json::Value& doc = player()->debugDoc;
    EXPECT_EQ(doc["测试次数"].asInt(), 2);
    EXPECT_EQ(doc["技能使用记录"]["role_1"]["A_name"]["候选次数"].asInt(), 2);
    EXPECT_EQ(doc["技能使用记录"]["role_1"]["A_name"]["使用次数"].asInt(), 1);
    EXPECT_EQ(doc["技能使用记录"]["role_1"]["B_name"]["使用次数"].asInt(), 0);
    EXPECT_EQ(doc["note"].asString(), "text");
}

}  // namespace
