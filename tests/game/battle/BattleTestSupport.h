// The fighter world the battle-scene tests share: one strike and one ready pose, enough
// for fighters to stand, attack and recover.
#pragma once

#include <json/json.h>

#include "battle/GameScene.h"
#include "engine/base/RefPtr.h"
#include "fighter/FighterMotionSupport.h"

namespace battletest {

class BattleWorldTest : public fightertest::FighterMotionTest {
  protected:
    void setUpStrikeWorld() {
        setUpWorld(parseJson(R"({
            "skill_hit": {"type": 1, "eventArrayInfo": [{"name": "atkStart"}, {"name": "atkEnd"}]},
            "skill_ready": {"type": 7, "subTypeArray": ["readySkill"]}
        })"),
                   {{"skill_hit", {1, {}}}, {"skill_ready", {1, {}}}});
    }
};

// A battle scene with an empty configuration, held by the caller; none when it would not start.
inline eng::RefPtr<GameScene> makeEmptyScene() {
    eng::RefPtr<GameScene> scene(new GameScene());
    scene->release();
    Json::Value config;
    if (!scene->initWithConfig(config)) return nullptr;
    return scene;
}

// A soldier of `team` made on the scene at (x, y), in none of its fighter lists yet.
inline VavareraraRodida* makeSoldier(GameScene* scene, int team, float x, float y = 200) {
    VavareraraRodida* fighter = VavareraraRodida::createRoleWithConfig(scene, true, "book_fist", "role_soldier", 1,
                                                                       team, false, false);
    fighter->setPosition(x, y);
    return fighter;
}

}  // namespace battletest
