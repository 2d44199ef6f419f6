// A list of Ref objects that retains its elements for as long as it holds them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace eng {

// Wraps a std::vector of pointers and holds one reference per slot, so an object listed twice is
// retained twice. Null is refused on entry, which lets the loops skip the check and lets at, front
// and back return null for an empty place. Changing methods retain what comes in first and release
// what goes out last, once the list no longer shows it, because a release may run a destructor
// that uses this list. Iterators are const, so a slot cannot be overwritten without its counts
// being adjusted.
template <class T>
class Vector {
  public:
    using iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> items) {
        for (T item : items)
            pushBack(item);
    }
    Vector(const Vector& other) : items_(other.items_) { retainAll(); }
    // The references move along with the pointers; emptying the source keeps its destructor from
    // releasing them a second time.
    Vector(Vector&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // The copy takes its references before the swap, then releases the old elements as it
            // goes out of scope, so objects present in both lists survive.
            Vector copy(other);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            items_.swap(other.items_);
        }
        return *this;
    }

    void pushBack(T item) {
        if (!item) return;
        item->retain();
        items_.push_back(item);
    }
    void insert(std::size_t index, T item) {
        if (!item) return;
        item->retain();
        // An index past the end appends: index 9 in a list of 3 inserts at position 3.
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), item);
    }
    // Removes the first occurrence; returns whether it was there.
    bool eraseObject(T item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        items_.erase(it);
        // This may delete the object, so a caller that goes on using item needs a reference of its
        // own.
        item->release();
        return true;
    }
    void erase(std::size_t index) {
        if (index >= items_.size()) return;
        T item = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    void popBack() {
        if (!items_.empty()) erase(items_.size() - 1);
    }
    void replace(std::size_t index, T item) {
        if (index >= items_.size() || !item) return;
        // Replacing an element with itself is harmless in this order: a count of 1 rises to 2 and
        // falls back to 1.
        item->retain();
        T old = items_[index];
        items_[index] = item;
        old->release();
    }
    void clear() {
        // Destructors run by the loop see an already empty list, and anything they add goes to
        // items_ without disturbing the iteration.
        std::vector<T> old;
        old.swap(items_);
        for (T item : old)
            item->release();
    }
    void swap(Vector& other) noexcept { items_.swap(other.items_); }

    T at(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    T front() const { return items_.empty() ? nullptr : items_.front(); }
    T back() const { return items_.empty() ? nullptr : items_.back(); }
    bool contains(T item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }
    std::ptrdiff_t getIndex(T item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        // Gives the position of the first occurrence, or -1 when the item is not in the list.
        return it == items_.end() ? -1 : it - items_.begin();
    }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    const std::vector<T>& raw() const { return items_; }

    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }

  private:
    void retainAll() {
        for (T item : items_)
            item->retain();
    }
    std::vector<T> items_;
};

}  // namespace eng
