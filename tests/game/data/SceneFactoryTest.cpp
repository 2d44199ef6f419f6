/*
 * Checks how the player turns a battle level into a stage scene and what that leaves behind on the
 * player. A test puts a scene id into one reused level record, asks the player for the scene, and
 * reads the stage's class from the scene's first child. Asking for a scene is not a pure query: it
 * also picks the current scene record, sets the current stage and counts a started battle, so the
 * order of calls within a test matters. The last test follows the same current records into the
 * paths of recorded videos and pictures.
 */
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <typeinfo>

#include "DataTestSupport.h"
#include "battle/GameScene.h"
#include "data/StageSceneHooks.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace {

class SceneFactoryTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
        makePlayer();
    }
    // The stage scene of a level on the given stage, kept alive by the test.
    eng::RefPtr<eng::Scene> sceneFor(const std::string& sceneId) {
        // The player gets a pointer to this member, which lives as long as the test does, and each
        // call overwrites the id of the call before.
        level.sceneId = sceneId;
        return eng::RefPtr<eng::Scene>(player()->getSceneWithBattleLevelInfo(&level));
    }
    std::string stageOf(eng::Scene* scene) {
        if (!scene || scene->getChildren().empty()) return "(empty)";
        eng::Node* stage = scene->getChildren().at(0);
        int status = 0;
        // Given no buffer, __cxa_demangle allocates one with malloc, so the text is copied into a
        // string before free. The cases expect bare class names; a stage class inside a namespace
        // would come back with its prefix.
        char* name = abi::__cxa_demangle(typeid(*stage).name(), nullptr, nullptr, &status);
        const std::string text = status == 0 && name ? name : "(unknown)";
        std::free(name);
        return text;
    }
    BattleLevelInfo level;
};

TEST_F(SceneFactoryTest, EachSceneIdGetsItsStageAndSceneRecord) {
    struct Case {
        const char* sceneId;
        const char* stage;
        const char* record;
    } cases[] = {{"street", "StreetGameScene", "level_0001"},
                 {"warehouse", "WarehouseGameScene", "level_0002"},
                 {"bambooForest", "BambooforestGameScene", "level_0003"},
                 {"teahouse", "TeahouseGameScene", "level_0004"},
                 {"peak", "PeakGameScene", "level_0005"},
                 {"peachGarden", "PeachGardenGameScene", "level_0006"},
                 {"palace", "PalaceGameScene", "level_0007"},
                 {"arena", "ArenaGameScene", "level_0008"},
                 {"desert", "DesertGameScene", "level_0009"},
                 {"drawbridge", "DrawbridgeGameScene", "level_0010"},
                 {"Street", "CommonGameScene", "level_0003"},
                 {"", "CommonGameScene", "level_0003"}};
    // The last two rows show the fallback: ids match by exact case, so "Street" gets the common
    // stage just as the empty id does, with the record level_0003 that bambooForest also uses.
    for (const Case& c : cases) {
        eng::RefPtr<eng::Scene> scene = sceneFor(c.sceneId);
        ASSERT_NE(scene.get(), nullptr) << c.sceneId;
        EXPECT_EQ(stageOf(scene.get()), c.stage) << c.sceneId;
        ASSERT_NE(player()->curLevelInfo, nullptr) << c.sceneId;
        EXPECT_EQ(player()->curLevelInfo->constId, c.record) << c.sceneId;
    }
}

