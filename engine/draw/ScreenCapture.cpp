#include "engine/draw/ScreenCapture.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/draw/Renderer.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/FileUtils.h"

namespace eng::utils {

void captureScreen(std::function<void(bool, const std::string&)> done, const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    std::string path =
        !filename.empty() && filename.front() == '/' ? filename : files->getWritablePath() + filename;
    bool ok = false;
    if (!filename.empty()) {
        if (auto picture = renderRunningScene()) {
            const auto png = picture->encodePng();
            ok = !png.empty() && files->writeStringToFile(std::string(png.begin(), png.end()), path);
        }
    }
    if (!ok) log("captureScreen: cannot write %s", path.c_str());
    if (!done) return;
    Director::getInstance()->getScheduler()->performInMainLoop([done, ok, path] { done(ok, path); });
}

}  // namespace eng::utils
