// Intrusive reference counting for scene-graph objects and records.
//
// Convention: `T::create(...)` constructs, initialises and returns an autoreleased
// object (or nullptr when initialisation fails); whoever wants to keep it retains it
// (a parent node, a retaining container, a RefPtr member).
#pragma once

#include <cstdint>

namespace eng {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the object deletes itself when none is left.
    void release();
    // Hands one reference to the current autorelease pool, released when the director
    // drains it at the end of the frame.
    Ref* autorelease();

    unsigned getReferenceCount() const { return refCount_; }

    // Number of Ref objects alive in the process: lets tests assert that a destroyed
    // scene left nothing behind.
    static std::int64_t liveCount();

  protected:
    Ref();
    virtual ~Ref();

  private:
    unsigned refCount_ = 1;
};

// Typed autorelease for create() functions.
template <class T>
T* autoreleased(T* object) {
    if (object) object->autorelease();
    return object;
}

}  // namespace eng
