// The pre-battle intro as far as the battle needs it until the intro screen exists: it
// ends at once and runs its completion, so the battle still starts.
#pragma once

#include <functional>

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace battleinterim {

inline void showRoundLayer(eng::Node*, eng::Sprite*, const std::function<void()>& completion) {
    if (completion) completion();
}

}  // namespace battleinterim
