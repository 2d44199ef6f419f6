// The older tutorial scene of the street stage: a battle scene with its own step handling
// for one computer opponent that is moved into place for each step, and the street's
// turning wheel and drifting clouds. Nothing in the game creates it; the live tutorial
// runs in the street scene.
#pragma once

#include <json/json.h>

#include "battle/GameScene.h"

namespace eng {
class Scene;
}

class TutorialScene : public GameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static TutorialScene* create(Json::Value& config);

    bool initWithConfig(Json::Value& config) override;
    void loadLevelData() override;
    void loadGameItems() override {}
    void checkAndSpawnRole(float dt) override;
    void makeCPUPlayer(BattleRoleInfo* info) override;
    void prepareForNextTutorialIfNeeded() override;
    void showTutorialIfNeeded() override;
    void hideTutorialIfNeeded() override;
    void checkTutorialState() override;
    void removeRole(VavareraraRodida* fighter, bool flag) override;

    bool spawnPending = false;                     // nothing sets it
    VavareraraRodida* tutorialOpponent = nullptr;  // held by the scene's fighter list

  protected:
    TutorialScene();
    ~TutorialScene() override = default;

  private:
    void addStreetDecorations();
};
