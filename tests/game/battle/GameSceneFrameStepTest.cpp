/*
 * Plays a battle scene one frame step at a time and checks what the step does with reported hits,
 * deaths, the clock, slow motion and items. The fixture builds a small fighter world and a scene
 * subclass that counts some of its calls instead of acting on them. Tests put fighters straight
 * into PlayersArray, report hits through playerAttackDidReachBody and then call update, because a
 * reported hit changes health only when a step plays it. Scene fields such as hitStopCounter and
 * battleStarted are set by hand to reach a state without playing up to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameScene.h"
#include "fighter/FighterMotionSupport.h"

namespace {

// A battle scene that counts what its frame step hands to the HUD and the spawner.
class CountingScene : public GameScene {
  public:
    // Counting replaces the real spawning, so the scene holds just the fighters that a test has
    // added itself.
    void checkAndSpawnRole(float) override { ++spawnChecks; }
    // Kept in call order, so that a test can compare it with the order in which the hits were
    // reported. The pointers are not owned.
    void showDamageLabel(VavareraraRodida* target) override { damageShown.push_back(target); }
    void updateBattleTimeLabel() override { ++clockRedraws; }
    int spawnChecks = 0;
    int clockRedraws = 0;
    std::vector<VavareraraRodida*> damageShown;
};

class GameSceneFrameStepTest : public fightertest::FighterMotionTest {
  protected:
    void SetUp() override {
        FighterMotionTest::SetUp();
        setUpWorld(parseJson(R"({
            "skill_hit": {"type": 1, "eventArrayInfo": [{"name": "atkStart"}, {"name": "atkEnd"}]},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]},
            "skill_ouch": {"type": 3}
        })"),
                   {{"skill_hit", {1, {}}}, {"skill_ready", {1, {}}}});
        level.enemiesOnFieldNum = 1;  // an enemy lives: the battle is not won by itself
        // The RefPtr takes its own reference, so the one that came with new is given back. Without
        // the release the scene would outlive TearDown and its destructor would not run there.
        scene = eng::RefPtr<CountingScene>(new CountingScene());
        scene->release();
        Json::Value config;
        // A null config is enough for a scene. A failure here is fatal, so the test body does not
        // run on a half-made scene.
        ASSERT_TRUE(scene->initWithConfig(config));
    }
    // The scene goes first, because its destructor still works on the player record that the base
    // fixture takes down afterwards.
    void TearDown() override {
        scene = nullptr;
        FighterMotionTest::TearDown();
    }
    // Fighters join PlayersArray in the order of the calls, which the tests on team lists and
    // bodies depend on.
    VavareraraRodida* spawn(int team, float x) {
        VavareraraRodida* fighter = VavareraraRodida::createRoleWithConfig(
            scene.get(), true, "book_fist", "role_soldier", 1, team, false, false);
        fighter->setPosition(x, 200);
        scene->PlayersArray.pushBack(fighter);
        return fighter;
    }
    // A hit as the fighter's hit test leaves it: the damage already in the target's record.
    void report(VavareraraRodida* attacker, VavareraraRodida* target, float damage) {
        // The damage travels in the target's record, as playerAttackDidReachBody has no parameter
        // for it. There is one such record per target, so a second report on the same fighter
        // overwrites the values of the first.
        target->lastHitInfo.damage = damage;
        target->lastHitInfo.hitPart = GM::HitPartBody;
        scene->playerAttackDidReachBody(attacker, target, attacker->curSkillInfo, eng::Vec2(1, 2));
    }

    eng::RefPtr<CountingScene> scene;
};

TEST_F(GameSceneFrameStepTest, HitsWaitOneStepAfterAnAttackBeginsThenLandInReportOrder) {
    VavareraraRodida* a = spawn(TeamIdPlayer, 100);
    VavareraraRodida* b = spawn(TeamIdEnemy, 150);
    VavareraraRodida* c = spawn(TeamIdEnemy, 160);
    const float hpB = b->curHP;
    const float hpC = c->curHP;

    // Sets hitStopCounter back to 0, which makes the next step a pause for the queued hits. Tests
    // that want a hit to land in the very next step set the counter to 1 instead.
    scene->onPlayerAttackBegin(a);
    report(a, b, 1);
    report(a, c, 2);
    scene->update(kFrame);  // the hit stop
    EXPECT_FLOAT_EQ(b->curHP, hpB);
    // Both hits are still queued, so the pause delays them and loses none.
    EXPECT_EQ(scene->pendingHits.size(), 2u);

    scene->update(kFrame);
    EXPECT_FLOAT_EQ(b->curHP, hpB - 1);
    EXPECT_FLOAT_EQ(c->curHP, hpC - 2);
    // b was reported before c, so its label comes first.
    EXPECT_EQ(scene->damageShown, (std::vector<VavareraraRodida*>{b, c}));
    EXPECT_TRUE(scene->pendingHits.empty());
    // The flag has to fall together with the queue, or the two would disagree about whether hits
    // are waiting.
    EXPECT_FALSE(scene->hitsPending);

    // No new attack began: the next hit lands at once.
    report(a, b, 1);
    scene->update(kFrame);
    // One point went in the first round and one now, each after a single report.
    EXPECT_FLOAT_EQ(b->curHP, hpB - 2);
}

TEST_F(GameSceneFrameStepTest, AHitWithoutDamageShowsNothingAndCombosCountOnlyLandedHits) {
    VavareraraRodida* a = spawn(TeamIdPlayer, 100);
    VavareraraRodida* b = spawn(TeamIdEnemy, 150);
    // Past the hit stop already, so each report below is played by the update that follows it.
    scene->hitStopCounter = 1;
    report(a, b, 0);
    scene->update(kFrame);
    EXPECT_TRUE(scene->damageShown.empty());
    EXPECT_EQ(a->comboCount, 0);

    // Two hits in one step count separately: the combo goes from 0 to 2, and the same target is
    // shown twice. The hit without damage before them added nothing.
    report(a, b, 1);
    report(a, b, 1);
    scene->update(kFrame);
    EXPECT_EQ(a->comboCount, 2);
    EXPECT_EQ(scene->damageShown.size(), 2u);
}

TEST_F(GameSceneFrameStepTest, TheComboRecordFollowsOnlyTheHeroAndOnlyGrows) {
    VavareraraRodida* heroFighter = spawn(TeamIdPlayer, 100);
    VavareraraRodida* enemy = spawn(TeamIdEnemy, 150);
    // The combo record is kept for the fighter set here, so it must be set before the hits are
    // played.
    scene->mainRolePlayer = heroFighter;
    scene->hitStopCounter = 1;
    // A reference into the live record, so the later reads see what the steps wrote without
    // fetching it again.
    Json::Value& record = player()->getRecordData();
    record["RD17"] = 5;

    // The enemy's combo is already above the stored 5, yet the record stays at 5 because the
    // attacker is not the hero.
    enemy->comboCount = 9;
    report(enemy, heroFighter, 0.1f);
    scene->update(kFrame);
    EXPECT_EQ(record["RD17"].asInt(), 5);

    // The landed hit raises the combo from 6 to 7, which beats the stored 5 and replaces it.
    heroFighter->comboCount = 6;
    // With 1000 health the enemy cannot die from a hit of 0.1, so no death mixes into the combo
    // check.
    enemy->curHP = 1000;
    report(heroFighter, enemy, 0.1f);
    scene->update(kFrame);
    EXPECT_EQ(record["RD17"].asInt(), 7);

    // A new combo reaches 1 after this hit. That is below 7, so the record keeps its best value.
    heroFighter->comboCount = 0;
    report(heroFighter, enemy, 0.1f);
    scene->update(kFrame);
    EXPECT_EQ(record["RD17"].asInt(), 7);
}

TEST_F(GameSceneFrameStepTest, TheLastTenBodiesAreKept) {
    std::vector<VavareraraRodida*> bodies;
    // Eleven is one more than the list of bodies holds, so exactly one has to drop out.
    for (int i = 0; i < 11; ++i)
        bodies.push_back(spawn(TeamIdEnemy, 100.0f + i));
    for (VavareraraRodida* body : bodies) {
        // Removal starts from a fighter that is about to die and must leave it dead, with the
        // waiting mark cleared.
        body->setToBeDead(true);
        scene->removeRole(body, false);
        EXPECT_TRUE(body->getDead());
        EXPECT_FALSE(body->getToBeDead());
        EXPECT_TRUE(body->isRemoved);
    }
    // Fatal on a wrong size, since front and back below need entries. The oldest body, bodies[0],
    // was pushed out, so the list runs from bodies[1] to bodies[10].
    ASSERT_EQ(scene->deadPlayersArray.size(), 10u);
    EXPECT_EQ(scene->deadPlayersArray.front(), bodies[1]);
    EXPECT_EQ(scene->deadPlayersArray.back(), bodies[10]);
    EXPECT_EQ(scene->PlayersArray.size(), 11u);  // the bodies stay on the stage
    // Team lists are rebuilt on this call. All eleven enemies are dead by now, so their list comes
    // out empty although they are still in PlayersArray.
    scene->updatePlayersForTeams();
    EXPECT_TRUE(scene->teamPlayersMap[TeamIdEnemy].empty());
}

TEST_F(GameSceneFrameStepTest, TeamListsKeepSpawnOrderAndLeaveTheDeadOut) {
    VavareraraRodida* a = spawn(TeamIdEnemy, 100);
    VavareraraRodida* b = spawn(TeamIdPlayer, 110);
    VavareraraRodida* c = spawn(TeamIdEnemy, 120);
    VavareraraRodida* d = spawn(TeamIdEnemy, 130);
    // Marked dead before the rebuild, so the enemies a, c, d become a, d. The player's fighter
    // spawned between them does not disturb that order.
    c->setDead(true);
    scene->updatePlayersForTeams();
    EXPECT_EQ(scene->teamPlayersMap[TeamIdEnemy], (std::vector<VavareraraRodida*>{a, d}));
    EXPECT_EQ(scene->teamPlayersMap[TeamIdPlayer], (std::vector<VavareraraRodida*>{b}));
}

TEST_F(GameSceneFrameStepTest, DeathsMarkOnlyOrdinaryFightersOver) {
    VavareraraRodida* heroFighter = spawn(TeamIdPlayer, 100);
    VavareraraRodida* boss = spawn(TeamIdEnemy, 150);
    VavareraraRodida* soldierFighter = spawn(TeamIdEnemy, 160);
    boss->setisBoss(true);
    // The hero is recognised by this pointer rather than by team, so it has to be set before
    // playerWillDeaded is called.
    scene->mainRolePlayer = heroFighter;
    for (VavareraraRodida* f : {heroFighter, boss, soldierFighter})
        scene->playerWillDeaded(f);
    EXPECT_FALSE(heroFighter->getOvered());
    EXPECT_FALSE(boss->getOvered());
    EXPECT_TRUE(soldierFighter->getOvered());

    // The second stage of a death turns the waiting mark into the dead one, for an ordinary
    // fighter as well.
    soldierFighter->setToBeDead(true);
    scene->playerDidDeaded(soldierFighter);
    EXPECT_TRUE(soldierFighter->getDead());
    EXPECT_FALSE(soldierFighter->getToBeDead());
}

TEST_F(GameSceneFrameStepTest, TheClockRunsOnlyInARunningBattle) {
    spawn(TeamIdEnemy, 100);
    // Half a second passes before the start and must not be added to the battle time later on.
    scene->update(0.5f);
    EXPECT_FLOAT_EQ(scene->battleTime, 0);  // not started
    EXPECT_EQ(scene->spawnChecks, 0);

    scene->battleStarted = true;
    // The clock goes to 0.6 and then 1.2. The whole second shown is 0 after the first step and 1
    // after the second, so each step redraws it once. The level's elapsed time follows the
    // scene's.
    scene->update(0.6f);
    scene->update(0.6f);
    EXPECT_FLOAT_EQ(scene->battleTime, 1.2f);
    EXPECT_FLOAT_EQ(level.elapsedBattleTime, 1.2f);
    EXPECT_EQ(scene->shownBattleSecond, 1);
    EXPECT_EQ(scene->clockRedraws, 2);  // seconds 0 and 1
    EXPECT_EQ(scene->spawnChecks, 2);

    // A fighter entering holds the battle: no clock, no spawning.
    scene->setBossAppearInterval(true);
    scene->update(0.6f);
    EXPECT_FLOAT_EQ(scene->battleTime, 1.2f);
    EXPECT_EQ(scene->spawnChecks, 2);

    // After the end the clock is drawn once more and then stands.
    scene->setBossAppearInterval(false);
    // Two steps follow the end but just one redraw is added, from 2 to 3, and the time stays at
    // 1.2.
    scene->battleOver = true;
    scene->update(0.6f);
    scene->update(0.6f);
    EXPECT_EQ(scene->clockRedraws, 3);
    EXPECT_FLOAT_EQ(scene->battleTime, 1.2f);
}

TEST_F(GameSceneFrameStepTest, ATimedOutSlowMotionEndsAtTheNextStep) {
    int ended = 0;
    // The callback should run from within update, and once only, which the counter shows.
    scene->beginSlowMotion(false, 1, 0.1f, 0.3f, 1, 1, [&] { ++ended; });
    scene->update(kFrame);
    EXPECT_EQ(ended, 0);
    // Raised by hand in place of a real timeout. The next step ends the slow motion, runs the
    // callback and lowers the flag, so the step after that finds nothing to end.
    scene->slowMotionTimedOut = true;
    scene->update(kFrame);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(scene->getSlowMotion());
    EXPECT_FALSE(scene->slowMotionTimedOut);
    scene->update(kFrame);
    EXPECT_EQ(ended, 1);
}

// Each case adds one record. The z in the record picks the drawing depth, and a static item is
// created and returned but kept out of gameItems, the list of live ones.
TEST_F(GameSceneFrameStepTest, ItemRecordsLandAtTheirDepthAndStaticOnesStayScenery) {
    struct Case {
        int z;
        bool isStatic;
        int depth;
    } cases[] = {{0, false, 110}, {1, false, 115}, {2, true, 129}};
    for (const Case& c : cases) {
        Json::Value record;
        record["x"] = 300;
        record["y"] = 40;
        record["z"] = c.z;
        record["static"] = c.isStatic;
        // Taken anew in each pass, because the list grows from case to case: 0 to 1, 1 to 2, and
        // then it stays at 2 for the static item.
        const std::size_t before = scene->gameItems.size();
        GameItem* item = scene->addGameItemWithJsonData(record);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getLocalZOrder(), c.depth);
        EXPECT_FLOAT_EQ(item->getPositionX(), 300);
        EXPECT_EQ(scene->gameItems.size(), before + (c.isStatic ? 0 : 1));
    }
    // The first live item added, the one with z 0. After its removal the pointer is just compared,
    // not read.
    GameItem* live = scene->gameItems.front();
    scene->removeGameItem(live);
    EXPECT_FALSE(scene->gameItems.contains(live));
}

// An item whose step takes another item (or itself) out of the battle.
class RemovingItem : public GameItem {
  public:
    // The caller receives the reference that came with new and has to release it once the scene's
    // list holds its own.
    static RemovingItem* make(GameScene* scene) {
        auto* item = new RemovingItem();
        item->init();
        item->scene = scene;
        return item;
    }
    // The base step is left out, so nothing but the removal can change the list. The count goes up
    // before the removal and no member is touched after it, since the victim may be this very
    // item.
    void update(float) override {
        ++steps;
        if (victim) scene->removeGameItem(victim);
    }
    GameScene* scene = nullptr;
    // Not owned, and not cleared after use; a test points it elsewhere before the next step.
    GameItem* victim = nullptr;
    int steps = 0;
};

TEST_F(GameSceneFrameStepTest, AnItemRemovedByAnotherItemsStepIsNotSteppedAfterwards) {
    RemovingItem* first = RemovingItem::make(scene.get());
    RemovingItem* second = RemovingItem::make(scene.get());
    // Items are stepped in the order they were added, so first acts while second is still waiting
    // for its turn.
    scene->addGameItem(first);
    scene->addGameItem(second);
    first->release();
    second->release();  // the scene's list holds the only references now
    first->victim = second;
    // The removal drops the list's reference to second. This one keeps it alive, so that its step
    // count can still be read.
    eng::RefPtr<RemovingItem> watched(second);  // to read its count after it has gone
    scene->update(kFrame);
    EXPECT_EQ(first->steps, 1);
    EXPECT_EQ(watched->steps, 0) << "removed before its turn";
    EXPECT_FALSE(scene->gameItems.contains(watched.get()));
    // The item now loses the list's reference during its own step, and the walk over the list has
    // to survive that.
    first->victim = first;  // an item that leaves by itself
    scene->update(kFrame);
    EXPECT_TRUE(scene->gameItems.empty());
}

TEST_F(GameSceneFrameStepTest, MalformedItemRecordsNeverThrow) {
    // An array, a plain string, fields of the wrong type, and a number where an effect belongs.
    // The scene may refuse a record by returning null or accept it, but it must not throw.
    const char* records[] = {R"([1, 2])", R"("text")", R"({"x": "left", "y": [1], "z": {}, "static": "yes"})",
                             R"({"x": 10, "y": 5, "hitEffectAnim": 3})"};
    for (const char* text : records) {
        SCOPED_TRACE(text);
        Json::Value record = parseJson(text);
        GameItem* item = nullptr;
        EXPECT_NO_THROW(item = scene->addGameItemWithJsonData(record));
        if (!item) continue;
        // For an accepted item the hit path is tried too, since a bad field may be read only when
        // the item strikes.
        VavareraraRodida* target = spawn(TeamIdEnemy, 400);
        target->lastHitInfo.damage = 1;
        EXPECT_NO_THROW(scene->cacheGameItemAttackAction(item, target, eng::Vec2(400, 200)));
    }
    // The accepted items are still in play here, so their own step meets the odd records as well.
    EXPECT_NO_THROW(scene->update(kFrame));
}

TEST_F(GameSceneFrameStepTest, ALandedHitSoundsOnTheTargetOnBothHitPaths) {
    // Placeholder files under the hit sound names, so that there is something to play.
    for (const char* file : {"getHit2.mp3", "getHit4.mp3", "getHit11.mp3", "getHit7.m4a", "getHit8.m4a"})
        writeResource(std::string("sound/") + file, "RIFF");
    VavareraraRodida* a = spawn(TeamIdPlayer, 100);
    VavareraraRodida* b = spawn(TeamIdEnemy, 150);
    scene->hitStopCounter = 1;
    report(a, b, 0);
    scene->update(kFrame);
    EXPECT_EQ(b->getHitSoundId, 0u) << "a hit without damage is silent";
    // Damage alone is not enough for a sound: this hit takes one point and the target still stays
    // silent.
    a->isSilentAtk = true;  // an attack event without hit effects
    report(a, b, 1);
    scene->update(kFrame);
    EXPECT_EQ(b->getHitSoundId, 0u);
    a->isSilentAtk = false;
    report(a, b, 1);
    scene->update(kFrame);
    EXPECT_NE(b->getHitSoundId, 0u);

    // A fresh target, whose sound id cannot be left over from the hits on b.
    VavareraraRodida* c = spawn(TeamIdEnemy, 300);
    Json::Value record;
    record["x"] = 280;
    GameItem* item = scene->addGameItemWithJsonData(record);
    ASSERT_NE(item, nullptr);
    c->lastHitInfo.damage = 1;
    c->lastHitInfo.hitPart = GM::HitPartBody;
    // No update follows, so on this path the sound has to start within the call itself.
    scene->cacheGameItemAttackAction(item, c, eng::Vec2(300, 200));
    EXPECT_NE(c->getHitSoundId, 0u) << "a flying item's hit sounds too";
}

}  // namespace
