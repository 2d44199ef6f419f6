/*
 * Covers the player's PvP side: health that recovers with time, the loss a match leaves behind,
 * starting a match from an opponent's answer, and the JSON records that describe a fighter. Health
 * is not stored as a running number but follows from pkFullHpTime, the moment it will be full, so
 * tests move that time and call for an update. A player's own record and a generated robot go
 * through the same reader, dealWithPkRoleJsonData, which turns either into an opponent. The battle
 * helper supplies a scene and a hero for the tests that need a match result.
 */
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "fighter/VavareraraRodida.h"
#include "battle/GameScene.h"
#include "screens/LoadingView.h"

namespace {

class PkStateTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
        startPlayer();
    }
    void TearDown() override {
        // The player lets go of the scene before the fixture drops its reference to it.
        player()->curGameScene = nullptr;
        scene = nullptr;
        DataTest::TearDown();
    }
    VavareraraRodida* battle(const std::string& levelId) {
        player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(levelId, "");
        scene = eng::RefPtr<GameScene>(new GameScene());
        scene->release();
        hero = VavareraraRodida::createPlayerForData("role_main_0001", 1);
        // A round maximum makes the share of health lost easy to read off in the expected values.
        hero->setMaxHP(1000);
        scene->hero = hero.get();
        player()->curGameScene = scene.get();
        return hero.get();
    }
    std::int64_t now() { return gm()->getCurrentTime(); }
    // Reduces a drop document to its item ids in their listed order, since several tests depend on
    // which item comes first.
    static std::vector<std::string> listed(const Json::Value& drops) {
        std::vector<std::string> ids;
        for (const Json::Value& entry : drops["itemList"])
            ids.push_back(entry["itemId"].asString());
        return ids;
    }
    eng::RefPtr<GameScene> scene;
    eng::RefPtr<VavareraraRodida> hero;
};

TEST_F(PkStateTest, HealthRecoversFromTheFullTime) {
    PlayerInfo* p = player();
    ASSERT_NE(p->mainRole.get(), nullptr);
    // A full time in the past means full health with nothing left to wait for; the remaining
    // seconds stop at 0 and do not become -5.
    p->pkFullHpTime = now() - 5;
    p->updatePkStatusData();
    EXPECT_FLOAT_EQ(p->pkMaxHp, p->mainRole->getMaxHP());
    EXPECT_FLOAT_EQ(p->pkHp, p->pkMaxHp);
    EXPECT_EQ(p->pkRecoverSeconds, 0);
    // Health returns at one point in four seconds, so 40 seconds before the full time 40 / 4 = 10
    // points are lacking.
    p->pkFullHpTime = now() + 40;
    p->updatePkStatusData();
    EXPECT_FLOAT_EQ(p->pkHp, p->pkMaxHp - 10);
    EXPECT_EQ(p->pkRecoverSeconds, 40);
    p->restorePkHp();
    EXPECT_FLOAT_EQ(p->pkHp, p->pkMaxHp);
    EXPECT_EQ(p->pkFullHpTime, now());
    EXPECT_EQ(p->getUUID(), p->uuid);
}

TEST_F(PkStateTest, AMatchResultLowersHealthBySeventyPercentOfTheLoss) {
    VavareraraRodida* fighter = battle("pkLevel_0001");
    // All 1000 points are lost and 70 percent of them carry over: 1000 - 700 = 300. Recovering 700
    // points at four seconds a point takes 2800 seconds.
    fighter->setCurHP(0);
    player()->curBattleLevelInfo->battleResult = 2;
    player()->sendBattleResultIfNeeded();
    EXPECT_FLOAT_EQ(player()->pkMaxHp, 1000);
    EXPECT_FLOAT_EQ(player()->pkHp, 300);
    EXPECT_EQ(player()->pkFullHpTime, now() + 2800);

    // The result is still 2, but a hero at full health has lost nothing, so the full time becomes
    // the present moment.
    fighter->setCurHP(1000);
    player()->sendBattleResultIfNeeded();
    EXPECT_FLOAT_EQ(player()->pkHp, 1000);
    EXPECT_EQ(player()->pkFullHpTime, now());

    battle("mapLevel_0001")->setCurHP(0);
    // 7 is a marker: a result that was wrongly counted would replace it with a time near now.
    player()->pkFullHpTime = 7;
    player()->sendBattleResultIfNeeded();
    EXPECT_EQ(player()->pkFullHpTime, 7) << "only PvP battles count";
}

