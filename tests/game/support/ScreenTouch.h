// What screen and menu tests share: the sample configuration and a player record from the
// built resource folder, a running scene, and a whole tap on a widget through the touch
// dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/PlayerInfo.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "gm/GameManager.h"
#include "screens/RoundLayer.h"
#include "support/GameTestSupport.h"

namespace gametest {

class ScreenTouchTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        loadSampleGame();
        passFirstLevelGuide();
        RoundLayer::installAsBattleIntro();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        runFrames(1);
    }

    // A new player's hub points at the first level before anything else, so every screen
    // test starts as a player past that step.
    void passFirstLevelGuide() { player()->getRecordData()["RD301"] = true; }
    // A hub with no guided step left to show: for tests that build a hub but are not about
    // its guidance (the style and weapon steps come with owned styles and new weapons).
    void passHubGuidedSteps() {
        passFirstLevelGuide();
        for (const char* flag : {"RD305", "RD306", "RD307"})
            player()->getRecordData()[flag] = true;
    }

    GM::GameManager* gm() { return GM::GameManager::sharedManager(); }
    PlayerInfo* player() { return gm()->m_pPlayerInfo; }
    eng::EventDispatcher* dispatcher() { return eng::Director::getInstance()->getEventDispatcher(); }

    // A whole tap at the widget's centre, through the touch dispatcher.
    void tapWidget(eng::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        const eng::Vec2 at = widget->convertToWorldSpace(
            eng::Vec2(widget->getContentSize().width * 0.5f, widget->getContentSize().height * 0.5f));
        dispatcher()->dispatchTouchBegan(7, at);
        dispatcher()->dispatchTouchEnded(7, at);
    }
    eng::ui::Widget* widget(eng::Node* root, const std::string& name) {
        return eng::ui::seekWidgetByName(root, name);
    }

    eng::Scene* scene = nullptr;
};

}  // namespace gametest
