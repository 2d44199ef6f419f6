// The host's snapshots: pictures of chosen frames, drawn by the engine's renderer after
// the frame has run (between frames, never inside one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"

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

// One picture written as the game writes its saves: whole, through a temporary file in the
// same folder, so a failed write (a full disk) keeps the picture already there byte for byte
// and leaves no file where there was none. False with the system's words in `cause`.
bool writeSnapshotFile(const std::string& file, const std::vector<std::uint8_t>& png, std::string& cause);
// What puts a picture's bytes into its temporary file; none puts the file's own writes back.
void setSnapshotByteSink(eng::FileUtils::ByteSink sink);

}  // namespace host
