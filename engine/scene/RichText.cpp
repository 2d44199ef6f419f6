/*
 * Keeps a list of styled elements and turns it into positioned child nodes. The elements only hold
 * data; each change of the list or of the row spacing runs formatText, which discards the children
 * and builds new ones. That pass first makes the pieces and measures the rows, then places them,
 * because a row's height above the bottom edge depends on the rows below it.
 */
#include "engine/scene/RichText.h"

#include <algorithm>
#include <vector>

#include "engine/scene/Initialized.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace eng {

// The elements have no setters, so a different text or font means replacing the element, which
// also triggers the new layout.
RichElementText* RichElementText::create(int tag, const Color3B& color, std::uint8_t opacity,
                                         const std::string& text, const std::string& fontName,
                                         float fontSize) {
    auto* element = new RichElementText(tag, color, opacity);
    element->text_ = text;
    element->fontName_ = fontName;
    element->fontSize_ = fontSize;
    return autoreleased(element);
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, std::uint8_t opacity,
                                           const std::string& filePath) {
    auto* element = new RichElementImage(tag, color, opacity);
    element->filePath_ = filePath;
    return autoreleased(element);
}

RichElementNewLine* RichElementNewLine::create(int tag, const Color3B& color, std::uint8_t opacity) {
    return autoreleased(new RichElementNewLine(tag, color, opacity));
}

RichText* RichText::create() {
    auto* text = new RichText();
    return initialized(text, text->init());
}

bool RichText::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// Each call rebuilds all pieces: appending ten text elements one by one creates 1 + 2 + ... + 10 =
// 55 labels.
void RichText::pushBackElement(RichElement* element) {
    elements_.pushBack(element);
    formatText();
}

void RichText::insertElement(RichElement* element, std::size_t index) {
    elements_.insert(index, element);
    formatText();
}

void RichText::removeElement(std::size_t index) {
    elements_.erase(index);
    formatText();
}

void RichText::removeElement(RichElement* element) {
    elements_.eraseObject(element);
    formatText();
}

void RichText::setVerticalSpace(float space) {
    verticalSpace_ = space;
    formatText();
}

void RichText::formatText() {
    // This drops every child, including nodes a caller added directly, so pointers to earlier
    // pieces must not be kept across a layout.
    removeAllChildren();
    // Rows are laid out top down; each piece sits on its row's baseline at the bottom.
    struct Row {
        std::vector<Node*> pieces;
        float width = 0, height = 0;
    };
    // Starting with one row keeps rows.back() valid before any new-line element and rows.size() -
    // 1 from wrapping below zero for an empty list.
    std::vector<Row> rows(1);
    for (RichElement* element : elements_) {
        Node* piece = nullptr;
        switch (element->getType()) {
            case RichElement::Type::TEXT: {
                auto* text = static_cast<RichElementText*>(element);
                piece =
                    Label::createWithSystemFont(text->getText(), text->getFontName(), text->getFontSize());
                break;
            }
            case RichElement::Type::IMAGE:
                piece = Sprite::create(static_cast<RichElementImage*>(element)->getFilePath());
                break;
            case RichElement::Type::NEWLINE:
                // A row without pieces has height 0, so two new-line elements in a row add only
                // the vertical space.
                rows.emplace_back();
                continue;
        }
        if (!piece) continue;  // a picture that cannot be loaded takes no room
        piece->setColor(element->getColor());
        piece->setOpacity(element->getOpacity());
        // Sprites start with a centred anchor; the layout positions the bottom-left corner.
        piece->setAnchorPoint({0, 0});
        piece->setTag(element->getTag());
        Row& row = rows.back();
        row.pieces.push_back(piece);
        row.width += piece->getContentSize().width;
        row.height = std::max(row.height, piece->getContentSize().height);
    }
    float width = 0, height = 0;
    for (const Row& row : rows) {
        width = std::max(width, row.width);
        height += row.height;
    }
    height += verticalSpace_ * static_cast<float>(rows.size() - 1);
    float top = height;
    for (const Row& row : rows) {
        // With row heights 20 and 30 and a space of 5 the total is 55: the first row sits at y =
        // 35, top moves to 30, and the second sits at y = 0.
        float x = 0, y = top - row.height;
        for (Node* piece : row.pieces) {
            piece->setPosition(x, y);
            x += piece->getContentSize().width;
            addChild(piece);
        }
        top = y - verticalSpace_;
    }
    setContentSize({width, height});
}

std::string RichText::getDescription() const {
    return "<RichText | tag = " + std::to_string(getTag()) + ">";
}

}  // namespace eng
