// The PvP opponent map: which ranking entries stand where, what each stakes, its level,
// avatar and name; the message page with its day headers, its return challenges and its
// flip; and pictures that arrive after the map has gone.
#include <functional>
#include <string>

#include "ScreenTestSupport.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "screens/LocalText.h"
#include "screens/MainScene.h"
#include "screens/PKAlert.h"
#include "screens/PvpEntries.h"
#include "screens/RankLayer.h"

namespace {

// Drives the opponent map through the hub scene that SetUp builds, then reads back the widgets it
// made. showRanking wraps a list of entries in an answer, turns it into text and hands it to the
// hub, and opponentButton finds a button on the resulting map by its entry's id. The functions
// that work on a single entry are also called directly, with entry() as the base record whose
// fields a test changes. The hub pointer is usable only after SetUp's frame has run. The static
// rank flag is cleared before and after a test, so its value does not pass to the next one.
class RankLayerTest : public screentest::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        MainScene::m_rankScene = false;
        // Set before the scene is created, so the hub is built with this flag already in the
        // record.
        player()->getRecordData()["RD301"] = true;
        eng::Director::getInstance()->replaceScene(MainScene::createScene(false));
        runFrames(1);
        hub = MainScene::getCurrent();
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use hub
        // without checking it again.
        ASSERT_NE(hub, nullptr);
    }
    void TearDown() override {
        MainScene::m_rankScene = false;
        ScreenTest::TearDown();
    }
    // coin is a Json value rather than a number because a stake may also arrive as text. With
    // lostcoin at 0 nothing is taken off it.
    static Json::Value entry(const std::string& id, const Json::Value& coin = 1000) {
        Json::Value e(Json::objectValue);
        e["uuid"] = id;
        e["kungfu_id"] = "whole_book_0002";
        e["coin"] = coin;
        e["lostcoin"] = 0;
        e["exp"] = 0;
        e["name"] = "player " + id;
        return e;
    }
    // The hub shows the answer's opponents, as a successful ranking answer does.
    RankLayer* showRanking(const Json::Value& data) {
        Json::Value answer(Json::objectValue);
        answer["code"] = 1;
        answer["rank"] = 7;
        answer["data"] = data;
        hub->receiveRankingList(Json::FastWriter().write(answer));
        // No view and a view of another class both give null here, which the callers assert on.
        return dynamic_cast<RankLayer*>(hub->getRankView());
    }
    // Buttons are named after the entry's uuid. Null means that the entry got no button, which the
    // tests use to prove an absence.
    static eng::ui::Button* opponentButton(RankLayer* map, const std::string& id) {
        return dynamic_cast<eng::ui::Button*>(map->getRootNode()->getChildByName(id));
    }
    std::int64_t now() { return gm()->getCurrentTime(); }
    static std::string localtextFor(int days) { return localtext::withNumber("%d天前", days); }

    MainScene* hub = nullptr;
};

TEST_F(RankLayerTest, TheFirstSeventeenEntriesStandAtTheirSlotsAndTheOwnEntryLeavesAGap) {
    // The id must be set before the map is built, since the map leaves out the entry that carries
    // it.
    player()->uuid = "me";
    Json::Value data(Json::arrayValue);
    for (int i = 0; i < 20; ++i)
        data.append(entry(i == 2 ? std::string("me") : std::string("p").append(std::to_string(i))));
    RankLayer* map = showRanking(data);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getOpponents().size(), 16u) << "17 places, one of them the player's own";
    EXPECT_EQ(opponentButton(map, "me"), nullptr);
    EXPECT_EQ(opponentButton(map, "p17"), nullptr);
    ASSERT_NE(opponentButton(map, "p3"), nullptr);
    // p3 keeps the slot of its index in the list; it does not move up to slot 2 when the own entry
    // is left out.
    EXPECT_EQ(opponentButton(map, "p3")->getPosition(), RankLayer::slotPosition(3));
    // Only x is scaled: 1023 * 1536 / 1152 = 1364, while y stays at 1015.
    EXPECT_FLOAT_EQ(RankLayer::slotPosition(3).x, 1023.0f * 1536.0f / 1152.0f);
    EXPECT_FLOAT_EQ(RankLayer::slotPosition(3).y, 1015.0f);
    EXPECT_TRUE(opponentButton(map, "p3")->isVisible());
    EXPECT_EQ(opponentButton(map, "p3")->getLocalZOrder(), 2);
    EXPECT_FALSE(map->getItemModel()->isVisible());
}

