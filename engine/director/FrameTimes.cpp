/*
 * Times game-loop frames and keeps a record of each in frames_, from which summaries and the
 * report are worked out on demand. beginFrame opens a record with the current section and the
 * notes waiting in pending_, and endFrame fills in its duration. While a director is watched, its
 * touches and scene changes feed the same records. The director is held by plain pointer and
 * detach goes through its dispatcher, so a watched director must still exist when detach or the
 * destructor runs.
 */
#include "engine/director/FrameTimes.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transitions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

// typeid on the reference gives the scene's dynamic class, not Scene. __cxa_demangle allocates its
// result with malloc, so it is copied into the string before the free; if it fails, the mangled
// name is used.
std::string className(const Scene& scene) {
    const char* raw = typeid(scene).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : raw;
    std::free(demangled);
    return name;
}

std::string sceneName(Scene* scene) {
    if (!scene) return "(none)";
    return scene->getName().empty() ? className(*scene) : scene->getName();
}

double milliseconds(std::int64_t nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

// Nearest rank: the smallest time that at least `share` of the frames do not exceed.
std::int64_t rank(const std::vector<std::int64_t>& sorted, double share) {
    // With 150 frames and a share of 0.99, ceil(148.5) is 149, so index 148 is returned. With 50
    // frames, ceil(49.5) is 50, the longest: p99 can differ from the longest only from 100 frames
    // on.
    if (sorted.empty()) return 0;
    const auto n = static_cast<double>(sorted.size());
    auto at = static_cast<std::size_t>(std::max(1.0, std::ceil(share * n)));
    return sorted[std::min(at, sorted.size()) - 1];
}

std::string joinedEvents(const std::vector<std::string>& events) {
    constexpr std::size_t kShown = 4;  // a frame of a swipe can hold many moves
    std::string text;
    for (std::size_t i = 0; i < events.size() && i < kShown; ++i) {
        if (i) text += "; ";
        text += events[i];
    }
    // Six events give the first four, then "; and 2 more".
    if (events.size() > kShown) text += formatString("; and %zu more", events.size() - kShown);
    return text;
}

}  // namespace

std::int64_t FrameTimes::steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

FrameTimes::FrameTimes(Clock clock) : clock_(clock ? std::move(clock) : Clock(&steadyNanoseconds)) {}

FrameTimes::~FrameTimes() {
    detach();
}

void FrameTimes::setSection(std::string section) {
    section_ = std::move(section);
}

void FrameTimes::note(std::string what) {
    if (inFrame_ && !frames_.empty()) {
        frames_.back().events.push_back(std::move(what));
    } else {
        pending_.push_back(std::move(what));
    }
}

void FrameTimes::beginFrame() {
    // A frame left open is closed here, so its time runs up to this call.
    if (inFrame_) endFrame();
    // Replaces any section given by setSection. It is read before the frame's work, so a frame
    // that switches scenes counts for the scene it began with.
    if (director_ && sectionByScene_) section_ = describeScene(director_->getRunningScene());
    FrameRecord record;
    record.index = frames_.size() + 1;
    record.section = section_;
    record.events = std::move(pending_);
    // A moved-from vector has unspecified contents; without this, old notes could reach a second
    // frame.
    pending_.clear();
    frames_.push_back(std::move(record));
    inFrame_ = true;
    // Read last here and first in endFrame, so the bookkeeping on either side is not timed.
    began_ = clock_();
}

void FrameTimes::endFrame() {
    if (!inFrame_) return;
    const std::int64_t ended = clock_();
    inFrame_ = false;
    FrameRecord& frame = frames_.back();
    // A supplied clock might step back; such a frame counts as 0 rather than as a negative time.
    frame.nanoseconds = std::max<std::int64_t>(0, ended - began_);
    if (director_) {
        Scene* now = director_->getRunningScene();
        // lastScene_ holds no reference, so it is only compared, never dereferenced.
        if (now != lastScene_) {
            lastScene_ = now;
            frame.events.push_back("scene " + describeScene(now));
        }
    }
}

