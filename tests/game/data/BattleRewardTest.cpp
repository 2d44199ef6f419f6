/*
 * Checks what winning a level pays out: coins, experience, dropped items and the one-time unlock
 * reward, and also what a level demands before it can be entered. Most levels are built from short
 * records and stand outside the player's table, yet what they grant still lands with the player,
 * so tests look at both the returned list and the player's belongings. The level's win count
 * selects the drop list: the first win has its own, later ones share the normal one. Where chance
 * matters, the random generator is seeded to fix the outcome.
 */
#include <gtest/gtest.h>

#include <set>

#include "DataTestSupport.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"

using datatest::parse;

namespace {

class BattleRewardTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        useSampleConfig();
        makePlayer();
    }
    // The caller owns the level, which is freed at the end of the test. Keys missing from the text
    // keep the defaults of a new level.
    std::unique_ptr<BattleLevelInfo> levelOf(const std::string& text) {
        auto level = std::make_unique<BattleLevelInfo>();
        Json::Value record = parse(text);
        level->updateWithConstJsonData(record);
        return level;
    }
    // A set ignores order and merges duplicates, so a test that cares about the number of drops
    // checks the list's size as well.
    static std::set<std::string> ids(const GameItemList& items) {
        std::set<std::string> out;
        for (const auto& item : items)
            out.insert(item->id);
        return out;
    }
};

TEST_F(BattleRewardTest, CoinsAndExperienceGrowWithTheVariantAndItsOrder) {
    struct Case {
        int diff;
        float order;
        int coin, exp;
        int coins, expected;
    } cases[] = {{3, 21.7f, 100, 50, 132, 66},
                 {2, 5, 200, 1000, 230, 1153 /* 0.154f lies just below */},
                 {1, 30, 200, 77, 200, 77},
                 {0, 30, 150, 10, 150, 10},
                 {2, 1, 100, 100, 115, 115}};
    // Difficulties 0 and 1 pay the plain amounts whatever the order. Higher ones add a share, and
    // fractions are dropped: at difficulty 2 and order 5 the share is about 0.154, so 200 coins
    // become 230.8 and are paid as 230.
    for (const Case& c : cases) {
        BattleLevelInfo level;
        level.diffLevel = c.diff;
        level.battleOrder = c.order;
        level.coinReward = c.coin;
        level.expReward = c.exp;
        EXPECT_EQ(level.getCoinReward(), c.coins) << c.diff << " " << c.order;
        EXPECT_EQ(level.getExpReward(), c.expected) << c.diff << " " << c.order;
    }
}

TEST_F(BattleRewardTest, FirstWinUsesItsOwnListAndLaterWinsTheNormalOne) {
    auto level = levelOf(R"({"id":"t","diffLevel":1,
        "firstWinItemRewardConfigJson":{"maxDropNum":5,"itemList":[{"itemId":"item_dao_0005","prob":0}]},
        "normalWinItemRewardConfigJson":{"maxDropNum":1,"itemList":[{"itemId":"item_spear_0005","prob":100}]}})");
    EXPECT_TRUE(level->earnBattleReward().empty()) << "prob 0 never drops";
    // A win without any drop still counts, and it is this count that moves the next call on to the
    // normal list.
    EXPECT_EQ(level->winTimes, 1);
    const GameItemList second = level->earnBattleReward();
    EXPECT_EQ(ids(second), std::set<std::string>{"item_spear_0005"});
    EXPECT_NE(player()->getOneOwnedGameItemInfoWithId("item_spear_0005"), nullptr);
    EXPECT_TRUE(level->earnBattleReward().empty()) << "an owned weapon is not given again";
    level->updateRewardItemArrays();
    EXPECT_TRUE(level->normalWinRewardItems.empty()) << "and leaves the list";
    EXPECT_EQ(level->winTimes, 3);
}

TEST_F(BattleRewardTest, DropsAreCappedAndMoneyStaysForEver) {
    auto level = levelOf(R"({"id":"t","diffLevel":1,
        "firstWinItemRewardConfigJson":{"maxDropNum":2,"itemList":[{"itemId":"item_dao_0005","prob":100},
            {"itemId":"item_sword_0005","prob":100},{"itemId":"item_staff_0006","prob":100}]},
        "normalWinItemRewardConfigJson":{"maxDropNum":0,"itemList":[{"itemId":"item_coin_0002","prob":100}]}})");
    const int coinsBefore = player()->getCoin();
    const GameItemList first = level->earnBattleReward();
    // All three items are certain to drop, so only the cap of 2 holds one back. Which one is left
    // open, hence the count of owned items below.
    EXPECT_EQ(first.size(), 2u);
    int owned = 0;
    for (const char* id : {"item_dao_0005", "item_sword_0005", "item_staff_0006"})
        owned += player()->getOneOwnedGameItemInfoWithId(id) != nullptr;
    EXPECT_EQ(owned, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ids(level->earnBattleReward()), std::set<std::string>{"item_coin_0002"})
            << "most drops 0 still grants one";
    // Each drop of item_coin_0002 is worth 500 coins, so three wins add 1500.
    EXPECT_EQ(player()->getCoin(), coinsBefore + 3 * 500);
    EXPECT_EQ(level->normalWinRewardItems.size(), 1u);
}

