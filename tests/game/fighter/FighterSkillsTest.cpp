// A fighter's skill sets: its books' skills filed by type and subtype, included books,
// the skills the level-up table unlocks, the orderings, and the record fill for use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FighterTestSupport.h"
#include "engine/base/Log.h"

namespace {

using fightertest::FakeDelegate;
using V = std::vector<std::string>;

// Keeps the order of the records, so comparing the result with a list checks the sorting as well
// as the members, and a failure prints ids instead of pointers. The list must hold no null
// entries.
V idsOf(const std::vector<SkillInfo*>& skills) {
    V ids;
    for (const SkillInfo* skill : skills)
        ids.push_back(skill->skillId);
    return ids;
}

// SetUp only fills the JSON members, which a test may still change. writeAll then writes them out
// and makes the player from them, configBook fetches a book from that player, and fighterWithBook
// builds a fighter from the book. Changes made to the JSON after writeAll have no effect until it
// is called again, and books have to be fetched anew after that.
class FighterSkillsTest : public fightertest::FighterTest {
  protected:
    void SetUp() override {
        FighterTest::SetUp();
        skills = parseJson(R"({
            "skill_a1": {"type": 1, "range": 100, "castTime": 0.5, "opDeltaTimeLevel": 2},
            "skill_a2": {"type": 1, "range": 50, "minRange": 50, "rangeY": 10, "bodyMoveDist": 30,
                         "bodyMoveDistY": 5, "castTime": 1.0, "canBePracticed": true},
            "skill_a3": {"type": 1, "range": 300, "castTime": 2.0, "isSpecialSkill": true, "canBePracticed": true},
            "skill_a4": {"type": 1, "range": 200, "castTime": 0.2},
            "skill_d1": {"type": 2, "getHitPartArray": ["1"]},
            "skill_d2": {"type": 2},
            "skill_d3": {"type": 2, "getHitPartArray": ["2"], "requiredSkillBookCategoryArray": ["staff"]},
            "skill_d4": {"type": 2, "getHitPartArray": ["2"], "requiredSkillBookCategoryArray": ["fist"]},
            "skill_h1": {"type": 3, "getHitPartArray": ["2"]},
            "skill_h2": {"type": 3, "getHitPartArray": ["2"], "isSpecialSkill": true},
            "skill_h3": {"type": 3},
            "skill_r1": {"type": 7, "subTypeArray": ["readySkill"]},
            "skill_r2": {"type": 0, "subTypeArray": ["readySkill", "walk"], "replacedSkillId": "skill_0030"},
            "skill_pose": {"type": 0},
            "skill_base": {"type": 0},
            "skill_mid": {"type": 0},
            "skill_shared": {"type": 0},
            "skill_locked": {"type": 1, "range": 10}
        })");
        // book_top includes book_mid, which includes book_base, so the includes go two levels
        // deep. skill_shared stands in both book_top and book_base to show whose record is kept,
        // and book_missing has no entry, so including it must add nothing.
        books = parseJson(R"({
            "book_main": {"id": "book_main", "categoryId": "fist", "poseSkillIdArray": ["skill_pose"],
                "skillIdArray": ["skill_a1", "skill_a2", "skill_a3", "skill_a4", "skill_d1", "skill_d2",
                    "skill_d3", "skill_d4", "skill_h1", "skill_h2", "skill_h3", "skill_r1", "skill_r2"]},
            "book_top": {"id": "book_top", "includeBookIdArray": ["book_mid", "book_missing"],
                "skillIdArray": ["skill_shared", "skill_a1"]},
            "book_mid": {"id": "book_mid", "includeBookIdArray": ["book_base"], "skillIdArray": ["skill_mid"]},
            "book_base": {"id": "book_base", "skillIdArray": ["skill_base", "skill_shared"],
                "poseSkillIdArray": ["skill_pose"]},
            "book_locked": {"id": "book_locked", "skillIdArray": ["skill_locked", "skill_base"]}
        })");
    }
    void writeAll() {
        setConfig(0, "skill.json", skills);
        setConfig(3, "skillBookConfig.json", books);
        setConfig(6, "levelUpConfig.json", levelUp);
        // Comes last, because the player takes its books and unlocked skills from the files
        // written above.
        makePlayer();
    }
    SkillBookInfo* configBook(const std::string& id) {
        // Hands out the record that the player keeps and not a copy. What a test changes in it,
        // such as a status or a priority, is seen by fighters built later.
        return player()->getOneSkillBookConstInfoWithConstId(id);
    }
    static void learnAll(SkillBookInfo* book) {
        // Only the book's own list is marked, not the skills of included books. Attack skills that
        // are not learned are left out of a fighter, so most tests call this before they build
        // one.
        for (SkillInfo* skill : book->allSkills)
            skill->learningStatus = LearningStatusLearned;
    }
    // A bare fighter (no skeleton) given the book, its skills filed and sorted.
    eng::RefPtr<VavareraraRodida> fighterWithBook(SkillBookInfo* book, bool mainRole = false,
                                                  PlayerDelegate* delegate = nullptr) {
        // The book may be null, which gives a fighter with empty sets. The delegate is set before
        // the last step, because initCommonSkillsAndSort asks it for the floor, and the sorting
        // has to wait until the book's skills are filed.
        auto* fighter = new VavareraraRodida(false);
        eng::RefPtr<VavareraraRodida> held(fighter);
        fighter->release();
        fighter->isMainRole = mainRole;
        fighter->setDelegate(delegate);
        fighter->setTheSkillBookInfo(book);
        fighter->initSkillsWithSkillBookInfo(book);
        fighter->initCommonSkillsAndSort();
        return held;
    }

    Json::Value skills;
    Json::Value books;
    // An empty object unlocks nothing, so skills stay locked unless a test fills in a level.
    Json::Value levelUp = Json::Value(Json::objectValue);
};

