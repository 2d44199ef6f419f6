// Numbered tracks of animations applied to a skeleton, with queues, cross-fades and
// listeners.
//
// Rules (the fighter code relies on each of them):
// - Advancing queues what happened (start, interrupt, end, complete, event keys); the
//   owner applies the pose and then drains the queue, so listeners always see the pose
//   of the frame. Nothing is delivered from inside setAnimation, addAnimation or
//   clearTrack; what they queue outside a drain waits for the next one.
// - Each event key fires exactly once per pass through the animation, in time order,
//   however many keys one frame passes and across loop boundaries; a key at time 0
//   fires on the first advance, a key at the animation's end when the pass completes.
// - complete fires once per finished pass (every loop of a looping entry). A
//   non-looping entry with nothing queued holds its last pose; on the next advance it
//   ends and the track becomes empty.
// - A new entry replaces the old one at once: the old entry gets interrupt and end
//   before the new one's start, so an entry's end always comes before its successor's
//   start. The old pose then cross-fades into the new over the mix duration (per pair,
//   else the default); the fading entry reports nothing more.
// - When a listener interrupts or ends an entry during a drain, that entry's keys and
//   completes still waiting in the queue are dropped; its interrupt and end are not.
// - Entries belong to the state and are freed only after the drain that delivered
//   their end, so a listener may set, add or clear animations freely.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/skeleton/AnimationClip.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

class Skeleton;
class TrackEntry;

using TrackListener = std::function<void(TrackEntry* entry)>;
using TrackEventListener = std::function<void(TrackEntry* entry, const AnimationEvent* event)>;

class TrackEntry {
  public:
    const AnimationClip* getAnimation() const { return animation_; }
    const std::string& getAnimationName() const { return animation_->getName(); }
    int getTrackIndex() const { return track_; }

    // Seconds since the entry started (its track time); set it to start part-way in.
    float getTime() const { return time_; }
    void setTime(float time) { time_ = time; }
    float getTrackTime() const { return time_; }
    void setTrackTime(float time) { time_ = time; }
    // Where the entry is in its animation: wrapped for a loop, held at the end otherwise.
    float getAnimationTime() const;
    // The animation's end.
    float getDuration() const { return animation_->getDuration(); }
    float getAnimationEnd() const { return animation_->getDuration(); }

    bool getLoop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float getTimeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale; }
    // Seconds into the previous entry at which this queued entry starts.
    float getDelay() const { return delay_; }
    float getMixDuration() const { return mixDuration_; }
    void setMixDuration(float seconds) { mixDuration_ = seconds; }
    float getMixTime() const { return mixTime_; }
    int getLoopCount() const { return completedLoops_; }

    TrackEntry* getNext() const { return next_; }
    // The (ended) entry this one is fading in from, if the fade is not over.
    TrackEntry* getMixingFrom() const { return mixingFrom_; }

    // Listeners of this entry alone; they run before the state's own.
    TrackListener startListener;
    TrackListener interruptListener;
    TrackListener endListener;
    TrackListener completeListener;  // once per finished pass
    TrackEventListener eventListener;

  private:
    friend class AnimationState;

    const AnimationClip* animation_ = nullptr;
    int track_ = 0;
    bool loop_ = false;
    float time_ = 0;
    float timeScale_ = 1;
    float delay_ = 0;
    float mixDuration_ = 0;
    float mixTime_ = 0;
    int completedLoops_ = 0;
    long pass_ = -1;  // the loop pass under way; -1 before the first advance
    bool ended_ = false;
    TrackEntry* next_ = nullptr;
    TrackEntry* mixingFrom_ = nullptr;
};

class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Replaces the track's entries at once (cross-fading from the current one).
    TrackEntry* setAnimation(int track, const AnimationClip* animation, bool loop);
    // Queues behind the track's last entry: a delay above 0 counts from that entry's
    // start; 0 or less means at its end (the end of its first pass for a loop), and the
    // mix then fades out from its last pose. Starting the mix early would cut off the
    // keys of its last moments, and the skills' timelines live on those keys. On an
    // empty track the entry starts at once.
    TrackEntry* addAnimation(int track, const AnimationClip* animation, bool loop, float delay);
    void clearTrack(int track);
    void clearTracks();
    TrackEntry* getCurrent(int track) const;
    int getTrackCount() const { return static_cast<int>(tracks_.size()); }

    void setMix(const std::string& from, const std::string& to, float seconds);
    float getMix(const AnimationClip* from, const AnimationClip* to) const;
    void setDefaultMix(float seconds) { defaultMix_ = seconds; }
    float getDefaultMix() const { return defaultMix_; }

    // Advances every track by `dt` seconds and queues what happened.
    void update(float dt);
    // Poses the skeleton from every track, lowest first (higher tracks override).
    void apply(Skeleton& skeleton) const;

    // Delivers the queue: each entry's own listener, then the state's. Listeners may
    // call back into the state; what they queue is delivered in the same drain. A drain
    // started from inside a listener does nothing (the running one carries on).
    void drain();
    bool isDraining() const { return draining_; }
    // Frees the entries whose end was delivered and whose pose no longer fades (not
    // while draining).
    void freeEndedEntries();

    TrackListener startListener;
    TrackListener interruptListener;
    TrackListener endListener;
    TrackListener completeListener;
    TrackEventListener eventListener;

  private:
    enum class What { Start, Interrupt, End, Complete, Key };
    struct Queued {
        What what;
        TrackEntry* entry;
        const AnimationEvent* event;
    };

    TrackEntry* newEntry(int track, const AnimationClip* animation, bool loop);
    TrackEntry*& slot(int track);
    void setCurrent(int track, TrackEntry* entry);
    void advance(TrackEntry* entry, float dt);
    void endEntry(TrackEntry* entry);
    void discardQueue(TrackEntry* first);
    void dropPendingKeys(TrackEntry* entry);
    void push(What what, TrackEntry* entry, const AnimationEvent* event = nullptr);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<TrackEntry*> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> entries_;  // every live entry
    std::map<std::pair<const AnimationClip*, const AnimationClip*>, float> mixes_;
    float defaultMix_ = 0;
    std::deque<Queued> queue_;
    bool draining_ = false;
    bool advancing_ = false;
};

}  // namespace eng
