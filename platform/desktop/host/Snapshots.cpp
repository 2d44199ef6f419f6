#include "Snapshots.h"

#include <cstdio>
#include <fstream>

#include "engine/director/Director.h"
#include "engine/draw/Renderer.h"

namespace host {

namespace {
int unwritten = 0;
}  // namespace

int unwrittenSnapshotCount(const std::vector<SnapshotRequest>& requests, int framesRun) {
    int missed = 0;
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
        std::ofstream out(request.file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (png.empty() || !out.flush()) {
            std::printf("frame %d: snapshot %s could not be written\n", frame, request.file.c_str());
            ++unwritten;
            continue;
        }
        std::printf("frame %d: snapshot %s (%dx%d)\n", frame, request.file.c_str(), picture->getWidth(),
                    picture->getHeight());
    }
}

}  // namespace host
