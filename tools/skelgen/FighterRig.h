// The stick-figure rig of the sample fighter: every bone the game looks up by name,
// the slots that draw it and the atlas regions they use.
#pragma once

#include <string>
#include <vector>

namespace skelgen {

struct RigBone {
    const char* name;
    const char* parent;  // nullptr for the root
    float x, y, rotation, length;
    bool crossFade = true;
};

// Each slot has one region attachment named after the slot (the game shows and hides
// attachments by their slot's name), cut from the region given.
struct RigSlot {
    const char* name;
    const char* bone;
    const char* region;
    bool shownInSetupPose;
};

struct RigRegion {
    const char* name;
    int width, height;
};

const std::vector<RigBone>& rigBones();
const std::vector<RigSlot>& rigSlots();
const std::vector<RigRegion>& rigRegions();

// The atlas page the regions are cut from.
inline constexpr const char* kAtlasPage = "common_tex.png";

// The root-motion bone and the bone the body hangs from. They sit at the same place in
// the setup pose; the body never follows the root-motion bone, whose position only
// tells the fighter how far to move its node.
inline constexpr const char* kRootMotionBone = "roleRoot";
inline constexpr const char* kHipBone = "hips";

}  // namespace skelgen
