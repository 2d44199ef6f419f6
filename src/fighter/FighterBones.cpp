// The skeleton node and the fighter's hit circles: the default circle set, the groups a
// skill book adds or replaces, and lookups of circles by name.
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/FighterSkeletonCheck.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {
// These names must match the skeleton's bones exactly; a name it lacks is left out of its group
// without an error.
const std::vector<std::string> kBodyBones = {"body1", "body2", "body3", "body4",
                                             "body5", "body6", "body7", "body8"};
const std::vector<std::string> kRightArmBones = {"Rightshangbi1", "xiaobi1", "righthand"};
const std::vector<std::string> kLeftArmBones = {"Leftshangbi", "xiaobi", "lefthand"};
const std::vector<std::string> kRightLegBones = {"Rightdatui", "xiaotui1", "jiao1"};
const std::vector<std::string> kLeftLegBones = {"Leftdatui", "xiaotui", "jiao"};
// Both names are also in the leg lists, so the two kinds of group share the same circles.
const std::vector<std::string> kThighBones = {"Rightdatui", "Leftdatui"};
const std::vector<std::string> kHeadBones = {"head", "head2"};
constexpr float kHeadRadius = 30;
}  // namespace

eng::SkeletonAnimation* VavareraraRodida::createPlayer(const std::string& skeletonFile,
                                                       const std::string& atlasFile) {
    // The resource check loads the skeletons with the same reader, so the two can't disagree.
    return eng::SkeletonAnimation::createWithFile(skeletonFile, atlasFile, 1, fighterskeleton::readSkeletonFile);
}

void VavareraraRodida::setTimeScale(float s) {
    // Stored even without a skeleton. The player gets the product, so a skeletonSpeed of 1.5 at
    // scale 0.5 plays at 0.75.
    timeScale = s;
    if (SkeletonPlayer) SkeletonPlayer->setTimeScale(skeletonSpeed * s);
}

BoneInfo* VavareraraRodida::newBoneInfo(eng::Bone* bone, const std::string& name, GM::HitPart part) {
    auto* info = new BoneInfo();
    info->bone = bone;
    info->part = part;
    info->name = name;
    // Arm circles start out unable to be struck; circles of other parts can be struck from the
    // start.
    info->canBeStruck = info->canBeStruckDefault = part != GM::HitPartArm;
    info->ownerRole = this;
    return info;
}

// Each bone has one circle per fighter, shared by the groups that name it. A known circle is
// reused and takes the sharpness and sounds of the latest call, but keeps the part it was created
// with; the new part is only added to its parts. The returned group can be shorter than the list
// of names.
std::vector<BoneInfo*> VavareraraRodida::addBoneInfoWithBoneNameArray(std::vector<std::string>& names,
                                                                      GM::HitPart part, bool isSharp,
                                                                      std::string hitSound,
                                                                      std::string hitSoundWhenDefended) {
    std::vector<BoneInfo*> group;
    for (const std::string& name : names) {
        BoneInfo* info = nullptr;
        auto known = boneMap.find(name);
        // A name can be in the map with a null circle, left by the lookups in initBoneArray; it is
        // searched for again here.
        if (known != boneMap.end() && known->second) {
            info = known->second;
        } else {
            eng::Bone* bone = SkeletonPlayer ? SkeletonPlayer->findBone(name) : nullptr;
            if (!bone) continue;
            info = newBoneInfo(bone, name, part);
            info->parts[part] = 1;
            // Only new circles are added, so reusing one doesn't list it twice.
            itemCheckBones.push_back(info);
            boneMap[name] = info;
        }
        info->isSharp = isSharp;
        info->hitSound = hitSound;
        info->hitSoundWhenDefended = hitSoundWhenDefended;
        info->parts[part] = 1;
        group.push_back(info);
    }
    return group;
}

// The key names the group and the part marks its circles, and they can differ: the right arm group
// is stored under its own key with circles marked as plain arm. An earlier group under the key is
// replaced.
void VavareraraRodida::storeBoneGroup(GM::HitPart key, const std::vector<std::string>& names,
                                      GM::HitPart part) {
    // A copy, because the call below takes a list it may modify, while the name lists here are
    // constants.
    std::vector<std::string> list = names;
    partBoneMap[key] = addBoneInfoWithBoneNameArray(list, part, false, "", "");
}

// Keeps the order, a before b, and doesn't remove duplicates; the inputs stay unchanged.
std::vector<BoneInfo*> VavareraraRodida::getMergedBoneInfoArrayWithArrays(std::vector<BoneInfo*>& a,
                                                                          std::vector<BoneInfo*>& b) {
    std::vector<BoneInfo*> merged = a;
    merged.insert(merged.end(), b.begin(), b.end());
    return merged;
}

