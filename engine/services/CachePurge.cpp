/*
 * Keeps a process-wide map from a name to the function that empties a cache. Registering an empty
 * function removes the name. A purge works on copies, so a purger unregistered while it runs is
 * still called.
 */
#include "engine/services/CachePurge.h"

#include <map>
#include <utility>
#include <vector>

namespace eng {

namespace {
std::map<std::string, std::function<void()>>& purgers() {
    // Built on first use, so static initialisers elsewhere can register before this file's own
    // have run.
    static std::map<std::string, std::function<void()>> registry;
    return registry;
}
}  // namespace

void registerCachePurger(const std::string& name, std::function<void()> purger) {
    if (purger) {
        purgers()[name] = std::move(purger);
    } else {
        purgers().erase(name);
    }
}

void unregisterCachePurger(const std::string& name) {
    purgers().erase(name);
}

void purgeRegisteredCaches() {
    // A purger may register or unregister others.
    std::vector<std::function<void()>> calls;
    for (const auto& [name, purger] : purgers())
        calls.push_back(purger);
    for (const auto& purger : calls)
        purger();
}

}  // namespace eng