TEST_F(RankLayerTest, StakesLevelsAvatarsAndNamesFollowTheEntry) {
    struct StakeCase {
        Json::Value coin;
        Json::Value lost;
        std::int64_t stake;
    };
    // The stake is coin less lostcoin, held at 0: 300 - 500 gives 0, not -200. Digits in text
    // count as numbers, and other text counts as 0 on either side.
    const StakeCase stakes[] = {{300, 500, 0}, {"700", "200", 500}, {"abc", 0, 0}, {1000, "x", 1000}};
    for (const StakeCase& c : stakes) {
        Json::Value e = entry("p");
        e["coin"] = c.coin;
        e["lostcoin"] = c.lost;
        EXPECT_EQ(pvp::rankingStake(e), c.stake) << e.toStyledString();
    }
    // For this cpu_ id the stake is checked against a range, not one value: with 1000 coins it may
    // lie up to 199 below them. The call is repeated because a single result would say little
    // about the limits.
    for (int i = 0; i < 200; ++i) {
        const std::int64_t stake = pvp::rankingStake(entry("cpu_7", 1000));
        ASSERT_GE(stake, 801);
        ASSERT_LE(stake, 1000);
    }
    Json::Value e = entry("p");
    // 99 is the last value before level 2, which begins at exactly 100.
    for (const auto& [exp, level] : {std::pair<int, int>{99, 1}, {100, 2}, {300, 3}}) {
        e["exp"] = exp;
        EXPECT_EQ(pvp::levelOf(e), level);
    }
    e["exp"] = "5480900";
    EXPECT_EQ(pvp::levelOf(e), 70) << "every need met: the top level, as for the player";

    // The fields pile up on the same entry, so the second check has both addresses present and
    // shows that fbavatar wins over wxavatar. In the same way wxname wins over name below.
    e["wxavatar"] = "http://wx/a.png";
    EXPECT_EQ(pvp::avatarAddress(e), "http://wx/a.png");
    e["fbavatar"] = "http://fb/a.png";
    EXPECT_EQ(pvp::avatarAddress(e), "http://fb/a.png");
    EXPECT_EQ(pvp::displayName(e), "player p");
    e["wxname"] = "wx";
    EXPECT_EQ(pvp::displayName(e), "wx");
    // Twelve characters are the longest name left whole; the thirteenth causes the cut to twelve
    // plus two dots.
    EXPECT_EQ(pvp::shortName("1234567890123"), "123456789012..");
    EXPECT_EQ(pvp::shortName("123456789012"), "123456789012");

    Json::Value data(Json::arrayValue);
    Json::Value shown = entry("p1");
    shown["exp"] = 100;
    data.append(shown);
    RankLayer* map = showRanking(data);
    ASSERT_NE(map, nullptr);
    eng::ui::Button* button = opponentButton(map, "p1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(dynamic_cast<eng::ui::TextBMFont*>(button->getChildByName("lev"))->getString(), "lv.2");
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(button->getChildByName("name"))->getString(), "player p1");
    // entry() sets neither avatar field, so the icon keeps the default picture.
    EXPECT_EQ(dynamic_cast<eng::ui::ImageView*>(button->getChildByName("icon"))->getRenderFile(),
              RankLayer::kDefaultAvatar);
}

TEST_F(RankLayerTest, APictureThatArrivesAfterTheMapHasGoneChangesNothing) {
    Json::Value data(Json::arrayValue);
    data.append(entry("p1"));
    // The test's own reference keeps the icon alive after the map is removed, so its picture can
    // still be read at the end.
    eng::RefPtr<eng::ui::ImageView> icon;
    std::function<void(const std::string&)> late;
    {
        RankLayer* map = RankLayer::create(data);
        ASSERT_NE(map, nullptr);
        hub->addChild(map);
        icon = dynamic_cast<eng::ui::ImageView*>(opponentButton(map, "p1")->getChildByName("icon"));
        ASSERT_NE(icon, nullptr);
        // Proves that the loader does change the icon while the map is there; without this, the
        // unchanged picture at the end would prove nothing.
        map->avatarLoader(icon.get())("ver20ui/rank/avatar.png");
        EXPECT_EQ(icon->getRenderFile(), "ver20ui/rank/avatar.png");
        late = map->avatarLoader(icon.get());
        map->removeFromParent();
    }
    runFrames(1);
    // The late picture differs from the one shown, so applying it would be noticed.
    late(RankLayer::kDefaultAvatar);
    EXPECT_EQ(icon->getRenderFile(), "ver20ui/rank/avatar.png");
}

