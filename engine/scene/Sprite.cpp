/*
 * Ties a texture, a rectangle in it and the node's size together. Files, textures and cached
 * frames all end up in the three-argument setTextureRect, which stores the rectangle and reports
 * the picture's size through the virtual pictureSizeChanged. The factories run the init methods
 * after construction, so a subclass override of that hook already takes effect for the first
 * picture.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Initialized.h"

namespace eng {

namespace {
// The empty rectangle for a null texture is what makes setTexture(nullptr) report a zero size.
Rect wholeRect(const Texture2D* texture) {
    return texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
}
}  // namespace

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return initialized(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& filename) {
    auto* sprite = new Sprite();
    return initialized(sprite, sprite->initWithFile(filename));
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect, false);
}

// A null texture passes through here and is rejected and logged in initWithTexture.
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWithTexture(texture, wholeRect(texture), false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    auto* sprite = new Sprite();
    return initialized(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* sprite = new Sprite();
    return initialized(sprite, sprite->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: sprite frame %s is not in the cache", name.c_str());
        return nullptr;
    }
    Sprite* sprite = createWithSpriteFrame(frame);
    // The frame alone does not carry the cache name into the sprite, so it is recorded here. The
    // sprite is null if the cached frame has no texture.
    if (sprite) sprite->frameName_ = name;
    return sprite;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, wholeRect(texture), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        log("Sprite: no texture");
        return false;
    }
    if (!init()) return false;
    texture_ = texture;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) {
        log("Sprite: no sprite frame");
        return false;
    }
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

// The texture is loaded before any member changes, so a failure leaves the old picture in place.
bool Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    setTexture(texture);
    return true;
}

// The frame name and offset belong to the previous frame; left in place, getSpriteFrame would
// combine them with the new texture.
void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    frameName_.clear();
    frameOffset_ = {};
    Rect rect = wholeRect(texture);
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// The two sizes differ for trimmed frames: a 100x80 picture trimmed to 60x50 has a 60x50 rect, yet
// the node measures 100x80.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    untrimmedSize_ = untrimmedSize;
    pictureSizeChanged(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame keeps the current picture, unlike a null texture, which clears it.
    if (!frame) return;
    texture_ = frame->getTexture();
    frameName_.clear();
    frameOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: sprite frame %s is not in the cache", name.c_str());
        return false;
    }
    setSpriteFrame(frame);
    // This must follow the call above, which clears the name.
    frameName_ = name;
    return true;
}

// Builds a new frame from the current fields on each call, so compare with isFrameDisplayed and
// not by pointer.
SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::createWithTexture(texture_.get(), rect_, rectRotated_, frameOffset_, untrimmedSize_);
}

// Only texture and rectangle are compared, so an equal frame held in another object also matches.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::setGLProgram(GLProgram* program) {
    programState_ = program ? GLProgramState::getOrCreateWithGLProgram(program) : nullptr;
}

std::string Sprite::getDescription() const {
    return "<Sprite | tag = " + std::to_string(getTag()) + ", texture = " + getTextureName() + ">";
}

}  // namespace eng
