// Fighters made by their factories: each kind from its role record and skill book,
// initialised with skeleton, hit circles, skills, weapon, colours and overrides, the frame
// step bound to the skeleton; and the battle power and walking pause of a fighter.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

#include "FighterTestSupport.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/ShowModePlayer.h"

namespace {

using fightertest::FakeDelegate;
using V = std::vector<std::string>;

// The fixture fills the skill, book, role and item tables, makes the player, and gives each test a
// recording scene and a battle level. Tests adjust the level, the player's books or a role record,
// call one factory and compare the fighter with the table values. The player points at the level,
// so a change to it affects every factory call that follows until it is undone.
class FighterFactoryTest : public fightertest::FighterTest {
  protected:
    void SetUp() override {
        FighterTest::SetUp();
        writeDefaultSkeleton();
        writeSkeleton("fist.json", "fist.atlas");
        writeSkeleton("tutor.json", "tutor.atlas");
        writeShaders();
        writePicture("playerinfobar/deficon.png");
        // Type 1 skills end up in a fighter's attack list and type 2 skills in its defensive list.
        // The two dart skills share a pack, so a role can learn both by naming the pack alone.
        setConfig(0, "skill.json", parseJson(R"({
            "skill_hit": {"type": 1, "range": 100, "castTime": 0.5, "canBePracticed": true},
            "skill_kick": {"type": 1, "range": 200, "castTime": 0.8},
            "skill_guard": {"type": 2, "getHitPartArray": ["1"]},
            "skill_ouch": {"type": 3, "getHitPartArray": ["2"]},
            "skill_bow": {"type": 0},
            "skill_dart": {"type": 1, "range": 400, "skillPack": "darts", "requiredItemTagArray": ["dart"]},
            "skill_dart2": {"type": 0, "skillPack": "darts"}
        })"));
        // The volume book_dao_vol has a parent but no skeleton or skills of its own, so a fighter
        // can only be built from it through book_dao. The book whole_book_0001 is the starting
        // style that the fallback tests expect, and book_none is left out on purpose so that it
        // counts as unknown.
        setConfig(3, "skillBookConfig.json", parseJson(R"({
            "book_fist": {"id": "book_fist", "anim_json_file": "fist.json", "anim_atlas_file": "fist.atlas",
                "skillIdArray": ["skill_hit", "skill_kick", "skill_guard", "skill_ouch"],
                "skelPartJson": [{"name": "weapon", "skels": ["dao1"], "isSharp": true}]},
            "book_dao": {"id": "book_dao", "anim_json_file": "fist.json", "anim_atlas_file": "fist.atlas",
                "defaultWeaponItemId": "item_dao_0001", "skillIdArray": ["skill_hit"]},
            "book_dao_vol": {"id": "book_dao_vol", "parentBookId": "book_dao"},
            "whole_book_0001": {"id": "whole_book_0001", "anim_json_file": "fist.json",
                "anim_atlas_file": "fist.atlas", "skillIdArray": ["skill_kick"]}
        })"));
        // The roles differ in where their looks and skills come from. The role role_tutor has no
        // book and brings its own skeleton and skill list, while role_tutor_book has both a book
        // and a skill list, which shows which of them wins. The role role_nobook names a book the
        // table lacks.
        setConfig(2, "roleConfig.json", parseJson(R"({
            "role_main_0001": {"hp": 100, "hpGrowth": 10, "roleAtkFactor": 1, "roleScale": 1,
                "attackCD": 1, "skillBookConstId": "book_fist"},
            "role_soldier": {"hp": 50, "roleAtkFactor": 1.2, "roleScale": 1.25, "skillBookConstId": "book_fist",
                "roleAttachmentArray": ["hat"]},
            "role_armed": {"hp": 50, "skillBookConstId": "book_dao", "equippedWeaponId": "item_dao_0002"},
            "role_fellow": {"hp": 60, "skillBookConstId": "book_fist"},
            "role_custom": {"hp": 60, "skillBookConstId": "book_fist",
                "roleSkinJson": {"body": "common_tex", "leg": "3", "arm": "1", "startColorX": 0.1,
                    "startColorY": 0.2, "startColorZ": 0.3}},
            "role_nobook": {"hp": 40, "skillBookConstId": "book_none"},
            "role_tutor": {"hp": 30, "roleScale": 2, "anim_json_file": "tutor.json", "anim_atlas_file": "tutor.atlas",
                "skill_pack_learned": ["darts"], "skill_learned": ["skill_bow", "skill_hit"],
                "poseSkillIdArray": ["skill_bow"], "skillReplaceJson": {"skill_0030": "skill_bow"},
                "skelPartJson": [{"name": "head", "skels": ["body1"]}]},
            "role_tutor_book": {"hp": 30, "skillBookConstId": "book_fist", "skill_learned": ["skill_bow"],
                "skillReplaceJson": {"skill_0030": "skill_bow"}}
        })"));
        // The two factors of a weapon are added to 1, so item_dao_0001 multiplies battle power by
        // 1 + 0.5 + 0.25 = 1.75.
        setConfig(4, "itemConfig.json", parseJson(R"({
            "item_dao_0001": {"id": "item_dao_0001", "category": "weapon", "type": "dao",
                "equipTexFileName": "weaponDao", "basicAtkFactor": 0.5, "bonusAtkFactor": 0.25},
            "item_dao_0002": {"id": "item_dao_0002", "category": "weapon", "type": "dao",
                "equipTexFileName": "weaponDao2", "basicAtkFactor": 1, "bonusAtkFactor": 0}
        })"));
        // The player must exist before the loop below, because configBook reaches the table
        // through it.
        makePlayer();
        // The marks go on the table's own records, so a fighter that uses such a record directly
        // sees its skills as learned. learnAll does not check for null, so each id listed must be
        // in the table.
        for (SkillBookInfo* book :
             {configBook("book_fist"), configBook("book_dao"), configBook("whole_book_0001")})
            learnAll(book);
        battle = FakeDelegate::create();
        // The player gets the address of a fixture member, not a copy, so a test can change the
        // level after this and the next factory call sees it.
        player()->curBattleLevelInfo = &level;
    }
    void TearDown() override {
        // The level is a member of this fixture and dies with it, so the player's pointer is
        // withdrawn before the base class tears down.
        player()->curBattleLevelInfo = nullptr;
        FighterTest::TearDown();
    }
    SkillBookInfo* configBook(const std::string& id) {
        return player()->getOneSkillBookConstInfoWithConstId(id);
    }
    static void learnAll(SkillBookInfo* book) {
        for (SkillInfo* skill : book->allSkills)
            skill->learningStatus = LearningStatusLearned;
    }
    // A book the player owns (the record holds the one reference) at a level.
    SkillBookInfo* ownBook(const std::string& id, int bookLevel) {
        // This record is a different object from the table's record with the same id, which lets
        // the tests tell by address whose book a fighter took.
        auto* book = new SkillBookInfo(id);
        book->curLevel = bookLevel;
        book->learningStatus = LearningStatusLearned;
        learnAll(book);
        player()->skillBookInfoMap[id] = book;
        return book;
    }
    // Makes a role record with one owner. The new object starts with one reference and the RefPtr
    // adds a second, so the release must come after the RefPtr is built; the other way round it
    // would destroy the record.
    eng::RefPtr<BattleRoleInfo> roleRecord(const std::string& roleId, int roleLevel, int team) {
        auto* role = new BattleRoleInfo(roleId);
        eng::RefPtr<BattleRoleInfo> held(role);
        role->release();
        role->roleId = roleId;
        role->level = roleLevel;
        role->teamId = team;
        return held;
    }
    std::string textureKey(VavareraraRodida* fighter, const char* uniform) {
        eng::GLProgramState* state = fighter->getSkeletonPlayer()->getGLProgramState();
        eng::Texture2D* texture = state ? state->getUniformTexture(uniform) : nullptr;
        return texture ? texture->getKey() : "<none>";
    }
    // The value -1 cannot be a real colour component, so a missing shader state or uniform can
    // never match an expected tint.
    static eng::Vec3 tint(VavareraraRodida* fighter) {
        eng::GLProgramState* state = fighter->getSkeletonPlayer()->getGLProgramState();
        return state ? state->getUniformVec3("sColor").value_or(eng::Vec3{-1, -1, -1})
                     : eng::Vec3{-1, -1, -1};
    }

