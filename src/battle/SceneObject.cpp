/*
 * Maps item names to kind numbers, sorts the kinds into groups and breaks an item into flying
 * fragments. createObject fades out the item's node and has createFragments build a burst of
 * sprites and a particle puff at its centre, each sprite running an explodeAction of its own. A
 * fragment's tag packs kind and index, which endingAnimation unpacks to look up the resting angles
 * in the item data; fixedEndRotation does the like for a whole node from the kind's first entry.
 */
#include "battle/SceneObject.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "battle/GameItem.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"

namespace {

// The position of a name is its kind number, so the order is fixed: the group lists and range
// tests below, the puff colours and the fragment tags all go by it.
constexpr std::array<const char*, SceneObject::kindCount> kNames = {
    "ver20bmbarrel", "ver20bmjar",    "ver20bmchair",    "pgwinejar",    "pgbowl",       "jdtable1",
    "jdtable2",      "jdjar",         "jdbottle1",       "jdbottle2",    "jdbottle3",    "jdvat",
    "jdsteamer1",    "jdsteamer2",    "smjar",           "smskull",      "smbole1",      "smbole2",
    "smbole3",       "pkgrass",       "pkbole",          "pkweapon1",    "pkweapon2",    "pkbrick1",
    "pkbrick2",      "hgdummy",       "hgtile",          "thstool1",     "thstool2",     "thbowl",
    "thtable",       "thteapot",      "whjar",           "whbox1",       "whbox2",       "whmow",
    "dbrgbranch",    "arnlantern",    "arnarrow",        "arnhelmet",    "arnsword1",    "arnsword2",
    "weapon",        "ver20bmbox",    "ver20bmboxempty", "pgpeach",      "jdbaozi",      "jdradish",
    "jdpeach",       "jdlongan",      "smpole1",         "hgball",       "whpeach",      "whsandbag",
    "whrope",        "whtable",       "whbamboo1",       "whbamboo2",    "whbamboo3",    "dbrgstone1",
    "dbrgstone2",    "dbrgstone3",    "arndart",         "arngong",      "arnspear",     "ver20bmshoot1",
    "ver20bmshoot2", "ver20bmshoot3", "ver20bmshoot4",   "ver20bmbench", "ver20bmtable", "pggrass1",
    "pggrass2",      "pggrass3",      "pgchessboard",    "pgblock",      "pgstone",      "pgflagpole",
    "pgflag",        "jdshade1",      "jdshade2",        "jdshade3",     "jdshade4",     "jdshade5",
    "jdshade6",      "jdshade7",      "jdshade8",        "smfirewood",   "pkgrass1",     "pkgrass2",
    "pkgrass3",      "pkgrass4",      "pkgrass5",        "pkgrass6",     "pkgrass7",     "pkstone2",
    "pkstone3",      "pkstone5",      "hgtable",         "arnholder",    "arnflag1",     "arnflag2",
    "arnflag3",      "arnflag4",      "arnbar",          "dbrgplank1",   "dbrgplank2",   "dbrgplank3",
    "dbrgplank4",
};

template <std::size_t N>
bool oneOf(SceneObjectType kind, const int (&kinds)[N]) {
    for (int k : kinds)
        if (k == kind) return true;
    return false;
}

// A call-back that gets the node it runs on.
class TargetCall : public eng::ActionInstant {
  public:
    // explodeAction builds its sequence before it knows the fragment, so the function gets the
    // node as an argument when it runs.
    static TargetCall* create(std::function<void(eng::Node*)> fn) {
        auto* call = new TargetCall();
        call->fn_ = std::move(fn);
        call->autorelease();
        return call;
    }
    TargetCall* clone() const override { return create(fn_); }

  protected:
    void execute() override {
        if (getTarget() && fn_) fn_(getTarget());
    }

