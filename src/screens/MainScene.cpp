/*
 * Builds the hub from its layout, fills its counters and panels, and turns button clicks into
 * popups or a switch of mode. init scales the layer, loads the layout and hands the root's
 * children to setUpChild, which stores the nodes that the avatar, map viewport and health panel
 * set-ups then read, so those must follow that loop. A click travels from menuCallback through a
 * short wait with input off to runMenuAction, which opens a screen or enters or leaves the PvP
 * mode. Static fields carry the living hub, the PvP flag and the map offset beyond one instance,
 * while the offset is also kept in the user settings.
 */
#include "screens/MainScene.h"

#include <cmath>
#include <cstdlib>

#include "audio/SoundManager.h"
#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "gm/GameManager.h"
#include "gm/InactiveFacades.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "menus/KungfuView.h"
#include "menus/ProfileView.h"
#include "menus/SettingView.h"
#include "menus/ShopView.h"
#include "screens/HubGuidedSteps.h"
#include "screens/MapLayer.h"
#include "screens/RankLayer.h"
#include "ui/LayoutChild.h"
#include "ui/UIButtonAction.h"
#include "ui/UINumberTextAction.h"

// Not an owning pointer: the constructor sets it, and the scene graph keeps the hub alive.
MainScene* MainScene::m_pScene = nullptr;
// Outlives the hub on purpose: set by a successful ranking answer, cleared by leaveRankMode, and
// read by the next hub's onEnter.
bool MainScene::m_rankScene = false;
float MainScene::m_mapOffsetX = 0.0f;

namespace {

using current::player;

// One cycle lasts twice the argument: 0.5 gives half a second of fading in and half a second of
// fading out.
eng::ActionInterval* blinkForever(float half) {
    return eng::RepeatForever::create(
        eng::Sequence::create(eng::FadeIn::create(half), eng::FadeOut::create(half)));
}

// Reads the number back from the label, so a count-up can start from what is on screen. A null
// label or text that does not begin with a number gives 0.
int shownNumber(eng::ui::TextBMFont* label) {
    return label ? std::atoi(label->getString().c_str()) : 0;
}

}  // namespace

// Returns null only when the scene itself cannot be made; if the hub fails, the caller gets the
// named scene without a hub in it.
eng::Scene* MainScene::createScene(bool openStyles) {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    scene->setName("MainScene");
    MainScene* hub = MainScene::create();
    if (!hub) return scene;
    scene->addChild(hub);
    // The guided steps may have opened the styles screen already; one is enough.
    if (openStyles) hub->openStylesScreen();
    return scene;
}

// A failed init deletes the half-built hub, whose destructor clears the living-hub pointer again.
// A successful one is autoreleased, so the caller has to give it a parent before the pool is
// drained.
MainScene* MainScene::create() {
    auto* hub = new MainScene();
    if (hub->init()) {
        hub->autorelease();
        return hub;
    }
    delete hub;
    return nullptr;
}

MainScene::MainScene() {
    // Set before init runs, so the guide check that init triggers can already find this hub
    // through getCurrent.
    m_pScene = this;
}

// The observers capture this and must go with the hub. The comparison matters when a new hub is
// built before the old one is freed: the old destructor then leaves the newer pointer alone.
MainScene::~MainScene() {
    eng::NotificationCenter::getInstance()->removeAllObservers(this);
    // Popups and the loading view look the living hub up later; a freed one must not
    // answer.
    if (m_pScene == this) m_pScene = nullptr;
}

