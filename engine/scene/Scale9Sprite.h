// A nine-slice picture: the corners keep their size, the edges and the centre stretch to
// the preferred size.
#pragma once

#include "engine/scene/Sprite.h"

namespace eng {

class Scale9Sprite : public Sprite {
  public:
    static Scale9Sprite* create();
    // nullptr when the picture cannot be loaded.
    static Scale9Sprite* create(const std::string& filename, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

    // The stretchable centre, in the picture's pixels.
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    // The size it is drawn at (its content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The picture's own size.
    const Size& getOriginalSize() const { return originalSize_; }

    // Off: drawn like a plain sprite at the picture's size.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }

    std::string getDescription() const override;

  protected:
    Scale9Sprite() = default;
    void pictureSizeChanged(const Size& size) override;

  private:
    Rect capInsets_;
    Size originalSize_;
    bool scale9Enabled_ = true;
    bool hasPicture_ = false;
};

}  // namespace eng
