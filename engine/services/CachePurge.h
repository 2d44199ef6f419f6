// Caches register how to empty themselves; Director::purgeCachedData calls them all.
#pragma once

#include <functional>
#include <string>

namespace eng {

// Process-wide; registering a name again replaces its purger.
void registerCachePurger(const std::string& name, std::function<void()> purger);
void unregisterCachePurger(const std::string& name);
// Calls every registered purger, in name order.
void purgeRegisteredCaches();

}  // namespace eng
