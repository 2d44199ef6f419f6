/*
 * Shows one picture held by the base class's renderer, and adds a choice of picture part and
 * mirroring. The flag hasTextureRect_ remembers whether a part was chosen, so that a clone can
 * repeat it.
 */
#include "engine/ui/ImageView.h"

#include "engine/scene/Initialized.h"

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

bool ImageView::loadTexture(const std::string& file, TextureResType type) {
    if (!loadRendererPicture(file, type)) return false;
    // A new picture ends the earlier choice of a part, which belonged to the old one.
    hasTextureRect_ = false;
    onSizeChanged();
    return true;
}

void ImageView::setTextureRect(const Rect& rect) {
    renderer_->setTextureRect(rect);
    hasTextureRect_ = true;
    // The chosen part has its own size, so the widget is told of it again.
    rendererSizeChanged(getVirtualRendererSize());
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
    copyPictureSettings(*view);
    if (!view->file_.empty()) loadTexture(view->file_, view->type_);
    // Has to follow loadTexture, which clears the flag; set earlier, the clone would forget that
    // it shows a part.
    if (view->hasTextureRect_) setTextureRect(view->renderer_->getTextureRect());
    renderer_->setGLProgramState(view->renderer_->getGLProgramState());
}

std::string ImageView::getDescription() const {
    return "<ImageView | name = " + getName() + ", file = " + file_ + ">";
}

}  // namespace eng::ui
