// The still demo fighter of the move-list guide, until the menu fighter arrives: a fighter
// of the default style holding the pose "skill_0030".
#pragma once

namespace eng {
class Node;
}

namespace menusinterim {

// Autoreleased; none when the fighter cannot be made.
eng::Node* createGuideDemoFighter();

}  // namespace menusinterim
