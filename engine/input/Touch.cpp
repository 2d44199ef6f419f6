#include "engine/input/Touch.h"

namespace eng {

Touch* Touch::create(int id, const Vec2& location) {
    return autoreleased(new Touch(id, location));
}

void Touch::moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
}

}  // namespace eng
