// The host's optional window (--window): shows each frame as the engine's renderer draws
// it, fitted show-all, and turns the mouse into one finger on the screen. Built only where
// SDL2 was found; elsewhere opening it fails with the reason, and the host stays headless.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Geometry.h"

namespace host {

class HostWindow {
  public:
    // True when this host was built with the window.
    static bool isAvailable();
    // A window showing the design frame at half its size (the user may resize it); nothing,
    // with the reason in `error`, when there is no display or no window support.
    static std::unique_ptr<HostWindow> open(const eng::Size& design, std::string& error);

    virtual ~HostWindow() = default;
    // Hands the mouse's presses, drags and releases to the engine as touches; false once
    // the user has closed the window.
    virtual bool pumpEvents() = 0;
    // Draws the running scene into the window, then waits for the rest of the frame's
    // 1/60 s of wall-clock time, so that the game runs at the speed it would on a phone.
    virtual void present() = 0;
};

}  // namespace host
