// The hub: the level map in its scroll, the coin and gold counters, the avatar panel and
// the menu buttons. Each visit builds a new one in a new scene; the newest is the living
// hub that popups, the guide overlay and the loading view attach to.
#pragma once

#include <string>

#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"
#include "screens/MapLayerDelegate.h"

namespace eng {
class Scene;
class Ref;
namespace ui {
class Button;
class LoadingBar;
class ScrollView;
class TextBMFont;
class Widget;
}  // namespace ui
}  // namespace eng

class MapLayer;

class MainScene : public eng::Layer, public MapLayerDelegate {
  public:
    static constexpr const char* kLayoutFile = "MainScene.csb";
    static constexpr const char* kMapOffsetKey = "_mapLevellayout_";
    static constexpr int kPopupZOrder = 200;
    // Kept for the launch screen, which names the styles screen's place on the hub.
    static constexpr int kKungfuViewZOrder = kPopupZOrder;
    static constexpr float kTallScreenShift = 90.0f;
    static constexpr float kMenuDelay = 0.05f;

    // A new autoreleased scene named "MainScene" holding a new hub; with true the styles
    // screen opens on top of it.
    static eng::Scene* createScene(bool openStyles);
    static MainScene* getCurrent() { return m_pScene; }
    // The battle scene calls this so that no hub counts as living during a battle.
    static void destroyMainscene() { m_pScene = nullptr; }

    static MainScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual eng::Node* getRootNode() const { return rootNode_; }
    virtual void setRootNode(eng::Node* node) { rootNode_ = node; }
    virtual eng::Node* getIconNode() const { return iconNode_; }
    virtual void setIconNode(eng::Node* node) { iconNode_ = node; }
    virtual eng::ui::TextBMFont* getGoldText() const { return goldText_; }
    virtual void setGoldText(eng::ui::TextBMFont* text) { goldText_ = text; }
    virtual eng::ui::TextBMFont* getCoinText() const { return coinText_; }
    virtual void setCoinText(eng::ui::TextBMFont* text) { coinText_ = text; }
    virtual eng::ui::ScrollView* getScrollLayout() const { return scrollLayout_; }
    virtual void setScrollLayout(eng::ui::ScrollView* view) { scrollLayout_ = view; }
    virtual eng::ui::ScrollView* getRankLayout() const { return rankLayout_; }
    virtual void setRankLayout(eng::ui::ScrollView* view) { rankLayout_ = view; }
    virtual eng::Node* getRankView() const { return rankView_; }
    virtual void setRankView(eng::Node* node) { rankView_ = node; }
    virtual MapLayer* getTaskMap() const { return taskMap_; }
    virtual void setTaskMap(MapLayer* map) { taskMap_ = map; }
    virtual eng::Node* getScrollIcon() const { return scrollIcon_; }
    virtual void setScrollIcon(eng::Node* node) { scrollIcon_ = node; }
    virtual eng::Node* getPvPHPNode() const { return pvpHpNode_; }
    virtual void setPvPHPNode(eng::Node* node) { pvpHpNode_ = node; }
    virtual eng::ui::LoadingBar* getPvPHPBar() const { return pvpHpBar_; }
    virtual void setPvPHPBar(eng::ui::LoadingBar* bar) { pvpHpBar_ = bar; }
    virtual eng::ui::TextBMFont* getPvPHPTxt() const { return pvpHpTxt_; }
    virtual void setPvPHPTxt(eng::ui::TextBMFont* text) { pvpHpTxt_ = text; }
    virtual eng::ui::Widget* getPvPAddHPBtn() const { return pvpAddHpBtn_; }
    virtual void setPvPAddHPBtn(eng::ui::Widget* widget) { pvpAddHpBtn_ = widget; }
    virtual eng::ui::TextBMFont* getPvPTimeTxt() const { return pvpTimeTxt_; }
    virtual void setPvPTimeTxt(eng::ui::TextBMFont* text) { pvpTimeTxt_ = text; }

    // Keeps the map's scroll offset for the next hub.
    void MapLayerEnterGamescene() override;
    void checkForceGuige();

    // The hub's buttons, in the layout's order.
    const eng::Vector<eng::ui::Button*>& getButtons() const { return buttons_; }
    // The menu action of a hub button or the avatar.
    void menuCallback(eng::Ref* sender);
    // The count-up of both counters towards the player's coins and gold.
    void updateCounters();

    static bool m_rankScene;
    static float m_mapOffsetX;

  protected:
    MainScene();
    ~MainScene() override;

  private:
    static MainScene* m_pScene;

    void setUpChild(eng::Node* child, bool tall, float inverseScale);
    void setUpButton(eng::ui::Button* button, bool tall);
    void setUpAvatarPanel();
    void setUpMapViewport(bool tall, float inverseScale);
    void runMenuAction(const std::string& name);
    void addPopup(eng::Node* popup);

    eng::Node* rootNode_ = nullptr;
    eng::Node* iconNode_ = nullptr;
    eng::ui::TextBMFont* goldText_ = nullptr;
    eng::ui::TextBMFont* coinText_ = nullptr;
    eng::ui::ScrollView* scrollLayout_ = nullptr;
    eng::ui::ScrollView* rankLayout_ = nullptr;
    eng::Node* rankView_ = nullptr;
    MapLayer* taskMap_ = nullptr;
    eng::Node* scrollIcon_ = nullptr;
    eng::Node* pvpHpNode_ = nullptr;
    eng::ui::LoadingBar* pvpHpBar_ = nullptr;
    eng::ui::TextBMFont* pvpHpTxt_ = nullptr;
    eng::ui::Widget* pvpAddHpBtn_ = nullptr;
    eng::ui::TextBMFont* pvpTimeTxt_ = nullptr;
    eng::Vector<eng::ui::Button*> buttons_;  // retained
};
