/*
 * Checks reference counting through objects that report their own destruction in a flag. Pools,
 * smart pointers and retaining containers take turns as the last holder, and the flags show when
 * an object goes.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vector.h"

namespace {

class Probe : public eng::Ref {
  public:
    // The flag has to outlive the object, which writes to it from its destructor.
    explicit Probe(bool* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { *destroyed_ = true; }

  private:
    bool* destroyed_;
};

TEST(Ref, AutoreleasedObjectIsGoneWhenThePoolDrainsUnlessRetained) {
    bool dropped = false, kept = false;
    eng::AutoreleasePool pool;
    auto* loose = eng::autoreleased(new Probe(&dropped));
    eng::RefPtr<Probe> holder(eng::autoreleased(new Probe(&kept)));
    (void)loose;
    pool.clear();
    // The raw pointer retained nothing, so the pool held the last reference.
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(kept);
    holder.reset();
    EXPECT_TRUE(kept);
}

TEST(Ref, RetainingContainersHoldTheirElements) {
    bool a = false, b = false;
    const auto before = eng::Ref::liveCount();
    {
        eng::AutoreleasePool pool;
        eng::Vector<Probe*> list;
        eng::Map<std::string, Probe*> map;
        list.pushBack(eng::autoreleased(new Probe(&a)));
        map.insert("b", eng::autoreleased(new Probe(&b)));
        pool.clear();
        EXPECT_FALSE(a);
        EXPECT_FALSE(b);
        eng::Vector<Probe*> copy = list;
        list.clear();
        EXPECT_FALSE(a) << "the copy still holds it";
        copy.clear();
        EXPECT_TRUE(a);
        // Releasing the old value before retaining the new one would destroy the object here, as
        // the map is its sole holder.
        map.insert("b", map.at("b"));  // re-inserting the same value keeps it alive
        EXPECT_FALSE(b);
    }
    EXPECT_TRUE(b);
    EXPECT_EQ(eng::Ref::liveCount(), before);
}

TEST(Ref, RefPtrSelfAssignmentKeepsTheObject) {
    bool gone = false;
    eng::RefPtr<Probe> p(eng::autoreleased(new Probe(&gone)));
    // Leaves the smart pointer as the one holder, so a release before the retain would show.
    eng::AutoreleasePool::current().clear();
    p = p.get();
    EXPECT_FALSE(gone);
    p = nullptr;
    EXPECT_TRUE(gone);
}

}  // namespace
