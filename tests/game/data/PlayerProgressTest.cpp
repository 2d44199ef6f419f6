// Currencies, experience and the player level, and the unlocks the level brings.
#include <gtest/gtest.h>

#include <filesystem>

#include "DataTestSupport.h"
#include "data/RecordHooks.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "fighter/VavareraraRodida.h"

using datatest::parse;

namespace {

// Starts from a new player with no coins, gold or experience, so the expected values below are
// absolute and need no earlier balance.
class PlayerProgressTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
        startPlayer();
    }
    // Reads a statistic of the record. A key that has not been counted yet comes back from JsonCpp
    // as null, which converts to 0.
    std::uint64_t counter(const char* key) { return player()->getRecordData()[key].asUInt64(); }
};

TEST_F(PlayerProgressTest, CoinsAndGoldAreGrantedAndSpentWithTheirCountersAndNotifications) {
    PlayerInfo* p = player();
    datatest::NotificationCount mainUi("_needUpdateMainUI_");
    // Even a grant of nothing asks the main screen to refresh, which is why the total further down
    // is five for five calls.
    p->addCoin(0);
    EXPECT_EQ(mainUi.count, 1);
    p->addCoin(30);
    // Only 30 coins are there, so the balance stops at 0, but the spending counter RD11 takes the
    // 50 that were asked for.
    p->spendCoin(50);
    EXPECT_EQ(p->coin, 0) << "spending more than the balance leaves nothing, never a debt";
    EXPECT_EQ(counter("RD09"), 30u);
    EXPECT_EQ(counter("RD11"), 50u);
    p->addGold(20);
    p->spendGold(5);
    EXPECT_EQ(p->gold, 15);
    EXPECT_EQ(counter("RD10"), 20u);
    EXPECT_EQ(counter("RD12"), 5u);
    EXPECT_EQ(mainUi.count, 5);
    p->addCoin(2147483000);
    // 2147483000 + 2000 would exceed a 32-bit int and wrap to a negative balance; the sum is held
    // at 2147483647.
    p->addCoin(2000);
    EXPECT_EQ(p->coin, 2147483647) << "the balance stays in range";
}

TEST_F(PlayerProgressTest, LostCoinsStopAtAThousand) {
    PlayerInfo* p = player();
    struct Case {
        int coins, lose, left;
        bool saves;
    };
    // 1500 - 800 = 700 is raised to the floor of 1000, and 1001 - 1 lands exactly on it. A balance
    // already at the floor, or a loss of 0, changes nothing and therefore neither saves nor
    // notifies.
    const Case cases[] = {
        {1500, 800, 1000, true}, {1000, 5, 1000, false}, {1001, 1, 1000, true}, {5000, 0, 5000, false}};
    for (const Case& c : cases) {
        p->coin = c.coins;
        // Deleting the save first turns its existence after the call into proof that lostCoin
        // wrote it.
        std::filesystem::remove(writablePath() + "playerInfo.json");
        datatest::NotificationCount mainUi("_needUpdateMainUI_");
        p->lostCoin(c.lose);
        EXPECT_EQ(p->coin, c.left);
        EXPECT_EQ(mainUi.count, c.saves ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(writablePath() + "playerInfo.json"), c.saves);
    }
    EXPECT_EQ(counter("RD11"), 0u) << "losing coins is not spending them";
}

TEST_F(PlayerProgressTest, ExperienceGivesTheLevelWithTheGameManagersFormula) {
    PlayerInfo* p = player();
    struct Case {
        std::int64_t exp;
        int level, display, need;
    };
    // Going from level n to the next takes 100 + 50 * n * (n - 1) experience: 100, 200, 400, and
    // 4600 at level 10. Level 3 thus begins at 100 + 200 = 300, and 299 still shows 199 of 200.
    // Level 70 is the highest; beyond it the shown experience keeps growing until it is held at
    // the largest int.
    const Case cases[] = {{99, 1, 99, 100},         {100, 2, 0, 200},
                          {299, 2, 199, 200},       {300, 3, 0, 400},
                          {12900, 10, 0, 4600},     {115899, 19, 17199, 17200},
                          {5246200, 69, 0, 234700}, {5480899, 69, 234699, 234700},
                          {5480900, 70, 0, 241600}, {900000000000, 70, 2147483647, 241600}};
    for (const Case& c : cases) {
        p->curExp = c.exp;
        EXPECT_EQ(p->getLevel(), c.level) << c.exp;
        EXPECT_EQ(p->getExpForDisplay(), c.display) << c.exp;
        EXPECT_EQ(p->getLevelUpExpForDisplay(), c.need) << c.exp;
    }
    // Setting a level sets the experience at which it begins: 100 + 200 + 400 + 700 = 1400 for
    // level 5. Level 0 is treated like level 1.
    p->setLevel(5);
    EXPECT_EQ(p->curExp, 1400);
    p->setLevel(1);
    EXPECT_EQ(p->curExp, 0);
    p->setLevel(0);
    EXPECT_EQ(p->curExp, 0);
}

