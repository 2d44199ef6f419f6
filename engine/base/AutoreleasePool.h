// The pool that takes the references handed over by autorelease(); the director
// drains it at the end of every frame.
#pragma once

#include <vector>

namespace eng {

class Ref;

class AutoreleasePool {
  public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    // The innermost pool: a pool made on the stack becomes current until it is destroyed;
    // otherwise the process-wide pool the director drains.
    static AutoreleasePool& current();

    void addObject(Ref* object);
    // Releases every object handed over so far; objects autoreleased while draining
    // land in the pool again and are released by the same call.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
    AutoreleasePool* previous_ = nullptr;
};

}  // namespace eng
