// The fighter object on its own: what construction builds, the links to its battle scene,
// the skeleton property, and what going away releases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "FighterTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "battle/GameItem.h"

namespace {

using fightertest::FakeDelegate;

// Checks the fighter object apart from its moves, mostly on fighters made by the bare constructor,
// so that defaults, child nodes and reference counts can be read without a role or skeleton. A
// second fixture adds a battle delegate and a level to follow what happens when health reaches
// zero. The reference tests depend on frame boundaries: objects handed to the autorelease pool
// keep an extra reference until a frame has run. Counts are therefore taken after runFrames and
// compared with each other, not with fixed totals.
class FighterObjectTest : public fightertest::FighterTest {
  protected:
    // The constructor's own reference is dropped once the smart pointer holds the fighter, so the
    // caller's copy is the sole owner and leaving its scope destroys the fighter.
    eng::RefPtr<VavareraraRodida> construct(bool cpu = false) {
        auto* fighter = new VavareraraRodida(cpu);
        eng::RefPtr<VavareraraRodida> held(fighter);
        fighter->release();
        return held;
    }
};

int numberOf(const std::string& instanceName) {
    // A name that does not fit the pattern leaves this at -1. If both names in the test below were
    // wrong, it would compare -1 with 0 and still fail.
    int n = -1;
    std::sscanf(instanceName.c_str(), "role_%d", &n);
    return n;
}

TEST_F(FighterObjectTest, ConstructionGivesTheDefaultsAndConsecutiveNames) {
    auto first = construct(true);
    auto second = construct();
    // Only the difference is checked, since the number goes up with each fighter built and depends
    // on how many came before in this process.
    EXPECT_EQ(numberOf(second->roleInstanceName), numberOf(first->roleInstanceName) + 1);
    EXPECT_TRUE(first->getisCPU());
    EXPECT_FALSE(second->getisCPU());

    const VavareraraRodida& f = *first;
    EXPECT_FLOAT_EQ(f.getMaxHP(), 2) << "until a factory sets the role's health";
    EXPECT_EQ(f.getdirection(), DirectionTypeRight);
    EXPECT_EQ(f.teamId, TeamIdNone);
    EXPECT_EQ(f.level, 1);
    EXPECT_TRUE(f.getActive());
    EXPECT_FLOAT_EQ(f.getVisionRange(), 1000);
    EXPECT_EQ(f.getActState(), VavareraraRodida::MotionTypeIdle);
    EXPECT_FLOAT_EQ(f.skeletonSpeed, 1.5f);
    EXPECT_FLOAT_EQ(f.timeScale, 1);
    EXPECT_FLOAT_EQ(f.knockDownGauge, 100);
    EXPECT_FLOAT_EQ(f.comboWindow, 2.5f);
    EXPECT_EQ(f.curEventIndex, -1);
    EXPECT_FLOAT_EQ(f.groundY, GM::defaultGroundY);
    EXPECT_EQ(f.skinInfo.bodyId, "1");
    EXPECT_EQ(f.getSkeletonPlayer(), nullptr);
    EXPECT_EQ(f.getDelegate(), nullptr);
    ASSERT_NE(f.curSkillInfo, nullptr);
    ASSERT_NE(f.nextSkillInfo, nullptr);
    ASSERT_NE(f.defSkillInfo, nullptr);
    // The current and the next skill must be two records, or preparing the next skill would
    // overwrite the one being played.
    EXPECT_NE(f.curSkillInfo, f.nextSkillInfo);
    ASSERT_NE(f.bodyItem, nullptr);
    EXPECT_EQ(f.bodyItem->getParent(), nullptr) << "the body item is never placed in a scene";
    EXPECT_TRUE(f.skillMap.empty());
    EXPECT_TRUE(f.boneMap.empty());
}

TEST_F(FighterObjectTest, TheDebugLabelsAreHiddenChildrenAtTheirRows) {
    // A single fighter would show one row only, so twelve are built and each must land on an
    // allowed one.
    for (int i = 0; i < 12; ++i) {
        auto fighter = construct();
        eng::Label* state = fighter->stateLabel;
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getParent(), fighter.get());
        EXPECT_EQ(state->getString(), "idle");
        EXPECT_EQ(state->getTextColor(), eng::Color4B(0, 0, 255, 255));
        EXPECT_EQ(state->getLocalZOrder(), 100);
        EXPECT_FALSE(state->isVisible());
        const float stateY = state->getPositionY();
        EXPECT_GE(stateY, 260);
        EXPECT_LE(stateY, 310);
        // Rows lie 10 apart from 260 to 310, which gives six. A label at 280 leaves a remainder of
        // 0, while one at 285 would leave 5 and fail.
        EXPECT_FLOAT_EQ(std::fmod(stateY - 260, 10.0f), 0);

        eng::Label* action = fighter->actionLabel;
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->getString(), "none");
        EXPECT_EQ(action->getTextColor(), eng::Color4B(0, 0, 0, 255));
        EXPECT_FALSE(action->isVisible());
        EXPECT_GE(action->getPositionY(), 200);
        EXPECT_LE(action->getPositionY(), 220);
    }
}