    BattleLevelInfo level;
    // The fake scene also records what fighters ask of it, such as grounds and items, and several
    // tests read those lists.
    eng::RefPtr<FakeDelegate> battle;
};

TEST_F(FighterFactoryTest, ASoldierIsInitialisedFromItsRoleAndBook) {
    eng::RefPtr<VavareraraRodida> soldier = VavareraraRodida::createRoleWithConfig(
        battle, true, "", "role_soldier", 4, TeamIdEnemy, false, false);
    ASSERT_TRUE(soldier);
    EXPECT_TRUE(soldier->getisCPU());
    EXPECT_EQ(soldier->teamId, TeamIdEnemy);
    EXPECT_EQ(soldier->level, 4);
    // The one fake object serves both as delegate and as scene node. The casts choose the base to
    // compare, since the two base addresses need not be equal.
    EXPECT_EQ(soldier->getDelegate(), static_cast<PlayerDelegate*>(battle.get()));
    EXPECT_EQ(soldier->scene, static_cast<eng::Node*>(battle.get()));
    EXPECT_EQ(soldier->usingSkillBookId, "book_fist");
    EXPECT_EQ(soldier->theSkillBookInfo.get(), configBook("book_fist"));
    // The common factor 0.8 is multiplied by the role's own 1.25, which gives a scale of 1.
    EXPECT_FLOAT_EQ(soldier->scale, 0.8f * 1.25f);
    EXPECT_FLOAT_EQ(soldier->attackFactor, 1.2f) << "a soldier's book adds the level-1 bonus, which is none";

    eng::SkeletonAnimation* skeleton = soldier->getSkeletonPlayer();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getParent(), soldier.get());
    EXPECT_FLOAT_EQ(skeleton->getScaleX(), soldier->scale);
    // The skeleton runs at 1.5 while the fighter's own time scale stays 1, so the two are separate
    // settings.
    EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 1.5f);
    EXPECT_FLOAT_EQ(soldier->getTimeScale(), 1);
    // The second skeleton is a hidden child of the fighter. With no mix time its pose is not
    // blended with the previous animation, and calcRootBone belongs to it while roleBone belongs
    // to the visible one.
    ASSERT_TRUE(soldier->calcSkeleton);
    EXPECT_FALSE(soldier->calcSkeleton->isVisible());
    EXPECT_FLOAT_EQ(soldier->calcSkeleton->getDefaultMix(), 0);
    EXPECT_EQ(soldier->calcSkeleton->getParent(), soldier.get());
    EXPECT_EQ(soldier->roleBone, skeleton->findBone("role"));
    EXPECT_EQ(soldier->calcRootBone, soldier->calcSkeleton->findBone("roleRoot"));
    EXPECT_NE(soldier->calcHeadBone, nullptr);
    EXPECT_NE(skeleton->findSlot("hat")->getAttachment(), nullptr) << "the role's attachments are shown";

    // A fighter without a book has 22 circles, as the last factory test shows, and the one weapon
    // entry in book_fist makes 23.
    EXPECT_EQ(soldier->itemCheckBones.size(), 23u) << "the default circles and the book's weapon circle";
    ASSERT_EQ(soldier->partBoneMap[GM::HitPartWeapon].size(), 1u);
    EXPECT_TRUE(soldier->partBoneMap[GM::HitPartWeapon][0]->isSharp);
    EXPECT_EQ(soldier->attackSkillIds, (V{"skill_hit", "skill_kick"}));
    EXPECT_EQ(soldier->defensiveSkillIds, (V{"skill_guard"}));
    // With a scale of 1 the offset is 137.5, so the icon stands at 275.
    EXPECT_FLOAT_EQ(soldier->footOffsetY, soldier->scale * 137.5f);
    ASSERT_NE(soldier->defenceIcon, nullptr);
    EXPECT_FLOAT_EQ(soldier->defenceIcon->getPositionY(), 2 * soldier->footOffsetY);
    EXPECT_EQ(battle->askedGrounds, (V{"floor1"}));
    EXPECT_EQ(soldier->equippedWeapon, nullptr) << "the book names no weapon";

    // The walking pause has already been drawn at creation, so it lies in the range of
    // setNewMoveCD and is not 0.
    EXPECT_GE(soldier->moveCD, 1);
    EXPECT_LE(soldier->moveCD, 2.98f);
    EXPECT_EQ(tint(soldier), (eng::Vec3{140.0f / 255, 58.0f / 255, 4.0f / 255})) << "an enemy's colour";
}

