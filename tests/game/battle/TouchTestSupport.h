// A running battle for the touch-control and button tests: the real display over a fighter
// world whose book has tap skills, slide skills and the move skills, the hero under manual
// control facing one enemy, and fingers sent through the engine's touch dispatch with the
// director's fixed frames.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "battle/GameScene.h"
#include "battle/hud/SkillOpGridPanel.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "fighter/FighterMotionSupport.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"

namespace touchtest {

// Spawning and the result are other tests' business: this battle only has the fighters
// the test places.
class TouchScene : public GameScene {
  public:
    void checkAndSpawnRole(float) override {}
    void checkBattleResultForNormalMode(float) override {}
    // The test starts the battle once its fighters stand.
    void onEnterTransitionDidFinish() override { eng::Layer::onEnterTransitionDidFinish(); }
    // Seconds until a thrown weapon reaches the fighter; 0: none on its way.
    float checkIfThereIsThrowingWeaponThreat(VavareraraRodida*, float) override { return threatTime; }
    float threatTime = 0;
};

class TouchBattleTest : public fightertest::FighterMotionTest {
  protected:
    static constexpr float kGroundY = 225;

    void SetUp() override {
        FighterMotionTest::SetUp();
        GM::AtkMode = GM::HandleModeManual;
        setUpWorld(parseJson(R"({
            "skill_ready": {"type": 0, "subTypeArray": ["readySkill"], "eventArrayInfo": [{"name": "canSkipAnim"}]},
            "skill_tap_a": {"type": 1, "range": 150, "opReqType": 0, "opGridPosArray": ["2", "1"]},
            "skill_tap_b": {"type": 1, "range": 150, "opReqType": 0, "opGridPosArray": ["3", "1"]},
            "skill_tap_c": {"type": 1, "range": 150, "opReqType": 0, "opGridPosArray": ["2", "2"]},
            "skill_slide_near": {"type": 1, "range": 150, "opReqType": 1, "opGridPosArray": ["1", "1"]},
            "skill_slide_far": {"type": 1, "range": 150, "opReqType": 1, "opGridPosArray": ["3", "1"]},
            "skill_crouch": {"type": 0, "subTypeArray": ["crouch"]},
            "skill_jump": {"type": 0, "subTypeArray": ["jump"]},
            "skill_flip": {"type": 0, "subTypeArray": ["backFlip"]},
            "skill_flip2": {"type": 0, "subTypeArray": ["backFlipTwice"]},
            "skill_walk": {"type": 0, "subTypeArray": ["walk"]},
            "skill_back": {"type": 0, "subTypeArray": ["moveBack"]},
            "skill_run": {"type": 0, "subTypeArray": ["run"]},
            "skill_duck": {"type": 2, "subTypeArray": ["dodgeThrowingWeapon"], "conterskillCastOperation": 2},
            "skill_parry": {"type": 4, "counteredSkillTagsArray": ["punch"]}
        })"),
                   {{"skill_ready", {1, {0.01f}}},
                    {"skill_tap_a", {0.5f, {}}},
                    {"skill_tap_b", {0.5f, {}}},
                    {"skill_tap_c", {0.5f, {}}},
                    {"skill_slide_near", {0.5f, {}}},
                    {"skill_slide_far", {0.5f, {}}},
                    {"skill_crouch", {0.4f, {}}},
                    {"skill_jump", {0.4f, {}}},
                    {"skill_flip", {0.4f, {}}},
                    {"skill_flip2", {0.4f, {}}},
                    {"skill_walk", {1, {}}},
                    {"skill_back", {1, {}}},
                    {"skill_run", {1, {}}},
                    {"skill_duck", {0.5f, {}}},
                    {"skill_parry", {0.5f, {}}}});
        eng::FileUtils::getInstance()->addSearchPath(INKFIST_RES_DIR);
        level.enemiesOnFieldNum = 1;

        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(2048, 1152));
        director->setDesignResolutionSize(2048, 1152, eng::ResolutionPolicy::SHOW_ALL);
        root = eng::Scene::create();
        scene = new TouchScene();
        Json::Value config;
        ASSERT_TRUE(scene->initWithConfig(config));
        root->addChild(scene);
        scene->release();
        eng::Director::getInstance()->runWithScene(root);
        runFrames(1);

