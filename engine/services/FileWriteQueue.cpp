#include "engine/services/FileWriteQueue.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "engine/services/BackgroundThread.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FrameGate.h"

namespace eng {

FileWriteQueue& FileWriteQueue::shared() {
    // Never destroyed: a queue torn down among the other statics at exit could run a
    // producer whose services are already gone.
    static FileWriteQueue* queue = new FileWriteQueue();
    return *queue;
}

FileWriteQueue::Mode FileWriteQueue::mode() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mode_;
}

void FileWriteQueue::setMode(Mode mode) {
    drain();
    stopWorker();
    // Registered before the queue's lock is taken: the gate calls wakers under its own.
    if (mode == Mode::Background && !gateWaker_)
        gateWaker_ = FrameGate::shared().addWaker([this] {
            { const std::lock_guard<std::mutex> wake(mutex_); }  // a worker testing the gate waits first
            changed_.notify_all();
        });
    std::lock_guard<std::mutex> lock(mutex_);
    // The queue changes hands (the app ends, a test begins): a write that still fails
    // after its last try is given up, said once, and not carried into what follows.
    for (const auto& [path, produce] : failed_)
        log("FileWriteQueue: %s could not be written and is given up", path.c_str());
    failed_.clear();
    mode_ = mode;
    if (mode == Mode::Background) {
        stopping_ = false;
        worker_ = std::thread([this] {
            yieldToTheGameLoop("file writes");
            workerLoop();
        });
    }
}

void FileWriteQueue::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!worker_.joinable()) return;
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

std::string FileWriteQueue::perform(const Write& write) {
    std::optional<std::string> bytes = write.produce();
    std::string cause;
    if (!bytes) {
        cause = "its content could not be made";
    } else {
        Writer writer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            writer = writer_;
        }
        if (writer) {
            cause = writer(write.path, *bytes);
        } else if (!FileUtils::writeFileAtomically(write.path, *bytes, &cause) && cause.empty()) {
            cause = "the write failed";
        }
    }
    noteOutcome(write.path, cause);
    return cause;
}

void FileWriteQueue::noteOutcome(const std::string& path, const std::string& cause) {
    std::lock_guard<std::mutex> lock(mutex_);
    outcomes_.push_back({path, cause.empty(), cause});
    outcomesWaiting_.store(true, std::memory_order_release);
}

void FileWriteQueue::setListener(const std::string& path, Listener listener) {
    if (listener)
        listeners_[path] = std::move(listener);
    else
        listeners_.erase(path);
}

void FileWriteQueue::setWriter(Writer writer) {
    std::lock_guard<std::mutex> lock(mutex_);
    writer_ = std::move(writer);
}

void FileWriteQueue::deliverOutcomes() {
    if (!outcomesWaiting_.load(std::memory_order_acquire)) return;
    std::vector<Outcome> told;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        told.swap(outcomes_);
        outcomesWaiting_.store(false, std::memory_order_release);
    }
    for (const Outcome& outcome : told) {
        auto it = listeners_.find(outcome.path);
        if (it == listeners_.end()) continue;
        const Listener listener = it->second;  // a listener may replace itself
        listener(outcome);
    }
}

void FileWriteQueue::queueLocked(Write write) {
    // The newest write of a file replaces one still waiting and goes behind every other.
    queued_.erase(std::remove_if(queued_.begin(), queued_.end(),
                                 [&](const Write& waiting) { return waiting.path == write.path; }),
                  queued_.end());
    failed_.erase(write.path);
    queued_.push_back(std::move(write));
    noteBusyLocked();
}

bool FileWriteQueue::submit(const std::string& path, Producer produce) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (mode_ == Mode::Immediate) {
        failed_.erase(path);
        lock.unlock();
        const bool written = perform({path, std::move(produce)}).empty();
        deliverOutcomes();
        return written;
    }
    queueLocked({path, std::move(produce)});
    lock.unlock();
    // In a frame the worker would only wake to find the gate closed: the frame's end wakes it.
    if (!FrameGate::shared().closed()) changed_.notify_all();
    deliverOutcomes();
    return true;
}

