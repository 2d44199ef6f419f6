/*
 * Moves each track's clock forward and turns the elapsed time into queued notices, while posing
 * and delivery run as separate steps. update fills queue_ through advance and setCurrent, apply
 * reads the entries' clocks to pose the skeleton, drain hands the notices to listeners, and
 * freeEndedEntries releases what nobody points to any more. entries_ owns the entries; tracks_,
 * next_, mixingFrom_ and the queue hold plain pointers to them, so an entry must be marked ended
 * and be out of the queue before it is freed. The advancing_ and draining_ flags tell the shared
 * helpers who is calling, which decides whether waiting keys are dropped and whether entries may
 * be freed.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/skeleton/Skeleton.h"

namespace eng {

namespace {

// Listeners are copied before the call: one may replace itself while it runs.
void call(const TrackListener& listener, TrackEntry* entry) {
    // Calling an empty std::function throws, so a listener that was not set is skipped here.
    if (!listener) return;
    TrackListener copy = listener;
    copy(entry);
}

void call(const TrackEventListener& listener, TrackEntry* entry, const AnimationEvent* event) {
    if (!listener) return;
    TrackEventListener copy = listener;
    copy(entry, event);
}

}  // namespace

// A 1 s loop at time 2.5 gives 0.5, and at exactly 2 it gives 0, the start pose. The zero-length
// test must stay ahead of fmod, which returns NaN for a divisor of 0.
float TrackEntry::getAnimationTime() const {
    float duration = animation_->getDuration();
    if (time_ <= 0) return 0;
    if (!loop_) return std::min(time_, duration);
    if (duration <= 0) return 0;
    return std::fmod(time_, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

AnimationState::~AnimationState() = default;

// Each entry is allocated on its own, so its address stays the same while entries_ grows and the
// plain pointers to it remain valid.
TrackEntry* AnimationState::newEntry(int track, const AnimationClip* animation, bool loop) {
    auto entry = std::make_unique<TrackEntry>();
    entry->animation_ = animation;
    entry->track_ = track;
    entry->loop_ = loop;
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

// Grows the track list on demand; callers rule out negative numbers first. The reference is valid
// only until the next growth, so use it at once.
TrackEntry*& AnimationState::slot(int track) {
    if (track >= static_cast<int>(tracks_.size())) tracks_.resize(track + 1, nullptr);
    return tracks_[track];
}

TrackEntry* AnimationState::getCurrent(int track) const {
    return track >= 0 && track < static_cast<int>(tracks_.size()) ? tracks_[track] : nullptr;
}

void AnimationState::push(What what, TrackEntry* entry, const AnimationEvent* event) {
    queue_.push_back({what, entry, event});
}

void AnimationState::dropPendingKeys(TrackEntry* entry) {
    std::erase_if(queue_, [entry](const Queued& q) {
        return q.entry == entry && (q.what == What::Key || q.what == What::Complete);
    });
}

// The flag keeps End to one per entry, even when several paths try to end it.
void AnimationState::endEntry(TrackEntry* entry) {
    if (entry->ended_) return;
    entry->ended_ = true;
    // Keys the advance itself queued before the entry ended still belong to the frame;
    // those left when a listener or caller cut it short do not.
    if (!advancing_) dropPendingKeys(entry);
    push(What::End, entry);
}

// Marking the entries ended lets freeEndedEntries release them. The caller must also cut the link
// from the current entry, or update would still switch to them.
void AnimationState::discardQueue(TrackEntry* first) {
    // Never started: nothing to tell anyone.
    for (TrackEntry* entry = first; entry; entry = entry->next_)
        entry->ended_ = true;
}

// The entry's mixDuration_ must be set before this call, because whether to fade is decided here.
// Only one level of fade is kept: if B is still fading in from A when C takes over, A is dropped
// and C fades from B alone.
void AnimationState::setCurrent(int track, TrackEntry* entry) {
    TrackEntry*& current = slot(track);
    TrackEntry* old = current;
    current = entry;
    if (old) {
        old->mixingFrom_ = nullptr;  // an older fade is cut short
        if (!advancing_) dropPendingKeys(old);
        push(What::Interrupt, old);
        endEntry(old);
        // Its pose fades out, but it reports nothing more.
        if (entry->mixDuration_ > 0) entry->mixingFrom_ = old;
    }
    push(What::Start, entry);
}

// A null animation or negative track changes nothing and returns nullptr. On an empty track the
// mix duration stays 0, as there is no pose to fade from.
TrackEntry* AnimationState::setAnimation(int track, const AnimationClip* animation, bool loop) {
    if (!animation || track < 0) return nullptr;
    TrackEntry* old = slot(track);
    TrackEntry* entry = newEntry(track, animation, loop);
    if (old) {
        discardQueue(old->next_);
        old->next_ = nullptr;
        entry->mixDuration_ = getMix(old->animation_, animation);
    }
    setCurrent(track, entry);
    return entry;
}

TrackEntry* AnimationState::addAnimation(int track, const AnimationClip* animation, bool loop, float delay) {
    if (!animation || track < 0) return nullptr;
    TrackEntry* last = slot(track);
    TrackEntry* entry = newEntry(track, animation, loop);
    // On an empty track the delay is ignored.
    if (!last) {
        setCurrent(track, entry);
        return entry;
    }
    while (last->next_)
        last = last->next_;
    entry->mixDuration_ = getMix(last->animation_, animation);
    // The delay is compared with the predecessor's own clock, not the track's total. Behind a 1.5
    // s animation, a delay of 0 or -0.2 is stored as 1.5.
    entry->delay_ = delay > 0 ? delay : last->animation_->getDuration();
    last->next_ = entry;
    return entry;
}

// Queues an end but no interrupt, and stops the pose without a fade. A track number out of range
// is ignored, and the track list keeps its size.
void AnimationState::clearTrack(int track) {
    TrackEntry* entry = getCurrent(track);
    if (!entry) return;
    tracks_[track] = nullptr;
    discardQueue(entry->next_);
    entry->next_ = nullptr;
    entry->mixingFrom_ = nullptr;
    endEntry(entry);
}

void AnimationState::clearTracks() {
    for (int track = 0; track < static_cast<int>(tracks_.size()); ++track)
        clearTrack(track);
}

// The pair is directional: a mix from walk to run says nothing about run to walk. An unknown name
// leaves the table as it was; when both are unknown, only the first is logged.
void AnimationState::setMix(const std::string& from, const std::string& to, float seconds) {
    const AnimationClip* a = data_->findAnimation(from);
    const AnimationClip* b = data_->findAnimation(to);
    if (!a || !b) {
        log("skeleton: no animation \"%s\" to mix", (a ? to : from).c_str());
        return;
    }
    mixes_[{a, b}] = seconds;
}

float AnimationState::getMix(const AnimationClip* from, const AnimationClip* to) const {
    auto found = mixes_.find({from, to});
    return found == mixes_.end() ? defaultMix_ : found->second;
}

void AnimationState::advance(TrackEntry* entry, float step) {
    float from = entry->time_;
    float to = from + step;
    entry->time_ = to;
    // A negative step moves the clock back but queues no keys and completes no pass.
    if (step < 0) return;
    const AnimationClip& animation = *entry->animation_;
    float duration = animation.getDuration();
    // The queue keeps a pointer to the event inside the clip, so the clip must outlive the next
    // drain.
    auto key = [&](const AnimationEvent& event) { push(What::Key, entry, &event); };

    if (!entry->loop_) {
        if (entry->completedLoops_ > 0) return;  // holding its last pose
        // With a 1 s animation, a step from 0.9 to 1.1 fires the keys from 0.9 to 1.0 inclusive,
        // then queues the completion. The cut at the duration and the inclusive end together let a
        // key at exactly 1.0 fire.
        bool completes = to >= duration;
        animation.forEachEvent(from, std::min(to, duration), completes, key);
        if (completes) {
            entry->completedLoops_ = 1;
            push(What::Complete, entry);
        }
        return;
    }
    // A loop without length counts one pass per advance, whatever the step. Without this branch
    // the division below would be by zero and the loop would never reach its exit.
    if (duration <= 0) {
        animation.forEachEvent(0, 0, true, key);
        ++entry->completedLoops_;
        push(What::Complete, entry);
        return;
    }
    // The pass is counted, not worked out again from the time, so a key on a pass
    // boundary can neither fire twice nor be skipped by rounding.
    if (entry->pass_ < 0) entry->pass_ = static_cast<long>(std::floor(std::max(0.0f, from) / duration));
    double d = duration;
    double local = from - entry->pass_ * d;
    // Each turn handles one pass. With a 1 s loop going from 0.8 to 2.3, it fires 0.8 to 1
    // inclusive, then 0 to 1 inclusive, then 0 up to but not including 0.3, with a completion
    // after each of the first two. A key at 1 and a key at 0 therefore both fire at the boundary.
    for (;;) {
        double end = to - entry->pass_ * d;
        if (end < d) {
            animation.forEachEvent(static_cast<float>(local), static_cast<float>(end), false, key);
            break;
        }
        animation.forEachEvent(static_cast<float>(local), duration, true, key);
        ++entry->pass_;
        ++entry->completedLoops_;
        push(What::Complete, entry);
        local = 0;
    }
}

void AnimationState::update(float dt) {
    advancing_ = true;
    for (int track = 0; track < static_cast<int>(tracks_.size()); ++track) {
        TrackEntry* entry = tracks_[track];
        if (!entry) continue;
        // A finished one-shot with nothing queued had its last pose applied: it ends now.
        if (!entry->loop_ && !entry->next_ && entry->completedLoops_ > 0) {
            clearTrack(track);
            continue;
        }
        advance(entry, dt * entry->timeScale_);
        // The fading entry's clock is moved directly instead of through advance, so its pose keeps
        // playing without queuing keys. The fade itself runs on plain dt, unaffected by either
        // time scale.
        if (TrackEntry* from = entry->mixingFrom_) {
            from->time_ += dt * from->timeScale_;
            entry->mixTime_ += dt;
        }
        // A loop, because one long step can run through several short queued entries.
        while (TrackEntry* next = entry->next_) {
            if (entry->time_ < next->delay_) break;
            // The time past the switch carries over, so queued entries keep their pace.
            float carried = entry->timeScale_ > 0 ? (entry->time_ - next->delay_) / entry->timeScale_ : 0.0f;
            entry->next_ = nullptr;
            setCurrent(track, next);
            next->mixTime_ = carried;
            // Must follow setCurrent, so that the entry's start is queued ahead of its first keys.
            advance(next, carried * next->timeScale_);
            entry = next;
        }
        // Dropping the link when the fade is over also lets freeEndedEntries release the old
        // entry.
        if (entry->mixingFrom_ && entry->mixTime_ >= entry->mixDuration_) entry->mixingFrom_ = nullptr;
    }
    advancing_ = false;
}

void AnimationState::apply(Skeleton& skeleton) const {
    for (TrackEntry* entry : tracks_) {
        if (!entry) continue;
        float alpha = 1;
        if (TrackEntry* from = entry->mixingFrom_) {
            // The old pose is laid down at full weight and the new one blended over it: 0.1 s into
            // a 0.4 s mix, alpha is 0.25.
            from->animation_->apply(skeleton, from->getAnimationTime(), 1);
            if (entry->mixDuration_ > 0) alpha = std::min(1.0f, entry->mixTime_ / entry->mixDuration_);
        }
        entry->animation_->apply(skeleton, entry->getAnimationTime(), alpha);
    }
}

void AnimationState::drain() {
    if (draining_) return;
    draining_ = true;
    while (!queue_.empty()) {
        // The item is copied and removed before any listener runs, because a listener may push to
        // the queue or erase from it. The entry pointer stays valid, since nothing is freed while
        // draining.
        Queued q = queue_.front();
        queue_.pop_front();
        TrackEntry* entry = q.entry;
        switch (q.what) {
            case What::Start:
                call(entry->startListener, entry);
                call(startListener, entry);
                break;
            case What::Interrupt:
                call(entry->interruptListener, entry);
                call(interruptListener, entry);
                break;
            case What::End:
                call(entry->endListener, entry);
                call(endListener, entry);
                break;
            case What::Complete:
                call(entry->completeListener, entry);
                call(completeListener, entry);
                break;
            case What::Key:
                call(entry->eventListener, entry, q.event);
                call(eventListener, entry, q.event);
                break;
        }
    }
    draining_ = false;
}

void AnimationState::freeEndedEntries() {
    // Waiting items hold plain entry pointers, so a queue that is not empty blocks freeing too.
    if (draining_ || !queue_.empty()) return;
    std::erase_if(entries_, [this](const std::unique_ptr<TrackEntry>& entry) {
        if (!entry->ended_) return false;
        // An ended entry may still be fading out under the current one.
        for (TrackEntry* current : tracks_) {
            if (current && current->mixingFrom_ == entry.get()) return false;
        }
        return true;
    });
}

}  // namespace eng
