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
};

struct RigSlot {
    const char* name;
    const char* bone;
    const char* region;  // the region attachment of the same name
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

}  // namespace skelgen
