// An ordered map from key to Ref object that retains its values.
#pragma once

#include <map>
#include <utility>
#include <vector>

namespace eng {

// Keeps pointers in a sorted std::map and holds one reference per stored value, taken on insertion
// or copying and given back on removal, overwriting or destruction. Null is never stored, so the
// loops need no check and a lookup can return null to mean absent. A value leaves the map before
// it is released, because that release may run a destructor that reaches back into this map.
template <class K, class V>
class Map {
  public:
    using iterator = typename std::map<K, V>::const_iterator;

    Map() = default;
    Map(const Map& other) : items_(other.items_) {
        for (auto& [key, value] : items_)
            value->retain();
    }
    // References travel with the pointers, so no count changes; the source must end up empty or
    // its destructor would release them again.
    Map(Map&& other) noexcept : items_(std::move(other.items_)) { other.items_.clear(); }
    ~Map() { clear(); }
    Map& operator=(const Map& other) {
        if (this != &other) {
            // The copy retains the incoming values before the old ones, swapped into it, are
            // released at the end of the block.
            Map copy(other);
            items_.swap(copy.items_);
        }
        return *this;
    }
    Map& operator=(Map&& other) noexcept {
        if (this != &other) {
            clear();
            items_.swap(other.items_);
        }
        return *this;
    }

    void insert(const K& key, V value) {
        if (!value) return;
        // Retaining first keeps a value alive when it is stored again under its own key: its count
        // goes from 1 to 2 and back to 1.
        value->retain();
        auto [it, inserted] = items_.emplace(key, value);
        if (!inserted) {
            V old = it->second;
            it->second = value;
            old->release();
        }
    }
    bool erase(const K& key) {
        auto it = items_.find(key);
        if (it == items_.end()) return false;
        V old = it->second;
        items_.erase(it);
        old->release();
        return true;
    }
    void clear() {
        std::map<K, V> old;
        old.swap(items_);
        for (auto& [key, value] : old)
            value->release();
    }

    V at(const K& key) const {
        auto it = items_.find(key);
        return it == items_.end() ? nullptr : it->second;
    }
    bool contains(const K& key) const { return items_.count(key) != 0; }
    std::vector<K> keys() const {
        std::vector<K> result;
        result.reserve(items_.size());
        for (auto& [key, value] : items_)
            result.push_back(key);
        return result;
    }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    iterator begin() const { return items_.begin(); }
    iterator end() const { return items_.end(); }

  private:
    std::map<K, V> items_;
};

}  // namespace eng
