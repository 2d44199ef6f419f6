/*
 * Holds the panel's settings and one background renderer, made in init and kept for the panel's
 * life. Changes of picture, slicing or size meet in onSizeChanged, which stretches the background
 * only when it is nine-sliced.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/Initialized.h"
#include "engine/ui/Picture.h"

namespace eng::ui {

Layout* Layout::create() {
    auto* layout = new Layout();
    return initialized(layout, layout->init());
}

bool Layout::init() {
    if (!Widget::init()) return false;
    // Puts the panel's position at its lower left corner.
    setAnchorPoint({0, 0});
    backgroundRenderer_ = Scale9Sprite::create();
    backgroundRenderer_->setScale9Enabled(false);
    return backgroundRenderer_ != nullptr;
}

bool Layout::setBackGroundImage(const std::string& file, TextureResType type) {
    // On failure the stored file name and type stay as they were.
    if (!loadPicture(backgroundRenderer_, file, type)) return false;
    backgroundFile_ = file;
    backgroundType_ = type;
    onSizeChanged();
    return true;
}

void Layout::removeBackGroundImage() {
    // The empty name takes the ordinary loading path, and once stored it tells a clone that there
    // is no picture to copy.
    setBackGroundImage(std::string());
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    backgroundRenderer_->setScale9Enabled(enabled);
    onSizeChanged();
}

void Layout::onSizeChanged() {
    // The renderer is null until init has made it, so a size change before then is skipped.
    if (backgroundRenderer_ && backgroundRenderer_->isScale9Enabled()) {
        backgroundRenderer_->setPreferredSize(getContentSize());
    }
}

Widget* Layout::createCloneInstance() const {
    return Layout::create();
}

void Layout::copySpecialProperties(const Widget* model) {
    auto* layout = dynamic_cast<const Layout*>(model);
    if (!layout) return;
    layoutType_ = layout->layoutType_;
    clippingEnabled_ = layout->clippingEnabled_;
    clippingType_ = layout->clippingType_;
    colorType_ = layout->colorType_;
    backgroundColor_ = layout->backgroundColor_;
    backgroundOpacity_ = layout->backgroundOpacity_;
    // Slicing goes in before the picture, so the size refresh at the end of setBackGroundImage
    // already stretches it.
    backgroundRenderer_->setScale9Enabled(layout->isBackGroundImageScale9Enabled());
    backgroundRenderer_->setCapInsets(layout->getBackGroundImageCapInsets());
    if (!layout->backgroundFile_.empty())
        setBackGroundImage(layout->backgroundFile_, layout->backgroundType_);
}

std::string Layout::getDescription() const {
    return "<Layout | name = " + getName() + ", tag = " + std::to_string(getTag()) + ">";
}

}  // namespace eng::ui
