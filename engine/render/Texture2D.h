// A loaded picture: nothing is uploaded anywhere, the texture keeps what a renderer
// would need to know (where it came from, its size, its sampling parameters).
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Texture2D : public Ref {
  public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { ClampToEdge, Repeat, MirroredRepeat };
    struct TexParams {
        Filter minFilter = Filter::Linear;
        Filter magFilter = Filter::Linear;
        Wrap wrapS = Wrap::ClampToEdge;
        Wrap wrapT = Wrap::ClampToEdge;
    };

    // `key` is the name the texture is cached under, `path` the file it was read from.
    static Texture2D* create(const std::string& key, const std::string& path, int pixelsWide, int pixelsHigh);

    const std::string& getKey() const { return key_; }
    const std::string& getPath() const { return path_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    // One point per pixel: the game's pictures are authored for the design resolution.
    Size getContentSize() const { return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)}; }

    void setTexParameters(const TexParams& params) { params_ = params; }
    const TexParams& getTexParameters() const { return params_; }
    void setAntiAliasTexParameters() { params_.minFilter = params_.magFilter = Filter::Linear; }
    void setAliasTexParameters() { params_.minFilter = params_.magFilter = Filter::Nearest; }

  private:
    Texture2D() = default;

    std::string key_;
    std::string path_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    TexParams params_;
};

}  // namespace eng
