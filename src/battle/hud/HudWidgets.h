// Name lookups in the battle display's layouts that tolerate a missing parent; a child the
// layout lacks is said once in the log.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "ui/LayoutChild.h"

namespace hudwidgets {

inline eng::Node* child(eng::Node* parent, const std::string& name) {
    return layoutChild(parent, name, "the battle display");
}

}  // namespace hudwidgets
