/*
 * Covers the save file from end to end: the first save of a new player, restoring a full one, and
 * saves that are unreadable, partly wrong or hold unknown entries. Tests write a file or change a
 * player, start or relaunch, and then read the record and the deciphered document. Loading keeps
 * the source document in srcData, and saving writes the known members over it, which is how
 * members that the program does not know survive. For that reason SetUp stops at the
 * configuration: a test has to place its file before startPlayer reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "DataTestSupport.h"
#include "engine/services/FileUtils.h"
#include "fighter/VavareraraRodida.h"

using datatest::parse;

namespace {

class PlayerSaveTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
    }
    std::vector<std::string> setAsideFiles() {
        std::vector<std::string> found;
        // Collects saves that were moved out of the way. The name has to begin with the prefix, so
        // playerInfo.json itself is not counted.
        for (const auto& entry : std::filesystem::directory_iterator(writablePath()))
            if (entry.path().filename().string().find("playerInfo.json.unreadable-") == 0)
                found.push_back(entry.path().filename().string());
        return found;
    }
};

TEST_F(PlayerSaveTest, NewPlayerStartsWithTheStartingStyleSkinAndColoursAndIsSaved) {
    PlayerInfo* p = startPlayer();
    ASSERT_NE(p->usingSkillBookInfo, nullptr);
    EXPECT_EQ(p->usingSkillBookInfo->constId, "whole_book_0001");
    EXPECT_EQ(p->usingSkillBookInfo->learningStatus, 2);
    EXPECT_EQ(p->getTheIndexOfCurUsingSKillBook(), 0);
    EXPECT_EQ(p->skillBookInfoMap.size(), 1u);
    for (const char* id : {"item_skin_0001_1", "item_skin_0001_2", "item_skin_0001_3", "item_skill_book_sl"})
        EXPECT_NE(p->getOneOwnedGameItemInfoWithId(id), nullptr) << id;
    EXPECT_TRUE(p->hasOwnedTheWholeSkin("1"));
    EXPECT_EQ(p->coin, 0);
    EXPECT_EQ(p->gold, 0);
    EXPECT_EQ(p->curExp, 0);
    EXPECT_EQ(p->getLevel(), 1);
    EXPECT_TRUE(p->getBattleMapUnlockValue("mapLevel_0001"));
    ASSERT_NE(p->mainRole, nullptr);
    EXPECT_FLOAT_EQ(p->pkMaxHp, p->mainRole->getMaxHP());
    EXPECT_FLOAT_EQ(p->pkHp, p->pkMaxHp);
    EXPECT_FALSE(p->chestInfoArray.empty());
    // The first chest can be opened from the start, before a star has been won.
    EXPECT_EQ(p->chestInfoArray.front()->itemStatus, 1);
    Json::Value saved = savedDocument();
    EXPECT_EQ(saved["usingSkillBookConstId"].asString(), "whole_book_0001");
    EXPECT_TRUE(saved["gameItemInfoMap"].isMember("item_skin_0001_1"));
    EXPECT_FALSE(saved.isMember("gameTime")) << "the launch screen has not been left";
    EXPECT_TRUE(setAsideFiles().empty());
}

TEST_F(PlayerSaveTest, AFullPlayerSavedAndRestoredIsEqual) {
    PlayerInfo* p = startPlayer();
    p->addCoin(1234);
    p->addGold(56);
    // Level 6 begins at 2500 experience, so 2600 lies inside it. The rise shows a level-up view,
    // whose 100 coins appear in the restored balance.
    p->setExp(2600);  // level 6
    p->addTestColor();
    p->addOneRealGameItemWithItemId("item_dao_0010");
    p->selectAndUseWeapon("item_dao_0010");
    SkillBookInfo* ds = p->addOneSkillBookWithConstId("whole_book_0007", true);
    ds->curLevel = 5;
    ds->upgradingStatus = 1;
    // An hour ahead, so the upgrade is still running after the relaunch and the style is counted
    // among those being upgraded.
    ds->upgradingEndTime = gm()->getCurrentTime() + 3600;
    auto* usage = new SkillUsageInfo();
    usage->selfSkillId = "skill_ds_0001";
    usage->enemyRelativePosX = 40;
    ds->addOneSkillUsageInfo(usage);
    ds->learnOneSkillInfo(ds->getOneSkillInfoWithId("skill_ds_0003"), true);
    p->useOneSkillBookWithConstId("whole_book_0007");
    // Added as not learned, so the restored player has one entry in the list of unlearned styles.
    p->addOneSkillBookWithConstId("whole_book_0002", false);
    p->getOneBattleLevelInfo("mapLevel_0001")->winTimes = 3;
    p->getOneBattleLevelInfo("mapLevel_0001_2")->hasEarnedUnlockReward = true;
    p->setFeatureUnlockValue("mapLevel_0004", true);
    p->trialUsedBookIdMap["whole_book_0005"] = 1;
    p->getRecordData()["RD17"] = 42;
    p->getRecordData()["RD301"] = true;
    p->skinInfo.bodyId = "7";
    p->skinInfo.startColor = {0.25f, 0.5f, 0.75f};
    p->curWinningStreak = 4;
    p->pkWinTimes = 2;
    p->battleLoseTime = 1;
    p->curGameRound = 2;
    p->curBattleLevelIndex = 3;
    p->recentAtkMode = 1;
    p->showSkillPanelForClick = true;
    p->hasShownThrowWeaponHint = true;
    p->bonusUsableSkillBookNum = 2;
    p->skillTrainingDoc["skill_x"]["skill_y"] = true;
    // 40 seconds before full health amounts to 10 points at one point in four seconds; the check
    // after the restore expects that gap.
    p->pkFullHpTime = gm()->getCurrentTime() + 40;
    p->saveJsonData();
    const Json::Value firstSave = savedDocument();

    // The restart drops the earlier player, so p is not used from here on and the configuration is
    // set again before the save is read.
    relaunch();
    useSampleConfig();
    PlayerInfo* q = startPlayer();
    EXPECT_EQ(q->coin, 1234 + 100) << "the level-up view paid its coins";
    EXPECT_EQ(q->gold, 56);
    EXPECT_EQ(q->getLevel(), 6);
    EXPECT_EQ(q->usingSkillBookInfo->constId, "whole_book_0007");
    SkillBookInfo* restored = q->getOneSkillBookWithConstId("whole_book_0007");
    EXPECT_EQ(restored->curLevel, 5);
    EXPECT_EQ(restored->upgradingStatus, 1);
    ASSERT_EQ(restored->usageRing.size(), 1u);
    EXPECT_FLOAT_EQ(restored->usageRing[0]->enemyRelativePosX, 40);
    EXPECT_EQ(q->getSkillBookUpgradingArray().size(), 1u);
    EXPECT_EQ(q->getSkillBookUNLearnedArray().size(), 1u);
    EXPECT_TRUE(q->getOneOwnedGameItemInfoWithId("item_dao_0010")->isBeingUsed);
    EXPECT_EQ(q->getOneBattleLevelInfo("mapLevel_0001")->winTimes, 3);
    EXPECT_TRUE(q->getOneBattleLevelInfo("mapLevel_0001_2")->hasEarnedUnlockReward);
    EXPECT_TRUE(q->getBattleMapUnlockValue("mapLevel_0004"));
    EXPECT_EQ(q->getRecordData()["RD17"].asInt(), 42);
    EXPECT_EQ(q->skinInfo.bodyId, "7");
    EXPECT_FLOAT_EQ(q->skinInfo.startColor.z, 0.75f);
    // The saved attack mode has to reach the static setting of GM as well, not just the player's
    // own field.
    EXPECT_EQ(GM::AtkMode, 1);
    EXPECT_FLOAT_EQ(q->pkHp, q->pkMaxHp - 10);
    // Three wins on one level still give one star, and the unlock reward taken on the second
    // difficulty gives none without a win.
    EXPECT_EQ(q->curTotalStarNum, 1);

    q->saveJsonData();
    Json::Value secondSave = savedDocument();
    // The first save is const, so a copy is needed to take the login time out. With that removed,
    // the two documents must agree in each member, including those the checks above do not name.
    Json::Value first = firstSave;
    first.removeMember("loginTime");  // the time of each run's load
    secondSave.removeMember("loginTime");
    EXPECT_EQ(secondSave, first);
}

TEST_F(PlayerSaveTest, UnreadableSaveIsSetAsideAndANewPlayerStarts) {
    // The three ways to be unreadable: bytes that were not enciphered, enciphered JSON that breaks
    // off, and valid JSON whose root is an array and not an object.
    for (const std::string& bytes :
         {std::string("not enciphered at all"), encipher("{\"coin\": 12,"), encipher("[1, 2]")}) {
        relaunch();
        useSampleConfig();
        writeWritableFile("playerInfo.json", bytes);
        // Files set aside in earlier passes stay in the folder, so the test looks for one more and
        // not for exactly one.
        const std::size_t before = setAsideFiles().size();
        PlayerInfo* p = startPlayer();
        EXPECT_EQ(p->coin, 0);
        EXPECT_EQ(p->usingSkillBookInfo->constId, "whole_book_0001");
        ASSERT_EQ(setAsideFiles().size(), before + 1);
        EXPECT_TRUE(savedDocument().isObject()) << "the new player's first save";
        advanceWallClock(1);
    }
    auto kept = setAsideFiles();
    ASSERT_FALSE(kept.empty());
    // With the clock moved on after each pass, sorting by name brings the earliest file to the
    // front. It begins with the bytes written in the first pass, so the old save was kept as it
    // was.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(readFile(writablePath() + kept.front()).substr(0, 3), "not");
}

TEST_F(PlayerSaveTest, WrongTypesRestoreWhatTheyCanAndUnknownMembersSurvive) {
    // Almost each member has the wrong type or range. Values that can be converted are (uuid 5
    // becomes "5"), the others fall back to a default (coin to 0), and numbers are brought into
    // range: round -1 to 0, guide step 12 to 11. One bad entry must not take its neighbours along:
    // whole_book_0003 loads beside a broken whole_book_0001.
    writeWritableDataFile("playerInfo.json", parse(R"({
        "coin": "lots", "gold": 7, "curExp": [1], "name": {"x": 1}, "uuid": 5,
        "noviceGuide": 12, "skillBookInfoMap": {"whole_book_0001": "broken", "whole_book_0003": {"constId": "whole_book_0003",
            "learningStatus": 2, "curLevel": 2, "learnedSkillInfoArray": [3, {"name": 4}], "skillUsageInfoArray": "x"}},
        "gameItemInfoMap": [1, 2], "totalBattleLevelInfoMap": {"mapLevel_0001": 7},
        "trialUsedBookIdMap": {"whole_book_0004": "yes"}, "skinInfo": "red", "record": {"RD02": 5},
        "futureFeature": {"kept": true}, "curGameRound": -1, "curBattleLevelIndex": -4, "usingSkillBookConstId": 12,
        "skillTrainingDoc": 3})"));
    PlayerInfo* p = nullptr;
    // JsonCpp throws when a value cannot be converted, for instance an array read as a number, so
    // the loader has to look at the type before it reads.
    ASSERT_NO_THROW(p = startPlayer());
    EXPECT_EQ(p->coin, 0);
    EXPECT_EQ(p->gold, 7);
    EXPECT_EQ(p->curExp, 0);
    EXPECT_EQ(p->uuid, "5");
    EXPECT_FALSE(p->name.empty());
    EXPECT_EQ(p->noviceGuide, 11);
    EXPECT_EQ(p->curGameRound, 0);
    EXPECT_EQ(p->curBattleLevelIndex, 0);
    ASSERT_NE(p->getOneSkillBookWithConstId("whole_book_0003"), nullptr);
    EXPECT_EQ(p->getOneSkillBookWithConstId("whole_book_0003")->curLevel, 2);
    ASSERT_NO_THROW(p->saveJsonData());
    Json::Value saved = savedDocument();
    EXPECT_TRUE(saved["futureFeature"]["kept"].asBool());
    EXPECT_EQ(saved["record"]["RD02"].asInt(), 5);
    EXPECT_TRUE(setAsideFiles().empty()) << "a readable save is restored, not replaced";
}

TEST_F(PlayerSaveTest, AStyleEntryNoRecordStandsForIsWrittenBackByEitherWriter) {
    // The table lacks this style: the entry becomes no record and is kept as it was read.
    const Json::Value kept = parse(R"({"constId": "whole_book_9999", "learningStatus": 2, "curLevel": 4})");
    Json::Value save(Json::objectValue);
    save["skillBookInfoMap"]["whole_book_9999"] = kept;
    // The save can be written in two ways, and a comment in the document selects JsonCpp's writer.
    // Entries without a record have to be put back by both.
    for (const bool comments : {false, true}) {
        SCOPED_TRACE(comments ? "a document with comments, written by JsonCpp" : "a plain document");
        relaunch();
        useSampleConfig();
        writeWritableDataFile("playerInfo.json", save);
        PlayerInfo* p = startPlayer();
        ASSERT_EQ(p->getOneSkillBookWithConstId("whole_book_9999"), nullptr);
        if (comments) p->getRecordData().setComment(std::string("// statistics"), Json::commentBefore);
        ASSERT_TRUE(p->saveJsonData());
        // The comment is visible in the text alone and not in the parsed values, so the file is
        // deciphered and searched before it is parsed.
        const std::string text = decipher(readFile(writablePath() + PlayerInfo::kSaveFileName));
        EXPECT_EQ(text.find("// statistics") != std::string::npos, comments);
        const Json::Value saved = parse(text);
        EXPECT_EQ(saved["skillBookInfoMap"]["whole_book_9999"], kept);
        EXPECT_EQ(saved["skillBookInfoMap"]["whole_book_0001"]["constId"].asString(), "whole_book_0001")
            << "beside the owned style";
    }
}

TEST_F(PlayerSaveTest, NoviceGuideStepsMapToTheirBands) {
    // A guide step left half done is moved to a point where the guide can resume: 1 goes back to
    // 0, while 2 moves on to 3 and 4 to 6. Steps 10 and 12 meet at 11, and 20 is brought down to
    // 13.
    const std::pair<int, int> cases[] = {{1, 0},   {2, 3},   {3, 3},   {4, 6},  {9, 9},
                                         {10, 11}, {12, 11}, {13, 13}, {20, 13}};
    for (auto [stored, loaded] : cases) {
        // A new player for each pair keeps the step loaded before from showing through; the
        // document is handed over in srcData, so no file is involved.
        makePlayer();
        player()->srcData = Json::Value(Json::objectValue);
        player()->srcData["noviceGuide"] = stored;
        player()->loadDataFromPlayerJson();
        EXPECT_EQ(player()->noviceGuide, loaded) << stored;
    }
}

TEST_F(PlayerSaveTest, SmallMembersOfTheSave) {
    // A learned style that the save does not name as the one in use: it is used (the
    // restored styles in use are EditedSaveTest's).
    writeWritableDataFile("playerInfo.json", parse(R"({"uuid": "", "id": 3, "curTutorialId": "hitLeg",
        "skillBookInfoMap": {"whole_book_0003": {"constId": "whole_book_0003", "learningStatus": 2}}})"));
    PlayerInfo* p = startPlayer();
    // An empty identifier counts as none, so it is replaced and the replacement is what the next
    // save holds.
    EXPECT_FALSE(p->uuid.empty()) << "the device identifier";
    ASSERT_NE(p->usingSkillBookInfo, nullptr);
    EXPECT_EQ(p->usingSkillBookInfo->constId, "whole_book_0003") << "no book named: the learned one";
    EXPECT_TRUE(p->battleTutorialIsFinished()) << "a saved step with no steps built is no tutorial";
    p->saveJsonData();
    EXPECT_EQ(savedDocument()["usingSkillBookConstId"].asString(), "whole_book_0003");
    // With no book in use the save names none (the document keeps what it held).
    p->usingSkillBookInfo = nullptr;
    // Saving writes over this document and leaves alone what it does not set, so the old names
    // would come back in the file if they were not removed here.
    p->srcData.removeMember("usingSkillBookConstId");
    p->srcData.removeMember("usingSkillBookLev");
    p->saveJsonData();
    EXPECT_FALSE(savedDocument().isMember("usingSkillBookConstId"));
    EXPECT_FALSE(savedDocument().isMember("usingSkillBookLev"));
    EXPECT_EQ(savedDocument()["uuid"].asString(), p->uuid);
    // A server id that the document already holds wins: 5 is ignored and 3 stays.
    p->setServerID(5);
    EXPECT_EQ(p->getServerID(), 3);
    p->srcData.removeMember("id");
    // An id of 0 does not count as set, so the 5 that follows is still accepted, and setServerID
    // saves it without a further call.
    p->setServerID(0);
    EXPECT_EQ(p->getServerID(), 0);
    p->setServerID(5);
    EXPECT_EQ(savedDocument()["id"].asInt(), 5);
}

TEST_F(PlayerSaveTest, GameTimeIsWrittenOnceTheGameIsEntered) {
    PlayerInfo* p = startPlayer();
    // The time before this run. A save adds the seconds since the game was entered: 100 + 30 =
    // 130, then 100 + 40 = 140.
    p->gameTime = 100;
    gm()->m_bGameEntered = true;
    advanceWallClock(30);
    p->saveJsonData();
    EXPECT_EQ(savedDocument()["gameTime"].asInt64(), 130);
    advanceWallClock(10);
    p->saveJsonData();
    EXPECT_EQ(savedDocument()["gameTime"].asInt64(), 140);
    // The field stays at the starting value. If a save raised it, the next one would add the first
    // 30 seconds a second time.
    EXPECT_EQ(p->gameTime, 100);
}

TEST_F(PlayerSaveTest, StarsAndChestsFromTheRestoredLevels) {
    // Two stars come from this: mapLevel_0001 and mapLevel_0003, the latter one star in spite of
    // two wins. The saved status 2 must outlast the chest update that runs on loading, while the
    // first chest, absent from the save, becomes ready to open by the stars.
    writeWritableDataFile("playerInfo.json", parse(R"({"totalBattleLevelInfoMap": {
        "mapLevel_0001": {"id": "mapLevel_0001", "winTimes": 1}, "mapLevel_0003": {"id": "mapLevel_0003", "winTimes": 2},
        "mapLevel_0010": {"id": "mapLevel_0010", "winTimes": 1}, "mapLevel_0004": {"id": "mapLevel_0004", "winTimes": 0}},
        "gameItemInfoMap": {"item_chest_0002": {"id": "item_chest_0002", "itemStatus": 2}}})"));
    PlayerInfo* p = startPlayer();
    EXPECT_EQ(p->curTotalStarNum, 2) << "the trial level and the level never won give none";
    EXPECT_EQ(p->getOneOwnedGameItemInfoWithId("item_chest_0002")->itemStatus, 2);
    EXPECT_EQ(p->getOneOwnedGameItemInfoWithId("item_chest_0001")->itemStatus, 1);

    BattleLevelInfo* trial = p->getOneBattleLevelInfo("mapLevel_0010");
    ASSERT_NE(trial, nullptr);
    ASSERT_TRUE(trial->isTrial);
    // With a difficulty and a win the level meets the other conditions for a star, so the trial
    // flag is what holds it back; clearing the flag raises the count to 3.
    trial->diffLevel = 1;  // a trial level with a difficulty, won: still no star
    EXPECT_EQ(p->getCurTotalStarNum(), 2);
    trial->isTrial = false;
    EXPECT_EQ(p->getCurTotalStarNum(), 3);
}

TEST_F(PlayerSaveTest, SaveIsReplacedWholeAndReadableAfterEverySave) {
    PlayerInfo* p = startPlayer();
    for (int i = 0; i < 3; ++i) {
        p->addCoin(10);
        p->saveJsonData();
        EXPECT_EQ(savedDocument()["coin"].asInt(), 10 * (i + 1));
    }
    // A name with .tmp would mean that a save stopped between writing the new content and putting
    // it in the place of the old file.
    for (const auto& entry : std::filesystem::directory_iterator(writablePath()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "no temporary file is left";
}

}  // namespace
