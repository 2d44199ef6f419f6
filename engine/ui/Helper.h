// Finding widgets and nodes by name in a tree.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng::ui {

// The first widget named `name`, depth first (the root itself included), or nullptr.
Widget* seekWidgetByName(Node* root, const std::string& name);
// The same for any node.
Node* seekNodeByName(Node* root, const std::string& name);

}  // namespace eng::ui
