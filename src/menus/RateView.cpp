/*
 * Decides from two stored settings whether to ask for a rating, builds the prompt from its layout
 * and stores the answer. show() checks the rated flag and the launch counter before it creates a
 * view, and init() sends each button's click by name to buttonPressed(). That sets the flag or
 * counts a launch, then removes the prompt. Counting on a dismissal moves the counter off the
 * value that made the prompt due.
 */
#include "menus/RateView.h"

#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "gm/InactiveFacades.h"
#include "gm/Local.h"
#include "gm/SafeNumbers.h"
#include "gm/UI.h"
#include "ui/LayoutChild.h"

namespace {
constexpr const char* kHasRated = "__hasRatedThisApp__";
constexpr const char* kLaunched = "_Launched_";
}  // namespace

void RateView::show(eng::Node* parent, bool force) {
    if (!parent) return;
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    if (settings->getBoolForKey(kHasRated, false)) return;
    // Force skips the launch test but not the rated test above it.
    if (!force && settings->getIntegerForKey(kLaunched, 0) % 10 != 9) return;
    if (RateView* view = create()) parent->addChild(view, kZOrder);
}

bool RateView::countLaunch() {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    constexpr int kMostLaunches = std::numeric_limits<int>::max() - 1;
    // The limit is one below the largest int, so launched + 1 cannot overflow.
    const int launched = GM::clampRead(settings->getIntegerForKey(kLaunched, 0), 0, kMostLaunches, kLaunched);
    settings->setIntegerForKey(kLaunched, launched + 1);
    if (settings->flush()) return true;
    eng::log("RateView: the settings store could not be written");
    return false;
}

RateView* RateView::create() {
    auto* view = new RateView();
    if (view->init()) {
        // After this the parent's reference keeps the view alive; a view that failed to set up is
        // deleted at once instead.
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool RateView::init() {
    if (!BasicLayer::init()) return false;
    setContentSize(eng::Size(kFrameWidth, kFrameHeight));
    if (eng::LayerColor* veil =
            eng::LayerColor::create(eng::Color4B(0, 0, 0, 150), kFrameWidth, kFrameHeight)) {
        veil->setScale(kFrameHeight / GM::UI::getDeviceHeight());
        addChild(veil);
    }
    eng::Node* root = eng::ui::LayoutLoader::createNode(kLayoutFile);
    if (root) {
        addChild(root);
        if (GM::UI::isPhone()) {
            root->setIgnoreAnchorPointForPosition(false);
            // A centred anchor makes the 1.4 scale grow the layout evenly around the middle of the
            // frame.
            root->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            root->setPosition(kFrameWidth * 0.5f, kFrameHeight * 0.5f);
            root->setScale(1.4f);
        }
        const eng::Vector<eng::Node*> children = root->getChildren();
        for (eng::Node* child : children) {
            if (auto* button = dynamic_cast<eng::ui::Button*>(child)) {
                button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    touchBtnAnimation(sender, type);
                });
                const std::string name = button->getName();
                // The name is captured by value because the local string is gone by the time of a
                // click.
                button->addClickEventListener([this, name](eng::Ref*) { buttonPressed(name); });
                if (name == "okBtn") {
                    if (auto* txt = dynamic_cast<eng::ui::TextBMFont*>(
                            layoutChild(button, "txt", RateView::kLayoutFile)))
                        txt->setString(GM::Local::localString("评论产品"));
                }
            } else if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) {
                sprite->setTexture("rate/ratebg.png");
            }
        }
    }
    ignoreTouch();
    return true;
}

void RateView::buttonPressed(const std::string& name) {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    // The layout's "colseBtn" is the one that leads to rating.
    if (name == "colseBtn") {
        settings->setBoolForKey(kHasRated, true);
        // A failed write is just logged, and the player is still taken to the rating page.
        if (!settings->flush()) eng::log("RateView: the settings store could not be written");
        GM::Share::gotoAppRate();
    } else {
        // After a prompt at counter 9 this stores 10, so the next unforced prompt is due at 19.
        countLaunch();
    }
    // Comes last because it may destroy this view, along with the captured name that the parameter
    // refers to.
    removeFromParent();
}
