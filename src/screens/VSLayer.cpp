/*
 * Plays the intro as a chain of timed stages, where the end of one action calls the next: the line
 * at 0.2 s, the backgrounds at 0.7 s, hero and boss at 1.0 s, the dot and letters at 1.2 s and the
 * end at 3.5 s. Where the sprite that carries the chain cannot be made, a plain delay on the layer
 * takes its place. One texture outlives the layer in a static, so that the next intro can show it.
 */
#include "screens/VSLayer.h"

#include "audio/SoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Color.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "gm/UI.h"
#include "screens/PreBattleScreen.h"

namespace {

constexpr const char* kOpacityStep = "opa";

// Returned by reference because initBackground both reads and replaces it; the counted reference
// keeps the texture alive after its intro has gone.
eng::RefPtr<eng::Texture2D>& lastBackground() {
    static eng::RefPtr<eng::Texture2D> texture;
    return texture;
}

// The shader "shader/normal.vsh" + fragment on the sprite; none when it cannot be built.
eng::GLProgramState* useShader(eng::Sprite* sprite, const char* fragment) {
    eng::GLProgram* program = eng::GLProgram::createWithFilenames("shader/normal.vsh", fragment);
    if (!sprite || !program) return nullptr;
    eng::GLProgramState* state = eng::GLProgramState::create(program);
    sprite->setGLProgramState(state);
    return state;
}

eng::Sprite* addSprite(eng::Node* parent, const std::string& picture, int z) {
    eng::Sprite* sprite = eng::Sprite::create(picture);
    if (sprite) parent->addChild(sprite, z);
    return sprite;
}

}  // namespace

VSLayer* VSLayer::create(eng::Texture2D* texture) {
    auto* intro = new VSLayer();
    if (intro->initWithTexture(texture)) {
        intro->autorelease();
        return intro;
    }
    delete intro;
    return nullptr;
}

// Null until the first intro has reached its background stage, and again after an intro that had
// no texture.
eng::Texture2D* VSLayer::getLastVSBackground() {
    return lastBackground().get();
}

bool VSLayer::initWithTexture(eng::Texture2D* texture) {
    if (!eng::Layer::init()) return false;
    setContentSize(eng::Size(kFrameWidth, kFrameHeight));
    bgTex_ = texture;
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    for (const char* picture : {"vs/line.png", "bamboo/bg_0.png", kFirstPreviousBackground, "vs/dot.png",
                                "vs/v.png", "vs/s.png", "vs/light.png", "ver20ui/ready/avatar_sl_boss.png"})
        cache->addImage(picture);
    // Stored because initPlayers must later load the same picture that is cached here.
    bossAvatarPath_ = prebattle::bossAvatarPicture();
    cache->addImage(bossAvatarPath_);

    const float deviceHeight = GM::UI::getDeviceHeight();
    if (eng::LayerColor* black =
            eng::LayerColor::create(eng::Color4B(0, 0, 0, 255), kFrameWidth, kFrameHeight)) {
        // Cancels a parent scale of deviceHeight / 1536: at a height of 1152 the parent shrinks by
        // 0.75 and the black grows by 1.333.
        black->setScale(deviceHeight > 0 ? kFrameHeight / deviceHeight : 1.0f);
        addChild(black);
    }
    ignoreTouch();
    lineAngle_ = kLineAngle;
    // The line and the background both hang on this one sequence, so a missing line picture cannot
    // hold up the later stages.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(0.2f), eng::CallFunc::create([this] { initLine(); }),
        eng::DelayTime::create(0.5f), eng::CallFunc::create([this] { initBackground(); })));
    return true;
}

void VSLayer::initLine() {
    SoundManager::sharedManager()->playVSSound();
    eng::Sprite* line = addSprite(this, "vs/line.png", 4);
    if (!line) return;
    line->setPosition(-1025, 1375);
    line->setRotation(lineAngle_);
    // The ease-in is cubic: halfway through the 0.3 s only an eighth of the path is done, with x
    // near -768.
    line->runAction(eng::EaseIn::create(eng::MoveTo::create(0.3f, eng::Vec2(1030, 705)), 3.0f));
}

void VSLayer::initBackground() {
    // The old texture must be turned into a sprite before bgTex_ replaces it below, or the
    // right-hand stage would be this intro's own.
    eng::RefPtr<eng::Texture2D>& last = lastBackground();
    if (!last) last = eng::TextureCache::getInstance()->addImage(kFirstPreviousBackground);

    eng::Sprite* current = bgTex_ ? eng::Sprite::createWithTexture(bgTex_.get()) : eng::Sprite::create();
    // The width is the slide distance: with a texture 2048 wide the two stages start at x = -2048
    // and 2048, and both end at 0.
    const float w = current ? current->getContentSize().width : 0.0f;
    if (current) {
        current->setAnchorPoint(eng::Vec2(0, 0));
        current->setPosition(-w, 0);
        addChild(current, 0);
    }
    previousBackground_ = last ? eng::Sprite::createWithTexture(last.get()) : eng::Sprite::create();
    if (previousBackground_) {
        previousBackground_->setAnchorPoint(eng::Vec2(0, 0));
        previousBackground_->setPosition(w, 0);
        addChild(previousBackground_, 0);
        useShader(previousBackground_, "shader/vs1.fsh");
    }
    // Kept for the next intro, whatever round banners come in between.
    last = bgTex_;

    fadeSprite_ = bgTex_ ? eng::Sprite::createWithTexture(bgTex_.get()) : eng::Sprite::create();
    if (fadeSprite_) {
        fadeSprite_->setAnchorPoint(eng::Vec2(0, 0));
        fadeSprite_->setPosition(0, 0);
        addChild(fadeSprite_, 0);
        if (eng::GLProgramState* state = useShader(fadeSprite_, "shader/vs2.fsh"))
            state->setUniformFloat("opacity", 1.0f);
    }

    auto slide = [] { return eng::EaseOut::create(eng::MoveTo::create(0.3f, eng::Vec2(0, 0)), 3.0f); };
    if (current) current->runAction(slide());
    auto next = eng::CallFunc::create([this] { initPlayers(); });
    if (previousBackground_)
        previousBackground_->runAction(eng::Sequence::create(slide(), next));
    else
        runAction(eng::Sequence::create(eng::DelayTime::create(0.3f), next));
}

