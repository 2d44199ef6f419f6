/*
 * Builds two menu screens from one recipe: a dark cover with a layout above it. Each init passes
 * its own layout file and cover size to initWithLayout, and the profile screen then adds a
 * listener that holds back touches.
 */
#include "app/interim/MenuViews.h"

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/ui/LayoutLoader.h"
#include "gm/UI.h"

namespace appinterim {

bool MenuViewBase::initWithLayout(const std::string& layoutFile, float coverWidth, float coverHeight) {
    if (!eng::Layer::init()) return false;
    // Added before the layout so that it is drawn beneath it; 150 of 255 is about 59 percent
    // opaque.
    if (eng::LayerColor* cover = eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), coverWidth, coverHeight))
        addChild(cover);
    rootLayout_ = eng::ui::LayoutLoader::createNode(layoutFile);
    if (rootLayout_)
        addChild(rootLayout_);
    else
        eng::log("the view shows without its layout %s", layoutFile.c_str());
    // A missing layout is no failure: the view is still usable, and getRootLayout then returns
    // null.
    return true;
}

KungfuView* KungfuView::create() {
    auto* view = new KungfuView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool KungfuView::init() {
    return initWithLayout(kLayoutFile, 2048, 1536);
}

bool ProfileView::init() {
    if (!initWithLayout(kLayoutFile, 2048, GM::UI::getDeviceHeight())) return false;
    // Modal: every touch stops here.
    eng::EventListenerTouchOneByOne* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and only a claimed touch is swallowed, so both settings are
    // needed to keep touches from whatever lies below.
    listener->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                               this);
    return true;
}

}  // namespace appinterim
