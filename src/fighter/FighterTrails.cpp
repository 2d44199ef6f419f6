// Visual effects of a fighter's attacks: motion streaks that follow named bones, fading
// ghosts of its skeleton, and the weapon trail built from shaded triangle and fan pieces.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/MotionStreak.h"
#include "engine/services/FileUtils.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/ShadowTrackSprite.h"
#include "fighter/VavareraraRodida.h"
#include "gm/GameManager.h"

// Shader texts shared by all fighters; showMoveTrack reads them again only while both are empty.
std::string VavareraraRodida::m_vs;
std::string VavareraraRodida::m_fs;

namespace {
constexpr int kMoveTrackZ = 114;
constexpr int kTrailZ = 112;
constexpr int kGhostTag = 255;
// Takes a ghost's tag from 255 through 213, 171, 129, 87, 45 and 3 to -39, so the seventh fade
// step removes it.
constexpr int kGhostFadeStep = 42;
constexpr const char* kGhostFragment = "shader/weapon.fsh";
constexpr const char* kVertexShader = "shader/normal.vsh";

// Heron's formula on sides scaled by 10, so the result is 100 times the area: sides 3, 4, 5 become
// 30, 40, 50 and give 600 for an area of 6. The callers' limit of 100 is thus one square unit.
float heronAreaTimesTen(eng::Vec2 a, eng::Vec2 b, eng::Vec2 c) {
    const float x = 10 * std::hypot(a.x - b.x, a.y - b.y);
    const float y = 10 * std::hypot(b.x - c.x, b.y - c.y);
    const float z = 10 * std::hypot(c.x - a.x, c.y - a.y);
    const float s = (x + y + z) / 2;
    // Rounding can push this product slightly below zero for points almost on one line, where the
    // root would be NaN.
    const float squared = s * (s - x) * (s - y) * (s - z);
    return squared > 0 ? std::sqrt(squared) : 0;
}

eng::Vec2 minOf(eng::Vec2 a, eng::Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}

// A radius above 0 selects the fan trail in showWeaponTrails; 0 leaves the skill to the triangle
// strip.
float fanRadiusOf(const std::string& skillId) {
    if (skillId == "skill_ds_0006") return 265;
    static const std::set<std::string> wide = {"skill_ds_0024", "skill_ds_0020", "skill_ds_0033",
                                               "skill_ds_0023", "skill_ds_0048", "skill_ds_0029"};
    if (wide.count(skillId)) return 280;
    if (skillId == "skill_ds_0030" || skillId == "skill_ds_0008") return 300;
    return 0;
}

// Shares one program between ghosts, cached under the fragment file's name. A failed build is not
// cached, so the next ghost tries again.
eng::GLProgram* ghostProgram() {
    eng::GLProgramCache* cache = eng::GLProgramCache::getInstance();
    if (eng::GLProgram* program = cache->getGLProgram(kGhostFragment)) return program;
    eng::GLProgram* program = eng::GLProgram::createWithFilenames(kVertexShader, kGhostFragment);
    if (program) cache->addGLProgram(program, kGhostFragment);
    return program;
}

// One fade step of a ghost: its tag counts its opacity down from 255.
void fadeGhost(eng::SkeletonAnimation* ghost) {
    ghost->setTag(ghost->getTag() - kGhostFadeStep);
    const float opacity = static_cast<float>(ghost->getTag()) / 255;
    if (eng::GLProgramState* state = ghost->getGLProgramState()) state->setUniformFloat("opacity", opacity);
    if (opacity <= 0) {
        // Stopping the actions and leaving the parent can drop the last references to the ghost;
        // this one holds it until the block ends.
        eng::RefPtr<eng::SkeletonAnimation> keep(ghost);
        ghost->stopAllActions();
        ghost->removeFromParent();
    }
}
}  // namespace

