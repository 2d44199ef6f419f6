/*
 * Keeps one set of fighter hooks and one of view hooks for the whole program; a setter replaces
 * its set whole. roleNumbersOf shows the pattern of use: ask recordHookInstalled first, then call
 * through the pointer.
 */
#include "data/RecordHooks.h"

#include <set>
#include <string>

#include "engine/base/Log.h"

namespace {

// Built on first use, so hooks can be installed even during static initialisation.
RecordFighterHooks& fighterHooks() {
    static RecordFighterHooks hooks;
    return hooks;
}

RecordViewHooks& viewHooks() {
    static RecordViewHooks hooks;
    return hooks;
}

}  // namespace

void setRecordFighterHooks(const RecordFighterHooks& hooks) {
    fighterHooks() = hooks;
}

void setRecordViewHooks(const RecordViewHooks& hooks) {
    viewHooks() = hooks;
}

const RecordFighterHooks& recordFighterHooks() {
    return fighterHooks();
}

const RecordViewHooks& recordViewHooks() {
    return viewHooks();
}

bool recordHookInstalled(bool installed, const char* what) {
    if (installed) return true;
    static std::set<std::string> told;
    // insert reports true for a text not yet in the set, so a repeated text logs nothing.
    if (told.insert(what).second) eng::log("the player record has no %s installed; it goes on without", what);
    return false;
}

RoleNumbers roleNumbersOf(const VavareraraRodida* fighter) {
    const RecordFighterHooks& hooks = recordFighterHooks();
    if (!fighter || !recordHookInstalled(hooks.numbersOf != nullptr, "fighter numbers")) return {};
    return hooks.numbersOf(*fighter);
}
