/*
 * Walks a tree from the root down, testing a node before its children, and stops at the first
 * match.
 */
#include "engine/ui/Helper.h"

namespace eng::ui {

namespace {
template <class Match>
Node* seek(Node* node, const std::string& name, const Match& match) {
    if (!node) return nullptr;
    if (node->getName() == name && match(node)) return node;
    for (Node* child : node->getChildren()) {
        if (Node* found = seek(child, name, match)) return found;
    }
    return nullptr;
}
}  // namespace

Widget* seekWidgetByName(Node* root, const std::string& name) {
    // The cast is sound because the predicate has already checked the type. A plain node with the
    // right name does not end the search.
    return static_cast<Widget*>(
        seek(root, name, [](Node* n) { return dynamic_cast<Widget*>(n) != nullptr; }));
}

Node* seekNodeByName(Node* root, const std::string& name) {
    return seek(root, name, [](Node*) { return true; });
}

}  // namespace eng::ui
