// The asynchronous remove lives apart from the rest of FileUtils because it alone needs
// the game loop.
#include <utility>

#include "engine/base/Log.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/FileUtils.h"

namespace eng {

// The removal itself is one system call, done at once so that the frames stay
// deterministic; only the report waits for the loop, as callers expect it there.
void FileUtils::removeFileAsync(const std::string& path, std::function<void(bool)> done) const {
    bool removed = removeFile(path);
    if (!done) return;
    Scheduler* loop = mainLoopScheduler();
    if (!loop) {
        log("FileUtils::removeFileAsync: no game loop to report the removal of %s on", path.c_str());
        return;
    }
    loop->performInMainLoop([done = std::move(done), removed] { done(removed); });
}

}  // namespace eng
