/*
 * Packs a picture's name, path and pixel size, all worked out by the caller, into a new texture
 * returned autoreleased.
 */
#include "engine/render/Texture2D.h"

namespace eng {

Texture2D* Texture2D::create(const std::string& key, const std::string& path, int pixelsWide,
                             int pixelsHigh) {
    auto* texture = new Texture2D();
    texture->key_ = key;
    texture->path_ = path;
    texture->pixelsWide_ = pixelsWide;
    texture->pixelsHigh_ = pixelsHigh;
    return autoreleased(texture);
}

}  // namespace eng
