// A group of tappable picture items. The menu takes a touch that begins on one of its
// enabled, visible items, shows that item selected while the finger is on it, and
// activates it when the touch ends on it.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace eng {

class EventListenerTouchOneByOne;

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    // Calls the callback (the item is kept alive while it runs).
    virtual void activate();
    // The item's rectangle in its parent's space.
    Rect rect() const;

  protected:
    MenuItem() = default;

  private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
  public:
    // nullptr when the normal picture cannot be loaded; a missing selected or disabled
    // picture leaves the normal one in its place (with a log line).
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);

    // The picture shown now: normal, selected or disabled.
    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getSelectedImage() const { return selected_.get(); }
    Sprite* getDisabledImage() const { return disabled_.get(); }
    Sprite* getShownImage() const;

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;
    std::string getDescription() const override;

  protected:
    MenuItemImage() = default;

  private:
    bool initWithImages(const std::string& normal, const std::string& selected, const std::string& disabled,
                        const Callback& callback);
    void showPicture();

    RefPtr<Sprite> normal_, selected_, disabled_;
};

class Menu : public Node {
  public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const Vector<MenuItem*>& items);
    bool init() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Stacks the items top to bottom (left to right) around the menu's origin.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override;

  protected:
    Menu() = default;
    ~Menu() override;

  private:
    MenuItem* itemForTouch(const Vec2& worldPoint) const;

    bool enabled_ = true;
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItem> selectedItem_;
};

}  // namespace eng
