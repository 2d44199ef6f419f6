// Loaded pictures by name, so every sprite of one picture shares one texture.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Map.h"
#include "engine/render/Texture2D.h"

namespace eng {

class TextureCache {
  public:
    static TextureCache* getInstance();
    // Drops the cache and everything it holds (tests).
    static void resetInstance();

    // The texture of a picture found over the search paths (or an absolute path); a
    // missing file or one that is not a PNG or JPEG picture gives nullptr and a log line.
    Texture2D* addImage(const std::string& filename);
    Texture2D* getTextureForKey(const std::string& filename) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& filename);
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }
    // The picture file of every texture held (its path, else its key).
    std::vector<std::string> getPictureFiles() const;

  private:
    TextureCache() = default;

    Map<std::string, Texture2D*> textures_;
};

}  // namespace eng
