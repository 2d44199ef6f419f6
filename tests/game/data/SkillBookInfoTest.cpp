/*
 * Exercises one skill book from its configuration record through learning, upgrading, use and
 * saving. The fixture fills the skill and book tables before any book is built, because a book
 * reads its record when constructed with an id. Saved data is then laid over that configured half,
 * and timers that ran out are settled during the same restore. Learning and upgrading also draw on
 * the shared player's coins and the game clock, so those tests depend on the order of their steps.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DataTestSupport.h"
#include "data/SkillBookInfo.h"
#include "gm/OC.h"

using datatest::parse;

namespace {

class SkillBookInfoTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // The three attacks share pack "p", so a book naming the pack gets them all. skill_a3 has
        // no grid cell, and skill_a1's opReqType 2 fits either operation.
        setConfig(0, parse(R"({
            "skill_a1": {"type": 1, "skillPack": "p", "opGridPosArray": ["1", "1"], "opReqType": 2},
            "skill_a2": {"type": 1, "skillPack": "p", "opGridPosArray": ["2", "1"], "opReqType": 0},
            "skill_a3": {"type": 1, "skillPack": "p"},
            "skill_d1": {"type": 2},
            "skill_pose": {"type": 0}})"));
        // book_w names skill_a1 directly, through its pack and as a basic skill, which gives the
        // duplicate handling something to work on.
        setConfig(3, parse(R"({
            "book_w": {"id": "book_w", "bookName": "book_w_name", "skillIdArray": ["skill_d1", "skill_a1"],
                "skillPackIdArray": ["p"], "poseSkillIdArray": ["skill_pose"], "basicSkillIdArray": ["skill_a1", "skill_a2"],
                "skillReplaceJson": {"skill_a3": "skill_a2"}, "childBookIdArray": ["vol_1", "vol_2"],
                "upgradeCoinCostArray": [300, 500, 800], "upgradeTimeCostArray": [5, 10, 20],
                "defaultWeaponItemId": "item_staff_0001"},
            "vol_2": {"id": "vol_2", "isComplete": 0, "skillSetTotalNum": 2, "skillSetIndex": 2, "parentBookId": "book_w"},
            "vol_b": {"id": "vol_b", "isComplete": 0, "skillSetTotalNum": 3, "skillSetIndex": 2},
            "vol_c": {"id": "vol_c", "isComplete": 0, "skillSetTotalNum": 4, "skillSetIndex": 1}})"));
        gm()->initPlayerInfo(nullptr);
    }
    eng::RefPtr<SkillBookInfo> book(const std::string& id) {
        eng::RefPtr<SkillBookInfo> b(new SkillBookInfo(id));
        // Drops the reference the object was created with, leaving the RefPtr as its holder. Done
        // before the RefPtr took its own, it would destroy the book.
        b->release();
        return b;
    }
};

TEST_F(SkillBookInfoTest, CompleteBookHoldsItsSkillsOnceWithTheirRoles) {
    auto b = book("book_w");
    EXPECT_EQ(b->constId, "book_w");
    EXPECT_EQ(b->allSkills.size(), 5u);  // d1, a1, a2, a3, pose: each once
    EXPECT_EQ(b->skillMap.size(), 5u);
    std::vector<std::string> attacks;
    for (SkillInfo* s : b->attackSkills)
        attacks.push_back(s->skillId);
    // Unlike allSkills, this list keeps repeats: skill_a1 from the book's own id list, then
    // skill_a1, skill_a2 and skill_a3 from the pack.
    EXPECT_EQ(attacks, (std::vector<std::string>{"skill_a1", "skill_a1", "skill_a2", "skill_a3"}));
    ASSERT_EQ(b->poseSkills.size(), 1u);
    ASSERT_EQ(b->basicSkills.size(), 2u);
    // A basic skill counts as learned (status 2) from the start, without saved data.
    EXPECT_EQ(b->getOneSkillInfoWithId("skill_a1")->learningStatus, 2);
    EXPECT_EQ(b->skillReplaceMap.at("skill_a3"), "skill_a2");
    EXPECT_EQ(b->childBookIdArray, (std::vector<std::string>{"vol_1", "vol_2"}));
    EXPECT_EQ(b->getOneSkillInfoWithId("skill_none"), nullptr);
}

// The label depends on index and total together: 2 of 2 is the last volume, 2 of 3 the middle one,
// and 1 of 4 gets no label.
TEST_F(SkillBookInfoTest, VolumesAreLabelledByTheirPlaceInTheSet) {
    EXPECT_EQ(book("vol_2")->volumeLabel, "下");
    EXPECT_EQ(book("vol_2")->parentBookId, "book_w");
    EXPECT_EQ(book("vol_b")->volumeLabel, "中");
    EXPECT_EQ(book("vol_c")->volumeLabel, "");
    EXPECT_TRUE(book("vol_2")->allSkills.empty());
}

TEST_F(SkillBookInfoTest, CostsAndTimesPerLevelAndPastTheList) {
    auto b = book("book_w");
    EXPECT_FLOAT_EQ(b->getTotalLearningCoinCost(), 300);
    // Configured times are minutes and results are seconds: the first entry, 5, gives 300, and
    // entry 1, 10, gives 600 below.
    EXPECT_FLOAT_EQ(b->getTotalLearningTime(), 300);
    EXPECT_EQ(b->getUpgradeCost(1), 500);
    EXPECT_FLOAT_EQ(b->getUpgradingTimeCost(1), 600);
    EXPECT_EQ(b->getUpgradeCost(3), 0);
    EXPECT_FLOAT_EQ(b->getUpgradingTimeCost(3), 0);
    b->curLevel = 2;
    // An argument of -1 stands for the current level, here 2, which reads the third price, 800.
    // Other indexes outside the list cost nothing.
    EXPECT_EQ(b->getUpgradeCost(-1), 800);
    EXPECT_EQ(b->getUpgradeCost(-2), 0);
    auto missing = book("book_nowhere");
    // An id absent from the table still counts as loaded, with zero costs.
    EXPECT_TRUE(missing->configLoaded);
    EXPECT_FLOAT_EQ(missing->getTotalLearningCoinCost(), 0);
}

TEST_F(SkillBookInfoTest, LevelFormulas) {
    auto b = book("book_w");
    EXPECT_FLOAT_EQ(b->getCurAtk(), 1);
    EXPECT_FLOAT_EQ(b->getCurDef(), 50);
    // Attack is 1 + 0.25 for each level above the first, so level 9 gives 1 + 8 * 0.25 = 3;
    // defence is 50 + 8 * 20 = 210.
    b->curLevel = 9;
    EXPECT_FLOAT_EQ(b->getCurAtk(), 3);
    EXPECT_FLOAT_EQ(b->getCurDef(), 210);
    EXPECT_TRUE(b->checkIsMAXLevel());
    // The step to the next level is the same everywhere, even at the maximum level, where it is
    // not cut to zero.
    for (int level = 1; level <= 9; ++level) {
        b->curLevel = level;
        EXPECT_FLOAT_EQ(b->getDeltaAtkForNextLevel(), 0.25f);
        EXPECT_FLOAT_EQ(b->getDeltaDefForNextLevel(), 20);
    }
    EXPECT_EQ(b->getSpeedFactor(3), 35);
    EXPECT_EQ(b->getGuardFactor(3), 90);
}

TEST_F(SkillBookInfoTest, LearningAndUpgradingRunOnTheGameClock) {
    PlayerInfo* p = player();
    p->coin = 1000;
    auto b = book("book_w");
    const std::int64_t start = gm()->getCurrentTime();
    b->startLearning();
    EXPECT_EQ(p->coin, 700);
    EXPECT_EQ(b->learningStatus, 1);
    EXPECT_EQ(b->endTime, start + 300);
    advanceWallClock(300);
    b->updateSkillBookLearningStatus();
    EXPECT_EQ(b->learningStatus, 1) << "an end time equal to now has not passed";
    advanceWallClock(1);
    b->updateSkillBookLearningStatus();
    EXPECT_EQ(b->learningStatus, 2);

    // At level 1 the price is entry 1 of the list, 500, which takes 700 coins down to 200.
    b->startUpgrading();
    EXPECT_EQ(p->coin, 200);
    EXPECT_EQ(b->upgradingStatus, 1);
    b->finishUpgrading();  // finished early
    EXPECT_EQ(b->curLevel, 2);
    EXPECT_EQ(b->upgradingStatus, 0);
    // At level 2 the price is 800 with 200 coins left; the level still rises, so affordability is
    // not checked here.
    b->upgradeLevel();
    EXPECT_EQ(b->curLevel, 3);
    EXPECT_EQ(p->coin, 0) << "spending never goes below zero";
    EXPECT_TRUE(std::filesystem::exists(writablePath() + "playerInfo.json"));
}

TEST_F(SkillBookInfoTest, RestoreAppliesTimersThatPassedWhileClosed) {
    const std::int64_t now = gm()->getCurrentTime();
    struct Case {
        int learning;
        std::int64_t endTime;
        int upgrading;
        std::int64_t upgradingEnd;
        int wantLearning, wantUpgrading, wantLevel;
    };
    // The rows cover a learning timer one second past, one ending exactly now, an upgrade five
    // days overdue and one still running. The overdue upgrade gives a single level, 3 to 4,
    // however long ago it ended.
    const Case cases[] = {
        {1, now - 1, 0, 0, 2, 0, 3},
        {1, now, 0, 0, 1, 0, 3},
        {2, 0, 1, now - 86400 * 5, 2, 0, 4},
        {2, 0, 1, now + 10, 2, 1, 3},
    };
    for (const Case& c : cases) {
        auto b = book("book_w");
        Json::Value saved;
        saved["constId"] = "book_w";
        saved["learningStatus"] = c.learning;
        saved["curLevel"] = 3;
        saved["endTime"] = static_cast<Json::Int64>(c.endTime);
        saved["upgradingStatus"] = c.upgrading;
        saved["upgradingEndTime"] = static_cast<Json::Int64>(c.upgradingEnd);
        b->updateWithJsonData(saved);
        EXPECT_EQ(b->learningStatus, c.wantLearning);
        EXPECT_EQ(b->upgradingStatus, c.wantUpgrading);
        EXPECT_EQ(b->curLevel, c.wantLevel);
    }
}

TEST_F(SkillBookInfoTest, UsageRingKeepsTheLastHundred) {
    auto b = book("book_w");
    for (int i = 0; i < 100; ++i) {
        auto* usage = new SkillUsageInfo();
        usage->resultScore = static_cast<float>(i);
        b->addOneSkillUsageInfo(usage);
    }
    // The index is the slot the next entry goes into, so after a hundred entries it has wrapped to
    // 0 and the next one replaces the oldest.
    EXPECT_EQ(b->curSkillUsageInfoIndex, 0);
    auto* latest = new SkillUsageInfo();
    latest->resultScore = 100;
    b->addOneSkillUsageInfo(latest);
    EXPECT_EQ(b->usageRing.size(), 100u);
    EXPECT_EQ(b->usageRing[0], latest);
    EXPECT_EQ(b->curSkillUsageInfoIndex, 1);
}

TEST_F(SkillBookInfoTest, SavedHalfRoundTripsAndGuardsItsRingPosition) {
    auto b = book("book_w");
    b->curLevel = 4;
    b->learningStatus = 2;
    b->learnOneSkillInfo(b->getOneSkillInfoWithId("skill_a3"), true);
    for (int i = 0; i < 3; ++i)
        b->addOneSkillUsageInfo(new SkillUsageInfo());
    Json::Value saved = b->getJsonData();
    // Saving also writes the current values into the book's own jsonData.
    EXPECT_EQ(b->jsonData["curLevel"].asInt(), 4);

    auto restored = book("book_w");
    restored->updateWithJsonData(saved);
    EXPECT_EQ(restored->getJsonData(), saved);
    restored->updateWithJsonData(saved);  // restoring again lists each learned skill once
    EXPECT_EQ(restored->learnedSkills.size(), 1u);

    // Damages one field at a time of a good save: an index far outside the ring falls back to 0,
    // and neither the text in place of a list nor the number in place of a usage record may throw.
    Json::Value bad = saved;
    bad["curSkillUsageInfoIndex"] = 5000;
    bad["learnedSkillInfoArray"] = "not a list";
    bad["skillUsageInfoArray"][1] = 7;
    auto other = book("book_w");
    EXPECT_NO_THROW(other->updateWithJsonData(bad));
    EXPECT_EQ(other->curSkillUsageInfoIndex, 0);
    Json::Value withoutLevel = parse(R"({"constId": "book_w"})");
    other->updateWithJsonData(withoutLevel);
    // A missing level reads as 0; the level 4 restored just before is not kept.
    EXPECT_EQ(other->curLevel, 0);
}

TEST_F(SkillBookInfoTest, ConfigurationIsReadAgainOnlyForAnotherId) {
    auto b = book("book_w");
    // The altered name serves as a marker: reading the configuration again would overwrite it.
    b->displayName = "changed";
    Json::Value same = parse(R"({"constId": "book_w", "curLevel": 2})");
    b->updateWithJsonData(same);
    EXPECT_EQ(b->displayName, "changed");
    Json::Value other = parse(R"({"constId": "vol_2", "curLevel": 2})");
    b->updateWithJsonData(other);
    EXPECT_EQ(b->constId, "vol_2");
    EXPECT_EQ(b->volumeLabel, "下");
}

TEST_F(SkillBookInfoTest, BasicSkillByGridCellAndOperation) {
    auto b = book("book_w");
    EXPECT_EQ(b->getOneBasicSkillIdWithGridPos({1, 1}, 0), "skill_a1");  // "either" serves a tap
    EXPECT_EQ(b->getOneBasicSkillIdWithGridPos({1, 1}, 1), "skill_a1");
    EXPECT_EQ(b->getOneBasicSkillIdWithGridPos({2, 1}, 0), "skill_a2");
    EXPECT_EQ(b->getOneBasicSkillIdWithGridPos({2, 1}, 1), "");
    // An operation of -1 matches nothing, not even a skill that accepts either operation.
    EXPECT_EQ(b->getOneBasicSkillIdWithGridPos({1, 1}, -1), "");
    EXPECT_EQ(b->getOneBasicSkillIdWithGridPos({3, 3}, 0), "");
}

TEST_F(SkillBookInfoTest, UnlearnedAttackIsPickedFromTheCandidates) {
    auto b = book("book_w");
    SkillInfo* picked = b->addOneUnlearnedSkillIfPossible();
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->skillId, "skill_a3");  // the only attack not yet learned
    // The first call marks its pick as learned, so no candidate is left for the second.
    EXPECT_EQ(b->addOneUnlearnedSkillIfPossible(), nullptr);
}

}  // namespace
