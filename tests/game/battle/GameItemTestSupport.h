// What the prop tests share: a battle scene with fighters (the strike world), the
// resource folder "res" on the search path, placeholder pictures of props and their
// fragments, and item records.
#pragma once

#include <json/json.h>

#include <string>

#include "battle/BattleTestSupport.h"
#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "engine/base/RefPtr.h"
#include "engine/services/FileUtils.h"

namespace battletest {

class GameItemTest : public BattleWorldTest {
  protected:
    void SetUp() override {
        BattleWorldTest::SetUp();
        eng::FileUtils::getInstance()->addSearchPath("res");
    }

    // A picture under "res/" (found as the name without "res/").
    void writeResPicture(const std::string& name, int width, int height) {
        writePicture("res/" + name, width, height);
    }
    // A breakable kind's picture and its fragment pictures, with a fragment entry each.
    void writeBreakableKind(const std::string& kind, int width, int height, int fragments) {
        writeResPicture("items/" + kind + ".png", width, height);
        for (int n = 1; n <= fragments; ++n)
            writeResPicture("items/" + kind + "/" + std::to_string(n) + ".png", 20, 20);
    }
    // The shipped fragment puff, under the test's resources.
    void writeFragmentPuff() {
        writeResource("res/items/frag.plist",
                      readFile(std::string(INKFIST_SOURCE_DIR) + "/res/items/frag.plist"));
    }
    // An item made from a record, held by the test.
    eng::RefPtr<GameItem> fromRecord(const std::string& json) {
        eng::RefPtr<GameItem> item(GameItem::createWithJsonData(parseJson(json)));
        item->release();
        return item;
    }
    void TearDown() override {
        scene = nullptr;
        BattleWorldTest::TearDown();
    }
    // A battle scene over the strike world; the fighters spawned by spawn() stand in it.
    GameScene* makeScene() {
        setUpStrikeWorld();
        level.enemiesOnFieldNum = 1;
        scene = battletest::makeEmptyScene();
        EXPECT_TRUE(scene);
        player()->curGameScene = scene.get();
        if (!scene->getbaseLayer()) {
            eng::Node* base = eng::Node::create();
            scene->addChild(base);
            scene->setbaseLayer(base);
        }
        return scene.get();
    }
    VavareraraRodida* spawn(int team, float x, float y = 200) {
        VavareraraRodida* fighter = battletest::makeSoldier(scene.get(), team, x, y);
        scene->PlayersArray.pushBack(fighter);
        return fighter;
    }
    // A live prop of the scene, placed on its ground line at x.
    GameItem* placeProp(const std::string& json, float x, float baseLine = 115) {
        Json::Value record = parseJson(json);
        record["x"] = x;
        record["y"] = baseLine;
        return static_cast<GameItem*>(scene->addGameItemWithJsonData(record));
    }

    eng::RefPtr<GameScene> scene;
};

}  // namespace battletest
