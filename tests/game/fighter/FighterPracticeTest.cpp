// Practice skills picked by row, the pose difference that ranks hit reactions and ready
// poses, and the skill preference document saved and read back.
#include <gtest/gtest.h>

#include "FighterMotionSupport.h"
#include "engine/skeleton/Skeleton.h"

namespace {

using fightertest::TestAnimation;

// Animations that hold one pose: "skill_flat" the set-up pose, "skill_bent" turns "body1" by 45,
// "skill_high" lifts "roleRoot" by 150.
Json::Value posedSkeleton(const std::map<std::string, TestAnimation>& others) {
    // The three poses are added on top of the ordinary animations, and an entry of the same name,
    // such as "skill_flat", is replaced. Both keys of a pose hold the same value, so it is the
    // same at any moment of its 1 s.
    Json::Value document = fightertest::animatedSkeleton(others);
    document["animations"]["skill_flat"] = gametest::GameTest::parseJson(
        R"({"bones": {"body1": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 0}]}}})");
    document["animations"]["skill_bent"] = gametest::GameTest::parseJson(
        R"({"bones": {"body1": {"rotate": [{"time": 0, "angle": 45}, {"time": 1, "angle": 45}]}}})");
    document["animations"]["skill_high"] = gametest::GameTest::parseJson(
        R"({"bones": {"roleRoot": {"translate": [{"time": 0, "x": 0, "y": 150}, {"time": 1, "x": 0, "y": 150}]}}})");
    return document;
}

// Fighters here use a skeleton whose animations stand still in known poses, so that differences
// between poses can be predicted. The skill table gives each pose skill its hit parts and marks
// two attacks as fit for practice.
class FighterPracticeTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        const std::map<std::string, TestAnimation> animations = {{"skill_flat", {1, {}}},
                                                                 {"skill_ready", {1, {}}}};
        setUpWorld(parseJson(R"({
            "skill_flat": {"type": 3, "getHitPartArray": ["2"]},
            "skill_bent": {"type": 3, "getHitPartArray": ["2", "3"]},
            "skill_high": {"type": 3, "getHitPartArray": ["0"]},
            "skill_long": {"type": 1, "castTime": 1.5, "canBePracticed": true},
            "skill_short": {"type": 1, "castTime": 0.5, "canBePracticed": true},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
        })"),
                   animations);
        // setUpWorld has already written this file without the poses, so it is written again here.
        // Cached skeleton data must then be dropped, or a fighter created later could still get
        // the first version. Both steps have to come before any call of soldier().
        writeSkeleton("fist.json", "fist.atlas", posedSkeleton(animations));
        eng::SkeletonData::purgeCache();
    }
    static SkillUsageInfo* usage(const std::string& self, float x) {
        auto* record = new SkillUsageInfo();
        record->selfSkillId = self;
        record->enemyRelativePosX = x;
        return record;
    }
};

TEST_F(FighterPracticeTest, ThePoseDifferenceRanksSkillsByHowFarTheirFirstFrameLies) {
    VavareraraRodida* fighter = soldier();
    ASSERT_TRUE(fighter);
    // The comparison starts from the pose the skeleton holds now, so the flat animation is set and
    // stepped once to put the bones in place.
    fighter->setAnimation(0, "skill_flat", true, 0, nullptr);
    step(fighter);
    const float same = fighter->getSkelAnimDiffScore(fighter->getOneSkillInfoWithSkillId("skill_flat"), 10);
    const float bent = fighter->getSkelAnimDiffScore(fighter->getOneSkillInfoWithSkillId("skill_bent"), 10);
    const float high = fighter->getSkelAnimDiffScore(fighter->getOneSkillInfoWithSkillId("skill_high"), 10);
    // Only the height between the calculation's "head" and the visible "head2" (10 apart in
    // this skeleton) remains.
    EXPECT_NEAR(same, 10 * fighter->scale, 1e-3);
    EXPECT_GT(bent, same + 1) << "a bone turned by 45";
    EXPECT_LT(bent, 1000);
    // The last check needs the root to rise by more than 100 after scaling. At a scale of 0.6, a
    // lift of 150 would give only 90, so this stops the test if the scale no longer suits it.
    ASSERT_GT(150 * fighter->scale, 100);
    EXPECT_GE(high, 1000) << "a root more than 100 higher";

    // The get-ready choice takes the closest.
    fighter->getReadySkillArray = {fighter->getOneSkillInfoWithSkillId("skill_high"),
                                   fighter->getOneSkillInfoWithSkillId("skill_bent"),
                                   fighter->getOneSkillInfoWithSkillId("skill_flat")};
    // The closest skill was placed last in the list, so simply taking the first entry would fail
    // here.
    EXPECT_EQ(fighter->getCandidateSkillInfoForGetReady()->skillId, "skill_flat");
}

