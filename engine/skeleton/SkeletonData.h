// The shared, read-only description of a skeleton: its bones, slots, skins, events and
// animations, and the atlas its attachments cut their pictures from. Parsed once from
// our skeleton JSON format (SkeletonFormat.md) and cached per file pair.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/skeleton/AnimationClip.h"
#include "engine/skeleton/Atlas.h"

namespace eng {

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // index of the parent bone; -1 for a root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;  // counter-clockwise degrees, y up
    float scaleX = 1, scaleY = 1;
    bool inheritRotation = true;
    bool inheritScale = true;
    // False: the bone takes each animation's pose at once, without cross-fading. A bone
    // that carries root motion needs this: a fade would turn a jump of its position
    // into a slow glide that reads as motion.
    bool crossFade = true;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    std::string attachmentName;  // shown in the setup pose; empty for none
    Color4F color;
};

struct Attachment {
    enum class Type { Region, BoundingBox };
    Type type = Type::Region;
    std::string name;
    std::string path;  // the atlas region's name (regions)
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    std::vector<float> vertices;  // x, y pairs in the bone's space (bounding boxes)
    const AtlasRegion* region = nullptr;
};

struct Skin {
    std::string name;
    // (slot index, attachment name) -> attachment
    std::map<std::pair<int, std::string>, Attachment> attachments;

    const Attachment* getAttachment(int slot, const std::string& name) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class SkeletonData {
  public:
    using FileReader = std::function<std::string(const std::string& fullPath)>;

    // How skeleton files are read: the reader gets the full path and returns the whole
    // (deciphered) text, empty when it cannot. An empty function restores the default,
    // the file utilities' whole-file read. Atlases are plain text, read by the file
    // utilities.
    static void setFileReader(FileReader reader);

    // The data of a skeleton file and its atlas, both looked up through the file
    // utilities' search paths; parsed on first use and cached per file pair and scale.
    // nullptr and a log line when a file is missing or malformed. `reader`, when set,
    // reads this skeleton file in place of the one set with setFileReader; a cached
    // skeleton is returned without reading anything.
    static std::shared_ptr<const SkeletonData> createWithFiles(const std::string& skeletonFile,
                                                               const std::string& atlasFile, float scale = 1,
                                                               const FileReader& reader = {});
    // Drops every cached skeleton; nodes keep the data they use. The director's cache purge
    // does not: parsed skeletons stay for the next battle.
    static void purgeCache();
    static std::size_t cachedCount();
    // Skeleton files parsed since the process started.
    static std::size_t parseCount();

    const std::vector<BoneData>& getBones() const { return bones_; }
    const std::vector<SlotData>& getSlots() const { return slots_; }
    const std::vector<Skin>& getSkins() const { return skins_; }
    const Skin* getDefaultSkin() const { return defaultSkin_ < 0 ? nullptr : &skins_[defaultSkin_]; }
    const std::vector<EventData>& getEvents() const { return events_; }
    const std::vector<AnimationClip>& getAnimations() const { return animations_; }
    const Atlas& getAtlas() const { return *atlas_; }

    // -1 when absent.
    int findBoneIndex(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const EventData* findEvent(const std::string& name) const;
    const AnimationClip* findAnimation(const std::string& name) const;

  private:
    friend class SkeletonJson;

    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<Skin> skins_;
    int defaultSkin_ = -1;
    std::vector<EventData> events_;
    std::vector<AnimationClip> animations_;
    std::unique_ptr<Atlas> atlas_;
    std::unordered_map<std::string, int> boneIndex_, slotIndex_, animationIndex_;
};

// Parses our skeleton JSON text against an atlas; nullptr and `error` filled when the
// text is malformed or refers to bones, slots, events or regions it does not have.
// Values of the wrong JSON type read as absent.
class SkeletonJson {
  public:
    static std::shared_ptr<SkeletonData> parse(const std::string& text, std::unique_ptr<Atlas> atlas,
                                               float scale, std::string& error);
};

}  // namespace eng