TEST_F(FighterSkillsTest, RecordsAreFiledIntoEverySetTheyBelongTo) {
    writeAll();
    SkillBookInfo* book = configBook("book_main");
    ASSERT_NE(book, nullptr);
    learnAll(book);
    auto fighter = fighterWithBook(book);

    EXPECT_EQ(fighter->allSkillIds,
              (V{"skill_a1", "skill_a2", "skill_a3", "skill_a4", "skill_d1", "skill_d2", "skill_d3",
                 "skill_d4", "skill_h1", "skill_h2", "skill_h3", "skill_r1", "skill_r2", "skill_pose"}))
        << "a book's pose skills are among its skills";
    EXPECT_EQ(fighter->skillMap.size(), 14u);
    // The ranges are 50, 100 and 200. skill_a3 would come last with 300 but is a special skill and
    // is left out.
    EXPECT_EQ(fighter->attackSkillIds, (V{"skill_a2", "skill_a1", "skill_a4"}))
        << "shortest reach first, no special";
    // skill_d2 has no hit parts and skill_d3 asks for the category staff, while the book is of the
    // category fist. skill_d1 asks for no category and so fits any book.
    EXPECT_EQ(fighter->defensiveSkillIds, (V{"skill_d1", "skill_d4"}))
        << "with hit parts, for the book's category";
    // skill_h2 is left out as a special skill and skill_h3 because it names no hit part.
    EXPECT_EQ(idsOf(fighter->hitReactionSkillArray), (V{"skill_h1"}));
    // Filed by type. skill_r2 has the readySkill subtype but another type, so it turns up only in
    // the lookup by subtype below.
    EXPECT_EQ(idsOf(fighter->getReadySkillArray), (V{"skill_r1"}));
    EXPECT_EQ(idsOf(fighter->practiceSkills), (V{"skill_a3", "skill_a2"}))
        << "longest cast first, special included";
    EXPECT_EQ(idsOf(fighter->getSkillInfoArrayWithSubType("readySkill")), (V{"skill_r1", "skill_r2"}));
    EXPECT_EQ(idsOf(fighter->getSkillInfoArrayWithSubType("walk")), (V{"skill_r2"}));
    EXPECT_TRUE(fighter->getSkillInfoArrayWithSubType("jump").empty());
    // The map leads from the replaced id to the skill that takes its place, not the other way
    // round.
    EXPECT_EQ(fighter->skillReplaceMap["skill_0030"], "skill_r2");
    EXPECT_EQ(fighter->poseSkillIds, (V{"skill_pose"}));

    SkillInfo* own = fighter->getOneSkillInfoWithSkillId("skill_a1");
    ASSERT_NE(own, nullptr);
    // The fighter's record and the book's are separate objects, so what a fight does to the one
    // leaves the other as it was.
    EXPECT_NE(own, book->getOneSkillInfoWithId("skill_a1")) << "the fighter keeps working copies";
    EXPECT_EQ(fighter->getOneSkillInfoWithSkillId("skill_zzz"), nullptr);
}

