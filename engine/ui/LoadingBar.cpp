/*
 * Shows a picture together with a fill percentage, which setPercent keeps within 0 to 100 and
 * getFilledRect turns into a rectangle.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/scene/Initialized.h"

namespace eng::ui {

LoadingBar* LoadingBar::create() {
    auto* bar = new LoadingBar();
    return initialized(bar, bar->init());
}

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

// The result of loadTexture is not checked, so a bar whose picture fails to load is still
// returned, with its percentage set.
LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType type, float percentage) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(textureName, type);
    bar->setPercent(percentage);
    return bar;
}

bool LoadingBar::loadTexture(const std::string& texture, TextureResType type) {
    return loadRendererPicture(texture, type);
}

void LoadingBar::setPercent(float percent) {
    // NaN compares false both ways and would pass a plain clamp.
    percent_ = percent >= 0 ? std::min(percent, 100.0f) : 0.0f;
}

// At 25 percent a bar 200 wide gives x = 0 and width 50 for LEFT, and x = 150 with the same width
// for RIGHT.
Rect LoadingBar::getFilledRect() const {
    const Size size = getContentSize();
    const float filled = size.width * percent_ / 100.0f;
    return direction_ == Direction::LEFT ? Rect(0, 0, filled, size.height)
                                         : Rect(size.width - filled, 0, filled, size.height);
}

Widget* LoadingBar::createCloneInstance() const {
    return LoadingBar::create();
}

void LoadingBar::copySpecialProperties(const Widget* model) {
    auto* bar = dynamic_cast<const LoadingBar*>(model);
    if (!bar) return;
    copyPictureSettings(*bar);
    // A model without a picture leaves the copy's picture alone. The percentage below is assigned
    // directly because the model's value has already been through the clamp or is the default.
    if (!bar->file_.empty()) loadTexture(bar->file_, bar->type_);
    direction_ = bar->direction_;
    percent_ = bar->percent_;
}

std::string LoadingBar::getDescription() const {
    return "<LoadingBar | name = " + getName() + ", percent = " + std::to_string(percent_) + ">";
}

}  // namespace eng::ui
