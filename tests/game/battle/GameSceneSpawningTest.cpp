/*
 * Checks who enters a battle, where and when: the hero, his fellows, waves of soldiers, bosses and
 * duel fighters. The fixture prepares the player and the shared level, and show() puts a recording
 * stage on the director and runs it until the battle has started. Values that shape the start must
 * therefore be set before show(), while waves and bosses are brought about afterwards by changing
 * the level's enemy counts and boss id and running more frames. The stage's own result check is
 * switched off, so an empty field does not end the battle under the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "battle/GameScene.h"
#include "data/SkillBookInfo.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

// A stage that places the soldiers of a wave as the street scene would, and records them.
class WaveStage : public GameScene {
  public:
    // The soldier is only counted, so a wave leaves no fighter behind to disturb the test.
    void makeCPUPlayer(BattleRoleInfo*) override { ++soldiersPlaced; }
    using GameScene::updateTheHpBar;
    // Bar updates are kept in the order they arrive, so the last entry is what the player would
    // finally see. The using line above keeps the base's other overloads callable, which this
    // override would otherwise hide.
    void updateTheHpBar(const std::string& bar, float hp, float maxHp, float power, float maxPower) override {
        bars.push_back({bar, hp, maxHp, power, maxPower});
    }
    struct Bar {
        std::string name;
        float hp, maxHp, power, maxPower;
    };
    std::vector<Bar> bars;
    // Spawning only: the battle never ends by itself here.
    void checkBattleResultForNormalMode(float) override {}
    int soldiersPlaced = 0;
};

class GameSceneSpawningTest : public battletest::BattleWorldTest {
  protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        setUpStrikeWorld();
        // The style is put on record as learned before a stage is shown, because the hero is made
        // while show() runs.
        auto* book = new SkillBookInfo("book_fist");
        book->learningStatus = LearningStatusLearned;
        player()->skillBookInfoMap["book_fist"] = book;
        // With nobody queued, a wave or a boss depends on what the test sets itself.
        level.enemiesToAddNum = 0;
    }
    void TearDown() override {
        stage = nullptr;
        eng::Director::getInstance()->replaceScene(eng::Scene::create());
        // The old scene's stopped actions (a come-in show cut short) go a frame later.
        runFrames(2);
        BattleWorldTest::TearDown();
    }
    // The stage shown the way the game shows it; the battle starts after the transition.
    WaveStage* show() {
        stage = eng::RefPtr<WaveStage>(new WaveStage());
        stage->release();
        Json::Value config;
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns a pointer.
        EXPECT_TRUE(stage->initWithConfig(config));
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(stage.get());
        eng::Director::getInstance()->replaceScene(scene);
        // The frames carry out the scene change and let the battle begin. The returned pointer is
        // kept alive by the fixture only until the next show() replaces it.
        runFrames(2);
        return stage.get();
    }

    eng::RefPtr<WaveStage> stage;
};

TEST_F(GameSceneSpawningTest, TheHeroStandsAtTheStartOfEveryOrdinaryBattle) {
    struct Case {
        const char* spawnMode;
        const char* battleMode;
        bool hero;
        float x;
    } cases[] = {{"normal", "", true, 900},
                 {"byTime", "", true, 900},
                 {"normal", "fightBoss", true, 200},
                 {"unknown", "", true, 900}};  // spawned as "normal", with a log line
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawnMode + std::string("/") + c.battleMode);
        level.spawnEnemyMode = c.spawnMode;
        level.battleMode = c.battleMode;
        // The level is shared by all the passes, so a boss id left by an earlier battle is removed
        // before the next one.
        level.bossId.clear();
        WaveStage* s = show();
        ASSERT_TRUE(s->battleStarted);
        ASSERT_EQ(s->mainRolePlayer != nullptr, c.hero);
        if (!c.hero) continue;
        EXPECT_FLOAT_EQ(s->mainRolePlayer->getPositionX(), c.x);
        EXPECT_EQ(s->PlayersArray.front(), s->mainRolePlayer);
        // The delegate is stored as the PlayerDelegate part of the scene, so the scene is
        // converted to that type before the two are compared.
        EXPECT_EQ(s->mainRolePlayer->delegate, static_cast<PlayerDelegate*>(s));
        EXPECT_EQ(GameScene::getCurrent(), s);
    }
    EXPECT_TRUE(loggedLineContaining("unknown spawnEnemyMode \"unknown\""));
}

TEST_F(GameSceneSpawningTest, FellowsStartBehindTheHeroAtTwoLevelsLess) {
    level.totalFriendSoldierNum = 2;
    WaveStage* s = show();
    ASSERT_NE(s->mainRolePlayer, nullptr);
    const std::vector<VavareraraRodida*> fellows = s->getFellowsArrayForMainRole();
    ASSERT_EQ(fellows.size(), 2u);
    for (VavareraraRodida* fellow : fellows) {
        EXPECT_EQ(fellow->teamId, TeamIdPlayer);
        EXPECT_EQ(fellow->getLevel(), 1);
        // With the hero at 900, a fellow starts at least 200 but less than 300 behind him, so
        // above 600 and up to 700.
        EXPECT_LE(fellow->getPositionX(), 900 - 200);
        EXPECT_GT(fellow->getPositionX(), 900 - 300);
    }
}

TEST_F(GameSceneSpawningTest, NoWaveWhileAnEnemyLivesAndTheBossComesOnceTheWavesAreDone) {
    // The boss is withheld while the stage starts, so that its entrance can be set off later at a
    // known frame.
    level.bossId = "";
    WaveStage* s = show();
    level.enemiesOnFieldNum = 1;
    level.enemiesToAddNum = 0;
    const int placed = s->soldiersPlaced;
    runFrames(3);
    EXPECT_EQ(s->soldiersPlaced, placed);  // an enemy still lives
    EXPECT_FALSE(s->getLastStage());

    level.bossId = "role_boss_0001";
    // An empty field with nobody queued is what lets the boss in. It is counted as an enemy as
    // soon as its entrance begins, so the field does not look beaten meanwhile.
    level.enemiesOnFieldNum = 0;
    runFrames(1);
    EXPECT_TRUE(s->getLastStage());
    EXPECT_TRUE(s->getBossAppearInterval());
    EXPECT_TRUE(level.bossAdded);
    EXPECT_EQ(level.enemiesOnFieldNum, 1);
    // The battle is held while the boss comes in: the clock stands.
    const float clock = s->battleTime;
    runFrames(30);
    EXPECT_FLOAT_EQ(s->battleTime, clock);
}

TEST_F(GameSceneSpawningTest, ABossThatCannotBeMadeReleasesTheBattleAndIsNotCounted) {
    level.bossId = "";
    WaveStage* s = show();
    // The id is set only after the start, so the entrance begins as usual and the failure shows
    // when the fighter should be made. The scene must then undo the hold on the clock and the
    // input, and the count of enemies.
    level.bossId = "role_boss_missing";
    level.bossRoleInfo = nullptr;
    level.enemiesOnFieldNum = 0;
    level.enemiesToAddNum = 0;
    runFrames(1);
    ASSERT_TRUE(s->getBossAppearInterval());
    runFrames(100);  // past the 1.5 s of the entrance
    EXPECT_FALSE(s->getBossAppearInterval());
    EXPECT_FALSE(player()->isBattleInputBlocked);
    EXPECT_EQ(level.enemiesOnFieldNum, 0) << "nobody is left to beat";
    EXPECT_TRUE(loggedLineContaining("could not be created"));
    const float clock = s->battleTime;
    runFrames(2);
    EXPECT_GT(s->battleTime, clock) << "the battle runs on";
    // The qualified call goes past the stage's empty override to the real check, which finds
    // nobody left and gives the win.
    s->GameScene::checkBattleResultForNormalMode(0);
    EXPECT_EQ(level.battleResult, 1) << "and can end";
}

TEST_F(GameSceneSpawningTest, FellowsRegenerateOnlyOnceTheirUnlockIsEarned) {
    // The faster unlock decides alone, with or without the plain one. A fellow with 500 full
    // health would get 0, 0.5, 1 and 1 in the four cases.
    struct Case {
        int regHp, regHpFaster;
        float share;
    } cases[] = {{0, 0, 0}, {1, 0, 0.001f}, {1, 1, 0.002f}, {0, 1, 0.002f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.regHp) + "/" + std::to_string(c.regHpFaster));
        player()->featureUnlockedMap["fellowCanRegHp"] = c.regHp;
        player()->featureUnlockedMap["fellowCanRegHpFaster"] = c.regHpFaster;
        level.totalFriendSoldierNum = 1;
        // Each case needs a new stage, as the fellows are made, and their regeneration set, during
        // the start.
        WaveStage* s = show();
        const std::vector<VavareraraRodida*> fellows = s->getFellowsArrayForMainRole();
        ASSERT_EQ(fellows.size(), 1u);
        EXPECT_FLOAT_EQ(fellows.front()->hpRegen, c.share * fellows.front()->getMaxHP());
    }
}

TEST_F(GameSceneSpawningTest, AComeInShowEndsWithTheFightersRealStaminaOnItsBar) {
    WaveStage* s = show();
    VavareraraRodida* enemy = VavareraraRodida::createRoleWithConfig(s, true, "book_fist", "role_soldier", 1,
                                                                     TeamIdEnemy, false, false);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(enemy->theRoleInfo, nullptr);
    // The stamina is deliberately not full: 42 of 80 can be told from a bar that the show merely
    // filled up.
    enemy->theRoleInfo->stamina = 42;
    enemy->theRoleInfo->maxStamina = 80;
    enemy->theRoleInfo->staminaRegen = 0;  // it stays where it is through the show
    s->addOnePlayer(enemy, eng::Vec2(1300, GM::RolesPosY), false);
    // Updates from before the show are dropped, so the last entry must come from the show itself.
    s->bars.clear();
    s->showRoleComeinAnim(enemy, true);
    EXPECT_TRUE(player()->isBattleInputBlocked);
    // 242 frames are four seconds and two frames to spare, enough for the show to finish.
    runFrames(4 * 60 + 2);
    EXPECT_FALSE(s->getBossAppearInterval());
    ASSERT_FALSE(s->bars.empty());
    EXPECT_EQ(s->bars.back().name, "rightBar");
    EXPECT_FLOAT_EQ(s->bars.back().power, 42);
    EXPECT_FLOAT_EQ(s->bars.back().maxPower, 80);
}

TEST_F(GameSceneSpawningTest, ADuelConfigBossIsTheDuelEnemyOfTheCurrentIndex) {
    level.bossId = "";
    WaveStage* s = show();
    // The id duelConfig stands for no role of its own. The real one is looked up in
    // enemyRoleIdArray at usedEnemyRoleNum, counted from 0, so index 1 gives role_soldier.
    level.bossId = "duelConfig";
    level.bossRoleInfo = eng::RefPtr<BattleRoleInfo>(new BattleRoleInfo("duelConfig"));
    level.bossRoleInfo->release();
    // The level set on the placeholder record must carry over to the record of the fighter that
    // replaces it.
    level.bossRoleInfo->level = 7;
    level.enemyRoleIdArray = {"role_main_0001", "role_soldier"};
    level.usedEnemyRoleNum = 1;
    level.enemiesOnFieldNum = 0;
    level.enemiesToAddNum = 0;
    // 100 frames are about 1.67 s, past the 1.5 s entrance, so the boss itself stands on the
    // field.
    runFrames(100);
    EXPECT_EQ(s->getBossId(), "role_soldier");
    ASSERT_NE(level.bossRoleInfo, nullptr);
    EXPECT_EQ(level.bossRoleInfo->roleId, "role_soldier");
    EXPECT_EQ(level.bossRoleInfo->level, 7);
    VavareraraRodida* boss = s->getAimPlayer();
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(boss->getisBoss());
    EXPECT_EQ(boss->roleConstId, "role_soldier");
    EXPECT_EQ(level.enemiesOnFieldNum, 1);
}

TEST_F(GameSceneSpawningTest, AFallenDuelFightersAvatarTurnsRed) {
    WaveStage* s = show();
    std::vector<eng::RefPtr<eng::Node>> avatars;
    for (int i = 0; i < 2; ++i) {
        avatars.emplace_back(eng::Node::create());
        s->selfDuelAvatars.push_back(avatars.back().get());
    }
    s->updateRolesIcon(true, 1);
    // An index past the end and an empty row are both passed over without touching an avatar.
    s->updateRolesIcon(true, 5);   // no such avatar
    s->updateRolesIcon(false, 0);  // the other row is empty
    EXPECT_EQ(avatars[0]->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_EQ(avatars[1]->getColor(), eng::Color3B(255, 0, 0));
    // The nodes belong to the local vector, so the stage's list is emptied before that vector lets
    // them go.
    s->selfDuelAvatars.clear();
}

}  // namespace
