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

// A region's picture: a rounded stroke along its bone (limbs, the body line, the stick in
// the hand) or a disc (the head, the hands). `along` is how much of the bone the picture
// covers, from the attachment's start; `thickness` the stroke's width or the disc's
// diameter. The picture is white with a dark rim, so the skin colour the fighter is drawn
// in tints it and the rim keeps it apart from whatever it crosses.
struct RigRegion {
    enum class Shape { Stroke, Disc };
    const char* name;
    Shape shape;
    float along;
    float thickness;
    float start = 0;  // where along the bone the picture begins

    // The picture's size: a stroke runs past both ends by half its width (round caps),
    // so neighbouring limbs overlap at their joints.
    int width() const;
    int height() const;
    // The attachment's offset along its bone: the middle of what it covers.
    float centre() const;
};

const std::vector<RigBone>& rigBones();
const std::vector<RigSlot>& rigSlots();
const std::vector<RigRegion>& rigRegions();

// The atlas page the regions are cut from, square; the mixing shader takes it as 512 wide.
inline constexpr const char* kAtlasPage = "common_tex.png";
inline constexpr int kAtlasPageSide = 512;

// Where each region sits on the page, in rows from the top left, 2 pixels apart.
struct PlacedRegion {
    const RigRegion* region;
    int x, y;
};
std::vector<PlacedRegion> placeRegions();

// The root-motion bone and the bone the body hangs from. They sit at the same place in
// the setup pose; the body never follows the root-motion bone, whose position only
// tells the fighter how far to move its node.
inline constexpr const char* kRootMotionBone = "roleRoot";
inline constexpr const char* kHipBone = "hips";

}  // namespace skelgen
