// The challenge alert of one PvP opponent: the opponent's style, the coins a win brings,
// and a challenge button that works only while the player holds the 500-coin price. It
// stands on the hub beside the pressed opponent and closes on a touch outside it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/BasicLayer.h"

namespace eng::ui {
class Button;
}

class PKAlert : public BasicLayer {
  public:
    using AcceptHandler = std::function<void(std::int64_t reward)>;
    static constexpr const char* kLayoutFile = "ver20ui/rank/Alert.csb";
    static constexpr int kChallengePrice = 500;
    static constexpr float kLowestY = 350.0f;
    static constexpr float kHighestY = 1200.0f;

    static PKAlert* create(const std::string& kungfuId, std::int64_t stake);
    bool initWithKungfu(const std::string& kungfuId, std::int64_t stake);
    // On the living hub beside the node; without a hub the alert is dropped.
    void show(eng::Node* beside, AcceptHandler handler);
    void clickOKButtonEvent(eng::Ref* sender);

    std::int64_t getReward() const { return reward_; }
    eng::ui::Button* getOkButton() const { return okButton_; }

  protected:
    PKAlert() = default;

  private:
    static constexpr int kClosingTag = 142;

    std::int64_t reward_ = 0;
    AcceptHandler acceptHandler_;
    eng::ui::Button* okButton_ = nullptr;  // a child
};
