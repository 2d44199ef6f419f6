// A pressable picture with an optional title: the normal picture at rest, the pressed
// one while the finger is on it, the disabled one while disabled (the normal picture
// stands in for a missing one).
#pragma once

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

// Maps a press look to one of three renderers and draws a title label with it. The private arrays
// run in parallel, so one index from 0 to 2 picks the renderer, file name and picture type of a
// slot. Widget drives the look through the protected press-state overrides; callers load pictures
// and set options. The renderers and the title are made in init, which create runs, and the inline
// title methods rely on that.
class Button : public Widget {
  public:
    enum class Look { NORMAL, PRESSED, DISABLED };

    static Button* create();
    // A picture that cannot be loaded is left out, with a log line.
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& selected,
                      const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    // Returns whether the picture loaded. The button's size follows this slot alone, not the
    // pressed or disabled one.
    bool loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    // These three name the picture last loaded into the slot, with no fallback; getShownFile is
    // the one that applies it.
    const std::string& getNormalFile() const { return files_[0]; }
    const std::string& getPressedFile() const { return files_[1]; }
    const std::string& getDisabledFile() const { return files_[2]; }

    Look getLook() const { return look_; }
    // The renderer showing now, and its picture name.
    Scale9Sprite* getShownRenderer() const;
    std::string getShownFile() const;
    // These give a fixed slot whatever the look is. The button keeps the reference, so the pointer
    // is borrowed.
    Scale9Sprite* getRendererNormal() const { return renderers_[0].get(); }
    Scale9Sprite* getRendererClicked() const { return renderers_[1].get(); }
    Scale9Sprite* getRendererDisabled() const { return renderers_[2].get(); }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }

    // While pressed, the picture is drawn 1 + zoom scale times as large.
    void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    // Only stored here and read at the next change of look, so a button already pressed keeps its
    // present scale. It has no effect unless the pressed action is enabled.
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return title_->getString(); }
    // Sets the alpha to 255, so an earlier translucent title colour becomes opaque.
    void setTitleColor(const Color3B& color) { title_->setTextColor(Color4B(color, 255)); }
    Color3B getTitleColor() const;
    void setTitleFontSize(float size) { title_->setSystemFontSize(size); }
    float getTitleFontSize() const { return title_->getSystemFontSize(); }
    void setTitleFontName(const std::string& font) { title_->setSystemFontName(font); }
    const std::string& getTitleFontName() const { return title_->getSystemFontName(); }
    Label* getTitleRenderer() const { return title_.get(); }

    // The original size of the normal picture, even while another one is showing.
    Size getVirtualRendererSize() const override;
    std::string getDescription() const override;

  protected:
    Button() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;

  private:
    // The index must be 0, 1 or 2, as it goes straight into the three arrays.
    bool loadTexture(int index, const std::string& file, TextureResType type);
    void show(Look look);

    RefPtr<Scale9Sprite> renderers_[3];
    // An empty entry means the slot has no picture of its own.
    std::string files_[3];
    TextureResType types_[3] = {TextureResType::LOCAL, TextureResType::LOCAL, TextureResType::LOCAL};
    RefPtr<Label> title_;
    // The look asked for, not the picture found: it stays PRESSED even when the normal renderer
    // stands in.
    Look look_ = Look::NORMAL;
    bool scale9Enabled_ = false;
    Rect capInsets_;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace eng::ui
