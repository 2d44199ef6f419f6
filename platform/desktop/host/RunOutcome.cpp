/*
 * Turns what a finished run lost into its exit status. The save is looked at first and the
 * snapshots second; both losses are told on stderr.
 */
#include "RunOutcome.h"

#include <cstdio>

#include "data/PlayerInfo.h"
#include "gm/GameManager.h"

namespace host {

int exitStatusAfterRun(int status, const std::vector<SnapshotRequest>& snapshots, int framesRun) {
    PlayerInfo* player = GM::GameManager::sharedManager()->m_pPlayerInfo;
    if (player && player->isNewestProgressUnwritten()) {
        std::fprintf(stderr, "inkfist_host: the game's newest progress is not saved: %s could not be written (%s)\n",
                     PlayerInfo::kSaveFileName, player->getUnwrittenSaveCause().c_str());
        // An earlier failure keeps its own status. When both were lost, 3 for the save stands and
        // 4 is never set.
        if (status == 0) status = kExitSaveUnwritten;
    }
    if (const int missing = unwrittenSnapshotCount(snapshots, framesRun); missing > 0) {
        std::fprintf(stderr, "inkfist_host: %d requested snapshot%s could not be written\n", missing,
                     missing == 1 ? "" : "s");
        if (status == 0) status = kExitSnapshotUnwritten;
    }
    return status;
}

}  // namespace host
