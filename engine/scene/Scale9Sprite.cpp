/*
 * Extends the sprite with a size that is independent of its picture. The base class reports each
 * picture's size through pictureSizeChanged, and this class decides there whether the content size
 * follows it.
 */
#include "engine/scene/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Initialized.h"

namespace eng {

Scale9Sprite* Scale9Sprite::create() {
    auto* sprite = new Scale9Sprite();
    return initialized(sprite, sprite->init());
}

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    sprite->capInsets_ = capInsets;
    return initialized(sprite, sprite->initWithFile(filename));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    sprite->capInsets_ = capInsets;
    return initialized(sprite, sprite->initWithSpriteFrame(frame));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Scale9Sprite: sprite frame %s is not in the cache", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame, capInsets);
}

// Switching off overwrites the preferred size with the picture's; switching on again does not
// bring it back, so the caller has to set it anew.
void Scale9Sprite::setScale9Enabled(bool enabled) {
    scale9Enabled_ = enabled;
    if (!enabled) setContentSize(originalSize_);
}

// A 40x40 picture first sets the size to 40x40. After a preferred size of 200x60, a 50x50 picture
// changes only originalSize_, and the content stays 200x60 while nine-slice drawing is enabled.
void Scale9Sprite::pictureSizeChanged(const Size& size) {
    originalSize_ = size;
    // The first picture gives the size; later ones keep the preferred size.
    if (!hasPicture_ || !scale9Enabled_) setContentSize(size);
    hasPicture_ = true;
}

std::string Scale9Sprite::getDescription() const {
    return "<Scale9Sprite | tag = " + std::to_string(getTag()) + ", texture = " + getTextureName() + ">";
}

}  // namespace eng
