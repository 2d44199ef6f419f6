// A panel: a widget that holds other widgets, with an optional background colour or
// picture, and optional clipping of its children to its rectangle.
#pragma once

#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

// Stores how a panel should arrange, clip and colour itself, and owns the renderer for its
// background picture. The setters for layout type, clipping and colour only record a value; the
// call itself moves and redraws nothing. Picture slicing and cap insets live in the renderer, so
// their getters read it and need init to have run.
class Layout : public Widget {
  public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class ClippingType { STENCIL, SCISSOR };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Layout* create();
    bool init() override;

    void setLayoutType(Type type) { layoutType_ = type; }
    Type getLayoutType() const { return layoutType_; }

    void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }
    void setClippingType(ClippingType type) { clippingType_ = type; }
    ClippingType getClippingType() const { return clippingType_; }

    // Kept apart from the colour: setting a colour alone leaves the type at NONE, so a caller who
    // wants a plain fill sets both.
    void setBackGroundColorType(BackGroundColorType type) { colorType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color) { backgroundColor_ = color; }
    const Color3B& getBackGroundColor() const { return backgroundColor_; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { backgroundOpacity_ = opacity; }
    std::uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

    // False when the picture cannot be loaded (the panel then shows none).
    bool setBackGroundImage(const std::string& file, TextureResType type = TextureResType::LOCAL);
    // Afterwards getBackGroundImageFile gives an empty name, provided the empty load succeeds.
    void removeBackGroundImage();
    const std::string& getBackGroundImageFile() const { return backgroundFile_; }
    // Turning it on fits the picture to the panel's present size at once; later size changes are
    // followed through onSizeChanged.
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const { return backgroundRenderer_->isScale9Enabled(); }
    // Passed on without a size refresh.
    void setBackGroundImageCapInsets(const Rect& insets) { backgroundRenderer_->setCapInsets(insets); }
    const Rect& getBackGroundImageCapInsets() const { return backgroundRenderer_->getCapInsets(); }
    // Drawn behind the children, stretched to the panel when nine-sliced.
    Scale9Sprite* getBackGroundImageRenderer() const { return backgroundRenderer_.get(); }

    std::string getDescription() const override;

  protected:
    Layout() = default;
    // Makes an empty panel; copySpecialProperties then fills it from the model.
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

  private:
    Type layoutType_ = Type::ABSOLUTE;
    bool clippingEnabled_ = false;
    ClippingType clippingType_ = ClippingType::STENCIL;
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B backgroundColor_ = Color3B::white();
    std::uint8_t backgroundOpacity_ = 255;
    std::string backgroundFile_;
    TextureResType backgroundType_ = TextureResType::LOCAL;
    // Filled by init and not replaced later, so a borrowed pointer stays good as long as the panel
    // lives.
    RefPtr<Scale9Sprite> backgroundRenderer_;
};

}  // namespace eng::ui
