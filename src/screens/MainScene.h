// The hub: the level map in its scroll, the coin and gold counters, the avatar panel and
// the menu buttons. Each visit builds a new one in a new scene; the newest is the living
// hub that popups, the guide overlay and the loading view attach to.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"
#include "engine/scene/Layer.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "screens/AliveToken.h"
#include "screens/MapLayer.h"
#include "screens/MapLayerDelegate.h"

namespace eng {
class Scene;
class Ref;
namespace ui {
class Button;
}  // namespace ui
}  // namespace eng

class KungfuView;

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

    // The layout's nodes, each only while it is still on this hub: a pick screen clears
    // the hub, and nothing may then reach what it took away.
    virtual eng::Node* getRootNode() const { return held(rootNode_); }
    virtual void setRootNode(eng::Node* node) { rootNode_ = node; }
    virtual eng::Node* getIconNode() const { return held(iconNode_); }
    virtual void setIconNode(eng::Node* node) { iconNode_ = node; }
    virtual eng::ui::TextBMFont* getGoldText() const { return held(goldText_); }
    virtual void setGoldText(eng::ui::TextBMFont* node) { goldText_ = node; }
    virtual eng::ui::TextBMFont* getCoinText() const { return held(coinText_); }
    virtual void setCoinText(eng::ui::TextBMFont* node) { coinText_ = node; }
    virtual eng::ui::ScrollView* getScrollLayout() const { return held(scrollLayout_); }
    virtual void setScrollLayout(eng::ui::ScrollView* node) { scrollLayout_ = node; }
    virtual eng::ui::ScrollView* getRankLayout() const { return held(rankLayout_); }
    virtual void setRankLayout(eng::ui::ScrollView* node) { rankLayout_ = node; }
    virtual eng::Node* getRankView() const { return held(rankView_); }
    virtual void setRankView(eng::Node* node) { rankView_ = node; }
    virtual MapLayer* getTaskMap() const { return held(taskMap_); }
    virtual void setTaskMap(MapLayer* node) { taskMap_ = node; }
    virtual eng::Node* getScrollIcon() const { return held(scrollIcon_); }
    virtual void setScrollIcon(eng::Node* node) { scrollIcon_ = node; }
    virtual eng::Node* getPvPHPNode() const { return held(pvpHpNode_); }
    virtual void setPvPHPNode(eng::Node* node) { pvpHpNode_ = node; }
    virtual eng::ui::LoadingBar* getPvPHPBar() const { return held(pvpHpBar_); }
    virtual void setPvPHPBar(eng::ui::LoadingBar* node) { pvpHpBar_ = node; }
    virtual eng::ui::TextBMFont* getPvPHPTxt() const { return held(pvpHpTxt_); }
    virtual void setPvPHPTxt(eng::ui::TextBMFont* node) { pvpHpTxt_ = node; }
    virtual eng::ui::Widget* getPvPAddHPBtn() const { return held(pvpAddHpBtn_); }
    virtual void setPvPAddHPBtn(eng::ui::Widget* node) { pvpAddHpBtn_ = node; }
    virtual eng::ui::TextBMFont* getPvPTimeTxt() const { return held(pvpTimeTxt_); }
    virtual void setPvPTimeTxt(eng::ui::TextBMFont* node) { pvpTimeTxt_ = node; }

    // Keeps the map's scroll offset for the next hub.
    void MapLayerEnterGamescene() override;
    // The guided step or prompt due, if any (see HubGuidedSteps).
    void checkForceGuige();
    // A new profile at the popups' z-order.
    void openProfile();
    // The styles screen at the popups' z-order: the one already open, or a new one.
    KungfuView* openStylesScreen();

    // The hub's buttons, in the layout's order.
    const eng::Vector<eng::ui::Button*>& getButtons() const { return buttons_; }
    // One of the listed buttons that is still on the hub, or none.
    eng::ui::Button* getButton(const std::string& name) const;
    // The menu action of a hub button or the avatar.
    void menuCallback(eng::Ref* sender);
    // The count-up of both counters towards the player's coins and gold.
    void updateCounters();

    // ---- the PvP mode ----
    // Shows the back and message buttons and the PvP health panel (true), or the menu
    // buttons (false).
    void showRankMenu(bool on);
    // The loading view and the ranking request; the answer opens the PvP map.
    void enterRankMode();
    // The server's ranking answer: a "code" of 1 shows its opponents on the PvP map.
    void receiveRankingList(const std::string& answer);
    void leaveRankMode();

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
    // The layout of the screen a menu button opens; nullptr for the other buttons.
    static const char* layoutOpenedBy(const std::string& buttonName);
    void addPopup(eng::Node* popup);
    void setUpPvPHealthPanel();
    void updatePvPHealthPanel();
    void showPvPHealth(float percent);

    // The node while this hub still holds it (it or one of its ancestors is a child of the
    // hub), otherwise none.
    bool holds(const eng::Node* node) const;
    template <class T>
    T* held(const eng::RefPtr<T>& node) const {
        return holds(node.get()) ? node.get() : nullptr;
    }

    // The layout's nodes are held here too, so that a pointer never outlives its node.
    eng::RefPtr<eng::Node> rootNode_;
    eng::RefPtr<eng::Node> iconNode_;
    eng::RefPtr<eng::ui::TextBMFont> goldText_;
    eng::RefPtr<eng::ui::TextBMFont> coinText_;
    eng::RefPtr<eng::ui::ScrollView> scrollLayout_;
    eng::RefPtr<eng::ui::ScrollView> rankLayout_;
    eng::RefPtr<eng::Node> rankView_;
    eng::RefPtr<MapLayer> taskMap_;
    eng::RefPtr<eng::Node> scrollIcon_;
    eng::RefPtr<eng::Node> pvpHpNode_;
    eng::RefPtr<eng::ui::LoadingBar> pvpHpBar_;
    eng::RefPtr<eng::ui::TextBMFont> pvpHpTxt_;
    eng::RefPtr<eng::ui::Widget> pvpAddHpBtn_;
    eng::RefPtr<eng::ui::TextBMFont> pvpTimeTxt_;
    eng::Vector<eng::ui::Button*> buttons_;  // retained
    AliveToken alive_;
};
