/*
 * Holds references to be released later, with pools nested as a stack through gCurrent and
 * previous_. Pools must therefore be destroyed in reverse order of creation.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace eng {

namespace {
AutoreleasePool* gCurrent = nullptr;

struct ProcessPool {
    AutoreleasePool* pool = new AutoreleasePool();  // lives for the process
};
}  // namespace

AutoreleasePool::AutoreleasePool() : previous_(gCurrent) {
    gCurrent = this;
}

AutoreleasePool::~AutoreleasePool() {
    // Drains while this pool is still current, so objects autoreleased by destructors land here
    // too.
    clear();
    gCurrent = previous_;
}

AutoreleasePool& AutoreleasePool::current() {
    if (!gCurrent) {
        static ProcessPool process;
        (void)process;
    }
    return *gCurrent;
}

// Adds no reference; an object added twice is released twice.
void AutoreleasePool::addObject(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::clear() {
    while (!objects_.empty()) {
        std::vector<Ref*> draining;
        // Releasing may call addObject, which would upset a loop over objects_ itself.
        draining.swap(objects_);
        for (Ref* object : draining)
            object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace eng
