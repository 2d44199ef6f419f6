// The view over a paused battle: a picture of the current scene and the resume, restart
// and exit buttons. It leaves the battle alone and reports the pressed button's name to
// the handler that the battle scene gives it, then removes itself.
#pragma once

#include <functional>
#include <string>

#include "ui/BasicLayer.h"

namespace eng {
class Ref;
}

class BattlePauseView : public BasicLayer {
  public:
    using Handler = std::function<void(const std::string&)>;

    static constexpr const char* kLayoutFile = "ver20ui/battlepause/View.csb";
    static constexpr const char* kTitlePicture = "title/pausePage.png";
    static constexpr int kZOrder = 250;
    static constexpr float kLayoutScale = 1.2f;

    BattlePauseView() = default;
    bool init() override;
    // A built view (autoreleased) with its handler set, or none.
    static BattlePauseView* createWithHandler(Handler handler);
    // The battle scenes pause under this view from now on.
    static void installForBattles();

    virtual Handler getHandler() const { return handler_; }
    virtual void setHandler(Handler handler) { handler_ = std::move(handler); }

    void btnClickedAction(eng::Ref* sender);
    void loadCoverImage(eng::Node* edge);
    void loadTitle(eng::Node* title);

    eng::Node* getContentNode() const { return contentNode_; }

  private:
    Handler handler_;
    eng::Node* contentNode_ = nullptr;
};
