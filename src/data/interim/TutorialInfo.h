// One step of the battle tutorial, as far as the player record keeps it: the step id the
// record copies into its current step, the skill it teaches and its hint.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Color.h"

// One coloured segment of a step's hint: a language-table key, red for the highlighted
// words and black otherwise.
struct RichTextInfoStruct {
    std::string segmentText;
    eng::Color3B segmentColor;
};

class TutorialInfo {
  public:
    std::string tutorialId;
    std::string skillId;
    std::string hintText;
    bool keepHintAfterStep = false;
    std::vector<RichTextInfoStruct> richTextArray;  // shown in place of the plain hint when not empty
};
