/*
 * Covers a parent node with a dark layer that takes all touches while something loads. show builds
 * the cover and remembers it in shownLast, dismiss removes that view, and the destructor clears
 * the pointer, so the view's owner remains its parent.
 */
#include "data/interim/LoadingView.h"

#include "app/interim/MainScene.h"
#include "engine/base/Color.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"

namespace datainterim {

namespace {
// Not owned; it names the view shown last, even if an earlier one is still up.
LoadingView* shownLast = nullptr;
}

LoadingView* LoadingView::show(eng::Node* parent) {
    if (!parent) parent = appinterim::MainScene::getCurrent();
    // Away from the hub, the running scene holds it.
    if (!parent) parent = eng::Director::getInstance()->getRunningScene();
    if (!parent) return nullptr;
    auto* view = new LoadingView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    if (eng::LayerColor* cover = eng::LayerColor::create(eng::Color4B(0, 0, 0, 150))) view->addChild(cover);
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on it goes no further to listeners
    // behind the view.
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               view);
    parent->addChild(view, kZOrder);
    view->release();  // the parent keeps it
    shownLast = view;
    return view;
}

void LoadingView::dismiss() {
    if (shownLast) shownLast->removeFromParent();
}

LoadingView* LoadingView::getShown() {
    return shownLast;
}

LoadingView::~LoadingView() {
    // An older view may die after a newer one was shown; the test keeps the newer pointer intact.
    if (shownLast == this) shownLast = nullptr;
}

}  // namespace datainterim
