// Builds the sample fighter skeleton from the skill configuration: one animation per
// skill, named by the skill's "chName" (its id when it has none), with one event key
// per entry of its "eventArrayInfo", keyed at the skill's own timings, and root motion
// on "roleRoot" covering the skill's body move distance.
#pragma once

#include <json/json.h>

#include <string>
#include <vector>

namespace skelgen {

struct FighterSkeleton {
    std::string skeletonJson;  // our skeleton JSON format, plain
    std::string atlasText;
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

// The command line: inkfist_skelgen SKILL_JSON OUT_DIR. Writes OUT_DIR/totalAnimSL.json
// and OUT_DIR/common_tex.atlas; 0 on success, else a message on `err` and 1.
int runCommandLine(const std::vector<std::string>& args, std::ostream& err);

}  // namespace skelgen