TEST_F(FighterSkillsTest, SkillsThatMustBeLearnedFirstAreLeftOutUntilTheLevelTableUnlocksThem) {
    writeAll();
    SkillBookInfo* book = configBook("book_locked");
    auto locked = fighterWithBook(book);
    // skill_locked is an attack that nobody has learned, so it is left out. skill_base is an
    // ordinary move and needs no learning.
    EXPECT_EQ(locked->allSkillIds, (V{"skill_base"}));

    // The second id is not in the book and must be passed over without a record being made for it.
    levelUp = parseJson(R"({"1": {"unlockSkillIdArray": ["skill_locked", "skill_not_in_book"]}})");
    writeAll();
    // Fetched again, because writeAll has made a new player and the earlier pointer belongs to the
    // one before.
    book = configBook("book_locked");
    auto unlocked = fighterWithBook(book);
    // The book lists skill_locked first, yet it comes out last: unlocked skills are added after
    // those taken from the book in the ordinary way.
    EXPECT_EQ(unlocked->allSkillIds, (V{"skill_base", "skill_locked"}));
    EXPECT_EQ(unlocked->attackSkillIds, (V{"skill_locked"}));
    EXPECT_EQ(book->getOneSkillInfoWithId("skill_locked")->learningStatus, LearningStatusLearned);
    EXPECT_TRUE(book->learnedSkills.empty()) << "marked learned without joining the learned list";
}

TEST_F(FighterSkillsTest, IncludedBooksComeFirstAndTheirRecordsWin) {
    writeAll();
    SkillBookInfo* base = configBook("book_base");
    // Marks this copy of the shared skill. Reading 7 from the fighter later shows that the record
    // of the innermost book was kept and not the one in book_top.
    base->getOneSkillInfoWithId("skill_shared")->priority = 7;
    SkillBookInfo* top = configBook("book_top");
    learnAll(top);
    auto fighter = fighterWithBook(top);
    // Traced from the inside out: book_base gives skill_base, skill_shared and its pose, book_mid
    // adds skill_mid, and book_top adds only skill_a1, as its skill_shared is already there.
    EXPECT_EQ(fighter->allSkillIds, (V{"skill_base", "skill_shared", "skill_pose", "skill_mid", "skill_a1"}));
    EXPECT_FLOAT_EQ(fighter->getOneSkillInfoWithSkillId("skill_shared")->priority, 7);
    EXPECT_EQ(fighter->poseSkillIds, (V{"skill_pose"}));
}

TEST_F(FighterSkillsTest, ACycleOfIncludedBooksIsCutWithALogLine) {
    books["book_base"]["includeBookIdArray"] = parseJson(R"(["book_top"])");  // top -> mid -> base -> top
    books["book_self"] = parseJson(R"({"id": "book_self", "includeBookIdArray": ["book_twin"],
        "skillIdArray": ["skill_mid"]})");
    books["book_twin"] = parseJson(R"({"id": "book_twin", "includeBookIdArray": ["book_self"],
        "skillIdArray": ["skill_base"]})");
    writeAll();
    learnAll(configBook("book_top"));
    auto fighter = fighterWithBook(configBook("book_top"));
    // The same list as without the cycle, so the cut drops only the repeated visit and no skills.
    EXPECT_EQ(fighter->allSkillIds, (V{"skill_base", "skill_shared", "skill_pose", "skill_mid", "skill_a1"}));
    // The line names the book that is met twice and the book whose include closes the ring.
    EXPECT_TRUE(loggedLineContaining("skill book book_top includes itself through book_base"));

    auto twins = fighterWithBook(configBook("book_self"));
    // book_twin is included and so gives its skill first. Its own include of book_self is the one
    // that is cut.
    EXPECT_EQ(twins->allSkillIds, (V{"skill_base", "skill_mid"}));
    EXPECT_TRUE(loggedLineContaining("skill book book_self includes itself through book_twin"));
}

