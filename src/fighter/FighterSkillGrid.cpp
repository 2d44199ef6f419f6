// The fighter's own 3 x 3 skill grid, made through the factory the battle display installs.
#include "engine/base/Log.h"
#include "fighter/SkillGridHook.h"
#include "fighter/VavareraraRodida.h"

namespace fighterhooks {

namespace {
SkillGridFactory& factory() {
    static SkillGridFactory installed;
    return installed;
}
}  // namespace

void setSkillGridFactory(SkillGridFactory made) {
    factory() = std::move(made);
}

eng::Node* makeSkillGrid(int columns, int rows) {
    return factory() ? factory()(columns, rows) : nullptr;
}

}  // namespace fighterhooks

void VavareraraRodida::addSkillOpGrid() {
    if (skillOpGrid) return;
    skillOpGrid = fighterhooks::makeSkillGrid(3, 3);
    if (!skillOpGrid) {
        eng::log("fighter: no skill grid factory installed");
        return;
    }
    addChild(skillOpGrid);
}
