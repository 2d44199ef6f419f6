/*
 * Draws the running scene for the requests of one frame and writes each picture as a PNG. Failures
 * add to a counter shared by the whole program, and unwrittenSnapshotCount adds to it the requests
 * whose frame never came.
 */
#include "Snapshots.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "engine/director/Director.h"
#include "engine/draw/Renderer.h"

namespace host {

namespace {
int unwritten = 0;

eng::FileUtils::ByteSink& byteSink() {
    // Built on first use, so it exists whenever a caller sets or reads it.
    static eng::FileUtils::ByteSink sink;
    return sink;
}
}  // namespace

void setSnapshotByteSink(eng::FileUtils::ByteSink sink) {
    byteSink() = std::move(sink);
}

bool writeSnapshotFile(const std::string& file, const std::vector<std::uint8_t>& png, std::string& cause) {
    // A view of the picture's bytes, not a copy: png must outlive the write.
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    return eng::FileUtils::writeFileAtomically(file, bytes, &cause, byteSink());
}

int unwrittenSnapshotCount(const std::vector<SnapshotRequest>& requests, int framesRun) {
    int missed = 0;
    // After 10 frames a request for frame 10 was tried and one for frame 11 is missed, so no
    // request counts twice.
    for (const SnapshotRequest& request : requests)
        missed += request.frame > framesRun ? 1 : 0;
    return unwritten + missed;
}

void takeSnapshots(const std::vector<SnapshotRequest>& requests, int frame) {
    for (const SnapshotRequest& request : requests) {
        if (request.frame != frame) continue;
        // The design size itself: one picture pixel per design point.
        const eng::Size design = eng::Director::getInstance()->getDesignResolutionSize();
        auto picture =
            eng::renderRunningScene(static_cast<int>(design.width), static_cast<int>(design.height));
        const auto png = picture ? picture->encodePng() : std::vector<std::uint8_t>();
        // Stands when drawing or encoding gives nothing; a failed write puts its own cause here.
        std::string cause = "the frame could not be drawn";
        if (png.empty() || !writeSnapshotFile(request.file, png, cause)) {
            std::printf("frame %d: snapshot %s could not be written (%s)\n", frame, request.file.c_str(),
                        cause.c_str());
            ++unwritten;
            continue;
        }
        std::printf("frame %d: snapshot %s (%dx%d)\n", frame, request.file.c_str(), picture->getWidth(),
                    picture->getHeight());
    }
}

}  // namespace host
