// What a fighter asks of its battle scene (grounds, fighters, items, threats) and tells it
// (attacks, hits, health changes, deaths, removal). The battle scene is the one
// implementation; a fighter without a delegate (menu stages, data-only fighters) skips
// every call. The order of the operations is the order of the dispatch table.
#pragma once

#include <json/json.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}
class GameItemBase;
class GameScene;
class GroundInfo;
class SkillInfo;
class VavareraraRodida;

// What the battle camera centres on.
enum CameraCenterType {
    CameraCenterHeroAndAim = 1,
    CameraCenterAhead = 2,
    CameraCenterTarget = 3,
    CameraCenterNode = 4,
    CameraCenterMidway = 5,
    CameraCenterFixed = 6,
};

// The answer of getUsableItemInfoForSkill.
struct UsableItemInfo {
    eng::Vec2 standPos;        // where the fighter must stand to use the item
    bool found = false;        // false when no item serves the skill
    GameItemBase* item = nullptr;  // a scene item, not owned
};

class PlayerDelegate {
  public:
    virtual void hasKilledOneEnemy() = 0;
    virtual GroundInfo* getGroundInfo(std::string groundId) = 0;
    virtual GameItemBase* getNearestPillar() = 0;
    virtual UsableItemInfo getUsableItemInfoForSkill(VavareraraRodida* fighter, SkillInfo* skill) = 0;
    virtual bool positionXIsInTheCameraRange(float x) = 0;
    // A new item already added to the scene, or none.
    virtual GameItemBase* addGameItemWithJsonData(Json::Value itemRecord) = 0;
    virtual void printfDebugText(std::string text) = 0;
    virtual void onPlayerAttackBegin(VavareraraRodida* attacker) = 0;
    virtual void playerAttackDidReachBody(VavareraraRodida* attacker, VavareraraRodida* defender,
                                          SkillInfo* skill, eng::Vec2 hitPos) = 0;
    virtual void currentRoundCompleted(VavareraraRodida* fighter, int value) = 0;
    virtual void currentHPDidChanged(VavareraraRodida* fighter) = 0;
    virtual void playerWillDeaded(VavareraraRodida* fighter) = 0;
    virtual void playerDidDeaded(VavareraraRodida* fighter) = 0;
    virtual void playerWillBeKnockedOut(VavareraraRodida* fighter) = 0;
    virtual VavareraraRodida* getOtherPlayer(VavareraraRodida* fighter) = 0;
    virtual std::vector<VavareraraRodida*> getNearbyPlayers(VavareraraRodida* fighter) = 0;
    // Valid until the battle's next frame step; a caller that keeps it takes a copy.
    virtual const std::vector<VavareraraRodida*>& getPlayersOfDifferentTeam(VavareraraRodida* fighter) = 0;
    virtual std::vector<GameItemBase*> getNearbyGameItems(VavareraraRodida* fighter) = 0;
    virtual void playerComboAtkStepFinished(VavareraraRodida* fighter) = 0;
    virtual void beginSlowMotion(bool recorded, float duration, float easingStep, float rate, float first,
                                 float second, std::function<void()> completion) = 0;
    // Seconds until the first incoming enemy throwing weapon arrives; 0 when none.
    virtual float checkIfThereIsThrowingWeaponThreat(VavareraraRodida* fighter, float range) = 0;
    virtual void stopSlowMotion() = 0;
    virtual void showKORoleEffect(float duration, std::function<void()> completion) = 0;
    virtual void showBattleWinView() = 0;
    virtual void showBattleLoseView() = 0;
    virtual void setCameraCenterType(CameraCenterType type) = 0;
    virtual bool checkIfThereIsValidTargetWithinRangeOfRole(VavareraraRodida* fighter, float range) = 0;
    // Replaces the fighter by one built with that book and returns the new one.
    virtual VavareraraRodida* changeRoleSkillBook(VavareraraRodida* fighter, std::string skillBookId,
                                                  bool mainRole) = 0;
    virtual void showUseItemHintAtPos(GameItemBase* item, eng::Vec2 pos) = 0;
    virtual void removeRole(VavareraraRodida* fighter, bool flag) = 0;
    virtual void showAndUseCurPracticeSkill() = 0;

    // ---- what a fighter asks of the running battle scene ----
    // Reached through runningBattle(); a delegate that is no battle scene answers nothing.
    virtual void hideSlideHint() {}
    virtual void showHintText(const std::string&, eng::Vec2, bool, int) {}
    virtual void showComboClickHint(eng::Vec2, bool, float, float, float) {}
    virtual void showUseComboHint() {}
    // The living fighters of another team than the given one less than the distance from
    // the point in x.
    virtual std::vector<VavareraraRodida*> getNearbyPlayersOfPoint(VavareraraRodida*, eng::Vec2, float) {
        return {};
    }
    virtual void cacheGameItemAttackAction(GameItemBase*, VavareraraRodida*, eng::Vec2) {}
    virtual GameItemBase* getNearestItemWithTags(eng::Vec2, const std::vector<std::string>&, float) {
        return nullptr;
    }
    virtual VavareraraRodida* getBestFTGPlayer(VavareraraRodida*) { return nullptr; }
    virtual VavareraraRodida* getOneRoleOfId(const std::string&) { return nullptr; }
    virtual void pauseScene(bool, bool) {}
    virtual void resumeScene(bool) {}
    virtual bool getSlowMotion() const { return false; }
    virtual eng::Node* getContentNode() const { return nullptr; }
    virtual float getCameraZoom() const { return 1; }

  protected:
    // Never deleted through this interface: the scene owns itself.
    ~PlayerDelegate() = default;
};

// ---- the running battle ----
// The battle scene the player record has registered, as its fighters see it; nothing outside
// a battle. The battle layer installs how its scene is seen (installStageSceneHooks).
PlayerDelegate* runningBattle();
void setRunningBattleLookup(PlayerDelegate* (*lookup)(GameScene* scene));