TEST_F(FighterFactoryTest, TheBooksWeaponOrTheRolesReplacementIsHeldHidden) {
    eng::RefPtr<VavareraraRodida> armed = VavareraraRodida::createWithRoleId("role_armed", true, battle, 1);
    ASSERT_TRUE(armed);
    EXPECT_EQ(armed->teamId, TeamIdEnemy);
    ASSERT_EQ(battle->addedItemRecords.size(), 1u);
    EXPECT_EQ(battle->addedItemRecords[0]["id"].asString(), "item_dao_0002")
        << "the role's weapon replaces the book's";
    ASSERT_NE(armed->equippedWeapon, nullptr);
    EXPECT_FALSE(armed->equippedWeapon->isVisible());
    // The picture is written only after the fighter was made, so the colours are applied again to
    // bind the weapon texture.
    writePicture("items/weapon/weaponDao2.png", 40, 4);
    armed->setColorAccordingToTeamId();
    EXPECT_EQ(textureKey(armed, "weaponTex"), "items/weapon/weaponDao2.png") << "the hand's weapon is drawn";

    // This role names no weapon, so the default weapon of book_dao is asked for. It is the second
    // record because the scene's list keeps growing through the test.
    eng::RefPtr<VavareraraRodida> dao = VavareraraRodida::createRoleWithConfig(
        battle, true, "book_dao", "role_soldier", 1, TeamIdEnemy, false, false);
    ASSERT_EQ(battle->addedItemRecords.size(), 2u);
    EXPECT_EQ(battle->addedItemRecords[1]["id"].asString(), "item_dao_0001");

    // The fake scene now gives no item. The fighter must still be made, and the same holds below
    // with no scene at all, where it has no ground either.
    battle->makeItems = false;
    eng::RefPtr<VavareraraRodida> refused = VavareraraRodida::createWithRoleId("role_armed", true, battle, 1);
    EXPECT_EQ(refused->equippedWeapon, nullptr) << "no item from the scene: bare hands";
    eng::RefPtr<VavareraraRodida> alone = VavareraraRodida::createWithRoleId("role_armed", true, nullptr, 1);
    EXPECT_EQ(alone->equippedWeapon, nullptr);
    EXPECT_EQ(alone->curGroundInfo, nullptr);
}

