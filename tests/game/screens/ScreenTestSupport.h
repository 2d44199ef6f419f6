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
    // Screen height / width of the desktop stand-in, for a whole test.
    void useScreenRatio(float ratio) {
        desktop::DesktopSettings settings = desktopSettings();
        settings.screenRatio = ratio;
        installStandIns(settings);
    }
};

}  // namespace screentest
