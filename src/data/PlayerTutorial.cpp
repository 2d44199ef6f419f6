// How the player record moves through the battle tutorial: an operation done, a step
// complete, the pack ended and saved, and entering a tutorial battle from the menus. The
// battle scene's side of each step runs through the hooks it installs while it runs.
#include <algorithm>

#include "data/PlayerInfo.h"
#include "data/TutorialInfo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/scene/Scene.h"
#include "gm/GameManager.h"

namespace {

void callSceneHook(const std::function<void()>& hook, const char* name) {
    if (hook) {
        hook();
        return;
    }
    eng::logText(std::string("no battle scene runs the tutorial's ") + name + "; the step waits");
}

constexpr std::int32_t lastNoviceStep = 13;

}  // namespace

void PlayerInfo::curTutorialOpFinished() {
    isBattleInputBlocked = true;
    callSceneHook(tutorialSceneHooks.hideTutorialIfNeeded, "hideTutorialIfNeeded");
}

void PlayerInfo::curTutorialFinished() {
    if (curTutorialId == TutorialOpId::useBlock) canInteractWithGameItems = true;
    ++curTutorialIndex;
    if (curTutorialIndex < 0 || static_cast<std::size_t>(curTutorialIndex) >= tutorialInfoArray.size()) {
        // The last step stays current until the closing show ends the tutorial.
        callSceneHook(tutorialSceneHooks.moveProperDistForNormalBattle, "moveProperDistForNormalBattle");
        return;
    }
    curTutorialInfo = tutorialInfoArray[static_cast<std::size_t>(curTutorialIndex)];
    curTutorialId = curTutorialInfo->tutorialId;
    hasShownCurTutorial = false;
    callSceneHook(tutorialSceneHooks.prepareForNextTutorialIfNeeded, "prepareForNextTutorialIfNeeded");
}

void PlayerInfo::allBattleTutorialFinished() {
    if (curBattleLevelInfo)
        curBattleLevelInfo->hasFinishedTutorial = true;
    else
        eng::log("the tutorial ended with no current battle level; no level is marked as done");
    curTutorialId.clear();
    curTutorialInfo = nullptr;
    // After the grid pack the opponent stays passive for free practice.
    GM::GameManager::sharedManager()->m_bRoleAIPaused = curTutorialPackId == "tutorialPack5";
    if (curTutorialPackId == "tutorialPack4") hasFinishedBasicBattleTutorial = true;
    isBattleInputBlocked = false;
    canInteractWithGameItems = true;
    saveJsonData();
}

void PlayerInfo::enterBattleAndShowTutorialWithSkillBookId(const std::string& skillBookId,
                                                           const std::string& packId) {
    BattleLevelInfo* level = loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo("mapLevel_tutorial_0001", "");
    if (!level) {
        eng::log(
            "the tutorial battle level \"mapLevel_tutorial_0001\" is missing; the tutorial is not entered");
        return;
    }
    initTutorialInfoArray(packId, skillBookId);
    eng::Scene* scene = getSceneWithBattleLevelInfo(level);
    if (!scene) {
        eng::log("the tutorial battle scene could not be made; the player stays where they are");
        return;
    }
    eng::Director::getInstance()->replaceScene(eng::TransitionMoveInR::create(0.5f, scene));
}

std::int32_t PlayerInfo::getNoviceStep() const {
    if (!getOneSkillBookWithConstId("whole_book_0005")) return lastNoviceStep;
    auto* gm = GM::GameManager::sharedManager();
    double expLeft = static_cast<double>(curExp);
    for (int level = 2; level <= 70; ++level) {
        expLeft -= gm->getLevelUpExpNeededForRoleLevel(level);
        if (expLeft < 0) return level <= 3 ? noviceGuide : lastNoviceStep;
    }
    return noviceGuide;
}

void PlayerInfo::setNextNoviceStep(std::int32_t step) {
    noviceGuide = step > 0 ? step : std::min(noviceGuide + 1, lastNoviceStep);
}
