/*
 * Numbers grounds automatically; a ground given its own id still uses up a number through the
 * delegated constructor.
 */
#include "fighter/GroundInfo.h"

#include <utility>

int GroundInfo::autoIdCounter = 0;

GroundInfo::GroundInfo() : groundId("autoGroundId" + std::to_string(autoIdCounter++)) {}

GroundInfo::GroundInfo(std::string id, float groundLine) : GroundInfo() {
    groundId = std::move(id);
    groundRect.origin.y = groundLine;
}
