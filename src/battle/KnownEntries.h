// The fighters and items a battle scene knows: its own lists, then the borrowed ones (a
// stage's set pieces and test stands) that it does not hold already. Every query of the
// scene walks them the same way, so a borrowed prop or fighter is seen by all or by none.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/base/Vector.h"

namespace battlescene {

// Each own entry, then each borrowed one not seen yet, without copying either list: the
// searches run for every fighter in every frame. `visit` returns true to stop the walk.
template <typename T, typename Visit>
void walkKnown(const eng::Vector<T*>& own, const std::vector<T*>& borrowed, Visit visit) {
    for (T* entry : own) {
        if (visit(entry)) return;
    }
    for (auto it = borrowed.begin(); it != borrowed.end(); ++it) {
        if (own.contains(*it) || std::find(borrowed.begin(), it, *it) != it) continue;
        if (visit(*it)) return;
    }
}

}  // namespace battlescene
