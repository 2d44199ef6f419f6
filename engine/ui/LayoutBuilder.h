// Turns parsed layout elements into nodes.
#pragma once

#include "engine/scene/Node.h"
#include "engine/ui/LayoutElement.h"

namespace eng::ui {

// A new node tree for `element` (autoreleased); an element of an unknown type becomes a
// plain Node, with a log line naming `file`.
Node* buildElement(const LayoutElement& element, const std::string& file);

}  // namespace eng::ui