bool MainScene::init() {
    if (!eng::Layer::init()) return false;
    SoundManager::sharedManager()->stopBGM();
    const float deviceHeight = GM::UI::getDeviceHeight();
    // The layout is drawn for 2048 by 1536 and scaled by height alone. A device height of 768
    // gives k = 0.5 and inverseScale = 2; a child stretched by inverseScale therefore ends at a
    // net horizontal scale of 1. The fallback of 1 avoids dividing by a zero height.
    const float k = deviceHeight / 1536.0f;
    const float inverseScale = deviceHeight > 0 ? 1536.0f / deviceHeight : 1.0f;
    setContentSize(eng::Size(2048, 1536));
    setAnchorPoint(eng::Vec2(0, 0));
    setPosition(0, 0);
    setScale(k);

    rootNode_ = eng::ui::LayoutLoader::createNode(kLayoutFile);
    if (rootNode_) {
        // Attach the root before the set-up steps: the getters return a node only while it hangs
        // below this hub, so the health panel set-up would otherwise find nothing.
        addChild(rootNode_);
        const bool tall = GM::UI::isPhoneX();
        // A copy of the list, so the loop does not depend on the root's own child list while
        // setUpChild works on the nodes.
        const eng::Vector<eng::Node*> children = rootNode_->getChildren();
        for (eng::Node* child : children)
            setUpChild(child, tall, inverseScale);
        setUpAvatarPanel();
        PlayerInfo* p = player();
        // Written at once, without a count-up; updateCounters later reads these labels back as its
        // starting numbers. No player shows as 0.
        if (coinText_) coinText_->setString(std::to_string(p ? p->getCoin() : 0));
        if (goldText_) goldText_->setString(std::to_string(p ? p->getGold() : 0));
        // Must be read before setUpMapViewport, which applies it to the scroll container.
        m_mapOffsetX = eng::UserDefault::getInstance()->getFloatForKey(kMapOffsetKey, 0.0f);
        setUpMapViewport(tall, inverseScale);
        setUpPvPHealthPanel();
        // Hidden only after its set-up, which works through the panel's children; showRankMenu
        // brings the panel back in PvP mode.
        if (pvpHpNode_) pvpHpNode_->setVisible(false);
    } else {
        eng::log("the hub shows without its layout %s", kLayoutFile);
        // Without a layout the offset is still loaded and the guide still gets its check, which
        // otherwise comes at the end of setUpMapViewport.
        m_mapOffsetX = eng::UserDefault::getInstance()->getFloatForKey(kMapOffsetKey, 0.0f);
        checkForceGuige();
    }

    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();
    // Both observers are registered under this, the key by which the destructor removes them.
    center->addObserver(this, "_needUpdateMainUI_", [this](eng::Ref*) { updateCounters(); });
    center->addObserver(this, "updataWeapon", [this](eng::Ref*) { checkForceGuige(); });
    return true;
}

// Sorts a top-level layout node by name. The "btn" test comes first and matches anywhere in the
// name, so such a node never reaches the other branches. A node of an unexpected type fails its
// cast and is left as it is or leaves its member null.
void MainScene::setUpChild(eng::Node* child, bool tall, float inverseScale) {
    const std::string& name = child->getName();
    const float shift = tall ? kTallScreenShift : 0.0f;
    if (name.find("btn") != std::string::npos) {
        if (auto* button = dynamic_cast<eng::ui::Button*>(child)) setUpButton(button, tall);
    } else if (name == "bg") {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) sprite->setScaleX(inverseScale);
    } else if (name == "scrollbg") {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) {
            sprite->setScaleX(inverseScale);
            const float w = sprite->getContentSize().width;
            // On a tall screen the strip moves by 90 and loses 90 of its width: with w = 2000 and
            // inverseScale = 1 the scale becomes (2000 - 90) / 2000 = 0.955. The width test guards
            // the division.
            if (tall && w > 0) {
                sprite->setPositionX(sprite->getPositionX() + kTallScreenShift);
                sprite->setScaleX((w * inverseScale - kTallScreenShift) / w);
            }
        }
    } else if (name == "hp") {
        // Parts absent from the layout stay null here; the PvP code tests what each getter returns
        // before using it.
        pvpHpNode_ = child;
        pvpHpBar_ = dynamic_cast<eng::ui::LoadingBar*>(layoutChild(child, "bar", MainScene::kLayoutFile));
        pvpHpTxt_ = dynamic_cast<eng::ui::TextBMFont*>(layoutChild(child, "txt", MainScene::kLayoutFile));
        pvpAddHpBtn_ = dynamic_cast<eng::ui::Widget*>(layoutChild(child, "add", MainScene::kLayoutFile));
        pvpTimeTxt_ = dynamic_cast<eng::ui::TextBMFont*>(layoutChild(child, "time", MainScene::kLayoutFile));
    } else if (name == "icon") {
        iconNode_ = child;
        child->setPositionX(child->getPositionX() + shift);
        if (eng::Node* bubble = layoutChild(child, "bubble", MainScene::kLayoutFile))
            bubble->runAction(blinkForever(0.5f));
    } else if (name == "gold" || name == "coin") {
        auto* txt = dynamic_cast<eng::ui::TextBMFont*>(layoutChild(child, "txt", MainScene::kLayoutFile));
        (name == "gold" ? goldText_ : coinText_) = txt;
        child->setPositionX(child->getPositionX() + shift);
    } else if (name == "scroll") {
        scrollIcon_ = child;
    } else if (name == "mapLayout") {
        auto* view = dynamic_cast<eng::ui::ScrollView*>(child);
        if (!view) return;
        scrollLayout_ = view;
        view->setPositionX(view->getPositionX() + shift);
        view->setScrollBarEnabled(false);
        if (MapLayer* map = MapLayer::create()) {
            map->setPosition(0, 0);
            view->addChild(map);
            map->setDelegate(this);
            // The scrollable width follows the lanterns: a last one at x = 7729 gives 7929, which
            // leaves 200 to its right.
            view->setInnerContainerSize(eng::Size(map->getLastPositionX() + 200.0f, 0));
            taskMap_ = map;
        }
    } else if (name == "rankLayout") {
        auto* view = dynamic_cast<eng::ui::ScrollView*>(child);
        if (!view) return;
        rankLayout_ = view;
        view->setScrollBarEnabled(false);
        // Stays hidden until receiveRankingList has a successful answer to show.
        view->setVisible(false);
        view->setTouchEnabled(false);
        eng::Size size = view->getContentSize();
        // The width is divided by the layer's scale, then narrowed by twice the shift on a tall
        // screen: 2048 at inverseScale 1 becomes 1868, while the view itself moves in by 90.
        size.width *= inverseScale;
        if (tall) {
            view->setPositionX(view->getPositionX() + kTallScreenShift);
            size.width -= 2 * kTallScreenShift;
        }
        view->setContentSize(size);
    }
}

