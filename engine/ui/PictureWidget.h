// The half that ImageView and LoadingBar share: a widget drawn by one picture renderer,
// from a file or a sprite frame, optionally nine-sliced.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class PictureWidget : public Widget {
  public:
    bool init() override;

    // On: the picture stretches to the widget's size (and the widget keeps its own size).
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return renderer_->isScale9Enabled(); }
    void setCapInsets(const Rect& insets) { renderer_->setCapInsets(insets); }
    const Rect& getCapInsets() const { return renderer_->getCapInsets(); }

    Scale9Sprite* getVirtualRenderer() const { return renderer_.get(); }
    Size getVirtualRendererSize() const override { return renderer_->getOriginalSize(); }

  protected:
    PictureWidget() = default;
    void onSizeChanged() override;
    // Loads the picture and takes its size; false (with the loader's log line) leaves
    // the widget as it was.
    bool loadRendererPicture(const std::string& file, TextureResType type);
    // The nine-slice settings of a widget being cloned; the picture itself is loaded by
    // the subclass, which knows what else a load resets.
    void copyPictureSettings(const PictureWidget& model);

    RefPtr<Scale9Sprite> renderer_;
    std::string file_;
    TextureResType type_ = TextureResType::LOCAL;
};

}  // namespace eng::ui