        auto* book = new SkillBookInfo("book_fist");
        book->learningStatus = LearningStatusLearned;
        for (SkillInfo* skill : book->allSkills)
            skill->learningStatus = LearningStatusLearned;
        player()->skillBookInfoMap["book_fist"] = book;
        hero = VavareraraRodida::createMainRole(scene, "book_fist", "role_main_0001");
        ASSERT_NE(hero, nullptr);
        scene->addOnePlayer(hero, eng::Vec2(1000, kGroundY), true);
        scene->mainRolePlayer = scene->Player = hero;
        enemy = VavareraraRodida::createRoleWithConfig(scene, true, "book_fist", "role_soldier", 1,
                                                       TeamIdEnemy, false, false);
        ASSERT_NE(enemy, nullptr);
        enemy->aiEnabled = false;
        scene->addOnePlayer(enemy, eng::Vec2(1250, kGroundY), false);
    }
    void TearDown() override {
        GameScene::pauseViewMaker = nullptr;
        eng::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        FighterMotionTest::TearDown();
    }

    // The battle start: the display (with its skill grids), the touch listener and the frame step.
    void startBattle() {
        scene->skipVSView();
        runFrames(30);  // the ready pose takes commands once its first event has passed
    }
    // The three grids as the display lays them out, for tests that build no display.
    void addGrids() {
        auto make = [this](int columns, eng::Vec2 at, float scaleX) {
            SkillOpGridPanel* grid = SkillOpGridPanel::create(columns, 3, eng::Size());
            grid->setPosition(at);
            grid->setScaleX(scaleX);
            grid->setVisible(false);
            scene->addChild(grid, 131);
            return grid;
        };
        const float width = scene->winSize.width;
        scene->leftSkillOpGrid = make(3, eng::Vec2(25, 80), 1);
        scene->clickSkillOpGrid = make(3, eng::Vec2(width - 25, 80), -1);
        scene->slideSkillOpGrid = make(5, hero->getPosition() + eng::Vec2(50, -160), 1);
    }

    eng::EventDispatcher* touches() { return eng::Director::getInstance()->getEventDispatcher(); }
    // A finger down at one point, held for `frames` frames, then lifted there.
    void press(eng::Vec2 at, int frames, int id = 1) {
        touches()->dispatchTouchBegan(id, at);
        runFrames(frames);
        touches()->dispatchTouchEnded(id, at);
    }
    void tap(eng::Vec2 at, int id = 1) { press(at, 1, id); }
    // A stroke from `from` by `by`, one move per frame over `frames` frames.
    void swipe(eng::Vec2 from, eng::Vec2 by, int frames = 4, int id = 1) {
        touches()->dispatchTouchBegan(id, from);
        for (int i = 1; i <= frames; ++i) {
            touches()->dispatchTouchMoved(id, from + by * (static_cast<float>(i) / frames));
            if (i < frames) runFrames(1);
        }
        touches()->dispatchTouchEnded(id, from + by);
    }
    // The hero's screen point, in the design frame.
    eng::Vec2 heroPoint() const { return hero->getParent()->convertToWorldSpace(hero->getPosition()); }
    const OpInfoStruct& command() { return player()->curOpInfo; }
    std::string prepared() const { return hero->nextSkillInfo->isRunning ? hero->preparedSkillId : ""; }

    eng::Scene* root = nullptr;
    TouchScene* scene = nullptr;
    VavareraraRodida* hero = nullptr;
    VavareraraRodida* enemy = nullptr;
};

}  // namespace touchtest
