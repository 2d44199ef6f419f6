// The hub's level map until the map screen arrives: an empty node that holds no lanterns,
// so the viewport gets no more than its margin.
#pragma once

#include "engine/scene/Node.h"

class MapLayerDelegate;

namespace screensinterim {

class LevelMapStandIn : public eng::Node {
  public:
    static LevelMapStandIn* create();
    // The x of the last lantern placed; none is placed.
    float getLastPositionX() const { return 0.0f; }
    void setDelegate(MapLayerDelegate* delegate) { delegate_ = delegate; }
    MapLayerDelegate* getDelegate() const { return delegate_; }

  private:
    MapLayerDelegate* delegate_ = nullptr;
};

// The hub's check for a pending guided step or prompt: there is none to show yet.
void checkHubGuidedSteps(eng::Node* hub);

}  // namespace screensinterim
