#include "engine/input/Touch.h"

#include "engine/scene/Node.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location) {
    return autoreleased(new Touch(id, location));
}

void Touch::moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
}

// A node's member, defined here: the scene graph sits below the touches.
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2{};
}

}  // namespace eng