TEST_F(SceneFactoryTest, TheStageRegistersItselfAndCountsAStartedBattle) {
    // Compared as a difference, so the count the player starts with does not matter.
    const auto startedBefore = player()->getRecordData()["RD15"].asUInt64();
    {
        eng::RefPtr<eng::Scene> scene = sceneFor("desert");
        ASSERT_NE(player()->curGameScene, nullptr);
        EXPECT_EQ(player()->curGameScene, scene->getChildren().at(0));
        EXPECT_EQ(player()->getRecordData()["RD15"].asUInt64(), startedBefore + 1);
        player()->prepareToExitCurGameScene();
        EXPECT_TRUE(player()->curGameScene->m_bLeavingBattle);
        // The returned pointer is a temporary that goes at the end of this statement, so the
        // checks below look at what stays on the player.
        sceneFor("arena");
        EXPECT_EQ(player()->curLevelInfo->constId, "level_0008");
        EXPECT_EQ(player()->getRecordData()["RD15"].asUInt64(), startedBefore + 2);
    }
    runFrames(1);  // the end-of-frame release
    EXPECT_EQ(player()->curGameScene, nullptr) << "a stage that goes leaves no dangling scene";
    player()->prepareToExitCurGameScene();  // no battle: nothing happens

    // A null level makes the player use its current battle level, which has to be set first.
    player()->curBattleLevelInfo = player()->getOneBattleLevelInfo("mapLevel_0001");
    eng::RefPtr<eng::Scene> current(player()->getSceneWithBattleLevelInfo(nullptr));
    EXPECT_EQ(player()->curLevelInfo->constId, "level_0001") << "the current level's stage";
}

TEST_F(SceneFactoryTest, WithoutTheBattleLayersStagesNoSceneIsMadeAndTheLogSaysSo) {
    setStageSceneHooks({});
    EXPECT_EQ(sceneFor("street").get(), nullptr);
    EXPECT_TRUE(loggedLineContaining("no stage maker"));
    EXPECT_EQ(player()->curLevelInfo->constId, "level_0001") << "the scene record is chosen all the same";
    player()->prepareToExitCurGameScene();
}

TEST_F(SceneFactoryTest, AStageWhoseSceneRecordIsMissingSaysSo) {
    auto& records = player()->levelInfoMap;
    ASSERT_TRUE(records.count("level_0002"));
    // The map holds plain pointers: erasing alone would not free the record, and deleting alone
    // would leave a dangling entry.
    delete records["level_0002"];
    records.erase("level_0002");
    const eng::RefPtr<eng::Scene> scene = sceneFor("warehouse");
    EXPECT_EQ(player()->curLevelInfo, nullptr);
    EXPECT_TRUE(loggedLineContaining("scene record level_0002 is missing"));
    player()->prepareToExitCurGameScene();
}

TEST_F(SceneFactoryTest, RecordedFilesOfTheStage) {
    PlayerInfo* p = player();
    const std::string writable = writablePath();
    // With no current record the query is not read-only: it also makes level_0001 current.
    p->curLevelInfo = nullptr;
    EXPECT_EQ(p->getSelectedLevelRecordFilePath(true, true, false), "res/levelOneDemoVideo.mp4")
        << "no record: the first stage, with its demo video";
    EXPECT_EQ(p->curLevelInfo->constId, "level_0001");
    // Once the file exists in the writable folder, it wins over the bundled demo video.
    writeWritableFile("level_0001_record.mp4", "video");
    EXPECT_EQ(p->getSelectedLevelRecordFilePath(true, true, false), writable + "level_0001_record.mp4");

    p->curLevelInfo = p->levelInfoMap["level_0005"];
    EXPECT_EQ(p->getSelectedLevelRecordFilePath(true, true, false), "");
    // With the second flag false the bare file name comes back, though no such file has been
    // written yet.
    EXPECT_EQ(p->getSelectedLevelRecordFilePath(false, false, false), "level_0005_record.png");
    EXPECT_EQ(p->getSelectedLevelRecordFilePath(false, true, false), "res/level_0005_record_preview.png");
    writeWritableFile("level_0005_record.png", "picture");
    EXPECT_EQ(p->getSelectedLevelRecordFilePath(false, true, false), writable + "level_0005_record.png");

    p->curBattleLevelInfo = p->getOneBattleLevelInfo("mapLevel_0006");
    ASSERT_TRUE(p->curBattleLevelInfo->isSpecial);
    // The third flag selects the special battle's files by full path; without it the answer still
    // comes from level_0005, which stayed current.
    EXPECT_EQ(p->getSelectedLevelRecordFilePath(true, false, true), writable + "specialBattle.mp4");
    EXPECT_EQ(p->getSelectedLevelRecordFilePath(false, false, true), writable + "specialBattle.png");
    EXPECT_EQ(p->getSelectedLevelRecordFilePath(false, false, false), "level_0005_record.png");
}

}  // namespace
