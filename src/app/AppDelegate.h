// The game's application object: the host creates one and forwards the launch,
// background and foreground calls to it.
#pragma once

#include "engine/director/Application.h"

class AppDelegate : public eng::Application {
  public:
    AppDelegate() = default;
    // Writes every save still queued before the game ends.
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The design frame of the device's height and the folders pictures and layouts are looked
    // up in, as the launch sets them; also for whatever runs the game without the launch.
    static void setUpFrameAndResourcePaths();
};
