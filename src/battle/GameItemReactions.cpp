// Kind-specific behaviour of game items: the reactions that replace an ordinary smash or
// kick, the decorations of placed stage items, what a flying item does after it struck,
// the sounds by kind, content pieces of steamers and tables, and flashing.
#include <cmath>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "battle/GameItem.h"
#include "battle/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/services/Random.h"
#include "gm/GameTypes.h"

namespace {

// From 0 up to but not including 1, in steps of a millionth.
float unit() {
    return static_cast<float>(eng::random() % 1000000) / 1000000.0f;
}

// Masking the top bit keeps the result from being negative, so the remainders taken from it are
// not negative either.
int uniformInt() {
    return static_cast<int>(eng::random() & 0x7fffffff);
}

// A piece thrown out on an eased Bezier path to the given end.
eng::ActionInterval* pieceFlight(eng::Vec2 start, eng::Vec2 end) {
    // Both control points are the same one, halfway along and 50 to 130 above the start, which
    // makes a single arc. The flight takes 0.5 to 0.8 seconds.
    const eng::Vec2 control((start.x + end.x) / 2, start.y + 50 + 80 * unit());
    eng::BezierConfig path{control, control, end};
    return eng::EaseOut::create(eng::BezierTo::create(0.5f + 0.3f * unit(), path), 1.1f);
}

}  // namespace

// True means the kind has dealt with the blow itself and the caller must stop; false lets the
// ordinary kick or smash go on. Flying is set only for a smash, so the cases use it to tell the
// two apart, and v can be changed for the caller.
bool GameItem::needSpecifyProcess(int side, eng::Vec2& v) {
    const int kind = getItemType();
    switch (kind) {
        case 14:
            // The smoke goes first, then the item flies or breaks like any other.
            if (!decorations.empty()) {
                decorations.at(0)->removeFromParent();
                decorations.clear();
            }
            return false;
        case 40: {
            // A smash is shrugged off and Flying taken back; a kick returns false and sends the
            // item off as usual.
            const bool was = Flying;
            Flying = false;
            return was;
        }
        case 41:
        case 64:
            // Neither blow moves or breaks these kinds; clearing Flying takes back what
            // receiveSmash has set.
            Flying = false;
            return true;
        case 43:
            // The kind has become 44 by the time the caller goes on, so its later checks and
            // sounds use the new kind.
            openBox();
            return false;
        case 50:
            dropPoleTop();
            return true;
        case 54:
            // Only a kick makes the rope sway; a smash is just taken back.
            if (Flying)
                Flying = false;
            else
                swayRope(side);
            return true;
        case 56:
        case 57:
        case 58:
            fellBamboo(side);
            return true;
        case 59:
        case 60:
        case 61:
        case 105:
        case 106:
        case 107:
        case 108:
            if (Flying) {
                Flying = false;
                return true;
            }
            // With the ground line at -100 the item drops past the floor the others land on, and
            // it leaves at twice the speed.
            BaseLine = -100;
            v.x *= 2;
            return false;
        case 62:
            if (Flying) {
                Flying = false;
                return true;
            }
            v.y = 0;
            v.x *= 2;
            // Stored at once because flyDartLevel reads the sign of velocity.x; returning false
            // then makes forceSpeed store the same v again.
            velocity = v;
            flyDartLevel();
            return false;
        case 63:
            swingGong();
            return true;
        default:
            return false;
    }
}

