#include "engine/render/PictureCache.h"

#include <cairo.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>

#include "engine/base/Log.h"
#include "engine/services/BackgroundThread.h"
#include "engine/services/CachePurge.h"
#include "engine/services/FileUtils.h"
#include "engine/services/FrameGate.h"
#include "engine/services/WholeFileRead.h"

namespace eng {

namespace {

long long fileStamp(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return -1;
    const auto size = std::filesystem::file_size(path, error);
    return static_cast<long long>(time.time_since_epoch().count()) ^ (static_cast<long long>(size) << 40);
}

}  // namespace

cairo_surface_t* decodePicture(const unsigned char* bytes, std::size_t size) {
    if (!bytes || size == 0 || size > 0x7fffffff) return nullptr;
    int width = 0, height = 0, channels = 0;
    unsigned char* rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
    if (!rgba) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        stbi_image_free(rgba);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = rgba + static_cast<std::ptrdiff_t>(y) * width * 4;
        auto* out = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x, in += 4) {
            const std::uint32_t a = in[3];
            auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            const std::uint32_t pixel = (a << 24) | (mul(in[0]) << 16) | (mul(in[1]) << 8) | mul(in[2]);
            std::memcpy(out + static_cast<std::ptrdiff_t>(x) * 4, &pixel, 4);
        }
    }
    stbi_image_free(rgba);
    cairo_surface_mark_dirty(surface);
    return surface;
}

PictureCache* PictureCache::getInstance() {
    static PictureCache cache;
    // Only captures and snapshots draw from it; with the other caches' purge it lets go
    // of what it decoded (a recording still drawing holds its own pictures).
    static const bool purged = [] {
        registerCachePurger("pictures", [] { cache.clear(); });
        return true;
    }();
    (void)purged;
    return &cache;
}

PictureCache::PictureCache()
    : gateWaker_(FrameGate::shared().addWaker([this] {
          { const std::lock_guard<std::mutex> wake(mutex_); }  // a worker testing the gate waits first
          changed_.notify_all();
      })) {}

PictureCache::~PictureCache() {
    FrameGate::shared().removeWaker(gateWaker_);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
    clear();
    for (cairo_surface_t* surface : discarded_)
        cairo_surface_destroy(surface);
    discarded_.clear();
}

void PictureCache::clear() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Freeing a stage's decoded backgrounds takes milliseconds: the worker does it when
    // there is one.
    const bool handOver = worker_.joinable() && !stopping_;
    for (auto& [path, entry] : pictures_) {
        if (!entry.surface) continue;
        if (handOver)
            discarded_.push_back(entry.surface);
        else
            cairo_surface_destroy(entry.surface);
    }
    pictures_.clear();
    lock.unlock();
    // In a frame the worker would only wake to find the gate closed: the frame's end wakes it.
    if (handOver && !FrameGate::shared().closed()) changed_.notify_all();
}

std::size_t PictureCache::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pictures_.size();
}

void PictureCache::prefetch(const std::vector<std::string>& paths) {
    std::vector<std::string> wanted;
    {
        // A picture decoded already is left to getPicture, which decodes it again if its
        // file has changed; so only the new ones cost a look-up here.
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        for (const std::string& path : paths)
            if (!path.empty() && !pictures_.count(path) && !decoding_.count(path)) wanted.push_back(path);
    }
    if (wanted.empty()) return;
    // The search paths are the loop's: the files are found here, only read on the worker.
    FileUtils* files = FileUtils::getInstance();
    std::vector<Job> jobs;
    for (std::string& path : wanted) {
        std::string full = path.front() == '/' ? path : files->fullPathForFilename(path);
        if (!full.empty()) jobs.push_back({std::move(path), std::move(full), 0});
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (Job& job : jobs) {
        if (pictures_.count(job.path) || !decoding_.insert(job.path).second) continue;
        jobs_.push_back(std::move(job));
    }
    if (!jobs_.empty() && !worker_.joinable())
        worker_ = std::thread([this] {
            yieldToTheGameLoop("pictures");
            workerLoop();
        });
    if (!FrameGate::shared().closed()) changed_.notify_all();  // else the frame's end wakes it
}

cairo_surface_t* PictureCache::findDecoded(const std::string& path) {
    if (path.empty()) return nullptr;
    const std::string full = path.front() == '/' ? path : FileUtils::getInstance()->fullPathForFilename(path);
    const long long stamp = fileStamp(full);
    std::lock_guard<std::mutex> lock(mutex_);
    if (decoding_.count(path)) return nullptr;
    const auto found = pictures_.find(path);
    return found != pictures_.end() && found->second.stamp == stamp ? found->second.surface : nullptr;
}

bool PictureCache::prefetching() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !decoding_.empty();
}

