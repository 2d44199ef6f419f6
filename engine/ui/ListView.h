// A scroll view whose children are items laid out one after another: top to bottom
// (vertical) or left to right (horizontal), with a margin between them. New items can
// be made from an item model (a template widget that is cloned).
#pragma once

#include <functional>

#include "engine/ui/ScrollView.h"

namespace eng::ui {

class ListView : public ScrollView {
  public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using ccListViewCallback = std::function<void(Ref* sender, EventType type)>;

    static ListView* create();
    bool init() override;

    // The list keeps its own copy of the model's state at the time of each push.
    void setItemModel(Widget* model) { model_ = model; }
    Widget* getItemModel() const { return model_.get(); }
    // A clone of the model at the end (or at `index`); nothing without a model.
    void pushBackDefaultItem();
    void insertDefaultItem(std::size_t index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, std::size_t index);
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    const Vector<Widget*>& getItems() const { return items_; }
    // nullptr past the end.
    Widget* getItem(std::size_t index) const { return items_.at(index); }
    // -1 when the widget is not an item.
    std::ptrdiff_t getIndex(Widget* item) const { return items_.getIndex(item); }

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    // Places the items and sizes the inner container; every change calls it.
    void doLayout();

    // The item that a touch began on last, or -1.
    std::ptrdiff_t getCurSelectedIndex() const { return selectedIndex_; }
    using ScrollView::addEventListener;
    void addEventListener(ccListViewCallback callback) { listCallback_ = std::move(callback); }

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setContentSize(const Size& size) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    std::string getDescription() const override;

  protected:
    ListView() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;

  private:
    std::ptrdiff_t itemIndexOf(Widget* descendant) const;

    Vector<Widget*> items_;
    RefPtr<Widget> model_;
    float margin_ = 0;
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
    std::ptrdiff_t selectedIndex_ = -1;
    ccListViewCallback listCallback_;
};

}  // namespace eng::ui
