/*
 * Combines a frame flag with a count of openings; whatever opens the gate is stored first, then
 * the registered wakers run, so that waiting workers test the new state.
 */
#include "engine/services/FrameGate.h"

#include <utility>

namespace eng {

FrameGate& FrameGate::shared() {
    static FrameGate* gate = new FrameGate();
    return *gate;
}

void FrameGate::frameBegins() {
    frameRunning_.store(true, std::memory_order_release);
}

void FrameGate::frameEnds() {
    frameRunning_.store(false, std::memory_order_release);
    wakeAll();
}

std::size_t FrameGate::addWaker(Waker wake) {
    std::lock_guard<std::mutex> lock(wakersMutex_);
    // Ids start at 1, so a holder can keep 0 for "no waker yet".
    const std::size_t id = nextWaker_++;
    wakers_.emplace(id, std::move(wake));
    return id;
}

void FrameGate::removeWaker(std::size_t id) {
    std::lock_guard<std::mutex> lock(wakersMutex_);
    wakers_.erase(id);
}

void FrameGate::wakeAll() {
    // Held through the calls: a waker that added or removed wakers would deadlock here.
    std::lock_guard<std::mutex> lock(wakersMutex_);
    for (const auto& [id, wake] : wakers_)
        wake();
}

FrameGate::Opening::Opening() {
    FrameGate& gate = shared();
    // Only the first opening inside a frame changes anything for the workers.
    if (gate.openings_.fetch_add(1, std::memory_order_acq_rel) == 0 &&
        gate.frameRunning_.load(std::memory_order_acquire))
        gate.wakeAll();
}

FrameGate::Opening::~Opening() {
    // Wakes nobody: with nested openings, 2 to 1 leaves the gate open, and 1 to 0 can only close
    // it.
    shared().openings_.fetch_sub(1, std::memory_order_acq_rel);
}

}  // namespace eng
