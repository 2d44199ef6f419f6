// The view that announces a new player level: the level badge under an animated title,
// the hero's values at that level, the feature it unlocks with its demo video, and a
// bonus of 100 coins once it has popped in. It hides the result views beneath it.
#pragma once

#include <string>

#include "ui/BasicLayer.h"

namespace eng {
class Ref;
namespace ui {
class ListView;
}
}  // namespace eng

class LevelUpView : public BasicLayer {
  public:
    static constexpr const char* kLayoutFile = "ver20ui/levelup/View.csb";
    static constexpr const char* kFeatureTable = "res/levelup/config.json";
    static constexpr int kZOrder = 999;
    static constexpr int kBonusCoins = 100;
    static constexpr float kPopInSeconds = 0.4f;  // 0.2 + 0.1 + 0.1
    static constexpr float kAutoCloseSeconds = 50.0f;
    // Every fighter gets this defence factor when it is made, and nothing changes it.
    static constexpr float kDefenceFactor = 0.3f;

    // Posts "_showlevelup_" even when the view then fails to initialise; autoreleased.
    static LevelUpView* create(int level);
    // Onto the running scene at z-order 999 with its pop-in; without a running scene
    // there is nothing to pop in, and the bonus is granted at once so it is never lost.
    void show();
    void btnClickAction(eng::Ref* sender);

    void loadItems(int level);
    void showTitleAnimation();
    bool loadVideoDemo(eng::Node* panel);
    static std::string newFeatureName(int level);
    static std::string unlockFeature(int level);

    virtual eng::Node* getContentNode() const { return contentNode_; }
    virtual void setContentNode(eng::Node* node) { contentNode_ = node; }
    virtual eng::Node* getInfoView() const { return infoView_; }
    virtual void setInfoView(eng::Node* node) { infoView_ = node; }
    virtual eng::Node* getLevNode() const { return levNode_; }
    virtual void setLevNode(eng::Node* node) { levNode_ = node; }
    virtual eng::ui::ListView* getAttributeNode() const { return attributeNode_; }
    virtual void setAttributeNode(eng::ui::ListView* list) { attributeNode_ = list; }
    virtual eng::Node* getVideoBG() const { return videoBG_; }
    virtual void setVideoBG(eng::Node* node) { videoBG_ = node; }

    int getLevel() const { return level_; }
    bool init(int level);
    using BasicLayer::init;

  protected:
    LevelUpView();

  private:
    void grantBonus();

    int level_ = 1;
    bool closed_ = false;
    eng::Node* contentNode_ = nullptr;
    eng::Node* infoView_ = nullptr;
    eng::Node* levNode_ = nullptr;
    eng::ui::ListView* attributeNode_ = nullptr;
    eng::Node* videoBG_ = nullptr;
};
