// The fighter's own skill grid is the battle display's grid panel, which lives in a higher
// layer: that layer installs the factory, and the fighter keeps what it makes as a child.
#pragma once

#include <functional>

namespace eng {
class Node;
}

namespace fighterhooks {

using SkillGridFactory = std::function<eng::Node*(int columns, int rows)>;

void setSkillGridFactory(SkillGridFactory factory);
// An autoreleased grid of that many cells, or none while no factory is installed.
eng::Node* makeSkillGrid(int columns, int rows);

}  // namespace fighterhooks
