// The rate-this-game prompt the hub shows over itself.
#pragma once

#include "ui/BasicLayer.h"

class RateView : public BasicLayer {
  public:
    static constexpr int kZOrder = 251;
    static constexpr const char* kLayoutFile = "rate/View.csb";

    // Adds a prompt to the parent when one is due: never once the player chose to rate;
    // unforced only on launches that end in 9.
    static void show(eng::Node* parent, bool force);
    // One more launch in the settings store's counter (held to its range, never wrapping)
    // and the store flushed; false when the store could not be written.
    static bool countLaunch();
    static RateView* create();
    bool init() override;

  protected:
    RateView() = default;

  private:
    void buttonPressed(const std::string& name);
};
