/*
 * Covers a node with a picture, an hourglass and a slowly turning ring of dots, and takes the
 * cover away again. show() finds a parent, builds the view through create() and init(), and
 * records it in sInstance; dismiss() removes whatever is recorded there. The parent owns the view,
 * so the destructor clears the pointer when the view dies by another route.
 */
#include "screens/LoadingView.h"

#include <cmath>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "gm/UI.h"
#include "screens/MainScene.h"

LoadingView* LoadingView::sInstance = nullptr;

void LoadingView::show(eng::Node* parent) {
    if (!parent) parent = MainScene::getCurrent();
    if (!parent) parent = eng::Director::getInstance()->getRunningScene();
    if (!parent) return;
    LoadingView* view = create();
    if (!view) return;
    sInstance = view;
    parent->addChild(view, kZOrder);
}

void LoadingView::dismiss() {
    LoadingView* view = sInstance;
    // Cleared before the removal, so getShown() already answers null while the view is leaving.
    sInstance = nullptr;
    if (view) view->removeFromParent();
}

LoadingView* LoadingView::create() {
    auto* view = new LoadingView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

LoadingView::~LoadingView() {
    // The parent may go first; dismiss must then find nothing to remove.
    if (sInstance == this) sInstance = nullptr;
}

bool LoadingView::init() {
    if (!BasicLayer::init()) return false;
    const float deviceHeight = GM::UI::getDeviceHeight();
    eng::Sprite* background = eng::Sprite::create("public/over.jpg");
    // Without the picture an empty sprite still carries the hourglass and the ring.
    if (!background) background = eng::Sprite::create();
    if (background) {
        background->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        background->setPosition(kFrameWidth * 0.5f, kFrameHeight * 0.5f);
        // The height test avoids a division by zero.
        background->setScale(deviceHeight > 0 ? kFrameHeight / deviceHeight : 1.0f);
        addChild(background);
        const eng::Size size = background->getContentSize();
        const eng::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
        if (eng::Sprite* hourglass = eng::Sprite::create("playerinfobar/sandclock.png")) {
            hourglass->setPosition(centre);
            background->addChild(hourglass);
        }
        ring_ = eng::Node::create();
        if (ring_) {
            // With this size and a centred anchor the ring turns about its own point (100, 100),
            // the same point the dots are laid around.
            ring_->setContentSize(eng::Size(200, 200));
            ring_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            ring_->setPosition(centre);
            background->addChild(ring_);
            if (eng::SpriteBatchNode* batch = eng::SpriteBatchNode::create("public/dot.png", 29)) {
                ring_->addChild(batch);
                for (int i = 0; i < kDotCount; ++i) {
                    eng::Sprite* dot = eng::Sprite::createWithTexture(batch->getTexture());
                    if (!dot) continue;
                    // Dots stand 18 degrees apart on a radius of 200, from 0 to 270 degrees, which
                    // leaves a quarter of the circle open. Dot 5 is at 90 degrees, at (100, 300).
                    const float theta = static_cast<float>(18.0 * i * M_PI / 180.0);
                    dot->setPosition(100.0f + 200.0f * std::cos(theta), 100.0f + 200.0f * std::sin(theta));
                    // Opacity climbs from 0 to 17 * 15 = 255, exactly the top of a byte. A
                    // seventeenth dot would give 272 and wrap to 16, so kDotCount cannot grow
                    // without changing this factor.
                    dot->setOpacity(static_cast<std::uint8_t>(17 * i));
                    batch->addChild(dot);
                }
            }
            ring_->runAction(eng::RepeatForever::create(eng::RotateBy::create(kTurnSeconds, 360.0f)));
        }
    }
    ignoreTouch();
    return true;
}
