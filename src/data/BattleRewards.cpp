// What a won battle pays: the drop roll over the level's reward lists, the coins and
// experience of a win, the one-time unlock reward, and the conditions for entering.
#include <algorithm>
#include <cmath>

#include "data/BattleLevelInfo.h"
#include "data/CurrentRecord.h"
#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"

using GM::GameManager;

namespace {

using current::player;

eng::RefPtr<GameItemInfo> makeItem(const std::string& id) {
    eng::RefPtr<GameItemInfo> item(new GameItemInfo(id));
    item->release();  // the RefPtr keeps the one reference
    return item;
}

// The reason texts are formatted into a buffer of 100 characters.
std::string limitReason(std::string text) {
    if (text.size() <= 99) return text;
    // Never cut a character of the (UTF-8) text in two.
    std::size_t cut = 99;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

// Bonus share of a harder variant, as the reward tables were tuned: single-precision
// constants, the order bonus added in double precision and stored back as a float.
float difficultyBonus(int diffLevel, float battleOrder) {
    float bonus = 0;
    if (diffLevel == 2) bonus = 0.15f;
    if (diffLevel == 3) bonus = 0.30f;
    if (diffLevel >= 2) bonus = static_cast<float>(bonus + 0.001 * (std::trunc(battleOrder) - 1));
    return bonus;
}

}  // namespace

GameItemList BattleLevelInfo::earnBattleReward() {
    PlayerInfo* p = player();
    GameItemList pkList;
    const GameItemList* list = nullptr;
    int maxDrops = 0;
    if (battleMode == "pk") {
        const Json::Value config = pkRoleInfo ? pkRoleInfo->possibleDropItemsJsonData : Json::Value();
        pkList = getRewardItemInfoArrayWithJsonData(config);
        maxDrops = jsonread::getInt(config, "maxDropNum");
        list = &pkList;
    } else if (winTimes == 0) {
        list = &firstWinRewardItems;
        maxDrops = firstWinMaxDropNum;
    } else {
        list = &normalWinRewardItems;
        maxDrops = normalWinMaxDropNum;
    }
    ++winTimes;

    GameItemList granted;
    if (!p) return granted;
    std::vector<std::string> candidates;
    for (const auto& item : *list) {
        const std::uint32_t r = eng::random();
        if (item->prob * 100 > static_cast<float>(r % 10000)) {
            std::string reward = p->getOneValidRewardItemIdWithItemInfoIfPossible(item.get());
            if (!reward.empty()) candidates.push_back(std::move(reward));
        }
    }
    std::shuffle(candidates.begin(), candidates.end(), eng::randomEngine());
    for (const std::string& id : candidates) {
        eng::RefPtr<GameItemInfo> item = makeItem(id);
        granted.push_back(item);
        p->addOneRealGameItemWithItemInfo(item.get());
        if (static_cast<int>(granted.size()) >= maxDrops) break;
    }

    p->updateAllBattleLevelsRewardItemHintInfo();
    p->updateAllChestStatus();
    return granted;
}

eng::RefPtr<GameItemInfo> BattleLevelInfo::earnUnlockReward() {
    PlayerInfo* p = player();
    eng::RefPtr<GameItemInfo> granted;
    if (unlockRewardItem && p) {
        const std::string reward = p->getOneValidRewardItemIdWithItemInfoIfPossible(unlockRewardItem.get());
        if (!reward.empty()) {
            granted = makeItem(reward);
            p->addOneRealGameItemWithItemInfo(granted.get());
        }
        hasEarnedUnlockReward = true;
        unlockRewardItem = nullptr;
    }
    if (p) p->updateAllBattleLevelsRewardItemHintInfo();
    return granted;
}

int BattleLevelInfo::getCoinReward() const {
    const double bonus = difficultyBonus(diffLevel, battleOrder);
    return static_cast<int>((1 + bonus) * coinReward);
}

int BattleLevelInfo::getExpReward() const {
    const double bonus = difficultyBonus(diffLevel, battleOrder);
    return static_cast<int>((1 + bonus) * expReward);
}

std::string BattleLevelInfo::checkIfCanEnter() const {
    PlayerInfo* p = player();
    if (!p) return {};
    if (!requireMainRoleSkillBookId.empty() && !p->getOneSkillBookWithConstId(requireMainRoleSkillBookId)) {
        const SkillBookInfo* book = p->getOneSkillBookConstInfoWithConstId(requireMainRoleSkillBookId);
        const std::string bookName = book ? book->displayName : std::string();
        return limitReason(eng::formatString("进入关卡必须具有%s", bookName.c_str()));
    }
    if (battleMode == "duel" && static_cast<int>(p->getSkillBookLearnedArray().size()) < selfRoleNum)
        return limitReason(eng::formatString("必须修炼%d套功夫 ", selfRoleNum));
    return {};
}
