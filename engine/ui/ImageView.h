// A picture widget, from a file or a sprite frame, optionally nine-sliced.
#pragma once

#include "engine/ui/PictureWidget.h"

namespace eng::ui {

class ImageView : public PictureWidget {
  public:
    static ImageView* create();
    // A picture that cannot be loaded leaves the view empty, with a log line.
    static ImageView* create(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return file_; }
    TextureResType getRenderFileType() const { return type_; }
    // Shows only this part of the picture (its pixels).
    void setTextureRect(const Rect& rect);

    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;
    std::string getDescription() const override;

  protected:
    ImageView() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

  private:
    bool hasTextureRect_ = false;
};

}  // namespace eng::ui
