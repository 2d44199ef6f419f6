// What the screen tests share: the built resource folder (layouts, pictures, the sample
// configuration and the language tables), a started player record, a running scene, and
// touches on widgets.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/PlayerInfo.h"
#include "engine/audio/AudioEngine.h"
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
    // How many effects whose file ends so have played since the audio log was cleared.
    static int playCount(const std::string& fileEnd) {
        int n = 0;
        for (const auto& call : eng::AudioEngine::getCallLog())
            if (call.operation == "play2d" && call.file.size() >= fileEnd.size() &&
                call.file.compare(call.file.size() - fileEnd.size(), fileEnd.size(), fileEnd) == 0)
                ++n;
        return n;
    }
};

}  // namespace screentest
