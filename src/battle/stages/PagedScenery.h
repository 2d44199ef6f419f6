// Scenery that stages stream page by page in front of the fighters: plain sprites on the
// stage layer, some of them named so that they fade while a fighter stands behind them.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

class GameScene;

namespace eng {
class Node;
}

namespace stagescenery {

struct Piece {
    std::string picture;
    eng::Vec2 anchor;
    float dx = 0;
    bool hangsFromTop = false;  // y is the scene's height instead of 0
    int z = 129;
    std::string fadeName;  // empty: the piece does not fade
};

// Builds the pieces of one page once: `builtPages` remembers the pages already built.
void buildPage(GameScene* scene, std::vector<int>& builtPages, int page, const std::vector<Piece>& pieces);

// The page's row of a three-row table (0, 1 or 2, also for negative pages).
inline int rowOf(int page) {
    return ((page % 3) + 3) % 3;
}

}  // namespace stagescenery
