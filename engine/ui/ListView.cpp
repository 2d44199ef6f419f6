/*
 * Keeps items_, the ordered list of item widgets, in step with the scroll view's children and
 * works out positions from it. Inserting or removing changes items_ and the children first and
 * then runs doLayout, which sizes the inner container and places the items one by one. Touches
 * come through interceptTouchEvent, which finds the touched item by climbing the parents and
 * reports start and end to listCallback_. A clone of the list is filled by pushing clones of the
 * model's items.
 */
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Initialized.h"

namespace eng::ui {

namespace {
Size shownSize(const Node* node) {
    const Size& size = node->getContentSize();
    return {size.width * std::fabs(node->getScaleX()), size.height * std::fabs(node->getScaleY())};
}
}  // namespace

ListView* ListView::create() {
    auto* list = new ListView();
    return initialized(list, list->init());
}

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::pushBackDefaultItem() {
    insertDefaultItem(items_.size());
}

void ListView::insertDefaultItem(std::size_t index) {
    if (!model_) {
        log("ListView %s: no item model", getName().c_str());
        return;
    }
    insertCustomItem(model_->clone(), index);
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(Widget* item, std::size_t index) {
    if (!item) return;
    // An index past the end is clamped, so the item is appended. addChild is not told the index;
    // the place on screen comes from the order in items_ when doLayout runs.
    items_.insert(std::min(index, items_.size()), item);
    addChild(item);
    doLayout();
}

void ListView::removeItem(std::size_t index) {
    Widget* item = items_.at(index);
    if (!item) return;
    // Holds the widget through both removals, since items_ or the parent may have the last
    // reference to it.
    RefPtr<Widget> keep(item);
    items_.erase(index);
    ScrollView::removeChild(item, true);
    doLayout();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    // The swap empties items_ before the first child goes, and the layout runs once at the end
    // instead of once per item.
    Vector<Widget*> old;
    old.swap(items_);
    for (Widget* item : old)
        ScrollView::removeChild(item, true);
    selectedIndex_ = -1;
    doLayout();
}

// Sends items through removeItem so that items_ does not keep a widget that is no longer a child;
// other children go straight to the scroll view.
void ListView::removeChild(Node* child, bool cleanup) {
    if (auto* widget = dynamic_cast<Widget*>(child); widget && items_.contains(widget)) {
        removeItem(static_cast<std::size_t>(items_.getIndex(widget)));
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    removeAllItems();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    doLayout();
}

// The inner container takes its cross size from the view, so a resize needs a new layout.
void ListView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    doLayout();
}

void ListView::doLayout() {
    if (!getInnerContainer()) return;
    const Size view = getContentSize();
    const bool horizontal = getDirection() == Direction::HORIZONTAL;
    float length = 0;
    for (Widget* item : items_)
        length += horizontal ? shownSize(item).width : shownSize(item).height;
    if (!items_.empty()) length += margin_ * static_cast<float>(items_.size() - 1);
    setInnerContainerSize(horizontal ? Size(length, view.height) : Size(view.width, length));

    // Read back instead of reusing length, because the items must be placed against the size the
    // container really has.
    const Size inner = getInnerContainerSize();
    // Y grows upwards, so a vertical list starts at the top edge and counts down. With heights 50
    // and 30, margin 10, centre anchors and an inner height of 90, the first item lands at y = 90
    // - 50 + 25 = 65, at drops to 30, and the second lands at 15.
    float at = horizontal ? 0 : inner.height;  // left edge, or top edge, of the next item
    for (Widget* item : items_) {
        const Size size = shownSize(item);
        const Vec2 anchor = item->getAnchorPoint();
        if (horizontal) {
            float y = 0;
            if (gravity_ == Gravity::TOP) {
                y = inner.height - size.height;
            } else if (gravity_ != Gravity::BOTTOM) {
                y = (inner.height - size.height) / 2;
            }
            item->setPosition(at + anchor.x * size.width, y + anchor.y * size.height);
            at += size.width + margin_;
        } else {
            float x = 0;
            if (gravity_ == Gravity::RIGHT) {
                x = inner.width - size.width;
            } else if (gravity_ != Gravity::LEFT) {
                x = (inner.width - size.width) / 2;
            }
            item->setPosition(x + anchor.x * size.width, at - size.height + anchor.y * size.height);
            at -= size.height + margin_;
        }
    }
}

// Climbs from the touched widget until it meets one held in items_, so a touch on a button inside
// an item counts for that item. The climb ends at the list itself.
std::ptrdiff_t ListView::itemIndexOf(Widget* descendant) const {
    for (Node* node = descendant; node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            std::ptrdiff_t index = items_.getIndex(widget);
            if (index >= 0) return index;
        }
        if (node == this) break;
    }
    return -1;
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    RefPtr<ListView> keep(this);
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (type == TouchEventType::MOVED) return;
    // The index stays set after the touch ends, so getCurSelectedIndex still answers then. Any
    // type other than BEGAN and MOVED is reported as the end, for the item where the touch began.
    if (type == TouchEventType::BEGAN) selectedIndex_ = itemIndexOf(sender);
    if (selectedIndex_ < 0 || !listCallback_) return;
    // Calling a copy lets the callback replace listCallback_ while it runs.
    ccListViewCallback callback = listCallback_;
    callback(this, type == TouchEventType::BEGAN ? EventType::ON_SELECTED_ITEM_START
                                                 : EventType::ON_SELECTED_ITEM_END);
}

Widget* ListView::createCloneInstance() const {
    return ListView::create();
}

void ListView::copySpecialProperties(const Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* list = dynamic_cast<const ListView*>(model);
    if (!list) return;
    margin_ = list->margin_;
    gravity_ = list->gravity_;
    if (list->model_) model_ = list->model_->clone();
}

// Pushing each clone fills the new list's items_ as well as its children; children of the model
// that are not items are not copied here.
void ListView::copyClonedWidgetChildren(const Widget* model) {
    auto* list = dynamic_cast<const ListView*>(model);
    if (!list) return;
    for (Widget* item : list->items_)
        pushBackCustomItem(item->clone());
}

std::string ListView::getDescription() const {
    return "<ListView | name = " + getName() + ", items = " + std::to_string(items_.size()) + ">";
}

}  // namespace eng::ui
