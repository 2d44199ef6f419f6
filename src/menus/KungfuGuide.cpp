/*
 * Builds the guide from a layout whose nodes are recognised by name, then fills it from the style
 * the player is using. Choosing another style in the row rebuilds the skill strip through the same
 * loader. Scrolling drives the rest: each scroll event rescales the items and records the one
 * nearest the focus point, and when the movement ends that item's hint appears on the tap or the
 * swipe grid. An item's tag is its index in the sorted skill list, which ties the strip, the
 * selection and the hints together.
 */
#include "menus/KungfuGuide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/CurrentRecord.h"
#include "data/PlayerInfo.h"
#include "data/SkillBookInfo.h"
#include "data/SkillInfo.h"
#include "engine/base/Color.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "fighter/ShowModePlayer.h"
#include "gm/GameManager.h"
#include "gm/Local.h"
#include "gm/UI.h"
#include "ui/LayoutChild.h"

using eng::ui::Button;
using eng::ui::ImageView;
using eng::ui::ScrollView;
using eng::ui::TextBMFont;
using eng::ui::Widget;

namespace {

using current::player;

// Gives null for a null parent, an absent node or a node of another type, so callers test the
// result once.
template <class T>
T* child(eng::Node* parent, const char* name) {
    return parent ? dynamic_cast<T*>(layoutChild(parent, name, KungfuGuide::kLayoutFile)) : nullptr;
}

}  // namespace

