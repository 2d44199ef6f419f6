/*
 * Follows a battle scene from construction through its stage hooks, intro, start, pauses and exit
 * to its destruction. The fixture gives the player record a BattleLevelInfo before a scene is
 * made, because the scene reads its settings there and writes the elapsed time and the chosen book
 * back. Tests then let the director bring the scene in and run frames, or call
 * onEnterTransitionDidFinish or skipVSView themselves to reach the fight. The intro and the caches
 * are shared beyond one scene, so tests that depend on them set them up first and take the intro
 * out at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/GameScene.h"
#include "battle/PreBattleIntro.h"
#include "data/BattleLevelInfo.h"
#include "data/LevelInfo.h"
#include "data/PlayerInfo.h"
#include "engine/director/Director.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Canvas.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/PictureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"
#include "engine/ui/LayoutLoader.h"
#include "fighter/GroundInfo.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"
#include "support/GameTestSupport.h"

namespace {

// A stage that records its hooks and gives the scene a content node, as stages do.
class RecordingStage : public GameScene {
  public:
    // The content node has to exist when this hook returns, because initialisation then gives it
    // the camera's zoom as its scale.
    void loadLevelData() override {
        calls.push_back("loadLevelData");
        auto* content = eng::Node::create();
        addChild(content);
        ContentNode = content;
    }
    void loadGameItems() override { calls.push_back("loadGameItems"); }
    // Logs the call instead of spawning, so a test can see that the start of the battle asks for
    // fighters.
    void checkAndSpawnRole(float) override { calls.push_back("checkAndSpawnRole"); }
    std::vector<std::string> calls;
};

class GameSceneLifecycleTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Comes before any use of player(), which returns the record set up by this call.
        gm()->initPlayerInfo(nullptr);
        level = std::make_unique<BattleLevelInfo>();
        level->bossId = "role_boss_0001";
        level->mainRoleUseSkillBookId = "book_x";
        level->mainRoleUseSkillBookLevel = 7;
        player()->curBattleLevelInfo = level.get();
    }
    // The order matters: the scene's destructor still uses the player record, and the record's
    // pointer to the level must be cleared before the level is freed. The record itself may
    // already be gone, hence the check.
    void TearDown() override {
        scene = nullptr;
        if (player()) player()->curBattleLevelInfo = nullptr;
        level = nullptr;
        GameTest::TearDown();
    }
    GM::GameManager* gm() { return GM::GameManager::sharedManager(); }
    PlayerInfo* player() { return gm()->m_pPlayerInfo; }
    std::uint64_t battlesCounted() {
        // A record that has not counted a battle yet has no number here and reads as 0.
        const Json::Value& counter = player()->getRecordData()["RD15"];
        return counter.isUInt64() ? counter.asUInt64() : 0;
    }
    RecordingStage* makeScene(Json::Value config = Json::Value()) {
        // The new scene is constructed before the assignment lets go of the previous one, so for a
        // moment both exist. A previous scene that also hangs in a stage lives on until the stage
        // goes.
        scene = eng::RefPtr<RecordingStage>(new RecordingStage());
        scene->release();
        EXPECT_TRUE(scene->initWithConfig(config));
        return scene.get();
    }

    // Owned here; the player record just points to it, so it has to outlive every scene of the
    // test.
    std::unique_ptr<BattleLevelInfo> level;
    eng::RefPtr<RecordingStage> scene;
};

TEST_F(GameSceneLifecycleTest, ConstructionPreparesTheBattleAndCountsEveryStart) {
    // These four values are wrong on purpose. They live outside the scene, so an earlier battle
    // could leave them behind, and construction has to put them right.
    player()->isBattleInputBlocked = true;
    player()->isTouchReleased = false;
    GM::RolesPosY = 1;
    GM::defaultGroundY = 2;
    // The count is compared with its value before the first scene, so a number already in the
    // record does no harm.
    const std::uint64_t before = battlesCounted();

    RecordingStage* first = makeScene();
    EXPECT_EQ(player()->curGameScene, first);
    EXPECT_FALSE(player()->isBattleInputBlocked);
    EXPECT_TRUE(player()->isTouchReleased);
    EXPECT_FLOAT_EQ(GM::RolesPosY, 225);
    EXPECT_FLOAT_EQ(GM::defaultGroundY, 115);
    EXPECT_EQ(first->getBossId(), "role_boss_0001");
    EXPECT_FLOAT_EQ(first->itemUseChance, 100);
    EXPECT_FLOAT_EQ(first->baseTimeScale, 1);
    EXPECT_DOUBLE_EQ(eng::Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(battlesCounted(), before + 1);

    // A restart of the same level is a new battle.
    makeScene();
    EXPECT_EQ(battlesCounted(), before + 2);
    // The counter must stay a whole number in the record, since battlesCounted would read another
    // type as 0.
    EXPECT_TRUE(player()->getRecordData()["RD15"].isIntegral());
}

TEST_F(GameSceneLifecycleTest, InitialisationResetsTheBattleAndRunsTheStageHooksInOrder) {
    // Time left over from an earlier fight on the same level, which initialisation has to clear.
    level->elapsedBattleTime = 42;
    Json::Value config;
    config["task"] = true;
    RecordingStage* s = makeScene(config);

    EXPECT_EQ(s->calls, (std::vector<std::string>{"loadLevelData", "loadGameItems"}));
    EXPECT_TRUE(s->configDoc["task"].asBool());
    EXPECT_FLOAT_EQ(level->elapsedBattleTime, 0);
    EXPECT_EQ(s->killedEnemyCount, 0);
    // No real second is -1, so the first running step sees a change and draws second 0.
    EXPECT_EQ(s->shownBattleSecond, -1);
    EXPECT_FLOAT_EQ(s->slowMotionRate, -1);
    EXPECT_EQ(s->cameraCenterType, CameraCenterHeroAndAim);
    EXPECT_FLOAT_EQ(s->cameraSpeed, 10);
    ASSERT_NE(s->ContentNode, nullptr);
    // Shows that the scale is applied after loadLevelData, as the node does not exist before that
    // hook.
    EXPECT_FLOAT_EQ(s->ContentNode->getScale(), s->cameraZoom);

    // The config names no ground, yet one floor is there, at the default ground line of 115.
    GroundInfo* floor = s->getGroundInfo("floor1");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->groundId, "floor1");
    EXPECT_FLOAT_EQ(floor->getGroundLine(), 115);
    EXPECT_EQ(s->groundInfoMap.size(), 1u);
    // An unknown id is answered with null, so callers have to check the result.
    EXPECT_EQ(s->getGroundInfo("floor2"), nullptr);
    EXPECT_FALSE(s->battleStarted);
}

TEST_F(GameSceneLifecycleTest, TheBattleStartsAfterTheTransitionInEveryMode) {
    for (const char* mode : {"", "duel", "groupFight", "practice", "normal"}) {
        SCOPED_TRACE(mode);
        level->battleMode = mode;
        // The flag belongs to the manager and outlives a scene. Without this reset the pass after
        // "practice" would begin with the computer fighters still paused.
        gm()->m_bRoleAIPaused = false;
        RecordingStage* s = makeScene();
        // Called by hand in place of the director. With no intro installed the battle starts
        // within this call.
        s->onEnterTransitionDidFinish();
        EXPECT_TRUE(s->battleStarted);
        // The start itself makes a spawn check, before any frame step has run.
        EXPECT_EQ(s->calls.back(), "checkAndSpawnRole");
        EXPECT_TRUE(s->frameStepScheduled);
        // Only a practice battle keeps the computer fighters passive.
        EXPECT_EQ(gm()->m_bRoleAIPaused, std::string(mode) == "practice");
    }
}

TEST_F(GameSceneLifecycleTest, TheStagePictureIsDrawnAtTheStartButEncodedAndWrittenOffTheLoop) {
    auto* record = new LevelInfo();  // the player record owns it
    record->recordFileName = "stageRecord";
    player()->levelInfoMap["level_x"] = record;
    player()->curLevelInfo = record;
    eng::Director* director = eng::Director::getInstance();
    // A small frame keeps the picture small, and its 64 by 36 is what the written file is measured
    // against at the end.
    director->setFrameSize(eng::Size(64, 36));
    director->setDesignResolutionSize(64, 36, eng::ResolutionPolicy::SHOW_ALL);
    eng::FileWriteQueue& writes = eng::FileWriteQueue::shared();
    writes.setMode(eng::FileWriteQueue::Mode::Manual);  // the worker's turn comes when the test says

    eng::Scene* stage = eng::Scene::create();
    stage->addChild(makeScene());
    director->runWithScene(stage);  // the battle starts as the stage comes in
    // One frame is enough to bring the stage in and start the battle.
    runFrames(1);
    ASSERT_TRUE(scene->battleStarted);
    const std::string picture = writablePath() + "stageRecord.png";
    EXPECT_EQ(writes.queuedCount(), 1u) << "the drawn picture is handed to the file-write queue";
    EXPECT_FALSE(std::filesystem::exists(picture)) << "nothing is encoded or written on the game loop";

    // Runs the one waiting job here and now, and only this encodes and writes the file.
    EXPECT_TRUE(writes.runOne());
    // Manual mode would stay on in the shared queue and hold back later writes.
    writes.setMode(eng::FileWriteQueue::Mode::Immediate);
    const auto size = eng::readImageSize(eng::FileUtils::getInstance()->getDataFromFile(picture));
    // Fatal when there is no readable picture, because the size is used right below.
    ASSERT_TRUE(size.has_value()) << "a PNG of the stage as it was at the start";
    EXPECT_EQ(size->width, 64);
    EXPECT_EQ(size->height, 36);
}

TEST_F(GameSceneLifecycleTest, TheDisplayLayoutsAreReadWhileTheIntroPlaysNotWhenTheFightBegins) {
    const std::string layout = R"({"root": {"type": "Node", "name": "root", "size": [100, 100]}})";
    writeResource(GameScene::kBattleDisplayLayout, layout);
    writeResource(GameScene::kDebugPanelLayout, layout);
    writeResource(GameScene::kPracticeListLayout, layout);
    struct Case {
        // A normal battle needs the battle display and the debug panel, which makes 2. Practice
        // adds its list, which makes 3.
        const char* mode;
        std::size_t parsedByTheIntro;
    } cases[] = {{"normal", 2}, {"practice", 3}};
    // This intro never calls its completion, so the scene waits in it until skipVSView ends it.
    PreBattleIntro::install([](eng::Node*, eng::Sprite*, const PreBattleIntro::Completion&) {});  // plays on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        level->battleMode = c.mode;
        // The cache outlives a scene. Without the purge the second pass would find the layouts of
        // the first already counted.
        eng::ui::LayoutLoader::purgeCache();
        RecordingStage* s = makeScene();
        eng::Scene* stage = eng::Scene::create();
        stage->addChild(s);
        eng::Director::getInstance()->replaceScene(stage);
        runFrames(1);  // the stage comes in and its intro begins
        // After a single frame some layouts must still be missing, which shows that the reading is
        // spread out.
        EXPECT_LT(eng::ui::LayoutLoader::getCachedLayoutCount(), c.parsedByTheIntro) << "one a frame";
        // Five frames have run by now, enough for three layouts at one a frame.
        runFrames(4);
        EXPECT_FALSE(s->battleStarted);
        EXPECT_EQ(eng::ui::LayoutLoader::getCachedLayoutCount(), c.parsedByTheIntro);
        // Ends the intro and starts the fight in this same call. An unchanged count afterwards
        // means that no further layout had to be parsed for it.
        s->skipVSView();
        EXPECT_TRUE(s->battleStarted);
        EXPECT_EQ(eng::ui::LayoutLoader::getCachedLayoutCount(), c.parsedByTheIntro)
            << "the fight's start finds them all parsed";
    }
    // The handler is shared, so it is taken out again or later battles would wait for an intro
    // that never ends.
    PreBattleIntro::install(nullptr);
}

// The frame that starts the fight takes the display built while the intro played, finds its
// fonts read and the pictures the stage picture draws of it decoded.
TEST_F(GameSceneLifecycleTest, TheIntroPreparesTheBattleDisplayItsFontsAndTheirPictures) {
    const std::string layout = R"({"root": {"type": "Node", "name": "root", "size": [100, 100]}})";
    writeResource(GameScene::kBattleDisplayLayout, layout);
    writeResource(GameScene::kDebugPanelLayout, layout);
    // The smallest font that still needs a picture: one page, hand.png, whose size of 8 by 8
    // matches the canvas below.
    writeResource(GameScene::kRoundLabelFont,
                  "common lineHeight=20 base=16 scaleW=8 scaleH=8 pages=1\npage id=0 file=\"hand.png\"\n");
    auto canvas = eng::Canvas::create(8, 8);
    canvas->fill(eng::Color4B(200, 10, 10, 255));
    // A real PNG is needed, since the test asks for the decoded picture and not just for the file.
    const auto png = canvas->encodePng();
    // A font names its page relative to its own folder, so the picture is written beside the font
    // file.
    const std::string page = std::filesystem::path(GameScene::kRoundLabelFont).parent_path() / "hand.png";
    writeResource(page, std::string(png.begin(), png.end()));
    // With both caches empty, whatever is found in them later was put there while the intro
    // played.
    eng::BMFontConfiguration::purgeCache();
    eng::PictureCache::getInstance()->clear();
    PreBattleIntro::install([](eng::Node*, eng::Sprite*, const PreBattleIntro::Completion&) {});  // plays on
    RecordingStage* s = makeScene();
    eng::Scene* stage = eng::Scene::create();
    stage->addChild(s);
    eng::Director::getInstance()->replaceScene(stage);
    runFrames(6);
    ASSERT_FALSE(s->battleStarted);
    // Borrowed from the scene and kept to show below that the fight uses this same node and does
    // not build a second one.
    eng::Node* prepared = s->preparedBattleDisplay.get();
    ASSERT_NE(prepared, nullptr);
    EXPECT_EQ(prepared->getParent(), nullptr) << "not shown before the fight";
    const auto fonts = eng::BMFontConfiguration::loadedFiles();
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), GameScene::kRoundLabelFont), fonts.end());
    // Decoding may still be running in the background, so the look into the cache waits for it.
    eng::PictureCache::getInstance()->waitForPrefetch();
    const std::string pagePath = eng::FileUtils::getInstance()->fullPathForFilename(page);
    EXPECT_NE(eng::PictureCache::getInstance()->findDecoded(pagePath), nullptr);
    s->skipVSView();
    // The prepared node becomes a child of the scene and the holder is emptied, so the display has
    // moved and is not kept twice.
    EXPECT_EQ(s->battleUIRoot, prepared);
    EXPECT_EQ(prepared->getParent(), s);
    EXPECT_EQ(s->preparedBattleDisplay, nullptr);
    PreBattleIntro::install(nullptr);
}

// Checks when the start of a fight replaces the level's book. Without a tutorial, or in the fifth
// pack, "book_x" at level 7 stays; in the first pack the fight uses "whole_book_0001" at level 1.
TEST_F(GameSceneLifecycleTest, AnUnfinishedTutorialFightsWithTheFirstStyle) {
    struct Case {
        const char* tutorialId;
        const char* pack;
        const char* book;
        int bookLevel;
    } cases[] = {{"", "", "book_x", 7},
                 {"step_1", "tutorialPack1", "whole_book_0001", 1},
                 {"step_1", "tutorialPack5", "book_x", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        // The scene writes its choice into the shared level, so each pass has to put the original
        // book and level back.
        level->mainRoleUseSkillBookId = "book_x";
        level->mainRoleUseSkillBookLevel = 7;
        player()->curTutorialId = c.tutorialId;
        player()->curTutorialPackId = c.pack;
        makeScene()->skipVSView();
        EXPECT_EQ(level->mainRoleUseSkillBookId, c.book);
        EXPECT_EQ(level->mainRoleUseSkillBookLevel, c.bookLevel);
    }
}

TEST_F(GameSceneLifecycleTest, PausingTwiceAndResumingOnceLeavesTheBattleRunning) {
    RecordingStage* s = makeScene();
    s->skipVSView();

    // The first argument tells whether the frame step stays scheduled, the second whether items go
    // on updating during the pause.
    s->pauseScene(false, true);
    EXPECT_TRUE(s->isPaused);
    EXPECT_TRUE(s->updateItemsWhilePaused);
    EXPECT_FALSE(s->frameStepScheduled);

    // Already paused: only the items flag follows.
    s->pauseScene(true, false);
    EXPECT_FALSE(s->updateItemsWhilePaused);
    EXPECT_FALSE(s->frameStepScheduled);

    s->resumeScene(false);
    EXPECT_FALSE(s->isPaused);
    EXPECT_TRUE(s->frameStepScheduled);
    s->resumeScene(false);  // not paused: nothing
    EXPECT_FALSE(s->isPaused);

    // A pause that keeps the frame step is resumed without scheduling it again.
    s->pauseScene(true, false);
    EXPECT_TRUE(s->frameStepScheduled);
    // Takes the same value as its pause. The step was never taken off the schedule, so it must
    // simply still be there.
    s->resumeScene(true);
    EXPECT_TRUE(s->frameStepScheduled);
}

TEST_F(GameSceneLifecycleTest, DestructionSavesTheRecordAndForgetsTheScene) {
    const std::string saveFile = writablePath() + PlayerInfo::kSaveFileName;
    // Any older save is deleted, so a file found at the end was written during this test.
    std::remove(saveFile.c_str());
    RecordingStage* s = makeScene();
    s->update(1.0f / 60);
    EXPECT_EQ(GameScene::getCurrent(), s);
    // Left slow on purpose: the scheduler belongs to the director and would carry the 0.3 into the
    // next scene if destruction did not set it back to 1.
    eng::Director::getInstance()->getScheduler()->setTimeScale(0.3f);

    // This is the only reference to the scene, so the destructor runs right here and s must not be
    // used afterwards.
    scene = nullptr;  // never started
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
    EXPECT_EQ(player()->curGameScene, nullptr);
    EXPECT_FLOAT_EQ(eng::Director::getInstance()->getScheduler()->getTimeScale(), 1);
    EXPECT_FALSE(readFile(saveFile).empty());
}

TEST_F(GameSceneLifecycleTest, LeavingRaisesTheLeavingFlag) {
    RecordingStage* s = makeScene();
    // The player record reaches the scene through curGameScene, which construction has set.
    player()->prepareToExitCurGameScene();
    EXPECT_TRUE(s->m_bLeavingBattle);

    RecordingStage* other = makeScene();
    other->exitToMainScene();
    EXPECT_TRUE(other->m_bLeavingBattle);
}

TEST_F(GameSceneLifecycleTest, SimpleDelegateAnswers) {
    RecordingStage* s = makeScene();
    s->hasKilledOneEnemy();
    s->hasKilledOneEnemy();
    EXPECT_EQ(s->killedEnemyCount, 2);

    // Changing what the camera centres on also puts its speed back to the starting 10, whatever it
    // was before.
    s->cameraSpeed = 3;
    s->setCameraCenterType(CameraCenterTarget);
    EXPECT_EQ(s->cameraCenterType, CameraCenterTarget);
    EXPECT_FLOAT_EQ(s->cameraSpeed, 10);

    s->hitStopCounter = 4;
    // A null attacker is accepted, since the call resets the hit stop for the whole scene.
    s->onPlayerAttackBegin(nullptr);
    EXPECT_EQ(s->hitStopCounter, 0);

    // With no pillars, items or fellows the queries answer with null, "not found" and an empty
    // list, so callers need no separate check for an empty stage.
    EXPECT_EQ(s->getNearestPillar(), nullptr);
    EXPECT_FALSE(s->getUsableItemInfoForSkill(nullptr, nullptr).found);
    EXPECT_TRUE(s->getFellowsArrayForMainRole().empty());
}

TEST_F(GameSceneLifecycleTest, ASlowMotionsEndCallbackRunsOnceWhenReplacedOrStopped) {
    RecordingStage* s = makeScene();
    int first = 0;
    int second = 0;
    s->beginSlowMotion(true, 1, 0.1f, 0.3f, 1, 1, [&] { ++first; });
    EXPECT_TRUE(s->getSlowMotion());
    // Starting a second slow motion ends the first, so the first callback runs within this call
    // while the second is still waiting.
    s->beginSlowMotion(true, 1, 0.1f, 0.3f, 1, 1, [&] { ++second; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // Both calls can end a slow motion. Together they run the second callback just once, because
    // the later one finds nothing left to end.
    s->playerComboAtkStepFinished(nullptr);
    s->stopSlowMotion();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(s->getSlowMotion());
}

}  // namespace
