// The move-list guide of one style: a strip of its skills with a fish-eye focus, the grid
// on which the focused skill is entered with its hint, a still demo fighter, and a row of
// the learned styles to switch between.
#pragma once

#include <string>
#include <vector>

#include "battle/hud/SkillOpGridPanel.h"
#include "ui/BasicLayer.h"

class SkillBookInfo;
class SkillInfo;

namespace eng::ui {
class ImageView;
class ScrollView;
class TextBMFont;
}  // namespace eng::ui

class KungfuGuide : public BasicLayer {
  public:
    // Used both to create the layout and to look up named nodes inside it.
    static constexpr const char* kLayoutFile = "ver20ui/kungfuGuide/View.csb";
    static constexpr int kZOrder = 999;

    static KungfuGuide* create();
    // Centres the view on the parent and adds it; a null parent does nothing.
    void show(eng::Node* parent);
    bool init() override;

    virtual eng::ui::ScrollView* getSkillScroll() const { return skillScroll_; }
    virtual void setSkillScroll(eng::ui::ScrollView* scroll) { skillScroll_ = scroll; }
    virtual eng::ui::Widget* getSkillItem() const { return skillItem_; }
    virtual void setSkillItem(eng::ui::Widget* item) { skillItem_ = item; }
    virtual eng::ui::TextBMFont* getIndexLab() const { return indexLab_; }
    virtual void setIndexLab(eng::ui::TextBMFont* label) { indexLab_ = label; }
    virtual eng::ui::ImageView* getKungfuIcon() const { return kungfuIcon_; }
    virtual void setKungfuIcon(eng::ui::ImageView* icon) { kungfuIcon_ = icon; }
    virtual eng::ui::TextBMFont* getKungfuLab() const { return kungfuLab_; }
    virtual void setKungfuLab(eng::ui::TextBMFont* label) { kungfuLab_ = label; }

    void closeView(eng::Ref* sender);
    void clickKungfuChangeButton(eng::Ref* sender);
    void selectKungfu(eng::Ref* sender);
    void clickSkill(eng::Ref* sender);

    void loadSkillGird();
    // Replaces the strip's items and resets the selection to the first skill.
    void loadSkillList(eng::ui::ScrollView* scroll);
    void showKongfuList();
    // Called for each scroll event, so it must stay cheap.
    void updateSkillItem();
    void skillDidSelected();
    // Tap skills before swipe skills.
    static bool TapToSwipeSkill(const SkillInfo* a, const SkillInfo* b);

    SkillBookInfo* getShownBook() const { return book_; }
    const std::vector<SkillInfo*>& getSkills() const { return skills_; }
    int getSelectedIndex() const { return selected_; }
    SkillOpGridPanel* getSwipeGrid() const { return swipeGrid_; }
    SkillOpGridPanel* getTapGrid() const { return tapGrid_; }
    eng::Node* getKungfuPage() const { return kungfuPage_; }
    eng::Node* getFocus() const { return focus_; }
    eng::Node* getDemoFighter() const { return demoFighter_; }

  protected:
    KungfuGuide() = default;

  private:
    // The node pointers below are not retained here: they belong to the layout's tree or to nodes
    // added to it, and stay null when the layout lacks them.
    eng::ui::ScrollView* skillScroll_ = nullptr;
    // Template for the strip's items, never itself put in the strip.
    eng::ui::Widget* skillItem_ = nullptr;
    eng::ui::TextBMFont* indexLab_ = nullptr;
    eng::ui::ImageView* kungfuIcon_ = nullptr;
    eng::ui::TextBMFont* kungfuLab_ = nullptr;
    eng::Node* kungfuBtn_ = nullptr;
    eng::Node* kungfuPage_ = nullptr;
    eng::Node* gridLayer_ = nullptr;
    // The style on show, borrowed from the player record; it may differ from the one in use.
    SkillBookInfo* book_ = nullptr;
    // Borrowed skills in display order; the index equals the item's tag.
    std::vector<SkillInfo*> skills_;
    // Always the size of skills_ once loadSkillList has run; change the two together.
    int skillCount_ = 0;
    // Tag of the item nearest the focus point, updated while scrolling and not just at the end.
    int selected_ = 0;
    // The two grids share one place; skillDidSelected shows one and hides the other.
    SkillOpGridPanel* swipeGrid_ = nullptr;
    SkillOpGridPanel* tapGrid_ = nullptr;
    eng::Node* focus_ = nullptr;
    // Made once and kept when the style changes.
    eng::Node* demoFighter_ = nullptr;
};
