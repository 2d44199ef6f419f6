/*
 * Loads a sprite sheet and collects its numbered frames, in rising order, as an animation's frame
 * list.
 */
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "gm/GameManager.h"

namespace GM {

eng::Vector<eng::SpriteFrame*> GameManager::addAndGetSpriteFrameVecForAnim(const std::string& sheet,
                                                                           const std::string& prefix,
                                                                           const std::string& suffix) {
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(sheet);
    const eng::ValueMap plist = eng::FileUtils::getInstance()->getValueMapFromFile(sheet);
    auto frames = plist.find("frames");
    // The size of the whole sheet serves as the upper bound for the numbers tried, because the
    // frame names are not parsed; a sheet without "frames" gives 0 and an empty result.
    const std::size_t count = frames == plist.end() ? 0 : frames->second.asValueMap().size();

    eng::Vector<eng::SpriteFrame*> result;
    for (std::size_t i = 1; i <= count; ++i) {
        const std::string name = prefix + std::to_string(i) + suffix;
        eng::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        if (!frame) {
            eng::log("sprite sheet %s has no frame %s", sheet.c_str(), name.c_str());
            // A gap is logged and skipped: with 1, 2 and 4 present the result holds three frames.
            continue;
        }
        result.pushBack(frame);
    }
    return result;
}

}  // namespace GM