// Swaps in the empty picture and throws out five pieces. They hang under the item's parent and not
// under the item, so they do not move with it when it is kicked away.
void GameItem::openBox() {
    if (picture) picture->setTexture("items/ver20bmboxempty.png");
    setItemType(44);
    eng::Node* parent = getParent();
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::create("items/ver20bmbox_2.png", 29);
    if (!batch || !parent) return;
    parent->addChild(batch, getLocalZOrder());
    const eng::Vec2 at = getPosition();
    for (int i = 0; i < 5; ++i) {
        // The batch draws its children with one texture, so the pieces are made from the batch's
        // own.
        eng::Sprite* piece = eng::Sprite::createWithTexture(batch->getTexture());
        if (!piece) continue;
        // The start lies between 49 left and 50 right of the middle, a little above it.
        const eng::Vec2 start = at + eng::Vec2(static_cast<float>(50 - uniformInt() % 100), height * 0.3f);
        piece->setPosition(start);
        piece->setRotation(static_cast<float>(uniformInt() % 361));
        batch->addChild(piece);
        // Up to 150 to either side and within 25 of the ground line, so the pieces do not land in
        // a row.
        const eng::Vec2 end(start.x + (unit() - 0.5f) * 300, BaseLine + (0.5f - unit()) * 50);
        piece->runAction(eng::Sequence::create(pieceFlight(start, end), eng::FadeOut::create(0.5f * unit()),
                                               eng::RemoveSelf::create()));
    }
}

// Relies on the order in which checkSpecifyAniamtion fills decorations: the pole top is first, the
// ropes and lanterns follow.
void GameItem::dropPoleTop() {
    unregisterFromBattle();
    if (decorations.empty()) return;
    // The extra reference keeps the top alive once the list has let go of it.
    eng::RefPtr<eng::Node> top(decorations.at(0));
    decorations.erase(0);
    // The callback runs about 0.9 seconds later, when decorations has long been emptied, so it
    // carries its own copy of the list.
    const eng::Vector<eng::Node*> rest = decorations;
    decorations.clear();
    top->runAction(eng::Sequence::create(
        eng::RotateTo::create(0.1f, 5), eng::RotateTo::create(0.2f, -10), eng::RotateTo::create(0.1f, 5),
        eng::CallFunc::create([] { SoundManager::sharedManager()->play(std::string("pole.wav")); }),
        eng::RotateTo::create(0.5f, 110), eng::CallFunc::create([rest] {
            for (eng::Node* node : rest)
                node->runAction(eng::Sequence::create(eng::FadeOut::create(0.3f), eng::RemoveSelf::create()));
        })));
}

void GameItem::swayRope(int side) {
    if (!picture) return;
    // Hanging the picture by the middle of its top edge makes it turn about that point; the
    // position is moved to match, so it does not jump.
    picture->setAnchorPoint(eng::Vec2(0.5f, 1));
    picture->setPosition(eng::Vec2(width * 0.5f, height));
    picture->stopAllActions();
    picture->setRotation(0);
    const float s = static_cast<float>(side);
    std::vector<eng::FiniteTimeAction*> steps{eng::RotateTo::create(0.3f, -5 * s)};
    // Each swing goes the other way and is one degree smaller: for side 1 the angles run -5, 9,
    // -8, 7 and so on down to 0.
    for (float a : {9.f, -8.f, 7.f, -6.f, 5.f, -4.f, 3.f, -2.f, 1.f, 0.f})
        steps.push_back(eng::RotateTo::create(0.5f, a * s));
    // After 0.3 + 10 * 0.5 = 5.3 seconds the rope can be kicked again; until then forceSpeed turns
    // kicks away because Trigger is set.
    steps.push_back(eng::CallFunc::create([this] { Trigger = nullptr; }));
    picture->runAction(eng::Sequence::createWithVector(steps));
}