// Keeps one streak per bone name: a second call returns the first streak and ignores the new
// colour. On failure it returns null and records nothing, so a later call can succeed.
eng::Node* VavareraraRodida::addMoveTrack(const std::string& boneName, const eng::Color3B& color) {
    auto known = moveTracks.find(boneName);
    if (known != moveTracks.end()) return known->second;
    // A fighter in battle stands in the scene's base layer: the streak goes there too.
    eng::Node* layer = getParent();
    if (!layer) return nullptr;
    eng::MotionStreak* streak = eng::MotionStreak::create(1, 20, 35, color, "moveTrackPic.png");
    if (!streak) return nullptr;
    streak->reset();
    streak->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    layer->addChild(streak, kMoveTrackZ);
    moveTracks[boneName] = streak;
    return streak;
}

void VavareraraRodida::removeMoveTrack(const std::string& boneName) {
    auto known = moveTracks.find(boneName);
    if (known == moveTracks.end()) return;
    if (known->second) known->second->removeFromParent();
    moveTracks.erase(known);
}

void VavareraraRodida::showMoveTrack(float) {
    if (!getTrackVisible() || !SkeletonPlayer || !theSkillBookInfo) return;
    if (m_vs.empty() && m_fs.empty()) {
        m_vs = eng::FileUtils::getInstance()->getStringFromFile(kVertexShader);
        m_fs = eng::FileUtils::getInstance()->getStringFromFile(kGhostFragment);
    }
    eng::TrackEntry* current = SkeletonPlayer->getCurrent(0);
    const float t = current ? current->getTrackTime() : 0;
    const std::string animation = getSkillName();
    for (int i = 0; i < 3; ++i) {
        eng::SkeletonAnimation* ghost =
            createPlayer(theSkillBookInfo->animJsonFile, theSkillBookInfo->animAtlasFile);
        if (!ghost) return;
        if (eng::GLProgram* program = ghostProgram()) {
            // Opacity is a uniform of the state, so each ghost needs its own: ghosts of different
            // age fade side by side.
            eng::GLProgramState* state = eng::GLProgramState::create(program);
            state->setUniformFloat("opacity", 1);
            ghost->setGLProgramState(state);
        }
        addChild(ghost);
        ghost->setFlippedX(SkeletonPlayer->isFlippedX());
        ghost->setTag(kGhostTag);
        ghost->setScale(roleScale);
        ghost->setDefaultMix(0.2f);
        // The ghosts start 0.03, 0.02 and 0.01 seconds behind the fighter's track: at 0.50 they
        // get 0.47, 0.48 and 0.49.
        if (eng::TrackEntry* entry = ghost->setAnimation(0, animation, false))
            entry->setTrackTime(t - 0.03f + 0.01f * static_cast<float>(i));
        ghost->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(1.0f / 60), eng::CallFunc::create([ghost] { fadeGhost(ghost); }))));
    }
}

// Each call samples the blade, from bone dao5 to bone dao1, and joins it to earlier samples as a
// fan or a strip. Without dao5 nothing is drawn; without dao1 the origin stands in for the base.
void VavareraraRodida::showWeaponTrails(float) {
    if (!isHero() || !needCheckHit) return;
    const std::string& skillId = curSkillInfo->skillId;
    if (skillId == "skill_ds_0012" || skillId == "skill_ds_0032") return;
    auto tipEntry = boneMap.find("dao5");
    if (tipEntry == boneMap.end() || !tipEntry->second || !getParent()) return;
    const eng::Vec2 tip = tipEntry->second->getWorldPosition();
    auto baseEntry = boneMap.find("dao1");
    const eng::Vec2 base = baseEntry != boneMap.end() && baseEntry->second
                               ? baseEntry->second->getWorldPosition()
                               : eng::Vec2(0, 0);
    if (const float radius = fanRadiusOf(skillId); radius > 0) {
        // A centre less than 1 from the origin counts as unset and takes the base bone's present
        // place; later samples then turn around that fixed point.
        if (std::hypot(fanCentre.x, fanCentre.y) < 1) fanCentre = base;
        fanPoints.push_back(tip);
        if (fanPoints.size() >= 2) makeFan(fanPoints[0], fanPoints[1], radius);
        return;
    }
    // Taken before the new pair goes in: the first pair has nothing to join, the second makes four
    // points in the order tip, base, tip, base.
    const bool hadTwo = trailPoints.size() >= 2;
    trailPoints.push_back(tip);
    trailPoints.push_back(base);
    if (hadTwo) makeTriangle();
}