TEST_F(BattleRewardTest, DropChanceIsInHundredthsOfAPercent) {
    auto level = levelOf(R"({"id":"t","diffLevel":1,
        "normalWinItemRewardConfigJson":{"maxDropNum":1,"itemList":[{"itemId":"item_coin_0001","prob":0.01}]}})");
    // One earlier win makes the level use the normal list, the only one this record has.
    level->winTimes = 1;
    // Find a seed whose first draw is 0 mod 10000, and one whose first draw is 1.
    std::uint32_t hit = 0, miss = 0;
    // Zero means that a seed has not been found yet, which is why the search starts at seed 1. A
    // chance of 0.01 percent is 1 in 10000, so a draw of 0 must hit and a draw of 1 must already
    // miss.
    for (std::uint32_t seed = 1; !hit || !miss; ++seed) {
        eng::seedRandom(seed);
        const std::uint32_t r = eng::random() % 10000;
        if (r == 0 && !hit) hit = seed;
        if (r == 1 && !miss) miss = seed;
    }
    // Seeding again makes the searched draw the next one. The test therefore relies on the drop
    // chance being the first random number the reward takes.
    eng::seedRandom(hit);
    EXPECT_EQ(level->earnBattleReward().size(), 1u);
    eng::seedRandom(miss);
    EXPECT_TRUE(level->earnBattleReward().empty());
}

TEST_F(BattleRewardTest, PkDropsComeFromTheOpponentsRecord) {
    auto level = levelOf(R"({"id":"pk","isSpecial":true,"battleMode":"pk"})");
    // Without an opponent there is no drop record to read, but the win is counted all the same,
    // which explains the 2 further down.
    EXPECT_TRUE(level->earnBattleReward().empty()) << "no opponent";
    level->pkRoleInfo = eng::RefPtr<BattleRoleInfo>(new BattleRoleInfo("role_main_0001"));
    // The pointer holds its own reference, so the one from construction is given up here and the
    // level is left as sole owner.
    level->pkRoleInfo->release();
    level->pkRoleInfo->possibleDropItemsJsonData =
        parse(R"({"maxDropNum":1,"itemList":[{"itemId":"item_gold_0002","prob":100}]})");
    const int gold = player()->getGold();
    EXPECT_EQ(ids(level->earnBattleReward()), std::set<std::string>{"item_gold_0002"});
    EXPECT_EQ(player()->getGold(), gold + 50);
    EXPECT_EQ(level->winTimes, 2);
    // The opponent's drop is paid once; asking again for the same opponent yields nothing.
    EXPECT_TRUE(level->earnBattleRewardForPk().empty());
}

TEST_F(BattleRewardTest, UnlockRewardIsGrantedOnce) {
    BattleLevelInfo* level = player()->getOneBattleLevelInfo("mapLevel_0001");
    ASSERT_NE(level, nullptr);
    level->unlockReward = "item_spear_0006";
    level->hasEarnedUnlockReward = false;
    // The reward was set by hand, so the hint has to be refreshed before the level holds an item
    // for it.
    level->updateRewardItemHintInfo();
    ASSERT_NE(level->unlockRewardItem.get(), nullptr);
    // The level lets go of its reward item during this call, so the result is kept by a counted
    // reference.
    eng::RefPtr<GameItemInfo> granted = level->earnUnlockReward();
    ASSERT_NE(granted.get(), nullptr);
    EXPECT_EQ(granted->id, "item_spear_0006");
    EXPECT_NE(player()->getOneOwnedGameItemInfoWithId("item_spear_0006"), nullptr);
    EXPECT_TRUE(level->hasEarnedUnlockReward);
    EXPECT_EQ(level->unlockRewardItem.get(), nullptr);
    EXPECT_EQ(level->earnUnlockReward().get(), nullptr);
    level->updateRewardItemHintInfo();
    EXPECT_EQ(level->unlockRewardItem.get(), nullptr) << "earned: no hint any more";
}

TEST_F(BattleRewardTest, EntryNeedsTheRequiredBookOrEnoughLearnedBooks) {
    PlayerInfo* p = player();
    BattleLevelInfo level;
    level.requireMainRoleSkillBookId = "whole_book_0003";
    const SkillBookInfo* book = p->getOneSkillBookConstInfoWithConstId("whole_book_0003");
    ASSERT_NE(book, nullptr);
    // The message takes the book's display name from the constant table, as the player does not
    // own the book yet.
    EXPECT_EQ(level.checkIfCanEnter(), "进入关卡必须具有" + book->displayName);
    p->addOneSkillBookWithConstId("whole_book_0003", true);
    EXPECT_EQ(level.checkIfCanEnter(), "");
    level.requireMainRoleSkillBookId = "whole_book_9999";
    EXPECT_EQ(level.checkIfCanEnter(), "进入关卡必须具有") << "a book no table holds has no name";

    BattleLevelInfo duel;
    duel.battleMode = "duel";
    // One more than the books already learned, whatever the sample player starts with, so entry
    // fails now and succeeds once a single book is added.
    duel.selfRoleNum = static_cast<int>(p->getSkillBookLearnedArray().size()) + 1;
    EXPECT_EQ(duel.checkIfCanEnter(), eng::formatString("必须修炼%d套功夫 ", duel.selfRoleNum));
    p->addOneSkillBookWithConstId("whole_book_0004", true);
    EXPECT_EQ(duel.checkIfCanEnter(), "");
    duel.battleMode = "";
    duel.selfRoleNum = 50;
    EXPECT_EQ(duel.checkIfCanEnter(), "") << "only duels count books";
}

}  // namespace
