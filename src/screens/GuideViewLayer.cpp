/*
 * Veils the scene except for a hole at one spot, points a hand at it and runs a handler when the
 * hole is tapped. The show overloads turn a node or a world point into a point for the parent
 * scene and add the overlay there, while init builds the veil, hole, hand and touch listener from
 * the look of the guide key. touchBegan claims every touch it gets; a hit runs the handler, strips
 * the children and schedules the overlay's removal. Having no children therefore marks an overlay
 * as finished.
 */
#include "screens/GuideViewLayer.h"

#include "battle/GameScene.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "gm/UI.h"
#include "screens/MainScene.h"

namespace {

// handX and handY are the hand's offset from the hole's centre, in the overlay's coordinates.
struct GuideKeyLook {
    const char* key;
    const char* picture;
    float handX;
    float handY;
};

constexpr GuideKeyLook kLooks[] = {
    {"RD301", "novice/dot.png", 30, -30},      {"RD302", "novice/dot2.png", 0, -250},
    {"RD303", "novice/dot.png", 0, 0},         {"RD3031", "novice/dot2.png", 0, 0},
    {"RD305", "novice/dot.png", 0, 0},         {"RD306", "novice/dot.png", 0, 0},
    {"learn", "novice/dot2.png", 0, -200},     {"change", "novice/dot2.png", 0, 0},
    {"lose", "novice/dot3.png", 0, 0},         {"weapondao", "novice/dot3.png", 0, 0},
    {"weapongloves", "novice/dot4.png", 0, 0},
};
constexpr GuideKeyLook kDefaultLook = {"", "novice/dot.png", 0, 0};

// Compares whole keys, so "RD3031" does not fall under "RD303"; an unlisted key gets the default
// look. The result refers to a constant that lives as long as the program, so callers may keep the
// reference.
const GuideKeyLook& lookFor(const std::string& key) {
    for (const GuideKeyLook& look : kLooks)
        if (key == look.key) return look;
    return kDefaultLook;
}

}  // namespace

std::string GuideViewLayer::holePictureForKey(const std::string& guideKey) {
    return lookFor(guideKey).picture;
}

eng::Vec2 GuideViewLayer::handOffsetForKey(const std::string& guideKey) {
    const GuideKeyLook& look = lookFor(guideKey);
    return {look.handX, look.handY};
}

// Aims at the middle of the target: a 200 by 80 node gives the local point (100, 40), then
// converted to world space. With a null target no overlay appears and the handler is never called.
void GuideViewLayer::show(eng::Node* target, const std::string& guideKey, Handler handler) {
    if (!target) return;
    const eng::Size size = target->getContentSize();
    show(target->convertToWorldSpace(eng::Vec2(size.width * 0.5f, size.height * 0.5f)), guideKey,
         std::move(handler));
}

void GuideViewLayer::show(const eng::Vec2& worldPoint, const std::string& guideKey, Handler handler) {
    eng::Node* parent = MainScene::getCurrent();
    // The main scene takes precedence and gets the point in its own space. For the battle scene
    // the world point is used as it is, which matches while that scene sits unscaled at the world
    // origin.
    eng::Vec2 point = worldPoint;
    if (parent)
        point = parent->convertToNodeSpace(worldPoint);
    else
        parent = GameScene::getCurrent();
    if (!parent) return;
    GuideViewLayer* overlay = create(point, guideKey);
    if (!overlay) return;
    overlay->setHandler(std::move(handler));
    parent->addChild(overlay, kZOrder);
}

GuideViewLayer* GuideViewLayer::create(const eng::Vec2& point, const std::string& guideKey) {
    auto* overlay = new GuideViewLayer();
    if (overlay->init(point, guideKey)) {
        overlay->autorelease();
        return overlay;
    }
    delete overlay;
    return nullptr;
}

