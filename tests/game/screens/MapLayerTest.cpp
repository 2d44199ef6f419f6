// The level map: its lanterns and where they end, stars and reward hints, the tap rule,
// and the treasure chests.
#include <cstdio>
#include <functional>
#include <string>

#include "ScreenTestSupport.h"
#include "data/BattleLevelInfo.h"
#include "data/GameItemInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/MainScene.h"
#include "screens/MapLayer.h"
#include "screens/TaskAlertView.h"

namespace {

// The tests check the level map in two settings. A bare map added to the fixture's scene is enough
// for lanterns, stars and reward pictures, while taps that open alerts or chests use the map of a
// running hub, because the results appear as children of the hub. The map reads the player record
// as it is created, so the level table, wins, unlocks and hints are prepared before it is opened.
// The helpers tell nodes apart by traits the map gives them: lanterns by name prefix, stars by
// texture name and reward pictures by z-order.
class MapLayerTest : public screentest::ScreenTest {
  protected:
    void SetUp() override { ScreenTest::SetUp(); }
    // Ids are padded to four digits, so 1 becomes mapLevel_0001. The buffer has room for any int.
    static std::string levelId(int n) {
        char id[32];
        std::snprintf(id, sizeof id, "mapLevel_%04d", n);
        return id;
    }
    BattleLevelInfo* level(const std::string& id) { return player()->getOneBattleLevelInfo(id); }
    // The scene holds the map, so maps opened earlier in a test stay alive beside the new one.
    MapLayer* openMap() {
        MapLayer* map = MapLayer::create();
        if (map) scene->addChild(map);
        return map;
    }
    // Direct children whose name starts with the prefix, in child order, so index 0 is level 1.
    // Chests and other nodes are passed over.
    static std::vector<eng::Node*> lanterns(MapLayer* map) {
        std::vector<eng::Node*> found;
        for (eng::Node* child : map->getChildren())
            if (child->getName().rfind("mapLevel_", 0) == 0) found.push_back(child);
        return found;
    }
    // Gives one digit per star in child order, 1 for lit and 0 for dark, so "110" means that the
    // third is dark. An empty string means no stars at all, which differs from "000".
    static std::string starPictures(eng::Node* lantern) {
        std::string lit;
        for (eng::Node* child : lantern->getChildren())
            if (auto* star = dynamic_cast<eng::Sprite*>(child)) {
                const std::string name = star->getTextureName();
                if (name.find("mainscene/star") != std::string::npos)
                    lit += name.find("star1") != std::string::npos ? "1" : "0";
            }
        return lit;
    }
    // The z-order 666 marks the reward picture. Null means that the lantern has none.
    static eng::Sprite* rewardIcon(eng::Node* lantern) {
        for (eng::Node* child : lantern->getChildren())
            if (child->getLocalZOrder() == 666) return dynamic_cast<eng::Sprite*>(child);
        return nullptr;
    }
    // The item is handed to the autorelease pool, so a caller that needs it for longer must hold a
    // reference.
    static GameItemInfo* item(const char* category, const char* type, const char* icon) {
        auto* info = new GameItemInfo("test_item");
        info->category = category;
        info->type = type;
        info->iconFileName = icon;
        info->autorelease();
        return info;
    }
};

TEST_F(MapLayerTest, LanternsFollowTheLevelTableToItsFirstGap) {
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    const auto all = lanterns(map);
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(map->getFirstItem(), all[0]);
    for (std::size_t d = 0; d < all.size(); ++d) {
        SCOPED_TRACE(d);
        // Tags count from 0 and names from 1: tag 0 belongs to mapLevel_0001.
        EXPECT_EQ(all[d]->getTag(), static_cast<int>(d));
        EXPECT_EQ(all[d]->getName(), levelId(static_cast<int>(d) + 1));
        EXPECT_EQ(all[d]->getLocalZOrder(), 2);
        EXPECT_TRUE(all[d]->isVisible());
        EXPECT_EQ(all[d]->getPosition(), MapLayer::levelPosition(static_cast<int>(d)));
    }
    EXPECT_FLOAT_EQ(map->getLastPositionX(), 1980.0f) << "level 12's x";

    // A gap at level 5 ends the map after level 4.
    auto& table = player()->totalBattleLevelInfoMap;
    BattleLevelInfo* fifth = table.at(levelId(5));
    // Levels 6 to 12 remain in the table, yet they must not appear: reading stops at the first
    // missing number.
    table.erase(levelId(5));
    MapLayer* shorter = openMap();
    // Put back before the assertions, because a failing ASSERT leaves the test at once and would
    // leave the gap in the table.
    table[levelId(5)] = fifth;
    ASSERT_NE(shorter, nullptr);
    EXPECT_EQ(lanterns(shorter).size(), 4u);
    EXPECT_FLOAT_EQ(shorter->getLastPositionX(), 912.0f);

    BattleLevelInfo* first = table.at(levelId(1));
    // With the first level gone, the map must still be created, with no first item and a last x of
    // 0.
    table.erase(levelId(1));
    MapLayer* empty = openMap();
    table[levelId(1)] = first;
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(lanterns(empty).empty());
    EXPECT_EQ(empty->getFirstItem(), nullptr);
    EXPECT_FLOAT_EQ(empty->getLastPositionX(), 0.0f);
}

TEST_F(MapLayerTest, UnlockedLanternsShowTheirStarsButTrialsShowNone) {
    level(levelId(1))->winTimes = 1;
    // Two wins light the same single star as one win does.
    level(levelId(1) + "_2")->winTimes = 2;
    // The third variant may be absent from the level data, so the expected string is worked out as
    // "111" or "110".
    if (BattleLevelInfo* third = level(levelId(1) + "_3")) third->winTimes = 1;
    const bool thirdExists = level(levelId(1) + "_3") != nullptr;
    // The trial is unlocked on purpose; otherwise its missing stars could be put down to the lock.
    player()->setBattleMapUnlockValue(levelId(10), true);  // a trial
    player()->setBattleMapUnlockValue(levelId(6), true);   // no variants
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    const auto all = lanterns(map);
    EXPECT_EQ(starPictures(all[0]), thirdExists ? "111" : "110");
    EXPECT_EQ(starPictures(all[5]), "000") << "a missing variant counts as not won";
    EXPECT_EQ(starPictures(all[9]), "");
    EXPECT_EQ(starPictures(all[1]), "") << "a locked lantern shows no stars";
}

TEST_F(MapLayerTest, OnlyTheFirstLockedLanternWithoutAFixedHintShowsItsItemHint) {
    // RefPtr keeps the item alive beyond the pool while three levels point to it.
    eng::RefPtr<GameItemInfo> weapon = item("weapon", "dao", "dao");
    // Levels 3 and 5 are both locked and carry the same hint. Only the nearer one may show it.
    level(levelId(3))->rewardHintItem = weapon;
    level(levelId(5))->rewardHintItem = weapon;
    level(levelId(1))->rewardHintItem = weapon;  // unlocked: only fixed hints show
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    const auto all = lanterns(map);
    EXPECT_EQ(rewardIcon(all[0]), nullptr);
    ASSERT_NE(rewardIcon(all[2]), nullptr);
    EXPECT_EQ(rewardIcon(all[4]), nullptr);
    eng::Sprite* icon = rewardIcon(all[2]);
    EXPECT_FLOAT_EQ(icon->getRotation(), 60.0f);
    EXPECT_TRUE(icon->isFlippedX()) << "a dao is mirrored";
    // The position is in the lantern's own coordinates: centred, 50 above its top edge.
    EXPECT_EQ(icon->getPosition(),
              eng::Vec2(all[2]->getContentSize().width * 0.5f, all[2]->getContentSize().height + 50.0f));
}

TEST_F(MapLayerTest, RewardIconsFollowTheCategoryTable) {
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* category;
        const char* type;
        const char* icon;
        bool shown;
        float rotation;
        bool mirrored;
    };
    // Gloves stay upright, throwing weapons turn by 90 and the other shown items by 60. The dao
    // picture alone does not cause mirroring, as the first two rows use it unmirrored. For an item
    // group the picture's path decides whether it is shown, and a picture that cannot be found
    // gives no icon.
    const Case cases[] = {
        {"weapon", "gloves", "dao", true, 0, false},
        {"weapon", "throwingWeapon", "dao", true, 90, false},
        {"itemGroup", "", "weapon/dao", true, 60, true},
        {"itemGroup", "", "x/skin/head1", false, 0, false},
        {"weapon", "spear", "weapon/spear_0001", true, 60, false},
        {"money", "gold", "dao", false, 0, false},
        {"weapon", "sword", "missingPicture", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + c.icon);
        eng::Sprite* icon = map->createReward(item(c.category, c.type, c.icon));
        EXPECT_EQ(icon != nullptr, c.shown);
        // Null is the expected result for the rows not shown, and the checks below need a sprite.
        if (!icon) continue;
        EXPECT_FLOAT_EQ(icon->getRotation(), c.rotation);
        EXPECT_EQ(icon->isFlippedX(), c.mirrored);
        ASSERT_EQ(icon->getChildrenCount(), 1u) << "the glow";
        // A negative z-order draws the glow behind the icon it belongs to.
        EXPECT_EQ(icon->getChildren().at(0)->getLocalZOrder(), -1);
    }
}