// Gives a button its translated text, its bubble and two listeners: the touch listener answers the
// press at once with sound and animation, the click listener starts the menu action. The layout's
// own text serves as the lookup key for localString, so it must be read before it is replaced.
void MainScene::setUpButton(eng::ui::Button* button, bool tall) {
    if (tall) button->setPositionX(button->getPositionX() + kTallScreenShift);
    if (auto* txt = dynamic_cast<eng::ui::TextBMFont*>(layoutChild(button, "txt", MainScene::kLayoutFile)))
        txt->setString(GM::Local::localString(txt->getString()));
    eng::Node* bubble = layoutChild(button, "bubble", MainScene::kLayoutFile);
    if (bubble) bubble->runAction(blinkForever(0.3f));
    // The list retains the button even after it leaves the hub, which is why getButton and
    // showRankMenu also ask holds.
    buttons_.pushBack(button);
    button->addTouchEventListener([](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        if (type != eng::ui::Widget::TouchEventType::BEGAN) return;
        SoundManager::sharedManager()->play(0);
        if (auto* node = dynamic_cast<eng::Node*>(sender)) node->runAction(UIButtonAction::createBtnClick(1));
    });
    button->addClickEventListener([this](eng::Ref* sender) { menuCallback(sender); });
    const std::string& name = button->getName();
    if (name == "btn_banner") button->setVisible(false);
    if (name == "btn_setting" && bubble) {
        PlayerInfo* p = player();
        // With no player the bubble is hidden too, as p is tested before it is read.
        bubble->setVisible(p && !hubguide::recordFlag(*p, "RD304") && p->hasFinishedBasicBattleTutorial);
    }
}