TEST_F(PkStateTest, AnAnswerStartsThePkBattleAndCostsItsStake) {
    PlayerInfo* p = player();
    eng::Director::getInstance()->runWithScene(eng::Scene::create());
    runFrames(1);
    p->addCoin(800);
    p->sendStartPkRequest("rival-1");
    EXPECT_EQ(p->pkOpponentId, "rival-1");
    EXPECT_NE(LoadingView::getShown(), nullptr) << "waits for an answer that never comes";
    // No reply arrives in the test, so the waiting view has to be closed by hand before the answer
    // is fed in below.
    LoadingView::dismiss();
    EXPECT_EQ(LoadingView::getShown(), nullptr);

    // The player's own record serves as the rival's answer. Starting the match takes 500 coins:
    // 800 - 500 = 300.
    p->receiveResponseOfStartPkRequest(p->sendSelfPkInfo());
    ASSERT_NE(p->curBattleLevelInfo, nullptr);
    EXPECT_EQ(p->curBattleLevelInfo->id, "pkLevel_0001");
    EXPECT_EQ(p->getCoin(), 300);
    // Gives the change of scene time to finish, as the running scene is compared with the battle's
    // parent on the next line.
    runFrames(40);
    EXPECT_EQ(p->curGameScene, eng::Director::getInstance()->getRunningScene()->getChildren().at(0));

    // Without the PvP level nothing happens.
    Json::Value levels = datatest::sampleConfig(5);
    levels.removeMember("pkLevel_0001");
    setConfig(5, levels);
    // The altered table takes effect with a new player, so p has to be fetched again; the old
    // pointer belongs to the player that was replaced.
    makePlayer();
    p = player();
    // 600 would cover the stake of 500, so an unchanged balance shows that the match did not
    // start, not that the coins ran short.
    p->addCoin(600);
    p->receiveResponseOfStartPkRequest("{}");
    EXPECT_EQ(p->getCoin(), 600);
}

TEST_F(PkStateTest, OwnRecordDescribesTheFighterAndIsReadBackAsTheOpponent) {
    PlayerInfo* p = player();
    p->addOneRealGameItemWithItemId("item_skin_0002_1");
    p->skinInfo.bodyId = "2";
    // An arm id without an item behind it yields an empty item id, which must be left out of the
    // drops; the check for "" below rests on this.
    p->skinInfo.armId = "77";  // no such skin item
    p->saveJsonData();
    Json::Value record = datatest::parse(p->sendSelfPkInfo());
    ASSERT_NE(p->usingSkillBookInfo, nullptr);
    const std::string book = p->usingSkillBookInfo->constId;
    EXPECT_EQ(record["usingSkillBookConstId"].asString(), book);
    // The record carries the style in use and no other, in contrast to the save, which holds the
    // whole collection.
    EXPECT_EQ(record["skillBookInfoMap"].getMemberNames(), std::vector<std::string>{book});
    EXPECT_EQ(record["uuid"], savedDocument()["uuid"]);
    EXPECT_TRUE(record.isMember("featureUnlockedCustomDataMap"));
    EXPECT_EQ(record["possibleDropItemsJsonData"]["maxDropNum"].asInt(), 2);
    const std::vector<std::string> drops = listed(record["possibleDropItemsJsonData"]);
    // The style leads the drop list under its game item id, which differs from the book id used
    // elsewhere in the record.
    EXPECT_EQ(drops.front(), p->getGameItemIdWithRealItemId(book));
    EXPECT_NE(std::find(drops.begin(), drops.end(), "item_skin_0002_1"), drops.end());
    EXPECT_EQ(std::find(drops.begin(), drops.end(), ""), drops.end()) << "no empty ids";

    eng::RefPtr<BattleRoleInfo> rival = BattleLevelInfo::dealWithPkRoleJsonData(p->sendSelfPkInfo());
    ASSERT_NE(rival.get(), nullptr);
    EXPECT_EQ(rival->usingSkillBookInfo->constId, book);
    EXPECT_EQ(rival->skin.bodyId, "2");

    EXPECT_EQ(listed(PlayerInfo::getTestEquippedGameItemsJsonData()),
              (std::vector<std::string>{"item_skill_book_ds", "item_dao_0005", "item_skin_0016_1",
                                        "item_skin_0016_2", "item_skin_0016_3"}));
}