TEST_F(FighterObjectTest, PictureChildrenAreHiddenAndMissingPicturesAreLeftOut) {
    {
        // This fighter has to be built before the picture files are written. It shows that
        // construction goes on without them and leaves null pointers, so code that uses these two
        // children must check for null.
        auto bare = construct();
        EXPECT_EQ(bare->hitPosHint, nullptr);
        EXPECT_EQ(bare->defenceIcon, nullptr);
        EXPECT_EQ(bare->getChildrenCount(), 2u) << "only the two labels";
    }
    writePicture("hitPosHint.png");
    writePicture("playerinfobar/deficon.png");
    auto fighter = construct();
    ASSERT_NE(fighter->hitPosHint, nullptr);
    EXPECT_EQ(fighter->hitPosHint->getLocalZOrder(), 135);
    EXPECT_FALSE(fighter->hitPosHint->isVisible());
    ASSERT_NE(fighter->defenceIcon, nullptr);
    EXPECT_FALSE(fighter->defenceIcon->isVisible());
    EXPECT_EQ(fighter->defenceIcon->getParent(), fighter.get());
}

TEST_F(FighterObjectTest, AFighterReleasedWithoutInitialisationLeavesNothingBehind) {
    // A frame is run first so that objects still waiting in the autorelease pool are gone before
    // the count is taken. Otherwise they would vanish later and hide a leak of the same size.
    runFrames(1);
    const std::int64_t before = eng::Ref::liveCount();
    {
        auto fighter = construct();
        EXPECT_GT(eng::Ref::liveCount(), before);
    }
    runFrames(1);  // the labels' own creation reference ends with the frame
    EXPECT_EQ(eng::Ref::liveCount(), before);
}

TEST_F(FighterObjectTest, TheDelegateAndItsSceneAreSetAndClearedTogether) {
    auto fighter = construct();
    eng::RefPtr<FakeDelegate> battle = FakeDelegate::create();
    fighter->setDelegate(battle.get());
    // The delegate is reached through two base types, and their addresses inside one object may
    // differ. Each comparison therefore converts the battle to the matching base first.
    EXPECT_EQ(fighter->getDelegate(), static_cast<PlayerDelegate*>(battle.get()));
    EXPECT_EQ(fighter->scene, static_cast<eng::Node*>(battle.get())) << "the same object seen as a scene";
    fighter->setDelegate(nullptr);
    EXPECT_EQ(fighter->getDelegate(), nullptr);
    EXPECT_EQ(fighter->scene, nullptr);
}

TEST_F(FighterObjectTest, TheSkeletonPropertyHoldsOneReferenceOnItsNode) {
    writeDefaultSkeleton();
    auto fighter = construct();
    eng::RefPtr<eng::SkeletonAnimation> skeleton =
        fighter->createPlayer("totalAnimSL.json", "common_tex.atlas");
    ASSERT_TRUE(skeleton);
    // The count is read as a starting value because the skeleton may have other holders at this
    // point. What matters is one more after setting, no change on setting the same node again, and
    // the starting value after clearing.
    const unsigned held = skeleton->getReferenceCount();
    fighter->setSkeletonPlayer(skeleton);
    EXPECT_EQ(skeleton->getReferenceCount(), held + 1);
    fighter->setSkeletonPlayer(skeleton);
    EXPECT_EQ(skeleton->getReferenceCount(), held + 1) << "the same node changes nothing";
    fighter->setSkeletonPlayer(nullptr);
    EXPECT_EQ(skeleton->getReferenceCount(), held);
}

