// One walkable ground of a battle stage: its id and its rectangle, whose origin y is the
// ground line the fighters on it stand on.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

class GroundInfo {
  public:
    // A new ground gets the next automatic id ("autoGroundId%d").
    GroundInfo();
    GroundInfo(std::string id, float groundLine);

    float getGroundLine() const { return groundRect.origin.y; }
    void setGroundLine(float y) { groundRect.origin.y = y; }

    std::string groundId;
    eng::Rect groundRect{0, 0, -1, -1};

  private:
    static int autoIdCounter;
};
