/*
 * Fills a table with five plain functions over the fighter class and hands it to
 * setRecordFighterHooks, so the player record can make fighters, read their numbers and load
 * skeletons through function pointers.
 */
#include "fighter/RecordFighterHooks.h"

#include "data/RecordHooks.h"
#include "engine/base/Ref.h"
#include "fighter/VavareraraRodida.h"

namespace {

// The record's hold on a fighter is one retain, given back when the last holder goes.
std::shared_ptr<VavareraraRodida> createPlayerForData(const std::string& roleId, int level) {
    VavareraraRodida* fighter = VavareraraRodida::createPlayerForData(roleId, level);
    if (!fighter) return nullptr;
    // The factory's fighter is autoreleased: without this retain the pool's release would destroy
    // it under the shared_ptr.
    fighter->retain();
    return std::shared_ptr<VavareraraRodida>(fighter, [](VavareraraRodida* held) { held->release(); });
}

RoleNumbers numbersOf(const VavareraraRodida& fighter) {
    RoleNumbers numbers;
    numbers.maxHP = fighter.getMaxHP();
    numbers.curHP = fighter.getCurHP();
    numbers.cdTime = fighter.getCDTime();
    numbers.atkFactor = fighter.roleAtkFactor;
    numbers.atkFactorGrowth = fighter.roleAtkFactorGrowth;
    numbers.dead = fighter.getDead();
    return numbers;
}

void raiseToLevel(VavareraraRodida& fighter, int level) {
    // setLevel just stores the number; the health growth is applied by the call after it.
    fighter.setLevel(level);
    fighter.updateDataForLevel();
}

VavareraraRodida* makeCacheFighter() {
    // Constructed without any init, so it has no skeleton yet; a caller that keeps it must retain
    // it.
    return eng::autoreleased(new VavareraraRodida(false));
}

void loadSkeleton(VavareraraRodida& fighter, const std::string& animJsonFile,
                  const std::string& animAtlasFile) {
    fighter.createPlayer(animJsonFile, animAtlasFile);
}

}  // namespace

void installRecordFighterHooks() {
    RecordFighterHooks hooks;
    hooks.createPlayerForData = &createPlayerForData;
    hooks.numbersOf = &numbersOf;
    hooks.raiseToLevel = &raiseToLevel;
    hooks.makeCacheFighter = &makeCacheFighter;
    hooks.loadSkeleton = &loadSkeleton;
    setRecordFighterHooks(hooks);
}