TEST_F(RankLayerTest, MessagesGroupUnderDayHeadersAndOfferReturnChallenges) {
    Json::Value data(Json::arrayValue);
    data.append(entry("rival", 5000));
    RankLayer* map = showRanking(data);
    ASSERT_NE(map, nullptr);
    auto message = [this](const std::string& uid, std::int64_t ago, int win) {
        Json::Value m(Json::objectValue);
        // A negative ago puts the date in the future.
        m["date"] = static_cast<Json::Int64>(now() - ago);
        m["win"] = win;
        m["coin"] = 120;
        // The stake comes from these two fields: 900 - 100 = 800, although the ranking entry for
        // rival holds 5000 coins.
        m["owncoin"] = "900";
        m["lostcoin"] = 100;
        m["uid"] = uid;
        m["kungfu"] = "whole_book_0003";
        m["name"] = uid;
        return m;
    };
    Json::Value list(Json::arrayValue);
    list.append(message("future", -5000, 1));
    list.append(message("rival", 60, 0));
    list.append(message("thirteen_byte", 86400, 1));
    list.append(message("old", 3 * 86400, 0));
    map->showMessageList();
    // An unreadable answer must leave the page unloaded, so that the valid one after it can still
    // fill the page.
    map->receiveMessageList("not json");
    EXPECT_FALSE(map->getMsgPage()->isVisible()) << "no message: the page stays unloaded";
    map->receiveMessageList(Json::FastWriter().write(list));
    ASSERT_TRUE(map->getMsgPage()->isVisible());

    std::vector<std::string> headers;
    std::vector<std::string> names;
    // Headers and messages share one list and are told apart by their children: a header has
    // "txt", a message has "name".
    for (eng::ui::Widget* item : map->getList()->getItems()) {
        if (auto* day = dynamic_cast<eng::ui::TextBMFont*>(item->getChildByName("txt")))
            headers.push_back(day->getString());
        if (auto* name = dynamic_cast<eng::ui::Text*>(item->getChildByName("name")))
            names.push_back(name->getString());
    }
    // Four messages give three headers, because the one dated 5000 s ahead falls under today
    // together with the one from 60 s ago.
    EXPECT_EQ(headers, (std::vector<std::string>{GM::Local::localString("今天"),
                                                 GM::Local::localString("昨天"), localtextFor(3)}));
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[1], "rival" + GM::Local::localString("PKMessage_0"));
    EXPECT_EQ(names[2].substr(0, 14), "thirteen_byt..");

    // The return challenge stakes the message's coins, even for an opponent on the map.
    EXPECT_EQ(map->getOpponents().at("rival").stake, 800);
    EXPECT_EQ(map->getOpponents().at("rival").kungfuId, "whole_book_0003");
    // Item 0 is today's header and item 1 the future message, so rival's row is item 2.
    eng::ui::Widget* row = map->getList()->getItems().at(2);
    auto* attack = dynamic_cast<eng::ui::Button*>(row->getChildByName("rival"));
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->getName(), "rival");
    map->clickRankPayer(attack);
    PKAlert* alert = nullptr;
    for (eng::Node* child : hub->getChildren())
        if (auto* found = dynamic_cast<PKAlert*>(child)) alert = found;
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->getReward(), 320);

    // Loaded: the button flips the page without asking again; a touch on the map hides it.
    map->showMessageList();
    EXPECT_FALSE(map->getMsgPage()->isVisible());
    map->showMessageList();
    EXPECT_TRUE(map->getMsgPage()->isVisible());
    // The alert is taken away first, so that the touch below is left to the map.
    alert->removeFromParent();
    const eng::Vec2 onMap = map->getRootNode()->getChildByName("bg")->convertToWorldSpace(eng::Vec2(5, 5));
    dispatcher()->dispatchTouchBegan(4, onMap);
    dispatcher()->dispatchTouchEnded(4, onMap);
    EXPECT_FALSE(map->getMsgPage()->isVisible());
}

}  // namespace
