// The sample campaign and the experience table agree: a player who wins the tutorial and
// then each level once, in the order the levels unlock one another, stands at every level
// at the hero level it expects (a trial earns nothing), and not far above it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DataTestSupport.h"

namespace {

class CampaignExperienceTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
        makePlayer();
    }
};

TEST_F(CampaignExperienceTest, EachLevelIsReachedAtTheHeroLevelItExpects) {
    BattleLevelInfo* tutorial = player()->getOneBattleLevelInfo("mapLevel_tutorial_0001");
    ASSERT_NE(tutorial, nullptr);
    std::int64_t exp = tutorial->getExpReward();
    std::set<std::string> seen;
    int levels = 0;
    BattleLevelInfo* level = player()->getOneBattleLevelInfo("mapLevel_0001");
    while (level && seen.insert(level->id).second) {
        ++levels;
        const int reached = PlayerInfo::levelForExp(exp);
        EXPECT_GE(reached, level->expectedMainRoleLevel) << level->id << " with " << exp << " experience";
        EXPECT_LE(reached, level->expectedMainRoleLevel + 1) << level->id << " with " << exp << " experience";
        if (!level->isTrial) exp += level->getExpReward();
        // The first level unlocked is the next one; a variant of this level comes last.
        if (level->unlockBattleLevelIdArray.empty()) break;
        const std::string& next = level->unlockBattleLevelIdArray.front();
        if (next.rfind(level->id + "_", 0) == 0) break;
        level = player()->getOneBattleLevelInfo(next);
    }
    EXPECT_EQ(levels, 12) << "the whole campaign, one level after another";
}

}  // namespace
