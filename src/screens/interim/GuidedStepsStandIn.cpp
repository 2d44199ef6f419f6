/*
 * Ignores the node it is given, so null is fine too.
 */
#include "screens/interim/GuidedStepsStandIn.h"

namespace screensinterim {

void checkHubGuidedSteps(eng::Node*) {}

}  // namespace screensinterim