void FrameTimes::watch(Director* director, bool sectionByScene) {
    // Leaves at most one listener registered; with a null director the call just stops watching.
    detach();
    if (!director) return;
    director_ = director;
    sectionByScene_ = sectionByScene;
    // The scene already running is the starting point, so it is not noted as a change.
    lastScene_ = director->getRunningScene();
    touches_ = EventListenerTouchOneByOne::create();
    touches_->onTouchBegan = [this](Touch* touch, Event*) {
        note(formatString("touch at (%.0f, %.0f)", touch->getLocation().x, touch->getLocation().y));
        return false;  // only looking: the touch goes on to whoever takes it
    };
    // Before everyone, so it hears even the touches a swallowing listener claims.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(touches_.get(), INT_MIN);
}

void FrameTimes::detach() {
    // The listener's callback captures this, so it must leave the dispatcher before this object
    // goes. A repeated call finds both pointers null and does nothing.
    if (director_ && touches_) director_->getEventDispatcher()->removeEventListener(touches_.get());
    touches_.reset();
    director_ = nullptr;
}

std::vector<FrameSectionSummary> FrameTimes::summaries() const {
    // The map sorts by name, so the order of first appearance is kept apart. A section that comes
    // back later adds to its earlier frames.
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::int64_t>> times;
    for (const FrameRecord& frame : frames_) {
        auto [at, added] = times.try_emplace(frame.section);
        if (added) order.push_back(frame.section);
        at->second.push_back(frame.nanoseconds);
    }
    std::vector<FrameSectionSummary> result;
    for (const std::string& section : order) {
        std::vector<std::int64_t>& sorted = times[section];
        std::sort(sorted.begin(), sorted.end());
        // A section is listed only together with its first frame, so back() and the median index
        // are valid. The median of 4 frames is at index 1, of 5 at index 2.
        result.push_back(
            {section, sorted.size(), sorted.back(), rank(sorted, 0.99), sorted[(sorted.size() - 1) / 2]});
    }
    return result;
}

std::vector<FrameRecord> FrameTimes::longestFrames(std::size_t count) const {
    std::vector<FrameRecord> sorted = frames_;
    // Equal times keep the run's order, so the report is the same for the same times.
    std::stable_sort(sorted.begin(), sorted.end(), [](const FrameRecord& a, const FrameRecord& b) {
        return a.nanoseconds > b.nanoseconds;
    });
    if (sorted.size() > count) sorted.resize(count);
    return sorted;
}

std::string FrameTimes::report(std::size_t longestCount) const {
    const std::vector<FrameSectionSummary> sections = summaries();
    // The length of the heading "section", so the column is never narrower than its title.
    std::size_t width = 7;
    for (const FrameSectionSummary& s : sections)
        width = std::max(width, s.section.size());
    const int w = static_cast<int>(width);
    std::string text = formatString("frame times: %zu frames\n", frames_.size());
    text += formatString("  %-*s %7s %10s %10s %10s\n", w, "section", "frames", "longest", "p99", "median");
    for (const FrameSectionSummary& s : sections)
        text += formatString("  %-*s %7zu %7.3f ms %7.3f ms %7.3f ms\n", w, s.section.c_str(), s.frames,
                             milliseconds(s.longest), milliseconds(s.p99), milliseconds(s.median));
    const std::vector<FrameRecord> longest = longestFrames(longestCount);
    text += formatString("  the %zu longest frames:\n", longest.size());
    for (const FrameRecord& frame : longest) {
        text += formatString("  %8.3f ms  frame %llu  %s", milliseconds(frame.nanoseconds),
                             static_cast<unsigned long long>(frame.index), frame.section.c_str());
        if (!frame.events.empty()) text += ": " + joinedEvents(frame.events);
        text += "\n";
    }
    return text;
}

std::string FrameTimes::describeScene(Scene* scene) {
    // A null scene fails the cast and falls through to "(none)".
    if (auto* transition = dynamic_cast<TransitionScene*>(scene))
        return formatString("%s (%.2f s) to %s", sceneName(transition).c_str(), transition->getDuration(),
                            sceneName(transition->getInScene()).c_str());
    return sceneName(scene);
}

}  // namespace eng
