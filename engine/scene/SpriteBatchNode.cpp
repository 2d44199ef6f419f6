/*
 * Builds batch nodes around one texture: a file name is turned into a texture through the texture
 * cache, and then both ways of creating a node meet in createWithTexture.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Initialized.h"

namespace eng {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, int capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    if (!texture) {
        log("SpriteBatchNode: no texture");
        return nullptr;
    }
    auto* batch = new SpriteBatchNode();
    batch->texture_ = texture;
    // Zero or a negative capacity falls back to the default, so 0 and -5 both give 29.
    batch->capacity_ = capacity > 0 ? capacity : kDefaultCapacity;
    return initialized(batch, batch->init());
}

std::string SpriteBatchNode::getDescription() const {
    return "<SpriteBatchNode | tag = " + std::to_string(getTag()) + ">";
}

}  // namespace eng
