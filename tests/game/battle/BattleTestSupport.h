// The fighter world the battle-scene tests share: one strike and one ready pose, enough
// for fighters to stand, attack and recover.
#pragma once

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

}  // namespace battletest
