// An owning pointer to a Ref: retains what it holds, releases it when reset.
#pragma once

#include <cstddef>
#include <utility>

namespace eng {

// Holds one reference to the object it points at: construction and assignment from a raw pointer
// or a copy retain it, while moves pass the reference on and leave the source null. Replacing
// stores the new pointer before the old object is released, since that object's destructor may
// look at this pointer again.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds a reference instead of adopting the creator's: a new object with count 1 goes to 2, and
    // the creator still has to release its own.
    RefPtr(T* object) : ptr_(object) {
        if (ptr_) ptr_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.ptr_) {}
    RefPtr(RefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.ptr_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            // The inner exchange empties the source and the outer one installs its pointer here,
            // so the moved reference needs no retain.
            T* old = std::exchange(ptr_, std::exchange(other.ptr_, nullptr));
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    void reset(T* object = nullptr) {
        if (object) object->retain();  // first, so self-assignment is safe
        T* old = std::exchange(ptr_, object);
        if (old) old->release();
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    operator T*() const { return ptr_; }

  private:
    T* ptr_ = nullptr;
};

}  // namespace eng
