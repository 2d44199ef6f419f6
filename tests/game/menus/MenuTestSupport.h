// What the menu-screen tests share: the built resource folder (layouts, pictures, the
// sample configuration and the language tables), a started player record, a running
// scene to add views to, and touches and clicks on widgets.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/PlayerInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "gm/GameManager.h"
#include "support/ScreenTouch.h"

namespace menutest {

class MenuTest : public gametest::ScreenTouchTest {
  protected:
    static int playCount(const std::string& fileEnd = "") {
        int n = 0;
        for (const auto& call : eng::AudioEngine::getCallLog())
            if (call.operation == "play2d" &&
                (fileEnd.empty() ||
                 (call.file.size() >= fileEnd.size() &&
                  call.file.compare(call.file.size() - fileEnd.size(), fileEnd.size(), fileEnd) == 0)))
                ++n;
        return n;
    }
};

}  // namespace menutest
