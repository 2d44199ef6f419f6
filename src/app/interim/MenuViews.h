// The styles screen and the profile screen, as far as the launch screen warms them up
// until the menu screens arrive: a dark cover and the screen's layout.
#pragma once

#include <string>

#include "engine/scene/Layer.h"

// Its own namespace keeps it apart from the menu screens as they arrive.
namespace appinterim {

// A dark cover at opacity 150 and a layout as its root; a missing layout leaves the cover
// alone (with a log line).
class MenuViewBase : public eng::Layer {
  public:
    eng::Node* getRootLayout() const { return rootLayout_; }

  protected:
    MenuViewBase() = default;
    bool initWithLayout(const std::string& layoutFile, float coverWidth, float coverHeight);

  private:
    eng::Node* rootLayout_ = nullptr;  // a child
};

class KungfuView : public MenuViewBase {
  public:
    static constexpr const char* kLayoutFile = "ver20ui/kungfu/View.csb";
    // Autoreleased; none when it cannot be initialised.
    static KungfuView* create();
    bool init() override;

  protected:
    KungfuView() = default;
};

class ProfileView : public MenuViewBase {
  public:
    static constexpr const char* kLayoutFile = "ver20ui/profile/View.csb";
    ProfileView() = default;
    // The cover scaled to the design height, the layout, and the view made modal.
    bool init() override;
};

}  // namespace appinterim
