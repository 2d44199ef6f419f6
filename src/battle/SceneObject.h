// The fixed set of named prop kinds that stage layouts and item records use, their
// classes and pictures, and the fragment burst that replaces a breakable prop.
#pragma once

#include <json/json.h>

#include <string>

#include "engine/base/Geometry.h"

namespace eng {
class ActionInterval;
class Node;
}  // namespace eng

// -1 none; 0 to 108 index the kind names; kinds 0 to 41 break into fragments.
using SceneObjectType = int;

class SceneObject {
  public:
    static constexpr int kindCount = 109;

    static SceneObjectType typeForItemName(const std::string& name);
    // The kind's name; empty for -1 or a value out of range.
    static std::string nameOfType(SceneObjectType kind);
    // "items/<name>.png"; a breakable kind first loads its fragment pictures.
    static std::string textureName(SceneObjectType kind);
    // The kind's fragment entries of the game-object configuration (an empty list when
    // the configuration lacks the kind).
    static Json::Value getItemData(SceneObjectType kind);

    static bool canExploded(SceneObjectType kind);
    static bool canInteration(SceneObjectType kind);
    static bool isJarOrBowl(SceneObjectType kind);
    static bool isWoodTableChair(SceneObjectType kind);
    static bool isWoodBoxBarrel(SceneObjectType kind);
    static bool isWoodBole(SceneObjectType kind);
    static bool isParentContentsType(SceneObjectType kind);
    static bool isChildContentsType(SceneObjectType kind);

    // Replaces the node by its fragment burst: the node fades out and leaves its parent;
    // the burst (none for a kind that does not break) is for the caller to add.
    static eng::Node* createObject(eng::Node* node, SceneObjectType kind);
    static eng::Node* createFragments(SceneObjectType kind, eng::Vec2 center, float rotation,
                                      float groundLine);
    // One fragment's flight toward the ground g below it (in the burst's space).
    static eng::ActionInterval* explodeAction(float groundHeight, SceneObjectType kind);

    // Rest angles of fragments.
    static Json::Value getFinalRotations(SceneObjectType kind, int index);
    static void endingAnimation(eng::Node* fragment);
    static float getEndAngleDelta(float rotation, SceneObjectType kind);
    static void fixedEndRotation(eng::Node* node, SceneObjectType kind);
};
