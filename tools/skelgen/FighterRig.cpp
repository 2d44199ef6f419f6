#include "tools/skelgen/FighterRig.h"

#include <algorithm>
#include <cmath>

namespace skelgen {

// Node origin at the hips' height: the feet stand 137.5 below it, and "roleRoot" sits
// at (18, 109.2) above "role" (the ground point), the reference the fighter's root
// motion starts from. "roleRoot" carries no picture and no child: the body hangs from
// "hips" at the same place. The spine chain points up (rotation 90); limbs hang from it.
const std::vector<RigBone>& rigBones() {
    static const std::vector<RigBone> bones = {
        {"root", nullptr, 0, 0, 0, 0},
        {"role", "root", 0, -137.5f, 0, 0},
        {kRootMotionBone, "role", 18, 109.2f, 0, 20, false},
        {kHipBone, "role", 18, 109.2f, 0, 0},
        {"body1", kHipBone, 0, 0, 90, 20},
        {"body2", "body1", 20, 0, 0, 20},
        {"body3", "body2", 20, 0, 0, 20},
        {"body4", "body3", 20, 0, 0, 20},
        {"shenqu3", "body4", 10, 0, 0, 10},
        {"body5", "body4", 20, 0, 0, 20},
        {"body6", "body5", 20, 0, 0, 20},
        {"body7", "body6", 20, 0, 0, 20},
        {"body8", "body7", 20, 0, 0, 20},
        {"head2", "body8", 20, 0, 0, 20},
        {"head", "head2", 20, 0, 0, 40},
        {"tou2", "head", 30, 0, 0, 10},
        {"Leftshangbi", "body7", 10, 0, 150, 45},
        {"xiaobi", "Leftshangbi", 45, 0, 90, 40},
        {"lefthand", "xiaobi", 40, 0, 0, 12},
        {"Rightshangbi1", "body7", 10, 0, -150, 45},
        {"xiaobi1", "Rightshangbi1", 45, 0, 90, 40},
        {"righthand", "xiaobi1", 40, 0, 0, 12},
        {"dao1", "righthand", 6, 0, 0, 20},
        {"dao2", "dao1", 20, 0, 0, 20},
        {"dao3", "dao2", 20, 0, 0, 20},
        {"dao4", "dao3", 20, 0, 0, 20},
        {"dao5", "dao4", 20, 0, 0, 0},
        {"Leftdatui", kHipBone, -10, 0, -90, 55},
        {"xiaotui", "Leftdatui", 55, 0, 0, 54.2f},
        {"jiao", "xiaotui", 54.2f, 0, 90, 20},
        {"jiaozhang4", "jiao", 15, 0, 0, 5},
        {"Rightdatui", kHipBone, 10, 0, -90, 55},
        {"xiaotui1", "Rightdatui", 55, 0, 0, 54.2f},
        {"jiao1", "xiaotui1", 54.2f, 0, 90, 20},
    };
    return bones;
}

const std::vector<RigSlot>& rigSlots() {
    static const std::vector<RigSlot> slots = {
        {"Leftdatui", "Leftdatui", "thigh", true},
        {"xiaotui", "xiaotui", "shin", true},
        {"jiao", "jiao", "foot", true},
        {"Leftshangbi", "Leftshangbi", "upperArm", true},
        {"xiaobi", "xiaobi", "forearm", true},
        {"lefthand", "lefthand", "hand", true},
        {"body", "body1", "body", true},
        {"head", "head", "head", true},
        {"Rightdatui", "Rightdatui", "thigh", true},
        {"xiaotui1", "xiaotui1", "shin", true},
        {"jiao1", "jiao1", "foot", true},
        {"weapon", "dao1", "weapon", false},
        {"Rightshangbi1", "Rightshangbi1", "upperArm", true},
        {"xiaobi1", "xiaobi1", "forearm", true},
        {"righthand", "righthand", "hand", true},
    };
    return slots;
}

// Thicker toward the body, as a brush would draw them. The body line runs from the hips up
// past the neck (head2, 160 up) into the head, whose disc sits on the head bone.
const std::vector<RigRegion>& rigRegions() {
    using Shape = RigRegion::Shape;
    static const std::vector<RigRegion> regions = {
        {"body", Shape::Stroke, 176, 15},   {"head", Shape::Disc, 46, 46, -4},
        {"upperArm", Shape::Stroke, 45, 11}, {"forearm", Shape::Stroke, 40, 10},
        {"hand", Shape::Disc, 14, 14, -2},   {"thigh", Shape::Stroke, 55, 13},
        {"shin", Shape::Stroke, 54.2f, 12},  {"foot", Shape::Stroke, 20, 10},
        {"weapon", Shape::Stroke, 90, 7},
    };
    return regions;
}

int RigRegion::width() const {
    const float w = shape == Shape::Disc ? thickness : along + thickness;
    return static_cast<int>(std::ceil(w)) + 2;
}

int RigRegion::height() const {
    return static_cast<int>(std::ceil(thickness)) + 2;
}

float RigRegion::centre() const {
    return start + along / 2;
}

std::vector<PlacedRegion> placeRegions() {
    std::vector<PlacedRegion> placed;
    int x = 2, y = 2, rowHeight = 0;
    for (const RigRegion& r : rigRegions()) {
        if (x + r.width() > kAtlasPageSide - 2) x = 2, y += rowHeight + 2, rowHeight = 0;
        placed.push_back({&r, x, y});
        x += r.width() + 2;
        rowHeight = std::max(rowHeight, r.height());
    }
    return placed;
}

}  // namespace skelgen