TEST_F(FighterSkillsTest, TheHeroIncludesOnlyItsOwnLearnedBooks) {
    writeAll();
    SkillBookInfo* top = configBook("book_top");
    learnAll(top);
    auto notOwned = fighterWithBook(top, true);
    // The hero has no record of book_mid, so that include is skipped, and with it everything below
    // it.
    EXPECT_EQ(notOwned->allSkillIds, (V{"skill_shared", "skill_a1"}));

    auto* mid = new SkillBookInfo("book_mid");
    player()->skillBookInfoMap["book_mid"] = mid;  // the player record holds one reference
    // Owning a book that is still being learned is not enough; the list stays as it was.
    mid->learningStatus = LearningStatusLearning;
    auto learning = fighterWithBook(top, true);
    EXPECT_EQ(learning->allSkillIds, (V{"skill_shared", "skill_a1"}));

    mid->learningStatus = LearningStatusLearned;
    auto learned = fighterWithBook(top, true);
    EXPECT_EQ(learned->allSkillIds, (V{"skill_mid", "skill_shared", "skill_a1"}))
        << "the hero's included book is its own; its includes are not owned";
}

TEST_F(FighterSkillsTest, FinishingTheSetsSetsTheFootHeightAndAsksForTheFloor) {
    writeAll();
    eng::RefPtr<FakeDelegate> battle = FakeDelegate::create();
    battle->grounds["floor1"] = GroundInfo{"floor1", 115};
    auto* fighter = new VavareraraRodida(false);
    eng::RefPtr<VavareraraRodida> held(fighter);
    fighter->release();
    fighter->scale = 0.8f;
    fighter->setDelegate(battle.get());
    fighter->initCommonSkillsAndSort();
    // The foot height follows the scale: 137.5 * 0.8 = 110. The fighter without a changed scale
    // further down gets the full 137.5.
    EXPECT_FLOAT_EQ(fighter->footOffsetY, 110);
    // The fighter points at the delegate's own entry and holds no copy of the ground.
    EXPECT_EQ(fighter->curGroundInfo, &battle->grounds["floor1"]);
    EXPECT_EQ(battle->askedGrounds, (V{"floor1"}));

    // With neither a book nor a delegate the sets are still finished, but there is nobody to ask
    // for the floor, so the ground stays null.
    auto alone = fighterWithBook(nullptr);
    EXPECT_EQ(alone->curGroundInfo, nullptr);
    EXPECT_FLOAT_EQ(alone->footOffsetY, 137.5f);
}

TEST_F(FighterSkillsTest, AttackTimeLevelsRiseByOneEveryTwentySkillsInCastOrder) {
    Json::Value many(Json::objectValue);
    Json::Value ids(Json::arrayValue);
    for (int i = 0; i < 25; ++i) {
        const std::string id = eng::formatString("skill_t%02d", i);
        Json::Value skill(Json::objectValue);
        skill["type"] = 1;
        skill["range"] = 100 - i;
        // Runs from 2.5 s for the first skill down to 0.1 s for the last, so a level counted in
        // list order would give the wrong skills the higher value.
        skill["castTime"] = 0.1 * (25 - i);  // cast order is the reverse of the list
        skill["opDeltaTimeLevel"] = 1;
        many[id] = skill;
        ids.append(id);
    }
    skills = many;
    books = Json::Value(Json::objectValue);
    books["book_many"]["id"] = "book_many";
    books["book_many"]["skillIdArray"] = ids;
    writeAll();
    SkillBookInfo* book = configBook("book_many");
    learnAll(book);
    auto fighter = fighterWithBook(book);
    ASSERT_EQ(fighter->attackSkillIds.size(), 25u);
    for (int i = 0; i < 25; ++i) {
        const std::string id = eng::formatString("skill_t%02d", i);
        // Skill 24 has the shortest cast and so order 0. Skill 5 has order 19 and keeps its level
        // of 1; skill 4 has order 20 and is the first to rise to 2.
        const int castOrder = 24 - i;
        EXPECT_EQ(fighter->getOneSkillInfoWithSkillId(id)->castFrame, castOrder < 20 ? 1 : 2) << id;
    }
}

