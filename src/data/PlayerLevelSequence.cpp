// Which battle level is played and what follows from each result: choosing a level,
// another try and the next battle, the level sequence with its game rounds, wins, losses,
// and continuing a lost battle.
#include <algorithm>
#include <cmath>

#include "data/JsonRead.h"
#include "data/PlayerInfo.h"
#include "data/RecordHooks.h"
#include "data/StageSceneHooks.h"
#include "engine/base/Log.h"
#include "engine/services/Random.h"
#include "gm/GameManager.h"
#include "gm/SafeNumbers.h"

using GM::GameManager;

// Does nothing without a tutorial pack or once the tutorial is finished. The tutorial list is
// built on the shared player object, with a fixed skill book id.
void BattleLevelInfo::loadTutorialDataIfNeeded() {
    if (tutorialPackId.empty() || hasFinishedTutorial) return;
    if (PlayerInfo* p = GameManager::sharedManager()->m_pPlayerInfo)
        p->initTutorialInfoArray(tutorialPackId, "whole_book_0001");
}

BattleLevelInfo* PlayerInfo::loadBattleLevelInfoWithConstIdAsCurBattleLevelInfo(const std::string& id,
                                                                                const std::string& data) {
    // The current level is replaced even when the lookup fails, so after an unknown id it is null
    // and the restart, next and win methods return at once.
    curBattleLevelInfo = getOneBattleLevelInfo(id);
    if (!curBattleLevelInfo) return nullptr;
    // The reset comes before generation, so that it can't wipe what the special mode has just
    // built. The data argument matters for special levels only.
    curBattleLevelInfo->resetData();
    if (curBattleLevelInfo->isSpecial) {
        curBattleLevelInfo->generateNewLevelInfoForSpecialMode(data);
        curBattleLevelInfo->loadTutorialDataIfNeeded();
    }
    return curBattleLevelInfo;
}

void PlayerInfo::loadCurBattleLevelInfo() {
    // An index outside the sequence keeps the current level, which is then just reset. The sign is
    // tested before the cast, as a negative index would turn into a huge unsigned one.
    if (curBattleLevelIndex >= 0 &&
        static_cast<std::size_t>(curBattleLevelIndex) < battleLevelSequence.size())
        curBattleLevelInfo = battleLevelSequence[static_cast<std::size_t>(curBattleLevelIndex)];
    if (curBattleLevelInfo) curBattleLevelInfo->resetData();
}

// A special level is reset without generating new content, which is what sets this apart from
// nextBattle. Other levels are fetched again through the sequence index.
void PlayerInfo::restartBattle() {
    if (!curBattleLevelInfo) return;
    if (curBattleLevelInfo->isSpecial) {
        curBattleLevelInfo->resetData();
        curBattleLevelInfo->loadTutorialDataIfNeeded();
        return;
    }
    loadCurBattleLevelInfo();
}

void PlayerInfo::nextBattle() {
    if (!curBattleLevelInfo) return;
    if (curBattleLevelInfo->isSpecial) {
        curBattleLevelInfo->resetData();
        curBattleLevelInfo->generateNewLevelInfoForSpecialMode("");
        curBattleLevelInfo->loadTutorialDataIfNeeded();
        return;
    }
    // The index is not moved here; loadNextBattleLevel does that. Without it, the same place is
    // loaded again.
    loadCurBattleLevelInfo();
}

void PlayerInfo::battleWin() {
    if (!curBattleLevelInfo) return;
    for (const std::string& id : curBattleLevelInfo->unlockBattleLevelIdArray) {
        featureUnlockedMap[id] = 1;
        featureUnlockedCustomDataMap[id] = 1;
    }
}

void PlayerInfo::loadNextBattleLevel() {
    // With 10 levels per round the index climbs to 9 and stays there; from then on a call
    // refreshes the chests instead.
    if (curBattleLevelIndex < levelsPerGameRound - 1)
        ++curBattleLevelIndex;
    else
        generateNewBattleLevelInfoArray();
}

