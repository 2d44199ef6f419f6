// What the host's exit status says beyond the run itself: a run whose newest save is not
// on disk, or whose requested snapshot was not written, has failed, whatever it printed.
#pragma once

#include <vector>

#include "Snapshots.h"

namespace host {

// Exit statuses of a run that played but lost something.
inline constexpr int kExitSaveUnwritten = 3;
inline constexpr int kExitSnapshotUnwritten = 4;

// The status to exit with after a run of `framesRun` frames ended with `status` and the
// game was sent to the background (its last save written or given up). Says on stderr
// what was not written.
int exitStatusAfterRun(int status, const std::vector<SnapshotRequest>& snapshots, int framesRun);

}  // namespace host