TEST_F(MapLayerTest, ATapOpensTheAlertButADragOfTheMapDoesNot) {
    player()->getRecordData()["RD302"] = true;
    eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
    runFrames(1);
    MainScene* hub = MainScene::getCurrent();
    ASSERT_NE(hub, nullptr);
    MapLayer* map = hub->getTaskMap();
    ASSERT_NE(map, nullptr);
    // Collects anew at every call, since alerts are opened and removed between the checks.
    auto alerts = [hub] {
        std::vector<TaskAlertView*> found;
        for (eng::Node* child : hub->getChildren())
            if (auto* alert = dynamic_cast<TaskAlertView*>(child)) found.push_back(alert);
        return found;
    };
    auto* lantern = dynamic_cast<eng::ui::Widget*>(map->getFirstItem());
    ASSERT_NE(lantern, nullptr);
    // The dispatcher takes world points, so the lantern's centre is converted from its own space.
    const eng::Vec2 at = lantern->convertToWorldSpace(
        eng::Vec2(lantern->getContentSize().width * 0.5f, lantern->getContentSize().height * 0.5f));
    // The finger travels far, the map does not move: a tap.
    dispatcher()->dispatchTouchBegan(1, at);
    dispatcher()->dispatchTouchMoved(1, at + eng::Vec2(40, 0));
    dispatcher()->dispatchTouchEnded(1, at);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0]->getItem(), lantern);
    EXPECT_EQ(alerts()[0]->getLevelId(), levelId(1));
    EXPECT_EQ(map->getSelectedLevel(), lantern);
    // Removed so that the next count starts from none.
    alerts()[0]->removeFromParent();

    // The map moves under the finger, 4 points per move event: 4 + 8 + 12 passes 10.
    dispatcher()->dispatchTouchBegan(1, at);
    for (int i = 1; i <= 3; ++i) {
        // The finger stays at one point here, so only the shift of the map can spoil the tap. It
        // is moved before each event, for the handler to see the new position.
        map->setPositionX(-4.0f * static_cast<float>(i));
        dispatcher()->dispatchTouchMoved(1, at);
    }
    dispatcher()->dispatchTouchEnded(1, at);
    EXPECT_TRUE(alerts().empty());
    // Moved back so that the point in "at" lies on the lantern's centre again.
    map->setPositionX(0);

    // The finger wanders off the lantern and is lifted there, or the system cancels the
    // touch: the widget reports a cancel, and the map did not move, so it is a tap.
    for (bool systemCancel : {false, true}) {
        SCOPED_TRACE(systemCancel);
        dispatcher()->dispatchTouchBegan(1, at);
        dispatcher()->dispatchTouchMoved(1, at + eng::Vec2(300, 200));
        if (systemCancel)
            dispatcher()->dispatchTouchCancelled(1, at + eng::Vec2(300, 200));
        else
            dispatcher()->dispatchTouchEnded(1, at + eng::Vec2(300, 200));
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0]->getItem(), lantern);
        alerts()[0]->removeFromParent();
    }

    // A locked lantern takes no tap.
    map->selectLevelstage(lanterns(map)[1]);
    // The second lantern was never unlocked. It is selected by a direct call, so the refusal comes
    // from selectLevelstage itself.
    EXPECT_TRUE(alerts().empty());
}

