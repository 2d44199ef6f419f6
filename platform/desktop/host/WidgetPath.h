// Widgets of the running scene found by the names the layouts give them.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
namespace ui {
class Widget;
}
}  // namespace eng

namespace host {

// The widget at the end of a name path ("a/b/c": each name looked up among the descendants
// of the one before); none when a name is missing.
eng::ui::Widget* widgetAtPath(eng::Node* root, const std::string& path);

// A widget a finger can press now: shown along its whole branch, enabled and taking touches.
bool isPressable(const eng::ui::Widget* widget);

// The first widget of that name below the root that a finger can press now; none if there is none.
eng::ui::Widget* pressableWidgetNamed(eng::Node* root, const std::string& name);

// The widget's centre on the screen.
eng::Vec2 widgetCentre(const eng::ui::Widget* widget);

}  // namespace host