// Runs the oldest write with the lock released; the write is kept when it fails.
bool FileWriteQueue::runOneLocked(std::unique_lock<std::mutex>& lock) {
    if (queued_.empty()) return false;
    Write write = std::move(queued_.front());
    queued_.pop_front();
    running_ = write.path;
    runningAny_ = true;
    noteBusyLocked();
    lock.unlock();
    const std::string cause = perform(write);
    lock.lock();
    running_.clear();
    runningAny_ = false;
    noteBusyLocked();
    if (cause.empty()) {
        loggedCause_.erase(write.path);
    } else {
        // A disk that stays full fails every save the same way: said once per cause.
        std::string& logged = loggedCause_[write.path];
        if (logged != cause)
            log("FileWriteQueue: %s was not written (%s); it is tried again at the next save or drain",
                write.path.c_str(), cause.c_str());
        logged = cause;
        // A newer write of the file queued meanwhile supersedes this one.
        const bool superseded = std::any_of(queued_.begin(), queued_.end(),
                                            [&](const Write& waiting) { return waiting.path == write.path; });
        if (!superseded) failed_[write.path] = std::move(write.produce);
    }
    changed_.notify_all();
    return true;
}

bool FileWriteQueue::runOne() {
    std::unique_lock<std::mutex> lock(mutex_);
    return runOneLocked(lock);
}

void FileWriteQueue::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // A write waits for the frame to end; one asked for when the loop stops is done.
        // One write at a time, the loop's own included: they are done in the order asked.
        const auto ready = [this] {
            return stopping_ || (!queued_.empty() && !runningAny_ && !FrameGate::shared().closed());
        };
        if (!FrameGate::shared().waitForTurn(lock, changed_, ready)) continue;
        if (queued_.empty()) return;  // stopping, with nothing left to write
        runOneLocked(lock);
    }
}

bool FileWriteQueue::drain() {
    const FrameGate::Opening waiting;
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto& [path, produce] : failed_)
        queued_.push_back({path, std::move(produce)});
    failed_.clear();
    noteBusyLocked();
    if (worker_.joinable()) {
        changed_.notify_all();
        helpUntil(lock, [this] { return queued_.empty() && !runningAny_; });
    } else {
        while (runOneLocked(lock)) {
        }
    }
    const bool allWritten = failed_.empty();
    lock.unlock();
    deliverOutcomes();
    return allWritten;
}

void FileWriteQueue::helpUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done) {
    // The worker runs only when the core is free: the waiting thread does the queued writes
    // itself, oldest first, and waits only for the one the worker is doing.
    while (!done()) {
        if (!runningAny_ && !queued_.empty())
            runOneLocked(lock);
        else
            changed_.wait(lock);
    }
}

bool FileWriteQueue::pathBusyLocked(const std::string& path) const {
    if (runningAny_ && running_ == path) return true;
    return std::any_of(queued_.begin(), queued_.end(),
                       [&](const Write& waiting) { return waiting.path == path; });
}

void FileWriteQueue::settle(const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!pathBusyLocked(path)) return;  // the loop reads files all the time: only a wait opens the gate
    if (worker_.joinable()) {
        lock.unlock();
        const FrameGate::Opening waiting;  // taken without the queue's lock, which its waker takes
        lock.lock();
        helpUntil(lock, [&] { return !pathBusyLocked(path); });
        return;
    }
    // Manual mode: the writes before it go first, as they would on the worker.
    while (pathBusyLocked(path) && runOneLocked(lock)) {
    }
}

std::size_t FileWriteQueue::queuedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_.size() + (runningAny_ ? 1 : 0);
}

std::size_t FileWriteQueue::failedCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_.size();
}

}  // namespace eng
