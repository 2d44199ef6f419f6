/*
 * Starts each object with one reference, deletes it when a release brings the count to zero, and
 * tracks how many objects are alive across the process.
 */
#include "engine/base/Ref.h"

#include <atomic>
#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace eng {

namespace {
std::atomic<std::int64_t> gLiveRefs{0};
}

Ref::Ref() {
    ++gLiveRefs;
}

Ref::~Ref() {
    --gLiveRefs;
}

void Ref::retain() {
    assert(refCount_ > 0 && "retain of a released object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release of a released object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    // No retain here: the pool takes over a reference that the caller already holds.
    AutoreleasePool::current().addObject(this);
    return this;
}

std::int64_t Ref::liveCount() {
    return gLiveRefs.load();
}

}  // namespace eng
