#include "engine/services/NotificationCenter.h"

#include <algorithm>
#include <utility>

#include "engine/base/RefPtr.h"

namespace eng {

namespace {
// A plain pointer, never destroyed at exit: nodes that die during the process's own
// teardown still ask it for their observers.
NotificationCenter* gInstance = nullptr;
}  // namespace

NotificationCenter* NotificationCenter::getInstance() {
    if (!gInstance) gInstance = new NotificationCenter();
    return gInstance;
}

void NotificationCenter::resetInstance() {
    delete std::exchange(gInstance, nullptr);
}

void NotificationCenter::addObserver(void* target, const std::string& name, Callback callback) {
    bool known = std::any_of(observers_.begin(), observers_.end(), [&](const std::shared_ptr<Observer>& o) {
        return o->target == target && o->name == name;
    });
    if (known || !callback) return;
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, std::move(callback)}));
}

void NotificationCenter::removeObserver(void* target, const std::string& name) {
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target || o->name != name) return false;
        o->removed = true;
        return true;
    });
}

void NotificationCenter::removeAllObservers(void* target) {
    std::erase_if(observers_, [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->removed = true;
        return true;
    });
}

void NotificationCenter::forgetTarget(void* target) {
    if (gInstance) gInstance->removeAllObservers(target);
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Observers may add or remove observers, or post again, while they run: walk a
    // snapshot and skip the entries removed in the meantime.
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& observer : observers_) {
        if (observer->name == name) snapshot.push_back(observer);
    }
    RefPtr<Ref> keepAlive(object);
    for (const auto& observer : snapshot) {
        if (!observer->removed) observer->callback(object);
    }
}

}  // namespace eng
