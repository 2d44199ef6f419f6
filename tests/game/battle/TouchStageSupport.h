// A real sample battle played by touch: a level entered the hub's way (the player record's
// scene factory, slid in from the right), the hero under manual control, a seeded random
// source, 1/60 s frames and fingers sent through the engine's touch dispatch only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "StageTestSupport.h"
#include "battle/GameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/services/Random.h"
#include "gm/GameTypes.h"
#include "screens/BattleWinView.h"

namespace touchstage {

inline eng::Node* findNode(eng::Node* root, const std::function<bool(eng::Node*)>& accept) {
    if (!root) return nullptr;
    if (accept(root)) return root;
    for (eng::Node* child : root->getChildren())
        if (eng::Node* found = findNode(child, accept)) return found;
    return nullptr;
}

class TouchStageTest : public stagetest::StageTest {
  protected:
    static constexpr float kCell = 148;

    void SetUp() override {
        StageTest::SetUp();
        // The search paths the app's start-up adds: the props' pictures live under them.
        eng::FileUtils::getInstance()->addSearchPath("res");
        eng::FileUtils::getInstance()->addSearchPath("res/ver20GameScene");
        GM::AtkMode = GM::HandleModeManual;
        BattleWinView::installBattleResultScreens();
    }
    void TearDown() override {
        dispatcher()->cancelAllTouches();
        gm()->m_bRoleAIPaused = false;
        battle = nullptr;
        hero = nullptr;
        GM::AtkMode = GM::HandleModeAuto;
        StageTest::TearDown();
    }

    eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }
    template <typename Node>
    Node* shown() {
        return dynamic_cast<Node*>(
            findNode(running(), [](eng::Node* n) { return dynamic_cast<Node*>(n) != nullptr; }));
    }
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) return true;
            runFrames(1);
        }
        return done();
    }
    // The hub's way into a level, until its battle has started; `battle` and `hero` hold it.
    void startLevel(const std::string& levelId, std::uint32_t seed) {
        eng::seedRandom(seed);
        BattleLevelInfo* entered = player()->loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(levelId, "");
        ASSERT_NE(entered, nullptr) << levelId;
        eng::Scene* stageScene = player()->getSceneWithBattleLevelInfo(entered);
        ASSERT_NE(stageScene, nullptr);
        eng::Director::getInstance()->replaceScene(eng::TransitionMoveInR::create(0.5f, stageScene));
        ASSERT_TRUE(runUntil([this] { return shown<GameScene>() && shown<GameScene>()->battleStarted; }, 15));
        battle = shown<GameScene>();
        ASSERT_NE(battle->mainRolePlayer, nullptr);
        hero = battle->mainRolePlayer;
    }

    // A finger put down, held still for `frames` frames and lifted where it was.
    void hold(eng::Vec2 at, int frames) {
        dispatcher()->dispatchTouchBegan(++finger, at);
        runFrames(frames);
        dispatcher()->dispatchTouchEnded(finger, at);
    }
    // A stroke from `from` by `by`, one move a frame over `frames` frames, then lifted.
    void swipe(eng::Vec2 from, eng::Vec2 by, int frames = 4) {
        dispatcher()->dispatchTouchBegan(++finger, from);
        for (int i = 1; i <= frames; ++i) {
            dispatcher()->dispatchTouchMoved(
                finger, from + by * (static_cast<float>(i) / static_cast<float>(frames)));
            if (i < frames) runFrames(1);
        }
        dispatcher()->dispatchTouchEnded(finger, from + by);
    }
    // The centre of a cell of the tap grid, which grows leftwards from 25 points inside the
    // right edge; columns and rows count from 1.
    eng::Vec2 tapCell(int column, int row) const {
        return {battle->winSize.width - 25 - (static_cast<float>(column) - 0.5f) * kCell,
                80 + (static_cast<float>(row) - 0.5f) * kCell};
    }
    // Where a node of the stage shows on the screen.
    static eng::Vec2 onScreen(eng::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    static eng::Vec2 centreOf(eng::ui::Widget* widget) {
        return widget->convertToWorldSpace(
            eng::Vec2(widget->getContentSize().width * 0.5f, widget->getContentSize().height * 0.5f));
    }

    eng::RefPtr<GameScene> battle;
    eng::RefPtr<VavareraraRodida> hero;
    int finger = 0;
};

}  // namespace touchstage
