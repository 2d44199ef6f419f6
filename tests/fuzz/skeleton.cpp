// The skeleton data and atlas readers and the fighters built on them: the input is an
// atlas text and a skeleton text separated by the first NUL byte (no NUL: the whole input
// is the skeleton, with no atlas). Both are parsed alone, then stand in for the fighters'
// skeleton files while a battle builds its fighters on them and animates them.
#include <memory>
#include <string>

#include "FuzzEnvironment.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace {

// The files every battle fighter's skeleton is read from.
constexpr const char* kSkeletonFile = "totalAnimSL.json";
constexpr const char* kAtlasFile = "common_tex.atlas";
// The intro, the entrance and a few skills of every fighter.
constexpr int kBattleFrames = 240;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::asText(data, size);
    const std::size_t split = input.find('\0');
    const std::string atlasText(split == std::string_view::npos ? std::string_view()
                                                                : input.substr(0, split));
    const std::string skeletonText(split == std::string_view::npos ? input : input.substr(split + 1));
    std::string error;
    std::unique_ptr<eng::Atlas> atlas = eng::Atlas::parse(atlasText, error);
    if (!atlas) atlas = std::make_unique<eng::Atlas>();
    eng::SkeletonJson::parse(skeletonText, std::move(atlas), 1.0f, error);

    fuzz::Environment& env = fuzz::Environment::get();
    env.installGame();
    env.loadSampleConfiguration();
    env.beginInput();
    // The input is every fighter's skeleton: it may well have no bones.
    env.checkFighters(fuzz::Environment::FighterCheck::Style);
    // The writable folder is looked in first, so these copies stand in for the sample ones.
    env.writeWritable(kAtlasFile, atlasText);
    env.writeWritable(kSkeletonFile, env.encipher(skeletonText));
    eng::SkeletonData::purgeCache();
    env.restorePlayer();
    env.playBattle("mapLevel_0001", kBattleFrames);
    env.forgetPlayer();
    env.clearWritable();
    eng::SkeletonData::purgeCache();
    return 0;
}
