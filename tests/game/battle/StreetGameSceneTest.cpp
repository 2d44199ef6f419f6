// The street scene: the stage built from its level entry, props streamed page by page,
// the computer fighters' places, the pillar answers, and stages built from bad input.
#include <gtest/gtest.h>

#include <algorithm>

#include "StageTestSupport.h"
#include "battle/GameItem.h"
#include "battle/SceneObject.h"
#include "data/SkillInfo.h"
#include "engine/render/ImageHeader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

// Turns the type stored in the item back into its name, so a test can compare a prop with the very
// string it wrote into the level entry.
std::string kindOf(const GameItem* item) {
    return SceneObject::nameOfType(item->getItemType());
}

// The extra fields are parsed first and name, x and y are written over them, so `extra` cannot
// change those three. The fixed y of 115 is the base of every height expected below.
Json::Value prop(const std::string& name, float x, const std::string& extra = "{}") {
    Json::Value entry = gametest::GameTest::parseJson(extra);
    entry["name"] = name;
    entry["x"] = x;
    entry["y"] = 115;
    return entry;
}

class StreetGameSceneTest : public stagetest::StageTest {
  protected:
    void SetUp() override {
        StageTest::SetUp();
        // These entries have to exist before a stage is made, since props take their ids from
        // configured items: a bare jdtable2 is expected to get item_desk_0003 and a pgflagpole
        // item_pillar_0001.
        gm()->getGameItemConstInfo("item_desk_0003") = parseJson(R"({"id": "item_desk_0003"})");
        gm()->getGameItemConstInfo("item_pillar_0001") = parseJson(R"({"id": "item_pillar_0001"})");
    }
    // A street entry whose three sub-scenes hold the given props.
    void useSubScenes(const Json::Value& zero, const Json::Value& one, const Json::Value& two) {
        // Works on a copy of the level's entry and replaces only its sub-scenes, so the stage
        // still finds its layout and pictures. Call it before makeStage, because the props are
        // read while the stage is built.
        Json::Value entry = gm()->getLevelInfo("level_0001");
        entry["sub_scenes"] = Json::Value(Json::arrayValue);
        // The order of this list is the index of each sub-scene, which decides the pages that show
        // it.
        for (const Json::Value* items : {&zero, &one, &two}) {
            Json::Value sub;
            sub["items"] = *items;
            entry["sub_scenes"].append(sub);
        }
        setLevelEntry("level_0001", entry);
    }
    // The registered props of a page, left to right.
    std::vector<GameItem*> registeredOn(int page) {
        // A page covers its left edge but not its right one, so a prop on a border is counted
        // once. Page -1 runs from -w up to, but not including, 0.
        const float w = stage->getContentSize().width;
        std::vector<GameItem*> found;
        for (GameItem* item : stage->gameItems)
            if (item->getPositionX() >= w * static_cast<float>(page) &&
                item->getPositionX() < w * static_cast<float>(page + 1))
                found.push_back(item);
        // gameItems keeps no order by place that a test could rely on, so sorting by x is what
        // lets the tests address props by index. Props of one page need different x values for
        // that.
        std::sort(found.begin(), found.end(),
                  [](GameItem* a, GameItem* b) { return a->getPositionX() < b->getPositionX(); });
        return found;
    }
    // Every prop on the stage layer of a page, registered or not.
    std::vector<GameItem*> onStage(int page) {
        // Walks the layer's children instead of gameItems and skips those that are no GameItem.
        // The difference between this count and that of registeredOn is the scenery.
        const float w = stage->getContentSize().width;
        std::vector<GameItem*> found;
        for (eng::Node* child : stage->getbaseLayer()->getChildren())
            if (auto* item = dynamic_cast<GameItem*>(child))
                if (item->getPositionX() >= w * static_cast<float>(page) &&
                    item->getPositionX() < w * static_cast<float>(page + 1))
                    found.push_back(item);
        std::sort(found.begin(), found.end(),
                  [](GameItem* a, GameItem* b) { return a->getPositionX() < b->getPositionX(); });
        return found;
    }
};

