// The player record's tutorial step list, until the tutorial brings its table of packs:
// a pack is stored and its (still empty) step list replaces the old one, so no step is
// current and every battle plays as finished with its tutorial.
#include "data/PlayerInfo.h"
#include "data/interim/TutorialInfo.h"

void PlayerInfo::initTutorialInfoArray(const std::string& packId, const std::string&) {
    for (TutorialInfo* step : tutorialInfoArray)
        delete step;
    tutorialInfoArray.clear();
    curTutorialPackId = packId;
    curTutorialIndex = 0;
    curTutorialInfo = nullptr;
    curTutorialId.clear();
    hasShownCurTutorial = false;
    tutorialExitRequested = false;
}