void MainScene::setUpAvatarPanel() {
    if (!iconNode_) return;
    PlayerInfo* p = player();
    if (auto* lev = dynamic_cast<eng::ui::TextBMFont*>(layoutChild(iconNode_, "lev", MainScene::kLayoutFile)))
        lev->setString(std::to_string(p ? p->getLevel() : 0));
    if (auto* avatar =
            dynamic_cast<eng::ui::ImageView*>(layoutChild(iconNode_, "avatar", MainScene::kLayoutFile))) {
        if (GM::Share::isLogin()) {
            eng::ui::ImageView* target = avatar;
            // The profile may arrive after this hub is freed. The watch is therefore tested first
            // in the callback, before holds or anything else touches this.
            const AliveToken::Watch watch = alive_.watch();
            GM::Share::getProfile([this, watch, target](const std::string&, const std::string& picture) {
                if (AliveToken::isGone(watch) || picture.empty() || !holds(target)) return;
                target->loadTexture(picture);
            });
        }
        if (eng::GLProgram* program =
                eng::GLProgram::createWithFilenames("shader/normal.vsh", "shader/roundCorner.fsh")) {
            // Without the program or the renderer the avatar simply keeps its unrounded picture.
            if (eng::Scale9Sprite* renderer = avatar->getVirtualRenderer())
                renderer->setGLProgramState(eng::GLProgramState::create(program));
        }
        avatar->setTouchEnabled(true);
        // The picture's name is "avatar", the name runMenuAction maps to the profile.
        avatar->addClickEventListener([this](eng::Ref* sender) { menuCallback(sender); });
        avatar->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type != eng::ui::Widget::TouchEventType::BEGAN) return;
            SoundManager::sharedManager()->play(0);
            // The animation runs on the whole icon group rather than on the picture, and not at
            // all once the group has left the hub.
            if (eng::Node* icon = getIconNode()) icon->runAction(UIButtonAction::createBtnClick(1));
        });
    }
    auto* bar = dynamic_cast<eng::ui::LoadingBar*>(layoutChild(iconNode_, "expbar", MainScene::kLayoutFile));
    if (!bar) return;
    // With 30 of 120 points the ratio is 0.25 and the bar shows 25 percent. The same ratio places
    // the particles below.
    const int needed = p ? p->getLevelUpExpForDisplay() : 0;
    // A level that needs nothing shows an empty bar, never a division by zero.
    const float ratio =
        needed != 0 && p ? static_cast<float>(p->getExpForDisplay()) / static_cast<float>(needed) : 0.0f;
    bar->setPercent(ratio * 100.0f);
    eng::Node* barBg = layoutChild(iconNode_, "expbarbg", MainScene::kLayoutFile);
    if (!barBg) return;
    auto* emitter = dynamic_cast<eng::ParticleSystem*>(layoutChild(barBg, "par", MainScene::kLayoutFile));
    if (!emitter) return;
    // The background is treated as a circle of diameter h, and the particles spread along its
    // chord at the fill height. With h = 100 and ratio 0.2: r = 50, y = 20, square = 2500 - 900 =
    // 1600, so w = 40, half the chord. An empty or full bar gives 0, and the test before the
    // square root covers a ratio above 1.
    const float h = barBg->getContentSize().height;
    const float r = h / 2.0f;
    const float y = h * ratio;
    emitter->setPositionY(y);
    const float square = r * r - (r - y) * (r - y);
    const float w = square > 0 ? std::sqrt(square) : 0.0f;
    // Read before setPosVar replaces it below, since the particle count is scaled by the new width
    // over the old spread: 100 particles with a spread of 50 and w = 40 become 160. A zero spread
    // leaves the count alone.
    const float spread = emitter->getPosVar().x;
    if (spread != 0)
        emitter->setTotalParticles(static_cast<int>(emitter->getTotalParticles() * 2.0f * w / spread));
    emitter->setPosVar(eng::Vec2(w, 0));
}

// At a device height of 1536 the scroll icon stands at x = 1930, or 1840 on a tall screen, and the
// viewport is 178 narrower than that: 1752 or 1662. The guide check comes last, when the nodes it
// may point at have their final places.
void MainScene::setUpMapViewport(bool tall, float inverseScale) {
    float x = 1930.0f * inverseScale;
    if (tall) x -= kTallScreenShift;
    if (scrollIcon_) scrollIcon_->setPositionX(x);
    if (scrollLayout_) {
        scrollLayout_->setContentSize(eng::Size(x - 178.0f, scrollLayout_->getContentSize().height));
        scrollLayout_->setInnerContainerPosition(eng::Vec2(m_mapOffsetX, 0));
    }
    checkForceGuige();
}

// Stores the offset under the key init reads. The flush writes it out now rather than leaving it
// to a later save. With the viewport gone from the hub, the earlier value stays.
void MainScene::MapLayerEnterGamescene() {
    eng::ui::ScrollView* viewport = getScrollLayout();
    if (!viewport) return;
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setFloatForKey(kMapOffsetKey, viewport->getInnerContainerPosition().x);
    settings->flush();
}

void MainScene::checkForceGuige() {
    hubguide::check(*this);
}

// Counts from the number on screen to the player's: a label showing 100 with 150 coins owned runs
// from 100 to 150. A call during a running count-up starts from the value reached so far.
void MainScene::updateCounters() {
    PlayerInfo* p = player();
    if (!p) return;
    if (eng::ui::TextBMFont* coins = getCoinText())
        UINumberTextAction::animationToNumber(coins, shownNumber(coins), p->getCoin());
    if (eng::ui::TextBMFont* gold = getGoldText())
        UINumberTextAction::animationToNumber(gold, shownNumber(gold), p->getGold());
}

