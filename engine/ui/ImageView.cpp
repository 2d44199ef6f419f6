#include "engine/ui/ImageView.h"

#include "engine/scene/Initialized.h"
#include "engine/ui/Picture.h"

namespace eng::ui {

ImageView* ImageView::create() {
    auto* view = new ImageView();
    return initialized(view, view->init());
}

ImageView* ImageView::create(const std::string& file, TextureResType type) {
    ImageView* view = create();
    if (view) view->loadTexture(file, type);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    renderer_ = Scale9Sprite::create();
    if (!renderer_) return false;
    renderer_->setScale9Enabled(false);
    ignoreContentAdaptWithSize(true);
    return true;
}

bool ImageView::loadTexture(const std::string& file, TextureResType type) {
    if (!loadPicture(renderer_, file, type)) return false;
    file_ = file;
    type_ = type;
    hasTextureRect_ = false;
    rendererSizeChanged(getVirtualRendererSize());
    onSizeChanged();
    return true;
}

void ImageView::setTextureRect(const Rect& rect) {
    renderer_->setTextureRect(rect);
    hasTextureRect_ = true;
    rendererSizeChanged(getVirtualRendererSize());
}

void ImageView::setScale9Enabled(bool enabled) {
    renderer_->setScale9Enabled(enabled);
    ignoreContentAdaptWithSize(!enabled);
    onSizeChanged();
}

void ImageView::onSizeChanged() {
    if (renderer_ && renderer_->isScale9Enabled()) renderer_->setPreferredSize(getContentSize());
}

void ImageView::setFlippedX(bool flipped) {
    Widget::setFlippedX(flipped);
    renderer_->setFlippedX(flipped);
}

void ImageView::setFlippedY(bool flipped) {
    Widget::setFlippedY(flipped);
    renderer_->setFlippedY(flipped);
}

Widget* ImageView::createCloneInstance() const {
    return ImageView::create();
}

void ImageView::copySpecialProperties(const Widget* model) {
    auto* view = dynamic_cast<const ImageView*>(model);
    if (!view) return;
    renderer_->setScale9Enabled(view->isScale9Enabled());
    renderer_->setCapInsets(view->getCapInsets());
    if (!view->file_.empty()) loadTexture(view->file_, view->type_);
    if (view->hasTextureRect_) setTextureRect(view->renderer_->getTextureRect());
    renderer_->setGLProgramState(view->renderer_->getGLProgramState());
}

std::string ImageView::getDescription() const {
    return "<ImageView | name = " + getName() + ", file = " + file_ + ">";
}

}  // namespace eng::ui
