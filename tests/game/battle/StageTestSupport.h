// What the stage tests share: the built resources and a started player record, a stage
// scene made for a scene record (its level entry replaceable per test), a hero and other
// fighters put on the stage by hand, and layouts written for one test.
#pragma once

#include <json/json.h>

#include <string>

#include "battle/GameScene.h"
#include "battle/StreetGameScene.h"
#include "data/BattleLevelInfo.h"
#include "data/PlayerInfo.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/services/FileUtils.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"
#include "gm/GameTypes.h"
#include "gm/UI.h"
#include "support/ScreenTouch.h"

namespace stagetest {

class StageTest : public gametest::ScreenTouchTest {
  protected:
    void SetUp() override {
        ScreenTouchTest::SetUp();
        // The design frame the app's start-up sets: 2048 wide.
        eng::Director* director = eng::Director::getInstance();
        director->setFrameSize(eng::Size(2048.0f, GM::UI::getDeviceHeight()));
        director->setDesignResolutionSize(2048.0f, GM::UI::getDeviceHeight(),
                                          eng::ResolutionPolicy::SHOW_ALL);
        player()->curTutorialId.clear();
        level = player()->getOneBattleLevelInfo("mapLevel_0001");
        player()->curBattleLevelInfo = level;
        // Layouts a test writes are found before the built ones.
        eng::FileUtils::getInstance()->addSearchPath(resourceRoot(), true);
    }
    void TearDown() override {
        stage = nullptr;
        // The record deletes its levels before the fighters it keeps, whose destructors
        // read the current level.
        if (player()) player()->curBattleLevelInfo = nullptr;
        ScreenTouchTest::TearDown();
    }

    // The stage of a scene record, made as its stage scene's create does; the test holds it.
    template <typename Stage>
    Stage* makeStage(const std::string& record) {
        auto found = player()->levelInfoMap.find(record);
        player()->curLevelInfo = found == player()->levelInfoMap.end() ? nullptr : found->second;
        Json::Value config;
        Stage* made = Stage::create(config);
        stage = made;
        return made;
    }
    // Replaces a scene record's level entry for this test.
    void setLevelEntry(const std::string& record, const Json::Value& entry) {
        gm()->getLevelInfo(record) = entry;
    }
    // A fighter standing at x on the stage, facing right or left; the stage keeps it.
    VavareraraRodida* addFighter(float x, bool faceRight, int team) {
        VavareraraRodida* fighter = VavareraraRodida::createMainRole(stage.get(), "", "role_main_0001");
        fighter->teamId = team;
        fighter->setPosition(x, GM::RolesPosY);
        fighter->fixDirection(faceRight);
        stage->getbaseLayer()->addChild(fighter, 112);
        stage->PlayersArray.pushBack(fighter);
        return fighter;
    }
    VavareraraRodida* addHero(float x, bool faceRight) {
        VavareraraRodida* hero = addFighter(x, faceRight, 1);
        stage->mainRolePlayer = hero;
        return hero;
    }

    BattleLevelInfo* level = nullptr;
    eng::RefPtr<StreetGameScene> stage;
};

}  // namespace stagetest