// Climbs the parent chain until a parent is this hub. Null, a detached node and the hub itself
// give false.
bool MainScene::holds(const eng::Node* node) const {
    for (const eng::Node* at = node; at; at = at->getParent())
        if (at->getParent() == this) return true;
    return false;
}

eng::ui::Button* MainScene::getButton(const std::string& name) const {
    for (eng::ui::Button* button : buttons_)
        if (button->getName() == name && holds(button)) return button;
    return nullptr;
}

// Switches off input for the whole game during the wait, so a second tap cannot start another
// action; the delayed step must switch it on again after the action has run. A sender that is no
// widget returns before input is touched.
void MainScene::menuCallback(eng::Ref* sender) {
    auto* widget = dynamic_cast<eng::ui::Widget*>(sender);
    if (!widget) return;
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    dispatcher->setEnabled(false);
    // A copy, because the delayed steps run when the sender may no longer exist.
    const std::string name = widget->getName();
    scheduleOnce(
        [this, name](float) {
            runMenuAction(name);
            eng::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        },
        kMenuDelay, "__DelayAction__");
    // The screen's layout is read in a frame of the wait, so the frame that opens the screen
    // builds it from the layout cache (the tree made here is released at the end of the frame).
    if (const char* layout = layoutOpenedBy(name))
        scheduleOnce([layout](float) { eng::ui::LayoutLoader::createNode(layout); }, kMenuDelay / 2,
                     "__ReadLayout__");
}

// Mirrors the names in runMenuAction. A screen left out here still opens; its layout is just not
// read ahead at half the delay.
const char* MainScene::layoutOpenedBy(const std::string& buttonName) {
    if (buttonName == "avatar") return ProfileView::kLayoutFile;
    if (buttonName == "btn_shop") return ShopView::kLayoutFile;
    if (buttonName == "btn_kungfu") return KungfuView::kLayoutFile;
    if (buttonName == "btn_setting") return SettingView::kLayoutFile;
    return nullptr;
}

// Accepts null, so callers can pass on the result of a failed creation unchecked.
void MainScene::addPopup(eng::Node* popup) {
    if (popup) addChild(popup, kPopupZOrder);
}

// For views without a create of their own here: a failed init gives null, otherwise the view is
// autoreleased and lives on only once addPopup has attached it.
template <typename View>
static View* newView() {
    auto* view = new View();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

void MainScene::openProfile() {
    addPopup(newView<ProfileView>());
}

// Looks only at the hub's direct children, where addPopup puts popups, so repeated calls yield the
// same screen. Returns null if a new one cannot be made.
KungfuView* MainScene::openStylesScreen() {
    for (eng::Node* child : getChildren())
        if (auto* open = dynamic_cast<KungfuView*>(child)) return open;
    KungfuView* styles = KungfuView::create();
    addPopup(styles);
    return styles;
}

void MainScene::runMenuAction(const std::string& name) {
    if (name == "avatar") {
        openProfile();
    } else if (name == "btn_shop") {
        addPopup(newView<ShopView>());
    } else if (name == "btn_kungfu") {
        openStylesScreen();
    } else if (name == "btn_setting") {
        addPopup(newView<SettingView>());
    } else if (name == "btn_banner") {
        enterRankMode();
    } else if (name == "btn_back") {
        leaveRankMode();
    } else if (name == "btn_msg") {
        // rankView_ is kept as a plain node, hence the cast; before the PvP map exists the button
        // does nothing.
        if (auto* map = dynamic_cast<RankLayer*>(getRankView())) map->showMessageList();
    }
}

// The PvP flag is static, so a new hub sees it and asks the server for the ranking again instead
// of reusing the old map.
void MainScene::onEnter() {
    eng::Layer::onEnter();
    scheduleOnce([](float) { eng::Director::getInstance()->purgeCachedData(); }, 0.6f, "_purchData_");
    // Back from a PvP battle: the PvP map again.
    if (m_rankScene) enterRankMode();
    GM::Server::updateRemoteToken();
}

void MainScene::onExit() {
    eng::Layer::onExit();
    eng::Director::getInstance()->purgeCachedData();
}
