// The four initialisations that turn a constructed fighter into a working one: the shared
// default skeleton, a battle fighter from its role record and book, a skill book's
// skeleton, bones and skills, and a performer built from its role record alone. Each
// binds the fighter's frame step to its skeleton.
#include "data/PlayerInfo.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/VavareraraRodida.h"
#include "fighter/GameItemBase.h"
#include "gm/GameManager.h"
#include "gm/OC.h"

using GM::GameManager;

namespace {
constexpr const char* kDefaultSkeletonFile = "totalAnimSL.json";
constexpr const char* kDefaultAtlasFile = "common_tex.atlas";
constexpr float kDefaultMix = 0.2f;
}  // namespace

// Creates the visible skeleton and makes its update call the fighter's own update, so the frame
// step runs off the skeleton's clock. The scale is read once here, so callers settle it first. A
// failed load returns false before anything is changed.
bool VavareraraRodida::bindSkeleton(const std::string& skeletonFile, const std::string& atlasFile) {
    eng::SkeletonAnimation* skeleton = createPlayer(skeletonFile, atlasFile);
    if (!skeleton) return false;
    skeleton->setScale(scale);
    skeleton->setDefaultMix(kDefaultMix);
    // The skeleton outlives no fighter: the destructor clears this listener first.
    skeleton->setUpdateListener([this](float dt) {
        eng::RefPtr<VavareraraRodida> keep(this);  // a step may remove the fighter from its scene
        update(dt);
    });
    addChild(skeleton);
    setSkeletonPlayer(skeleton);
    return true;
}

// The fighter's clock goes back to 1 while the skeleton takes skeletonSpeed. Call it after
// bindSkeleton, since without a skeleton only the first half takes effect.
void VavareraraRodida::runSkeletonAtOwnSpeed() {
    timeScale = 1;
    if (SkeletonPlayer) SkeletonPlayer->setTimeScale(skeletonSpeed);
}

// A skeleton that fails to load doesn't fail the call; the base node's init alone decides the
// result.
bool VavareraraRodida::init(bool) {
    if (!eng::Node::init()) return false;
    bindSkeleton(kDefaultSkeletonFile, kDefaultAtlasFile);
    initBoneArray(SkeletonPlayer.get());
    runSkeletonAtOwnSpeed();
    initCommonSkillsAndSort();
    return true;
}

// A null role returns false with the fighter untouched. Role data comes first and scaleArg then
// multiplies the scale, both ahead of initWithSkillBookInfo, because the skeletons made there take
// the scale as it stands at that moment.
bool VavareraraRodida::initWithBattleRoleInfo(BattleRoleInfo* role, PlayerDelegate* newDelegate,
                                              float scaleArg) {
    if (!role) return false;
    theRoleInfo = role;
    setDelegate(newDelegate);
    isMainRole = role->isMainRole;
    level = role->level;
    teamId = role->teamId;
    setisBoss(role->isBoss);
    initRoleDataWithRoleConstId(role->roleId);
    scale *= scaleArg;
    // Set on the record, so that its weapon below and every later fighter made from the
    // same record (a level's soldiers, a fellow) get the same style without a word more.
    eng::RefPtr<SkillBookInfo> style = styleOfTheTableFor(role->usingSkillBookInfo.get(), role->roleId);
    if (style.get() != role->usingSkillBookInfo.get()) role->setUsingSkillBookInfo(style.get());
    initWithSkillBookInfo(role->usingSkillBookInfo.get());

    SkillBookInfo* book = role->usingSkillBookInfo.get();
    if (book && !book->defaultWeaponItemId.empty() && delegate) {
        // The weapon named on the record wins over the book's default, but the enclosing test
        // looks at the default alone: a book with none gives no weapon even if the record names
        // one.
        const std::string weaponId =
            role->equippedWeaponId.empty() ? book->defaultWeaponItemId : role->equippedWeaponId;
        Json::Value record = GameManager::sharedManager()->getGameItemConstInfo(weaponId);
        equippedWeapon = delegate->addGameItemWithJsonData(record);
        if (equippedWeapon) equippedWeapon->setVisible(false);
    }

    // Fighters made smaller than full size, such as one with scaleArg 0.8, skip the move cooldown,
    // the team colour and the overrides below.
    if (scaleArg >= 1) {
        setNewMoveCD();
        setColorAccordingToTeamId();
        if (role->hpOverride > 0) {
            setCurHP(role->hpOverride);
            setMaxHP(role->hpOverride);
        }
        // Zero is a real value for these two, so it takes a negative number to leave the setting
        // alone; for hpOverride zero does that as well.
        if (role->cdTimeOverride >= 0) setCDTime(role->cdTimeOverride);
        if (role->precisionOverride >= 0) useDefensiveSkillProb = role->precisionOverride;
    }
    return true;
}

