// The menu fighter: three ways to make one, a fade of a fixed step per frame through the
// showing shader's "scale", and root motion without a battle to push against.
#include "fighter/ShowModePlayer.h"

#include <algorithm>
#include <cmath>

#include "data/BattleRoleInfo.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/SkinInfo.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {
constexpr const char* kVertexShader = "shader/normal.vsh";
constexpr const char* kShowShader = "shader/shower.fsh";
constexpr const char* kMixShader = "shader/mix.fsh";
constexpr const char* kDefaultBook = "whole_book_0001";
constexpr const char* kDefaultSkeletonFile = "totalAnimSL.json";
constexpr const char* kDefaultAtlasFile = "common_tex.atlas";
// From 0 to fully shown takes 34 updates, the last one capped at 1.
constexpr float kFadeInStep = 0.03f;
constexpr float kFadeOutStep = 0.04f;
// In skeleton units per sample; followRootMotion drops a larger sideways step.
constexpr float kRootHopX = 200;
constexpr float kShadowY = 45;

using current::player;

// One program per pair of shader files, read once.
eng::GLProgram* programOf(const char* fragmentFile) {
    eng::GLProgramCache* cache = eng::GLProgramCache::getInstance();
    if (eng::GLProgram* program = cache->getGLProgram(fragmentFile)) return program;
    eng::GLProgram* program = eng::GLProgram::createWithFilenames(kVertexShader, fragmentFile);
    if (program) cache->addGLProgram(program, fragmentFile);
    return program;
}

// A new state per call keeps one fighter's "scale" apart from another's, though both share the
// program.
eng::GLProgramState* newStateOf(const char* fragmentFile) {
    eng::GLProgram* program = programOf(fragmentFile);
    return program ? eng::GLProgramState::create(program) : nullptr;
}
}  // namespace

ShowModePlayer::ShowModePlayer(bool cpu) : VavareraraRodida(cpu) {
    // The base constructor leaves a label null when it could not be made.
    if (stateLabel) stateLabel->setString("");
    if (actionLabel) actionLabel->setString("");
    isShowActor = true;  // events play no sounds
}

ShowModePlayer::~ShowModePlayer() {
    // This runs before the base destructor, so the skeleton is still reachable; its state has to
    // go before the sweep below can find it unused.
    if (eng::SkeletonAnimation* skeleton = getSkeletonPlayer()) skeleton->setGLProgramState(nullptr);
    eng::GLProgramStateCache::getInstance()->removeUnusedGLProgramState();
}

ShowModePlayer* ShowModePlayer::create(SkillBookInfo* book, bool) {
    PlayerInfo* p = player();
    // Both are needed here: the book names the role, and the record supplies level, weapon and
    // skin.
    if (!book || !p) return nullptr;
    eng::RefPtr<BattleRoleInfo> role(new BattleRoleInfo());
    // The new object starts with one reference and the RefPtr adds a second; giving back the first
    // leaves `role` as the sole holder, so the early return below leaks nothing.
    role->release();  // held by `role`
    role->setUsingSkillBookInfo(book);
    role->roleId = book->showRoleId;
    role->isCPU = false;
    role->isMainRole = true;
    role->isBoss = false;
    role->teamId = TeamIdPlayer;
    role->level = p->getLevel();
    role->equippedWeaponId = p->getCurUsingWeaponConstIdWithSkillBookInfo(book);
    role->skin = p->getSkinInfo();
    role->hasCustomSkin = true;

    auto* fighter = new ShowModePlayer(true);
    fighter->setShowMode(true);
    if (!fighter->initWithBattleRoleInfo(role, nullptr, 0.8f) || !fighter->getSkeletonPlayer()) {
        fighter->release();
        return nullptr;
    }
    if (eng::GLProgramState* state = newStateOf(kShowShader)) {
        fighter->getSkeletonPlayer()->setGLProgramState(state);
        // Must follow setGLProgramState, because the value is written into the state the skeleton
        // holds at that moment.
        fighter->setShowScale(0);  // invisible until it fades in
    }
    fighter->setSkin(SkinInfo(6, 6, 6), false);
    return eng::autoreleased(fighter);
}

ShowModePlayer* ShowModePlayer::create(SkillBookInfo* book) {
    PlayerInfo* p = player();
    auto* fighter = new ShowModePlayer(true);
    // The null test on the book comes first so that showRoleId is not read through a null pointer;
    // the fighter already made is released on that path too.
    if (!book || !fighter->init(false, book->showRoleId, 1) || !fighter->getSkeletonPlayer()) {
        fighter->release();
        return nullptr;
    }
    fighter->hasShadow = false;
    // Makes update return right after the node's own step, so no fade, root motion or shadow step
    // runs for this fighter.
    fighter->isFadeFinished = true;
    // Without a record the fighter is still returned, with whatever look init gave it.
    if (p) fighter->setSkin(p->getSkinInfo(), true);
    return eng::autoreleased(fighter);
}

