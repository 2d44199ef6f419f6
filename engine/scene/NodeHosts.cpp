/*
 * Holds the one provider that supplies node hosts and window size, and aborts with a log line when
 * an answer is needed before it is set.
 */
#include "engine/scene/NodeHosts.h"

#include <cstdlib>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Made on first use, so a provider can be installed during static initialization.
NodeHostsProvider& installed() {
    static NodeHostsProvider provider;
    return provider;
}

[[noreturn]] void noDirector() {
    log("a node was made with no director installed to run it");
    std::abort();
}

}  // namespace

void setNodeHostsProvider(const NodeHostsProvider& provider) {
    installed() = provider;
}

NodeHosts currentNodeHosts() {
    if (!installed().hosts) noDirector();
    return installed().hosts();
}

Size currentWinSize() {
    if (!installed().winSize) noDirector();
    return installed().winSize();
}

}  // namespace eng
