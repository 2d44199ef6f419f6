// Stand-in for one ground of a battle stage until the battle scene brings its own: the
// fighter only keeps one and reads its ground line.
#pragma once

#include <string>

class GroundInfo {
  public:
    std::string groundId;
    float y = 0;  // the ground line
};
