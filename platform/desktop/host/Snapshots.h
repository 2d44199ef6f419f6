// The host's snapshots: pictures of chosen frames, drawn by the engine's renderer after
// the frame has run (between frames, never inside one).
#pragma once

#include <string>
#include <vector>

namespace host {

struct SnapshotRequest {
    int frame = 1;     // counted from 1, as the taps are
    std::string file;  // a PNG path
};

// Writes the snapshots asked for `frame` (just run) and says so; a snapshot that cannot
// be drawn or written is said too, and the run goes on.
void takeSnapshots(const std::vector<SnapshotRequest>& requests, int frame);
// The requested snapshots not written after `framesRun` frames: those that could not be
// drawn or written, and those of frames the run never reached.
int unwrittenSnapshotCount(const std::vector<SnapshotRequest>& requests, int framesRun);

}  // namespace host
