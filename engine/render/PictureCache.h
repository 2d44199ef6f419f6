// Decoded pictures for the renderer, by file: PNG and JPEG through stb_image, kept as
// cairo surfaces. A file that is missing or does not decode logs once and draws nothing.
#pragma once

#include <map>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace eng {

class PictureCache {
  public:
    static PictureCache* getInstance();

    // The decoded picture of a texture's file path (absolute, or over the search paths);
    // nullptr when it cannot be read or decoded (said once per path in the log).
    cairo_surface_t* getPicture(const std::string& path);
    // Drops every decoded picture (cache purges, tests).
    void clear();
    std::size_t size() const { return pictures_.size(); }

    ~PictureCache();

  private:
    PictureCache() = default;

    struct Entry {
        cairo_surface_t* surface = nullptr;
        long long stamp = 0;  // file modification time and size, so a rewritten file is decoded again
    };
    std::map<std::string, Entry> pictures_;
};

// A decoded picture as a premultiplied cairo surface; nullptr when the bytes are not a
// PNG or JPEG picture.
cairo_surface_t* decodePicture(const unsigned char* bytes, std::size_t size);

}  // namespace eng
