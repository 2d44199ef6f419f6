// Where and how hard a hit landed: a blood splash or a hit flash at the hit point and the
// damage number over the fighter that was hurt. Each node removes itself at its end.
#include <cstdio>
#include <string>

#include "battle/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"

namespace {

// Adds short-lived nodes to baseLayer that play one sequence and then remove themselves, so no
// member has to track them. Without that layer, or when a picture cannot be created, the methods
// return and nothing is shown. animatedSprite supplies the frame animations for both the splash
// and the blocked or head-hit flashes; the damage number is a plain label. The z orders keep blood
// beneath the flash and the number above both.
constexpr float FrameTime = 0.03f;
constexpr int BloodZOrder = 3;
constexpr int FlashZOrder = 119;
constexpr int DamageZOrder = 120;

// A sprite on the animation's first frame and the animation that plays it once; none when
// the sheet gives no frames.
eng::Sprite* animatedSprite(const std::string& sheet, const std::string& prefix, eng::Animate** animate) {
    eng::Vector<eng::SpriteFrame*> frames =
        GM::GameManager::sharedManager()->addAndGetSpriteFrameVecForAnim(sheet, prefix, ".png");
    // Leaves the animate pointer untouched, so callers must test the returned sprite before they
    // use the animation.
    if (frames.empty()) return nullptr;
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frames.at(0));
    if (!sprite) return nullptr;
    *animate = eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, FrameTime));
    return sprite;
}

}  // namespace

void GameScene::showBloodSplash(eng::Vec2 pos, bool flipped) {
    if (!baseLayer) return;
    // One of three splashes at random: 0 gives bloodEffect, 1 gives bloodEffect2 and 2 gives
    // bloodEffect3.
    const int k = static_cast<int>(eng::random() % 3);
    const std::string name = k == 0 ? "bloodEffect" : "bloodEffect" + std::to_string(k + 1);
    eng::Animate* animate = nullptr;
    eng::Sprite* splash =
        animatedSprite("battle/" + name + ".plist", "battle/" + name + "/" + name + "_", &animate);
    if (!splash) return;
    splash->setPosition(pos);
    // The pictures spray to the left; a right-facing attacker's splash goes the other way.
    if (!flipped) splash->setScaleX(-1);
    baseLayer->addChild(splash, BloodZOrder);
    splash->runAction(eng::Sequence::create(animate, eng::RemoveSelf::create()));
}

// Chooses a picture and how long it stays by the kind of hit, then turns it along the attack. Each
// branch sets flash and body together, so testing flash covers both.
void GameScene::showNormalHitEffect(const HitInfoStruct& hit, eng::Vec2 pos, bool flipped) {
    if (!baseLayer) return;
    eng::Sprite* flash = nullptr;
    eng::FiniteTimeAction* body = nullptr;
    float scale = 1;
    // Has to be tested first, since a blocked arm hit would also match the next branch. There a
    // block wins over a head hit when both flags are set.
    if (hit.isBlocked && hit.hitPart == GM::HitPartArm) {
        flash = eng::Sprite::create("hitEffect/hit_effect_defended3.png");
        body = eng::DelayTime::create(0.1f);
    } else if (hit.isBlocked || hit.isHeadHit) {
        const std::string name = hit.isBlocked ? "hitEffect_defended" : "hitEffect_critical";
        eng::Animate* animate = nullptr;
        flash = animatedSprite("frameAnim/" + name + ".plist", "frameAnim/" + name + "_", &animate);
        body = animate;
        scale = hit.isBlocked ? 2.0f : 1.0f;
    } else {
        char file[64];
        std::snprintf(file, sizeof file, "hitEffect/hit_effect_%d.png", eng::randomInt(1, 3));
        flash = eng::Sprite::create(file);
        body = eng::DelayTime::create(0.1f);
        scale = 1.25f;
    }
    if (!flash) return;
    flash->setPosition(pos);
    flash->setScale(scale);
    // Mirroring the picture also reverses its tilt, so the angle changes sign: 30 becomes -30.
    if (flipped) {
        flash->setFlippedX(true);
        flash->setRotation(-hit.atkAngle);
    } else {
        flash->setRotation(hit.atkAngle);
    }
    baseLayer->addChild(flash, FlashZOrder);
    flash->runAction(eng::Sequence::create(body, eng::FadeOut::create(0.05f), eng::RemoveSelf::create()));
}

// Reads the damage from the fighter's last hit, which must be recorded before this is called.
void GameScene::showDamageLabel(VavareraraRodida* hurt) {
    if (!baseLayer || !hurt) return;
    char text[64];
    // Damage is shown at ten times its inner value and rounded to a whole number: 2.34 appears as
    // -23.
    std::snprintf(text, sizeof text, "-%.0f", static_cast<double>(hurt->lastHitInfo.damage * 10));
    eng::Label* label = eng::Label::createWithBMFont("font/hpfont.fnt", text);
    if (!label) return;
    label->setPosition(hurt->getPositionX(), hurt->getPositionY() + 2 * hurt->footOffsetY);
    baseLayer->addChild(label, DamageZOrder);
    // The number rises 100 in 0.6 s. It stays solid for 0.2 s and fades over the other 0.4, so
    // both parts end together.
    label->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveBy::create(0.6f, eng::Vec2(0, 100)),
                           eng::Sequence::create(eng::DelayTime::create(0.2f), eng::FadeOut::create(0.4f))),
        eng::RemoveSelf::create()));
}
