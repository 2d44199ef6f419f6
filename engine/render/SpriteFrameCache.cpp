/*
 * Reads sprite sheets from property lists and keeps their frames by name. Loading a sheet finds
 * its picture, gets the texture from the texture cache, and turns each dictionary entry into a
 * SpriteFrame on that texture. The names of loaded sheets are recorded beside the frames, so the
 * two must stay in step: removing unused frames or all frames also clears that record. The single
 * instance lives in a slot that can be emptied and filled again.
 */
#include "engine/render/SpriteFrameCache.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/CachePurge.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {

// The slot is shared by getInstance, resetInstance and the purge callback, so each sees whether an
// instance exists at the moment.
std::unique_ptr<SpriteFrameCache>& instanceSlot() {
    static std::unique_ptr<SpriteFrameCache> instance;
    return instance;
}

// The numbers of a property-list geometry text such as "{{1,2},{3,4}}".
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float value = std::strtof(p, &end);
            // A sign or point that starts no number, such as a lone "-", leaves end at p; stepping
            // over it keeps the loop from standing still.
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

const Value* find(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Exactly four numbers are needed: "{{1,2},{3,4}}" gives x 1, y 2, width 3, height 4. A missing
// key, a value that is not text or another count gives nothing.
std::optional<Rect> rectOf(const ValueMap& map, const char* key) {
    const Value* v = find(map, key);
    if (!v || v->getType() != Value::Type::String) return std::nullopt;
    auto n = numbersIn(v->asString());
    if (n.size() != 4) return std::nullopt;
    return Rect(n[0], n[1], n[2], n[3]);
}

std::optional<Vec2> pairOf(const ValueMap& map, const char* key) {
    const Value* v = find(map, key);
    if (!v || v->getType() != Value::Type::String) return std::nullopt;
    auto n = numbersIn(v->asString());
    if (n.size() != 2) return std::nullopt;
    return Vec2(n[0], n[1]);
}

// A missing key counts as 0, which the plain-number layout relies on for its optional offsets and
// original size.
float numberOf(const ValueMap& map, const char* key) {
    const Value* v = find(map, key);
    return v ? v->asFloat() : 0.0f;
}

// Keeps the trailing slash so a file name can be appended directly: "ui/icons.plist" gives "ui/",
// and a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// One entry of the "frames" dictionary in any of the sheet layouts: the oldest keeps
// plain numbers, later ones keep geometry texts under "frame"/"offset"/"sourceSize" or
// "textureRect"/"spriteOffset"/"spriteSourceSize".
SpriteFrame* frameFromEntry(Texture2D* texture, const ValueMap& entry) {
    // Plain "x" and "width" keys mark the oldest layout, which has no rotation.
    if (find(entry, "x") && find(entry, "width")) {
        Rect rect(numberOf(entry, "x"), numberOf(entry, "y"), numberOf(entry, "width"),
                  numberOf(entry, "height"));
        Vec2 offset(numberOf(entry, "offsetX"), numberOf(entry, "offsetY"));
        Size original(numberOf(entry, "originalWidth"), numberOf(entry, "originalHeight"));
        // A zero or absent original side means no trimming was recorded, so the rectangle's size
        // stands in.
        if (original.width == 0 || original.height == 0) original = rect.size;
        return SpriteFrame::createWithTexture(texture, rect, false, offset, original);
    }
    // The presence of "textureRect" decides which set of key names is read for the whole entry.
    // Only the rectangle is required: without an offset it is zero, without a rotation flag false,
    // and without a source size the rectangle's size is used.
    const bool modern = find(entry, "textureRect") != nullptr;
    auto rect = rectOf(entry, modern ? "textureRect" : "frame");
    if (!rect) return nullptr;
    Vec2 offset = pairOf(entry, modern ? "spriteOffset" : "offset").value_or(Vec2());
    const Value* rotated = find(entry, modern ? "textureRotated" : "rotated");
    auto source = pairOf(entry, modern ? "spriteSourceSize" : "sourceSize");
    Size original = source ? Size(source->x, source->y) : rect->size;
    return SpriteFrame::createWithTexture(texture, *rect, rotated && rotated->asBool(), offset, original);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new SpriteFrameCache());
        // The callback captures nothing and looks the instance up when it runs, since
        // resetInstance may have destroyed it by then.
        registerCachePurger("spriteFrames", [] {
            if (instanceSlot()) instanceSlot()->removeUnusedSpriteFrames();
        });
    }
    return slot.get();
}

void SpriteFrameCache::resetInstance() {
    instanceSlot().reset();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

// A sheet already loaded returns true at once, even if another textureFile is given. Each failure
// returns before the sheet is recorded, so a later call tries it again.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    FileUtils* files = FileUtils::getInstance();
    if (files->fullPathForFilename(plist).empty()) {
        log("SpriteFrameCache: sprite sheet %s not found", plist.c_str());
        return false;
    }
    ValueMap sheet = files->getValueMapFromFile(plist);
    const Value* frames = find(sheet, "frames");
    if (!frames || frames->getType() != Value::Type::Map) {
        log("SpriteFrameCache: sprite sheet %s has no frames dictionary", plist.c_str());
        return false;
    }

    // The picture is chosen in order: the caller's file, then the name in the metadata, taken
    // relative to the sheet's directory, then the sheet's own name with ".png", so
    // "ui/icons.plist" leads to "ui/icons.png". "realTextureFileName" is consulted only when
    // "textureFileName" is absent.
    std::string picture = textureFile;
    if (picture.empty()) {
        const Value* metadata = find(sheet, "metadata");
        if (metadata && metadata->getType() == Value::Type::Map) {
            const Value* name = find(metadata->asValueMap(), "textureFileName");
            if (!name) name = find(metadata->asValueMap(), "realTextureFileName");
            if (name && name->getType() == Value::Type::String && !name->asString().empty()) {
                picture = directoryOf(plist) + name->asString();
            }
        }
    }
    if (picture.empty()) {
        auto dot = plist.rfind('.');
        picture = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(picture);
    if (!texture) {
        log("SpriteFrameCache: sprite sheet %s: picture %s cannot be loaded", plist.c_str(), picture.c_str());
        return false;
    }

    for (const auto& [name, entry] : frames->asValueMap()) {
        SpriteFrame* frame =
            entry.getType() == Value::Type::Map ? frameFromEntry(texture, entry.asValueMap()) : nullptr;
        // A malformed entry costs only that frame: the others are still added and the sheet counts
        // as loaded.
        if (!frame) {
            log("SpriteFrameCache: sprite sheet %s: frame %s is malformed", plist.c_str(), name.c_str());
            continue;
        }
        frames_.insert(name, frame);
    }
    loadedSheets_.insert(plist);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    frames_.insert(name, frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    return frames_.at(name);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

// A reference count of 1 means that only the cache holds the frame. The names are collected first
// because erasing during the loop would disturb the iteration.
void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    for (const auto& [name, frame] : frames_) {
        if (frame->getReferenceCount() == 1) unused.push_back(name);
    }
    for (const auto& name : unused)
        frames_.erase(name);
    // The record does not say which sheet a frame came from, so once any frame is dropped all
    // sheets are forgotten and can be read again to bring it back.
    if (!unused.empty()) loadedSheets_.clear();
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedSheets_.clear();
}

}  // namespace eng