// The fallback replaces the whole style, not just the id: the only skill left is skill_kick, the
// one skill of whole_book_0001.
TEST_F(FighterFactoryTest, AnUnknownBookFallsBackToTheStartingStyle) {
    eng::RefPtr<VavareraraRodida> fighter =
        VavareraraRodida::createRoleWithConfig(battle, true, "", "role_nobook", 1, TeamIdEnemy, false, false);
    ASSERT_TRUE(fighter);
    EXPECT_EQ(fighter->usingSkillBookId, "whole_book_0001");
    EXPECT_EQ(fighter->allSkillIds, (V{"skill_kick"}));
}

TEST_F(FighterFactoryTest, EveryWayInGivesAStyleOfTheTableAndSaysSoOnce) {
    // A style the table does not hold, as an answer, a save or a record can name one.
    eng::RefPtr<SkillBookInfo> unknown(new SkillBookInfo("book_none"));
    // The RefPtr has its own reference by now, so this drops the one from new. The variable must
    // stay alive through the loop, because the cases pass its raw pointer.
    unknown->release();
    // A null book is a valid argument here: it makes the record of a fighter that has no style at
    // all, which must end like an unknown one.
    auto withBook = [this](const char* roleId, SkillBookInfo* book) {
        eng::RefPtr<BattleRoleInfo> role = roleRecord(roleId, 2, TeamIdEnemy);
        role->setUsingSkillBookInfo(book);
        return role;
    };
    struct Case {
        const char* what;
        // The making is put off in a function so that the log can be counted first, and so that a
        // case changes the level only when its turn comes.
        std::function<eng::RefPtr<VavareraraRodida>()> make;
    };
    const Case cases[] = {
        {"a fellow or duel pick without a book",
         [&] { return eng::RefPtr<VavareraraRodida>(VavareraraRodida::createRoleWithBattleRoleInfo(
                   withBook("role_fellow", nullptr), battle)); }},
        {"a fellow or duel pick with an unknown book",
         [&] { return eng::RefPtr<VavareraraRodida>(VavareraraRodida::createRoleWithBattleRoleInfo(
                   withBook("role_fellow", unknown.get()), battle)); }},
        {"a boss",
         [&] {
             // The boss record stays on the level while the later cases run and is removed after
             // the loop, as is the lent style set further down.
             level.bossRoleInfo = withBook("role_soldier", unknown.get());
             return eng::RefPtr<VavareraraRodida>(VavareraraRodida::createBoss("", battle));
         }},
        {"a PvP opponent",
         [&] { return eng::RefPtr<VavareraraRodida>(
                   VavareraraRodida::createPkRole(withBook("role_fellow", unknown.get()), battle)); }},
        {"the hero lent a style by the level",
         [&] {
             level.mainRoleUseSkillBookId = "book_none";
             return eng::RefPtr<VavareraraRodida>(VavareraraRodida::createMainRole(battle, "", "role_main_0001"));
         }},
        {"a demonstration fighter",
         [&] { return eng::RefPtr<VavareraraRodida>(VavareraraRodida::createWithBookId("book_none", 2, battle)); }},
        {"a performer whose role names an unknown book",
         [&] { return eng::RefPtr<VavareraraRodida>(VavareraraRodida::createSkillItemWithRoleId("role_nobook", 1)); }},
        {"the styles screen's show fighter",
         [&] { return eng::RefPtr<VavareraraRodida>(ShowModePlayer::create(unknown.get(), false)); }},
    };
    auto linesSaid = [this] {
        return std::count_if(logLines().begin(), logLines().end(), [](const std::string& line) {
            return line.find("skill-book table") != std::string::npos;
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counting the difference per case means that each fighter made must report its unknown
        // style, even though earlier cases reported the same id, and must not report it twice.
        const auto before = linesSaid();
        eng::RefPtr<VavareraraRodida> fighter = c.make();
        ASSERT_TRUE(fighter);
        EXPECT_EQ(fighter->usingSkillBookId, "whole_book_0001") << "the starting style";
        ASSERT_TRUE(fighter->getSkeletonPlayer()) << "the starting style's skeleton";
        EXPECT_TRUE(fighter->fightsWithStyleOfTheTable());
        EXPECT_EQ(linesSaid() - before, 1);
    }
    level.mainRoleUseSkillBookId.clear();
    level.bossRoleInfo = nullptr;
}

TEST_F(FighterFactoryTest, TheHeroUsesThePlayersBookWithItsLevelBonus) {
    // The player's book is at level 3 while the table has its own record of book_fist, so both the
    // address and the bonus show which one the hero took.
    SkillBookInfo* own = ownBook("book_fist", 3);
    player()->usingSkillBookInfo = own;
    eng::RefPtr<VavareraraRodida> hero = VavareraraRodida::createMainRole(battle, "", "role_main_0001");
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->theSkillBookInfo.get(), own);
    EXPECT_TRUE(hero->isMainRole);
    EXPECT_FALSE(hero->getisCPU());
    EXPECT_EQ(hero->teamId, TeamIdPlayer);
    EXPECT_EQ(hero->level, player()->getLevel());
    // The role's attack factor of 1 plus the bonus of 0.5 gives 1.5.
    EXPECT_FLOAT_EQ(hero->attackFactor, 1.5f) << "a level-3 book adds 0.5";
    EXPECT_TRUE(hero->keepBodyAfterDeath);
    EXPECT_TRUE(hero->usesSkillPreference);
    EXPECT_FLOAT_EQ(hero->skillPrecision, 1);
    EXPECT_FLOAT_EQ(hero->useCounterSkillProb, 0.3f);
    // The gauge starts full, and its regeneration of 26 is a tenth of the maximum of 260.
    EXPECT_FLOAT_EQ(hero->knockDownGauge, 260);
    EXPECT_FLOAT_EQ(hero->knockDownGaugeMax, 260);
    EXPECT_FLOAT_EQ(hero->knockDownGaugeRegen, 26);
    // The addresses are compared because the hero's record must point at the player's own training
    // data; a copy would not carry progress back to the player.
    EXPECT_EQ(hero->theRoleInfo->skillTrainingDoc, &player()->skillTrainingDoc);
    // Of the hero's skills only skill_hit is marked as fit for practice, so it is the one chosen.
    ASSERT_NE(hero->curPracticeSkill, nullptr);
    EXPECT_EQ(hero->curPracticeSkill->skillId, "skill_hit");
    // (damage factor at level 3 − 1 + role attack) × no weapon × health
    EXPECT_FLOAT_EQ(hero->battlePower, (1.5f - 1 + 1) * 100);
    EXPECT_EQ(tint(hero),
              (eng::Vec3{player()->getSkinInfo().startColor.x, player()->getSkinInfo().startColor.y,
                         player()->getSkinInfo().startColor.z}))
        << "the hero keeps its skin's colour";

    // The hero's own role is used for this soldier, so the attack factor differs only through the
    // book bonus and stays at the role's 1.
    eng::RefPtr<VavareraraRodida> soldier = VavareraraRodida::createRoleWithConfig(
        battle, true, "", "role_main_0001", 1, TeamIdEnemy, false, false);
    EXPECT_FLOAT_EQ(soldier->attackFactor, 1) << "the same book gives a soldier no bonus";
}

TEST_F(FighterFactoryTest, TheHerosBookFollowsTheArgumentThenTheBattleLevel) {
    SkillBookInfo* fist = ownBook("book_fist", 1);
    SkillBookInfo* dao = ownBook("book_dao", 2);
    player()->usingSkillBookInfo = fist;

    // The player fights with book_fist but also owns book_dao, so naming the latter must switch
    // the style for this fighter.
    eng::RefPtr<VavareraraRodida> asked =
        VavareraraRodida::createMainRole(battle, "book_dao", "role_main_0001");
    EXPECT_EQ(asked->theSkillBookInfo.get(), dao);
    // This book is in the table but not among the player's, and being in the table is not enough
    // for the argument.
    eng::RefPtr<VavareraraRodida> notOwned =
        VavareraraRodida::createMainRole(battle, "whole_book_0001", "role_main_0001");
    EXPECT_EQ(notOwned->theSkillBookInfo.get(), fist) << "a book the player lacks gives the book in use";

    // A style lent by the level need not be owned. It gets a fresh record at the level's chosen
    // book level, so the shared table record keeps its own level.
    level.mainRoleUseSkillBookId = "whole_book_0001";
    level.mainRoleUseSkillBookLevel = 5;
    eng::RefPtr<VavareraraRodida> lent = VavareraraRodida::createMainRole(battle, "", "role_main_0001");
    ASSERT_TRUE(lent->theSkillBookInfo);
    EXPECT_EQ(lent->usingSkillBookId, "whole_book_0001");
    EXPECT_EQ(lent->theSkillBookInfo->curLevel, 5);
    EXPECT_NE(lent->theSkillBookInfo.get(), configBook("whole_book_0001")) << "a book of its own";
    // The fighter and its role record must hold the same book object, or a later change to one
    // would not reach the other.
    EXPECT_EQ(lent->theRoleInfo->usingSkillBookInfo.get(), lent->theSkillBookInfo.get());

    // The lent style is cleared first so that the required style is tried on its own.
    level.mainRoleUseSkillBookId.clear();
    level.requireMainRoleSkillBookId = "book_dao";
    eng::RefPtr<VavareraraRodida> required = VavareraraRodida::createMainRole(battle, "", "role_main_0001");
    EXPECT_EQ(required->theSkillBookInfo.get(), dao);
    // Unlike a lent style, a required one has to be owned; otherwise the hero keeps the book in
    // use.
    level.requireMainRoleSkillBookId = "whole_book_0001";
    eng::RefPtr<VavareraraRodida> requiredMissing =
        VavareraraRodida::createMainRole(battle, "", "role_main_0001");
    EXPECT_EQ(requiredMissing->theSkillBookInfo.get(), fist);
}

TEST_F(FighterFactoryTest, ASoldiersLevelComesFromTheBattleLevelWhenItsRecordHasNone) {
    // These numbers give the second case its 16: soldier level 4, plus 2 for the level index, plus
    // 10 for the one game round before the current second one. Counting both rounds would give 26.
    level.soldierLevel = 4;
    player()->curBattleLevelIndex = 2;
    player()->curGameRound = 2;
    player()->levelsPerGameRound = 10;
    struct Case {
        const char* what;
        int recordLevel;
        bool special;
        const char* mode;
        int expected;
    };
    const Case cases[] = {
        {"record's own level", 6, false, "", 6},
        {"soldier level with the player's bonus", 0, false, "", 4 + 2 + 10},
        {"special level: no bonus", 0, true, "", 4},
        {"practice: the player's level", 0, false, "practice", player()->getLevel()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The level object is shared by the cases, so both settings are written each time and
        // nothing carries over from the case before.
        level.isSpecial = c.special;
        level.battleMode = c.mode;
        // A new record is needed for each case, because createCPU writes the computed level back
        // into it and a used record would then count as having its own level.
        auto role = roleRecord("role_soldier", c.recordLevel, 0);
        eng::RefPtr<VavareraraRodida> cpu = VavareraraRodida::createCPU(battle, role, "ignored");
        ASSERT_TRUE(cpu);
        EXPECT_EQ(cpu->level, c.expected);
        EXPECT_EQ(role->level, c.expected);
        EXPECT_EQ(cpu->teamId, TeamIdEnemy);
        EXPECT_TRUE(cpu->getisCPU());
        EXPECT_TRUE(cpu->mayFlee);
        EXPECT_GT(cpu->battlePower, 0);
    }
}

TEST_F(FighterFactoryTest, ASoldierComesFromTheQueueAndNeedsAConfiguredBook) {
    // The second queued role names an unknown book. Other factories give such a role the starting
    // style, but a queued soldier is refused.
    level.rolesToAdd.push_back(roleRecord("role_soldier", 2, 0));
    level.rolesToAdd.push_back(roleRecord("role_nobook", 2, 0));
    eng::RefPtr<VavareraraRodida> first = VavareraraRodida::createCPU(battle, nullptr, "");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->roleConstId, "role_soldier");
    // The fighter holds the very record from the queue, so changes to either are seen by both.
    EXPECT_EQ(first->theRoleInfo.get(), level.rolesToAdd[0].get()) << "the level's record, shared";
    // The refused soldier still uses up its place in the queue, so the next call moves on instead
    // of trying the same record again.
    EXPECT_EQ(VavareraraRodida::createCPU(battle, nullptr, ""), nullptr)
        << "a soldier without a book is not made";
    EXPECT_EQ(VavareraraRodida::createCPU(battle, nullptr, ""), nullptr) << "the queue is empty";
    // Two entries were taken, and the call on the empty queue left the index where it was.
    EXPECT_EQ(level.rolesToAddIndex, 2);
}

TEST_F(FighterFactoryTest, BossesAndPvpOpponentsAreMadeFromTheirRecords) {
    // This has to run before the level is given a boss record.
    EXPECT_EQ(VavareraraRodida::createBoss("", battle), nullptr) << "a level without a boss";
    level.bossRoleInfo = roleRecord("role_soldier", 3, TeamIdEnemy);
    // The boss mark comes from the record, and the fighter must take it over from there.
    level.bossRoleInfo->isBoss = true;
    eng::RefPtr<VavareraraRodida> boss = VavareraraRodida::createBoss("ignored", battle);
    ASSERT_TRUE(boss);
    EXPECT_TRUE(boss->getisBoss());
    EXPECT_TRUE(boss->keepBodyAfterDeath);
    EXPECT_FALSE(boss->usesSkillPreference);
    EXPECT_FLOAT_EQ(boss->knockDownGaugeMax, 260);
    EXPECT_EQ(boss->level, 3);

    auto opponent = roleRecord("role_fellow", 5, TeamIdEnemy);
    // Overrides replace the computed values: the power is 4 × 1000 = 4000, although the role's own
    // health is only 60.
    opponent->atkOverride = 4;
    opponent->hpOverride = 1000;
    eng::RefPtr<VavareraraRodida> pk = VavareraraRodida::createPkRole(opponent, battle);
    ASSERT_TRUE(pk);
    EXPECT_TRUE(pk->usesSkillPreference);
    EXPECT_FLOAT_EQ(pk->skillPrecision, 1);
    EXPECT_FLOAT_EQ(pk->knockDownGaugeRegen, 26);
    EXPECT_FLOAT_EQ(pk->getMaxHP(), 1000) << "the health override";
    EXPECT_FLOAT_EQ(pk->curHP, 1000);
    EXPECT_FLOAT_EQ(pk->battlePower, 4 * 1000) << "both overrides";
}

TEST_F(FighterFactoryTest, OverridesAndColoursApplyOnlyAtFullScale) {
    auto role = roleRecord("role_fellow", 1, TeamIdPlayer);
    role->hpOverride = 500;
    // A cooldown of 0 is a real override and must be read back as 0, not taken as a missing value.
    role->cdTimeOverride = 0;
    role->precisionOverride = 0.4f;
    eng::RefPtr<VavareraraRodida> fellow = VavareraraRodida::createRoleWithBattleRoleInfo(role, battle);
    ASSERT_TRUE(fellow);
    EXPECT_FLOAT_EQ(fellow->getMaxHP(), 500);
    EXPECT_FLOAT_EQ(fellow->getCDTime(), 0);
    // The precision override ends up as the chance to use a defensive skill.
    EXPECT_FLOAT_EQ(fellow->useDefensiveSkillProb, 0.4f);
    EXPECT_EQ(tint(fellow), (eng::Vec3{79.0f / 255, 79.0f / 255, 220.0f / 255})) << "a fellow of the hero";

    // The same record is used again at half scale, so every difference from the fighter above
    // comes from the scale alone.
    auto* small = new VavareraraRodida(true);
    eng::RefPtr<VavareraraRodida> held(small);
    small->release();
    ASSERT_TRUE(small->initWithBattleRoleInfo(role, battle, 0.5f));
    // The health is the 60 of the role table and not the 500 of the override.
    EXPECT_FLOAT_EQ(small->getMaxHP(), 60) << "a small menu fighter keeps its record's defaults";
    EXPECT_FLOAT_EQ(small->scale, 0.8f * 0.5f);
    EXPECT_EQ(small->getSkeletonPlayer()->getGLProgramState(), nullptr) << "and its looks";
    // A drawn pause is at least 1, so 0 shows that none was drawn for the small fighter.
    EXPECT_FLOAT_EQ(small->moveCD, 0);
}

TEST_F(FighterFactoryTest, ACustomSkinKeepsItsColoursAndLosesTheAtlasPartName) {
    auto role = roleRecord("role_custom", 1, TeamIdEnemy);
    // The checks below mean something only if the record took up the skin from the role table, so
    // the test stops here if it did not.
    ASSERT_TRUE(role->hasCustomSkin);
    eng::RefPtr<VavareraraRodida> fighter = VavareraraRodida::createRoleWithBattleRoleInfo(role, battle);
    EXPECT_EQ(fighter->skinInfo.bodyId, "1") << "\"common_tex\" becomes \"1\"";
    EXPECT_EQ(fighter->skinInfo.legId, "3");
    // The tint comes from the skin's three start colour values, although the fighter is on the
    // enemy team.
    EXPECT_EQ(tint(fighter), (eng::Vec3{0.1f, 0.2f, 0.3f}));
}

TEST_F(FighterFactoryTest, BattlePowerIsAttackTimesHealthWithTheWeaponsFactors) {
    // The book's default weapon supplies the factor: 1.2 × 1.75 × 50 = 105.
    eng::RefPtr<VavareraraRodida> soldier = VavareraraRodida::createRoleWithConfig(
        battle, true, "book_dao", "role_soldier", 1, TeamIdEnemy, false, false);
    ASSERT_NE(soldier->equippedWeapon, nullptr);
    // (1 − 1 + 1.2) × (1 + 0.5 + 0.25) × 50
    EXPECT_FLOAT_EQ(soldier->calculateCurBattlePower(), 1.2f * 1.75f * 50);
    EXPECT_FLOAT_EQ(soldier->battlePower, 1.2f * 1.75f * 50);
    // At level 5 the book's damage factor is 2, so the power becomes 2.2 × 1.75 × 50 = 192.5. The
    // fighter's own level is still 1, which shows that the book's level is what counts.
    soldier->theSkillBookInfo->curLevel = 5;
    EXPECT_FLOAT_EQ(soldier->calculateCurBattlePower(), (2.0f - 1 + 1.2f) * 1.75f * 50)
        << "the book's own level";
    // A soldier can use the table's own book record, so the level is put back to 1.
    soldier->theSkillBookInfo->curLevel = 1;
}

TEST_F(FighterFactoryTest, ADemonstrationFighterUsesTheParentBookAndTheHerosRole) {
    // The volume resolves to its parent before the fighter is built, and the level argument goes
    // to the book and the role record.
    eng::RefPtr<VavareraraRodida> demo = VavareraraRodida::createWithBookId("book_dao_vol", 4, battle);
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->usingSkillBookId, "book_dao");
    EXPECT_EQ(demo->theSkillBookInfo->curLevel, 4);
    // The fighter's own level stays 1 even though its book and role record are at 4.
    EXPECT_EQ(demo->level, 1);
    EXPECT_EQ(demo->teamId, TeamIdNone);
    EXPECT_EQ(demo->roleConstId, "role_main_0001");
    EXPECT_EQ(demo->theRoleInfo->level, 4);
    EXPECT_FLOAT_EQ(demo->attackFactor, 3);
    EXPECT_EQ(demo->getDelegate(), static_cast<PlayerDelegate*>(battle.get()));
    EXPECT_NE(demo->getSkeletonPlayer(), nullptr);
    // The parent book names a default weapon, but a demonstration fighter is made without it.
    EXPECT_EQ(demo->equippedWeapon, nullptr);
}