TEST_F(FighterObjectTest, DestructionReleasesTheRoleTheBookTheSkeletonAndTheTasks) {
    writeDefaultSkeleton();
    eng::RefPtr<BattleRoleInfo> role = eng::autoreleased(new BattleRoleInfo());
    eng::RefPtr<SkillBookInfo> book = eng::autoreleased(new SkillBookInfo());
    eng::RefPtr<RoleTask> task = eng::autoreleased(new RoleTask());
    // Declared outside the inner block so that the skeleton outlives the fighter and can still be
    // examined and updated afterwards.
    eng::RefPtr<eng::SkeletonAnimation> skeleton;
    runFrames(1);  // only the test's own references are left
    const unsigned roleRefs = role->getReferenceCount();
    const unsigned bookRefs = book->getReferenceCount();
    const unsigned taskRefs = task->getReferenceCount();
    {
        // The create function is used here in place of the bare constructor because the test needs
        // a fighter that already has its skeleton, which is also why the default skeleton file is
        // written first.
        eng::RefPtr<VavareraraRodida> fighter = VavareraraRodida::create();
        ASSERT_TRUE(fighter);
        skeleton = fighter->getSkeletonPlayer();
        fighter->setTheRoleInfo(role);
        fighter->setTheSkillBookInfo(book);
        fighter->roleTasks.pushBack(task.get());
        // Each setter and the task list must add exactly one reference. The matching checks after
        // the block then show that destruction gives back exactly that one.
        EXPECT_EQ(role->getReferenceCount(), roleRefs + 1);
        EXPECT_EQ(book->getReferenceCount(), bookRefs + 1);
        EXPECT_EQ(task->getReferenceCount(), taskRefs + 1);
        fighter->removeAllChildren();  // the scene graph's hold; the property still holds one
        runFrames(1);
    }
    runFrames(1);
    EXPECT_EQ(role->getReferenceCount(), roleRefs);
    EXPECT_EQ(book->getReferenceCount(), bookRefs);
    EXPECT_EQ(task->getReferenceCount(), taskRefs);
    EXPECT_EQ(skeleton->getReferenceCount(), 1u) << "only this test holds the skeleton now";
    // Updating the surviving skeleton would run a listener left behind by the fighter, which would
    // then work on freed memory. The line has no check of its own and passes by not crashing.
    skeleton->update(0.1f);  // its listener no longer reaches the fighter
}

TEST_F(FighterObjectTest, PropertiesAreReadAndWrittenAsStored) {
    auto fighter = construct();
    fighter->setDead(true);
    fighter->setdirection(DirectionTypeLeft);
    fighter->setisBoss(true);
    fighter->setCDInterval(0.75f);
    fighter->setActState(VavareraraRodida::MotionTypeBlock);
    std::string name = "skill_0001";
    fighter->setSkillName(name);
    name += "x";
    EXPECT_TRUE(fighter->getDead());
    EXPECT_EQ(fighter->getdirection(), DirectionTypeLeft);
    EXPECT_TRUE(fighter->getisBoss());
    EXPECT_FLOAT_EQ(fighter->getCDInterval(), 0.75f);
    // The plain number pins the value of the enumerator, so inserting another state before it
    // makes this line fail.
    EXPECT_EQ(fighter->getActState(), 37);
    EXPECT_EQ(fighter->getSkillName(), "skill_0001") << "the name is copied";
}

// The kill count goes through the delegate of a fighter in a battle.
class KillCountTest : public fightertest::FighterTest {
  protected:
    void SetUp() override {
        FighterTest::SetUp();
        makePlayer();
        // The enemy count lives in the level that the player record points to, so the link must be
        // in place before a fighter's health is set.
        player()->curBattleLevelInfo = &level;
        battle = FakeDelegate::create();
    }
    void TearDown() override {
        // The level is a member of this fixture, so the player's pointer to it is cleared before
        // the base class tears down the rest.
        player()->curBattleLevelInfo = nullptr;
        FighterTest::TearDown();
    }
    // Only the fields that the kill rules look at are set, without any role or book. A fighter
    // without a delegate counts as being outside a battle.
    eng::RefPtr<VavareraraRodida> soldier(bool mainRole, int team, bool withDelegate) {
        auto* fighter = new VavareraraRodida(true);
        eng::RefPtr<VavareraraRodida> held(fighter);
        fighter->release();
        fighter->isMainRole = mainRole;
        fighter->teamId = team;
        if (withDelegate) fighter->setDelegate(battle.get());
        return held;
    }

