// The modal loading view, as far as the PvP start needs it until the view kit arrives: a
// dark cover that swallows touches on the given parent (none: the running scene), and
// dismissing removes the one shown last.
#pragma once

#include "engine/scene/Layer.h"

namespace datainterim {

class LoadingView : public eng::Layer {
  public:
    static constexpr int kZOrder = 1000;
    // The view shown, or none when there is nowhere to show it.
    static LoadingView* show(eng::Node* parent);
    static void dismiss();
    static LoadingView* getShown();

  protected:
    LoadingView() = default;
    ~LoadingView() override;
};

}  // namespace datainterim
