// Name lookups in the battle display's layout that tolerate a missing parent.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace hudwidgets {

inline eng::Node* child(eng::Node* parent, const std::string& name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

}  // namespace hudwidgets