// Sets up both skeletons, the bones and the skills from one book. Bones are looked up once the
// skeletons exist, and the book's skills go in before initCommonSkillsAndSort so that it runs over
// the full list.
void VavareraraRodida::initWithSkillBookInfo(SkillBookInfo* given) {
    eng::RefPtr<SkillBookInfo> style = styleOfTheTableFor(given, roleConstId);
    SkillBookInfo* book = style.get();
    theSkillBookInfo = book;
    if (book) usingSkillBookId = book->constId;
    const int bookLevel = book && isMainRole ? book->curLevel : 1;
    // Only the part above 1 is added: a damage factor of 1.3 raises attackFactor by 0.3. It goes
    // on top of what is there, so calling this twice for one fighter counts the book twice.
    attackFactor += SkillBookInfo::getDamageFactor(bookLevel) - 1;

    const std::string skeletonFile = book ? book->animJsonFile : std::string();
    const std::string atlasFile = book ? book->animAtlasFile : std::string();
    bindSkeleton(skeletonFile, atlasFile);

    // A second, hidden copy on which getSkelAnimDiffScore poses a skill without disturbing the
    // visible one. It shares the scale so that heights compare, has no mix so that a pose isn't
    // blended with the one before, and gets no update listener, so it doesn't drive the frame
    // step.
    calcSkeleton = createPlayer(skeletonFile, atlasFile);
    if (calcSkeleton) {
        calcSkeleton->setScale(scale);
        calcSkeleton->setDefaultMix(0);
        calcSkeleton->setVisible(false);
        addChild(calcSkeleton);
    }
    roleBone = SkeletonPlayer ? SkeletonPlayer->findBone("role") : nullptr;
    calcRoleBone = calcSkeleton ? calcSkeleton->findBone("role") : nullptr;
    calcRootBone = calcSkeleton ? calcSkeleton->findBone("roleRoot") : nullptr;
    calcHeadBone = calcSkeleton ? calcSkeleton->findBone("head") : nullptr;

    for (const std::string& attachment : roleAttachments)
        setVisibilityOfAttachment(attachment, true);

    initBoneArray(SkeletonPlayer.get());
    if (book && book->jsonData.isObject() && book->jsonData.isMember("skelPartJson"))
        initBoneWithJsonArray(book->jsonData["skelPartJson"]);
    runSkeletonAtOwnSpeed();

    initSkillsWithSkillBookInfo(book);
    initCommonSkillsAndSort();
    if (defenceIcon) defenceIcon->setPosition(0, 2 * footOffsetY);
}

bool VavareraraRodida::init(bool, const std::string& roleId, float scaleArg) {
    if (!eng::Node::init()) return false;
    BattleRoleInfo* role = new BattleRoleInfo(roleId);
    role->setStaminaData();
    theRoleInfo = role;
    role->release();  // the fighter keeps the record
    initRoleDataWithRoleConstId(roleId);
    // Here scaleArg replaces the scale instead of multiplying it: 0.5 gives 0.4 times
    // RoleScaleVar, while exactly 1 keeps the scale already set.
    if (scaleArg != 1) scale = scaleArg * GM::RoleScaleVar * 0.8f;

    std::string bookId;
    GameManager::mySetStringValueWithJsonData(bookId, roleConfig, "skillBookConstId");
    // A role with a book ends here; its own animation files, skill packs, single skills, poses and
    // skillReplaceJson are read only when no book is named.
    if (!bookId.empty()) {
        auto* book = new SkillBookInfo();
        book->updateWithJsonConstDataId(styleIdOfTheTable(bookId, roleId));
        initWithSkillBookInfo(book);
        book->release();  // the fighter keeps it
        return true;
    }

    std::string skeletonFile;
    std::string atlasFile;
    GameManager::mySetStringValueWithJsonData(skeletonFile, roleConfig, "anim_json_file");
    GameManager::mySetStringValueWithJsonData(atlasFile, roleConfig, "anim_atlas_file");
    bindSkeleton(skeletonFile, atlasFile);
    initBoneArray(SkeletonPlayer.get());
    if (roleConfig.isObject() && roleConfig.isMember("skelPartJson"))
        initBoneWithJsonArray(roleConfig["skelPartJson"]);
    runSkeletonAtOwnSpeed();

    std::vector<std::string> packs;
    GameManager::mySetStringArrayWithJsonData(packs, roleConfig, "skill_pack_learned");
    for (const std::string& pack : packs) {
        for (const std::string& skillId : GM::OC::getAllSkillNamesWithTypeAndPack(-1, pack))
            addOneSkillInfoWithSkillIdIfNeeded(skillId);
    }
    std::vector<std::string> skills;
    GameManager::mySetStringArrayWithJsonData(skills, roleConfig, "skill_learned");
    for (const std::string& skillId : skills)
        addOneSkillInfoWithSkillIdIfNeeded(skillId);
    std::vector<std::string> poses;
    GameManager::mySetStringArrayWithJsonData(poses, roleConfig, "poseSkillIdArray");
    poseSkillIds.insert(poseSkillIds.end(), poses.begin(), poses.end());
    initCommonSkillsAndSort();

    if (roleConfig.isObject() && roleConfig.isMember("skillReplaceJson") &&
        roleConfig["skillReplaceJson"].isObject()) {
        const Json::Value& replace = roleConfig["skillReplaceJson"];
        for (const std::string& name : replace.getMemberNames()) {
            // Declared inside the loop so that an entry whose value can't be read doesn't inherit
            // the previous entry's text.
            std::string text;
            GameManager::mySetStringValueWithJsonData(text, replace, name);
            skillReplaceMap[name] = text;
        }
    }
    return true;
}
