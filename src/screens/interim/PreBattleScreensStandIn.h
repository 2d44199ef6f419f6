// The duel pick, the group-fight pick and the VS intro until they arrive: a screen that
// shows nothing, runs its completion once after its time and removes itself, as those
// screens do when they finish.
#pragma once

#include <functional>

#include "engine/scene/Layer.h"

namespace screensinterim {

class PreBattleScreenStandIn : public eng::Layer {
  public:
    enum class Kind { DuelPick, GroupFightPick, VSIntro };
    // The picks end on the next frame; the intro after its 3.5 s.
    static PreBattleScreenStandIn* create(Kind kind);
    void setCompleteBlock(std::function<void()> completion) { completion_ = std::move(completion); }
    Kind getKind() const { return kind_; }

  private:
    explicit PreBattleScreenStandIn(Kind kind) : kind_(kind) {}
    void finish();

    Kind kind_;
    std::function<void()> completion_;
};

}  // namespace screensinterim