std::size_t PictureCache::prefetchCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decoding_.size();
}

std::size_t PictureCache::prefetchWaiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size();
}

void PictureCache::waitForPrefetch() {
    const FrameGate::Opening waiting;
    std::unique_lock<std::mutex> lock(mutex_);
    // The worker runs only when the core is free: the waiting thread decodes what is still
    // queued itself and waits only for the picture the worker is decoding.
    while (!decoding_.empty()) {
        if (jobs_.empty()) {
            changed_.wait(lock);
            continue;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        decodeJob(lock, job);
    }
}

void PictureCache::setPrefetchHook(std::function<void(const std::string& file)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    prefetchHook_ = std::move(hook);
}

void PictureCache::decodeJob(std::unique_lock<std::mutex>& lock, Job& job) {
    const std::function<void(const std::string&)> hook = prefetchHook_;
    lock.unlock();
    if (hook) hook(job.full);
    job.stamp = fileStamp(job.full);
    // Not through FileUtils, which is the game loop's: the bound and the refusals are the same.
    const WholeFile file = readWholeFile(job.full);
    cairo_surface_t* surface =
        decodePicture(reinterpret_cast<const unsigned char*>(file.text.data()), file.text.size());
    lock.lock();
    // A picture the loop has decoded meanwhile stays: the loop may be drawing with it.
    // One that failed here is tried again, and logged, by the loop when it is drawn.
    if (surface && job.stamp != -1 && !pictures_.count(job.path)) {
        pictures_.emplace(job.path, Entry{surface, job.stamp});
    } else if (surface) {
        cairo_surface_destroy(surface);
    }
    decoding_.erase(job.path);
    changed_.notify_all();
}

void PictureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        // Decoding and freeing wait for the frame to end.
        const auto ready = [this] {
            return stopping_ || ((!jobs_.empty() || !discarded_.empty()) && !FrameGate::shared().closed());
        };
        if (!FrameGate::shared().waitForTurn(lock, changed_, ready)) continue;
        if (stopping_) return;
        if (!discarded_.empty()) {
            // One at a time: freeing a stage's backgrounds takes milliseconds, and a frame
            // that begins meanwhile holds the rest back.
            cairo_surface_t* surface = discarded_.back();
            discarded_.pop_back();
            lock.unlock();
            cairo_surface_destroy(surface);
            lock.lock();
            continue;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        decodeJob(lock, job);
    }
}

cairo_surface_t* PictureCache::getPicture(const std::string& path) {
    if (path.empty()) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    const std::string full = path.front() == '/' ? path : files->fullPathForFilename(path);
    const long long stamp = fileStamp(full);
    std::unique_lock<std::mutex> lock(mutex_);
    // Still waiting for the worker: the loop decodes it itself rather than wait its turn.
    // Being decoded there now: the loop decodes it too rather than wait for a worker that
    // runs only when the core is free; the worker then drops its own.
    const auto queued =
        std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) { return job.path == path; });
    if (queued != jobs_.end()) {
        jobs_.erase(queued);
        decoding_.erase(path);
    }
    auto found = pictures_.find(path);
    if (found != pictures_.end() && found->second.stamp == stamp) return found->second.surface;
    lock.unlock();
    cairo_surface_t* surface = nullptr;
    if (stamp != -1) {
        const std::vector<std::uint8_t> bytes = files->getDataFromFile(full);
        surface = decodePicture(bytes.data(), bytes.size());
    }
    if (!surface)
        log("renderer: cannot draw picture %s (missing or not a PNG or JPEG picture)", path.c_str());
    lock.lock();
    found = pictures_.find(path);
    if (found != pictures_.end()) {
        if (found->second.surface) cairo_surface_destroy(found->second.surface);
        found->second = Entry{surface, stamp};
    } else {
        pictures_.emplace(path, Entry{surface, stamp});
    }
    return surface;
}

}  // namespace eng
