#include "engine/skeleton/SkeletonData.h"

#include <filesystem>
#include <map>
#include <tuple>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace eng {

namespace {

SkeletonData::FileReader& fileReader() {
    static SkeletonData::FileReader reader;
    return reader;
}

using CacheKey = std::tuple<std::string, std::string, float>;

// The director's cache purge (run as each battle ends, on the way to the hub and as the hub
// goes) leaves these alone: every battle and the hub's fighter are built from the same few
// skeleton files, and parsing the fighter's skeleton again cost each battle's start tens of
// milliseconds on a phone. The parsed data holds no pictures: the purge still drops the
// textures, sprite frames, layouts and fonts nothing uses. purgeCache empties it.
std::map<CacheKey, std::shared_ptr<const SkeletonData>>& cache() {
    static std::map<CacheKey, std::shared_ptr<const SkeletonData>> entries;
    return entries;
}

std::size_t& parses() {
    static std::size_t count = 0;
    return count;
}

}  // namespace

const Attachment* Skin::getAttachment(int slot, const std::string& name) const {
    auto found = attachments.find({slot, name});
    return found == attachments.end() ? nullptr : &found->second;
}

void SkeletonData::setFileReader(FileReader reader) {
    fileReader() = std::move(reader);
}

std::shared_ptr<const SkeletonData> SkeletonData::createWithFiles(const std::string& skeletonFile,
                                                                  const std::string& atlasFile, float scale,
                                                                  const FileReader& callerReader) {
    FileUtils* files = FileUtils::getInstance();
    std::string skeletonPath = files->fullPathForFilename(skeletonFile);
    std::string atlasPath = files->fullPathForFilename(atlasFile);
    if (skeletonPath.empty() || atlasPath.empty()) {
        log("skeleton: cannot find \"%s\"", (skeletonPath.empty() ? skeletonFile : atlasFile).c_str());
        return nullptr;
    }
    CacheKey key{skeletonPath, atlasPath, scale};
    auto& entries = cache();
    if (auto found = entries.find(key); found != entries.end()) return found->second;

    std::string atlasText = files->getStringFromFile(atlasPath);
    std::string error;
    std::unique_ptr<Atlas> atlas = atlasText.empty() ? nullptr : Atlas::parse(atlasText, error);
    if (!atlas) {
        log("skeleton: cannot read atlas \"%s\": %s", atlasFile.c_str(),
            error.empty() ? "empty" : error.c_str());
        return nullptr;
    }
    atlas->folder = std::filesystem::path(atlasPath).parent_path().string();
    const FileReader& reader = callerReader ? callerReader : fileReader();
    std::string text = reader ? reader(skeletonPath) : files->getStringFromFile(skeletonPath);
    if (text.empty()) {
        log("skeleton: cannot read \"%s\"", skeletonFile.c_str());
        return nullptr;
    }
    ++parses();
    std::shared_ptr<const SkeletonData> data = SkeletonJson::parse(text, std::move(atlas), scale, error);
    if (!data) {
        log("skeleton: malformed \"%s\": %s", skeletonFile.c_str(), error.c_str());
        return nullptr;
    }
    entries[key] = data;
    return data;
}

void SkeletonData::purgeCache() {
    cache().clear();
}

std::size_t SkeletonData::cachedCount() {
    return cache().size();
}

std::size_t SkeletonData::parseCount() {
    return parses();
}

int SkeletonData::findBoneIndex(const std::string& name) const {
    auto found = boneIndex_.find(name);
    return found == boneIndex_.end() ? -1 : found->second;
}

int SkeletonData::findSlotIndex(const std::string& name) const {
    auto found = slotIndex_.find(name);
    return found == slotIndex_.end() ? -1 : found->second;
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const Skin& skin : skins_) {
        if (skin.name == name) return &skin;
    }
    return nullptr;
}

const EventData* SkeletonData::findEvent(const std::string& name) const {
    for (const EventData& event : events_) {
        if (event.name == name) return &event;
    }
    return nullptr;
}

const AnimationClip* SkeletonData::findAnimation(const std::string& name) const {
    auto found = animationIndex_.find(name);
    return found == animationIndex_.end() ? nullptr : &animations_[found->second];
}

}  // namespace eng
