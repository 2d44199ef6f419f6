// A battle scene with the real battle display built over a fighter world.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/GameScene.h"
#include "engine/scene/Node.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/LoadingBar.h"
#include "fighter/FighterMotionSupport.h"

namespace hudtest {

// Counts the tutorial preparations the scene asks for instead of running them, so a test can read
// the number.
class HudScene : public GameScene {
  public:
    void prepareForNextTutorialIfNeeded() override { ++tutorialPrepared; }
    int tutorialPrepared = 0;
};

class HudTest : public fightertest::FighterMotionTest {
  protected:
    // The skills of the fist book; every one gets a one-second animation.
    virtual std::string skillTable() const {
        return R"({"skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}})";
    }
    void SetUp() override {
        FighterMotionTest::SetUp();
        // The table comes from a virtual method, so a derived fixture chooses its skills by
        // overriding skillTable before this runs.
        const Json::Value skills = parseJson(skillTable());
        std::map<std::string, fightertest::TestAnimation> animations;
        for (const std::string& id : skills.getMemberNames())
            animations[id] = {1, {}};
        setUpWorld(skills, animations);
        eng::FileUtils::getInstance()->addSearchPath(INKFIST_RES_DIR);
        level.enemiesOnFieldNum = 1;
        scene = eng::RefPtr<HudScene>(new HudScene());
        // The new scene starts with one reference and the RefPtr adds its own; dropping the first
        // leaves the pointer as sole owner, so assigning null later frees it.
        scene->release();
        Json::Value config;
        ASSERT_TRUE(scene->initWithConfig(config));
        scene->onEnter();  // actions of the display run with the director's frames
    }
    void TearDown() override {
        // The scene goes first, because it was built over the world that the base class then takes
        // down.
        scene = nullptr;
        FighterMotionTest::TearDown();
    }
    // The fighter joins PlayersArray but not the node tree; a test that needs it drawn or moved
    // with the scene adds it as a child itself.
    VavareraraRodida* spawn(int team, float x, bool boss = false) {
        VavareraraRodida* fighter = VavareraraRodida::createRoleWithConfig(
            scene.get(), true, "book_fist", "role_soldier", 1, team, boss, false);
        fighter->setPosition(x, 200);
        scene->PlayersArray.pushBack(fighter);
        return fighter;
    }
    void build() {
        scene->initBattleUI();
        ASSERT_NE(scene->battleUIRoot, nullptr);
    }
    eng::Node* widget(const std::string& a, const std::string& b = "", const std::string& c = "") {
        eng::Node* node = scene->battleUIRoot ? scene->battleUIRoot->getChildByName(a) : nullptr;
        // Walks down one level for each name given and skips empty ones; a missing node at any
        // level ends in null.
        for (const std::string& name : {b, c})
            if (node && !name.empty()) node = node->getChildByName(name);
        return node;
    }
    eng::ui::LoadingBar* bar(const std::string& a, const std::string& b, const std::string& c = "") {
        return dynamic_cast<eng::ui::LoadingBar*>(widget(a, b, c));
    }

    eng::RefPtr<HudScene> scene;
};

}  // namespace hudtest
