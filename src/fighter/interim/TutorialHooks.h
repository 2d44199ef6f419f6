// Stand-in for the player record's tutorial step advance until the tutorial brings its
// own: moves to the next step of the list, and past the last one ends the tutorial (no
// current step).
#pragma once

#include "data/PlayerInfo.h"
#include "data/interim/TutorialInfo.h"

inline void fighterAdvanceTutorialStep(PlayerInfo* player) {
    if (!player) return;
    ++player->curTutorialIndex;
    const auto index = static_cast<std::size_t>(player->curTutorialIndex);
    if (player->curTutorialIndex >= 0 && index < player->tutorialInfoArray.size()) {
        player->curTutorialInfo = player->tutorialInfoArray[index];
        player->curTutorialId = player->curTutorialInfo ? player->curTutorialInfo->tutorialId : std::string();
    } else {
        player->curTutorialInfo = nullptr;
        player->curTutorialId.clear();
    }
}

// Stand-in for the player record's "operation done" until the tutorial brings its own: the
// step's operation is done, so further touches wait for the next step.
inline void fighterTutorialOpFinished(PlayerInfo* player) {
    if (player) player->isBattleInputBlocked = true;
}