TEST_F(FighterFactoryTest, APerformerIsBuiltFromItsRoleRecordAlone) {
    eng::RefPtr<VavareraraRodida> tutor = VavareraraRodida::createSkillItemWithRoleId("role_tutor", 1);
    ASSERT_TRUE(tutor);
    EXPECT_TRUE(tutor->isShowActor);
    EXPECT_TRUE(tutor->getisCPU());
    EXPECT_EQ(tutor->getDelegate(), nullptr);
    // The common 0.8 times the role's scale of 2 gives 1.6.
    EXPECT_FLOAT_EQ(tutor->scale, 0.8f * 2) << "scale 1 keeps the role's own scale";
    ASSERT_NE(tutor->getSkeletonPlayer(), nullptr);
    EXPECT_FLOAT_EQ(tutor->getSkeletonPlayer()->getTimeScale(), 1.5f);
    // The skills of learned packs come first, followed by the ones learned singly in the order the
    // role lists them.
    EXPECT_EQ(tutor->allSkillIds, (V{"skill_dart", "skill_dart2", "skill_bow", "skill_hit"}));
    EXPECT_EQ(tutor->poseSkillIds, (V{"skill_bow"}));
    EXPECT_EQ(tutor->skillReplaceMap["skill_0030"], "skill_bow");
    EXPECT_EQ(tutor->partBoneMap[GM::HitPartHead].size(), 1u) << "the role's own bone groups";
    EXPECT_FLOAT_EQ(tutor->theRoleInfo->maxStamina, 120);

    // The given scale takes the place of the role's 2: the result is 0.4, not 0.8.
    eng::RefPtr<VavareraraRodida> small = VavareraraRodida::createSkillItemWithRoleId("role_tutor", 0.5f);
    EXPECT_FLOAT_EQ(small->scale, 0.8f * 0.5f) << "another scale replaces the role's";

    // This role has both a book and a skill list, and the list and the replacements must be
    // ignored.
    eng::RefPtr<VavareraraRodida> booked = VavareraraRodida::createSkillItemWithRoleId("role_tutor_book", 1);
    ASSERT_TRUE(booked);
    EXPECT_EQ(booked->usingSkillBookId, "book_fist");
    EXPECT_EQ(std::count(booked->allSkillIds.begin(), booked->allSkillIds.end(), "skill_bow"), 0)
        << "a role with a book never reads its skill list";
    // The key is counted rather than read with square brackets, which would insert it.
    EXPECT_EQ(booked->skillReplaceMap.count("skill_0030"), 0u);
    // With a record of its own, a performer can change its book without touching the table's.
    EXPECT_NE(booked->theSkillBookInfo.get(), configBook("book_fist")) << "a book record of its own";
}

