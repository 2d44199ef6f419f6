// A named child in a layout's node tree. A child the layout lacks is said once in the log
// ("missing widget <name> in <layout>"), so that a broken layout file can be found from the
// host's output; a missing parent says nothing more (its own lookup has said it).
#pragma once

#include <string>

#include "engine/scene/Node.h"

eng::Node* layoutChild(eng::Node* parent, const std::string& name, const std::string& layout);

template <class T>
T* layoutChild(eng::Node* parent, const std::string& name, const std::string& layout) {
    return dynamic_cast<T*>(layoutChild(parent, name, layout));
}
