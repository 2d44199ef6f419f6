// The opening shared by the victory, defeat and pause titles: a radial wipe of the title's
// "fan" picture, the title word's own entrance, then the clouds sliding into place.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
class FiniteTimeAction;
}  // namespace eng

namespace resulttitle {

constexpr float kWipeDelay = 0.45f;
constexpr float kWipeSeconds = 0.5f;

// `entrance` runs on `word` once the wipe has filled; then "cloud" shows and each of its
// children slides `offset` points to its place, from the left where `fromLeft` answers true
// for the child's name. Any of the nodes may be missing; the rest still animates.
void play(eng::Node* title, eng::Node* word, eng::FiniteTimeAction* entrance, float offset,
          const std::function<bool(const std::string&)>& fromLeft);

// 200 / (50 + 20 u) seconds with u uniform in [0, 1): between 2.86 s and 4 s.
float cloudSeconds();

}  // namespace resulttitle
