// Whole battles on every stage: entered through the player record's scene factory, played
// headless at 1/60 s frames with the hero fighting by itself, ended by a victory or a
// defeat, and left through the over scene into a new hub.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>
#include <typeinfo>

#include <functional>
#include <string>

#include "StageTestSupport.h"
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

namespace {

// Depth-first: the first node of the running scene's tree that the test accepts.
eng::Node* findNode(eng::Node* root, const std::function<bool(eng::Node*)>& accept) {
    if (!root) return nullptr;
    if (accept(root)) return root;
    for (eng::Node* child : root->getChildren())
        if (eng::Node* found = findNode(child, accept)) return found;
    return nullptr;
}

class StageBattleTest : public stagetest::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        GM::AtkMode = GM::HandleModeAuto;
    }
    void TearDown() override {
        GM::AtkMode = GM::HandleModeAuto;
        StageTest::TearDown();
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

// A finishing blow of the attacker on the target, through the scene's hit queue.
void finishingBlow(GameScene* scene, VavareraraRodida* attacker, VavareraraRodida* target) {
    if (!attacker || !target || target->curHP <= 0) return;
    target->lastHitInfo.damage = target->curHP + 1;
    target->lastHitInfo.hitPart = GM::HitPartBody;
    attacker->curAtkIndex = attacker->atkEventCount;
    scene->playerAttackDidReachBody(attacker, target, attacker->curSkillInfo, target->getPosition());
}

struct StageCase {
    const char* levelId;
    const char* sceneId;  // empty: the level's own
    const char* stageClass;
    bool heroLoses;
    bool timeLimited = false;  // the clock may end it first, in a defeat
    const char* layout = "";   // another stage layout for the stage's scene record
};

class WholeBattleTest : public StageBattleTest, public testing::WithParamInterface<StageCase> {};

// The fighters fight by themselves; their own pace would take minutes to end a fight, so
// once the battle has run for a while the winner's target takes a finishing blow every
// two seconds.
TEST_P(WholeBattleTest, SoldiersComeTheCameraFollowsAndTheBattleEndsInTheHub) {
    const StageCase& c = GetParam();
    if (*c.layout) {
        Json::Value& entry = gm()->getLevelInfo("level_0003");
        entry["csb_file_name"] = c.layout;
    }
    enterLevel(c.levelId, c.sceneId);
    ASSERT_TRUE(runUntil([this] { return battle() && battle()->battleStarted; }, 15));
    eng::RefPtr<GameScene> scene(battle());
    int demangleStatus = 0;
    char* name = abi::__cxa_demangle(typeid(*scene).name(), nullptr, nullptr, &demangleStatus);
    EXPECT_STREQ(name, c.stageClass);
    std::free(name);
    ASSERT_NE(scene->mainRolePlayer, nullptr);
    eng::RefPtr<VavareraraRodida> hero(scene->mainRolePlayer);

    std::set<VavareraraRodida*> enemiesSeen;
    int heroShown = 0, frames = 0;
    float next = 20;
    const bool over = runUntil(
        [&] {
            if (scene->battleOver) return true;
            ++frames;
            for (VavareraraRodida* fighter : scene->getPlayersArray())
                if (fighter->teamId != hero->teamId) enemiesSeen.insert(fighter);
            if (scene->positionXIsInTheCameraRange(hero->getPositionX())) ++heroShown;
            if (scene->battleTime >= next && !scene->BossAppearInterval) {
                next = scene->battleTime + 2;
                if (c.heroLoses) {
                    if (VavareraraRodida* enemy = scene->getBestFTGPlayer(hero.get()))
                        finishingBlow(scene.get(), enemy, hero.get());
                } else {
                    finishingBlow(scene.get(), hero.get(), scene->getBestFTGPlayer(hero.get()));
                }
            }
            return false;
        },
        240);
    ASSERT_TRUE(over) << "killed " << scene->killedEnemyCount << " of " << enemiesSeen.size();
    EXPECT_FALSE(enemiesSeen.empty()) << "the level's soldiers come";
    EXPECT_GT(heroShown, frames * 9 / 10) << "the camera keeps the hero in view";
    BattleLevelInfo* level = player()->curBattleLevelInfo;
    if (!c.heroLoses && !c.timeLimited) {
        EXPECT_EQ(level->enemiesToAddNum, 0) << "the whole queue came";
        EXPECT_EQ(scene->killedEnemyCount, static_cast<int>(enemiesSeen.size()));
    }

    // The result view, then its close button, the over scene and a new hub.
    // The view's own button, pressed as its click listener does.
    eng::ui::Widget* close = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            eng::Node* won = this->view<BattleWinView>();
            eng::Node* lost = this->view<BattleLoseView>();
            if (c.heroLoses) {
                EXPECT_EQ(won, nullptr);
            }
            eng::Node* shown = won ? won : lost;
            if (!shown) return false;
            for (const char* name : {"close", "homeBtn"}) {
                close = widget(shown, name);
                if (close && close->isVisible()) return true;
            }
            return false;
        },
        15));
    if (auto* won = view<BattleWinView>())
        won->btnClickAction(close);
    else if (auto* lost = view<BattleLoseView>())
        lost->btnClickAction(close);
    runFrames(1);
    auto overShown = [this] {
        auto* fade = dynamic_cast<eng::TransitionScene*>(running());
        return findNode(fade ? fade->getInScene() : running(),
                        [](eng::Node* n) { return dynamic_cast<OverScene*>(n) != nullptr; });
    };
    EXPECT_NE(overShown(), nullptr) << "the way back goes through the over scene";
    scene = nullptr;  // the battle is the engine's to release now
    hero = nullptr;
    ASSERT_TRUE(
        runUntil([this] { return MainScene::getCurrent() && running()->getName() == "MainScene"; }, 3));
    EXPECT_EQ(GameScene::getCurrent(), nullptr);
    EXPECT_EQ(player()->curGameScene, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EveryStage, WholeBattleTest,
    testing::Values(StageCase{"mapLevel_0001", "", "StreetGameScene", false},
                    StageCase{"mapLevel_0002", "", "WarehouseGameScene", false},
                    StageCase{"mapLevel_0003", "", "BambooforestGameScene", false, true},
                    StageCase{"mapLevel_0004", "", "TeahouseGameScene", false},
                    StageCase{"mapLevel_0005", "", "PeakGameScene", false},
                    StageCase{"mapLevel_0001", "peachGarden", "PeachGardenGameScene", false},
                    StageCase{"mapLevel_0001", "palace", "PalaceGameScene", false},
                    StageCase{"mapLevel_0008", "", "ArenaGameScene", false, true},
                    StageCase{"mapLevel_0009", "", "DesertGameScene", false},
                    StageCase{"mapLevel_0010", "", "DrawbridgeGameScene", false},
                    StageCase{"mapLevel_0011", "", "StreetGameScene", false},
                    StageCase{"mapLevel_0012", "", "WarehouseGameScene", false},
                    StageCase{"mapLevel_0002_2", "", "WarehouseGameScene", true},
                    StageCase{"mapLevel_0001", "no such stage", "CommonGameScene", true, false, ""},
                    StageCase{"mapLevel_0001", "bambooForest", "BambooforestGameScene", false, false, "stage/missing"}),
    [](const testing::TestParamInfo<StageCase>& info) {
        std::string name = std::string(info.param.levelId) + "_" + info.param.stageClass;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
