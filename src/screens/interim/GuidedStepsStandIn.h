// The hub's check for a pending guided step or prompt, until the guided steps arrive:
// there is none to show yet.
#pragma once

namespace eng {
class Node;
}

namespace screensinterim {

void checkHubGuidedSteps(eng::Node* hub);

}  // namespace screensinterim
