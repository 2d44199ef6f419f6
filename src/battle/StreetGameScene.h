// The battle scene of every stage: it builds the stage from the level configuration (a
// content node, the stage layout and its six background tiles), streams the stage's props
// page by page as the view comes near them, places the computer fighters that spawning
// adds, and answers the fighters' pillar questions. The other stages derive from it.
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

#include "battle/GameScene.h"

namespace eng {
class Scene;
}

class StreetGameScene : public GameScene {
  public:
    static eng::Scene* createScene(Json::Value& config);
    static StreetGameScene* create(Json::Value& config);

    bool initWithConfig(Json::Value& config) override;
    void loadLevelData() override;
    void loadGameItems() override;

    // The page check: streams the pages around the view's centre.
    void checkSceneCenterChanged(float dt);
    // The page the view's centre lies in.
    int focusPage() const;
    void loadItemsAtPage(int page);
    // After every page check, with the focus page; the stages stream their scenery here.
    virtual void currentFocusPageChanged(int) {}

    void makeCPUPlayer(BattleRoleInfo* info) override;
    void checkAndSpawnRole(float dt) override;
    GameItem* getNearestPillar() override;
    UsableItemInfo getUsableItemInfoForSkill(VavareraraRodida* fighter, SkillInfo* skill) override;

    // The tutorial driver's side of the street scene (battle/tutorial/StreetTutorialDriver).
    void checkTutorialState() override;
    void showTutorialIfNeeded() override;
    void prepareForNextTutorialIfNeeded() override;
    void showAllTutorialFinishEffect() override;
    void moveProperDistForNormalBattle() override;
    void finishTutorialAndExit() override;
    void hideTutorialIfNeeded() override;
    void makeCPUPlayerForTutorial();
    // The step whose operation is done and the hero has been seen casting its skill; the
    // step completes once that skill is over, however it ended.
    int tutorialWatchedStep = -1;
    // The prop step whose opponent stands ready; it is shown once the hero is free to take
    // the tap, since its pause would freeze a hero still busy with the previous prop attack.
    int tutorialPropStepInPlace = -1;

    // The stage's level-configuration entry, as loaded.
    const Json::Value& levelEntry() const { return levelEntry_; }

    std::vector<int> loadedItemPages;

  protected:
    StreetGameScene();
    ~StreetGameScene() override = default;

    // A stage scene of type Stage inside a new autoreleased scene; the scene stays empty
    // when the stage cannot be initialised.
    template <typename Stage>
    static eng::Scene* createStageScene(Json::Value& config);
    template <typename Stage>
    static Stage* createStage(Json::Value& config);

    // The page's left edge and its sub-scene (0, 1 or 2, also for negative pages).
    float pageLeft(int page) const { return getContentSize().width * static_cast<float>(page); }
    static int subSceneOf(int page) { return ((page % 3) + 3) % 3; }

  private:
    Json::Value levelEntry_;
};

#include "engine/scene/Scene.h"

template <typename Stage>
Stage* StreetGameScene::createStage(Json::Value& config) {
    auto* stage = new Stage();
    if (!stage->initWithConfig(config)) {
        stage->release();
        return nullptr;
    }
    stage->autorelease();
    return stage;
}

template <typename Stage>
eng::Scene* StreetGameScene::createStageScene(Json::Value& config) {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (Stage* stage = createStage<Stage>(config)) scene->addChild(stage);
    return scene;
}

// A stage's createScene and create, defined in its source file from the templates above.
#define INKFIST_STAGE_FACTORIES(Name)                    \
    eng::Scene* Name::createScene(Json::Value& config) { \
        return createStageScene<Name>(config);           \
    }                                                    \
    Name* Name::create(Json::Value& config) {            \
        return createStage<Name>(config);                \
    }
