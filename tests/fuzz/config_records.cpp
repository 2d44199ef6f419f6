// The configuration records: the first byte picks a configuration document, the rest
// replaces it, and every record table of a new player record is built from the result.
// The sample document comes back afterwards.
#include <iterator>

#include "FuzzEnvironment.h"
#include "data/PlayerInfo.h"
#include "gm/GameManager.h"

namespace {

struct ConfigDocument {
    int type;
    const char* file;
};

constexpr ConfigDocument kDocuments[] = {{0, "res/skill.json"},         {1, "res/levelConfig.json"},
                                         {2, "res/roleConfig.json"},    {3, "res/skillBookConfig.json"},
                                         {4, "res/itemConfig.json"},    {5, "res/battleLevelConfig.json"},
                                         {6, "res/levelUpConfig.json"}, {7, "res/gameFeatureConfig.json"},
                                         {8, "res/expConfig.json"},     {11, "res/gameobjectConfig.json"},
                                         {12, "res/skinConfig.json"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::Environment& env = fuzz::Environment::get();
    env.loadSampleConfiguration();
    const ConfigDocument& document = kDocuments[data[0] % std::size(kDocuments)];
    GM::GameManager* gm = GM::GameManager::sharedManager();
    // The writable folder is looked in first, so this copy stands in for the sample one.
    env.writeWritable(document.file, env.encipher(fuzz::asText(data + 1, size - 1)));
    gm->loadConstData(document.type);
    gm->initPlayerInfo(nullptr);
    gm->m_pPlayerInfo->loadConstJsonData();
    gm->m_pPlayerInfo->loadPlayerCustomJsonData();
    gm->initPlayerInfo(nullptr);
    env.removeWritable(document.file);
    env.removeWritable(PlayerInfo::kSaveFileName);
    gm->loadConstData(document.type);
    return 0;
}
