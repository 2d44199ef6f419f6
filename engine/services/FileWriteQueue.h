// Whole-file writes taken off the game loop. Each write is prepared (the data-file cipher)
// and written atomically by a worker, in the order the writes were asked for; a write
// still waiting is dropped when a newer one of the same file comes, so only the newest
// pending content of a file is ever written, and never an older one after it.
//
// Immediate mode (the default, and what tests get) writes before submit returns. Manual
// mode queues until runOne or drain is called (deterministic tests of the queue). In
// background mode one worker thread writes. The app drains the queue when it goes to the
// background and at exit; reading, removing or writing a file directly first waits for
// its queued writes (FileUtils does), so the game never sees a file older than its writes.
//
// The worker starts a write only between the game loop's frames (FrameGate); a wait of the
// loop for the queue (drain, settle) lets it start one at once.
//
// What became of each write (written, or not and why) is told back on the game loop: the
// outcomes wait in the queue until deliverOutcomes, which the game loop calls (submit and
// drain call it too), hands them to the file's listener.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class FileWriteQueue {
  public:
    enum class Mode { Immediate, Manual, Background };
    // The bytes to write, made on the worker; nothing (and no write) when they could not
    // be made, in which case the producer has logged why.
    using Producer = std::function<std::optional<std::string>()>;

    // What became of one write of a file; `cause` says why it was not written.
    struct Outcome {
        std::string path;
        bool written = false;
        std::string cause;
    };
    using Listener = std::function<void(const Outcome&)>;
    // Writes the bytes to the path; "" when written, else the cause. The default is the
    // atomic file write; tests put a failing one in its place (a full disk).
    using Writer = std::function<std::string(const std::string& path, const std::string& bytes)>;

    // The one queue of the process (never destroyed: the app drains it before it ends).
    static FileWriteQueue& shared();

    // Drains what is queued (a write that still fails is given up, with a log line), then
    // writes in the new mode.
    void setMode(Mode mode);
    Mode mode() const;

    // Queues a write of the absolute path. Immediate mode: written now, the result is the
    // write's. Otherwise true; a failure is logged when it happens (once per cause while
    // it lasts), told to the file's listener, and the write is kept to be tried again at
    // the next drain, unless a newer write of the file replaces it.
    bool submit(const std::string& path, Producer produce);

    // Waits until every queued write is done (manual mode: does them here), trying each
    // write that failed once more. False when a write still fails.
    bool drain();
    // Waits until no write of this path is queued or being written.
    void settle(const std::string& path);
    // True while nothing is queued or being written (no lock: a quick test before settle).
    bool idle() const { return busy_.load(std::memory_order_acquire) == 0; }
    // The outcomes of the writes of `path` go to the listener, on the thread that calls
    // deliverOutcomes (the game loop), in the order the writes were done. None: no listener.
    void setListener(const std::string& path, Listener listener);
    // Hands every outcome not yet told to its file's listener. Cheap when there is none (no
    // lock); the lock is never held while a file is written nor while a listener runs.
    void deliverOutcomes();
    // The writer in place of the atomic file write; none puts the atomic write back.
    void setWriter(Writer writer);

    // Manual mode: does the oldest queued write; false when none is queued.
    bool runOne();
    // Writes queued and not yet done, and writes kept after a failure.
    std::size_t queuedCount() const;
    std::size_t failedCount() const;

  private:
    struct Write {
        std::string path;
        Producer produce;
    };
    FileWriteQueue() = default;
    ~FileWriteQueue() = default;

    // The write done: "" when written, else the cause.
    std::string perform(const Write& write);
    void noteOutcome(const std::string& path, const std::string& cause);
    bool runOneLocked(std::unique_lock<std::mutex>& lock);
    void queueLocked(Write write);
    bool pathBusyLocked(const std::string& path) const;
    // Until `done`, runs queued writes on the calling thread while none runs, else waits.
    void helpUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done);
    void workerLoop();
    void stopWorker();
    void noteBusyLocked() { busy_.store(queued_.size() + (runningAny_ ? 1 : 0), std::memory_order_release); }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Write> queued_;
    std::map<std::string, Producer> failed_;
    std::string running_;  // the path being written, empty when none
    bool runningAny_ = false;
    Mode mode_ = Mode::Immediate;
    bool stopping_ = false;
    std::thread worker_;
    std::atomic<std::size_t> busy_{0};
    std::vector<Outcome> outcomes_;
    std::atomic<bool> outcomesWaiting_{false};
    std::map<std::string, Listener> listeners_;  // the game loop's alone
    Writer writer_;
    std::map<std::string, std::string> loggedCause_;  // the last failure logged per path
    std::size_t gateWaker_ = 0;  // the worker's waker at the frame gate, once it has one
};

}  // namespace eng