  private:
    std::function<void(eng::Node*)> fn_;
};

float unit() {
    return static_cast<float>(eng::random() % 1000000) / 1000000.0f;
}

eng::Color4F rgb(int r, int g, int b) {
    return eng::Color4F(static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255,
                        1);
}

// The puff's colours by kind; false keeps the particle file's own.
bool puffColours(SceneObjectType kind, eng::Color4F& start, eng::Color4F& end) {
    // The tests run in order, so the last branch is left with 25, 26 and everything from 36 up;
    // kind 20, for instance, fails the second range test and gets the pair for 19 to 24.
    if (kind < 3) return false;
    if (kind <= 4) {
        start = rgb(73, 11, 38), end = rgb(128, 23, 67);
    } else if (kind <= 18 || (kind >= 27 && kind <= 35)) {
        start = rgb(105, 61, 10), end = rgb(153, 93, 23);
    } else if (kind <= 24) {
        start = rgb(110, 108, 211), end = rgb(34, 32, 78);
    } else {
        start = rgb(185, 135, 132), end = rgb(179, 97, 102);
    }
    return true;
}

// Whole degrees brought into range: angles above 180 drop by whole turns.
int normalisedDegrees(float rotation) {
    const int e = static_cast<int>(rotation);
    const int low = e < 180 ? e : 180;
    // Adding 359 before the division rounds the turns up: 181 gives 360 / 360, one turn, and
    // becomes -179; 450 gives 629 / 360, again one turn, and becomes 90. At 180 or below the
    // quotient is under 1 and the angle stays.
    return e - 360 * static_cast<int>(std::floor((e - low + 359) / 360.0));
}

// The smallest difference (angle - rotation) over the list; `skipZero` ignores zero
// differences; `none` when there is none.
float smallestTurn(const Json::Value& angles, int rotation, bool skipZero, float none) {
    float best = none;
    bool found = false;
    for (const Json::Value& a : angles) {
        if (!a.isNumeric()) continue;
        const float d = static_cast<float>(a.asInt() - rotation);
        if (skipZero && d == 0) continue;
        // The sign is kept and the first of two equal distances wins: from 100 the angles 0, 90
        // and 180 give -100, -10 and 80, and -10 is returned.
        if (!found || std::fabs(d) < std::fabs(best)) best = d, found = true;
    }
    return best;
}

}  // namespace

SceneObjectType SceneObject::typeForItemName(const std::string& name) {
    for (int i = 0; i < kindCount; ++i)
        if (name == kNames[static_cast<std::size_t>(i)]) return i;
    return -1;
}

std::string SceneObject::nameOfType(SceneObjectType kind) {
    if (kind < 0 || kind >= kindCount) return {};
    return kNames[static_cast<std::size_t>(kind)];
}

std::string SceneObject::textureName(SceneObjectType kind) {
    const std::string name = nameOfType(kind);
    if (name.empty()) return {};
    if (canExploded(kind)) {
        // Asking for the name also loads the fragment pictures, numbered from 1, one for each
        // entry of the item data; createFragments counts by the directory size instead, so the two
        // have to agree.
        const Json::Value entries = getItemData(kind);
        for (Json::ArrayIndex n = 1; n <= entries.size(); ++n)
            eng::TextureCache::getInstance()->addImage("items/" + name + "/" + std::to_string(n) + ".png");
    }
    return "items/" + name + ".png";
}

// Gives back a copy, and an empty array for an unknown kind or a missing entry, so callers can ask
// for its size without a check.
Json::Value SceneObject::getItemData(SceneObjectType kind) {
    const std::string name = nameOfType(kind);
    const Json::Value& doc = GM::GameManager::sharedManager()->getGameObjectCongfig();
    if (!name.empty() && doc.isObject()) {
        const Json::Value* entries = doc.find(name.data(), name.data() + name.size());
        if (entries && entries->isArray()) return *entries;
    }
    return Json::Value(Json::arrayValue);
}

bool SceneObject::canExploded(SceneObjectType kind) {
    return kind >= 0 && kind <= 41;
}

bool SceneObject::canInteration(SceneObjectType kind) {
    return kind <= 64;
}

bool SceneObject::isJarOrBowl(SceneObjectType kind) {
    static const int kinds[] = {3, 4, 7, 8, 9, 10, 11, 14, 29, 32};
    return oneOf(kind, kinds);
}

bool SceneObject::isWoodTableChair(SceneObjectType kind) {
    static const int kinds[] = {2, 5, 6, 25, 27, 28, 30};
    return oneOf(kind, kinds);
}

