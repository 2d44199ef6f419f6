// The hub's scrolling level map: one lantern per map level with its mode picture, stars
// and reward hint, the treasure chests that open on the player's star total, and a tap
// on an unlocked lantern turned into the level alert.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "screens/MapLayerDelegate.h"

namespace eng {
class Ref;
class Sprite;
}  // namespace eng
class GameItemInfo;

class MapLayer : public eng::Layer {
  public:
    static constexpr const char* kLayoutFile = "MapLayer.csb";
    static constexpr int kMaxLevels = 58;
    static constexpr int kChestPlaces = 7;
    static constexpr float kTapDistance = 10.0f;

    static MapLayer* create();
    bool init() override;

    void loadLevels();
    void loadTreasureBox();
    void updateDifficultyLevel(eng::Node* lantern, int stars);
    eng::Sprite* createReward(GameItemInfo* item);
    eng::Sprite* previewTreasureBox(GameItemInfo* item, bool big);
    void openBox(GameItemInfo* chest);
    float getLastPositionX() const { return lastPositionX_; }
    void showlanternLight(eng::Node* lantern);
    void selectLevelstage(eng::Ref* sender);
    void enterBattleLevel(const std::string& levelId, eng::Node* lantern);

    virtual eng::Node* getRootNode() const { return rootNode_; }
    virtual void setRootNode(eng::Node* node) { rootNode_ = node; }
    virtual MapLayerDelegate* getDelegate() const { return delegate_; }
    virtual void setDelegate(MapLayerDelegate* delegate) { delegate_ = delegate; }
    virtual eng::Node* getFirstItem() const { return firstItem_; }
    virtual void setFirstItem(eng::Node* node) { firstItem_ = node; }

    eng::Node* getSelectedLevel() const { return selectedLevel_; }
    static eng::Vec2 levelPosition(int index);
    static eng::Vec2 chestPosition(int index);

  protected:
    MapLayer() = default;

  private:
    eng::Node* rootNode_ = nullptr;
    MapLayerDelegate* delegate_ = nullptr;
    eng::Node* firstItem_ = nullptr;
    float lastPositionX_ = 0;
    eng::Node* selectedLevel_ = nullptr;
    bool rewardHintShown_ = false;
    // The tap rule, shared by every lantern.
    eng::Vec2 touchStart_;
    float movedDistance_ = 0;
};
