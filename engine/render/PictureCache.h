// Decoded pictures for the renderer, by file: PNG and JPEG through stb_image, kept as
// cairo surfaces. A file that is missing or does not decode logs once and draws nothing.
//
// Decoding a stage's backgrounds takes a hundred milliseconds and more, so a capture that
// is known to come (the battle's stage picture) asks for its pictures beforehand: prefetch
// decodes them on a worker thread; getPicture of a picture being decoded there waits for
// it rather than decoding it twice, and of one still waiting its turn decodes it at once.
// The worker starts a picture only between the loop's frames (FrameGate), or at once while
// the loop waits for it. Everything else runs on the game loop.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace eng {

class PictureCache {
  public:
    static PictureCache* getInstance();

    // The decoded picture of a texture's file path (absolute, or over the search paths);
    // nullptr when it cannot be read or decoded (said once per path in the log).
    cairo_surface_t* getPicture(const std::string& path);
    // The decoded picture when it is decoded already and its file unchanged; nullptr
    // otherwise, without decoding or waiting.
    cairo_surface_t* findDecoded(const std::string& path);
    // Starts decoding, on the worker, those of the pictures that are not decoded yet.
    void prefetch(const std::vector<std::string>& paths);
    // Whether the worker has pictures left to decode, and waiting until it has none
    // (tests, benchmarks).
    bool prefetching() const;
    // Pictures queued for the worker or being decoded there, and of those the ones it has
    // not begun.
    std::size_t prefetchCount() const;
    std::size_t prefetchWaiting() const;
    void waitForPrefetch();
    // Drops every decoded picture (cache purges, tests).
    void clear();
    // Called with a picture's file as a prefetch begins to read it, on the thread that reads
    // it: tests hold a picture there to see when the worker takes it. None by default.
    void setPrefetchHook(std::function<void(const std::string& file)> hook);
    std::size_t size() const;

    ~PictureCache();

  private:
    PictureCache();

    struct Entry {
        cairo_surface_t* surface = nullptr;
        long long stamp = 0;  // file modification time and size, so a rewritten file is decoded again
    };
    struct Job {
        std::string path;  // as asked for: the key
        std::string full;
        long long stamp = 0;
    };
    // Decodes a job taken from the queue (the lock released meanwhile) and files the picture.
    void decodeJob(std::unique_lock<std::mutex>& lock, Job& job);
    void workerLoop();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Entry> pictures_;
    std::set<std::string> decoding_;  // queued for the worker or being decoded there
    std::deque<Job> jobs_;
    std::vector<cairo_surface_t*> discarded_;  // cleared pictures the worker frees
    std::thread worker_;
    bool stopping_ = false;
    std::size_t gateWaker_ = 0;  // the worker's waker at the frame gate
    std::function<void(const std::string& file)> prefetchHook_;
};

// A decoded picture as a premultiplied cairo surface; nullptr when the bytes are not a
// PNG or JPEG picture.
cairo_surface_t* decodePicture(const unsigned char* bytes, std::size_t size);

}  // namespace eng
