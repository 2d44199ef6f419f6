// Turns parsed layout elements into nodes.
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/LayoutSpec.h"

namespace eng::ui {

// A new node tree for `spec` (autoreleased); an element of an unknown type becomes a
// plain Node, with a log line naming `file`.
Node* buildElement(const ElementSpec& spec, const std::string& file);

}  // namespace eng::ui
