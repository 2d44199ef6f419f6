// Whether the player's newest progress is on disk. The save is written on the file-write
// queue's worker, after saveJsonData has returned; the queue tells each write's outcome back
// on the game loop, and the record keeps the last one, so the game can tell a save that
// failed (a full disk, a folder it may not write) from one that is done.
#include <memory>

#include "data/PlayerInfo.h"
#include "engine/base/Log.h"
#include "engine/services/FileWriteQueue.h"

bool PlayerInfo::isNewestProgressUnwritten() {
    eng::FileWriteQueue::shared().deliverOutcomes();
    return newestProgressUnwritten;
}

void PlayerInfo::listenToSaveWrites(const std::string& path) {
    if (path == listenedSavePath && saveListenerTarget) return;
    // The queue outlives every record: a record gone leaves a listener that does nothing.
    if (!saveListenerTarget) saveListenerTarget = std::make_shared<PlayerInfo*>(this);
    listenedSavePath = path;
    std::weak_ptr<PlayerInfo*> target = saveListenerTarget;
    eng::FileWriteQueue::shared().setListener(path, [target](const eng::FileWriteQueue::Outcome& outcome) {
        if (const std::shared_ptr<PlayerInfo*> record = target.lock())
            (*record)->noteSaveOutcome(outcome.written, outcome.cause);
    });
}

void PlayerInfo::noteSaveOutcome(bool written, const std::string& cause) {
    if (written) {
        if (newestProgressUnwritten) eng::log("the game is saved again; its progress is on disk");
        newestProgressUnwritten = false;
        unwrittenSaveCause.clear();
        loggedSaveCause.clear();
        return;
    }
    newestProgressUnwritten = true;
    unwrittenSaveCause = cause;
    // A disk that stays full fails every save alike: each cause is said once.
    if (cause == loggedSaveCause) return;
    loggedSaveCause = cause;
    eng::log("the game could not be saved (%s): its newest progress is not on disk; the next save tries again",
             cause.c_str());
}