TEST_F(PlayerProgressTest, WithoutTheLayersAboveALevelRiseStillCountsAndSaysWhatItSkips) {
    // The record alone (no fighter layer, no screens installed): the level and its unlocks
    // still rise; the hero and the view it cannot reach are said once each.
    setRecordFighterHooks({});
    // Empty hooks stand for a program without fighters and screens. The record must then log what
    // it cannot reach and carry on, not call through an empty function.
    setRecordViewHooks({});
    PlayerInfo* p = player();
    datatest::NotificationCount views("_showlevelup_");
    p->curExp = 250;
    p->addExp(550);
    EXPECT_EQ(p->getLevel(), 4);
    EXPECT_EQ(p->getFeatureUnlockValue("maxThrowingWeaponNum"), 1);
    EXPECT_EQ(views.count, 0);
    EXPECT_TRUE(loggedLineContaining("no fighter level rise installed"));
    EXPECT_TRUE(loggedLineContaining("no level-up view installed"));
    // Battle power is measured on a fighter, so without that layer the answer is 0.
    EXPECT_EQ(p->getBattlePowerWithArgs("role_main_0001", 4, 1, ""), 0) << "no fighter to measure";
}

TEST_F(PlayerProgressTest, ALevelRiseShowsOneViewForTheFinalLevelAndRaisesTheHero) {
    PlayerInfo* p = player();
    datatest::NotificationCount views("_showlevelup_");
    const float heroHp = p->mainRole->getMaxHP();
    // 250 lies in level 2, so the gain passes through levels 3 and 4 in one go; one view has to
    // cover both.
    p->curExp = 250;
    p->addExp(550);  // 800: level 4
    EXPECT_EQ(views.count, 1);
    EXPECT_EQ(p->getLevel(), 4);
    EXPECT_EQ(p->mainRole->getLevel(), 4);
    EXPECT_GT(p->mainRole->getMaxHP(), heroHp);
    // No scene is running here, so the coins arrive within the call; the next test shows the
    // payment waiting for the view's animation.
    EXPECT_EQ(p->coin, 100) << "the view pays its coins";
    EXPECT_EQ(p->getFeatureUnlockValue("maxThrowingWeaponNum"), 1) << "the unlocks of level 4";
    // The hero keeps level 4 although the player falls to 2: falling neither shows a view nor
    // rebuilds the fighter.
    p->setLevel(2);  // a fall changes only the experience
    EXPECT_EQ(views.count, 1);
    EXPECT_EQ(p->mainRole->getLevel(), 4);
}

TEST_F(PlayerProgressTest, ALevelRiseInARunningSceneShowsTheViewAndPaysAfterItsPopIn) {
    eng::Scene* scene = eng::Scene::create();
    eng::Director::getInstance()->runWithScene(scene);
    runFrames(1);
    PlayerInfo* p = player();
    p->setExp(300);
    EXPECT_EQ(p->coin, 0);
    // Enough frames for the view to finish popping in, since the 100 coins are paid at the end of
    // that and not when the level rises.
    runFrames(30);
    EXPECT_EQ(p->coin, 100);
}