TEST_F(FighterPracticeTest, HitPartDifferences) {
    VavareraraRodida* fighter = soldier();
    SkillInfo* bodyAndLeg = fighter->getOneSkillInfoWithSkillId("skill_bent");
    // The same skill scores 1 for the head and 0 for the leg, so the result depends on the part
    // that was hit, and a match with one entry of its list of two is enough.
    EXPECT_EQ(fighter->getHitPartDiffScore(bodyAndLeg, GM::HitPartHead), 1);
    EXPECT_EQ(fighter->getHitPartDiffScore(bodyAndLeg, GM::HitPartLeg), 0);
    EXPECT_EQ(
        fighter->getHitPartDiffScore(fighter->getOneSkillInfoWithSkillId("skill_high"), GM::HitPartHead), 0);
}

TEST_F(FighterPracticeTest, APracticeRowBecomesTheNextSkillAndTheSceneShowsIt) {
    VavareraraRodida* fighter = soldier();
    const std::vector<SkillInfo*> list = fighter->getSkillInfoArrayForPractice();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->skillId, "skill_long") << "longest first";
    VavareraraRodida* target = soldier(TeamIdPlayer);
    // The target is set before the row is chosen, because the choice copies it into the next
    // skill.
    fighter->curTarget = target;
    fighter->setCurPracticeSkillIndex(1);
    EXPECT_EQ(fighter->curPracticeSkill, list[1]);
    EXPECT_EQ(fighter->nextSkillInfo->skillId, "skill_short");
    EXPECT_EQ(fighter->nextSkillInfo->targetRole, target);
    EXPECT_EQ(battle->count("showAndUseCurPracticeSkill"), 1);

    fighter->setCurPracticeSkillIndex(7);  // outside the list: nothing chosen
    EXPECT_EQ(fighter->curPracticeSkill, list[1]);
    EXPECT_EQ(battle->count("showAndUseCurPracticeSkill"), 1);
    // Row 0 was valid a moment ago, so this shows that the index is checked against the list as it
    // is at the time of the call, and that an empty list chooses nothing.
    fighter->practiceSkills.clear();
    fighter->setCurPracticeSkillIndex(0);
    EXPECT_EQ(battle->count("showAndUseCurPracticeSkill"), 1);
}

TEST_F(FighterPracticeTest, ThePreferenceDocumentKeepsTheBooksExchanges) {
    VavareraraRodida* fighter = soldier();
    SkillBookInfo* book = fighter->theSkillBookInfo;
    ASSERT_TRUE(book);
    book->addOneSkillUsageInfo(usage("skill_long", 120));
    book->addOneSkillUsageInfo(usage("skill_short", -40));
    fighter->saveRoleCustomData("rolePrefer.json");
    ASSERT_TRUE(fighter->roleCustomData["skillPreferData"]["book_fist"].isArray());

    VavareraraRodida* other = soldier();
    // This older record must be gone after loading. A list of 2 and not 3 shows that loading
    // replaces the list and does not add to it.
    other->roleSkillUsageInfos.push_back(usage("skill_old", 1));
    other->loadRoleCustomData("rolePrefer.json");
    ASSERT_EQ(other->roleSkillUsageInfos.size(), 2u);
    EXPECT_EQ(other->roleSkillUsageInfos[0]->selfSkillId, "skill_long");
    // The second record comes back with its sign, so both the order of the exchanges and positions
    // to the left survive the file.
    EXPECT_FLOAT_EQ(other->roleSkillUsageInfos[1]->enemyRelativePosX, -40);

    // A missing file or one that is no object leaves the list as it was.
    other->loadRoleCustomData("missing.json");
    EXPECT_EQ(other->roleSkillUsageInfos.size(), 2u);
    writeWritableDataFile("notAnObject.json", parseJson("[1, 2]"));
    other->loadRoleCustomData("notAnObject.json");
    EXPECT_EQ(other->roleSkillUsageInfos.size(), 2u);

    // An empty ring saves an empty array, and loading it empties the list.
    VavareraraRodida* fresh = soldier();
    // A new book with the same id replaces the fighter's own, so the exchanges added above cannot
    // be in it.
    fresh->theSkillBookInfo = eng::autoreleased(new SkillBookInfo("book_fist"));
    fresh->saveRoleCustomData("empty.json");
    // An empty array is not the same as a missing value: the array empties the list on loading,
    // while a file that is missing or is no object leaves it alone.
    EXPECT_EQ(fresh->roleCustomData["skillPreferData"]["book_fist"], Json::Value(Json::arrayValue));
    other->loadRoleCustomData("empty.json");
    EXPECT_TRUE(other->roleSkillUsageInfos.empty());
}

}  // namespace
