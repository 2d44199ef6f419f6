/*
 * Checks how a player record gains, uses, lends and drops skill books under the sample
 * configuration, and how book skeletons get into the shared cache. The fixture starts a player who
 * already has whole_book_0001 learned, and the tests act on that record and read the outcome from
 * its maps, arrays and saved document. Many expected counts rest on that one starting book and on
 * the sample's nine whole books, so a change to either moves them. The skeleton test edits the
 * configuration and makes a player of its own.
 */
#include <gtest/gtest.h>

#include <set>

#include "DataTestSupport.h"
#include "data/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/skeleton/SkeletonData.h"

using datatest::parse;

namespace {

class PlayerSkillBookTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // The configuration goes in before the player starts, so that its book and item tables are
        // built from the sample.
        useSampleConfig();
        startPlayer();
    }
};

TEST_F(PlayerSkillBookTest, TheTableHoldsEveryConfiguredBook) {
    PlayerInfo* p = player();
    EXPECT_EQ(p->skillBookConstInfoMap.size(), datatest::sampleConfig(3).size());
    EXPECT_EQ(p->wholeBookIdArray.size(), 9u);
    p->loadSkillBookConstDataStep(140);  // past the end: nothing more
    EXPECT_EQ(p->skillBookConstInfoMap.size(), datatest::sampleConfig(3).size());
    EXPECT_EQ(p->getOneSkillBookConstInfoWithConstId("book_0004")->volumeLabel, "中");
    EXPECT_EQ(p->getOneSkillBookConstInfoWithConstId("nothing"), nullptr);
    // Nine whole books less whole_book_0001, which the player starts with.
    EXPECT_EQ(p->getLockedGongfuArray().size(), 8u);

    p->loadConstJsonData();  // a configuration reload lists each whole book once
    EXPECT_EQ(p->wholeBookIdArray.size(), 9u);
    EXPECT_EQ(p->skillBookConstInfoMap.size(), datatest::sampleConfig(3).size());
    EXPECT_EQ(p->getLockedGongfuArray().size(), 8u);
}

TEST_F(PlayerSkillBookTest, GrantingBooksAndTheirWeapons) {
    PlayerInfo* p = player();
    // The second argument says whether the book comes already learned: false leaves learningStatus
    // at 0, true makes it 2.
    SkillBookInfo* staff = p->addOneSkillBookWithConstId("whole_book_0003", false);
    EXPECT_EQ(p->getSkillBookUNLearnedArray(), std::vector<SkillBookInfo*>{staff});
    ASSERT_NE(p->getOneOwnedGameItemInfoWithId("item_staff_0001"), nullptr);
    EXPECT_TRUE(p->getOneOwnedGameItemInfoWithId("item_staff_0001")->isBeingUsed);
    const std::size_t items = p->gameItemInfoMap.size();
    p->addOneSkillBookWithConstId("whole_book_0006", false);  // bare hands: no weapon
    EXPECT_EQ(p->gameItemInfoMap.size(), items);

    // Granting an owned book again works on the same record, so the staff pointer stays good. A
    // repeat with false changes nothing, and one with true raises the status from 0 to 2.
    p->addOneSkillBookWithConstId("whole_book_0003", false);
    EXPECT_EQ(staff->learningStatus, 0);
    p->addOneSkillBookWithConstId("whole_book_0003", true);
    EXPECT_EQ(staff->learningStatus, 2);
    // The starting book and the staff book; whole_book_0006 is owned but not learned.
    EXPECT_EQ(p->getSkillBookLearnedArray().size(), 2u);
    EXPECT_TRUE(p->hasLearnedOneKungfu("whole_book_0003"));
    EXPECT_FALSE(p->hasLearnedOneKungfu("whole_book_0006"));

    // No book results, yet the item itself is still added to the owned items.
    EXPECT_EQ(p->addOneSkillBookWithItemId("item_color_0001", true), nullptr) << "not a skill-book item";
    EXPECT_NE(p->getOneOwnedGameItemInfoWithId("item_color_0001"), nullptr);
}

TEST_F(PlayerSkillBookTest, TheBookInUse) {
    PlayerInfo* p = player();
    p->addOneSkillBookWithConstId("whole_book_0009", true);
    p->useOneSkillBookWithIndex(1);
    EXPECT_EQ(p->usingSkillBookInfo->constId, "whole_book_0009");
    EXPECT_EQ(p->getTheIndexOfCurUsingSKillBook(), 1);
    // With two books the valid indexes are 0 and 1, so -1 and 2 lie just outside. These calls and
    // the one for a book not owned must leave the current book in use.
    p->useOneSkillBookWithIndex(-1);
    p->useOneSkillBookWithIndex(2);
    p->useOneSkillBookWithConstId("whole_book_0005");  // not owned
    EXPECT_EQ(p->usingSkillBookInfo->constId, "whole_book_0009");
    p->useOneSkillBookWithConstId("whole_book_0001");
    EXPECT_EQ(p->getTheIndexOfCurUsingSKillBook(), 0);
}

