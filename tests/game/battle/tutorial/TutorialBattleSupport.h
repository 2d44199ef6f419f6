// A tutorial battle on the real stage and the built resources: entered as the game enters
// it, played at 1/60 s frames with a seeded random source, and driven by fingers sent
// through the engine's touch dispatch.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/GameScene.h"
#include "battle/StageTestSupport.h"
#include "data/TutorialInfo.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Random.h"
#include "gm/GameTypes.h"

namespace tutorialtest {

class TutorialBattleTest : public stagetest::StageTest {
  protected:
    static constexpr int kFinger = 3;

    void SetUp() override {
        StageTest::SetUp();
        // As the app's start-up adds it: the stage props' pictures are found there.
        eng::FileUtils::getInstance()->addSearchPath("res");
        eng::seedRandom(kSeed);
    }
    void TearDown() override {
        dispatcher()->cancelAllTouches();
        GM::AtkMode = GM::HandleModeAuto;
        StageTest::TearDown();
    }

    eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }
    static GameScene* findBattle(eng::Node* node) {
        if (!node) return nullptr;
        if (auto* battle = dynamic_cast<GameScene*>(node)) return battle;
        for (eng::Node* child : node->getChildren())
            if (GameScene* found = findBattle(child)) return found;
        return nullptr;
    }
    GameScene* battle() { return findBattle(running()); }

    // Enters the level as the level map does: made current, its stage slid in from the right.
    void enterLevel(const std::string& levelId) {
        BattleLevelInfo* entered = player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(levelId, "");
        ASSERT_NE(entered, nullptr) << levelId;
        eng::Scene* stageScene = player()->getSceneWithBattleLevelInfo(entered);
        ASSERT_NE(stageScene, nullptr);
        eng::Director::getInstance()->replaceScene(eng::TransitionMoveInR::create(0.5f, stageScene));
    }

    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) return true;
            runFrames(1);
        }
        return done();
    }
    // The current step is shown and waits for the player.
    bool waitForShownStep(float seconds = 20) {
        return runUntil(
            [this] { return player()->isWaitingForTutorialOp && !player()->isBattleInputBlocked; }, seconds);
    }
    std::string step() { return player()->curTutorialId; }

    // The hero's position on the screen.
    eng::Vec2 heroOnScreen() {
        GameScene* b = battle();
        VavareraraRodida* hero = b ? b->mainRolePlayer : nullptr;
        if (!hero || !hero->getParent()) return eng::Vec2(1024, 400);
        return hero->getParent()->convertToWorldSpace(hero->getPosition());
    }
    // A finger held at a point until the condition holds (or the time runs out), then lifted.
    bool holdUntil(eng::Vec2 at, const std::function<bool()>& done, float seconds) {
        dispatcher()->dispatchTouchBegan(kFinger, at);
        const bool reached = runUntil(done, seconds);
        dispatcher()->dispatchTouchEnded(kFinger, at);
        runFrames(1);
        return reached;
    }
    // A quick swipe by the offset, over a few frames.
    void swipe(eng::Vec2 from, eng::Vec2 by, int frames = 6) {
        dispatcher()->dispatchTouchBegan(kFinger, from);
        runFrames(1);
        for (int i = 1; i <= frames; ++i) {
            dispatcher()->dispatchTouchMoved(kFinger, from + by * (static_cast<float>(i) / frames));
            runFrames(1);
        }
        dispatcher()->dispatchTouchEnded(kFinger, from + by);
        runFrames(1);
    }
    void tap(eng::Vec2 at) {
        dispatcher()->dispatchTouchBegan(kFinger, at);
        runFrames(1);
        dispatcher()->dispatchTouchEnded(kFinger, at);
        runFrames(1);
    }
};

}  // namespace tutorialtest