TEST_F(StreetGameSceneTest, TheStageIsBuiltFromItsLevelEntry) {
    ASSERT_NE(makeStage<StreetGameScene>("level_0001"), nullptr);
    EXPECT_EQ(stage->sceneRecordId, "level_0001");
    EXPECT_EQ(stage->TargetSize, 1);
    eng::Node* content = stage->getContentNode();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getParent(), stage.get());
    EXPECT_EQ(content->getLocalZOrder(), 5);
    EXPECT_FLOAT_EQ(content->getScale(), stage->cameraZoom);
    EXPECT_EQ(content->getAnchorPoint(), eng::Vec2(0.5f, 0.05f));
    eng::Node* layer = stage->getbaseLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), content);
    EXPECT_EQ(layer->getAnchorPoint(), eng::Vec2(0.5f, 0));
    // Half the width is the layer's place at rest, from which the paging test measures its shifts.
    EXPECT_FLOAT_EQ(layer->getPositionX(), stage->getContentSize().width / 2);
    ASSERT_EQ(stage->backgroundTiles.size(), 6u);
    // Six tiles share three pictures in turn, so tile i shows picture i modulo 3: tile 4 shows
    // bg_1.
    const char* pictures[] = {"street/bg_0.png", "street/bg_1.png", "street/bg_2.png",
                              "street/bg_0.png", "street/bg_1.png", "street/bg_2.png"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(stage->backgroundTiles.at(static_cast<std::size_t>(i))->getName(), "b" + std::to_string(i));
        auto* tile = dynamic_cast<eng::Sprite*>(stage->backgroundTiles.at(static_cast<std::size_t>(i)));
        ASSERT_NE(tile, nullptr);
        EXPECT_NE(tile->getTextureName().find(pictures[i]), std::string::npos) << tile->getTextureName();
    }
    // Building the stage streams three pages on the left and three from page 0 onwards, in rising
    // order, which is each sub-scene twice.
    EXPECT_EQ(stage->loadedItemPages, (std::vector<int>{-3, -2, -1, 0, 1, 2}));
    EXPECT_FALSE(registeredOn(0).empty()) << "the sample street has props on page 0";
}