    BattleLevelInfo level;
    eng::RefPtr<FakeDelegate> battle;
};

TEST_F(KillCountTest, ZeroHealthCountsOneKillForAnEnemyInABattle) {
    struct Case {
        const char* what;
        bool mainRole;
        int team;
        bool withDelegate;
        int onField;
        int kills;
        int onFieldAfter;
    };
    // A kill needs a fighter that is neither the hero nor on the player's team, a delegate, and at
    // least one enemy on the field. A fighter without a team counts as an enemy, and a field count
    // of 0 stays 0 and does not turn negative.
    const Case cases[] = {
        {"enemy", false, TeamIdEnemy, true, 3, 1, 2},
        {"fighter not yet in a team", false, TeamIdNone, true, 3, 1, 2},
        {"hero", true, TeamIdEnemy, true, 3, 0, 3},
        {"fellow", false, TeamIdPlayer, true, 3, 0, 3},
        {"no enemy left on the field", false, TeamIdEnemy, true, 0, 0, 0},
        {"fighter outside a battle", false, TeamIdEnemy, false, 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The battle and the level are shared by all the cases, so the recorded calls and the
        // field count are set afresh for each one.
        battle->calls.clear();
        level.enemiesOnFieldNum = c.onField;
        auto fighter = soldier(c.mainRole, c.team, c.withDelegate);
        fighter->setCurHP(0);
        // The second drop to zero or below must not count again: with 3 on the field the result is
        // 2, not 1.
        fighter->setCurHP(-3);
        EXPECT_EQ(battle->count("hasKilledOneEnemy"), c.kills);
        EXPECT_EQ(level.enemiesOnFieldNum, c.onFieldAfter);
        EXPECT_FALSE(fighter->deathSoundPending);
    }
}

// Which death sound a fighter's zero health played: "hero" (Death1, Death4), "other"
// (Death2, Death3, Death5) or "" when none, read from the audio log.
std::string deathSoundsPlayed() {
    // Each sound adds its own word and a space, so a sound played twice would read "hero hero "
    // and fail the comparison. That is how the tests check that it plays once.
    std::string kinds;
    for (const auto& call : eng::AudioEngine::getCallLog()) {
        if (call.operation != "play2d") continue;
        const std::string& f = call.file;
        if (f.find("Death1") != std::string::npos || f.find("Death4") != std::string::npos) kinds += "hero ";
        if (f.find("Death2") != std::string::npos || f.find("Death3") != std::string::npos ||
            f.find("Death5") != std::string::npos)
            kinds += "other ";
    }
    // Clearing the log makes each call report only what was played since the call before.
    eng::AudioEngine::clearCallLog();
    return kinds;
}

TEST_F(KillCountTest, TheDeathSoundPlaysOnceAndIsTheHerosForTheHeroAndBosses) {
    for (const char* name : {"Death1.mp3", "Death2.mp3", "Death3.mp3", "Death4.mp3", "Death5.mp3"})
        writeResource(std::string("sound/") + name, "RIFF");
    // Anything logged before this point would be counted as the hero's sound, so the log starts
    // empty.
    eng::AudioEngine::clearCallLog();
    auto hero = soldier(true, TeamIdPlayer, true);
    hero->setCurHP(0);
    hero->setCurHP(0);
    EXPECT_EQ(deathSoundsPlayed(), "hero ");
    auto boss = soldier(false, TeamIdEnemy, true);
    // The boss is on the enemy team and is not the main role, so the flag alone moves it to the
    // hero's group of sounds.
    boss->setisBoss(true);
    boss->setCurHP(-1);
    EXPECT_EQ(deathSoundsPlayed(), "hero ");
    auto plain = soldier(false, TeamIdEnemy, true);
    plain->setCurHP(0);
    plain->setCurHP(0);
    EXPECT_EQ(deathSoundsPlayed(), "other ");
    // Health goes up to 5 and back to 0 on the same fighter, so the sound is tied to the fighter's
    // first death and not to each crossing of zero.
    plain->setCurHP(5);
    plain->setCurHP(0);
    EXPECT_EQ(deathSoundsPlayed(), "") << "health regained does not rearm the sound";
}

}  // namespace
