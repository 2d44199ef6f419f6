// Text widgets: system-font text, bitmap-font text and character-atlas text. Each shows
// its string through a label and takes the label's size.
#pragma once

#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

// The common part: a string shown through a label.
class TextWidget : public Widget {
  public:
    bool init() override;
    void setString(const std::string& text);
    const std::string& getString() const { return renderer_->getString(); }
    std::size_t getStringLength() const { return renderer_->getStringLength(); }
    Label* getVirtualRenderer() const { return renderer_.get(); }
    Size getVirtualRendererSize() const override { return renderer_->getContentSize(); }

  protected:
    TextWidget() = default;
    void rendererChanged() { rendererSizeChanged(getVirtualRendererSize()); }

    RefPtr<Label> renderer_;
};

class Text : public TextWidget {
  public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    void setFontName(const std::string& name);
    const std::string& getFontName() const { return renderer_->getSystemFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return renderer_->getSystemFontSize(); }
    void setTextColor(const Color4B& color) { renderer_->setTextColor(color); }
    const Color4B& getTextColor() const { return renderer_->getTextColor(); }
    // A fixed box for the text (zero: the text's own size).
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return renderer_->getDimensions(); }
    void setTextHorizontalAlignment(TextHAlignment alignment) {
        renderer_->setHorizontalAlignment(alignment);
    }
    TextHAlignment getTextHorizontalAlignment() const { return renderer_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment alignment) { renderer_->setVerticalAlignment(alignment); }
    TextVAlignment getTextVerticalAlignment() const { return renderer_->getVerticalAlignment(); }

    // Off: the text is laid out in the widget's own size (its text area follows it).
    void ignoreContentAdaptWithSize(bool ignore) override;
    std::string getDescription() const override;

  protected:
    Text() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
};

class TextBMFont : public TextWidget {
  public:
    static TextBMFont* create();
    // A font file that cannot be read leaves the text without a font, with a log line.
    static TextBMFont* create(const std::string& text, const std::string& fntFile);

    // False (and a log line) when the file is missing or malformed; the widget keeps
    // its previous font.
    bool setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return renderer_->getBMFontFilePath(); }
    std::string getDescription() const override;

  protected:
    TextBMFont() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
};

class TextAtlas : public TextWidget {
  public:
    static TextAtlas* create();
    // A picture that cannot be loaded leaves the text without a map, with a log line.
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);

    // `startCharMap`: its first character is the one in the map's first cell.
    bool setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    const std::string& getCharMapFile() const { return renderer_->getCharMapFile(); }
    std::string getDescription() const override;

  protected:
    TextAtlas() = default;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
};

}  // namespace eng::ui
