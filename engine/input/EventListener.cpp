/*
 * Creates touch listeners as autoreleased objects; registering one retains it.
 */
#include "engine/input/EventListener.h"

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne());
}

}  // namespace eng
