/*
 * Checks four kinds of small record: a skin, a stage, a game feature and a battle role. The first
 * two tests write records out as JSON and read partial JSON back, to show that a member not given
 * keeps its value. The role tests build BattleRoleInfo with or without an id, then compare its
 * stamina, weapon interval and power figures with worked values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DataTestSupport.h"
#include "data/BattleRoleInfo.h"
#include "data/GameFeatureInfo.h"
#include "data/LevelInfo.h"
#include "data/SkinInfo.h"

using datatest::parse;

namespace {

class SmallRecordsTest : public datatest::DataTest {};

TEST_F(SmallRecordsTest, SkinSavesItsPartsAndColourAndRestoresWhatIsGiven) {
    SkinInfo skin(8, 11, 13);
    EXPECT_EQ(skin.getJsonData(), parse(R"({"body": "8", "leg": "11", "arm": "13",
        "startColorX": 0.0, "startColorY": 0.0, "startColorZ": 0.0})"));
    skin.startColor = {0.5f, 0, 0};
    Json::Value only = parse(R"({"body": "9"})");
    skin.updateWithJsonData(only);
    EXPECT_EQ(skin.bodyId, "9");
    EXPECT_EQ(skin.legId, "11");
    EXPECT_FLOAT_EQ(skin.startColor.x, 0.5f);
    // A member that is present but null counts as not given, so the arm stays 13.
    Json::Value empties = parse(R"({"leg": "", "arm": null, "startColorY": ""})");
    skin.updateWithJsonData(empties);
    EXPECT_EQ(skin.legId, "11");
    EXPECT_EQ(skin.armId, "13");
    skin.secondColor = {1, 1, 1};
    // The second colour travels with a copy in memory but is left out of the JSON, so a skin
    // rebuilt from that JSON does not get it back.
    SkinInfo copy = skin;
    EXPECT_FLOAT_EQ(copy.secondColor.x, 1);
    EXPECT_FALSE(copy.getJsonData().isMember("secondColor"));
}

TEST_F(SmallRecordsTest, SceneRecordsAndFeatureRecords) {
    gm()->initPlayerInfo(nullptr);
    player()->initLevelInfoWithConstData();
    player()->initLevelInfoWithConstData();  // replaces, never doubles
    ASSERT_EQ(player()->levelInfoMap.size(), 10u);
    EXPECT_EQ(player()->curLevelInfo, nullptr) << "no stage is being played";
    LevelInfo* ten = player()->levelInfoMap.at("level_0010");
    EXPECT_EQ(ten->recordFileName, "level_0010_record");
    EXPECT_EQ(ten->videoSuffix, ".mp4");
    EXPECT_EQ(ten->imageSuffix, ".png");
    EXPECT_TRUE(ten->unLocked);
    EXPECT_EQ(ten->getJsonData(), parse(R"({"unLocked": true, "constId": "level_0010"})"));
    LevelInfo restored;
    Json::Value empty = parse("{}");
    restored.updateWithJsonData(empty);
    EXPECT_FALSE(restored.unLocked);

    GameFeatureInfo feature;
    feature.isUnlocked = true;
    Json::Value shown = parse(R"({"hasShownTutorial": true})");
    feature.updateWithJsonData(shown);
    EXPECT_TRUE(feature.hasShownTutorial);
    EXPECT_TRUE(feature.isUnlocked);
    feature.jsonData["extra"] = 1;
    EXPECT_EQ(feature.getJsonData()["extra"].asInt(), 1) << "the whole document is handed back";
}

TEST_F(SmallRecordsTest, BattleRoleFromItsConfiguration) {
    useSampleConfig();
    makePlayer();
    // The RefPtr holds a reference of its own, so the one that came with new is given up at once;
    // otherwise the role would never be freed.
    eng::RefPtr<BattleRoleInfo> boss(new BattleRoleInfo("role_boss_0002"));
    boss->release();
    EXPECT_EQ(boss->skillBookConstId, "whole_book_0007");
    ASSERT_TRUE(boss->usingSkillBookInfo);
    EXPECT_EQ(boss->usingSkillBookInfo->constId, "whole_book_0007");
    EXPECT_TRUE(boss->bookHasDefaultWeapon);
    EXPECT_TRUE(boss->hasCustomSkin);
    EXPECT_EQ(boss->skin.bodyId, "6");
    EXPECT_EQ(boss->roleName, "role_boss_0002_name");

    eng::RefPtr<BattleRoleInfo> nobody(new BattleRoleInfo("role_nowhere"));
    nobody->release();
    EXPECT_FALSE(nobody->usingSkillBookInfo);
    EXPECT_FALSE(nobody->hasCustomSkin);
    EXPECT_EQ(nobody->skin.bodyId, "1");
}

TEST_F(SmallRecordsTest, BattleRoleStaminaThrowTimingAndPower) {
    eng::RefPtr<BattleRoleInfo> role(new BattleRoleInfo());
    role->release();
    EXPECT_FLOAT_EQ(role->getMaxStaminaForLevel(1), 120);
    // Growth counts from level 1: 120 + 2 * (5 - 1) = 128. At level 1 it is multiplied by zero, so
    // a growth of 7 still gives 120.
    EXPECT_FLOAT_EQ(role->getMaxStaminaForLevel(5), 128);
    role->staminaGrowth = 7;
    EXPECT_FLOAT_EQ(role->getMaxStaminaForLevel(1), 120);
    role->staminaGrowth = 2;
    role->setStaminaData();
    EXPECT_FLOAT_EQ(role->stamina, 120);
    EXPECT_FLOAT_EQ(role->maxStamina, 120);
    EXPECT_FLOAT_EQ(role->staminaRegen, 24);

    role->throwWeaponMinInterval = 2;
    role->throwWeaponMaxInterval = 4;
    // The interval is drawn in steps of 0.02 from 2 up to 3.98, one step short of the maximum;
    // 2.5, for example, is step 25. The draw is repeated because a single one could meet the
    // limits by luck.
    for (int i = 0; i < 50; ++i) {
        role->setNewThrowWeaponCD(-1);
        EXPECT_GE(role->throwWeaponCD, 2.0f);
        EXPECT_LE(role->throwWeaponCD, 3.98f + 1e-5f);
        const float steps = (role->throwWeaponCD - 2) / 0.02f;
        EXPECT_NEAR(steps, std::round(steps), 1e-3);
    }
    // A given time of 1.5 is taken as it stands, though it lies below the minimum of 2; the -1
    // above asks for a draw.
    role->setNewThrowWeaponCD(1.5f);
    EXPECT_FLOAT_EQ(role->throwWeaponCD, 1.5f);

    // The second argument is health per point of attack: attack is sqrt(5480 / 54.8) = 10 and
    // health is 10 * 54.8 = 548, so their product is the power again.
    role->setRolePropertyWithBattlePower(5480, 54.8f);
    EXPECT_FLOAT_EQ(role->atkOverride, 10);
    EXPECT_FLOAT_EQ(role->hpOverride, 548);
    role->setRolePropertyWithBattlePower(5480, 0);  // no split: overrides stay
    EXPECT_FLOAT_EQ(role->atkOverride, 10);

    // myInit puts the battle values back to their defaults, -1 for the health override, but leaves
    // the name alone.
    role->level = 9;
    role->teamId = 2;
    role->roleName = "kept";
    role->myInit();
    EXPECT_EQ(role->level, 1);
    EXPECT_EQ(role->teamId, 0);
    EXPECT_FLOAT_EQ(role->hpOverride, -1);
    EXPECT_EQ(role->roleName, "kept");
}

}  // namespace