void PlayerInfo::battleLose() {
    // Losses in special levels don't count, yet the save at the end still happens for them.
    if (curBattleLevelInfo && !curBattleLevelInfo->isSpecial) ++battleLoseTime;
    if (battleLoseTime >= 3) {
        battleLoseTime = 0;
        // The third counted loss sends the player two places back. With 10 levels per round, round
        // 3 place 1 gives -1 and becomes round 2 place 9, while round 1 place 1 becomes round 1
        // place 0.
        int place = curBattleLevelIndex - 2;
        int round = curGameRound;
        // A new player's round is 0: there is no earlier round to step back into, and a
        // negative round or place would give the enemies negative levels.
        if (place < 0) {
            if (round <= 1) {
                place = 0;
            } else {
                round -= 1;
                place += levelsPerGameRound;
            }
        }
        // Adding one round's length may not be enough when a round is very short: with one level,
        // -2 + 1 is still negative.
        place = std::max(place, 0);
        generateNewBattleLevelInfoArrayWithArg(round, place);
    }
    saveJsonData();
}

bool PlayerInfo::battleLevelInfoComp(const BattleLevelInfo* a, const BattleLevelInfo* b) {
    return a->battleOrder < b->battleOrder;
}

bool PlayerInfo::chestInfoComp(const GameItemInfo* a, const GameItemInfo* b) {
    return a->requiredStarNum < b->requiredStarNum;
}

// Rebuilds the sequence for a round: levels with a battleOrder first, then the rest shuffled. The
// sequence holds plain pointers, either to records of the total map or to records kept alive by
// sequenceOwnedLevels. The current level stays as it was until loadCurBattleLevelInfo picks one by
// the new index.
void PlayerInfo::generateNewBattleLevelInfoArrayWithArg(int gameRound, int place) {
    levelsPerGameRound = 0;
    curGameRound = gameRound;
    curBattleLevelIndex = place;

    std::vector<BattleLevelInfo*> ordered;
    std::vector<BattleLevelInfo*> unordered;
    for (const auto& [id, level] : totalBattleLevelInfoMap) {
        if (!level || level->isSpecial) continue;
        ++levelsPerGameRound;
        (level->battleOrder != 0 ? ordered : unordered).push_back(level);
    }
    std::stable_sort(ordered.begin(), ordered.end(), battleLevelInfoComp);
    std::shuffle(unordered.begin(), unordered.end(), eng::randomEngine());

    std::vector<BattleLevelInfo*> sequence;
    std::vector<std::unique_ptr<BattleLevelInfo>> owned;
    if (gameRound < 2) {
        sequence = ordered;
    } else if (!ordered.empty()) {
        // Every ordered place of a later round is the round's last level again.
        const std::string lastId = ordered.back()->id;
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            // Each place needs its own record because bosses are dealt per place below; with one
            // shared record the last boss written would show everywhere.
            auto level = std::make_unique<BattleLevelInfo>();
            Json::Value record = GameManager::sharedManager()->getOneBattleLevelInfo(lastId);
            // If the configuration gives no object, the record keeps its defaults but still fills
            // its place, so the sequence length matches levelsPerGameRound.
            if (record.isObject()) level->updateWithConstJsonData(record);
            sequence.push_back(level.get());
            owned.push_back(std::move(level));
        }
    }
    sequence.insert(sequence.end(), unordered.begin(), unordered.end());

    if (gameRound >= 2) {
        std::vector<std::string> bosses;
        // Bosses come from the old sequence, so this must run before it is replaced. With 8 old
        // bosses and 10 new places, the last two keep their own. Unordered levels are shared with
        // the total map, so their new boss shows there as well.
        for (const BattleLevelInfo* level : battleLevelSequence)
            bosses.push_back(level->bossId);
        std::shuffle(bosses.begin(), bosses.end(), eng::randomEngine());
        for (std::size_t i = 0; i < bosses.size() && i < sequence.size(); ++i)
            sequence[i]->bossId = bosses[i];
    }

    // A record of the old sequence that is still being played lives on with the new one.
    for (auto& level : sequenceOwnedLevels)
        if (level.get() == curBattleLevelInfo) owned.push_back(std::move(level));
    // The pointers are swapped before the owners: the next assignment destroys the old records,
    // and by then the sequence no longer refers to them.
    battleLevelSequence = std::move(sequence);
    sequenceOwnedLevels = std::move(owned);
}

