/*
 * Poses a skeleton at a given time of an animation. Each bone timeline is sampled between two
 * keys, with the earlier key's curve shaping the progress, and the result is mixed into the bone's
 * present pose; slot attachments then switch without mixing. Below full mix the outcome depends on
 * the pose already in the skeleton. Key lists must be sorted by time and not empty, because they
 * are searched by halving and indexed unchecked.
 */
#include "engine/skeleton/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

namespace {

// A cubic Bezier along one axis with its ends fixed at 0 and 1, so the start term drops out. With
// t 0.5, p1 0 and p2 1 it gives 0.375 + 0.125 = 0.5.
float bezierAxis(float t, float p1, float p2) {
    float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// The derivative of bezierAxis by t, which Newton's method divides by.
float bezierSlope(float t, float p1, float p2) {
    float u = 1 - t;
    return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}

// The last key at or before `time`; keys.front() when `time` is before it.
template <class Key>
std::size_t keyBefore(const std::vector<Key>& keys, float time) {
    // Finds the first key after `time` and steps back one. With keys at 0, 1, 1 and 2, time 1
    // picks the second of the equal pair.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Key& key) { return t < key.time; });
    return after == keys.begin() ? 0 : static_cast<std::size_t>(after - keys.begin()) - 1;
}

// The keyed value at `time`: (x, y) interpolated by the earlier key's curve.
void sample(const std::vector<TimelineKey>& keys, float time, float& x, float& y) {
    std::size_t i = keyBefore(keys, time);
    const TimelineKey& key = keys[i];
    // Outside the keyed range the nearest end key is held, not extrapolated.
    if (i + 1 == keys.size() || time <= key.time) {
        x = key.x, y = key.y;
        return;
    }
    const TimelineKey& next = keys[i + 1];
    float span = next.time - key.time;
    float progress = key.curve.apply(span > 0 ? (time - key.time) / span : 1.0f);
    x = key.x + (next.x - key.x) * progress;
    y = key.y + (next.y - key.y) * progress;
}

float wrapDegrees(float degrees) {
    // fmod leaves a value between -360 and 360, so one correction is enough: 350 becomes -10 and
    // -190 becomes 170.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

float blend(float current, float target, float alpha) {
    return alpha >= 1 ? target : current + (target - current) * alpha;
}

}  // namespace

float Curve::apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
        case Type::Linear:
            return t;
        case Type::Stepped:
            return t < 1 ? 0.0f : 1.0f;
        case Type::Bezier:
            break;
    }
    // x(s) rises monotonically for control x in 0..1: solve x(s) = t by Newton's method,
    // with bisection for the rare curve where it stalls.
    float s = t;
    for (int i = 0; i < 8; ++i) {
        float error = bezierAxis(s, cx1, cx2) - t;
        if (std::fabs(error) < 1e-6f) return bezierAxis(s, cy1, cy2);
        float slope = bezierSlope(s, cx1, cx2);
        // Dividing by a nearly flat slope would throw the next guess far off.
        if (std::fabs(slope) < 1e-4f) break;
        s = std::clamp(s - error / slope, 0.0f, 1.0f);
    }
    // Also reached when eight Newton steps were not enough. 24 halvings narrow the range to about
    // 6e-8.
    float low = 0, high = 1;
    for (int i = 0; i < 24; ++i) {
        s = (low + high) / 2;
        if (bezierAxis(s, cx1, cx2) < t) {
            low = s;
        } else {
            high = s;
        }
    }
    return bezierAxis((low + high) / 2, cy1, cy2);
}

const std::string& AnimationEvent::getName() const {
    static const std::string none;
    return data ? data->name : none;
}

void AnimationClip::apply(Skeleton& skeleton, float time, float mix) const {
    std::vector<Bone>& bones = skeleton.getBones();
    for (const BoneTimeline& timeline : boneTimelines_) {
        Bone& bone = bones[timeline.bone];
        const BoneData& setup = bone.getData();
        // Bones without crossFade take the sampled pose outright, whatever the mix.
        const float alpha = setup.crossFade ? mix : 1.0f;
        float x = 0, y = 0;
        sample(timeline.keys, time, x, y);
        switch (timeline.kind) {
            case BoneTimeline::Kind::Rotate: {
                float target = setup.rotation + x;
                float current = bone.getRotation();
                // Turns the short way: from 350 to a target of 10 the difference -340 wraps to 20,
                // so half mix gives 360, not 180.
                bone.setRotation(alpha >= 1 ? target : current + wrapDegrees(target - current) * alpha);
                break;
            }
            case BoneTimeline::Kind::Translate: {
                bone.setX(blend(bone.getX(), setup.x + x, alpha));
                bone.setY(blend(bone.getY(), setup.y + y, alpha));
                break;
            }
            case BoneTimeline::Kind::Scale: {
                // Scale keys multiply the setup scale, so 1 is neutral, whereas rotation and
                // translation keys are added and 0 is.
                bone.setScaleX(blend(bone.getScaleX(), setup.scaleX * x, alpha));
                bone.setScaleY(blend(bone.getScaleY(), setup.scaleY * y, alpha));
                break;
            }
        }
    }
    std::vector<Slot>& slots = skeleton.getSlots();
    for (const AttachmentTimeline& timeline : attachmentTimelines_) {
        // Before its first key the slot keeps what it shows; keyBefore would return that key too
        // early.
        if (time < timeline.keys.front().time) continue;
        const std::string& name = timeline.keys[keyBefore(timeline.keys, time)].name;
        slots[timeline.slot].setAttachment(name.empty() ? nullptr
                                                        : skeleton.getAttachment(timeline.slot, name));
    }
}

}  // namespace eng
