// Keyed animations of a skeleton: bone rotate, translate and scale timelines, slot
// attachment timelines and an event timeline.
#pragma once

#include <string>
#include <vector>

namespace eng {

class Skeleton;
struct EventData;

// How the value moves from one key to the next.
struct Curve {
    enum class Type { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    // Control points of a cubic Bézier from (0, 0) to (1, 1); x is time, y is progress.
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    // Progress (0..1) at the fraction `t` (0..1) of the way to the next key.
    float apply(float t) const;
};

struct TimelineKey {
    float time = 0;
    float x = 0, y = 0;  // rotate keys use x only (degrees)
    Curve curve;
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale };
    Kind kind = Kind::Rotate;
    int bone = 0;
    std::vector<TimelineKey> keys;  // by time
};

struct AttachmentKey {
    float time = 0;
    std::string name;  // empty: no attachment
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;  // by time
};

// One fired key: the event's values at that key (its own or the event's defaults).
struct AnimationEvent {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;

    const std::string& getName() const;
};

class AnimationClip {
  public:
    const std::string& getName() const { return name_; }
    float getDuration() const { return duration_; }
    const std::vector<AnimationEvent>& getEvents() const { return events_; }

    // Poses the skeleton at `time` (seconds into the animation, already wrapped or
    // clamped): `mix` 1 sets the keyed values, less blends from the current pose (bones
    // that do not cross-fade take the keyed values whatever the mix).
    void apply(Skeleton& skeleton, float time, float mix) const;

    // The keys with from <= time < to, or from <= time <= to when `includeEnd`, in time
    // order (keys of equal time in file order).
    template <class Fn>
    void forEachEvent(float from, float to, bool includeEnd, Fn&& fn) const {
        for (const AnimationEvent& event : events_) {
            if (event.time < from) continue;
            if (event.time > to || (!includeEnd && event.time == to)) break;
            fn(event);
        }
    }

  private:
    friend class SkeletonJson;

    std::string name_;
    float duration_ = 0;
    std::vector<BoneTimeline> boneTimelines_;
    std::vector<AttachmentTimeline> attachmentTimelines_;
    std::vector<AnimationEvent> events_;
};

}  // namespace eng