TEST_F(StreetGameSceneTest, EachPageTakesItsSubSceneOnceAndThePageCheckFollowsTheView) {
    // One prop per sub-scene, each with its own kind and x, so a single prop found on a page tells
    // which sub-scene that page took.
    Json::Value zero(Json::arrayValue), one(Json::arrayValue), two(Json::arrayValue);
    zero.append(prop("thstool1", 100));
    one.append(prop("thstool2", 200));
    two.append(prop("thteapot", 300));
    useSubScenes(zero, one, two);
    ASSERT_NE(makeStage<StreetGameScene>("level_0001"), nullptr);
    const float w = stage->getContentSize().width;
    // The sub-scene is the page modulo 3, wrapped to stay positive: page -1 takes sub-scene 2 and
    // page -3 takes sub-scene 0. The prop's x is then moved by whole page widths, so on page -1
    // the teapot stands at 300 - w.
    struct Case {
        int page;
        const char* name;
        float x;
    } cases[] = {{-3, "thstool1", 100}, {-1, "thteapot", 300}, {0, "thstool1", 100}, {2, "thteapot", 300}};
    for (const Case& c : cases) {
        const std::vector<GameItem*> props = registeredOn(c.page);
        ASSERT_EQ(props.size(), 1u) << c.page;
        EXPECT_EQ(kindOf(props[0]), c.name) << c.page;
        EXPECT_FLOAT_EQ(props[0]->getPositionX(), w * static_cast<float>(c.page) + c.x) << c.page;
    }
    // The pages next to the built range, loaded by hand. The wrap goes on there: -4 gives
    // sub-scene 2, the teapot, and 3 gives sub-scene 0.
    stage->loadItemsAtPage(-4);
    stage->loadItemsAtPage(3);
    ASSERT_EQ(registeredOn(-4).size(), 1u);
    EXPECT_EQ(kindOf(registeredOn(-4)[0]), "thteapot");
    ASSERT_EQ(registeredOn(3).size(), 1u);
    EXPECT_EQ(kindOf(registeredOn(3)[0]), "thstool1");
    const std::size_t before = stage->gameItems.size();
    stage->loadItemsAtPage(3);
    EXPECT_EQ(stage->gameItems.size(), before) << "a page is streamed once";

    // The view's centre moves into page 3: page 4 streams at the next check. The camera
    // holds still meanwhile, whatever the battle does.
    stage->isPaused = true;
    // The stage must hang under the director's running scene, or the frames run below would not
    // reach its page check.
    eng::Scene* holder = eng::Scene::create();
    holder->addChild(stage.get());
    eng::Director::getInstance()->replaceScene(holder);
    runFrames(1);
    // Shifting the layer left by three widths from its resting place brings page 3 under the
    // view's centre.
    stage->getbaseLayer()->setPositionX(w / 2 - 3 * w);
    EXPECT_EQ(stage->focusPage(), 3);
    // With the frame before it this makes 59, just short of the check, and the next three carry
    // the stage past it. The counts leave a small margin on both sides of frame 60.
    runFrames(58);
    EXPECT_TRUE(registeredOn(4).empty()) << "the check runs once a second";
    runFrames(3);
    ASSERT_EQ(registeredOn(4).size(), 1u);
    // Page 2 and its neighbours are already loaded. The 61 frames are long enough to contain
    // another check, so an unchanged list means the check ran and found nothing new.
    stage->getbaseLayer()->setPositionX(w / 2 - 2 * w);
    const std::size_t streamed = stage->loadedItemPages.size();
    runFrames(61);
    EXPECT_EQ(stage->loadedItemPages.size(), streamed) << "coming back streams nothing";
    EXPECT_EQ(stage->focusPage(), 2);
    // One and a half widths to the other side gives -1.5 pages, which has to become -2. Cutting
    // the fraction off towards zero would give -1 and name the wrong page on the left half of the
    // street.
    stage->getbaseLayer()->setPositionX(w / 2 + 1.5f * w);
    EXPECT_EQ(stage->focusPage(), -2);
}

