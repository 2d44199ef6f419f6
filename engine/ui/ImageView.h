// A picture widget, from a file or a sprite frame, optionally nine-sliced.
#pragma once

#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class ImageView : public Widget {
  public:
    static ImageView* create();
    // A picture that cannot be loaded leaves the view empty, with a log line.
    static ImageView* create(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    bool loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return file_; }
    TextureResType getRenderFileType() const { return type_; }
    // Shows only this part of the picture (its pixels).
    void setTextureRect(const Rect& rect);

    // On: the picture stretches to the view's size (and the view keeps its own size).
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return renderer_->isScale9Enabled(); }
    void setCapInsets(const Rect& insets) { renderer_->setCapInsets(insets); }
    const Rect& getCapInsets() const { return renderer_->getCapInsets(); }

    Scale9Sprite* getVirtualRenderer() const { return renderer_.get(); }
    Size getVirtualRendererSize() const override { return renderer_->getOriginalSize(); }
    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;
    std::string getDescription() const override;

  protected:
    ImageView() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

  private:
    RefPtr<Scale9Sprite> renderer_;
    std::string file_;
    TextureResType type_ = TextureResType::LOCAL;
    bool hasTextureRect_ = false;
};

}  // namespace eng::ui