TEST_F(PlayerSkillBookTest, BuyingABookAddsAUsableSlotEvenWhenItIsOwned) {
    PlayerInfo* p = player();
    p->buyKungfuBook("item_skill_book_sl");
    p->buyKungfuBook("item_skill_book_ds");
    EXPECT_EQ(p->bonusUsableSkillBookNum, 2);
    EXPECT_TRUE(p->hasLearnedOneKungfu("whole_book_0007"));
}

TEST_F(PlayerSkillBookTest, TrialBooksAreLentOnceEachBeforeAnyRepeats) {
    PlayerInfo* p = player();
    // Together with the starting book this makes eight owned, leaving whole_book_0009 as the one
    // book not owned.
    for (int n = 2; n <= 8; ++n)
        p->addOneSkillBookWithConstId(eng::formatString("whole_book_%04d", n), true);
    EXPECT_EQ(p->getOneNewTrialSkillBookConstIdIfPossible(), "whole_book_0009")
        << "the only book neither owned nor lent";
    EXPECT_EQ(p->trialUsedBookIdMap.count("whole_book_0009"), 1u);
    EXPECT_EQ(jsonread::getInt(savedDocument()["trialUsedBookIdMap"], "whole_book_0009"), 1);
    std::set<std::string> lent = {"whole_book_0009"};
    // With the unowned book already lent, the picks fall back on owned ones. Eight more make 1 + 8
    // = 9, so each whole book has been lent once.
    for (int i = 0; i < 8; ++i) {
        const std::string pick = p->getOneNewTrialSkillBookConstIdIfPossible();
        EXPECT_TRUE(lent.insert(pick).second) << pick << " lent twice before every book was lent";
    }
    EXPECT_EQ(lent.size(), 9u);
    const std::string again = p->getOneNewTrialSkillBookConstIdIfPossible();
    EXPECT_EQ(again.rfind("whole_book_", 0), 0u) << "once all are lent, any of the nine";
}

TEST_F(PlayerSkillBookTest, DroppedBooksAreWholeBooksNotOwned) {
    PlayerInfo* p = player();
    int drops = 0;
    // Drops are random and often empty, so the bounds are wide: 6 to 69 drops in 300 tries, or 2
    // to 23 percent. Nothing dropped is granted, so whole_book_0001 stays the one owned book.
    for (int i = 0; i < 300; ++i) {
        const std::string drop = p->getOneNewlyDroppedSkillBookConstIdIfPossible();
        if (drop.empty()) continue;
        ++drops;
        EXPECT_NE(drop, "whole_book_0001");
    }
    EXPECT_GT(drops, 5);
    EXPECT_LT(drops, 70);
}

TEST_F(PlayerSkillBookTest, WholeBookSkeletonsArePreloadedOnlyByTheirIndex) {
    writeResource("tiny.atlas",
                  "tiny.png\nsize: 8, 8\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n"
                  "arm\n  xy: 0, 0\n  size: 4, 4\n");
    // Enciphered, because the skeleton is deciphered when it is loaded.
    writeResource("tiny.json", encipher(R"({"bones": [{"name": "root"}], "slots": [], "skins": {},
        "animations": {"idle": {"duration": 1}}})"));
    Json::Value books = datatest::sampleConfig(3);
    books["whole_book_0002"]["anim_json_file"] = "tiny.json";
    books["whole_book_0002"]["anim_atlas_file"] = "tiny.atlas";
    books["whole_book_0003"]["anim_json_file"] = "gone.json";
    setConfig(3, books);
    // A new player made after setConfig(), since the fixture's player was started from the
    // unedited sample.
    PlayerInfo* p = makePlayer();
    // The cache is shared by the process, so it is emptied for the counts below to start from 0.
    eng::SkeletonData::purgeCache();

    p->loadAniamtionCache(1);  // no large-memory device here: nothing is preloaded
    EXPECT_EQ(eng::SkeletonData::cachedCount(), 0u);
    // Indexes count from 0, so 1 is whole_book_0002 and 2 is whole_book_0003, whose file does not
    // exist. The later -1 and 9 lie on either side of the valid 0 to 8.
    p->initSkillBookAnimCacheWithIndex(1);
    EXPECT_EQ(eng::SkeletonData::cachedCount(), 1u) << "whole_book_0002's skeleton, deciphered";
    p->initSkillBookAnimCacheWithIndex(2);  // a missing skeleton file caches nothing
    p->initSkillBookAnimCacheWithIndex(-1);
    p->initSkillBookAnimCacheWithIndex(9);
    p->addSpineAnimCacheWithSkillBookId("whole_book_gone", nullptr);
    EXPECT_EQ(eng::SkeletonData::cachedCount(), 1u);
    runFrames(1);  // the fighters and nodes made on the way go at the frame's end
}

}  // namespace