// The view comes back autoreleased: the caller must give it a parent, as show does, or retain it.
// A failed init deletes it and gives null.
KungfuGuide* KungfuGuide::create() {
    auto* view = new KungfuGuide();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

void KungfuGuide::show(eng::Node* parent) {
    if (!parent) return;
    // The anchor has to count for positioning, or the centre anchor set next would not centre the
    // view on its parent.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    setPosition(parent->getContentSize().width * 0.5f, parent->getContentSize().height * 0.5f);
    parent->addChild(this, kZOrder);
}

bool KungfuGuide::init() {
    if (!BasicLayer::init()) return false;
    setContentSize(eng::Size(kFrameWidth, kFrameHeight));
    if (eng::Sprite* bg = eng::Sprite::create("ver20ui/kungfuGuide/bg.png")) {
        bg->setAnchorPoint(eng::Vec2(0.5f, 0));
        // 1024 is the middle of the 2048-wide design frame.
        bg->setPosition(1024, 0);
        bg->setScale(kFrameHeight / GM::UI::getDeviceHeight());
        addChild(bg);
    }
    if (eng::Node* root = eng::ui::LayoutLoader::createNode(kLayoutFile)) {
        addChild(root);
        // Walks a copy of the child list, and only the root's direct children; deeper nodes are
        // looked up through child.
        const eng::Vector<eng::Node*> children = root->getChildren();
        for (eng::Node* node : children) {
            const std::string& name = node->getName();
            if (name == "close") {
                if (auto* close = dynamic_cast<Button*>(node)) {
                    close->addTouchEventListener([this](eng::Ref* sender, Widget::TouchEventType type) {
                        touchBtnAnimation(sender, type);
                    });
                    close->addClickEventListener([this](eng::Ref* sender) { closeView(sender); });
                    if (auto* txt = child<TextBMFont>(close, "txt"))
                        txt->setString(GM::Local::localString("退出"));
                }
            } else if (name == "model") {
                // The template item: loadSkillList clones it once per skill, so without it the
                // strip stays empty.
                setSkillItem(dynamic_cast<Widget*>(node));
            } else if (name == "indexLab") {
                setIndexLab(dynamic_cast<TextBMFont*>(node));
            } else if (name == "skillList") {
                if (auto* scroll = dynamic_cast<ScrollView*>(node)) {
                    scroll->setScrollBarEnabled(false);
                    setSkillScroll(scroll);
                }
            } else if (name == "kungfuBtn") {
                kungfuBtn_ = node;
                if (auto* button = dynamic_cast<Button*>(node)) {
                    button->addTouchEventListener([this](eng::Ref* sender, Widget::TouchEventType type) {
                        touchBtnAnimation(sender, type);
                    });
                    button->addClickEventListener(
                        [this](eng::Ref* sender) { clickKungfuChangeButton(sender); });
                    setKungfuIcon(child<ImageView>(button, "icon"));
                }
            } else if (name == "girdLayer") {
                gridLayer_ = node;
            } else if (name == "kungfuPage") {
                kungfuPage_ = node;
                // The style row starts hidden; the style button toggles it.
                node->setVisible(false);
            } else if (name == "kungfuTitle") {
                setKungfuLab(child<TextBMFont>(node, "txt"));
            }
        }
    }
    // Set before the loaders below, which read it: loadSkillList for the skills and showKongfuList
    // for the focus mark. Without a player it is null and the strip is empty.
    book_ = player() ? player()->usingSkillBookInfo : nullptr;
    loadSkillGird();
    loadSkillList(getSkillScroll());
    // Runs after the layout loop because it takes its height from the style button, which may come
    // later in the layout than the page itself.
    showKongfuList();
    ignoreTouch();
    return true;
}

// Creates both hint grids once at the same spot. Only one is to be seen at a time, so the swipe
// grid starts hidden and skillDidSelected swaps them.
void KungfuGuide::loadSkillGird() {
    if (!gridLayer_) return;
    const float w = getContentSize().width;
    swipeGrid_ = SkillOpGridPanel::create(5, 3, eng::Size(150, 150));
    tapGrid_ = SkillOpGridPanel::create(3, 3, eng::Size(150, 150));
    swipeGrid_->slideOriginPos = eng::Vec2(-30, 150);
    for (auto* grid : {swipeGrid_, tapGrid_}) {
        grid->setPosition(w / 3 + 30, 50);
        gridLayer_->addChild(grid);
    }
    swipeGrid_->setVisible(false);
}

// Strict ordering by opReqType, as the sort requires. Type 0 is the tap kind in skillDidSelected
// and so sorts ahead of positive types.
bool KungfuGuide::TapToSwipeSkill(const SkillInfo* a, const SkillInfo* b) {
    return a->opReqType < b->opReqType;
}

// Rebuilds the strip for the current style; runs at init and again after each choice in the style
// row. A null scroll view leaves everything as it was.
void KungfuGuide::loadSkillList(ScrollView* scroll) {
    if (!scroll) return;
    scroll->removeAllChildren();
    const float w = getContentSize().width;
    // The fighter survives rebuilds: it hangs on the grid layer, not in the scroll view, and is
    // made once whatever the style.
    if (!demoFighter_ && gridLayer_) {
        if (ShowModePlayer* fighter = ShowModePlayer::create(1.0f)) {
            fighter->setPosition(w * 0.3f, 200);
            gridLayer_->addChild(fighter);
            fighter->setAnimation(0, "skill_0030", false, 0, nullptr);
            fighter->setTimeScale(0);  // a still pose
            demoFighter_ = fighter;
        }
    }
    skills_.clear();
    if (book_) {
        if (kungfuIcon_) kungfuIcon_->loadTexture("ver20ui/ready/avatar_" + book_->categoryId + ".png");
        if (kungfuLab_) kungfuLab_->setString(book_->displayName);
        std::vector<std::string> ids;
        GM::GameManager::mySetStringArrayWithJsonData(
            ids, GM::GameManager::sharedManager()->getSkillBookConstInfo(book_->constId), "skillIdArray");
        // Ids the style does not resolve to a skill are dropped, so the strip can be shorter than
        // the configured list.
        for (const std::string& id : ids)
            if (SkillInfo* skill = book_->getOneSkillInfoWithId(id)) skills_.push_back(skill);
        // Stable, so skills of equal type keep their configured order.
        std::stable_sort(skills_.begin(), skills_.end(), TapToSwipeSkill);
    }
    skillCount_ = static_cast<int>(skills_.size());
    // Tags restart at 0 with the new list; an index left from a longer list could point past the
    // end.
    selected_ = 0;
    // Each item takes 250 and the remaining 1075 is room at the ends: 8 skills make a width of
    // 3075.
    scroll->setInnerContainerSize(eng::Size(250.0f * skillCount_ + 1075, 0));
    for (int i = 0; i < skillCount_ && skillItem_; ++i) {
        Widget* item = skillItem_->clone();
        if (!item) break;
        // Anchored at the middle of its bottom edge, so its x is its centre, which the focus
        // distance relies on. Item 0 is at 675 and item 3 at 1425.
        item->setAnchorPoint(eng::Vec2(0.5f, 0));
        item->setPosition(675 + 250.0f * i, 0);
        item->setVisible(true);
        // Index into skills_, read back by updateSkillItem.
        item->setTag(i);
        item->setTouchEnabled(true);
        item->setSwallowTouches(false);
        item->addClickEventListener([this](eng::Ref* sender) { clickSkill(sender); });
        if (auto* icon = child<ImageView>(item, "icon")) {
            icon->loadTexture("iconSkill/" + skills_[i]->chName + ".png");
            // A black tint turns the icon into a silhouette.
            icon->setColor(eng::Color3B::black());
            icon->setContentSize(icon->getVirtualRendererSize());
            icon->setScale(1.5f);
        }
        if (eng::Node* mark = layoutChild(item, "new", KungfuGuide::kLayoutFile)) mark->setVisible(i == 5);
        if (eng::Node* border = layoutChild(item, "border", KungfuGuide::kLayoutFile))
            border->setVisible(i == 1);
        scroll->addChild(item);
    }
    scroll->addEventListener([this](eng::Ref*, ScrollView::EventType type) {
        // Must come before the end test: it refreshes selected_, which skillDidSelected then
        // reads.
        updateSkillItem();
        if (type == ScrollView::EventType::SCROLLING_ENDED || type == ScrollView::EventType::AUTOSCROLL_ENDED)
            skillDidSelected();
    });
    // Applies scale, opacity and border now, since no scroll event has arrived for the new items
    // yet.
    updateSkillItem();
}

// Gives the strip its fish-eye look and finds the selection. Each item's distance from x 700 in
// the view becomes a closeness g from 1 at the focus down to 0 at 700 away. Unscrolled, item 0 at
// 675 is 25 off: g is 0.96 and it counts as focused. Item 1 at 925 is 225 off: g is 0.68, opacity
// 173 and scale 0.74.
void KungfuGuide::updateSkillItem() {
    ScrollView* scroll = getSkillScroll();
    if (!scroll) return;
    const float innerX = scroll->getInnerContainer()->getPositionX();
    // Negative means no item measured yet, so the first one is taken whatever its distance.
    float best = -1;
    for (eng::Node* node : scroll->getInnerContainer()->getChildren()) {
        const float d = innerX + node->getPositionX() - 700;
        const float distance = std::fabs(d);
        if (best < 0 || distance < best) {
            best = distance;
            selected_ = node->getTag();
        }
        eng::Node* border = layoutChild(node, "border", KungfuGuide::kLayoutFile);
        if (distance < 700) {
            const float g = 1 - distance / 700;
            // True within 70 of the focus. Items stand 250 apart, so no two can be focused at
            // once.
            if (g > 0.9f) {
                node->setOpacity(255);
                if (indexLab_) {
                    char text[32];
                    std::snprintf(text, sizeof text, "%d/%d", node->getTag(), skillCount_);
                    indexLab_->setString(text);
                }
                if (border) border->setVisible(true);
            } else {
                if (border) border->setVisible(false);
                node->setOpacity(static_cast<std::uint8_t>(g * 255));
            }
            node->setScale(0.2f + 0.8f * g);
        } else {
            if (border) border->setVisible(false);
            node->setOpacity(0);
        }
    }
}

// Only scrolls; the selection follows from the scroll events, and the hint appears once the
// movement ends.
void KungfuGuide::clickSkill(eng::Ref* sender) {
    auto* item = dynamic_cast<eng::Node*>(sender);
    ScrollView* scroll = getSkillScroll();
    if (!item || !scroll) return;
    const float scrollWidth = scroll->getContentSize().width;
    const float range = scroll->getInnerContainerSize().width - scrollWidth;
    // Also keeps the division below from dividing by zero.
    if (range <= 0) return;  // nothing to scroll
    // Scrolling that centres the item, as a share of the scrollable range. In a view 1350 wide
    // with 8 skills the range is 1725; item 3 at 1425 needs 750, about 43.5 percent. The centre,
    // 675, lies within 70 of the focus point.
    const float percent = std::fabs(scrollWidth * 0.5f - item->getPositionX()) * 100 / range;
    scroll->scrollToPercentHorizontal(percent, 0.2f, true);
}

// Shows the selected skill's hint on the grid of its kind and hides the other grid. The range
// check also covers an empty list, where selected_ is 0 and skillCount_ is 0.
void KungfuGuide::skillDidSelected() {
    if (selected_ < 0 || selected_ >= skillCount_ || !swipeGrid_ || !tapGrid_) return;
    SkillInfo* skill = skills_[selected_];
    const bool swipe = skill->opReqType != 0;
    if (swipe)
        swipeGrid_->showSlideHintForSkillId(skill->skillId, true);
    else
        tapGrid_->showClickHintForSkillId(skill->skillId, true);
    swipeGrid_->setVisible(swipe);
    tapGrid_->setVisible(!swipe);
}

// Builds the row of learned styles once, at init; later choices only move the focus mark.
void KungfuGuide::showKongfuList() {
    if (!kungfuPage_) return;
    const float w = getContentSize().width;
    eng::LayerColor* veil = eng::LayerColor::create(eng::Color4B(0, 0, 0, 180));
    if (!veil) return;
    kungfuPage_->addChild(veil);
    eng::Sprite* listbg = eng::Sprite::create("ver20ui/kungfuGuide/listbg.png");
    if (!listbg) return;
    listbg->setPosition(w * 0.5f, kungfuBtn_ ? kungfuBtn_->getPositionY() : 0);
    veil->addChild(listbg);
    const std::vector<SkillBookInfo*> books =
        player() ? player()->getSkillBookLearnedArray() : std::vector<SkillBookInfo*>();
    eng::Node* row = eng::Node::create();
    // One 150-wide slot per style; the centre anchor keeps the row in the middle of its background
    // for any number of styles.
    row->setContentSize(eng::Size(150.0f * books.size(), 150));
    row->setIgnoreAnchorPointForPosition(false);
    row->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    row->setPosition(listbg->getContentSize().width * 0.5f, listbg->getContentSize().height * 0.5f);
    listbg->addChild(row);
    eng::Sprite* focus = eng::Sprite::create("ver20ui/kungfuGuide/focus.png");
    // An empty sprite stands in for a missing picture, so the position calls below need no null
    // check.
    if (!focus) focus = eng::Sprite::create();
    focus->setAnchorPoint(eng::Vec2(0, 0));
    row->addChild(focus, 1);
    focus_ = focus;
    for (std::size_t i = 0; i < books.size(); ++i) {
        Button* button = Button::create("ver20ui/ready/avatar_" + books[i]->categoryId + ".png");
        if (!button) continue;
        const float width = button->getContentSize().width;
        // Scales the picture to 134 wide, leaving 16 of its 150 slot as a gap.
        if (width > 0) button->setScale(134 / width);
        button->setAnchorPoint(eng::Vec2(0, 0));
        button->setPosition(150.0f * i, 0);
        // The name carries the style id to selectKungfu, which looks the style up by it.
        button->setName(books[i]->constId);
        button->addClickEventListener([this](eng::Ref* sender) { selectKungfu(sender); });
        row->addChild(button);
        if (books[i] == book_) focus->setPosition(button->getPosition());
    }
}

// Switches the guide to the pressed style without changing which style the player uses. The row
// stays open. An id that no longer resolves keeps the old strip.
void KungfuGuide::selectKungfu(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (!button || !player()) return;
    if (focus_) focus_->setPosition(button->getPosition());
    SkillBookInfo* chosen = player()->getOneSkillBookWithConstId(button->getName());
    if (!chosen) return;
    book_ = chosen;
    loadSkillList(getSkillScroll());
}

void KungfuGuide::clickKungfuChangeButton(eng::Ref*) {
    if (kungfuPage_) kungfuPage_->setVisible(!kungfuPage_->isVisible());
}

void KungfuGuide::closeView(eng::Ref*) {
    // May release the last reference to this view, so no member may be touched afterwards.
    removeFromParent();
}
