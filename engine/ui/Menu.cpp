/*
 * Implements menu items and the menu that turns touches into activations. The menu's listener
 * finds the item under the finger with itemForTouch, holds it in selectedItem_ while the finger is
 * on it, and calls activate when the touch ends there. Picture items answer each change of state
 * by showing one of up to three sprites. The listener is made in init, registered in onEnter and
 * removed in onExit, so init must succeed before the menu enters a scene.
 */
#include "engine/ui/Menu.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Initialized.h"

namespace eng {

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);
    Callback callback = callback_;  // the callback may replace itself
    callback(this);
}

Rect MenuItem::rect() const {
    return getBoundingBox();
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback) {
    return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    auto* item = new MenuItemImage();
    return initialized(item, item->initWithImages(normalImage, selectedImage, disabledImage, callback));
}

bool MenuItemImage::initWithImages(const std::string& normal, const std::string& selected,
                                   const std::string& disabled, const Callback& callback) {
    if (!init()) return false;
    normal_ = Sprite::create(normal);
    if (!normal_) {
        log("MenuItemImage: normal picture %s cannot be loaded", normal.c_str());
        return false;
    }
    // An empty name or a failed load leaves the pointer null, and getShownImage then falls back to
    // the normal picture. Only the normal picture is required.
    if (!selected.empty()) selected_ = Sprite::create(selected);
    if (!disabled.empty()) disabled_ = Sprite::create(disabled);
    for (Sprite* sprite : {normal_.get(), selected_.get(), disabled_.get()}) {
        if (!sprite) continue;
        // Puts the lower left corners of all the pictures at the item's origin, so that they cover
        // each other.
        sprite->setAnchorPoint({0, 0});
        addChild(sprite);
    }
    setAnchorPoint({0.5f, 0.5f});
    // The touch area follows the normal picture, even when another one has a different size.
    setContentSize(normal_->getContentSize());
    setCallback(callback);
    showPicture();
    return true;
}

// Disabled wins over selected: an item disabled while selected shows its disabled picture, or the
// normal one if it has none.
Sprite* MenuItemImage::getShownImage() const {
    if (!isEnabled() && disabled_) return disabled_.get();
    if (isEnabled() && isSelected() && selected_) return selected_.get();
    return normal_.get();
}

void MenuItemImage::showPicture() {
    Sprite* shown = getShownImage();
    for (Sprite* sprite : {normal_.get(), selected_.get(), disabled_.get()}) {
        if (sprite) sprite->setVisible(sprite == shown);
    }
}

// The base call comes first because showPicture reads the state it sets; selected and unselected
// keep the same order.
void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showPicture();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showPicture();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showPicture();
}

std::string MenuItemImage::getDescription() const {
    return "<MenuItemImage | tag = " + std::to_string(getTag()) + ">";
}

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    Vector<MenuItem*> list;
    for (MenuItem* item : items)
        list.pushBack(item);
    return createWithArray(list);
}

Menu* Menu::createWithArray(const Vector<MenuItem*>& items) {
    auto* menu = new Menu();
    bool ok = menu->init();
    if (ok) {
        for (MenuItem* item : items)
            menu->addChild(item);
    }
    return initialized(menu, ok);
}

bool Menu::init() {
    if (!Node::init()) return false;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        // While an item is selected, a second touch is refused.
        if (!enabled_ || selectedItem_) return false;
        // itemForTouch checks only the item's own visibility, so a hidden menu or ancestor has to
        // be ruled out here.
        for (Node* node = this; node; node = node->getParent()) {
            if (!node->isVisible()) return false;
        }
        selectedItem_ = itemForTouch(touch->getLocation());
        if (!selectedItem_) return false;
        selectedItem_->selected();
        return true;
    };
    // Sliding from one item to another moves the selection along, and sliding off all items leaves
    // selectedItem_ null until the finger is over one again.
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        MenuItem* over = itemForTouch(touch->getLocation());
        if (over == selectedItem_.get()) return;
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = over;
        if (selectedItem_) selectedItem_->selected();
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        // The local reference keeps the item alive, and the member is cleared before activate, so
        // the callback runs with nothing selected in the menu.
        RefPtr<MenuItem> item = selectedItem_;
        selectedItem_ = nullptr;
        if (!item) return;
        item->unselected();
        // The end may come without a move to where it lands.
        if (itemForTouch(touch->getLocation()) == item.get()) item->activate();
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) {
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
    };
    return true;
}

// The callbacks capture a bare this, and the listener is reference counted and can outlive the
// menu, so they are cleared here. The listener is null if init did not get as far as making it.
Menu::~Menu() {
    if (!listener_) return;
    listener_->onTouchBegan = nullptr;
    listener_->onTouchMoved = nullptr;
    listener_->onTouchEnded = nullptr;
    listener_->onTouchCancelled = nullptr;
}

// The point is converted to the menu's space because rect is in the space of the item's parent.
// Hidden and disabled items are passed over, so an item behind them can take the touch.
MenuItem* Menu::itemForTouch(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    // Front-most first: the children are kept in drawing order.
    const auto& children = getChildren();
    for (auto it = children.raw().rbegin(); it != children.raw().rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding cancels the extra one that the loop adds. Heights 40 and 20
    // with padding 5 give 65, so y starts at 32.5 and the items are set at 12.5 and -22.5. These
    // are centres, which suits items with a centre anchor.
    float height = -padding;
    for (Node* child : getChildren())
        height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : getChildren()) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

// Widths 30 and 50 with padding 10 give 90, so x starts at -45 and the items are set at -30 and
// 20.
void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* child : getChildren())
        width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2;
    for (Node* child : getChildren()) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::onEnter() {
    Node::onEnter();
    if (!listener_->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    getEventDispatcher()->removeEventListener(listener_);
    // Drops a touch in progress, so that an item does not stay selected when the menu comes back.
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
    Node::onExit();
}

std::string Menu::getDescription() const {
    return "<Menu | tag = " + std::to_string(getTag()) + ">";
}

}  // namespace eng
