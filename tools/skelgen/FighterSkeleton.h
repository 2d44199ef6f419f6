// Builds the sample fighter skeleton from the skill configuration: one animation per
// skill, named by the skill's "chName" (its id when it has none), with one event key
// per entry of its "eventArrayInfo", keyed at the skill's own timings, and root motion
// on "roleRoot" covering the skill's body move distance (or a stride for moves that have
// none).
#pragma once

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

namespace skelgen {

struct FighterSkeleton {
    std::string skeletonJson;  // our skeleton JSON format, plain
    std::string atlasText;
    std::vector<std::uint8_t> atlasPagePng;  // the page the atlas names, "common_tex.png"
    std::vector<std::string> warnings;  // skipped records and names
};

// `skills` is the skill configuration: an object keyed by skill id.
FighterSkeleton buildFighterSkeleton(const Json::Value& skills);

// Event key times for one skill record, in list order: the event's own "time" when it
// has one, else the skill's attack and defence timings, else spread between its
// neighbours; never decreasing and within 0..duration.
std::vector<float> eventKeyTimes(const Json::Value& skill, float duration);
// "castTime" when positive, else 1 s; stretched to the latest timed event.
float animationDuration(const Json::Value& skill);
// The largest "bodyMoveDist" of the attack entries, else the skill's own.
float bodyMoveDistance(const Json::Value& skill);

// Where the root-motion bone waits between moves, in x from its setup place: far enough
// that every hop to or from it is longer than the 200 the fighter takes as a real step.
inline constexpr float kRootRestX = 1000;
// A move is kept within this distance so its hops stay longer than 200.
inline constexpr float kMaxRootDistance = 700;
// The hop in to the setup place comes this far into the animation, and the move starts
// after as long again; the hop out follows the move's end by the same time. Each gap is
// longer than one frame's advance (1/60 s at the fighter's 1.5 times speed, or faster),
// so no frame sees two hops at once.
inline constexpr float kRootHopIn = 0.06f;
inline constexpr float kRootMoveStart = 0.12f;
inline constexpr float kRootHopOut = 0.06f;
inline constexpr float kRootMoveTail = 0.12f;  // moves that are not attacks stop this early
inline constexpr float kRootMinMove = 0.02f;
// A stair climb's rise per pass and a stair jump's rise: its drop back in one frame is
// faster than the 5000 per second the fighter ignores on a stair.
inline constexpr float kStairRise = 150;

// The root motion of one animation: the distance covered between `start` and `end`
// (seconds into it), a rise that holds until the hop out (stairs), and the height of a
// jump's arc.
struct RootMotion {
    float distance = 0;
    float rise = 0;
    float arc = 0;
    float start = 0, end = 0;

    bool moves() const { return distance != 0 || rise != 0 || arc != 0; }
};
RootMotion rootMotion(const std::string& id, const Json::Value& skill, float duration);

// The command line: inkfist_skelgen SKILL_JSON OUT_DIR. Writes OUT_DIR/totalAnimSL.json,
// OUT_DIR/common_tex.atlas and its page OUT_DIR/common_tex.png; 0 on success, else a message on `err` and 1.
int runCommandLine(const std::vector<std::string>& args, std::ostream& err);

}  // namespace skelgen