bool GuideViewLayer::init(const eng::Vec2& point, const std::string& guideKey) {
    // The plain layer's set-up only: the overlay stays at the parent's origin.
    if (!eng::Layer::init()) return false;
    const GuideKeyLook& look = lookFor(guideKey);
    const float deviceHeight = GM::UI::getDeviceHeight();
    // Enlarges the veil on screens lower than the frame: at half of kFrameHeight, cover is 2 and
    // the veil doubles both ways. A height of zero or less gives 1 instead of a division by zero.
    const float cover = deviceHeight > 0 ? kFrameHeight / deviceHeight : 1.0f;
    const eng::Size veilSize(kFrameWidth * cover, kFrameHeight * cover);

    eng::Sprite* stencil = eng::Sprite::create(look.picture);
    if (stencil) stencil->setPosition(point);
    if (eng::ClippingNode* clip = eng::ClippingNode::create(stencil)) {
        // Inverted, the clip draws the veil everywhere but on the stencil; otherwise the veil
        // would fill the hole and leave the rest open.
        clip->setInverted(true);
        clip->setContentSize(veilSize);
        clip->setAnchorPoint(eng::Vec2(0, 0));
        clip->setPosition(0, 0);
        addChild(clip, 2);
        if (eng::ui::ImageView* veil = eng::ui::ImageView::create(look.picture)) {
            // Its colour is that of a plain square inside the hole picture.
            veil->setTextureRect(eng::Rect(10, 10, 10, 10));
            veil->setScale9Enabled(true);
            veil->setCapInsets(eng::Rect(2, 2, 2, 2));
            veil->setContentSize(veilSize);
            veil->setAnchorPoint(eng::Vec2(0, 0));
            veil->setPosition(eng::Vec2(0, 0));
            clip->addChild(veil);
        }
    }
    // Drawn above the veil at the stencil's position, this sprite is also the area that touchBegan
    // tests.
    hole_ = eng::Sprite::create(look.picture);
    if (hole_) {
        hole_->setPosition(point);
        addChild(hole_, 3);
    } else {
        eng::log("GuideViewLayer: hole picture %s did not load; any touch takes the guided step",
                 look.picture);
    }
    hand_ = eng::Sprite::create(kHandPicture);
    if (hand_) {
        // The hand hangs by its top left corner: for "RD301" with the hole at (500, 400), that
        // corner sits at (530, 370).
        hand_->setAnchorPoint(eng::Vec2(0, 1));
        hand_->setPosition(point + eng::Vec2(look.handX, look.handY));
        addChild(hand_, 4);
    }

    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    // A touch claimed by touchBegan goes no further, which blocks the screens below the overlay.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](eng::Touch* touch, eng::Event*) {
        return touchBegan(touch->getLocation());
    };
    // Tied to this node, the listener follows its place in the drawing order and goes when the
    // node is destroyed.
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

bool GuideViewLayer::touchBegan(const eng::Vec2& worldPoint) {
    // After a hit the overlay lingers for 0.2 s without children; further taps are swallowed but
    // do not run the handler again.
    if (getChildrenCount() == 0) return true;
    // Without its picture the hole has no place to hit: were every touch swallowed, the
    // player would be locked out, so any touch counts as the tap on it.
    if (hole_) {
        const eng::Vec2 local = hole_->convertToNodeSpace(worldPoint);
        // The test takes the picture's whole rectangle, edges included: in a 100 by 100 picture
        // (0, 100) hits and (101, 50) misses.
        const eng::Size size = hole_->getContentSize();
        if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return true;
    }
    // Keep the overlay alive while the handler may build other screens.
    retain();
    // Calling a copy keeps the running function intact even if it sets another handler on this
    // overlay.
    Handler handler = handler_;
    if (handler) handler();
    removeAllChildren();
    // Removing the children may free both sprites, so the pointers must not outlive them.
    hole_ = nullptr;
    hand_ = nullptr;
    runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::RemoveSelf::create()));
    // Balances the retain above and comes after the last use of members, since it may drop the
    // final reference.
    release();
    return true;
}
