// Around the skill choice: the skills a practice level lets the player try one by one, how
// far a skill's first frame lies from the current pose, and the per-role document of skill
// exchanges seen in battle, saved and read back into the fighter.
#include <cmath>

#include "data/SkillBookInfo.h"
#include "engine/base/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/PlayerDelegate.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {
constexpr const char* kPreferKey = "skillPreferData";
constexpr float kCalcAdvance = 0.01f;
constexpr float kRootHeightLimit = 100;
constexpr float kRootHeightPenalty = 1000;
}  // namespace

std::vector<SkillInfo*> VavareraraRodida::getSkillInfoArrayForPractice() const {
    return practiceSkills;
}

// An index outside the list, or an empty list, leaves the current choice as it was. The skill is
// prepared before the delegate is told to show it.
void VavareraraRodida::setCurPracticeSkillIndex(int index) {
    if (practiceSkills.empty()) return;
    if (index < 0 || static_cast<std::size_t>(index) >= practiceSkills.size()) {
        eng::log("practice skill %d is not in a list of %zu; nothing chosen", index, practiceSkills.size());
        return;
    }
    curPracticeSkillIndex = index;
    curPracticeSkill = practiceSkills[static_cast<std::size_t>(index)];
    prepareToUseSkill(curPracticeSkill->skillId, curTarget, false);
    if (delegate) delegate->showAndUseCurPracticeSkill();
}

// Sums three distances between the current pose and the skill's opening pose: bone rotations, root
// height and head height. Smaller is closer, but 0 also comes back when the skill or a skeleton is
// missing, so it doesn't prove a match.
float VavareraraRodida::getSkelAnimDiffScore(SkillInfo* skill, int levels) {
    if (!skill || !calcSkeleton || !SkeletonPlayer) return 0;
    // Both skeletons must face the same way, or the comparison would measure the turn as well as
    // the pose.
    calcSkeleton->setFlippedX(getdirection() == DirectionTypeLeft);
    // Bones the skill does not key must not keep the pose of the skill scored before.
    calcSkeleton->setBonesToSetupPose();
    setAnimationForCalc(0, skill->skillId, false, 0);
    // This small step applies the animation just set; until then the bones hold the setup pose.
    calcSkeleton->update(kCalcAdvance);

    const float r = getBonesRotScoreWithCalcLevels(levels, roleBone, calcRoleBone, 10, true);
    eng::Bone* root = rootBoneInfo ? rootBoneInfo->bone : nullptr;
    float h = root && calcRootBone ? std::fabs(scale * root->getY() - scale * calcRootBone->getY()) : 0;
    // The score jumps past the limit: a gap of 100 counts as 100, one of 101 as 1000.
    if (h > kRootHeightLimit) h = kRootHeightPenalty;
    eng::Bone* head = bodyBoneInfo ? bodyBoneInfo->bone : nullptr;
    const float v =
        head && calcHeadBone ? scale * std::fabs(calcHeadBone->getWorldY() - head->getWorldY()) : 0;
    return r + h + v;
}

// Replaces only the current book's entry, so those kept under other books survive the save.
// Without a book nothing is written.
void VavareraraRodida::saveRoleCustomData(const std::string& fileName) {
    if (!theSkillBookInfo) return;
    if (!roleCustomData.isObject()) roleCustomData = Json::Value(Json::objectValue);
    Json::Value& prefer = roleCustomData[kPreferKey];
    if (!prefer.isObject()) prefer = Json::Value(Json::objectValue);
    prefer[theSkillBookInfo->constId] = GameManager::getJsonDataWithArray(theSkillBookInfo->usageRing);
    GameManager::sharedManager()->saveJsonDataToFile(fileName, roleCustomData);
}

// A file that can't be read or isn't an object changes nothing. After that the old usage list is
// cleared before the book's entry is looked for, so a document without preferences leaves it
// empty.
void VavareraraRodida::loadRoleCustomData(const std::string& fileName) {
    Json::Value loaded;
    if (!GameManager::sharedManager()->loadJsonDataFromFile(fileName, &loaded)) return;
    if (!loaded.isObject()) {
        eng::log("role data %s is not an object; the skill preferences stay as they were", fileName.c_str());
        return;
    }
    roleCustomData = loaded;
    GameManager::cleanUpStdVector(roleSkillUsageInfos);
    const Json::Value& prefer = roleCustomData[kPreferKey];
    if (!prefer.isObject() || !theSkillBookInfo) return;
    GameManager::updateArrayWithJsonData(roleSkillUsageInfos, prefer[theSkillBookInfo->constId]);
}
