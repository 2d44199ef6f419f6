#include "engine/draw/ScreenCapture.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/draw/Renderer.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"

namespace eng::utils {

namespace {

std::optional<std::string> pngOf(const Canvas& picture) {
    const auto png = picture.encodePng();
    if (png.empty()) return std::nullopt;
    return std::string(png.begin(), png.end());
}

}  // namespace

void captureScreen(std::function<void(bool, const std::string&)> done, const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    std::string path =
        !filename.empty() && filename.front() == '/' ? filename : files->getWritablePath() + filename;
    std::optional<Canvas> picture;
    if (!filename.empty()) picture = renderRunningScene();
    if (picture && !done) {
        // The queue's work is a copyable function; the drawn picture goes along shared.
        auto drawn = std::make_shared<const Canvas>(std::move(*picture));
        FileWriteQueue::shared().submit(path, [drawn, path]() -> std::optional<std::string> {
            auto png = pngOf(*drawn);
            if (!png) log("captureScreen: cannot encode %s", path.c_str());
            return png;
        });
        return;
    }
    bool ok = false;
    if (picture) {
        const auto png = pngOf(*picture);
        ok = png && files->writeStringToFile(*png, path);
    }
    if (!ok) log("captureScreen: cannot write %s", path.c_str());
    if (!done) return;
    Director::getInstance()->getScheduler()->performInMainLoop([done, ok, path] { done(ok, path); });
}

}  // namespace eng::utils
