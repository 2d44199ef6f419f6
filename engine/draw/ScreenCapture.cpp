/*
 * Saves the running scene as a PNG and gets its pictures decoded beforehand. Both ways of
 * capturing encode through the same helper and differ in when the pixels are made: with a callback
 * everything happens during the call, without one a recording is taken now and drawn later by the
 * queued work. Prefetching gathers paths from loaded textures, loaded fonts and the node tree into
 * one list for a single request.
 */
#include "engine/draw/ScreenCapture.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/draw/Renderer.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/PictureCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FileWriteQueue.h"

namespace eng::utils {

namespace {

void collectFontPages(const std::string& fntFile, std::vector<std::string>& paths) {
    const std::shared_ptr<const BMFontConfiguration> font = BMFontConfiguration::load(fntFile);
    if (!font) return;
    for (std::string& path : font->pagePicturePaths(fntFile))
        paths.push_back(std::move(path));
}

// Walks the subtree without looking at visibility, so a sprite hidden now but shown before the
// capture is included too. Paths may repeat, since nothing here removes duplicates.
void collectPictures(Node* node, std::vector<std::string>& paths) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        // The renderer's rule for a texture's picture.
        if (const Texture2D* texture = sprite->getTexture())
            paths.push_back(texture->getPath().empty() ? texture->getKey() : texture->getPath());
    }
    for (Node* child : node->getChildren())
        collectPictures(child, paths);
}

// An empty encoding becomes nullopt, which both ways of capturing treat as a failure, so no file
// of zero bytes is written.
std::optional<std::string> pngOf(const Canvas& picture) {
    const auto png = picture.encodePng();
    if (png.empty()) return std::nullopt;
    return std::string(png.begin(), png.end());
}

}  // namespace

void prefetchCapturePictures(Node* root) {
    if (!root) return;
    std::vector<std::string> paths = TextureCache::getInstance()->getPictureFiles();
    for (const std::string& fntFile : BMFontConfiguration::loadedFiles())
        collectFontPages(fntFile, paths);
    collectPictures(root, paths);
    PictureCache::getInstance()->prefetch(paths);
}

void captureScreen(std::function<void(bool, const std::string&)> done, const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    // Directory and name are joined without a separator, so the writable path has to end in a
    // slash: "/data/" and "shot.png" give "/data/shot.png".
    std::string path =
        !filename.empty() && filename.front() == '/' ? filename : files->getWritablePath() + filename;
    if (!done) {
        // The scene is read now, as it is; its pixels are made and encoded by the worker.
        std::optional<SceneRecording> recorded;
        // An empty name would leave just the directory as path, so nothing is recorded and the
        // call ends in the log line.
        if (!filename.empty()) recorded = recordRunningScene();
        if (!recorded) {
            log("captureScreen: cannot write %s", path.c_str());
            return;
        }
        // The queue's work is a copyable function; the recording goes along shared.
        auto scene = std::make_shared<const SceneRecording>(std::move(*recorded));
        FileWriteQueue::shared().submit(path, [scene, path]() -> std::optional<std::string> {
            std::optional<Canvas> picture = scene->draw();
            std::optional<std::string> png = picture ? pngOf(*picture) : std::nullopt;
            if (!png) log("captureScreen: cannot encode %s", path.c_str());
            return png;
        });
        return;
    }
    std::optional<Canvas> picture;
    if (!filename.empty()) picture = renderRunningScene();
    bool ok = false;
    if (picture) {
        const auto png = pngOf(*picture);
        ok = png && files->writeStringToFile(*png, path);
    }
    if (!ok) log("captureScreen: cannot write %s", path.c_str());
    if (!done) return;
    // Captured by value, because this call has returned by the time the callback runs.
    Director::getInstance()->getScheduler()->performInMainLoop([done, ok, path] { done(ok, path); });
}

}  // namespace eng::utils
