// Sprite frames by name, filled from sprite-sheet property lists.
#pragma once

#include <set>
#include <string>

#include "engine/base/Map.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    static void resetInstance();

    // Reads a sheet's "frames" dictionary; the texture is the sheet's
    // "metadata"/"textureFileName" (next to the sheet), else the sheet's name with ".png".
    // False (and a log line) when the sheet or its picture cannot be read; a frame whose
    // entry is malformed is skipped with a log line. Loading a sheet twice is a no-op.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const {
        return loadedSheets_.count(plist) != 0;
    }

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

  private:
    SpriteFrameCache() = default;

    Map<std::string, SpriteFrame*> frames_;
    std::set<std::string> loadedSheets_;
};

}  // namespace eng
