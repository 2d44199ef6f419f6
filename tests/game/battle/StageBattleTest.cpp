// Whole battles on every stage: entered through the player record's scene factory, played
// headless at 1/60 s frames with the hero fighting by itself, ended by a victory or a
// defeat, and left through the over scene into a new hub.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/GameScene.h"
#include "battle/OverScene.h"
#include "battle/StreetGameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "gm/GameTypes.h"
#include "screens/BattleLoseView.h"
#include "screens/BattleWinView.h"
#include "screens/MainScene.h"
#include "support/ScreenTouch.h"

namespace {

// Depth-first: the first node of the running scene's tree that the test accepts.
eng::Node* findNode(eng::Node* root, const std::function<bool(eng::Node*)>& accept) {
    if (!root) return nullptr;
    if (accept(root)) return root;
    for (eng::Node* child : root->getChildren())
        if (eng::Node* found = findNode(child, accept)) return found;
    return nullptr;
}

class StageBattleTest : public gametest::ScreenTouchTest {
  protected:
    void SetUp() override {
        ScreenTouchTest::SetUp();
        player()->curTutorialId.clear();  // the tutorial is behind this player
        GM::AtkMode = GM::HandleModeAuto;
    }
    void TearDown() override {
        GM::AtkMode = GM::HandleModeAuto;
        ScreenTouchTest::TearDown();
    }

    eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }
    GameScene* battle() {
        return dynamic_cast<GameScene*>(
            findNode(running(), [](eng::Node* n) { return dynamic_cast<GameScene*>(n) != nullptr; }));
    }
    template <typename View>
    View* view() {
        return dynamic_cast<View*>(
            findNode(running(), [](eng::Node* n) { return dynamic_cast<View*>(n) != nullptr; }));
    }

    // Enters the level's stage as the hub does: the factory's scene slid in from the right.
    void enterLevel(const std::string& levelId, const std::string& sceneId) {
        BattleLevelInfo* level = player()->getOneBattleLevelInfo(levelId);
        ASSERT_NE(level, nullptr) << levelId;
        if (!sceneId.empty()) level->sceneId = sceneId;
        player()->curBattleLevelInfo = level;
        eng::Scene* stage = player()->getSceneWithBattleLevelInfo(level);
        ASSERT_NE(stage, nullptr);
        eng::Director::getInstance()->replaceScene(eng::TransitionMoveInR::create(0.5f, stage));
    }

    // Frames until the test's condition holds, at most `seconds` of game time.
    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (done()) return true;
            runFrames(1);
        }
        return done();
    }
};

TEST_F(StageBattleTest, Probe) {
    enterLevel("mapLevel_0001", "");
    ASSERT_TRUE(runUntil([this] { return battle() && battle()->battleStarted; }, 10));
    GameScene* scene = battle();
    int maxFighters = 0;
    float firstLayerX = scene->getbaseLayer()->getPositionX();
    bool moved = false;
    const bool ended = runUntil(
        [&] {
            GameScene* s = battle();
            if (!s) return true;
            maxFighters = std::max(maxFighters, static_cast<int>(s->getPlayersArray().size()));
            moved = moved || s->getbaseLayer()->getPositionX() != firstLayerX;
            return s->battleOver;
        },
        300);
    BattleLevelInfo* level = player()->curBattleLevelInfo;
    std::printf("ended %d fighters %d moved %d killed %d toAdd %d onField %d time %.1f\n", ended, maxFighters, moved,
                scene->killedEnemyCount, level->enemiesToAddNum, level->enemiesOnFieldNum, scene->battleTime);
    for (auto* f : scene->getPlayersArray())
        std::printf("  team %d x %.0f hp %.0f dead %d\n", f->teamId, f->getPositionX(), f->curHP, f->getDead());
}

}  // namespace