TEST_F(PkStateTest, EquipmentWithoutConfiguredSkinItemsListsBookAndWeapon) {
    PlayerInfo* p = player();
    p->skinInfo.bodyId = p->skinInfo.legId = p->skinInfo.armId = "99";
    const std::vector<std::string> drops = listed(p->getCurEquippedGameItemsJsonData());
    const std::string weapon = p->getCurUsingWeaponConstIdWithSkillBookInfo(p->usingSkillBookInfo);
    std::vector<std::string> expected = {p->getGameItemIdWithRealItemId(p->usingSkillBookInfo->constId)};
    // A style may be fought without a weapon, in which case the id is empty and the list ends with
    // the book.
    if (!weapon.empty()) expected.push_back(weapon);
    EXPECT_EQ(drops, expected);
}

TEST_F(PkStateTest, RobotsAreRandomOpponentsWithinTheirBounds) {
    PlayerInfo* p = player();
    // Robots are given books with levels of their own. The level of one table entry is noted first
    // to show at the end that the generator works on a copy of it.
    const int bookLevelBefore = p->getOneSkillBookConstInfoWithConstId(p->wholeBookIdArray.front())->curLevel;
    // The opponents are random, so the bounds are tried on forty of them.
    for (int i = 0; i < 40; ++i) {
        Json::Value robot = p->generateRobotInfo();
        const int level = PlayerInfo::levelForExp(robot["curExp"].asInt64());
        EXPECT_GE(level, 2);
        EXPECT_LE(level, 31);
        const std::string book = robot["usingSkillBookConstId"].asString();
        EXPECT_NE(std::find(p->wholeBookIdArray.begin(), p->wholeBookIdArray.end(), book),
                  p->wholeBookIdArray.end());
        // Integer division raises the book one level for four player levels: level 2 gives 0 / 4 +
        // 1 = 1, and level 31 gives 29 / 4 + 1 = 8.
        EXPECT_EQ(robot["skillBookInfoMap"][book]["curLevel"].asInt(), (level - 2) / 4 + 1);
        float base = 1000;
        // The coins start from six times the reward of the level fit for a player one level lower,
        // or from 1000 if none matches. The factor runs from 0.6 to 1.491, so a base of 1000
        // allows about 600 to 1491, with one coin of slack on both sides for rounding.
        if (BattleLevelInfo* match = p->getOneBattleLevelInfoForMainRoleLevel(level - 1))
            base = 6.0f * static_cast<float>(match->coinReward);
        EXPECT_GE(robot["coin"].asInt(), static_cast<int>(base * 0.6) - 1);
        EXPECT_LE(robot["coin"].asInt(), static_cast<int>(base * 1.491) + 1);
        // Here the first drop is the book id itself, unlike the player's own record, which lists
        // the matching game item.
        EXPECT_EQ(robot["possibleDropItemsJsonData"]["itemList"][0]["itemId"].asString(), book);
        eng::RefPtr<BattleRoleInfo> rival =
            BattleLevelInfo::dealWithPkRoleJsonData(Json::writeString(Json::StreamWriterBuilder(), robot));
        ASSERT_NE(rival.get(), nullptr);
        EXPECT_EQ(rival->level, level);
    }
    EXPECT_EQ(p->getOneSkillBookConstInfoWithConstId(p->wholeBookIdArray.front())->curLevel, bookLevelBefore)
        << "the table of all books keeps its levels";

    p->generateRobotInfoFiles();
    int files = 0;
    // The first test accepts a bare file name that starts with the prefix, the second a path that
    // has it after a slash, so the count works for either form of listing.
    for (const std::string& name : eng::FileUtils::getInstance()->listFiles(writablePath()))
        files += name.rfind("robotPlayer", 0) == 0 || name.find("/robotPlayer") != std::string::npos;
    EXPECT_EQ(files, 200);
    Json::Value last;
    // The numbering starts at 0, so the last of 200 files is number 199 and number 200 must not
    // load.
    EXPECT_TRUE(gm()->loadJsonDataFromFile("robotPlayer199.json", &last));
    EXPECT_FALSE(gm()->loadJsonDataFromFile("robotPlayer200.json", &last));
}

}  // namespace
