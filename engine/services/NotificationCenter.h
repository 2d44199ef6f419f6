// Named notifications between parts of the game that do not know each other.
//
// Observers are keyed by target and name. A post calls the observers registered when it
// began, in the order they were added; one removed during the post is not called after
// its removal, one added during the post is called from the next post on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class NotificationCenter {
  public:
    using Callback = std::function<void(Ref* object)>;

    static NotificationCenter* getInstance();
    static void resetInstance();

    // A second observer for the same target and name is ignored.
    void addObserver(void* target, const std::string& name, Callback callback);
    void removeObserver(void* target, const std::string& name);
    void removeAllObservers(void* target);
    // The same on the current centre, without making one; nodes call it as they die, so
    // an observer that forgot to leave is never called on a freed object.
    static void forgetTarget(void* target);
    void postNotification(const std::string& name, Ref* object = nullptr);

    std::size_t observerCount() const { return observers_.size(); }

  private:
    struct Observer {
        void* target;
        std::string name;
        Callback callback;
        bool removed = false;
    };

    NotificationCenter() = default;

    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace eng
