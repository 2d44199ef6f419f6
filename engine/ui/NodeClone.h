// Deep copies of display nodes, for cloning widget templates whose children include
// plain nodes, sprites, labels and emitters.
#pragma once

#include "engine/scene/Node.h"

namespace eng::ui {

// Copies what every node has: name, tag, position, anchor, size, scale, rotation,
// visibility, opacity, colour and the cascade flags.
void copyNodeProperties(Node* to, const Node* from);
// A new node of the same kind with the same properties and clones of the children; a
// node of a kind it does not know is copied as a plain Node (with a log line).
Node* cloneNode(const Node* node);

}  // namespace eng::ui
