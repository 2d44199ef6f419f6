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
#include "battle/stages/BambooforestGameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/services/FileUtils.h"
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
        // The whole road back to the hub runs through the result views.
        BattleWinView::installBattleResultScreens();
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

TEST_F(StageBattleTest, TheBambooForestsStalksAreTheConfiguredStalkRecords) {
    eng::FileUtils::getInstance()->addSearchPath("res");  // as the app's start-up adds it
    enterLevel("mapLevel_0003", "");
    ASSERT_TRUE(runUntil([this] { return battle() && battle()->battleStarted; }, 15));
    auto* forest = dynamic_cast<BambooforestGameScene*>(battle());
    ASSERT_NE(forest, nullptr);
    ASSERT_FALSE(forest->pillarItems.empty());
    for (GameItem* stalk : forest->pillarItems) {
        SCOPED_TRACE(stalk->id);
        EXPECT_EQ(stalk->id.rfind("item_bamboo_000", 0), 0u);
        EXPECT_EQ(stalk->category, "bamboo") << "it stays where it stands";
        EXPECT_NE(stalk->picture, nullptr);
        EXPECT_GT(stalk->width, 0);
        EXPECT_TRUE(stalk->canBeAttachedTo) << "darts stick into it";
    }
    runFrames(120);
    EXPECT_FALSE(loggedLineContaining("no entry \"item_bamboo_"));
}

struct StageCase {
    const char* levelId;
    const char* sceneId;  // empty: the level's own
    const char* stageClass;
    bool heroFinishes = false;  // the hero's target takes a finishing blow every two seconds
    bool timeLimited = false;   // the clock may end it, in a defeat with the hero standing
    const char* layout = "";    // another stage layout for the stage's scene record
};

class WholeBattleTest : public StageBattleTest, public testing::WithParamInterface<StageCase> {};

// The hero fights by itself against the level's soldiers until one side falls (or the
// clock ends it); the result view's close button leads through the over scene into a
// new hub. The fighters' own pace rarely lets the hero win, so some cases give it a
// finishing blow every two seconds to play the victory's way as well.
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
    const float startX = scene->getbaseLayer()->getPositionX();

    std::set<VavareraraRodida*> enemiesSeen;
    int heroShown = 0, frames = 0;
    bool cameraMoved = false;
    float next = 5;
    const bool over = runUntil(
        [&] {
            if (scene->battleOver) return true;
            ++frames;
            for (VavareraraRodida* fighter : scene->getPlayersArray())
                if (fighter->teamId != hero->teamId) enemiesSeen.insert(fighter);
            if (scene->positionXIsInTheCameraRange(hero->getPositionX())) ++heroShown;
            cameraMoved = cameraMoved || scene->getbaseLayer()->getPositionX() != startX;
            if (c.heroFinishes && scene->battleTime >= next && !scene->BossAppearInterval) {
                next = scene->battleTime + 2;
                finishingBlow(scene.get(), hero.get(), scene->getBestFTGPlayer(hero.get()));
            }
            return false;
        },
        240);
    ASSERT_TRUE(over) << "killed " << scene->killedEnemyCount << " of " << enemiesSeen.size();
    EXPECT_FALSE(enemiesSeen.empty()) << "the level's soldiers come";
    EXPECT_TRUE(cameraMoved);
    EXPECT_GT(heroShown, frames * 9 / 10) << "the camera keeps the hero in view";

    // The result view, then its close button, the over scene and a new hub.
    eng::ui::Widget* close = nullptr;
    BattleWinView* won = nullptr;
    BattleLoseView* lost = nullptr;
    ASSERT_TRUE(runUntil(
        [&] {
            won = view<BattleWinView>();
            lost = view<BattleLoseView>();
            eng::Node* shown = won ? static_cast<eng::Node*>(won) : lost;
            if (!shown) return false;
            for (const char* button : {"close", "homeBtn"}) {
                close = widget(shown, button);
                if (close && close->isVisible()) return true;
            }
            return false;
        },
        15));
    BattleLevelInfo* level = player()->curBattleLevelInfo;
    // A last stand is won by lasting out its clock, with soldiers still standing.
    const bool outlasted = c.timeLimited && level->winIfTimeOver && scene->battleTime >= level->timeLimit;
    if (won && outlasted) {
        EXPECT_GT(hero->curHP, 0);
    } else if (won) {
        EXPECT_EQ(level->enemiesToAddNum, 0) << "the whole queue came";
        EXPECT_EQ(scene->killedEnemyCount, static_cast<int>(enemiesSeen.size()));
        EXPECT_GT(hero->curHP, 0);
    } else {
        EXPECT_FALSE(c.heroFinishes) << "the hero's blows win";
        EXPECT_TRUE(hero->curHP <= 0 || c.timeLimited) << "a defeat is the hero's fall or the clock";
    }
    // The view's own button, pressed as its click listener does.
    if (won)
        won->btnClickAction(close);
    else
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

INSTANTIATE_TEST_SUITE_P(EveryStage, WholeBattleTest,
                         testing::Values(StageCase{"mapLevel_0001", "", "StreetGameScene"},
                                         StageCase{"mapLevel_0002", "", "WarehouseGameScene"},
                                         StageCase{"mapLevel_0002_2", "", "WarehouseGameScene"},
                                         StageCase{"mapLevel_0003", "", "BambooforestGameScene", false, true},
                                         StageCase{"mapLevel_0004", "", "TeahouseGameScene"},
                                         StageCase{"mapLevel_0001", "peak", "PeakGameScene"},
                                         StageCase{"mapLevel_0001", "peachGarden", "PeachGardenGameScene"},
                                         StageCase{"mapLevel_0001", "palace", "PalaceGameScene"},
                                         StageCase{"mapLevel_0008", "", "ArenaGameScene", false, true},
                                         StageCase{"mapLevel_0009", "", "DesertGameScene", true},
                                         StageCase{"mapLevel_0001", "drawbridge", "DrawbridgeGameScene"},
                                         StageCase{"mapLevel_0011", "", "StreetGameScene"},
                                         StageCase{"mapLevel_0012", "", "WarehouseGameScene"},
                                         StageCase{"mapLevel_0001", "no such stage", "CommonGameScene"},
                                         StageCase{"mapLevel_0001", "bambooForest", "BambooforestGameScene",
                                                   false, false, "stage/missing"}),
                         [](const testing::TestParamInfo<StageCase>& info) {
                             std::string name = std::string(info.param.levelId) + "_" + info.param.stageClass;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
