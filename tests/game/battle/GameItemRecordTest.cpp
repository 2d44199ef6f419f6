/*
 * Creates items from JSON records or from a kind number and checks the fields they end up with:
 * hit points, sizes, pictures, ranges, facing, tags and ids. No battle scene is made here, so the
 * results depend on the record, the kind and the picture files alone. A test that needs a picture
 * writes it before creating the item, because the size and hit range are taken from it during
 * creation.
 */
#include <gtest/gtest.h>

#include "battle/GameItemTestSupport.h"
#include "engine/scene/Sprite.h"

namespace battletest {
namespace {

using GameItemRecordTest = GameItemTest;

// Hit points from a record are scaled by 0.7: 200 becomes 140, 50 becomes 35, and an absent value
// starts from 100 and gives 70.
TEST_F(GameItemRecordTest, ARecordFillsTheItemAndAWrongTypeReadsAsAbsent) {
    auto plain = fromRecord(R"({"id": "item_box"})");
    EXPECT_FLOAT_EQ(plain->maxHp, 70);
    EXPECT_FLOAT_EQ(plain->curHp, 70);
    EXPECT_EQ(plain->getItemType(), -1);
    EXPECT_EQ(plain->functionalType, ItemFunctionalTypeNone);
    EXPECT_TRUE(plain->canBeMoved);

    auto strong = fromRecord(R"({"maxHp": 200, "curHp": 50, "damage": 3, "canBeMoved": false})");
    EXPECT_FLOAT_EQ(strong->maxHp, 140);
    EXPECT_FLOAT_EQ(strong->curHp, 35);
    EXPECT_FLOAT_EQ(strong->damage, 3);
    EXPECT_FALSE(strong->canBeMoved);

    // Each field has the wrong JSON type and falls back to its default without a conversion: even
    // the string "3" leaves the item type at -1.
    auto wrong = fromRecord(R"({"maxHp": "many", "damage": [1], "itemType": "3",
                                "ignoreGravity": 1, "itemTagArray": "pillar"})");
    EXPECT_FLOAT_EQ(wrong->maxHp, 70);
    EXPECT_FLOAT_EQ(wrong->damage, 1);
    EXPECT_EQ(wrong->getItemType(), -1);
    EXPECT_TRUE(wrong->tags.empty());

