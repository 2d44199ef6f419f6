/*
 * Runs the numbered start-up steps of the player data in order and checks what stands after them:
 * items, skill books, stages, chests and the save file. A launch sets up the player and the book
 * data first, then calls the steps from 0 to a chosen last one. Stopping at step 7 separates
 * building or restoring the player from step 8, which writes the first save for a new player and
 * leaves a returning player's file as it was.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/services/FileUtils.h"
#include "gm/GameTypes.h"

using datatest::parse;

namespace {

class StartupStepsTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
    }
    // What the launch screen does before and during the player-data steps.
    PlayerInfo* launch(int lastStep = 14) {
        gm()->initPlayerInfo(nullptr);
        player()->initSkillBookConstData();
        // The book data comes in slices, and the loop ends only if the calls move
        // skillBookConfigWalk on to the end of the ids.
        while (player()->skillBookConfigWalk < player()->skillBookConfigIds.size())
            player()->loadSkillBookConstDataStep(0);
        // The last step is included, so launch(7) runs eight steps and launch(0) runs one.
        for (int step = 0; step <= lastStep; ++step)
            player()->loadJsonDatasStep(step);
        return player();
    }
    bool saveExists() {
        return eng::FileUtils::getInstance()->isFileExist(writablePath() + PlayerInfo::kSaveFileName);
    }
    std::vector<std::string> colourIds() {
        std::vector<std::string> ids;
        const Json::Value items = datatest::sampleConfig(4);
        for (const std::string& name : items.getMemberNames())
            if (items[name]["category"].asString() == "color") ids.push_back(items[name]["id"].asString());
        return ids;
    }
};

TEST_F(StartupStepsTest, NewPlayerEndsStartUpEquippedUnlockedAndSaved) {
    launch(7);
    EXPECT_TRUE(player()->isNewUser);
    EXPECT_FALSE(saveExists()) << "the first save comes with step 8";
    player()->loadJsonDatasStep(8);
    EXPECT_TRUE(saveExists());
    for (int step = 9; step <= 14; ++step)
        player()->loadJsonDatasStep(step);

    PlayerInfo* p = player();
    for (const std::string& id : colourIds())
        EXPECT_NE(p->getOneOwnedGameItemInfoWithId(id), nullptr) << id;
    for (const char* id : {"item_skin_0001_1", "item_skin_0001_2", "item_skin_0001_3", "item_skill_book_sl"})
        EXPECT_NE(p->getOneOwnedGameItemInfoWithId(id), nullptr) << id;
    ASSERT_NE(p->usingSkillBookInfo, nullptr);
    EXPECT_TRUE(p->hasLearnedOneKungfu(p->usingSkillBookInfo->constId));
    EXPECT_EQ(p->coin, 0);
    EXPECT_EQ(p->gold, 0);
    EXPECT_EQ(p->curExp, 0);
    ASSERT_NE(p->mainRole.get(), nullptr);
    EXPECT_GT(p->pkMaxHp, 0);
    EXPECT_FLOAT_EQ(p->pkHp, p->pkMaxHp) << "full PvP health";
    EXPECT_TRUE(p->getBattleMapUnlockValue("mapLevel_0001"));
    ASSERT_FALSE(p->chestInfoArray.empty());
    EXPECT_EQ(p->chestInfoArray.front()->requiredStarNum, 0);
    EXPECT_EQ(p->chestInfoArray.front()->itemStatus, 1) << "a chest needing no stars is available";
    EXPECT_EQ(p->levelInfoMap.size(), 10u);
}

TEST_F(StartupStepsTest, ReturningPlayerGetsTheSaveNewColoursAndTheControlMode) {
    launch();
    player()->coin = 321;
    player()->recentAtkMode = 1;
    player()->saveJsonData();
    relaunch();

    // The new colour enters the configuration after the save was written, so the save can't hold
    // it and start-up has to add it.
    Json::Value items = datatest::sampleConfig(4);
    items["item_color_0099"] = parse(R"({"id":"item_color_0099","category":"color","type":""})");
    setConfig(4, items);
    // Set to 0 so that the 1 expected below has to come from the save, where recentAtkMode was 1.
    GM::AtkMode = 0;
    launch(7);
    EXPECT_FALSE(player()->isNewUser);
    EXPECT_EQ(player()->coin, 321);
    EXPECT_EQ(GM::AtkMode, 1);
    EXPECT_NE(player()->getOneOwnedGameItemInfoWithId("item_color_0099"), nullptr) << "added at step 7";
    const std::string before = readFile(writablePath() + PlayerInfo::kSaveFileName);
    player()->loadJsonDatasStep(8);
    EXPECT_EQ(readFile(writablePath() + PlayerInfo::kSaveFileName), before) << "step 8 writes nothing";
}

TEST_F(StartupStepsTest, UnreadableSaveStartsANewPlayerAndIsKept) {
    writeWritableFile(PlayerInfo::kSaveFileName, "garbage that deciphers to nothing");
    launch();
    EXPECT_TRUE(player()->isNewUser);
    bool keptAside = false;
    // The test knows only the fixed part of the kept file's name, so it searches the whole folder
    // for it.
    for (const std::string& name : eng::FileUtils::getInstance()->listFiles(writablePath()))
        keptAside |= name.find("playerInfo.json.unreadable-") != std::string::npos;
    EXPECT_TRUE(keptAside);
    EXPECT_TRUE(savedDocument().isObject());
}

TEST_F(StartupStepsTest, IdleAndUnknownStepsChangeNothing) {
    launch(0);
    PlayerInfo* p = player();
    // Steps 1 and 10 to 14 have no work to do here, and 15, -1 and 100 lie outside the range a
    // launch uses. Both kinds must return without filling the item or level maps and without
    // writing a save.
    for (int step : {1, 10, 11, 12, 13, 14, 15, -1, 100})
        p->loadJsonDatasStep(step);
    EXPECT_TRUE(p->totalGameItemInfoMap.empty());
    EXPECT_TRUE(p->totalBattleLevelInfoMap.empty());
    EXPECT_FALSE(saveExists());
}

TEST_F(StartupStepsTest, TheFirstItemOfADuplicatedIdWins) {
    Json::Value items = datatest::sampleConfig(4);
    // Json::Value walks an object's members in key order, so aaa_first is met before zzz_second,
    // whatever order they were added in. The entry met first keeps the id, and the category money
    // shows which one won.
    items["aaa_first"] = parse(R"({"id":"item_twin","category":"money","type":"coin"})");
    items["zzz_second"] = parse(R"({"id":"item_twin","category":"color","type":""})");
    items["no_id"] = parse(R"({"category":"color"})");
    setConfig(4, items);
    launch(2);
    ASSERT_NE(player()->getOneGameItemInfoFromTotalMap("item_twin"), nullptr);
    EXPECT_EQ(player()->getOneGameItemInfoFromTotalMap("item_twin")->category, "money");
    EXPECT_NE(player()->getOneGameItemInfoFromTotalMap(""), nullptr) << "entered under the empty id";
}

}  // namespace