TEST_F(FighterSkillsTest, ARecordFilledForUseIsScaledToTheFighter) {
    writeAll();
    SkillBookInfo* book = configBook("book_main");
    learnAll(book);
    auto fighter = fighterWithBook(book);
    // Set after the sets are built, which shows that the scaling is done when a record is filled
    // and not when the skills are filed.
    fighter->roleScale = 1.2f;
    fighter->setPosition(321, 50);
    SkillInfo record;
    fighter->setSkillInfoWithSkillName(&record, "skill_a2");
    EXPECT_EQ(record.skillId, "skill_a2");
    // 50 * 1.2 = 60. The other lengths go the same way: 10 becomes 12, 30 becomes 36 and 5 becomes
    // 6. The start position below is taken from the fighter without scaling.
    EXPECT_FLOAT_EQ(record.range, 60);
    EXPECT_FLOAT_EQ(record.minRange, 60);
    EXPECT_FLOAT_EQ(record.rangeY, 12);
    EXPECT_FLOAT_EQ(record.bodyMoveDist, 36);
    EXPECT_FLOAT_EQ(record.bodyMoveDistY, 6);
    EXPECT_FLOAT_EQ(record.startPosX, 321);
    EXPECT_EQ(record.learningStatus, LearningStatusLearned) << "copied from the book's record";

    SkillInfo outside;
    fighter->setSkillInfoWithSkillName(&outside, "skill_base");
    EXPECT_EQ(outside.skillId, "skill_base") << "a skill the book lacks comes from the configuration";

    SkillInfo chosen;
    chosen.initWithSkillId("skill_a1");
    // Points at a local, which holds here because the next fill uses it up and clears the pointer.
    fighter->manualChosenSkill = &chosen;
    SkillInfo manual;
    fighter->setSkillInfoWithSkillName(&manual, "skill_a2");
    EXPECT_EQ(manual.skillId, "skill_a1") << "the manual choice wins once";
    EXPECT_EQ(fighter->manualChosenSkill, nullptr);
    fighter->setSkillInfoWithSkillName(&manual, "skill_a2");
    EXPECT_EQ(manual.skillId, "skill_a2");

    SkillInfo untouched;
    // A value of its own to recognise the record by; any fill or reset would replace it.
    untouched.range = 5;
    fighter->setSkillInfoWithSkillName(&untouched, "");
    EXPECT_FLOAT_EQ(untouched.range, 5) << "an empty name does nothing";
}

TEST_F(FighterSkillsTest, SkillsAddedByIdAreFiledOnce) {
    writeAll();
    // Without a book the sets start empty, so the lists checked below hold only what this test
    // adds.
    auto fighter = fighterWithBook(nullptr);
    SkillInfo* first = fighter->addOneSkillInfoWithSkillIdIfNeeded("skill_h1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fighter->addOneSkillInfoWithSkillIdIfNeeded("skill_h1"), first);
    // An id without a configuration entry still gets a record, of the type Other, whereas the
    // plain lookup by id answers null for an id it does not hold.
    SkillInfo* unknown = fighter->addOneSkillInfoWithSkillIdIfNeeded("skill_unknown");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->type, SkillTypeOther);
    EXPECT_EQ(fighter->allSkillIds, (V{"skill_h1", "skill_unknown"}));
    // An added skill goes into the set of its type straight away; the unknown one joins only the
    // list of all ids.
    EXPECT_EQ(idsOf(fighter->hitReactionSkillArray), (V{"skill_h1"}));

    auto* again = new SkillInfo();
    again->initWithSkillId("skill_h1");
    EXPECT_FALSE(fighter->addOneSkillInfoIfNeeded(again)) << "the first record of an id stays";
    // The refused record was not taken over, so it still belongs to the caller, who has to delete
    // it.
    delete again;
    EXPECT_EQ(fighter->getOneSkillInfoWithSkillId("skill_h1"), first);
}

}  // namespace
