// What a fighter does when it enters the scene (its ground shadow and team marker), the
// sound of a hit it receives, the show-skill loop, and the positions and angle of a hit
// circle, through the fighter or the item that owns it.
#include "audio/SoundManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "fighter/VavareraraRodida.h"
#include "fighter/GameItemBase.h"
#include "fighter/GroundInfo.h"
#include "gm/GameManager.h"

namespace {
// Places a fighter's shadow and marker, picks its hit sounds, loops one skill for display and
// answers where a hit circle lies. onEnter adds the two sprites to the fighter's parent, not to
// the fighter, and keeps pointers to them. timeScale acts as the switch of the display loop:
// startShowSkill refuses a fighter already at speed, repeatShowSkill refuses a stopped one, and
// stopShowSkill sets it to 0. The BoneInfo position getters ask the owning role first, then the
// owning item, and give zero when neither can answer.
constexpr int kGroundDecorationZ = 11;
constexpr float kIndicatorScale = 0.7f;

const char* teamIndicatorPicture(const VavareraraRodida* fighter) {
    if (fighter->teamId == TeamIdPlayer)
        return fighter->isMainRole ? "indicator_self.png" : "indicator_fellow.png";
    return "indicator_enemy.png";
}
}  // namespace

void VavareraraRodida::onEnter() {
    eng::Node::onEnter();
    if (!hasShadow) return;
    eng::Node* parent = getParent();
    if (!parent) return;

    // Without ground info the ground is taken as 110 scaled units below the fighter: at y 300 and
    // scale 0.8 that is 300 - 88 = 212.
    const float y = curGroundInfo ? curGroundInfo->getGroundLine() : getPositionY() - 110 * scale;
    shadowBaseY = y;
    if (eng::Sprite* shadow = eng::Sprite::create("playerShadow.png")) {
        shadow->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        shadow->setPosition(getPositionX(), y);
        parent->addChild(shadow, kGroundDecorationZ);
        shadow->setVisible(true);
        setShadowPic(shadow);
    }
    if (eng::Sprite* indicator = eng::Sprite::create(teamIndicatorPicture(this))) {
        indicator->setScale(kIndicatorScale);
        indicator->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // An enemy's marker is still built and kept in positionIndicator, but it starts hidden.
        indicator->setVisible(teamId == TeamIdPlayer && !getShowMode());
        indicator->setPosition(getPositionX(), 0.35f * indicator->getContentSize().height);
        parent->addChild(indicator, kGroundDecorationZ);
        positionIndicator = indicator;
    }
}

void VavareraraRodida::playGetHitSound() {
    SoundManager* sound = SoundManager::sharedManager();
    // Cuts off the sound of the previous hit, so that quick hits do not pile up; getHitSoundId
    // must therefore be updated on each path below.
    sound->stopSound(getHitSoundId);
    // A hit on the weapon sounds the same whether blocked or not, and the striking bone's own
    // sounds are passed over.
    if (lastHitInfo.hitPart == GM::HitPartWeapon) {
        getHitSoundId = sound->playEventEffect("sound_0021");
        return;
    }
    std::string plain = "sound_0019";
    std::string blocked = "sound_0021";
    // The striking circle names the sounds of its strikes.
    if (const BoneInfo* bone = lastHitInfo.atkBone) {
        // Each name replaces its default on its own, so a bone may set one and leave the other
        // empty.
        if (!bone->hitSound.empty()) plain = bone->hitSound;
        if (!bone->hitSoundWhenDefended.empty()) blocked = bone->hitSoundWhenDefended;
    }
    getHitSoundId = sound->playEventEffect(lastHitInfo.isBlocked ? blocked : plain);
}

void VavareraraRodida::startShowSkill() {
    if (timeScale > 0.9f) return;
    eng::TrackEntry* entry = setAnimation(0, displaySkillName, false, 0, nullptr);
    runSkeletonAtOwnSpeed();
    // The chain goes on only if timeScale is back to at least 0.9 when the delay after the
    // animation ends, because repeatShowSkill checks it then.
    setTrackEndListener(entry, [this](int) {
        runAction(eng::Sequence::create(eng::DelayTime::create(1),
                                        eng::CallFunc::create([this] { repeatShowSkill(); })));
    });
}

void VavareraraRodida::repeatShowSkill() {
    if (timeScale < 0.9f) return;
    eng::TrackEntry* entry = setAnimation(0, displaySkillName, false, 0, nullptr);
    setTrackEndListener(entry, [this](int) {
        runAction(eng::Sequence::create(eng::DelayTime::create(1),
                                        eng::CallFunc::create([this] { repeatShowSkill(); })));
    });
}

void VavareraraRodida::stopShowSkill() {
    // Drops a repeat still waiting out its one second delay; left in place, it could fire into a
    // loop started again within that second.
    stopAllActions();
    setAnimation(0, displaySkillName, false, displayPoseTime, nullptr);
    timeScale = 0;
    if (SkeletonPlayer) SkeletonPlayer->setTimeScale(0);
}

void VavareraraRodida::setGroundYAccordingToFoot() {
    // With y 300, a foot offset of 90 and a depth shift of 10, the ground lies at 200.
    groundY = getPositionY() - footOffsetY - GM::GameManager::sharedManager()->getDeltaYFromDeltaZ(posZ);
}

eng::Vec2 BoneInfo::getWorldPosition() const {
    // A role answers alone, even when an item is set too, and it is handed the bone without a null
    // check here.
    if (ownerRole) return ownerRole->getPosOfBone(bone);
    if (ownerItem && bone) {
        const float s = ownerItem->getScale();
        // The bone's offset is scaled before the item's position is added: item x 200, bone x 30
        // and scale 0.5 give 215.
        return {ownerItem->getPositionX() + bone->getWorldX() * s,
                ownerItem->getPositionY() + bone->getWorldY() * s};
    }
    return {0, 0};
}

// Works like getWorldPosition for an item, but leaves out the item's own position.
eng::Vec2 BoneInfo::getLocalPosition() const {
    if (ownerRole) return ownerRole->getLocalPosOfBone(bone);
    if (ownerItem && bone) {
        const float s = ownerItem->getScale();
        return {bone->getWorldX() * s, bone->getWorldY() * s};
    }
    return {0, 0};
}

float BoneInfo::getWorldRotation() const {
    if (!bone) return 0;
    // The bone's own rotation is counted twice, as the game always has; held and stuck
    // items take their angles from this.
    float rotation = bone->getRotation();
    for (const eng::Bone* b = bone; b; b = b->getParent()) {
        if (b->getRotation() != 0) rotation += b->getRotation();
    }
    // Only a role facing right flips the sign; an item without a role keeps it. A bone at 10 under
    // a parent at 20 sums to 10 + 10 + 20 = 40, or -40 facing right.
    if (ownerRole && ownerRole->getdirection() == DirectionTypeRight) rotation = -rotation;
    return rotation;
}
