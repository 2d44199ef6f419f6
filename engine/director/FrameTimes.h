// How long each frame of the game loop took, and what happened in it: the player feels the
// worst frame, not the median. The session benchmark and the host's --frame-times both
// record through this and print the same report.
//
// A frame is what runs between beginFrame and endFrame (the touches of the frame and the
// director's loop). Each frame belongs to a section (a scene or a screen); the report gives
// per section the longest frame, the 99th percentile and the median, and the longest frames
// of the whole run with what happened in them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"

namespace eng {

class Director;
class EventListenerTouchOneByOne;
class Scene;

struct FrameRecord {
    std::uint64_t index = 0;  // counted from 1
    std::string section;
    std::int64_t nanoseconds = 0;
    std::vector<std::string> events;
};

struct FrameSectionSummary {
    std::string section;
    std::size_t frames = 0;
    std::int64_t longest = 0;  // nanoseconds
    std::int64_t p99 = 0;      // nearest rank
    std::int64_t median = 0;   // the lower middle
};

class FrameTimes {
  public:
    // Nanoseconds of a monotonic clock.
    using Clock = std::function<std::int64_t()>;
    static std::int64_t steadyNanoseconds();

    // An empty clock reads the steady clock.
    explicit FrameTimes(Clock clock = {});
    ~FrameTimes();
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    // Frames from now on belong to `section` (until the next call).
    void setSection(std::string section);
    const std::string& section() const { return section_; }
    // Something that happened: it goes to the frame being timed, or else to the next one.
    void note(std::string what);

    void beginFrame();
    void endFrame();
    template <class Work>
    void time(Work&& work) {
        beginFrame();
        work();
        endFrame();
    }

    // Notes every touch the director's dispatcher sees (without taking it from anyone) and
    // every change of the running scene; with `sectionByScene`, each frame's section is the
    // running scene as the frame began. Detached by detach() or the destructor.
    void watch(Director* director, bool sectionByScene);
    void detach();

    const std::vector<FrameRecord>& frames() const { return frames_; }
    // In the order the sections first ran.
    std::vector<FrameSectionSummary> summaries() const;
    std::vector<FrameRecord> longestFrames(std::size_t count) const;
    std::string report(std::size_t longestCount = 10) const;

    // The scene's name, else its class; a transition as "<class> (<s> s) to <scene>".
    static std::string describeScene(Scene* scene);

  private:
    Clock clock_;
    std::string section_;
    std::vector<std::string> pending_;
    std::vector<FrameRecord> frames_;
    std::int64_t began_ = 0;
    bool inFrame_ = false;
    Director* director_ = nullptr;
    RefPtr<EventListenerTouchOneByOne> touches_;
    Scene* lastScene_ = nullptr;
    bool sectionByScene_ = false;
};

}  // namespace eng
