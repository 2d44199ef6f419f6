/*
 * Hands out one shared texture per picture name, loading it on first request. A miss resolves the
 * name to a path, reads the picture's size from the file's bytes and stores the new texture under
 * the name as given. Failures are logged but not remembered, so the next request tries again.
 */
#include "engine/render/TextureCache.h"

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/CachePurge.h"
#include "engine/render/ImageHeader.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {
std::unique_ptr<TextureCache>& instanceSlot() {
    static std::unique_ptr<TextureCache> instance;
    return instance;
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new TextureCache());
        // The purger looks the slot up each time it runs instead of keeping the pointer, so it
        // does nothing once resetInstance has emptied the slot.
        registerCachePurger("textures", [] {
            if (instanceSlot()) instanceSlot()->removeUnusedTextures();
        });
    }
    return slot.get();
}

void TextureCache::resetInstance() {
    instanceSlot().reset();
}

Texture2D* TextureCache::addImage(const std::string& filename) {
    if (Texture2D* cached = textures_.at(filename)) return cached;
    if (filename.empty()) {
        log("TextureCache: empty picture name");
        return nullptr;
    }
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(filename);
    if (path.empty()) {
        log("TextureCache: picture %s not found", filename.c_str());
        return nullptr;
    }
    auto size = readImageSize(files->getDataFromFile(path));
    if (!size) {
        log("TextureCache: %s is not a readable PNG or JPEG picture", path.c_str());
        return nullptr;
    }
    // The key is the requested name, not the resolved path, so two names that lead to one file get
    // two textures.
    Texture2D* texture = Texture2D::create(filename, path, size->width, size->height);
    textures_.insert(filename, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& filename) const {
    return textures_.at(filename);
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (const auto& [key, value] : textures_) {
        if (value == texture) {
            // The key is copied because erasing destroys the entry it refers to; the loop must
            // then end, as its iterator is gone too.
            std::string found = key;
            textures_.erase(found);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& filename) {
    textures_.erase(filename);
}

void TextureCache::removeUnusedTextures() {
    std::vector<std::string> unused;
    for (const auto& [key, texture] : textures_) {
        // A count of 1 is the cache's own reference. Keys are gathered first because erasing here
        // would break the running loop.
        if (texture->getReferenceCount() == 1) unused.push_back(key);
    }
    for (const auto& key : unused)
        textures_.erase(key);
}

std::vector<std::string> TextureCache::getPictureFiles() const {
    std::vector<std::string> files;
    files.reserve(textures_.size());
    for (const auto& [key, texture] : textures_)
        files.push_back(texture->getPath().empty() ? texture->getKey() : texture->getPath());
    return files;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace eng
