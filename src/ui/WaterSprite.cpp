/*
 * Builds a sprite drawn by a fragment shader that reads a second texture, the normal map. The
 * picture loads first and alone decides success; a failed shader program or normal map still
 * leaves a usable sprite. The destructor gives back the shader state and drops the picture from
 * the texture cache.
 */
#include "ui/WaterSprite.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

WaterSprite* WaterSprite::create(const std::string& file) {
    auto* sprite = new WaterSprite();
    if (sprite->initWithFile(file)) {
        sprite->autorelease();
        return sprite;
    }
    // Not autoreleased yet, so a failed sprite has to be deleted here directly.
    delete sprite;
    return nullptr;
}

bool WaterSprite::initWithFile(const std::string& file) {
    if (!eng::Sprite::initWithFile(file)) return false;
    const std::string fragment = eng::FileUtils::getInstance()->getStringFromFile(kFragmentShader);
    eng::GLProgram* program =
        eng::GLProgram::createWithByteArrays(eng::shaders::positionTextureColorNoMvpVert, fragment);
    if (!program) {
        // Without its shader the water still shows as a plain picture.
        eng::log("water sprite without %s", kFragmentShader);
        return true;
    }
    eng::GLProgramState* state = eng::GLProgramState::create(program);
    setGLProgramState(state);
    if (eng::Texture2D* normal = eng::TextureCache::getInstance()->addImage(kNormalMap)) {
        eng::Texture2D::TexParams params;
        params.minFilter = params.magFilter = eng::Texture2D::Filter::Linear;
        // Repeat lets the shader sample past the 0 to 1 range and wrap round.
        params.wrapS = params.wrapT = eng::Texture2D::Wrap::Repeat;
        normal->setTexParameters(params);
        state->setUniformTexture("u_normalMap", normal);
    }
    return true;
}

WaterSprite::~WaterSprite() {
    // The key is read while the sprite still holds its texture; the removal below needs it.
    const std::string picture = getTextureName();
    setGLProgramState(nullptr);
    eng::GLProgramStateCache::getInstance()->removeUnusedGLProgramState();
    if (!picture.empty()) eng::TextureCache::getInstance()->removeTextureForKey(picture);
}