// Takes off 0.02 every 0.02 s, so the flash goes from 1 to 0 in about 50 steps, or one second,
// while the later stages already play.
void VSLayer::fadeStep() {
    fadeOpacity_ = static_cast<float>(static_cast<double>(fadeOpacity_) - 0.02);
    // Clamped before the uniform is set, so that the last value the shader gets is exactly 0 and
    // not a small negative.
    if (!(fadeOpacity_ > 0)) {
        unschedule(kOpacityStep);
        fadeOpacity_ = 0;
    }
    if (eng::GLProgramState* state = fadeSprite_ ? fadeSprite_->getGLProgramState() : nullptr)
        state->setUniformFloat("opacity", fadeOpacity_);
}

void VSLayer::initPlayers() {
    schedule([this](float) { fadeStep(); }, 0.02f, kOpacityStep);

    // At a device height of 1152, k is 0.75: both figures scale by 0.975 and the boss's top edge
    // sits at 1420 - 192 = 1228. At 1536 the values are 1.3 and 1420.
    const double k = static_cast<double>(GM::UI::getDeviceHeight()) / 1536.0;
    const float avatarScale = static_cast<float>(k * 1.3);
    const float bossY = static_cast<float>(1420.0 - 768.0 * (1.0 - k));

    if (eng::Sprite* hero = addSprite(this, "ver20ui/ready/mainrole.png", 0)) {
        hero->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
        hero->setScale(avatarScale);
        // Starts just out of sight: for a picture 800 wide at scale 1.3, x is -520 and the right
        // edge lies at 0.
        hero->setPosition(-0.5f * hero->getContentSize().width * avatarScale, 770);
        hero->runAction(eng::MoveTo::create(0.2f, eng::Vec2(520, 770)));
    }
    auto next = eng::CallFunc::create([this] { initDot(); });
    eng::Sprite* boss = addSprite(this, bossAvatarPath_, 0);
    // The boss's slide carries the chain to initDot; without it the layer waits the same 0.2 s.
    if (!boss) {
        runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), next));
        return;
    }
    boss->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    boss->setScale(avatarScale);
    boss->setPosition(kFrameWidth + 0.5f * boss->getContentSize().width * avatarScale, bossY);
    boss->runAction(eng::Sequence::create(eng::MoveTo::create(0.2f, eng::Vec2(1600, bossY)), next));
}

void VSLayer::initDot() {
    if (eng::Sprite* dot = addSprite(this, "vs/dot.png", 5)) {
        dot->setAnchorPoint(eng::Vec2(0.56f, 0.38f));
        dot->setPosition(1138, 641);
        dot->setScale(0);
        dot->runAction(eng::EaseOut::create(eng::ScaleTo::create(0.3f, 1.0f), 3.0f));
    }
    if (eng::Sprite* v = addSprite(this, "vs/v.png", 6)) {
        v->setPosition(933, kFrameHeight + v->getContentSize().height * 0.5f);
        v->runAction(eng::EaseIn::create(eng::MoveTo::create(0.3f, eng::Vec2(933, 880)), 3.0f));
    }
    if (eng::Sprite* s = addSprite(this, "vs/s.png", 6)) {
        s->setPosition(1091, -s->getContentSize().height * 0.5f);
        s->runAction(eng::EaseIn::create(eng::MoveTo::create(0.3f, eng::Vec2(1091, 600)), 3.0f));
    }
    auto end = eng::CallFunc::create([this] { vsEnd(); });
    // The light carries the chain to the end: 0.1 + 0.2 + 2.0 s equals the 2.3 s of the fallback,
    // so vsEnd comes at the same time either way.
    eng::Sprite* light = addSprite(this, "vs/light.png", 7);
    if (!light) {
        runAction(eng::Sequence::create(eng::DelayTime::create(2.3f), end));
        return;
    }
    light->setPosition(1137, 630);
    light->setRotation(lineAngle_);
    light->setOpacity(0);
    light->runAction(eng::Sequence::create(eng::DelayTime::create(0.1f), eng::FadeIn::create(0.2f),
                                           eng::DelayTime::create(2.0f), end));
}

// The completion is read only here, so one set at any time before this stage still counts.
void VSLayer::vsEnd() {
    prebattle::finish(this, completeBlock_);
}