TEST_F(PlayerProgressTest, UnlocksFollowTheLevelAndKeepTheCustomOnes) {
    // A feature's value is the number of entries up to the level that name it. At level 7
    // useCounterSkill is named by 3 and 6, which gives 2, while maxFellowNum counts 1 until level
    // 8 names it again. Entries may leave out either array, and levels such as 5 and 7 have no
    // entry at all.
    setConfig(6, parse(R"({"1": {"newFeatureIdArray": [], "unlockBattleLevelArray": ["mapLevel_0002"]},
        "2": {"newFeatureIdArray": ["bounceOnWall"]},
        "3": {"newFeatureIdArray": ["maxFellowNum", "useCounterSkill"], "unlockSkillIdArray": ["skill_0008"]},
        "4": {}, "6": {"newFeatureIdArray": ["useCounterSkill"]},
        "8": {"newFeatureIdArray": ["maxFellowNum"]}, "10": {"newFeatureIdArray": ["maxUsableSkillBookNum"]}})"));
    PlayerInfo* p = player();
    p->updateFeatureUnlockedMapForLevel(7);
    EXPECT_EQ(p->maxFellowNum, 1);
    EXPECT_EQ(p->getFeatureUnlockValue("useCounterSkill"), 2);
    EXPECT_TRUE(p->getBattleMapUnlockValue("mapLevel_0002"));
    EXPECT_FALSE(p->getBattleMapUnlockValue("mapLevel_0009"));
    // One style can be used from the start; unlocks named maxUsableSkillBookNum and the player's
    // bonus are added to it, giving 1, then 2 at level 10, then 3 with the bonus.
    EXPECT_EQ(p->getMaxKungfuCount(), 1);
    p->updateFeatureUnlockedMapForLevel(8);
    EXPECT_EQ(p->maxFellowNum, 2);

    // The levels would give 2 here, so a result of 1 shows that the custom value takes their place
    // and is not added.
    p->featureUnlockedCustomDataMap["useCounterSkill"] = 1;
    p->updateFeatureUnlockedMapForLevel(10);
    EXPECT_EQ(p->getFeatureUnlockValue("useCounterSkill"), 1) << "a custom unlock replaces the levels' count";
    EXPECT_EQ(p->getMaxKungfuCount(), 2);
    p->bonusUsableSkillBookNum = 1;
    EXPECT_EQ(p->getMaxKungfuCount(), 3);

    // Switching off a feature that came with a level lasts until the map is built again from the
    // levels.
    p->setFeatureUnlockValue("bounceOnWall", false);
    EXPECT_EQ(p->getFeatureUnlockValue("bounceOnWall"), 0);
    p->updateFeatureUnlockedMapForLevel(10);
    EXPECT_EQ(p->getFeatureUnlockValue("bounceOnWall"), 1) << "it comes back with the next rebuild";
    // This flag answers for maps that no level has opened, such as the one refused above.
    p->unlockAllBattleMaps = true;
    EXPECT_TRUE(p->getBattleMapUnlockValue("mapLevel_0009"));

    EXPECT_EQ(p->getTotalNeedUnlockSkillIdArray(), std::vector<std::string>{"skill_0008"});
    EXPECT_EQ(p->getTotalBattleLevelIdArray(), std::vector<std::string>{"mapLevel_0002"});
}

TEST_F(PlayerProgressTest, LookupsSearchOnlyTheLevelsAbove) {
    setConfig(6, parse(R"({"1": {}, "2": {}, "3": {"newFeatureIdArray": ["jumpStair"]},
        "4": {"unlockBattleLevelArray": ["mapLevel_0005"]}, "5": {}, "6": {}, "7": {}, "8": {}, "9": {},
        "10": {"newFeatureIdArray": ["maxUsableSkillBookNum"]}})"));
    PlayerInfo* p = player();
    // Sets the experience directly, so the level changes without a view or a rebuild of the
    // unlocks; the lookups go by this level.
    p->curExp = PlayerInfo::totalExpForLevel(3);
    // jumpStair belongs to level 3, which the player already has. The search starts above the
    // current level, finds nothing and reports 0.
    EXPECT_EQ(p->getRoleLevelForNewFeatureId("jumpStair"), 0);
    EXPECT_EQ(p->getRoleLevelForNewBattleLevelId("mapLevel_0005"), 4);
    EXPECT_EQ(p->getLevelForNextKungfu(), 10);
    p->curExp = PlayerInfo::totalExpForLevel(10);
    EXPECT_EQ(p->getLevelForNextKungfu(), 0);
}

TEST_F(PlayerProgressTest, SampleLevelsUnlockTheirFeaturesOneByOne) {
    PlayerInfo* p = player();
    const std::pair<int, const char*> firsts[] = {{2, "autoBattleMode"},
                                                  {3, "jumpStair"},
                                                  {4, "pickUpWeapon"},
                                                  {5, "useCounterSkill"},
                                                  {7, "bounceOnWall"}};
    for (auto [level, feature] : firsts) {
        // Checks both sides of the step: one level lower the feature is still closed, so it cannot
        // have been opened by an earlier entry.
        p->updateFeatureUnlockedMapForLevel(level - 1);
        EXPECT_EQ(p->getFeatureUnlockValue(feature), 0) << feature;
        p->updateFeatureUnlockedMapForLevel(level);
        EXPECT_EQ(p->getFeatureUnlockValue(feature), 1) << feature;
    }
}

TEST_F(PlayerProgressTest, RandomSkinTakesItsPartsFromTheTable) {
    // Repeats the draw because one random skin could hit a permitted id by chance.
    for (int i = 0; i < 20; ++i) {
        SkinInfo skin = player()->getRandomSkinInfo();
        for (const std::string& part : {skin.bodyId, skin.legId, skin.armId})
            EXPECT_TRUE(part == "8" || part == "9" || part == "11" || part == "13") << part;
    }
}

}  // namespace
