/*
 * Keeps three renderers, index 0 for normal, 1 for pressed and 2 for disabled, and shows one at a
 * time. The press-state hooks lead to show, which records the look and sets visibility and zoom.
 * Loading a picture ends in show as well, so the choice of renderer is worked out afresh. An empty
 * name in files_ sends that look back to index 0, which also supplies the button's natural size.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Initialized.h"
#include "engine/ui/Picture.h"

namespace eng::ui {

Button* Button::create() {
    auto* button = new Button();
    return initialized(button, button->init());
}

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType type) {
    Button* button = create();
    if (button) button->loadTextures(normalImage, selectedImage, disableImage, type);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    for (auto& renderer : renderers_) {
        renderer = Scale9Sprite::create();
        if (!renderer) return false;
        renderer->setScale9Enabled(false);
    }
    title_ = Label::create();
    if (!title_) return false;
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(selected, type);
    loadTextureDisabled(disabled, type);
}

bool Button::loadTextureNormal(const std::string& file, TextureResType type) {
    bool ok = loadTexture(0, file, type);
    // Only the normal picture reports a size, because getVirtualRendererSize reads renderer 0. The
    // report is made even when the load fails.
    rendererSizeChanged(getVirtualRendererSize());
    return ok;
}

bool Button::loadTexturePressed(const std::string& file, TextureResType type) {
    return loadTexture(1, file, type);
}

bool Button::loadTextureDisabled(const std::string& file, TextureResType type) {
    return loadTexture(2, file, type);
}

bool Button::loadTexture(int index, const std::string& file, TextureResType type) {
    auto i = static_cast<std::size_t>(index);
    // A failed load returns before the stored name, type and look are touched.
    if (!loadPicture(renderers_[i], file, type)) return false;
    files_[i] = file;
    types_[i] = type;
    onSizeChanged();
    // The new name can end a fallback: loading a pressed picture while the button is pressed
    // switches from renderer 0 to renderer 1.
    show(look_);
    return true;
}

Scale9Sprite* Button::getShownRenderer() const {
    std::size_t index = look_ == Look::PRESSED ? 1 : look_ == Look::DISABLED ? 2 : 0;
    // PRESSED starts at index 1, but with files_[1] empty it becomes 0, so the normal renderer
    // stays up.
    if (files_[index].empty()) index = 0;
    return renderers_[index].get();
}

std::string Button::getShownFile() const {
    std::size_t index = look_ == Look::PRESSED ? 1 : look_ == Look::DISABLED ? 2 : 0;
    return files_[index].empty() ? files_[0] : files_[index];
}

void Button::show(Look look) {
    look_ = look;
    Scale9Sprite* shown = getShownRenderer();
    for (auto& renderer : renderers_) {
        renderer->setVisible(renderer.get() == shown);
        // Each renderer goes back to scale 1 first, so the zoom of an earlier press does not
        // stick.
        renderer->setScale(1);
    }
    // The zoom goes on whichever renderer is shown, so it also works when the normal picture
    // stands in. The default 0.1 gives a scale of 1.1.
    if (look == Look::PRESSED && pressedActionEnabled_) shown->setScale(1 + zoomScale_);
}

void Button::onPressStateChangedToNormal() {
    show(Look::NORMAL);
}
void Button::onPressStateChangedToPressed() {
    show(Look::PRESSED);
}
void Button::onPressStateChangedToDisabled() {
    show(Look::DISABLED);
}

void Button::setScale9Enabled(bool enabled) {
    scale9Enabled_ = enabled;
    for (auto& renderer : renderers_)
        renderer->setScale9Enabled(enabled);
    // A sliced button is stretched to its content size, so it must stop following the picture's
    // size. Turning slicing off does not turn that adapting back on.
    if (enabled) ignoreContentAdaptWithSize(false);
    onSizeChanged();
}

void Button::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    for (auto& renderer : renderers_)
        renderer->setCapInsets(insets);
}

void Button::onSizeChanged() {
    if (!scale9Enabled_) return;
    for (auto& renderer : renderers_) {
        if (renderer) renderer->setPreferredSize(getContentSize());
    }
}

void Button::setTitleText(const std::string& text) {
    title_->setString(text);
}

Color3B Button::getTitleColor() const {
    const Color4B& c = title_->getTextColor();
    return {c.r, c.g, c.b};
}

Size Button::getVirtualRendererSize() const {
    return renderers_[0]->getOriginalSize();
}

Widget* Button::createCloneInstance() const {
    return Button::create();
}

void Button::copySpecialProperties(const Widget* model) {
    auto* button = dynamic_cast<const Button*>(model);
    if (!button) return;
    // Slicing is copied before the pictures, because loadTexture calls onSizeChanged, which does
    // nothing while scale9Enabled_ is false.
    setScale9Enabled(button->scale9Enabled_);
    setCapInsets(button->capInsets_);
    for (int i = 0; i < 3; ++i) {
        auto k = static_cast<std::size_t>(i);
        if (!button->files_[k].empty()) loadTexture(i, button->files_[k], button->types_[k]);
    }
    // loadTexture does not report a size as loadTextureNormal does, so it is done once here, after
    // the pictures are in.
    rendererSizeChanged(getVirtualRendererSize());
    title_->setSystemFontName(button->getTitleFontName());
    title_->setSystemFontSize(button->getTitleFontSize());
    // Copied as a four-part colour, since getTitleColor would drop the alpha.
    title_->setTextColor(button->title_->getTextColor());
    setTitleText(button->getTitleText());
    pressedActionEnabled_ = button->pressedActionEnabled_;
    zoomScale_ = button->zoomScale_;
}

std::string Button::getDescription() const {
    return "<Button | name = " + getName() + ", tag = " + std::to_string(getTag()) + ">";
}

}  // namespace eng::ui
