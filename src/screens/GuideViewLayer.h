// The guide overlay: darkens the screen but for a hole over one target, points a hand at
// it, and takes every touch until the player taps inside the hole.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "ui/BasicLayer.h"

namespace eng {
class Sprite;
}

class GuideViewLayer : public BasicLayer {
  public:
    using Handler = std::function<void()>;
    static constexpr int kZOrder = 9999;
    static constexpr const char* kHandPicture = "novice/hand.png";

    // Points at the centre of the target node.
    static void show(eng::Node* target, const std::string& guideKey, Handler handler);
    // Points at a world point: on the living hub, or else on the battle scene; with
    // neither, nothing shows and the handler is dropped.
    static void show(const eng::Vec2& worldPoint, const std::string& guideKey, Handler handler);
    // An overlay for a point already in its future parent's space, added nowhere.
    static GuideViewLayer* create(const eng::Vec2& point, const std::string& guideKey);

    // The hole picture and the hand's offset that a key chooses.
    static std::string holePictureForKey(const std::string& guideKey);
    static eng::Vec2 handOffsetForKey(const std::string& guideKey);

    virtual const Handler& getHandler() const { return handler_; }
    virtual void setHandler(Handler handler) { handler_ = std::move(handler); }

    using BasicLayer::init;
    bool init(const eng::Vec2& point, const std::string& guideKey);
    eng::Sprite* getHolePicture() const { return hole_; }
    eng::Sprite* getHand() const { return hand_; }

  protected:
    GuideViewLayer() = default;

  private:
    bool touchBegan(const eng::Vec2& worldPoint);

    Handler handler_;
    eng::Sprite* hole_ = nullptr;  // a child until the tap
    eng::Sprite* hand_ = nullptr;  // a child until the tap
};
