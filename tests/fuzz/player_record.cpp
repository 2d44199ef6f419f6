// The player record restored from any save document, then saved again.
#include <filesystem>

#include "FuzzEnvironment.h"
#include "data/PlayerInfo.h"
#include "gm/GameManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Environment& env = fuzz::Environment::get();
    env.loadSampleConfiguration();
    env.writeWritable(PlayerInfo::kSaveFileName, env.encipher(fuzz::asText(data, size)));
    GM::GameManager* gm = GM::GameManager::sharedManager();
    gm->initPlayerInfo(nullptr);
    gm->m_pPlayerInfo->loadConstJsonData();
    gm->m_pPlayerInfo->loadPlayerCustomJsonData();
    gm->m_pPlayerInfo->saveJsonData();
    gm->initPlayerInfo(nullptr);  // frees the restored record
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(env.writablePath()))
        std::filesystem::remove_all(entry.path(), ignored);
    return 0;
}