TEST_F(StreetGameSceneTest, PropEntriesGiveDepthSizeMirrorAndRegistration) {
    // Each sub-scene tests one matter: page 0 the depth classes, page 1 size and rotation, page 2
    // ids and registration.
    Json::Value zero(Json::arrayValue), one(Json::arrayValue), two(Json::arrayValue);
    const int zClasses[] = {-2, -1, 0, 1, 2, 3, 4};
    for (int i = 0; i < 7; ++i)
        zero.append(prop("thstool1", 100.0f + 100 * static_cast<float>(i),
                         R"({"z": )" + std::to_string(zClasses[i]) + "}"));
    // A picture of its own, so the sized props have a height to lose.
    const std::vector<std::uint8_t> stool = eng::makePlaceholderPng(70, 90);
    // The picture must be written before the stage is made. Its height of 90 is the number behind
    // the heights and y values expected for page 1.
    writeResource("items/thstool2.png", std::string(stool.begin(), stool.end()));
    // The four scale cases differ in type as well as value: 0.5 counts as true and shows the prop
    // at full size, 0 and false hide it, and the last entry gives no scale.
    one.append(prop("thstool2", 100, R"({"scale": 0.5})"));
    one.append(prop("thstool2", 200, R"({"scale": 0})"));
    one.append(prop("thstool2", 300, R"({"scale": false, "flip": true})"));
    one.append(prop("thstool2", 400, R"({"rotate": 30})"));
    two.append(prop("jdtable2", 100, R"({"container": "jdbaozi"})"));
    two.append(prop("jdtable2", 200));
    two.append(prop("pgflagpole", 300, R"({"static": true})"));
    // Static and without a configured item, this stool is the one entry of the page that is drawn
    // but not registered.
    two.append(prop("thstool1", 400, R"({"static": true})"));
    // An unknown name still yields a prop, and a registered one: it is the fourth of the four
    // expected on this page.
    two.append(prop("no such kind", 500));
    useSubScenes(zero, one, two);
    ASSERT_NE(makeStage<StreetGameScene>("level_0001"), nullptr);

    const std::vector<GameItem*> depths = registeredOn(0);
    ASSERT_EQ(depths.size(), 7u);
    // Each class has a fixed depth, not a computed one: 1 gives 115, 2 gives 129 and 3 gives 130.
    // Class 4 lies outside the known ones and falls back to 110, the depth of class 0.
    const int expected[] = {100, 110, 110, 115, 129, 130, 110};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(depths[static_cast<std::size_t>(i)]->getLocalZOrder(), expected[i]) << "z " << zClasses[i];

    const std::vector<GameItem*> sized = registeredOn(1);
    ASSERT_EQ(sized.size(), 4u);
    EXPECT_FLOAT_EQ(sized[0]->getScale(), 1) << "a scale is a truth value";
    EXPECT_FLOAT_EQ(sized[1]->getScale(), 0);
    // The scale goes into the height, but the place is worked out from the unscaled picture: 115 +
    // 45 = 160 for shown and hidden props alike.
    EXPECT_FLOAT_EQ(sized[1]->height, 0);
    EXPECT_FLOAT_EQ(sized[1]->getPositionY(), 115 + 90 / 2) << "a hidden prop stands where it would show";
    EXPECT_FLOAT_EQ(sized[2]->getPositionY(), 115 + 90 / 2);
    EXPECT_FLOAT_EQ(sized[0]->height, 90);
    EXPECT_FLOAT_EQ(sized[2]->getScale(), 0);
    EXPECT_FLOAT_EQ(sized[3]->getRotation(), 30);
    // The entry's y is where the prop's foot stands, so its centre lies half a picture higher.
    EXPECT_FLOAT_EQ(sized[0]->getPositionY(), 115 + sized[0]->getContentSize().height / 2);

    const std::vector<GameItem*> kinds = registeredOn(2);
    ASSERT_EQ(kinds.size(), 4u) << "the static bare prop is scenery only";
    EXPECT_EQ(kinds[0]->id, "") << "a table with contents is bare";
    EXPECT_EQ(kinds[1]->id, "item_desk_0003");
    EXPECT_EQ(kinds[2]->id, "item_pillar_0001") << "a static configured prop is still registered";
    EXPECT_EQ(onStage(2).size(), 5u);
}

TEST_F(StreetGameSceneTest, SteamersAreTheTablesContentsAndNotRegistered) {
    Json::Value zero(Json::arrayValue), none(Json::arrayValue);
    // Entry order matters here. Steamers read after a table are gathered for it, and the next
    // entry of another kind, the bottle, hands them over.
    zero.append(prop("jdtable1", 100));
    zero.append(prop("jdsteamer1", 110));
    zero.append(prop("jdsteamer2", 120));
    zero.append(prop("jdbottle1", 300));
    // The same start without a closing entry, so the gathered steamer is never handed to the
    // table.
    none.append(prop("jdtable1", 100));
    none.append(prop("jdsteamer1", 110));
    useSubScenes(zero, none, Json::Value(Json::arrayValue));
    ASSERT_NE(makeStage<StreetGameScene>("level_0001"), nullptr);
    const std::vector<GameItem*> registered = registeredOn(0);
    ASSERT_EQ(registered.size(), 2u);
    EXPECT_EQ(kindOf(registered[0]), "jdtable1");
    EXPECT_EQ(kindOf(registered[1]), "jdbottle1");
    EXPECT_EQ(onStage(0).size(), 4u) << "the steamers stand on the stage";
    ASSERT_EQ(registered[0]->contentItems.size(), 2u) << "handed over when the bottle is read";
    EXPECT_EQ(kindOf(registered[0]->contentItems.at(0)), "jdsteamer1");
    EXPECT_EQ(registeredOn(1).size(), 1u) << "a list ending after the steamers leaves them as scenery";
    EXPECT_EQ(onStage(1).size(), 2u);
    EXPECT_TRUE(registeredOn(1)[0]->contentItems.empty());
}