BattleLevelInfo* PlayerInfo::getOneBattleLevelInfoForMainRoleLevel(int level) const {
    for (const auto& [id, info] : totalBattleLevelInfoMap)
        if (info && info->expectedMainRoleLevel == level && info->diffLevel == 1 && !info->isTrial)
            return info;
    return nullptr;
}

// Difficulty 1 is the bare id; others get a suffix, so "level" with 3 becomes "level_3".
std::string PlayerInfo::getOneBattleLevelIdWithDiffLevel(const std::string& id, int diffLevel) {
    if (diffLevel == 1) return id;
    return eng::formatString("%s_%d", id.c_str(), diffLevel);
}

BattleLevelInfo* PlayerInfo::getOneBattleLevelInfoWithDiffLevel(const std::string& id, int diffLevel) const {
    return getOneBattleLevelInfo(getOneBattleLevelIdWithDiffLevel(id, diffLevel));
}

namespace {

// The level mirrors the running scene's battle clock at every frame step.
bool lostByTimeOut(const BattleLevelInfo& level) {
    // A limit of zero or less means no limit, and reaching the limit exactly already counts: 60 of
    // 60 seconds is a loss unless winIfTimeOver is set.
    return level.timeLimit > 0 && !level.winIfTimeOver && level.elapsedBattleTime >= level.timeLimit;
}


}  // namespace

// A pure query that spends nothing. The "pk" test is made here and not in continueGameIfPossible,
// so ask this before continuing.
bool PlayerInfo::checkIfCanContinueGame() {
    BattleLevelInfo* level = curBattleLevelInfo;
    if (!level || level->battleMode == "pk" || level->continueTimesLeft <= 0) return false;
    VavareraraRodida* hero = battleHeroOf(curGameScene);
    // No battle scene or hero to bring back: nothing to continue.
    if (!hero) return false;
    if (!roleNumbersOf(hero).dead) return lostByTimeOut(*level);
    return true;
}

bool PlayerInfo::continueGameIfPossible() {
    BattleLevelInfo* level = curBattleLevelInfo;
    if (!level || level->continueTimesLeft <= 0) return false;
    VavareraraRodida* hero = battleHeroOf(curGameScene);
    if (!hero) return false;
    const StageSceneHooks& battle = stageSceneHooks();
    // Death is settled before the clock: a dead hero is revived without extra time, even if the
    // time has run out too. A living hero may continue only after a timeout, and a refusal costs
    // no try.
    if (!roleNumbersOf(hero).dead) {
        if (!lostByTimeOut(*level)) return false;
        --level->continueTimesLeft;
        if (battle.addExtraBattleTime) battle.addExtraBattleTime(curGameScene);
        return true;
    }
    --level->continueTimesLeft;
    if (battle.reviveTheMainRole) battle.reviveTheMainRole(curGameScene);
    return true;
}

// About a third of the level's limit: 90 gives 29.97. Without a current level it is 0.
float PlayerInfo::getExtraBattleTimeValue() const {
    const double limit = curBattleLevelInfo ? curBattleLevelInfo->timeLimit : 0;
    return static_cast<float>(limit * 0.333);
}

int PlayerInfo::getContinueGameGoldCost() const {
    // The order is held as a float, so the division by 10 keeps its fraction until the conversion.
    // Order 20 costs 3, and order 0 or no current level costs 1.
    const float order = curBattleLevelInfo ? curBattleLevelInfo->battleOrder : 0;
    return GM::toIntSaturated<int>(order / 10 + 1);
}
