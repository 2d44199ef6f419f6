// The modal loading view shown while a screen waits for the game server: an hourglass
// and a turning ring of dots over a full-screen picture. At most one is current.
#pragma once

#include "ui/BasicLayer.h"

namespace eng {
class Node;
}

class LoadingView : public BasicLayer {
  public:
    static constexpr int kZOrder = 0;
    static constexpr int kDotCount = 16;
    static constexpr float kTurnSeconds = 10.0f;

    // On the given parent, or on the living hub when none is given; with neither, on the
    // running scene, so that a wait away from the hub is still covered.
    static void show(eng::Node* parent);
    // Removes the current view, if any.
    static void dismiss();
    static LoadingView* create();
    static LoadingView* getShown() { return sInstance; }

    bool init() override;
    eng::Node* getRing() const { return ring_; }

  protected:
    LoadingView() = default;
    ~LoadingView() override;

  private:
    static LoadingView* sInstance;  // not kept alive: the parent owns it
    eng::Node* ring_ = nullptr;     // a grandchild
};