TEST_F(StreetGameSceneTest, BadStageInputGivesAStageWithoutItAndALogLine) {
    writeResource("stage/broken.csb", "{ \"root\": ");
    // Only b0 and b1 exist, and b1 is a plain node. Both still count as tiles, so the case expects
    // two and a log line about b2.
    writeResource("stage/noTiles.csb", R"({"root": {"type": "Node", "name": "root", "size": [2048, 1152],
        "children": [{"type": "Sprite", "name": "b0", "image": "street/bg_0.png"},
                     {"type": "Node", "name": "b1"}]}})");
    struct Case {
        const char* what;
        const char* entry;
        const char* logged;
        std::size_t tiles;
    } cases[] = {
        {"no entry", "null", "no level configuration", 0},
        {"missing layout", R"({"dir": "street", "csb_file_name": "stage/missing"})", "did not load", 0},
        {"malformed layout", R"({"dir": "street", "csb_file_name": "stage/broken"})", "did not load", 0},
        {"missing tiles", R"({"dir": "street", "csb_file_name": "stage/noTiles"})", "has no tile \"b2\"", 2},
        {"wrong types", R"({"dir": 7, "csb_file_name": "stage/street", "sub_scenes": {"items": 3}})", "", 6},
        {"bad props", R"({"dir": "street", "csb_file_name": "stage/street",
            "sub_scenes": [{"items": [3, {"name": ["x"], "x": "far", "z": "deep"}]}, {"items": "none"}, {}]})",
         "not an object", 6},
    };
    // Every case builds a new stage from its own entry, which has to be set before makeStage reads
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setLevelEntry("level_0001", parseJson(c.entry));
        StreetGameScene* made = makeStage<StreetGameScene>("level_0001");
        ASSERT_NE(made, nullptr);
        // Both layers must exist even when no layout was loaded, because props, fighters and
        // camera work on them without a stage picture.
        ASSERT_NE(made->getbaseLayer(), nullptr);
        ASSERT_NE(made->getContentNode(), nullptr);
        EXPECT_EQ(made->backgroundTiles.size(), c.tiles);
        if (*c.logged) {
            EXPECT_TRUE(loggedLineContaining(c.logged));
        }
        // Moving the scene and checking its centre must also work with no tiles or fewer than
        // usual. These calls pass by returning.
        made->fixedMovedScene(true);
        made->checkSceneCenterChanged(1);
    }
    // The last two cases name the good layout and fail on other fields, so no line may blame that
    // layout. The suffix is added by the stage: the entries name it without one.
    EXPECT_FALSE(loggedLineContaining("StreetGameScene: stage layout \"stage/street.csb\""));
}

TEST_F(StreetGameSceneTest, ComputerFightersArePlacedByTheLevelsSpawnPosition) {
    ASSERT_NE(makeStage<StreetGameScene>("level_0001"), nullptr);
    VavareraraRodida* hero = addHero(1000, true);
    level->startBattle();
    // The view's edges are read once. No frame runs while the fighters are placed, so the camera
    // keeps these values for all the checks below.
    const auto [left, right] = stage->getCameraWidth();
    level->spawnEnemyPos = "right";
    // The place is drawn at random between 100 and 200 beyond the right edge, so three fighters
    // are tried instead of one.
    for (int i = 0; i < 3; ++i) {
        stage->makeCPUPlayer(nullptr);
        VavareraraRodida* fighter = stage->PlayersArray.back();
        EXPECT_GE(fighter->getPositionX(), right + 100);
        EXPECT_LT(fighter->getPositionX(), right + 200);
        EXPECT_FLOAT_EQ(fighter->getPositionY(), GM::RolesPosY);
        EXPECT_EQ(fighter->getdirection(), DirectionTypeLeft) << "faces the hero";
        EXPECT_EQ(fighter->getDelegate(), stage.get());
        EXPECT_EQ(fighter->getParent(), stage->getbaseLayer());
        EXPECT_EQ(fighter->getLocalZOrder(), 112);
    }
    level->spawnEnemyPos = "random";
    // Counted before the call, so the new fighter is not included. With four fighters listed it
    // would stand 400 beyond one of the two edges.
    const float n = static_cast<float>(stage->PlayersArray.size());
    stage->makeCPUPlayer(nullptr);
    const float x = stage->PlayersArray.back()->getPositionX();
    EXPECT_TRUE(x == right + 100 * n || x == left - 100 * n) << x;

    level->startBattle();  // a fresh queue for the rest
    // In this mode fighters are put 150 to either side of the hero in turn: 1150 and 850 add up to
    // twice his 1000. The flag belongs to the shared manager and is switched off again before the
    // tutorial case.
    gm()->m_bTestMode = true;
    stage->makeCPUPlayer(nullptr);
    const float first = stage->PlayersArray.back()->getPositionX();
    stage->makeCPUPlayer(nullptr);
    const float second = stage->PlayersArray.back()->getPositionX();
    EXPECT_FLOAT_EQ(std::fabs(first - hero->getPositionX()), 150);
    EXPECT_FLOAT_EQ(first + second, 2 * hero->getPositionX()) << "alternately right and left";
    gm()->m_bTestMode = false;

    // A running tutorial chooses the place by itself and keeps the fighter as its opponent.
    // Dividing by the zoom turns screen width into stage distance: a screen 1000 wide at zoom 2
    // puts him 400 from the hero.
    player()->curTutorialId = "tutorial_0001";
    stage->makeCPUPlayer(nullptr);
    VavareraraRodida* opponent = stage->PlayersArray.back();
    EXPECT_EQ(stage->tutorialCPUPlayer, opponent);
    EXPECT_FLOAT_EQ(opponent->getPositionX(), 1000 + stage->winSize.width * 0.8f / stage->cameraZoom);
}

