// The player record restored from any save document as the game restores it at launch,
// the hub entered with it and run, the record's current battle played for a while, and
// the record saved again.
#include "FuzzEnvironment.h"
#include "data/PlayerInfo.h"
#include "gm/GameManager.h"
#include "screens/MainScene.h"

namespace {

// The hub's entrance and its guided steps.
constexpr int kHubFrames = 90;
// The battle intro (longer on the stages that build their scenery first) and the first blows.
constexpr int kBattleFrames = 360;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Environment& env = fuzz::Environment::get();
    env.installGame();
    env.loadSampleConfiguration();
    env.beginInput();
    env.writeWritable(PlayerInfo::kSaveFileName, env.encipher(fuzz::asText(data, size)));
    PlayerInfo* player = env.restorePlayer();
    GM::GameManager::sharedManager()->m_bGameEntered = true;
    env.runScene(MainScene::createScene(false), kHubFrames);
    env.playCurrentBattle(kBattleFrames);
    player->saveJsonData();
    env.forgetPlayer();
    env.clearWritable();
    return 0;
}
