/*
 * Keeps one picture renderer and the widget's size in step: without nine-slicing the widget takes
 * the picture's size, with it the picture is stretched to the widget's.
 */
#include "engine/ui/PictureWidget.h"

#include "engine/ui/Picture.h"

namespace eng::ui {

bool PictureWidget::init() {
    if (!Widget::init()) return false;
    renderer_ = Scale9Sprite::create();
    if (!renderer_) return false;
    renderer_->setScale9Enabled(false);
    ignoreContentAdaptWithSize(true);
    return true;
}

void PictureWidget::setScale9Enabled(bool enabled) {
    renderer_->setScale9Enabled(enabled);
    ignoreContentAdaptWithSize(!enabled);
    // Called by hand because switching nine-slicing on changes no size, so nothing else would
    // stretch the renderer to the widget.
    onSizeChanged();
}

void PictureWidget::onSizeChanged() {
    if (renderer_ && renderer_->isScale9Enabled()) renderer_->setPreferredSize(getContentSize());
}

bool PictureWidget::loadRendererPicture(const std::string& file, TextureResType type) {
    if (!loadPicture(renderer_, file, type)) return false;
    file_ = file;
    type_ = type;
    rendererSizeChanged(getVirtualRendererSize());
    return true;
}

void PictureWidget::copyPictureSettings(const PictureWidget& model) {
    renderer_->setScale9Enabled(model.isScale9Enabled());
    renderer_->setCapInsets(model.getCapInsets());
}

}  // namespace eng::ui
