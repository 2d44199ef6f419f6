// A bar that shows a percentage of its picture, filling from the left or the right.
#pragma once

#include "engine/ui/PictureWidget.h"

namespace eng::ui {

class LoadingBar : public PictureWidget {
  public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& textureName, float percentage = 0);
    static LoadingBar* create(const std::string& textureName, TextureResType type, float percentage = 0);
    bool loadTexture(const std::string& texture, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return file_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // Clamped to 0-100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    // The part of the bar that is filled, in the bar's space.
    Rect getFilledRect() const;

    std::string getDescription() const override;

  protected:
    LoadingBar() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

  private:
    Direction direction_ = Direction::LEFT;
    float percent_ = 100;
};

}  // namespace eng::ui
