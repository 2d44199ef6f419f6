// One step of the battle tutorial, as far as the player record keeps it: the step id the
// record copies into its current step, the skill it teaches and its hint.
#pragma once

#include <string>

class TutorialInfo {
  public:
    std::string tutorialId;
    std::string skillId;
    std::string hintText;
    bool keepHintAfterStep = false;
};