// Order matters. The side groups must exist before they are merged, and the legs come before the
// thighs, so a newly made thigh circle keeps the leg as its main part and gains the thighs as an
// extra one.
void VavareraraRodida::initBoneArray(eng::SkeletonAnimation*) {
    storeBoneGroup(GM::HitPartBody, kBodyBones, GM::HitPartBody);
    storeBoneGroup(GM::HitPartRightArm, kRightArmBones, GM::HitPartArm);
    storeBoneGroup(GM::HitPartLeftArm, kLeftArmBones, GM::HitPartArm);
    partBoneMap[GM::HitPartArm] =
        getMergedBoneInfoArrayWithArrays(partBoneMap[GM::HitPartLeftArm], partBoneMap[GM::HitPartRightArm]);
    storeBoneGroup(GM::HitPartRightLeg, kRightLegBones, GM::HitPartLeg);
    storeBoneGroup(GM::HitPartLeftLeg, kLeftLegBones, GM::HitPartLeg);
    partBoneMap[GM::HitPartLeg] =
        getMergedBoneInfoArrayWithArrays(partBoneMap[GM::HitPartLeftLeg], partBoneMap[GM::HitPartRightLeg]);
    storeBoneGroup(GM::HitPartThighs, kThighBones, GM::HitPartThighs);
    storeBoneGroup(GM::HitPartHead, kHeadBones, GM::HitPartHead);
    for (const std::string& name : kHeadBones) {
        // The radius can be set only once the head group has created its circles; a missing head
        // bone is skipped.
        if (BoneInfo* head = getOneBoneInfoWithName(name)) head->radius = kHeadRadius;
    }

    if (eng::Bone* root = SkeletonPlayer ? SkeletonPlayer->findBone("roleRoot") : nullptr) {
        // Made directly rather than through a group, so the root is in boneMap but not in
        // itemCheckBones.
        if (!boneMap.count("roleRoot")) boneMap["roleRoot"] = newBoneInfo(root, "roleRoot", GM::HitPartNone);
        boneMap["roleRoot"]->canBeStruck = boneMap["roleRoot"]->canBeStruckDefault = true;
    }
    // The special circles; a name the skeleton lacks maps to none in the map.
    rootBoneInfo = boneMap["roleRoot"];
    // These lookups rely on the groups above having filled boneMap.
    leftFootBoneInfo = boneMap["jiao"];
    rightFootBoneInfo = boneMap["jiao1"];
    leftHandBoneInfo = boneMap["lefthand"];
    bodyBoneInfo = boneMap["head2"];
}

// Anything but an array leaves the default groups as they are, and elements that aren't objects
// are skipped.
void VavareraraRodida::initBoneWithJsonArray(Json::Value& groups) {
    if (!groups.isArray()) return;
    for (Json::Value& element : groups) {
        if (!element.isObject()) continue;
        // Declared inside the loop so that each element starts from empty values and takes nothing
        // from the one before.
        std::string partName;
        std::vector<std::string> skels;
        bool isSharp = false;
        std::string hitSound;
        std::string hitSoundWhenDefended;
        GameManager::mySetStringValueWithJsonData(partName, element, "name");
        GameManager::mySetStringArrayWithJsonData(skels, element, "skels");
        GameManager::mySetBoolValueWithJsonData(isSharp, element, "isSharp");
        GameManager::mySetStringValueWithJsonData(hitSound, element, "hitSound");
        GameManager::mySetStringValueWithJsonData(hitSoundWhenDefended, element, "hitSoundWhenDefended");
        const GM::HitPart part = GameManager::sharedManager()->getHitPartWithString(partName);
        // Replaces the whole group for that part, yet the circles of the old group stay in boneMap
        // and itemCheckBones. Bones the two groups share keep their circle, now with this
        // element's sharpness and sounds.
        partBoneMap[part] =
            addBoneInfoWithBoneNameArray(skels, part, isSharp, hitSound, hitSoundWhenDefended);
    }
}

// Null covers both an unknown name and a name stored without a circle. Unlike the map's index
// operator, find adds no entry.
BoneInfo* VavareraraRodida::getOneBoneInfoWithName(const std::string& name) const {
    auto it = boneMap.find(name);
    return it == boneMap.end() ? nullptr : it->second;
}

// Searches only the circles made through groups, so the root circle that initBoneArray makes isn't
// found here, though getOneBoneInfoWithName finds it.
BoneInfo* VavareraraRodida::getOneBoneForCheckWithName(const std::string& name) const {
    for (BoneInfo* info : itemCheckBones) {
        if (info && info->name == name) return info;
    }
    return nullptr;
}