void GameItem::fellBamboo(int side) {
    SoundManager::sharedManager()->play(std::string("falldown.wav"));
    // Done before the picture is checked, so the bamboo leaves play even when there is nothing to
    // animate.
    unregisterFromBattle();
    if (!picture) return;
    picture->setAnchorPoint(eng::Vec2(0, 0));
    picture->setPosition(eng::Vec2(0, 0));
    // Index into the angle tables, 0 to 2; the method must be called for kinds 56 to 58 only.
    const int k = getItemType() - 56;
    static const float kRightAngles[] = {-96, -92, -89};
    static const float kLeftAngles[] = {82, 88, 90};
    const bool right = side >= 1;
    const float angle = right ? kRightAngles[k] : kLeftAngles[k];
    const eng::Vec2 move = right ? eng::Vec2(1000, 0) : eng::Vec2(-1000, 64);
    std::vector<eng::FiniteTimeAction*> turns{eng::EaseIn::create(eng::RotateTo::create(0.8f, angle), 3)};
    // Five shrinking rebounds after the fall: from -96 it lifts to -91 and drops back, then to
    // -92, and so on. Each half takes 0.3 down to 0.14 seconds, so with the 0.8 second fall the
    // whole takes 3 seconds.
    for (int n = 5; n >= 1; --n) {
        const float t = 0.3f - 0.04f * static_cast<float>(5 - n);
        const float bounce = right ? angle + static_cast<float>(n) : angle - static_cast<float>(n);
        turns.push_back(eng::EaseOut::create(eng::RotateTo::create(t, bounce), 3));
        turns.push_back(eng::EaseIn::create(eng::RotateTo::create(t, angle), 3));
    }
    picture->runAction(
        eng::Spawn::create(eng::MoveBy::create(0.8f, move), eng::Sequence::createWithVector(turns)));
}

// Needs velocity to be set already, since its sign picks the rotation; the two angles are 180
// degrees apart, so the dart points the way it flies.
void GameItem::flyDartLevel() {
    BaseLine = GM::RolesPosY + 50;
    ignoreGravity = true;
    const float turn = velocity.x > 0 ? -118.0f : 62.0f;
    runAction(eng::RotateTo::create(0.3f, turn));
    // Moves by the difference to the new ground line: with RolesPosY 225 that line is 275, and a
    // dart at 135 rises 140 in 0.3 seconds.
    runAction(eng::MoveBy::create(0.3f, eng::Vec2(0, BaseLine - getPositionY())));
    playSoundEffect(62);
}

// Serves kicks and smashes alike, so the closing callback clears both Trigger and Flying; until
// then either of them keeps further blows away.
void GameItem::swingGong() {
    if (picture) {
        picture->setAnchorPoint(eng::Vec2(0.5f, 1));
        picture->setPosition(eng::Vec2(width * 0.5f, height));
        picture->stopAllActions();
        picture->setRotation(0);
    }
    std::vector<eng::FiniteTimeAction*> swing{eng::RotateTo::create(0.5f, 5)};
    float a = 10, s = -1;
    // After the first swing to 5 the angles run -9.8, 9.6, -9.4 down to 0.2. That is 49 swings of
    // half a second, so the gong is busy for about 25 seconds in all.
    while (std::fabs(a) > 0.3f) {
        a -= 0.2f;
        swing.push_back(eng::RotateTo::create(0.5f, s * a));
        s = -s;
    }
    swing.push_back(eng::CallFunc::create([this] {
        Trigger = nullptr;
        Flying = false;
    }));
    SoundManager::sharedManager()->play(std::vector<std::string>{"gong1.mp3", "gong2.mp3"});
    if (picture) picture->runAction(eng::Sequence::createWithVector(swing));
}

