// Text on the stage, in one of three kinds of font: a system font by name and size, a
// bitmap font from a ".fnt" file, or a character map (a picture of equal cells, one per
// character, from a start character on). The content size is what the text measures.
#pragma once

#include <memory>
#include <string>

#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
  public:
    enum class Kind { SystemFont, BMFont, CharMap };

    static Label* create();
    bool init() override;
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // nullptr when the font file is missing or malformed.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    // nullptr when the character-map picture cannot be loaded or a cell size is not positive.
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                    int startChar);

    Kind getKind() const { return kind_; }
    virtual void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Characters (code points) in the text.
    std::size_t getStringLength() const;

    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return systemFont_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }

    // Switches to a bitmap font; false and a log line, with the label unchanged, when
    // the file is missing or malformed.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return fntFile_; }
    const BMFontConfiguration* getBMFontConfiguration() const { return bmFont_.get(); }

    // Switches to a character map; false and a log line, with the label unchanged, when
    // the picture cannot be loaded.
    bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startChar);
    const std::string& getCharMapFile() const { return charMapFile_; }
    int getItemWidth() const { return itemWidth_; }
    int getItemHeight() const { return itemHeight_; }
    int getStartChar() const { return startChar_; }
    Texture2D* getTexture() const { return charMapTexture_.get(); }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

    // A fixed box the text is laid out in (zero: the text's own size).
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setHorizontalAlignment(TextHAlignment alignment) { hAlignment_ = alignment; }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment) { vAlignment_ = alignment; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    void setAlignment(TextHAlignment h, TextVAlignment v) { hAlignment_ = h, vAlignment_ = v; }

    // The size the text measures in its font, before any fixed dimensions.
    Size measureText() const;

    std::string getDescription() const override;

  protected:
    Label() = default;
    void updateContent();

  private:
    Kind kind_ = Kind::SystemFont;
    std::string text_;
    std::string systemFont_ = "Arial";
    float fontSize_ = 12;
    std::string fntFile_;
    std::shared_ptr<const BMFontConfiguration> bmFont_;
    std::string charMapFile_;
    RefPtr<Texture2D> charMapTexture_;
    int itemWidth_ = 0, itemHeight_ = 0, startChar_ = 0;
    Color4B textColor_{255, 255, 255, 255};
    Size dimensions_;
    float maxLineWidth_ = 0;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
};

// A character-map label made in one call.
class LabelAtlas : public Label {
  public:
    // `startCharMap` is the character in the map's first cell.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);

  protected:
    LabelAtlas() = default;
};

}  // namespace eng
