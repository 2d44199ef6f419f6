// The second half of two-phase creation: hands back an initialised object autoreleased,
// or releases it and gives nullptr when its init failed.
#pragma once

#include "engine/base/Ref.h"

namespace eng {

template <class T>
T* initialized(T* object, bool ok) {
    if (!ok) {
        object->release();
        return nullptr;
    }
    return autoreleased(object);
}

}  // namespace eng
