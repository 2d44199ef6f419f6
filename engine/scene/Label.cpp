/*
 * Keeps a label's content size in step with its text and font. Setters that affect the size store
 * their value and call updateContent, which measures the text with the current kind of font and
 * then applies the width limit and fixed dimensions. The factories fill in the font fields first
 * and set the text last, so that the final measurement sees them all. Data of a font kind no
 * longer in use stays stored but is not measured.
 */
#include "engine/scene/Label.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Initialized.h"

namespace eng {

namespace {

// A system font is not measured headless: each character takes half the font size,
// a wide (East Asian) one the whole size, and a line is one font size high.
Size measureSystemFont(const std::u32string& text, float fontSize) {
    if (text.empty()) return {};
    float widest = 0, width = 0;
    int lines = 1;
    for (char32_t c : text) {
        if (c == U'\n') {
            // A newline closes the current line, so a trailing one still adds an empty line to the
            // height.
            widest = std::max(widest, width);
            width = 0;
            ++lines;
            continue;
        }
        width += c >= 0x1100 ? fontSize : fontSize * 0.5f;
    }
    widest = std::max(widest, width);
    return {widest, fontSize * static_cast<float>(lines)};
}

// Counts code points per line and multiplies by the cell size: "12\n345" in 10 x 16 cells gives 30
// x 32. Whether the picture has a cell for a character plays no part.
Size measureCharMap(const std::u32string& text, int itemWidth, int itemHeight) {
    if (text.empty()) return {};
    std::size_t longest = 0, length = 0, lines = 1;
    for (char32_t c : text) {
        if (c == U'\n') {
            longest = std::max(longest, length);
            length = 0;
            ++lines;
        } else {
            ++length;
        }
    }
    longest = std::max(longest, length);
    return {static_cast<float>(longest) * static_cast<float>(itemWidth),
            static_cast<float>(lines) * static_cast<float>(itemHeight)};
}

}  // namespace

Label* Label::create() {
    auto* label = new Label();
    return initialized(label, label->init());
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    Label* label = create();
    if (!label) return nullptr;
    label->systemFont_ = font;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    // Must come after the fields above, since this call computes the content size from them.
    label->setString(text);
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth) {
    // Loaded before the label exists, so a bad font file costs nothing to undo.
    auto font = BMFontConfiguration::load(fntFile);
    if (!font) return nullptr;
    Label* label = create();
    if (!label) return nullptr;
    // Fields are written directly instead of through setBMFontFilePath, which would load the file
    // a second time and measure text that is not set yet.
    label->kind_ = Kind::BMFont;
    label->fntFile_ = fntFile;
    label->bmFont_ = std::move(font);
    label->hAlignment_ = hAlignment;
    label->maxLineWidth_ = static_cast<float>(std::max(0, maxLineWidth));
    label->setString(text);
    return label;
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                int startChar) {
    Label* label = create();
    // On failure the label is simply dropped: create already autoreleased it. On success its text
    // is still empty and its size zero until setString is called.
    if (!label || !label->setCharMap(charMapFile, itemWidth, itemHeight, startChar)) return nullptr;
    return label;
}

void Label::setString(const std::string& text) {
    text_ = text;
    updateContent();
}

std::size_t Label::getStringLength() const {
    // Counts code points, not bytes: "é" as one code point takes two bytes in UTF-8 but adds 1.
    return utf8ToUtf32(text_).size();
}

void Label::setSystemFontName(const std::string& font) {
    systemFont_ = font;
    // Setting a name also switches the label back to a system font, whatever kind it had. The name
    // itself does not affect the measured size.
    kind_ = Kind::SystemFont;
    updateContent();
}

void Label::setSystemFontSize(float size) {
    fontSize_ = size;
    // Other kinds ignore the font size, but it is kept for a later switch back to a system font.
    if (kind_ == Kind::SystemFont) updateContent();
}

bool Label::setBMFontFilePath(const std::string& fntFile) {
    auto font = BMFontConfiguration::load(fntFile);
    // Returning before any field is touched keeps the previous font working.
    if (!font) return false;
    kind_ = Kind::BMFont;
    fntFile_ = fntFile;
    bmFont_ = std::move(font);
    updateContent();
    return true;
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startChar) {
    // Both checks come before the first assignment, so a refused map leaves the label as it was.
    if (itemWidth <= 0 || itemHeight <= 0) {
        log("Label: character map %s has a cell of %d x %d", charMapFile.c_str(), itemWidth, itemHeight);
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture) return false;
    kind_ = Kind::CharMap;
    charMapFile_ = charMapFile;
    charMapTexture_ = texture;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    updateContent();
    return true;
}

void Label::setDimensions(float width, float height) {
    // Negative values become zero, which updateContent takes as "not fixed", separately for width
    // and height.
    dimensions_ = {std::max(0.0f, width), std::max(0.0f, height)};
    updateContent();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    updateContent();
}

Size Label::measureText() const {
    std::u32string text = utf8ToUtf32(text_);
    switch (kind_) {
        case Kind::BMFont:
            // Without a loaded font there is nothing to measure with, so the size is zero.
            return bmFont_ ? bmFont_->measure(text) : Size();
        case Kind::CharMap:
            return measureCharMap(text, itemWidth_, itemHeight_);
        case Kind::SystemFont:
            break;
    }
    return measureSystemFont(text, fontSize_);
}

void Label::updateContent() {
    Size size = measureText();
    // The order sets the priority: the limit caps the measured width, then a fixed width replaces
    // even the capped one. Text of 150 x 12 with a limit of 100 and dimensions of 0 x 40 ends up
    // 100 x 40. The limit leaves the height alone.
    if (maxLineWidth_ > 0) size.width = std::min(size.width, maxLineWidth_);
    if (dimensions_.width > 0) size.width = dimensions_.width;
    if (dimensions_.height > 0) size.height = dimensions_.height;
    setContentSize(size);
}

std::string Label::getDescription() const {
    return "<Label | tag = " + std::to_string(getTag()) + ", text = " + text_ + ">";
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    auto* label = new LabelAtlas();
    // The map is loaded only if init succeeded, and the text is set only if both did; a failed
    // label is released by initialized.
    bool ok = label->init() && label->setCharMap(charMapFile, itemWidth, itemHeight, startCharMap);
    if (ok) label->setString(text);
    return initialized(label, ok);
}

}  // namespace eng