// Runs no init and does by hand the parts it needs. Unlike the other two factories it returns a
// fighter even when the skeleton, book or record is missing, so a caller should check
// getSkeletonPlayer before posing it.
ShowModePlayer* ShowModePlayer::create(float roleScale) {
    auto* fighter = new ShowModePlayer(true);
    fighter->hasShadow = false;
    PlayerInfo* p = player();
    if (SkillBookInfo* book = p ? p->getOneSkillBookConstInfoWithConstId(kDefaultBook) : nullptr) {
        fighter->setTheSkillBookInfo(book);
        fighter->initSkillsWithSkillBookInfo(book);
    }
    fighter->initCommonSkillsAndSort();
    // No update listener: the screen sets the pose and freezes it.
    if (eng::SkeletonAnimation* skeleton = fighter->createPlayer(kDefaultSkeletonFile, kDefaultAtlasFile)) {
        fighter->addChild(skeleton);
        fighter->setSkeletonPlayer(skeleton);
    }
    fighter->setRoleScale(roleScale);
    if (eng::SkeletonAnimation* skeleton = fighter->getSkeletonPlayer()) {
        if (eng::GLProgramState* state = newStateOf(kMixShader)) skeleton->setGLProgramState(state);
    }
    return eng::autoreleased(fighter);
}

void ShowModePlayer::resetState() {
    // The next sample then just sets the reference; otherwise the gap between the old pose and the
    // new start pose would be applied as movement.
    rootSampled = false;
    lastRootSample = eng::Vec2(0, 0);
    showFade = 0;
    isFadingOut = false;
    // update skips its work while this is set, so a finished fighter cannot fade in again without
    // clearing it.
    isFadeFinished = false;
}

void ShowModePlayer::beginFadeOut() {
    // The fade goes down from the current showFade, so one begun halfway through the fade-in
    // starts at that value and does not jump to full.
    isFadingOut = true;
}

void ShowModePlayer::setShowScale(float value) {
    eng::SkeletonAnimation* skeleton = getSkeletonPlayer();
    if (eng::GLProgramState* state = skeleton ? skeleton->getGLProgramState() : nullptr)
        state->setUniformFloat("scale", value);
}

void ShowModePlayer::update(float dt) {
    // Calls the node's step and not VavareraraRodida::update, which keeps the battle frame step
    // out of menu screens.
    eng::Node::update(dt);
    if (isFadeFinished) return;
    stepFade();
    // Checked again because stepFade may just have ended the fade-out.
    if (isFadeFinished) return;
    if (stateLabel) stateLabel->setVisible(false);
    if (actionLabel) actionLabel->setVisible(false);
    followRootMotion(dt);
    placeShadow();
    measureSpeed(dt);
}

void ShowModePlayer::stepFade() {
    eng::Sprite* shadow = getShadowPic();
    if (isFadingOut) {
        showFade -= kFadeOutStep;
        // Tested before the cast to a byte: -0.02 times 255 would become -5 and wrap to 251, a
        // nearly solid shadow for one frame.
        if (showFade < 0) {
            if (shadow) shadow->setOpacity(0);
            setShowScale(0);
            isFadeFinished = true;
            return;
        }
        if (shadow) shadow->setOpacity(static_cast<std::uint8_t>(static_cast<int>(showFade * 255)));
        showFade = std::max(showFade, 0.0f);
    } else {
        showFade = std::min(showFade + kFadeInStep, 1.0f);
        if (shadow) shadow->setOpacity(static_cast<std::uint8_t>(static_cast<int>(showFade * 255)));
    }
    setShowScale(showFade);
}

void ShowModePlayer::followRootMotion(float dt) {
    float dx = 0;
    float dy = 0;
    // False on the first sample after a reset, when there is no earlier one to measure from.
    if (!sampleRootMotion(dt, dx, dy)) return;
    // Just the sideways part is dropped; the vertical move of the same sample still counts.
    if (!followRootX || std::fabs(dx) > kRootHopX) dx = 0;
    const eng::Vec2 m(dx * scale, dy * scale);
    basePos = eng::Vec2(basePos.x + m.x, basePos.y + m.y);
    measureBodySpan();
    // basePos leaves out the lane offset, which is added afresh each time for drawing and so
    // cannot pile up from frame to frame.
    setPosition(basePos.x, basePos.y + GameManager::sharedManager()->getDeltaYFromDeltaZ(posZ));
    rootMotionDelta = m;
}

void ShowModePlayer::placeShadow() {
    eng::Sprite* shadow = getShadowPic();
    if (!shadow) return;
    shadow->setVisible(hasShadow);
    shadow->setPosition(getPositionX(), kShadowY);
    const float h = std::clamp(getPositionY() - kShadowY, 0.0f, 200.0f);
    // The shadow shrinks as the fighter rises: factor 1 at shadow height, 0.75 at 100 above it,
    // and 0.5 from 200 upward.
    const float f = 1 - h / 400;
    const float w = bodyWidth;
    if (w > 80) {
        shadow->setScaleY(f);
        // Bodies wider than 80 stretch the shadow sideways: width 170 gives 1.5, and 260 or more
        // gives 2. At 100 above the shadow, width 170 ends at 0.75 times 1.5, or 1.125.
        shadow->setScaleX(f * std::clamp((w - 80) / 180 + 1, 1.0f, 2.0f));
    } else {
        shadow->setScale(f);
    }
}

// Smooths the horizontal speed, keeping 0.8 of the old value: at 100, a move of 3 in 0.02 s (150
// per second) gives 80 + 30 = 110. The first call just records the position, as there is no
// earlier one to compare with.
void ShowModePlayer::measureSpeed(float dt) {
    const eng::Vec2 pos = getPosition();
    if (moveVelocityValid && dt > 0) {
        // A NaN would otherwise carry over into every later value.
        const float vx = std::isnan(moveVelocity.x) ? 0 : 0.8f * moveVelocity.x;
        moveVelocity.x = vx + 0.2f * (pos.x - lastNodePos.x) / dt;
    } else {
        moveVelocityValid = true;
    }
    lastNodePos = pos;
}
