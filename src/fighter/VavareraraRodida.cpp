// The fighter object: construction with its defaults and decoration children, the links to
// its battle scene, and what destruction releases.
#include "fighter/VavareraraRodida.h"

#include "data/BattleLevelInfo.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/render/GLProgramCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/GameItemBase.h"
#include "gm/GameManager.h"

namespace {
// Numbers every fighter of the process in construction order; never restarts.
int nextFighterNumber = 0;

// Made hidden, and held by nobody until the caller adds it as a child; null when the label cannot
// be created.
eng::Label* makeStateLabel(const char* text, const eng::Color4B& color, float y) {
    eng::Label* label = eng::Label::createWithSystemFont(text, "Arial", 20);
    if (!label) return nullptr;
    label->setTextColor(color);
    label->setPosition(0, y);
    label->setVisible(false);
    return label;
}
}  // namespace

VavareraraRodida::VavareraraRodida(bool cpu)
    : roleInstanceName(eng::formatString("role_%d", nextFighterNumber++)) {
    isCPU = cpu;
    setReportsMoves(true);
    // These three records and bodyItem belong to the fighter for its whole life, and the
    // destructor frees them.
    curSkillInfo = new SkillInfo();
    nextSkillInfo = new SkillInfo();
    defSkillInfo = new SkillInfo();
    bodyItem = new GameItemBase();

    // A random row from 0 to 5 sets the label's height between 260 and 310; row 3 gives 290.
    const float stateRow = static_cast<float>(eng::random() % 6);
    stateLabel = makeStateLabel("idle", eng::Color4B(0, 0, 255, 255), 260 + 10 * stateRow);
    if (stateLabel) addChild(stateLabel, 100);
    const float actionRow = static_cast<float>(eng::random() % 3);
    actionLabel = makeStateLabel("none", eng::Color4B(0, 0, 0, 255), 200 + 10 * actionRow);
    if (actionLabel) addChild(actionLabel, 100);

    hitPosHint = eng::Sprite::create("hitPosHint.png");
    // A missing picture or effect leaves its member null and the fighter is still built, so code
    // using these decorations has to test them first.
    if (hitPosHint) {
        hitPosHint->setVisible(false);
        addChild(hitPosHint, 135);
    }
    regenEffect = eng::ParticleSystemQuad::create("regEffect2.plist");
    if (regenEffect) {
        regenEffect->setPosition(0, 0);
        regenEffect->setVisible(false);
        addChild(regenEffect);
    }
    defenceIcon = eng::Sprite::create("playerinfobar/deficon.png");
    if (defenceIcon) {
        defenceIcon->setVisible(false);
        addChild(defenceIcon);
    }
}

VavareraraRodida::~VavareraraRodida() {
    *listenersAlive = false;
    PlayerInfo* p = current::player();
    if (BattleLevelInfo* level = p ? p->curBattleLevelInfo : nullptr) {
        // The level may point at a member inside this fighter, which is about to vanish. The
        // pointer is cleared only when it is this fighter's, so another fighter's logging goes on.
        if (level->skillTrainAttackSkill == &trainingAttackSkill) {
            level->skillTrainAttackSkill = nullptr;
            level->skillTrainLogging = false;
        }
    }
    if (bodyItem) bodyItem->release();
    bodyItem = nullptr;
    delete curSkillInfo;
    delete nextSkillInfo;
    delete defSkillInfo;
    curSkillInfo = nextSkillInfo = defSkillInfo = nullptr;
    theSkillBookInfo = nullptr;
    theRoleInfo = nullptr;
    delegate = nullptr;
    scene = nullptr;
    // A skeleton that outlives the fighter (held by someone else) must not step a fighter
    // that is gone.
    for (eng::SkeletonAnimation* skeleton : {SkeletonPlayer.get(), calcSkeleton.get()}) {
        if (skeleton) skeleton->setUpdateListener({});
    }
    // Gives up the fighter's own hold; a skeleton that is also a child stays until the node tree
    // lets it go, which is why its listener was removed first. Called from a destructor, this runs
    // this class's version, not an override.
    setSkeletonPlayer(nullptr);
    calcSkeleton = nullptr;
    GM::GameManager::cleanUpStdMap(skillMap);
    // Holds the same pointers as skillMap, which owns the records, so the list is emptied without
    // deleting anything.
    skillRecords.clear();
    GM::GameManager::cleanUpStdMap(boneMap);
    GM::GameManager::cleanUpStdVector(roleSkillUsageInfos);
    eng::GLProgramStateCache::getInstance()->removeUnusedGLProgramState();
    roleTasks.clear();
}

void VavareraraRodida::setSkeletonPlayer(eng::SkeletonAnimation* skeleton) {
    // The RefPtr below releases the old skeleton and retains the new one. Neither is added to or
    // removed from the children; that is left to the caller, as in ShowModePlayer::create.
    if (SkeletonPlayer.get() == skeleton) return;
    SkeletonPlayer = skeleton;
}

void VavareraraRodida::setDelegate(PlayerDelegate* newDelegate) {
    delegate = newDelegate;
    // Null when the delegate is null or is not a node, so scene may be missing while delegate is
    // set. Assigning delegate directly would leave scene pointing at the old battle.
    scene = dynamic_cast<eng::Node*>(newDelegate);
}

eng::Vec2 VavareraraRodida::getLocalPosOfBone(eng::Bone* bone) const {
    if (!bone) return {0, 0};
    // Bone coordinates are in skeleton units: a bone at x 100 with scale 0.8 lies 80 from the
    // fighter's origin.
    return {bone->getWorldX() * scale, bone->getWorldY() * scale};
}

eng::Vec2 VavareraraRodida::getPosOfBone(eng::Bone* bone) const {
    // A missing bone gives (0, 0), not the fighter's position, so callers cannot tell it from a
    // real point there. With a bone, a node at x 300 and a local x of 80 give 380.
    if (!bone) return {0, 0};
    const eng::Vec2 local = getLocalPosOfBone(bone);
    return {getPositionX() + local.x, getPositionY() + local.y};
}
