/*
 * Draws one piece of a trail by giving a fragment shader three corners and a line as uniforms.
 * After create, one of the setVertexes calls picks the shader program, converts the points, fills
 * the uniforms and schedules the frame update. From then on update lowers the shared fade value,
 * passes it on as opacity, and takes the sprite out of the scene when it runs out.
 */
#include "fighter/ShadowTrackSprite.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"

namespace {
constexpr const char* kVertexShader = "shader/normal.vsh";
// Taken off per update, whatever the dt, so the length of the fade follows the frame rate.
constexpr float kFadeStep = 0.05f;

// Projects p on the segment and clamps to its ends. With a (0, 0) and b (10, 0), p (3, 4) gives t
// 0.3 and distance 4, while p (13, 4) gives t 1.3, clamped to 1, and distance 5. When a equals b,
// t stays 0, which avoids dividing by zero and measures to a.
float distanceToSegment(eng::Vec2 p, eng::Vec2 a, eng::Vec2 b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The triangle, the line it trails from, its farthest corner from that line and the trail's span.
void setTrailUniforms(eng::GLProgramState* state, const std::array<eng::Vec2, 3>& corners, eng::Vec2 l1,
                      eng::Vec2 l2, float trailFrom, float trailTo) {
    state->setUniformVec2("p1", corners[0]);
    state->setUniformVec2("p2", corners[1]);
    state->setUniformVec2("p3", corners[2]);
    state->setUniformVec2("linep1", l1);
    state->setUniformVec2("linep2", l2);
    state->setUniformFloat(
        "ms", std::max({distanceToSegment(corners[0], l1, l2), distanceToSegment(corners[1], l1, l2),
                        distanceToSegment(corners[2], l1, l2)}));
    state->setUniformFloat("opt1", trailFrom);
    state->setUniformFloat("opt2", trailTo);
}
}  // namespace

ShadowTrackSprite* ShadowTrackSprite::create() {
    auto* sprite = new ShadowTrackSprite();
    if (!sprite->initWithFile("daofb.png")) {
        sprite->release();
        return nullptr;
    }
    return eng::autoreleased(sprite);
}

ShadowTrackSprite::~ShadowTrackSprite() {
    // The sprite drops its own state before the sweep, since a state still held here would not
    // count as unused.
    setGLProgramState(nullptr);
    eng::GLProgramStateCache::getInstance()->removeUnusedGLProgramState();
}

eng::Vec2 ShadowTrackSprite::toShaderSpace(eng::Vec2 p) {
    // For example (250, 100) becomes (500, 800): y is flipped as well as scaled.
    return {p.x / 500 * 1000, (1 - p.y / 500) * 1000};
}

// The program is shared through the cache under its fragment file name, while a state is made on
// every call, so sprites do not overwrite each other's uniforms. A program that cannot be built
// leaves a null state, hence the callers' checks.
void ShadowTrackSprite::useShader(const char* fragmentFile) {
    eng::GLProgramCache* cache = eng::GLProgramCache::getInstance();
    eng::GLProgram* program = cache->getGLProgram(fragmentFile);
    if (!program) {
        program = eng::GLProgram::createWithFilenames(kVertexShader, fragmentFile);
        if (program) cache->addGLProgram(program, fragmentFile);
    }
    setGLProgramState(program ? eng::GLProgramState::create(program) : nullptr);
}

// Leaves fade as it is and sets no opacity; on a new sprite the first update writes 0.95.
void ShadowTrackSprite::setVertexes(eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float startX, float sx) {
    useShader("shader/trg.fsh");
    if (eng::GLProgramState* state = getGLProgramState()) {
        state->setUniformVec2("p1", toShaderSpace(p1));
        state->setUniformVec2("p2", toShaderSpace(p2));
        state->setUniformVec2("p3", toShaderSpace(p3));
        state->setUniformFloat("startx", startX);
        state->setUniformFloat("sx", sx);
    }
    scheduleUpdate();
}

void ShadowTrackSprite::setVertexes(eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float trailFrom, float trailTo,
                                    eng::Vec2 line1, eng::Vec2 line2, bool) {
    useShader("shader/trg.fsh");
    const eng::Vec2 a = toShaderSpace(p1), b = toShaderSpace(p2), c = toShaderSpace(p3);
    const eng::Vec2 l1 = toShaderSpace(line1), l2 = toShaderSpace(line2);
    if (eng::GLProgramState* state = getGLProgramState()) {
        setTrailUniforms(state, {a, b, c}, l1, l2, trailFrom, trailTo);
        state->setUniformFloat("opacity", 1);
    }
    // Starts the fade over, so a sprite that is already fading can be given a new shape.
    fade = 1;
    scheduleUpdate();
}

void ShadowTrackSprite::setVertexesFan(eng::Vec2 p1, eng::Vec2 p2, eng::Vec2 p3, float trailFrom,
                                       float trailTo, eng::Vec2 line1, eng::Vec2 line2, float radius) {
    useShader("shader/trg2.fsh");
    // Unlike toShaderSpace, y is neither flipped nor multiplied by 1000, and it is held at 0 or
    // above: (250, 100) becomes (500, 0.2).
    auto fanSpace = [](eng::Vec2 p) { return eng::Vec2(p.x / 500 * 1000, std::max(p.y / 500, 0.0f)); };
    const eng::Vec2 a = fanSpace(p1), b = fanSpace(p2), c = fanSpace(p3);
    const eng::Vec2 l1 = fanSpace(line1), l2 = fanSpace(line2);
    if (eng::GLProgramState* state = getGLProgramState()) {
        setTrailUniforms(state, {a, b, c}, l1, l2, trailFrom, trailTo);
        state->setUniformFloat("rraadd", radius);
        state->setUniformFloat("opacity", 1);
    }
    fade = 1;
    scheduleUpdate();
}

void ShadowTrackSprite::update(float) {
    fade -= kFadeStep;
    if (fade <= 0) {
        eng::RefPtr<ShadowTrackSprite> keep(this);  // alive until this step returns
        unscheduleUpdate();
        removeFromParent();
        return;
    }
    if (eng::GLProgramState* state = getGLProgramState()) state->setUniformFloat("opacity", fade);
}
