// The seams between the player record and the layers above it: the fighter layer makes the
// data-only fighters whose numbers the record reads, the screens show the views the record
// asks for (a level rise, the wait for the PvP server). Each layer installs its hooks at
// start-up; without them the record goes on without the fighter or the view, and says so
// once in the log.
#pragma once

#include <memory>
#include <string>

class VavareraraRodida;

// What the record reads of a fighter.
struct RoleNumbers {
    float maxHP = 0;
    float curHP = 0;
    float cdTime = 0;
    float atkFactor = 0;
    float atkFactorGrowth = 0;
    bool dead = false;
};

struct RecordFighterHooks {
    // A data-only fighter of the role at the level; nothing for a role it cannot build.
    std::shared_ptr<VavareraraRodida> (*createPlayerForData)(const std::string& roleId, int level) = nullptr;
    RoleNumbers (*numbersOf)(const VavareraraRodida& fighter) = nullptr;
    // Sets the fighter's level and recomputes its numbers for it.
    void (*raiseToLevel)(VavareraraRodida& fighter, int level) = nullptr;
    // A new autoreleased fighter whose only use is loading skeletons into the cache.
    VavareraraRodida* (*makeCacheFighter)() = nullptr;
    void (*loadSkeleton)(VavareraraRodida& fighter, const std::string& animJsonFile,
                         const std::string& animAtlasFile) = nullptr;
};

struct RecordViewHooks {
    void (*showLevelUpView)(int newLevel) = nullptr;
    void (*showLoadingView)() = nullptr;
    void (*dismissLoadingView)() = nullptr;
};

void setRecordFighterHooks(const RecordFighterHooks& hooks);
void setRecordViewHooks(const RecordViewHooks& hooks);

// The installed hooks; a hook that is missing when `what` needs it is logged once per hook.
const RecordFighterHooks& recordFighterHooks();
const RecordViewHooks& recordViewHooks();
bool recordHookInstalled(bool installed, const char* what);

// The numbers of `fighter`, all zero without a fighter or without the fighter layer.
RoleNumbers roleNumbersOf(const VavareraraRodida* fighter);