void VavareraraRodida::makeFan(eng::Vec2 previous, eng::Vec2 next, float radius) {
    const float a = std::hypot(next.x - previous.x, next.y - previous.y);
    const float from = trailLength;
    trailLength = from + a;
    // The lower left corner of the three points becomes the piece's position. Points (100, 200),
    // (160, 280) and centre (120, 150) give m = (100, 150) and corners (0, 50), (60, 130) and (20,
    // 0).
    const eng::Vec2 m = minOf(minOf(previous, next), fanCentre);
    const eng::Vec2 p1(previous.x - m.x, previous.y - m.y);
    const eng::Vec2 p3(next.x - m.x, next.y - m.y);
    const eng::Vec2 centre(fanCentre.x - m.x, fanCentre.y - m.y);
    if (heronAreaTimesTen(p1, centre, p3) < 100) return;
    ShadowTrackSprite* piece = ShadowTrackSprite::create();
    if (piece) {
        piece->setAnchorPoint(eng::Vec2(0, 0));
        piece->setPosition(m);
        // The line points are shifted once more, as the game always drew them.
        piece->setVertexesFan(p1, centre, p3, from / 3000, (from + a) / 3000,
                              eng::Vec2(p1.x - m.x, p1.y - m.y), eng::Vec2(centre.x - m.x, centre.y - m.y),
                              radius);
        getParent()->addChild(piece, kTrailZ);
    }
    if (!fanPoints.empty()) fanPoints.erase(fanPoints.begin());
}

// Fills the quad between two blade samples with triangles 0, 1, 2 and 1, 2, 3, which share the
// edge from old base to new tip. Both cover the same stretch of trail, the tip's step divided by
// 3000: from 1500, a step of 300 runs from 0.5 to 0.6.
void VavareraraRodida::makeTriangle() {
    if (trailPoints.size() < 3) return;
    const float a = std::hypot(trailPoints[2].x - trailPoints[0].x, trailPoints[2].y - trailPoints[0].y);
    const float from = trailLength;
    for (std::size_t first = 0; first < 2; ++first) {
        const eng::Vec2 q1 = trailPoints[first], q2 = trailPoints[first + 1], q3 = trailPoints[first + 2];
        const eng::Vec2 m = minOf(minOf(q1, q2), q3);
        const eng::Vec2 p1(q1.x - m.x, q1.y - m.y), p2(q2.x - m.x, q2.y - m.y), p3(q3.x - m.x, q3.y - m.y);
        const eng::Vec2 line1(trailPoints[0].x - m.x, trailPoints[0].y - m.y);
        const eng::Vec2 line2(trailPoints[1].x - m.x, trailPoints[1].y - m.y);
        trailLength += a;
        // Dropping the newest pair keeps the older one as the start, so small steps add up: two
        // moves of 2 in one direction measure 4.
        if (a < 3 || heronAreaTimesTen(p1, p2, p3) < 100) {
            trailPoints.resize(trailPoints.size() - 2);
            return;
        }
        if (ShadowTrackSprite* piece = ShadowTrackSprite::create()) {
            piece->setAnchorPoint(eng::Vec2(0, 0));
            piece->setPosition(m);
            piece->setVertexes(p1, p2, p3, from / 3000, (from + a) / 3000, line1, line2, false);
            if (getParent()) getParent()->addChild(piece, kTrailZ);
        }
    }
    // The newest pair stays, as the old edge of the next quad.
    trailPoints.erase(trailPoints.begin(), trailPoints.begin() + 2);
}
