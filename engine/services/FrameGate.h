// Workers start new work only between frames. On one core, a frame that wakes a worker and
// then runs past the scheduler's slice is put aside at the tick for that worker, which keeps
// the core for a whole slice of its own: the frame doubles. So the director closes the gate
// while a frame runs; a worker finishes the job it is doing but takes no new one until the
// frame ends, when it is woken. Whenever the loop waits for a worker inside a frame, the
// wait holds the gate open (an Opening), or the loop would wait for work that never starts.
//
// A worker waits for its own condition with `FrameGate::shared().closed()` in its predicate,
// under its own mutex; the waker it registers locks that mutex before notifying, so a wake
// between its test and its wait is never lost. The gate calls wakers with no lock of its
// own held by the caller's queue: open an Opening before taking the queue's lock.
//
// Without a director running frames the gate stays open, and nothing changes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>

#include "engine/services/BackgroundThread.h"

namespace eng {

class FrameGate {
  public:
    // The one gate of the process (never destroyed: workers test it until they end).
    static FrameGate& shared();

    // The director's loop: a frame runs between these two.
    void frameBegins();
    void frameEnds();
    // True while a frame runs and no wait of the loop holds it open: no new work now.
    bool closed() const {
        return frameRunning_.load(std::memory_order_acquire) && openings_.load(std::memory_order_acquire) == 0;
    }

    // True while a wait of the loop holds the gate open: a worker then goes at once.
    bool loopWaiting() const { return openings_.load(std::memory_order_acquire) > 0; }

    // Called (on the loop's thread) whenever the gate opens.
    using Waker = std::function<void()>;
    std::size_t addWaker(Waker wake);
    void removeWaker(std::size_t id);

    // A worker's wait for its next job, under its queue's lock: until `ready` (whose test
    // includes closed()). Woken as a frame ends, the worker first lets the loop finish the
    // frame, unless the loop itself is waiting for it. False: the job went meanwhile; wait again.
    template <class Ready>
    bool waitForTurn(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, Ready ready) {
        if (ready()) return true;
        changed.wait(lock, ready);
        if (loopWaiting()) return true;
        lock.unlock();
        letTheLoopGoFirst();
        lock.lock();
        return ready();
    }

    // Holds the gate open while the loop waits for a worker.
    class Opening {
      public:
        Opening();
        ~Opening();
        Opening(const Opening&) = delete;
        Opening& operator=(const Opening&) = delete;
    };

  private:
    FrameGate() = default;
    void wakeAll();

    std::atomic<bool> frameRunning_{false};
    std::atomic<int> openings_{0};
    std::mutex wakersMutex_;
    std::map<std::size_t, Waker> wakers_;
    std::size_t nextWaker_ = 1;
};

}  // namespace eng