TEST_F(MapLayerTest, ALanternOfAnUnknownLevelOpensNothingAndSaysSo) {
    MapLayer* map = openMap();
    ASSERT_NE(map, nullptr);
    // Unlocks the stray lantern too; otherwise it would be turned away as locked before its
    // missing record is noticed.
    player()->unlockAllBattleMaps = true;
    eng::Node* stray = eng::Node::create();
    stray->setName("mapLevel_0999");
    map->addChild(stray);
    map->selectLevelstage(stray);
    // A std::function, because the search calls itself. It covers the whole running scene, as
    // there is no hub here whose children could be listed.
    std::function<bool(eng::Node*)> holdsAlert = [&](eng::Node* node) {
        if (dynamic_cast<TaskAlertView*>(node)) return true;
        for (eng::Node* child : node->getChildren())
            if (holdsAlert(child)) return true;
        return false;
    };
    EXPECT_FALSE(holdsAlert(eng::Director::getInstance()->getRunningScene()));
    EXPECT_TRUE(loggedLineContaining("mapLevel_0999 has no battle level record"));
}

TEST_F(MapLayerTest, AReadyChestOpensOnTheHubAndALockedOneShowsItsContents) {
    eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
    runFrames(1);
    MainScene* hub = MainScene::getCurrent();
    ASSERT_NE(hub, nullptr);
    MapLayer* map = hub->getTaskMap();
    ASSERT_NE(map, nullptr);
    std::vector<eng::ui::Button*> boxes;
    for (eng::Node* child : map->getChildren())
        if (auto* button = dynamic_cast<eng::ui::Button*>(child)) boxes.push_back(button);
    // The chests are the map's only direct children of type Button; the order found here is taken
    // to match chestInfoArray.
    ASSERT_EQ(boxes.size(), 7u);
    EXPECT_EQ(boxes[0]->getPosition(), MapLayer::chestPosition(0));

    const std::size_t before = map->getChildrenCount();
    GameItemInfo* ready = player()->chestInfoArray[0];
    tapWidget(boxes[0]);
    EXPECT_EQ(ready->itemStatus, 2);
    EXPECT_EQ(map->getChildrenCount(), before - 3) << "the chest, its glow and its label go";
    eng::Node* overlay = hub->getChildByName("openbox");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), MainScene::kPopupZOrder);
    // The touch lands in the corner, away from the chest, to show that closing does not depend on
    // hitting something.
    dispatcher()->dispatchTouchBegan(2, eng::Vec2(5, 5));
    dispatcher()->dispatchTouchEnded(2, eng::Vec2(5, 5));
    runFrames(2);
    EXPECT_EQ(hub->getChildByName("openbox"), nullptr) << "the first touch closes it";
    // 2.5 s pass before the children are counted again for the locked chest.
    runFrames(150);

    // Locked: the contents show for 6.1 + 0.1 n seconds and the chest ignores taps.
    eng::ui::Button* locked = boxes[1];
    const std::size_t n = player()->chestInfoArray[1]->includedItemIdArray.size();
    const std::size_t withPreviews = map->getChildrenCount();
    tapWidget(locked);
    EXPECT_FALSE(locked->isEnabled());
    EXPECT_EQ(player()->chestInfoArray[1]->itemStatus, 0);
    // Fewer previews than included items are accepted, but at least one has to appear.
    EXPECT_LE(map->getChildrenCount(), withPreviews + n);
    EXPECT_GT(map->getChildrenCount(), withPreviews);
    // Stops about 0.1 s before the end: with n = 3 the show lasts 6.4 s or 384 frames, so 378 are
    // run. The 12 frames after that carry it about 0.1 s past the end.
    runFrames(static_cast<int>((6.1 + 0.1 * static_cast<double>(n)) * 60.0) - 6);
    EXPECT_FALSE(locked->isEnabled());
    runFrames(12);
    EXPECT_TRUE(locked->isEnabled());
    // The previews must be gone again, leaving the map as it was before the tap.
    EXPECT_EQ(map->getChildrenCount(), withPreviews);
}

}  // namespace