void GameItem::checkSpecifyAniamtion() {
    switch (getItemType()) {
        case 14:
            if (eng::ParticleSystemQuad* smoke = eng::ParticleSystemQuad::create("desert/smoke.plist")) {
                smoke->setPosition(eng::Vec2(63, 75));
                smoke->setPositionType(eng::ParticleSystem::PositionType::RELATIVE);
                addChild(smoke);
                decorations.pushBack(smoke);
            }
            break;
        case 50: {
            eng::Sprite* top = eng::Sprite::create("items/smpole2.png");
            eng::Sprite* rope = eng::Sprite::create("items/smline.png");
            eng::Sprite* lantern = eng::Sprite::create("items/smlantern.png");
            eng::Sprite* rope2 = eng::Sprite::create("items/smline.png");
            eng::Sprite* lantern2 = eng::Sprite::create("items/smlantern.png");
            // All five pictures or none: a missing one leaves the pole without decorations, and
            // dropPoleTop then has nothing to drop.
            if (!top || !rope || !lantern || !rope2 || !lantern2) break;
            top->setAnchorPoint(eng::Vec2(1, 0));
            top->setPosition(eng::Vec2(37, 244));
            addChild(top);
            rope->setAnchorPoint(eng::Vec2(0, 1));
            rope->setPosition(eng::Vec2(26, 722));
            // Each piece hangs on the one before it, top, rope, lantern, rope, lantern, so turning
            // the top carries the whole chain.
            top->addChild(rope);
            lantern->setAnchorPoint(eng::Vec2(0, 1));
            lantern->setPosition(eng::Vec2(0, 40));
            rope->addChild(lantern);
            rope2->setAnchorPoint(eng::Vec2(0, 1));
            rope2->setPosition(eng::Vec2(120, 46));
            lantern->addChild(rope2, -1);
            lantern2->setAnchorPoint(eng::Vec2(0, 1));
            lantern2->setPosition(eng::Vec2(0, 40));
            rope2->addChild(lantern2);
            // The top has to stay first, because dropPoleTop turns the first entry and fades the
            // others.
            for (eng::Node* node :
                 {static_cast<eng::Node*>(top), static_cast<eng::Node*>(rope), static_cast<eng::Node*>(rope2),
                  static_cast<eng::Node*>(lantern), static_cast<eng::Node*>(lantern2)})
                decorations.pushBack(node);
            break;
        }
        case 78: {
            if (!picture) break;
            eng::Animation* frames = eng::Animation::create();
            // Five frames of 0.1 seconds make a loop of half a second, repeated so often that it
            // practically does not end.
            for (int n = 1; n <= 5; ++n)
                frames->addSpriteFrameWithFile("items/pgflag/" + std::to_string(n) + ".png");
            frames->setDelayPerUnit(0.1f);
            if (!frames->getFrames().empty())
                picture->runAction(eng::Repeat::create(eng::Animate::create(frames), 2147483647u));
            break;
        }
        case 87:
            if (eng::ParticleSystemQuad* fire = eng::ParticleSystemQuad::create("desert/fire.plist")) {
                // The fire is a sibling of the item and not a child, hence the item's position is
                // added and the fire stays there if the item moves.
                fire->setPosition(getPosition() + eng::Vec2(-17, 10));
                fire->setPositionType(eng::ParticleSystem::PositionType::RELATIVE);
                if (getParent()) getParent()->addChild(fire, getLocalZOrder() + 1);
            }
            break;
        default:
            break;
    }
}

// What the flying item does once it has struck and does not stick: bamboo shakes and stays, kinds
// with a burst leave the battle, and kind 42 bounces. Other kinds only make their hit sound.
void GameItem::runAnim() {
    eng::RefPtr<GameItem> keep(this);
    if (!hitSound.empty()) SoundManager::sharedManager()->playEventEffectWithFileName(hitSound);
    if (isBamboo()) {
        shakeSkeleton();
        if (battleScene) battleScene->GameItemReceivedAction(this);
        return;
    }
    // Read before unregisterFromBattle, so the burst finds its place even if that call detaches
    // the item.
    eng::Node* parent = getParent();
    if (eng::Node* burst = SceneObject::createObject(this, getItemType())) {
        unregisterFromBattle();
        if (parent) parent->addChild(burst, 115);
        playSoundEffect(getItemType());
    } else if (getItemType() == 42) {
        ignoreGravity = false;
        // Thrown back at a tenth of its speed, 800 becoming -80, with gravity on again so that it
        // drops.
        velocity.x *= -0.1f;
        beginDisappear();
    }
}

