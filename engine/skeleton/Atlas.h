// The texture atlas that goes with a skeleton: pages (one picture each) and the named
// regions cut from them. Text format: SkeletonFormat.md.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AtlasPage {
    std::string name;  // the picture's file name
    int width = 0, height = 0;
    std::string format = "RGBA8888";
    std::string minFilter = "Linear", magFilter = "Linear";
    std::string repeat = "none";
};

struct AtlasRegion {
    std::string name;
    int page = 0;  // index into Atlas::pages
    bool rotate = false;
    int x = 0, y = 0;
    int width = 0, height = 0;
    int originalWidth = 0, originalHeight = 0;
    int offsetX = 0, offsetY = 0;
    int index = -1;
};

struct Atlas {
    // The folder of the atlas file, where its page pictures are; empty for an atlas read
    // from text alone (pages are then looked up over the search paths).
    std::string folder;
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;

    const AtlasRegion* findRegion(const std::string& name) const;

    // nullptr and `error` filled when the text is not an atlas.
    static std::unique_ptr<Atlas> parse(const std::string& text, std::string& error);
};

}  // namespace eng
