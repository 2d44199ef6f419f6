// The configuration records: the first byte picks a configuration document (the byte's
// remainder by the number of documents) and a battle level (the quotient, counted through
// the battle levels of the configuration), the rest replaces the document, every record
// table of a new player record is built from the result and the battle of that level is
// played for some hundreds of frames. The sample document comes back afterwards.
#include <iterator>
#include <string>
#include <vector>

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

constexpr int kSkillBookTableType = 3;
// Enough for the intro, the soldiers' entrance and a few exchanges of blows.
constexpr int kBattleFrames = 360;

// The level the byte's quotient names among the configuration's battle levels.
std::string levelFor(std::size_t pick) {
    const Json::Value& levels = GM::GameManager::sharedManager()->getBattleLevelConstData();
    if (!levels.isObject() || levels.empty()) return "mapLevel_0001";
    const std::vector<std::string> ids = levels.getMemberNames();
    return ids[pick % ids.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::Environment& env = fuzz::Environment::get();
    env.installGame();
    env.loadSampleConfiguration();
    env.beginInput();
    const ConfigDocument& document = kDocuments[data[0] % std::size(kDocuments)];
    GM::GameManager* gm = GM::GameManager::sharedManager();
    // The writable folder is looked in first, so this copy stands in for the sample one.
    env.writeWritable(document.file, env.encipher(fuzz::asText(data + 1, size - 1)));
    gm->loadConstData(document.type);
    // A skill-book table of the input's may hold no style with a skeleton at all.
    if (document.type == kSkillBookTableType) env.checkFighters(fuzz::Environment::FighterCheck::None);
    env.restorePlayer();
    env.playBattle(levelFor(data[0] / std::size(kDocuments)), kBattleFrames);
    env.forgetPlayer();
    env.clearWritable();
    gm->loadConstData(document.type);
    return 0;
}
