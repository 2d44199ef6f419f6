// A row of differently styled pieces: texts in their own colour, font and size, and
// pictures, laid out left to right (a new-line element starts the next row).
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Vector.h"
#include "engine/scene/Node.h"

namespace eng {

class RichElement : public Ref {
  public:
    enum class Type { TEXT, IMAGE, NEWLINE };

    Type getType() const { return type_; }
    int getTag() const { return tag_; }
    const Color3B& getColor() const { return color_; }
    std::uint8_t getOpacity() const { return opacity_; }

  protected:
    RichElement(Type type, int tag, const Color3B& color, std::uint8_t opacity)
        : type_(type), tag_(tag), color_(color), opacity_(opacity) {}

  private:
    Type type_;
    int tag_;
    Color3B color_;
    std::uint8_t opacity_;
};

class RichElementText : public RichElement {
  public:
    static RichElementText* create(int tag, const Color3B& color, std::uint8_t opacity,
                                   const std::string& text, const std::string& fontName, float fontSize);
    const std::string& getText() const { return text_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }

  private:
    RichElementText(int tag, const Color3B& color, std::uint8_t opacity)
        : RichElement(Type::TEXT, tag, color, opacity) {}
    std::string text_, fontName_;
    float fontSize_ = 0;
};

class RichElementImage : public RichElement {
  public:
    static RichElementImage* create(int tag, const Color3B& color, std::uint8_t opacity,
                                    const std::string& filePath);
    const std::string& getFilePath() const { return filePath_; }

  private:
    RichElementImage(int tag, const Color3B& color, std::uint8_t opacity)
        : RichElement(Type::IMAGE, tag, color, opacity) {}
    std::string filePath_;
};

class RichElementNewLine : public RichElement {
  public:
    static RichElementNewLine* create(int tag, const Color3B& color, std::uint8_t opacity);

  private:
    RichElementNewLine(int tag, const Color3B& color, std::uint8_t opacity)
        : RichElement(Type::NEWLINE, tag, color, opacity) {}
};

class RichText : public Node {
  public:
    static RichText* create();
    bool init() override;

    void pushBackElement(RichElement* element);
    void insertElement(RichElement* element, std::size_t index);
    void removeElement(std::size_t index);
    void removeElement(RichElement* element);
    const Vector<RichElement*>& getElements() const { return elements_; }

    // Extra room between rows.
    void setVerticalSpace(float space);
    float getVerticalSpace() const { return verticalSpace_; }

    // Rebuilds the pieces (one Label per text, one Sprite per picture, in element order,
    // as the children) and the content size. Every change of the elements calls it.
    void formatText();

    std::string getDescription() const override;

  protected:
    RichText() = default;

  private:
    Vector<RichElement*> elements_;
    float verticalSpace_ = 0;
};

}  // namespace eng