    // A category that names a kind wins over "itemType", so smjar gives 14 and not 3. "fruit"
    // names no kind, so the record's 3 stands.
    EXPECT_EQ(fromRecord(R"({"category": "smjar", "itemType": 3})")->getItemType(), 14);
    EXPECT_EQ(fromRecord(R"({"category": "fruit", "itemType": 3})")->getItemType(), 3);
    // "weapon" is itself a kind name: loose weapons bounce off as kind 42.
    EXPECT_EQ(fromRecord(R"({"category": "weapon", "itemType": 3})")->getItemType(), 42);
}

TEST_F(GameItemRecordTest, PicturesComeFromTheKindOrTheRecordsFileAndFolder) {
    writeResPicture("items/street/box.png", 60, 30);
    writeResPicture("items/a.png.old", 10, 10);
    writeResPicture("items/jdjar.png", 80, 120);
    // The name works with or without its extension, and both records must find the same file.
    for (const char* json : {R"({"texFileName": "box", "texFilePath": "street/"})",
                             R"({"texFileName": "box.png", "texFilePath": "street/"})"}) {
        auto item = fromRecord(json);
        ASSERT_NE(item->picture, nullptr) << json;
        EXPECT_NE(item->picture->getTextureName().find("items/street/box.png"), std::string::npos);
        EXPECT_FLOAT_EQ(item->width, 60);
        EXPECT_FLOAT_EQ(item->getContentSize().height, 30);
        EXPECT_FLOAT_EQ(item->hitCheckRange, 40) << "half the width, at least 40";
    }
    // Here ".png" stands in the middle of the name, not at its end, and the file must still be
    // found under exactly this name.
    EXPECT_NE(fromRecord(R"({"texFileName": "a.png.old"})")->picture, nullptr) << "no extension added";

    // The category alone supplies the picture. Each side is settled by itself: the width is the
    // record's 50 × 2, the height the picture's 120 × 2, so the proportions are not kept.
    auto jar = fromRecord(R"({"category": "jdjar", "theScale": 2, "width": 50})");
    ASSERT_NE(jar->picture, nullptr);
    EXPECT_FLOAT_EQ(jar->width, 100) << "the requested width, scaled";
    EXPECT_FLOAT_EQ(jar->height, 240) << "the picture's own height, scaled";

    // Without a picture the size comes from the record alone, and is 0 where the record gives
    // none.
    auto missing = fromRecord(R"({"texFileName": "nothing"})");
    EXPECT_EQ(missing->picture, nullptr);
    EXPECT_FLOAT_EQ(missing->width, 0);
    auto bare = fromRecord(R"({"width": 30, "height": 20})");
    EXPECT_EQ(bare->picture, nullptr);
    EXPECT_FLOAT_EQ(bare->width, 30);
}

TEST_F(GameItemRecordTest, TheHitRangeIsScaledAndAtLeastForty) {
    writeResPicture("items/w60.png", 60, 10);
    writeResPicture("items/w100.png", 100, 10);
    struct Case {
        const char* json;
        float range;
    };
    // The floor of 40 applies after scaling: 30 × 2 = 60 stays, 10 × 2 = 20 is raised. Without a
    // range in the record half the picture's width is used: 30 is raised to 40, 50 stays.
    for (const Case& c : {Case{R"({"hitCheckRange": 30, "theScale": 2})", 60},
                          Case{R"({"hitCheckRange": 10, "theScale": 2})", 40},
                          Case{R"({"texFileName": "w60"})", 40}, Case{R"({"texFileName": "w100"})", 50}}) {
        EXPECT_FLOAT_EQ(fromRecord(c.json)->hitCheckRange, c.range) << c.json;
    }
}

// The picture is 200 wide and 40 high, so the item swaps the two and turns the picture by 90
// degrees. The picture's scale of 0.8 does not shrink the item's own size, which stays 40 by 200.
TEST_F(GameItemRecordTest, ALyingWeaponIsTurnedUpright) {
    writeResPicture("items/sword.png", 200, 40);
    auto sword = fromRecord(R"({"category": "weapon", "type": "sword", "texFileName": "sword"})");
    ASSERT_NE(sword->picture, nullptr);
    EXPECT_FLOAT_EQ(sword->width, 40);
    EXPECT_FLOAT_EQ(sword->height, 200);
    EXPECT_FLOAT_EQ(sword->picture->getRotation(), 90);
    EXPECT_FLOAT_EQ(sword->picture->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(sword->getAnchorPoint().x, 0);

    auto dart = fromRecord(R"({"category": "weapon", "type": "throwingWeapon", "texFileName": "sword"})");
    EXPECT_FLOAT_EQ(dart->width, 200) << "a throwing weapon stays as drawn";
}

TEST_F(GameItemRecordTest, FacingMirrorsSpinSpeedAndStickRange) {
    // Facing 2 mirrors the item: the speeds change sign, and the sticking range of -90 to -10
    // becomes 10 to 90.
    auto left = fromRecord(R"({"theDirection": 2, "angularSpeed": 100, "lineSpeed": 900})");
    EXPECT_EQ(left->getdirection(), 2);
    EXPECT_FLOAT_EQ(left->maxAttachRot, 90);
    EXPECT_FLOAT_EQ(left->minAttachRot, 10);
    EXPECT_FLOAT_EQ(left->angularSpeed, -100);
    EXPECT_FLOAT_EQ(left->lineSpeed, -900);
    // The signs flip on a change of facing, not on each call; otherwise a second call would turn
    // -900 back to 900.
    left->setdirection(2);
    EXPECT_FLOAT_EQ(left->lineSpeed, -900) << "the same facing changes nothing";
}

TEST_F(GameItemRecordTest, TheUsablePartDefaultsToEightTenthsOfTheSize) {
    auto item = fromRecord(R"({"width": 100, "height": 50})");
    // The default part is centred on the item: 100 × 0.8 = 80 gives -40 to 40, and 50 × 0.8 = 40
    // gives -20 to 20.
    EXPECT_FLOAT_EQ(item->usablePartStartX, -40);
    EXPECT_FLOAT_EQ(item->usablePartEndX, 40);
    EXPECT_FLOAT_EQ(item->usableLength, 80);
    EXPECT_FLOAT_EQ(item->usablePartStartY, -20);
    EXPECT_FLOAT_EQ(item->usablePartEndY, 20);
    auto scaled =
        fromRecord(R"({"width": 100, "usablePartStartX": -10, "usablePartEndX": 30, "theScale": 2})");
    // From the record's own ends: (30 + 10) × 2 = 80. The default for a scaled width of 200 would
    // be 160, so the two cannot be confused.
    EXPECT_FLOAT_EQ(scaled->usableLength, 80);
}

TEST_F(GameItemRecordTest, IdsTagsAndUnknownRecords) {
    // Asking for the next number does not use it up. The counter is shared by all items, so the
    // test compares with this value and not with fixed ids.
    const int next = GameItemBase::nextAutoIdNumber();
    auto first = fromRecord("{}");
    auto second = fromRecord("{}");
    EXPECT_EQ(first->autoId, "itemAutoId_" + std::to_string(next));
    EXPECT_EQ(second->autoId, "itemAutoId_" + std::to_string(next + 1));

    auto tagged = fromRecord(R"({"itemTagArray": ["pillar", "wood"]})");
    // Every required tag must be present, in any order; one missing tag, such as "iron", fails the
    // whole requirement.
    EXPECT_TRUE(tagged->checkIfIsValidForTagRequirement({"pillar"}));
    EXPECT_TRUE(tagged->checkIfIsValidForTagRequirement({"wood", "pillar"}));
    EXPECT_FALSE(tagged->checkIfIsValidForTagRequirement({"pillar", "iron"}));
    EXPECT_FALSE(tagged->checkIfIsValidForTagRequirement({})) << "an empty requirement is never met";

    EXPECT_EQ(GameItem::createWithItemId("item_nowhere"), nullptr);
    EXPECT_TRUE(loggedLineContaining("item_nowhere"));
}

TEST_F(GameItemRecordTest, AKindsItemShowsItsPictureAndANoneKindHasNoSize) {
    writeResPicture("items/ver20bmjar.png", 80, 100);
    eng::RefPtr<GameItem> jar(GameItem::create(1));
    ASSERT_NE(jar->picture, nullptr);
    EXPECT_EQ(jar->getItemType(), 1);
    EXPECT_FLOAT_EQ(jar->width, 80);
    EXPECT_FLOAT_EQ(jar->hitCheckRange, 40);
    // The picture is 100 high and sits at half that height.
    EXPECT_FLOAT_EQ(jar->picture->getPositionY(), 50);
    // An item made from a kind keeps the plain 100, without the 0.7 applied to records.
    EXPECT_FLOAT_EQ(jar->maxHp, 100) << "not read from a record";
    eng::RefPtr<GameItem> none(GameItem::create(-1));
    EXPECT_EQ(none->picture, nullptr);
    EXPECT_FLOAT_EQ(none->getContentSize().width, 0);
}

TEST_F(GameItemRecordTest, NearRangeOpacityAndPositionChecks) {
    writeResPicture("items/ver20bmjar.png", 80, 100);
    eng::RefPtr<GameItem> jar(GameItem::create(1));
    jar->playerEnterNearRange(300);
    EXPECT_EQ(jar->picture->getOpacity(), 255);
    // The two faded values fit a straight line that reaches full opacity at 250: half of 255 is
    // cut to 127 at 225, and 0.8 × 255 = 204 at 240.
    jar->playerEnterNearRange(225);
    EXPECT_EQ(jar->picture->getOpacity(), 127);
    jar->playerEnterNearRange(240);
    EXPECT_EQ(jar->picture->getOpacity(), 204);

    jar->setPosition(500, 200);
    // The jar is 80 by 100 around its centre at (500, 200), so it ends at x 540 and y 250: 539 and
    // 249 are just inside, 541 is outside.
    EXPECT_TRUE(jar->checkIfPosIsWithinItem(eng::Vec2(539, 249)));
    EXPECT_FALSE(jar->checkIfPosIsWithinItem(eng::Vec2(541, 200)));
    // The tag widens the item sideways too: 549 is beyond the plain edge at 540 and still counts
    // as inside.
    jar->tags["pillar"] = 1;
    EXPECT_TRUE(jar->checkIfPosIsWithinItem(eng::Vec2(549, 9999))) << "a pillar spans every height";
    EXPECT_EQ(jar->getPosInScene(), eng::Vec2(0, 0)) << "no battle scene";
}

}  // namespace
}  // namespace battletest