TEST_F(FighterFactoryTest, TheDefaultFighterStandsOnTheSharedSkeleton) {
    eng::RefPtr<VavareraraRodida> plain = VavareraraRodida::create();
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->getSkeletonPlayer(), nullptr);
    // No book adds a weapon circle here, so only the 22 default ones remain.
    EXPECT_EQ(plain->itemCheckBones.size(), 22u);
    EXPECT_FLOAT_EQ(plain->getSkeletonPlayer()->getTimeScale(), 1.5f);
    EXPECT_EQ(plain->teamId, TeamIdNone);
}

TEST_F(FighterFactoryTest, TheWalkingPauseLiesBetweenOneAndAlmostThreeSeconds) {
    auto* fighter = new VavareraraRodida(false);
    eng::RefPtr<VavareraraRodida> held(fighter);
    fighter->release();
    // Both start values lie outside what can be drawn at their end of the range, so the first draw
    // replaces them.
    float low = 10;
    float high = 0;
    // Seeding anew each time samples the first draw of 400 seeds, which keeps the result the same
    // in every run.
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        eng::seedRandom(seed);
        fighter->setNewMoveCD();
        low = std::min(low, fighter->moveCD);
        high = std::max(high, fighter->moveCD);
    }
    // The bounds are checked from both sides: no draw leaves the range, and the draws come close
    // to both ends, so a range that had become too narrow would fail as well.
    EXPECT_GE(low, 1);
    EXPECT_LT(low, 1.1f);
    // The small margin allows for float rounding at the upper end.
    EXPECT_LE(high, 2.98f + 1e-5f);
    EXPECT_GT(high, 2.8f);
}

}  // namespace
