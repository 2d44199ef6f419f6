// A picture on the stage: a texture (or a rectangle of one), possibly mirrored, with the
// shader state a renderer would draw it with.
#pragma once

#include <string>

#include "engine/render/GLProgramState.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
  public:
    // An empty sprite (no texture, zero size).
    static Sprite* create();
    // From a picture file over the search paths; nullptr when it cannot be loaded.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; nullptr when the cache lacks it.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows a whole picture (file over the search paths); false and a log line, with the
    // sprite unchanged, when it cannot be loaded.
    bool setTexture(const std::string& filename);
    // Shows the whole texture; nullptr clears the picture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The texture's cache name (its file name), empty without a texture.
    std::string getTextureName() const { return texture_ ? texture_->getKey() : std::string(); }

    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    void setSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; false and a log line when the cache lacks it.
    bool setSpriteFrame(const std::string& name);
    // A frame describing what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // The name of the cached frame last set by name, or empty.
    const std::string& getSpriteFrameName() const { return frameName_; }

    void setFlippedX(bool flipped) override { flippedX_ = flipped; }
    bool isFlippedX() const override { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    void setGLProgramState(GLProgramState* state) { programState_ = state; }
    GLProgramState* getGLProgramState() const { return programState_.get(); }
    // Draws with the shared state of `program` (nullptr: the default drawing).
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return programState_ ? programState_->getGLProgram() : nullptr; }

    std::string getDescription() const override;

  protected:
    Sprite() = default;
    // Called when the picture changes, with the size the picture measures; a sprite
    // that keeps a size of its own (nine-slice) overrides it.
    virtual void pictureSizeChanged(const Size& size) { setContentSize(size); }

  private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;
    Size untrimmedSize_;
    std::string frameName_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    RefPtr<GLProgramState> programState_;
};

}  // namespace eng
