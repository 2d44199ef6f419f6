// The game's application object: the host creates one and forwards the launch,
// background and foreground calls to it.
#pragma once

#include "engine/director/Application.h"

class AppDelegate : public eng::Application {
  public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