bool SceneObject::isWoodBoxBarrel(SceneObjectType kind) {
    static const int kinds[] = {0, 12, 13, 33, 34, 38};
    return oneOf(kind, kinds);
}

bool SceneObject::isWoodBole(SceneObjectType kind) {
    static const int kinds[] = {15, 16, 17, 18, 20, 36};
    return oneOf(kind, kinds);
}

bool SceneObject::isParentContentsType(SceneObjectType kind) {
    return kind == 5;
}

bool SceneObject::isChildContentsType(SceneObjectType kind) {
    return kind == 12 || kind == 13;
}

eng::Node* SceneObject::createObject(eng::Node* node, SceneObjectType kind) {
    if (!node) return nullptr;
    auto* item = dynamic_cast<GameItem*>(node);
    if (item) item->dropContainerItem();
    if (!canExploded(kind)) return nullptr;
    node->stopAllActions();
    node->runAction(eng::Sequence::create(eng::FadeOut::create(0.01f), eng::RemoveSelf::create()));
    const eng::Size size = node->getContentSize();
    const eng::Vec2 anchor = node->getAnchorPoint();
    // The node's centre, worked out from its anchor: at (300, 50) with anchor (0.5, 0) and size
    // 100 by 80 it is (300, 90).
    const eng::Vec2 c =
        node->getPosition() + eng::Vec2((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height);
    const float ground = item ? item->getBaseLine() : 0;
    eng::Node* burst = createFragments(kind, c, node->getRotation(), ground);
    const float burstWidth = burst->getContentSize().width;
    // The burst is as wide as its first fragment picture, so it is scaled to the item: 100 against
    // 200 at node scale 1 gives 0.5. A width of 0, as when no picture was loaded, must not reach
    // the division.
    if (burstWidth > 0) burst->setScale(size.width / burstWidth * node->getScale());
    return burst;
}

// The burst comes back without a parent: the caller has to add it to the node in whose space c and
// groundLine are measured, which for createObject is the parent of the broken node.
eng::Node* SceneObject::createFragments(SceneObjectType kind, eng::Vec2 c, float rotation, float groundLine) {
    eng::Node* burst = eng::Node::create();
    const std::string name = nameOfType(kind);
    GM::GameManager* gm = GM::GameManager::sharedManager();
    const int n = name.empty() ? 0 : gm->getDirectoryContentSize(name);
    std::vector<eng::Sprite*> fragments;
    for (int i = 0; i < n; ++i) {
        eng::Sprite* sp = eng::Sprite::create("items/" + name + "/" + std::to_string(i + 1) + ".png");
        if (!sp) {
            gm->testMsg(true, "SceneObject::createFragments, sp is null");
            continue;
        }
        // endingAnimation splits this by 100 again: kind 7, index 3 is 703. The index has to stay
        // under 100, and a picture that fails to load leaves the indexes of the others unchanged.
        sp->setTag(kind * 100 + i);
        // The first loaded picture sets the burst's size, and with it the middle where the
        // fragments start; hence the separate loop below.
        if (fragments.empty()) burst->setContentSize(sp->getContentSize());
        fragments.push_back(sp);
    }
    const eng::Size size = burst->getContentSize();
    const eng::Vec2 middle(size.width / 2, size.height / 2);
    for (eng::Sprite* sp : fragments) {
        sp->setRotation(rotation);
        sp->setPosition(middle);
        burst->addChild(sp, 1);
        // The ground line in the burst's own space: the burst's centre sits at c.
        const float g = sp->getPositionY() - c.y + groundLine;
        // A middle of 40, a c.y of 90 and a ground line of 50 give 0, the burst's lower edge.
        sp->runAction(explodeAction(g, kind));
    }
    if (eng::ParticleSystemQuad* puff = eng::ParticleSystemQuad::create("items/frag.plist")) {
        puff->setPosition(middle);
        eng::Color4F start, end;
        if (puffColours(kind, start, end)) {
            puff->setStartColor(start);
            puff->setEndColor(end);
        }
        burst->addChild(puff);
    }
    burst->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    burst->setPosition(c);
    return burst;
}

eng::ActionInterval* SceneObject::explodeAction(float g, SceneObjectType) {
    const float r1 = unit(), r2 = unit(), r3 = unit(), r4 = unit();
    // A deeper fall throws wider: with g at -100 the factor is 250, so x ends between -85 and 165,
    // and y up to 30 below the ground line.
    const eng::Vec2 end((r1 - 0.5f) * (std::fabs(g) / 100 * 50 + 200) + 40, g - 30 * r3);
    // Both control points are the same, halfway between 40 and the end and 110 to 242 up, which
    // bends the path into one arch.
    const eng::Vec2 control((40 + end.x) / 2, 55 + 55 + 1.2f * r2 * 110);
    eng::BezierConfig path{control, control, end};
    auto* flight =
        eng::EaseOut::create(eng::BezierTo::create(0.5f + 0.3f * r4 + std::fabs(g) / 300, path), 1.1f);
    const float spinTurn = (0.5f - unit()) * 360;
    const float spinTime = 1 + unit();
    const float fadeTime = 0.5f + 0.5f * unit();
    // The spin repeats for ever and the fade runs beside the flight, so both start as actions of
    // their own; the fragment is gone 1 to 1.5 s after this, landed or not.
    auto* startSpin = TargetCall::create([spinTurn, spinTime, fadeTime](eng::Node* fragment) {
        auto* spin = eng::RepeatForever::create(eng::RotateBy::create(spinTime, spinTurn));
        spin->setTag(11);
        fragment->runAction(spin);
        fragment->runAction(eng::Sequence::create(eng::DelayTime::create(0.5f),
                                                  eng::FadeOut::create(fadeTime), eng::RemoveSelf::create()));
    });
    // The spin ends when the fragment lands, unless it was removed before.
    auto* stopSpin = TargetCall::create([](eng::Node* fragment) { fragment->stopActionByTag(11); });
    auto* seq = eng::Sequence::create(eng::DelayTime::create(0.01f), startSpin, flight, stopSpin);
    return seq;
}

Json::Value SceneObject::getFinalRotations(SceneObjectType kind, int index) {
    const Json::Value entries = getItemData(kind);
    if (index < 0 || static_cast<Json::ArrayIndex>(index) >= entries.size()) return Json::Value();
    return entries[static_cast<Json::ArrayIndex>(index)];
}

void SceneObject::endingAnimation(eng::Node* fragment) {
    if (!fragment) return;
    const int tag = fragment->getTag();
    const Json::Value entry = getFinalRotations(tag / 100, tag % 100);
    const Json::Value& angles = entry.isObject() ? entry["ang"] : Json::Value::nullSingleton();
    // An empty list leaves the fragment as it lies, while a missing one goes on and gets the
    // fallback of a full 360 turn.
    if (angles.isArray() && angles.empty()) return;
    const float turn = smallestTurn(angles, normalisedDegrees(fragment->getRotation()), false, 360);
    const Json::Value& center = entry.isObject() ? entry["center"] : Json::Value::nullSingleton();
    if (center.isArray() && center.size() >= 2 && center[0].isNumeric() && center[1].isNumeric())
        fragment->setAnchorPoint(eng::Vec2(center[0].asFloat(), center[1].asFloat()));
    fragment->runAction(eng::RotateBy::create(0.2f * unit(), turn));
}

float SceneObject::getEndAngleDelta(float rotation, SceneObjectType kind) {
    if (kind == -1) return 0;
    const Json::Value first = getFinalRotations(kind, 0);
    const Json::Value& angles = first.isObject() ? first["ang"] : Json::Value::nullSingleton();
    // Zero differences are skipped, so a node already at a listed angle goes on to the next
    // nearest: at 0 with 0 and 90 listed it turns 90. If nothing else is listed it makes a full
    // turn.
    if (angles.isArray() && !angles.empty())
        return smallestTurn(angles, normalisedDegrees(rotation), true, 360);
    // Without a list the turn is random, from -89 to 90.
    return static_cast<float>(90 - static_cast<int>(eng::random() % 180));
}

void SceneObject::fixedEndRotation(eng::Node* node, SceneObjectType kind) {
    if (!node) return;
    node->runAction(eng::RotateBy::create(0.5f * unit(), getEndAngleDelta(node->getRotation(), kind)));
}
