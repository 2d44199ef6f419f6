// What the screen tests share: the built resource folder (layouts, pictures, the sample
// configuration and the language tables), a started player record, a running scene, and
// touches on widgets.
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
#include "support/ScreenTouch.h"

namespace screentest {

class ScreenTest : public gametest::ScreenTouchTest {
  protected:
    void SetUp() override {
        ScreenTouchTest::SetUp();
        eng::FileUtils::getInstance()->setResourceRoot(INKFIST_RES_DIR);
        for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12})
            gm()->loadConstData(type);
        gm()->initPlayerInfo(nullptr);
        player()->loadConstJsonData();
        player()->loadPlayerCustomJsonData();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        runFrames(1);
    }

    // Screen height / width of the desktop stand-in, for a whole test.
    void useScreenRatio(float ratio) {
        desktop::DesktopSettings settings = desktopSettings();
        settings.screenRatio = ratio;
        installStandIns(settings);
    }

    eng::Scene* scene = nullptr;
};

}  // namespace screentest
