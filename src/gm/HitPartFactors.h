// How much of a hit's damage lands on each body part.
#pragma once

#include "gm/GameTypes.h"

namespace GM {

// A fighter's strike: limbs take less, the head double.
inline float fighterHitPartFactor(HitPart part) {
    switch (part) {
        case HitPartLeg:
        case HitPartArm:
            return 0.8f;
        case HitPartHead:
            return 2;
        default:
            return 1;
    }
}

// A prop or a flying item: arms take less than legs.
inline float itemHitPartFactor(HitPart part) {
    switch (part) {
        case HitPartHead:
            return 2;
        case HitPartLeg:
            return 0.8f;
        case HitPartArm:
            return 0.6f;
        default:
            return 1;
    }
}

}  // namespace GM
