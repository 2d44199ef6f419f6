/*
 * Finds widgets below a node by name and tells whether and where they can be pressed. The searches
 * go depth first in child order and leave out the root itself.
 */
#include "WidgetPath.h"

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace host {

namespace {

// A match deep under the first child wins over a second child of that name.
eng::Node* descendantNamed(eng::Node* node, const std::string& name) {
    for (eng::Node* child : node->getChildren()) {
        if (child->getName() == name) return child;
        if (eng::Node* found = descendantNamed(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// Follows the first match of each name without turning back: for "a/b", a first "a" without a "b"
// gives none, even if a second "a" has one.
eng::ui::Widget* widgetAtPath(eng::Node* root, const std::string& path) {
    eng::Node* node = root;
    std::size_t start = 0;
    while (node && start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        node = descendantNamed(node, path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // Null also when the last node found is no widget.
    return dynamic_cast<eng::ui::Widget*>(node);
}

bool isPressable(const eng::ui::Widget* widget) {
    if (!widget || !widget->isEnabled() || !widget->isTouchEnabled()) return false;
    for (const eng::Node* node = widget; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

eng::ui::Widget* pressableWidgetNamed(eng::Node* root, const std::string& name) {
    for (eng::Node* child : root->getChildren()) {
        if (child->getName() == name) {
            auto* widget = dynamic_cast<eng::ui::Widget*>(child);
            if (isPressable(widget)) return widget;
        }
        // A hidden or disabled match doesn't end the search, which goes on below it and then among
        // its siblings.
        if (eng::ui::Widget* found = pressableWidgetNamed(child, name)) return found;
    }
    return nullptr;
}

eng::Vec2 widgetCentre(const eng::ui::Widget* widget) {
    const eng::Size size = widget->getContentSize();
    return widget->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
}

}  // namespace host
