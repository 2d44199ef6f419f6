// A whole battle won by touches alone: the hero under manual control, two soldiers that
// fight back, a fixed script of presses and taps through the engine's touch dispatch at
// 1/60 s frames, a seeded random source, and the battle's own result check.
#include <gtest/gtest.h>

#include "battle/GameScene.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "fighter/FighterMotionSupport.h"
#include "gm/GameTypes.h"

namespace {

// The soldiers are the ones the test places; the result is the battle's own.
class PlacedEnemiesScene : public GameScene {
  public:
    void checkAndSpawnRole(float) override {}
    // The test starts the battle once its fighters stand.
    void onEnterTransitionDidFinish() override { eng::Layer::onEnterTransitionDidFinish(); }
};

class TouchWholeLevelTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        GM::AtkMode = GM::HandleModeManual;
        eng::seedRandom(20261227);
        const char* strike = R"("type": 1, "range": 160, "castTime": 0.8, "atkStartTime": 0.3,
            "atkStartInfoArray": [{"range": 160, "castTime": 0.3}], "atkInfoArray": [{"range": 160, "castTime": 0.5}],
            "eventArrayInfo": [{"name": "atkStart", "atkSkels": ["righthand"], "checkRadius": 400, "damage": 1},
                               {"name": "atkEnd"}])";
        setUpWorld(parseJson(std::string(R"({
            "skill_punch": {"opReqType": 0, "opGridPosArray": ["2", "1"], )") +
                             strike + R"(},
            "skill_kick": {"opReqType": 1, "opGridPosArray": ["1", "2"], )" +
                             strike + R"(},
            "skill_0030": {"type": 7, "castTime": 1, "subTypeArray": ["readySkill"],
                           "eventArrayInfo": [{"name": "canSkipAnim"}]},
            "skill_ouch": {"type": 3, "castTime": 0.4, "getHitPartArray": ["1", "2", "3", "4", "5"]},
            "skill_run": {"type": 0, "subTypeArray": ["run"]},
            "skill_walk": {"type": 0, "subTypeArray": ["walk"]},
            "skill_back": {"type": 0, "subTypeArray": ["moveBack", "waitMoveBack"]},
            "skill_wait": {"type": 0, "subTypeArray": ["waitMove"]}
        })"),
                   {{"skill_punch", {0.8f, {0.3f, 0.5f}}},
                    {"skill_kick", {0.8f, {0.3f, 0.5f}}},
                    {"skill_0030", {1, {0.5f}}},
                    {"skill_ouch", {0.4f, {}}},
                    {"skill_run", {0.5f, {}}},
                    {"skill_walk", {0.5f, {}}},
                    {"skill_back", {0.5f, {}}},
                    {"skill_wait", {0.5f, {}}}});
        eng::FileUtils::getInstance()->addSearchPath(INKFIST_RES_DIR);
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(2048, 1152));
        director->setDesignResolutionSize(2048, 1152, eng::ResolutionPolicy::SHOW_ALL);

        root = eng::Scene::create();
        scene = new PlacedEnemiesScene();
        Json::Value config;
        ASSERT_TRUE(scene->initWithConfig(config));
        root->addChild(scene);
        scene->release();
        director->runWithScene(root);
        runFrames(1);

        auto* book = new SkillBookInfo("book_fist");
        book->learningStatus = LearningStatusLearned;
        for (SkillInfo* skill : book->allSkills)
            skill->learningStatus = LearningStatusLearned;
        player()->skillBookInfoMap["book_fist"] = book;
        hero = VavareraraRodida::createMainRole(scene, "book_fist", "role_main_0001");
        ASSERT_NE(hero, nullptr);
        scene->addOnePlayer(hero, eng::Vec2(900, 225), true);
        scene->mainRolePlayer = scene->Player = hero;
        for (float x : {1040.0f, 1100.0f}) {
            VavareraraRodida* soldier = VavareraraRodida::createRoleWithConfig(
                scene, true, "book_fist", "role_soldier", 1, TeamIdEnemy, false, false);
            ASSERT_NE(soldier, nullptr);
            soldier->setMaxHP(6);
            soldier->setCurHP(6);
            scene->addOnePlayer(soldier, eng::Vec2(x, 225), false);
        }
        scene->skipVSView();
        // The battle start deals the level's counts; these two soldiers are all there is.
        level.enemiesOnFieldNum = 2;
        level.enemiesToAddNum = 0;
    }
    void TearDown() override {
        eng::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        FighterMotionTest::TearDown();
    }

    eng::EventDispatcher* touches() { return eng::Director::getInstance()->getEventDispatcher(); }

    eng::Scene* root = nullptr;
    PlacedEnemiesScene* scene = nullptr;
    VavareraraRodida* hero = nullptr;
};

TEST_F(TouchWholeLevelTest, TheHeroWinsTheBattleByTouchesAlone) {
    // The script, fixed beforehand: a long press ahead of the hero (a step forward), then a
    // few taps on the punch's cell of the tap grid, over and over. (The test skeleton's walk
    // has no root motion, so the soldiers stand within reach from the start.)
    const eng::Vec2 ahead(1950, 700);
    const eng::Vec2 punchCell(scene->winSize.width - 25 - 1.5f * 148, 80 + 0.5f * 148);
    int id = 0;
    int rounds = 0;
    for (; rounds < 120 && level.battleResult == 0; ++rounds) {
        touches()->dispatchTouchBegan(++id, ahead);
        runFrames(20);
        touches()->dispatchTouchEnded(id, ahead);
        for (int i = 0; i < 4 && level.battleResult == 0; ++i) {
            touches()->dispatchTouchBegan(++id, punchCell);
            runFrames(1);
            touches()->dispatchTouchEnded(id, punchCell);
            runFrames(30);
        }
    }
    EXPECT_EQ(level.battleResult, 1) << "after " << rounds << " rounds, hero hp " << hero->curHP;
    EXPECT_GE(rounds, 1) << "the battle was fought, not won at its start";
    EXPECT_FALSE(hero->getDead());
    for (VavareraraRodida* fighter : scene->PlayersArray)
        EXPECT_TRUE(fighter == hero || fighter->getDead() || fighter->getToBeDead())
            << fighter->roleInstanceName;
    EXPECT_TRUE(scene->battleOver);
    ASSERT_NE(scene->clickSkillOpGrid, nullptr) << "the taps were read on the display's own tap grid";
}

}  // namespace
