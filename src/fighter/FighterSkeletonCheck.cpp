#include "fighter/FighterSkeletonCheck.h"

#include <memory>

#include "engine/services/FileUtils.h"
#include "engine/skeleton/SkeletonData.h"
#include "gm/AES.h"

namespace fighterskeleton {

std::string readSkeletonFile(const std::string& fullPath) {
    return GM::AES::getString(fullPath);
}

namespace {

// Why the load failed: the loader only logs it, so its steps are taken again one by one,
// with the same parsers, to say which file is at fault.
Fault faultOfFailedLoad(const std::string& skeletonFile, const std::string& atlasFile) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string atlasPath = files->fullPathForFilename(atlasFile);
    if (atlasPath.empty()) return {atlasFile, "missing"};
    const std::string skeletonPath = files->fullPathForFilename(skeletonFile);
    if (skeletonPath.empty()) return {skeletonFile, "missing"};
    const std::string atlasText = files->getStringFromFile(atlasPath);
    std::string error;
    std::unique_ptr<eng::Atlas> atlas = atlasText.empty() ? nullptr : eng::Atlas::parse(atlasText, error);
    if (!atlas) return {atlasFile, "can't be read as an atlas (" + (error.empty() ? "empty" : error) + ")"};
    // Any text without a colon reads as the name of a page with no regions to draw with.
    if (atlas->regions.empty()) return {atlasFile, "can't be read as an atlas (it names no regions)"};
    const std::string text = readSkeletonFile(skeletonPath);
    if (text.empty()) return {skeletonFile, "does not decipher"};
    if (!eng::SkeletonJson::parse(text, std::move(atlas), 1, error))
        return {skeletonFile, "does not parse with " + atlasFile + " (" + error + ")"};
    return {skeletonFile, "can't be loaded"};
}

}  // namespace

std::optional<Fault> faultOf(const std::string& skeletonFile, const std::string& atlasFile) {
    const std::shared_ptr<const eng::SkeletonData> data =
        eng::SkeletonData::createWithFiles(skeletonFile, atlasFile, 1, readSkeletonFile);
    if (!data) return faultOfFailedLoad(skeletonFile, atlasFile);
    // The parser itself refuses a skeleton without bones.
    if (data->getSlots().empty()) return Fault{skeletonFile, "holds no slots"};
    if (data->getAnimations().empty()) return Fault{skeletonFile, "holds no animations"};
    return std::nullopt;
}

}  // namespace fighterskeleton