void GameItem::playSoundEffect(SceneObjectType kind) {
    SoundManager* sound = SoundManager::sharedManager();
    auto pair = [sound](const char* a, const char* b) { sound->play(std::vector<std::string>{a, b}); };
    // The group checks come first, so a kind that belongs to a group does not reach the switch.
    // Kinds found in neither are silent.
    if (SceneObject::isWoodTableChair(kind)) return sound->playTableChairSound();
    if (SceneObject::isJarOrBowl(kind)) return sound->playVaseSound();
    if (SceneObject::isWoodBoxBarrel(kind)) return sound->play(UISoundBlast);
    if (SceneObject::isWoodBole(kind)) return sound->play(std::string("bole.wav"));
    switch (kind) {
        case 19:
        case 35:
            return pair("grass1.wav", "grass2.wav");
        case 21:
        case 22:
            return pair("iron1.mp3", "iron2.wav");
        case 23:
        case 24:
            return sound->play(std::string("wineBottleHit.wav"));
        case 26:
            return sound->play(std::string("vase3.wav"));
        case 31:
        case 43:
        case 44:
        case 45:
        case 47:
        case 52:
        case 53:
            return pair("hitsound1.wav", "hitsound2.wav");
        case 37:
            return pair("lantern1.mp3", "lantern2.mp3");
        case 39:
            return sound->play(std::string("iron2.wav"));
        case 40:
            return sound->play(std::string("hitweapon.mp3"));
        case 51:
            return pair("ball1.wav", "ball2.wav");
        case 59:
        case 60:
        case 61:
            return sound->play(std::string("stone.mp3"));
        case 62:
            return sound->play(std::string("dart.mp3"));
        default:
            return;
    }
}

// Fills only kinds 12 and 6. The pieces go under the given parent at positions based on the item's
// own, so both have to share one coordinate system; they are kept in containerPieces for
// dropContainerItem.
void GameItem::addContainerItems(SceneObjectType contentKind, eng::Node* parent) {
    const int kind = getItemType();
    if ((kind != 12 && kind != 6) || !parent) return;
    const std::string file = SceneObject::textureName(contentKind);
    const int count = kind == 12 ? 14 : 30;
    const eng::Vec2 lift = kind == 12 ? eng::Vec2(0, 57) : eng::Vec2(0, 48);
    const float spread = kind == 12 ? 75 : 160;
    for (int i = 0; i < count; ++i) {
        eng::Sprite* piece = file.empty() ? nullptr : eng::Sprite::create(file);
        if (!piece) return;
        const float r1 = unit(), r2 = unit();
        // Scattered evenly up to 75 or 160 to either side of the middle and 15 above or below the
        // lifted height.
        piece->setPosition(getPosition() + lift + eng::Vec2(spread - 2 * spread * r1, 15 - 30 * r2));
        piece->setRotation(static_cast<float>(uniformInt() % 361));
        parent->addChild(piece, getLocalZOrder());
        containerPieces.pushBack(piece);
    }
}

void GameItem::dropContainerItem() {
    for (eng::Node* piece : containerPieces) {
        const eng::Vec2 start = piece->getPosition();
        // Up to half a turn either way in 0.5 to 1 second, repeated until the piece removes
        // itself.
        const float spinAngle = (0.5f - unit()) * 360;
        const float spinTime = 0.5f + 0.5f * unit();
        piece->runAction(eng::RepeatForever::create(eng::RotateBy::create(spinTime, spinAngle)));
        const eng::Vec2 end(start.x + (unit() - 0.5f) * 300, 120 + (0.5f - unit()) * 50);
        // The distance a disc of the piece's width rolls in 3 seconds at this spin, so it does not
        // seem to slide: width 40 turning 90 degrees in 0.5 seconds covers about 31.4 each time,
        // 188.5 in all.
        const float roll = spinAngle * (piece->getContentSize().width * 3.14159265f / 360) / spinTime * 3;
        piece->runAction(eng::Sequence::create(eng::DelayTime::create(0.01f), pieceFlight(start, end),
                                               eng::MoveBy::create(3, eng::Vec2(roll, 0)),
                                               eng::RemoveSelf::create()));
    }
}

void GameItem::setHighLighted(bool on) {
    // Flashing is stopped first, otherwise the next update would overwrite the steady highlight.
    flashing = false;
    setupShader(false, eng::Vec3(0, 0, on ? 0.1f : 0));
}

void GameItem::showFlashEffect(float period) {
    flashing = true;
    // The period is the time for one way, so a full pulse takes twice as long: 0.5 gives a step of
    // 0.2 a second. Zero or less gives no pulse and avoids the division.
    flashStep = period > 0 ? 0.1f / period : 0;
    flashLevel = 0;
}
