/*
 * Gives views a common frame, touch blocking, button feedback and level-up hiding. init places the
 * frame for a parent scaled by frameScale(), and the veil undoes that same scale. The other
 * helpers are opt-in: a derived view calls them itself, and the destructor clears whatever
 * observers it registered.
 */
#include "ui/BasicLayer.h"

#include "audio/SoundManager.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/services/NotificationCenter.h"
#include "engine/ui/LayoutLoader.h"
#include "gm/UI.h"
#include "ui/UIButtonAction.h"

float BasicLayer::frameScale() {
    return GM::UI::getDeviceHeight() / kFrameHeight;
}

bool BasicLayer::init() {
    if (!eng::Layer::init()) return false;
    setContentSize(eng::Size(kFrameWidth, kFrameHeight));
    const float k = frameScale();
    // Centres the frame on screen when the parent is scaled by k about its origin.
    const float x = k > 0 ? (1.0f - k) * kFrameWidth * 0.5f / k : 0.0f;
    // For k = 0.75, x is 0.25 * 1024 / 0.75 = 341.3; the parent's scale turns that into 256, half
    // of the 512 left over by a frame 1536 wide on screen.
    setPosition(x, 0);
    return true;
}

BasicLayer::~BasicLayer() {
    // The observer callbacks capture this, so they must not outlive the view.
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
}

void BasicLayer::showlevelAlert(eng::Ref*) {
    // The view itself hides here, making room for the level-up view; hidelevelAlert brings it
    // back.
    setVisible(false);
}

void BasicLayer::hidelevelAlert(eng::Ref*) {
    setVisible(true);
}

void BasicLayer::ignoreTouch() {
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and a claimed touch is what swallowing keeps from the
    // listeners below.
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
}

void BasicLayer::touchBtnAnimation(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::BEGAN) return;
    SoundManager::sharedManager()->play(0);
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(sender)) {
        // A second press during the bounce would otherwise run two scalings at once. The bounce
        // ends at scale 1, so a button that rests at another scale would not return to it.
        widget->stopAllActions();
        widget->runAction(UIButtonAction::createBtnClick(1));
    }
}

void BasicLayer::addLevelUPObserver() {
    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();
    center->addObserver(this, "_showlevelup_", [this](eng::Ref* sender) { showlevelAlert(sender); });
    center->addObserver(this, "_hidelevelup_", [this](eng::Ref* sender) { hidelevelAlert(sender); });
}

void BasicLayer::addFrameVeil(std::uint8_t opacity) {
    setIgnoreAnchorPointForPosition(false);
    setContentSize(eng::Size(kFrameWidth, kFrameHeight));
    const float deviceHeight = GM::UI::getDeviceHeight();
    if (eng::LayerColor* veil =
            eng::LayerColor::create(eng::Color4B(0, 0, 0, opacity), kFrameWidth, kFrameHeight)) {
        veil->setScale(deviceHeight > 0 ? kFrameHeight / deviceHeight : 1.0f);
        addChild(veil);
    }
}

eng::Node* BasicLayer::addCentredLayout(const std::string& file) {
    eng::Node* node = eng::ui::LayoutLoader::createNode(file);
    if (!node) return nullptr;
    node->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    node->setPosition(kFrameWidth * 0.5f, kFrameHeight * 0.5f);
    addChild(node);
    return node;
}
