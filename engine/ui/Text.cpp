/*
 * Puts a string on a label and lets the widget take the label's size. Setters that can change the
 * text's extent alter the label and then call rendererChanged, which resizes the widget only while
 * it ignores its own size. With that mode off, Text sends the size the other way, from the widget
 * to the label's box. Cloning copies the font or map first and ends in setString, so the text is
 * measured with everything in place.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Initialized.h"

namespace eng::ui {

bool TextWidget::init() {
    if (!Widget::init()) return false;
    renderer_ = Label::create();
    if (!renderer_) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

void TextWidget::setString(const std::string& text) {
    renderer_->setString(text);
    rendererChanged();
}

Text* Text::create() {
    auto* text = new Text();
    return initialized(text, text->init());
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* widget = create();
    if (!widget) return nullptr;
    // Font and size go straight to the label, so that the widget is measured once, by setString,
    // and not after each setting.
    widget->renderer_->setSystemFontName(fontName);
    widget->renderer_->setSystemFontSize(fontSize);
    widget->setString(text);
    return widget;
}

void Text::setFontName(const std::string& name) {
    renderer_->setSystemFontName(name);
    rendererChanged();
}

void Text::setFontSize(float size) {
    renderer_->setSystemFontSize(size);
    rendererChanged();
}

void Text::setTextAreaSize(const Size& size) {
    renderer_->setDimensions(size.width, size.height);
    rendererChanged();
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    // The box is cleared before the base call reads the label's size, so the widget takes the
    // text's natural size. If the mode is already on, nothing is cleared and a box given by
    // setTextAreaSize survives.
    if (ignore && renderer_ && !isIgnoreContentAdaptWithSize()) renderer_->setDimensions(0, 0);
    TextWidget::ignoreContentAdaptWithSize(ignore);
}

void Text::onSizeChanged() {
    // In the other mode the size came from the label. Feeding it back would fix the box, and a
    // longer string set later would be held to the old width.
    if (renderer_ && !isIgnoreContentAdaptWithSize()) {
        const Size& size = getContentSize();
        renderer_->setDimensions(size.width, size.height);
    }
}

Widget* Text::createCloneInstance() const {
    return Text::create();
}

void Text::copySpecialProperties(const Widget* model) {
    auto* text = dynamic_cast<const Text*>(model);
    if (!text) return;
    renderer_->setSystemFontName(text->getFontName());
    renderer_->setSystemFontSize(text->getFontSize());
    renderer_->setTextColor(text->getTextColor());
    renderer_->setAlignment(text->getTextHorizontalAlignment(), text->getTextVerticalAlignment());
    renderer_->setDimensions(text->getTextAreaSize().width, text->getTextAreaSize().height);
    setString(text->getString());
}

std::string Text::getDescription() const {
    return "<Text | name = " + getName() + ", text = " + getString() + ">";
}

TextBMFont* TextBMFont::create() {
    auto* text = new TextBMFont();
    return initialized(text, text->init());
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* widget = create();
    if (!widget) return nullptr;
    widget->setFntFile(fntFile);
    widget->setString(text);
    return widget;
}

bool TextBMFont::setFntFile(const std::string& fntFile) {
    if (!renderer_->setBMFontFilePath(fntFile)) return false;
    rendererChanged();
    return true;
}

Widget* TextBMFont::createCloneInstance() const {
    return TextBMFont::create();
}

void TextBMFont::copySpecialProperties(const Widget* model) {
    auto* text = dynamic_cast<const TextBMFont*>(model);
    if (!text) return;
    // A model without a font is skipped, so that cloning it does not try to load an empty path.
    if (!text->getFntFile().empty()) setFntFile(text->getFntFile());
    setString(text->getString());
}

std::string TextBMFont::getDescription() const {
    return "<TextBMFont | name = " + getName() + ", text = " + getString() + ">";
}

TextAtlas* TextAtlas::create() {
    auto* text = new TextAtlas();
    return initialized(text, text->init());
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    TextAtlas* widget = create();
    if (widget) widget->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return widget;
}

bool TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    // Going through unsigned char keeps the code from turning negative: "0" gives 48, and a byte
    // 0xE9 gives 233 even where char is signed. An empty string has no front to read and gives 0.
    int startChar = startCharMap.empty() ? 0 : static_cast<unsigned char>(startCharMap.front());
    bool ok = renderer_->setCharMap(charMapFile, itemWidth, itemHeight, startChar);
    // Set even when the map did not load, so the string is kept; the result speaks only for the
    // map.
    setString(text);
    return ok;
}

Widget* TextAtlas::createCloneInstance() const {
    return TextAtlas::create();
}

void TextAtlas::copySpecialProperties(const Widget* model) {
    auto* text = dynamic_cast<const TextAtlas*>(model);
    if (!text) return;
    const Label* label = text->renderer_.get();
    if (!label->getCharMapFile().empty()) {
        // Calls setCharMap and not setProperty, because the label holds the start character as a
        // number and setProperty takes a string.
        renderer_->setCharMap(label->getCharMapFile(), label->getItemWidth(), label->getItemHeight(),
                              label->getStartChar());
    }
    setString(text->getString());
}

std::string TextAtlas::getDescription() const {
    return "<TextAtlas | name = " + getName() + ", text = " + getString() + ">";
}

}  // namespace eng::ui
