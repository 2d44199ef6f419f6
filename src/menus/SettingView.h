// The settings screen: music, sound-effect and tap-grid switches, rating, the advanced
// tutorial battle and the contact mail.
#pragma once

#include <string>

#include "ui/BasicLayer.h"

namespace eng::ui {
class TextBMFont;
}

class SettingView : public BasicLayer {
  public:
    static constexpr const char* kLayoutFile = "ver20ui/seting/View.csb";
    static constexpr float kDotOnX = 298, kDotOffX = 169, kDotY = 48;

    SettingView() = default;
    bool init() override;

    virtual eng::Node* getContentNode() const { return contentNode_; }
    virtual void setContentNode(eng::Node* node) { contentNode_ = node; }
    virtual eng::ui::TextBMFont* getStorageLab() const { return storageLab_; }
    virtual void setStorageLab(eng::ui::TextBMFont* label) { storageLab_ = label; }

    void switcherChanged(eng::Ref* sender);
    void clickFeedBack(eng::Ref* sender);
    void updateSwitcher(eng::Node* panel, bool on, bool animated);

    // The stored switch values, on when absent.
    static bool isMusicOn();
    static bool isSoundEffectOn();
    static bool isTapGridOn();

  private:
    void setUpSwitch(eng::Node* panel, const char* key, const char* caption);

    eng::Node* contentNode_ = nullptr;           // a child
    eng::ui::TextBMFont* storageLab_ = nullptr;  // in the content node
};
