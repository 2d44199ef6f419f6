/*
 * Checks how configured items are turned into records, granted to a player, used and handed out as
 * rewards. A GameItemInfo is filled by id from the item configuration, and PlayerInfo then books
 * it as a weapon, skin part, colour, skill book or money. Later tests build on such grants: weapon
 * selection, queries by type, chests opened with stars, and groups that give only what is not yet
 * owned. Tests that alter a configuration do so before creating the player again, and the last one
 * names missing records to show that they are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "DataTestSupport.h"

using datatest::parse;

namespace {

// Items on the sample configuration, granted to a new player record.
class GameItemTest : public datatest::DataTest {
  protected:
    void SetUp() override {
        DataTest::SetUp();
        // The configuration has to be in place before the player is created, which is why the
        // tests that change it call makePlayer a second time.
        useSampleConfig();
        makePlayer();
    }
};

TEST_F(GameItemTest, RecordIsFilledFromItsConfigurationAndRestoredFromItsSavedHalf) {
    eng::RefPtr<GameItemInfo> sword(new GameItemInfo("item_sword_0009"));
    // The RefPtr holds a reference of its own, so this gives up the one that came with new and
    // leaves the RefPtr as sole owner.
    sword->release();
    EXPECT_EQ(sword->category, "weapon");
    EXPECT_EQ(sword->type, "sword");
    EXPECT_EQ(sword->iconFileName, "weapon/sword_0009.png");
    EXPECT_GT(sword->basicAtkFactor, 0);
    // The factors are added to a base of 1 and shown as a percentage: 0.2 and 0.1 would display as
    // 130.
    EXPECT_FLOAT_EQ(sword->getWeaponAtkForDisplay(),
                    (1 + sword->basicAtkFactor + sword->bonusAtkFactor) * 100);

    // The saved half carries only the id and the player's marks. Category and colour are looked up
    // through the id, and the comparison with getJsonData below shows that none of those
    // configured values leak into the save.
    Json::Value saved =
        parse(R"({"isNew": true, "id": "item_color_0003", "isBeingUsed": true, "itemStatus": 2})");
    eng::RefPtr<GameItemInfo> colour(new GameItemInfo());
    colour->release();
    colour->updateWithJsonData(saved);
    EXPECT_EQ(colour->category, "color");
    EXPECT_GT(colour->colorValue.r + colour->colorValue.g + colour->colorValue.b, 0);
    EXPECT_EQ(colour->getJsonData(), saved);

    // An id without configuration still gives a usable record: the id is kept, the texts are
    // empty, and the icon name is just the extension that gets appended.
    eng::RefPtr<GameItemInfo> unknown(new GameItemInfo("item_nowhere"));
    unknown->release();
    EXPECT_EQ(unknown->id, "item_nowhere");
    EXPECT_EQ(unknown->category, "");
    EXPECT_EQ(unknown->iconFileName, ".png");
}

TEST_F(GameItemTest, GrantingByCategory) {
    PlayerInfo* p = player();
    datatest::NotificationCount weaponNews("updataWeapon");

    p->addOneRealGameItemWithItemId("item_dao_0001");
    ASSERT_NE(p->getOneOwnedGameItemInfoWithId("item_dao_0001"), nullptr);
    // This dao arrives unmarked and without a notification, unlike item_dao_0010 below, which is
    // marked new and counted once.
    EXPECT_FALSE(p->getOneOwnedGameItemInfoWithId("item_dao_0001")->isNew);
    EXPECT_EQ(weaponNews.count, 0);
    p->addOneRealGameItemWithItemId("item_dao_0010");
    EXPECT_TRUE(p->getOneOwnedGameItemInfoWithId("item_dao_0010")->isNew);
    EXPECT_EQ(weaponNews.count, 1);
    // Granted again: the news is posted, the owned record keeps its marks.
    p->selectAndUseWeapon("item_dao_0010");
    p->addOneRealGameItemWithItemId("item_dao_0010");
    EXPECT_EQ(weaponNews.count, 2);
    // Selecting the weapon cleared isNew, so false here shows that the second grant did not mark
    // the record again.
    EXPECT_FALSE(p->getOneOwnedGameItemInfoWithId("item_dao_0010")->isNew);
    GameItemInfo* again = p->addOneOwnedGameItemInfoWithId("item_dao_0010");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, p->getOneOwnedGameItemInfoWithId("item_dao_0010")) << "a record of its own, in no table";
    EXPECT_EQ(again->id, "item_dao_0010");

    // A skin item is booked as a component, here under the key 4_leg, and the ownership query
    // still answers for the item's own id.
    p->addOneRealGameItemWithItemId("item_skin_0004_2");
    EXPECT_EQ(p->getSkinComponentsData()["4_leg"].asInt(), 1);
    EXPECT_TRUE(p->hasOwendWeapon("item_skin_0004_2"));

    p->addOneRealGameItemWithItemId("item_color_0007");
    EXPECT_NE(p->getOneOwnedGameItemInfoWithId("item_color_0007"), nullptr);

    p->addOneRealGameItemWithItemId("item_gold_0002");  // [50, 50]
    EXPECT_EQ(p->gold, 50);
    EXPECT_EQ(p->getOneOwnedGameItemInfoWithId("item_gold_0002"), nullptr) << "money is never owned";
    p->addOneRealGameItemWithItemId("item_coin_0001");  // [100, 300]
    // The amount is rolled, so only its bounds can be checked; the gold above has equal ends and
    // must be exactly 50.
    EXPECT_GE(p->coin, 100);
    EXPECT_LE(p->coin, 300);

    // One grant has three effects: the book is added with learningStatus 0, the item itself
    // becomes owned, and the sword belonging to the style is owned and in use.
    p->addOneRealGameItemWithItemId("item_skill_book_js");
    ASSERT_NE(p->getOneSkillBookWithConstId("whole_book_0009"), nullptr);
    EXPECT_EQ(p->getOneSkillBookWithConstId("whole_book_0009")->learningStatus, 0);
    EXPECT_NE(p->getOneOwnedGameItemInfoWithId("item_skill_book_js"), nullptr);
    EXPECT_TRUE(p->getOneOwnedGameItemInfoWithId("item_sword_0001")->isBeingUsed) << "the style's own weapon";

    // Neither id may add a record, so the size of the owned table is compared before and after.
    const std::size_t owned = p->gameItemInfoMap.size();
    p->addOneRealGameItemWithItemId("item_group_weapon_0001");  // groups are resolved before granting
    p->addOneRealGameItemWithItemId("item_nowhere");
    EXPECT_EQ(p->gameItemInfoMap.size(), owned);
}

TEST_F(GameItemTest, MoneyRollsItsRange) {
    PlayerInfo* p = player();
    eng::RefPtr<GameItemInfo> gold(new GameItemInfo("item_gold_0002"));
    gold->release();
    p->addOneRealGameItemWithItemInfo(gold);
    EXPECT_FLOAT_EQ(gold->moneyAmount, 50);
    // A range needs two ends. With a single entry the roll gives 0 and the player's gold stays at
    // 50.
    gold->valueRangeArray = {50};
    p->addOneRealGameItemWithItemInfo(gold);
    EXPECT_FLOAT_EQ(gold->moneyAmount, 0);
    gold->valueRangeArray = {80, 20};  // upside down: its minimum, never a division by zero
    p->addOneRealGameItemWithItemInfo(gold);
    EXPECT_FLOAT_EQ(gold->moneyAmount, 80);
    // The three grants add up as 50 + 0 + 80.
    EXPECT_EQ(p->gold, 130);
}

TEST_F(GameItemTest, SkinsOwnedWholeOrInParts) {
    PlayerInfo* p = player();
    EXPECT_FALSE(p->hasOwnedTheWholeSkin("5"));
    p->addSkinPart("5_body");
    p->addSkinPart("5_leg");
    EXPECT_FALSE(p->hasOwnedTheWholeSkin("5"));
    p->addSkinPart("5_arm");
    EXPECT_TRUE(p->hasOwnedTheWholeSkin("5"));
    // A package completes the skin in one call, without its parts being added singly.
    p->addSkinPackage("6");
    EXPECT_TRUE(p->hasOwnedTheWholeSkin("6"));
    // Skin 8 names no body part: that part counts as owned.
    p->addSkinPart("8_leg");
    p->addSkinPart("8_arm");
    EXPECT_TRUE(p->hasOwnedTheWholeSkin("8"));
    // The query looks for a named part that is missing, so it also answers true when no part is
    // named. True is therefore no proof that the skin exists.
    EXPECT_TRUE(p->hasOwnedTheWholeSkin("999")) << "a skin the configuration lacks names no part";
}

TEST_F(GameItemTest, WeaponsInUseAndNewWeapons) {
    PlayerInfo* p = player();
    p->addOneRealGameItemWithItemId("item_sword_0005");
    p->addOneRealGameItemWithItemId("item_sword_0006");
    p->addOneRealGameItemWithItemId("item_staff_0006");
    p->selectAndUseWeapon("item_sword_0005");
    // Selecting a second sword takes the first out of use and clears the new mark of the one
    // selected.
    p->selectAndUseWeapon("item_sword_0006");
    EXPECT_FALSE(p->getOneOwnedGameItemInfoWithId("item_sword_0005")->isBeingUsed);
    EXPECT_FALSE(p->getOneOwnedGameItemInfoWithId("item_sword_0006")->isNew);
    EXPECT_EQ(p->getOneUsinWeaponItemInfoOfType("sword")->id, "item_sword_0006");
    p->selectAndUseWeapon("item_sword_0011");  // not owned
    EXPECT_EQ(p->getOneUsinWeaponItemInfoOfType("sword")->id, "item_sword_0006");

    // The staff is still new, yet the answer is false because it depends on the weapon type of the
    // style in use. The list of types is filled all the same.
    EXPECT_FALSE(p->hasNewWeapon()) << "no style in use";
    EXPECT_EQ(p->newWeaponTypeArray, (std::vector<std::string>{"staff"}));
    p->addOneSkillBookWithConstId("whole_book_0009", true);
    p->useOneSkillBookWithConstId("whole_book_0009");
    // The mark is set directly on the record, so hasNewWeapon has to collect the types when it is
    // called. Read newWeaponTypeArray only after that call; sword now joins staff, and the style
    // in use wields swords.
    p->getOneOwnedGameItemInfoWithId("item_sword_0005")->isNew = true;
    EXPECT_TRUE(p->hasNewWeapon());
    EXPECT_EQ(p->newWeaponTypeArray, (std::vector<std::string>{"staff", "sword"}));
    EXPECT_TRUE(p->hasNewWeaponWithType("staff"));
    EXPECT_FALSE(p->hasNewWeaponWithType("spear"));
    // The style's own sword came in use with it; the first sword in use answers.
    EXPECT_EQ(p->getCurUsingWeaponConstIdWithCurUsingSkillBook(), "item_sword_0001");
}

TEST_F(GameItemTest, QueriesOverOwnedAndConfiguredItems) {
    PlayerInfo* p = player();
    p->addOneRealGameItemWithItemId("item_staff_0005");
    const auto staffs = p->getTotalWeaponItemInfoArrayOfType("staff");
    ASSERT_FALSE(staffs.empty());
    // Pointers are compared, not just ids: an owned staff is returned as the player's record, the
    // others as the configured ones. Changing a returned record therefore changes the shared one.
    for (GameItemInfo* staff : staffs) {
        EXPECT_EQ(staff->type, "staff");
        if (staff->id == "item_staff_0005") {
            EXPECT_EQ(staff, p->getOneOwnedGameItemInfoWithId("item_staff_0005"));
        } else {
            EXPECT_EQ(staff, p->getOneGameItemInfoFromTotalMap(staff->id));
        }
    }
    EXPECT_EQ(p->getOwnedWeaponItemInfoArrayOfType("staff").size(), 1u);
    EXPECT_EQ(p->getGameItemIdWithRealItemId("whole_book_0004"), "item_skill_book_boxing");
    EXPECT_EQ(p->getGameItemIdWithRealItemId("nothing"), "");
    EXPECT_EQ(p->getWeaponTypeArray().size(), 6u);
}

TEST_F(GameItemTest, RealIdSharedByTwoItemsAnswersTheLaterOne) {
    Json::Value items = datatest::sampleConfig(4);
    // The copy keeps the realGameItemId, so two items now name whole_book_0002. JSON members are
    // ordered by key, and item_zz_copy sorts after item_skill_book_cq.
    items["item_zz_copy"] = items["item_skill_book_cq"];
    items["item_zz_copy"]["id"] = "item_zz_copy";
    setConfig(4, items);
    makePlayer();
    EXPECT_EQ(player()->getGameItemIdWithRealItemId("whole_book_0002"), "item_zz_copy");
}

TEST_F(GameItemTest, ChestsOpenWithStarsAndGiveWhatCanStillBeGiven) {
    PlayerInfo* p = player();
    // The chests are read from chestInfoArray only after the levels have been generated.
    p->generateNewBattleLevelInfoArray();
    ASSERT_GE(p->chestInfoArray.size(), 2u);
    GameItemInfo* first = p->chestInfoArray[0];
    GameItemInfo* second = p->chestInfoArray[1];
    EXPECT_EQ(first->requiredStarNum, 0);
    EXPECT_EQ(first->itemStatus, 1) << "a chest needing no stars is available at once";
    EXPECT_EQ(second->itemStatus, 0);
    EXPECT_EQ(p->getOneOwnedGameItemInfoWithId(first->id), first)
        << "chests are owned as the configured records";

    const int coinsBefore = p->coin;
    auto granted = p->earnChestReward(first);
    ASSERT_EQ(granted.size(), 2u);  // coins and one member of the skin group
    EXPECT_GT(p->coin, coinsBefore);
    EXPECT_EQ(first->itemStatus, 2);

    // Three won levels make three stars; the second chest needs three.
    int won = 0;
    // Trial levels and those with diffLevel below 1 are passed over. One win on each of three
    // levels gives the three stars expected below.
    for (auto& [id, level] : p->totalBattleLevelInfoMap)
        if (level->diffLevel >= 1 && !level->isTrial && won < 3) {
            level->winTimes = 1;
            ++won;
        }
    // winTimes was written directly, so the star total and the chest states have to be brought up
    // to date here. The second chest moves from 0 to 1, while the first stays at 2.
    p->updateAllChestStatus();
    EXPECT_EQ(p->curTotalStarNum, 3);
    EXPECT_EQ(second->itemStatus, 1);
    EXPECT_EQ(first->itemStatus, 2) << "an opened chest stays opened";
}

TEST_F(GameItemTest, ObtainableRewardOfGroupsAndOwnedItems) {
    PlayerInfo* p = player();
    GameItemInfo* group = p->getOneGameItemInfoFromTotalMap("item_group_weapon_0001");
    ASSERT_NE(group, nullptr);
    // The check comes before the grant, because after the last member is granted nothing is left
    // to offer. With two members, it succeeds before each grant and gives an empty id after the
    // loop.
    for (const std::string& id : group->includedItemIdArray) {
        EXPECT_FALSE(p->getOneValidRewardItemIdWithItemInfoIfPossible(group).empty());
        p->addOneRealGameItemWithItemId(id);
    }
    EXPECT_EQ(p->getOneValidRewardItemIdWithItemInfoIfPossible(group), "") << "every member is owned";
    GameItemInfo* coins = p->getOneGameItemInfoFromTotalMap("item_coin_0001");
    // Coins can be offered again and again since money is never kept as an owned record, whereas a
    // dao already owned yields an empty id.
    EXPECT_EQ(p->getOneValidRewardItemIdWithItemInfoIfPossible(coins), "item_coin_0001");
    GameItemInfo* owned = p->getOneGameItemInfoFromTotalMap("item_dao_0005");
    EXPECT_EQ(p->getOneValidRewardItemIdWithItemInfoIfPossible(owned), "");
}

}  // namespace

namespace {

TEST_F(GameItemTest, RecordsNamingMissingItemsOrBooksSkipThem) {
    Json::Value items = datatest::sampleConfig(4);
    // Only one of the two listed items exists, so opening this chest further down must grant
    // exactly one.
    items["item_chest_0001"]["includedItemIdArray"] = parse(R"(["item_gone", "item_coin_0002"])");
    items["item_skill_book_gone"] = parse(R"({"id": "item_skill_book_gone", "category": "skillbook",
        "realGameItemId": "whole_book_gone"})");
    setConfig(4, items);
    Json::Value levels = datatest::sampleConfig(5);
    levels["mapLevel_0001"]["normalWinItemRewardConfigJson"]["itemList"].append(
        parse(R"({"itemId": "item_gone"})"));
    setConfig(5, levels);
    Json::Value books = datatest::sampleConfig(3);
    books["whole_book_0002"]["skillIdArray"].append("skill_gone");
    setConfig(3, books);
    Json::Value roles = datatest::sampleConfig(2);
    roles["role_lost"] = parse(R"({"skillBookConstId": "whole_book_gone", "equippedWeaponId": "item_gone"})");
    setConfig(2, roles);
    // Created after all four configurations are replaced, so that the player is built from the
    // altered ones.
    PlayerInfo* p = makePlayer();

    // A style naming a skill the skill configuration lacks holds an empty record of it,
    // which is no attack; a role naming a missing style fights with none.
    SkillBookInfo* style = p->getOneSkillBookConstInfoWithConstId("whole_book_0002");
    ASSERT_NE(style, nullptr);
    SkillInfo* gone = style->getOneSkillInfoWithId("skill_gone");
    ASSERT_NE(gone, nullptr);
    EXPECT_TRUE(gone->jsonData.isNull());
    EXPECT_EQ(std::count(style->attackSkills.begin(), style->attackSkills.end(), gone), 0);
    eng::RefPtr<BattleRoleInfo> lost(new BattleRoleInfo("role_lost"));
    lost->release();
    EXPECT_FALSE(lost->usingSkillBookInfo);
    EXPECT_FALSE(lost->bookHasDefaultWeapon);
    EXPECT_GT(p->getBattlePowerWithArgs("role_main_0001", 1, 1, "item_gone"), 0)
        << "a missing weapon adds nothing";
    p->generateNewBattleLevelInfoArray();
    GameItemInfo* chest = p->getOneOwnedGameItemInfoWithId("item_chest_0001");
    ASSERT_NE(chest, nullptr);
    auto granted = p->earnChestReward(chest);
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0]->id, "item_coin_0002");

    // The item record exists but the book it names does not, so the lookup gets as far as the book
    // and yields one without skills.
    SkillBookInfo* book = p->addOneSkillBookWithItemId("item_skill_book_gone", true);
    ASSERT_NE(book, nullptr) << "a book the configuration lacks is an empty book";
    EXPECT_TRUE(book->allSkills.empty());
    // Runs over the level rewards, among them the item_gone appended to mapLevel_0001 above.
    EXPECT_NO_THROW(p->updateAllBattleLevelsRewardItemHintInfo());
}

}  // namespace
