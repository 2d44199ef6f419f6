/*
 * Looks a child up by name and remembers each reported pair of layout and name for the life of the
 * process.
 */
#include "ui/LayoutChild.h"

#include <set>
#include <utility>

#include "engine/base/Log.h"

eng::Node* layoutChild(eng::Node* parent, const std::string& name, const std::string& layout) {
    if (!parent) return nullptr;
    eng::Node* found = parent->getChildByName(name);
    if (!found) {
        static std::set<std::pair<std::string, std::string>> told;
        // emplace reports true only for a new pair, so repeated lookups stay quiet.
        if (told.emplace(layout, name).second)
            eng::log("missing widget %s in %s", name.c_str(), layout.c_str());
    }
    return found;
}
