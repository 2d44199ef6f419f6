// The PvP health recovery popup: the player's PvP health and the time until it is full,
// refreshed every second on the game clock, and two ways to restore it at once: 1 gold or
// a rewarded ad. It closes itself once the health is full.
#pragma once

#include <functional>

#include "screens/AliveToken.h"
#include "ui/BasicLayer.h"

namespace eng::ui {
class Button;
class TextBMFont;
}  // namespace eng::ui

class PvPRecoverHPView : public BasicLayer {
  public:
    static constexpr const char* kLayoutFile = "mainscene/RecoverHP.csb";

    static PvPRecoverHPView* create(bool recover);
    bool initWithRecover(bool recover);
    void buttonClicked(eng::Ref* sender);

    virtual std::function<void()> getCallbackHandler() const { return callbackHandler_; }
    virtual void setCallbackHandler(std::function<void()> handler) { callbackHandler_ = std::move(handler); }
    virtual eng::ui::TextBMFont* getValueLab() const { return valueLab_; }
    virtual void setValueLab(eng::ui::TextBMFont* label) { valueLab_ = label; }
    virtual eng::ui::TextBMFont* getDesLab() const { return desLab_; }
    virtual void setDesLab(eng::ui::TextBMFont* label) { desLab_ = label; }

    eng::ui::Button* getButton(const char* name) const;
    // True for the recovery popup that the hub opens.
    bool isRecoverMode() const { return recover_; }

  protected:
    PvPRecoverHPView() = default;

  private:
    void refresh();
    void showRestored();

    bool recover_ = true;
    std::function<void()> callbackHandler_;
    // Children of the layout.
    eng::ui::TextBMFont* valueLab_ = nullptr;
    eng::ui::TextBMFont* desLab_ = nullptr;
    eng::Node* layout_ = nullptr;
    AliveToken alive_;
};