TEST_F(StreetGameSceneTest, PillarAnswersLookBehindTheFighterWithinReach) {
    ASSERT_NE(makeStage<StreetGameScene>("level_0001"), nullptr);
    VavareraraRodida* fighter = addHero(1000, true);
    // Puts one bare pillar on the stage and makes it the only entry of pillarItems. Pillars of
    // earlier cases stay on the layer, but the search must not see them.
    auto pillarAt = [this](float x) {
        Json::Value none;
        GameItem* pillar = GameItem::createWithJsonData(none);
        pillar->setPositionX(x);
        stage->getbaseLayer()->addChild(pillar);
        stage->gameItems.pushBack(pillar);
        // The reference from creation is given up only after the layer and gameItems have the
        // pillar, as the caller goes on using the pointer.
        pillar->release();
        stage->pillarItems = {pillar};
        return pillar;
    };
    // The range sets the standing place for skill_0001: half of 50 beyond the pillar, 700 + 25 =
    // 725. For skill_0013 the expected distance is 70 instead, which gives 770.
    SkillInfo skill;
    skill.range = 50;
    struct Case {
        float pillarX;
        const char* skillId;
        bool found;
        float standX;
    } cases[] = {{990, "skill_0001", false, 0},
                 {700, "skill_0001", true, 725},
                 {300, "skill_0001", false, 0},
                 {1100, "skill_0001", false, 0},
                 {700, "skill_0013", true, 770}};
    // The fighter stands at 1000. A pillar at 990 is too near, one at 300 too far, and one at 1100
    // is on the wrong side, so only 700 is answered.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pillar " << c.pillarX << " " << c.skillId);
        GameItem* pillar = pillarAt(c.pillarX);
        skill.skillId = c.skillId;
        const UsableItemInfo answer = stage->getUsableItemInfoForSkill(fighter, &skill);
        EXPECT_EQ(answer.found, c.found);
        // Item and standing place carry meaning only in an answer that found something.
        if (!c.found) continue;
        EXPECT_EQ(answer.item, pillar);
        EXPECT_FLOAT_EQ(answer.standPos.x, c.standX);
        EXPECT_FLOAT_EQ(answer.standPos.y, GM::defaultGroundY);
    }
    EXPECT_EQ(stage->getNearestPillar(), stage->pillarItems.front());
    // With no pillar listed, both questions must answer with nothing instead of reading the first
    // entry.
    stage->pillarItems.clear();
    EXPECT_EQ(stage->getNearestPillar(), nullptr);
    EXPECT_FALSE(stage->getUsableItemInfoForSkill(fighter, &skill).found);
}

}  // namespace
