/*
 * Turns a JSON object of skill records into skeleton JSON, an atlas text and an atlas page, and
 * writes the three to a directory. runCommandLine parses the input and hands it to
 * buildFighterSkeleton, which lays down the bones, slots and skin once and then adds an animation
 * per accepted skill. Within an animation the duration is worked out first, because the event
 * times, the swings and the root motion are all fitted into it. Event names gather in a set shared
 * by all the animations, so the skeleton's event table can be filled only after the last of them.
 */
#include "tools/skelgen/FighterSkeleton.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/base/JsonFields.h"
#include "tools/skelgen/AtlasPage.h"
#include "tools/skelgen/FighterRig.h"

namespace skelgen {

namespace {

using eng::json::array;
using eng::json::at;
using eng::json::number;
using eng::json::text;

// The "castTime" of entry `index` of an attack list, or -1.
float entryTime(const Json::Value& skill, const char* key, unsigned index) {
    const Json::Value& entries = array(skill, key);
    // -1 stands for "no time known" here and throughout eventKeyTimes, both for an index past the
    // end of the list and for an entry without a "castTime".
    return index < entries.size() ? number(entries[index], "castTime", -1) : -1;
}

// A case-sensitive substring search over the string items of the array, so "Leg" also matches
// inside a longer part name. Items that are not strings are skipped.
bool mentions(const Json::Value& event, const char* key, const std::string& word) {
    for (const Json::Value& item : array(event, key)) {
        if (item.isString() && item.asString().find(word) != std::string::npos) return true;
    }
    return false;
}

Json::Value key(float time, float angle) {
    Json::Value k;
    k["time"] = time;
    k["angle"] = angle;
    return k;
}

// A swing out to `angle` at `strike` and back by the end; the way out eases in. A bone
// that does not swing holds its setup pose.
Json::Value swing(float strike, float duration, float angle) {
    // Needs 0 < strike < duration for the three keys to stand in order; buildAnimation clamps the
    // strike to ensure it. An angle of 0 still yields one key, so the bone has a rotate timeline
    // either way.
    Json::Value keys(Json::arrayValue);
    if (angle == 0) {
        keys.append(key(0, 0));
        return keys;
    }
    Json::Value start = key(0, 0);
    Json::Value curve(Json::arrayValue);
    for (float c : {0.5f, 0.0f, 0.75f, 1.0f})
        curve.append(c);
    // The curve belongs to the first key and so shapes only the span up to the strike; the way
    // back carries none.
    start["curve"] = curve;
    keys.append(start);
    keys.append(key(strike, angle));
    keys.append(key(duration, 0));
    return keys;
}

bool hasSubtype(const Json::Value& skill, const char* subtype) {
    for (const Json::Value& item : array(skill, "subTypeArray")) {
        if (item.isString() && item.asString() == subtype) return true;
    }
    return false;
}

// Tests whether a distance is given, not what it is: a "run" with a "bodyMoveDist" of 0 counts as
// having its own and stays at 0 instead of getting the 300 stride. Looks in the same places as
// bodyMoveDistance, and the two must stay in step.
bool hasOwnDistance(const Json::Value& skill) {
    if (at(skill, "bodyMoveDist").isNumeric()) return true;
    for (const char* key : {"atkStartInfoArray", "atkInfoArray"}) {
        for (const Json::Value& entry : array(skill, key)) {
            if (at(entry, "bodyMoveDist").isNumeric()) return true;
        }
    }
    return false;
}

Json::Value translateKey(float time, float x, float y, bool stepped) {
    Json::Value k;
    k["time"] = time;
    k["x"] = x;
    if (y != 0) k["y"] = y;
    if (stepped) k["curve"] = "stepped";
    return k;
}

// The root bone's keys: waiting far out, a hop in to its setup place, the move, and a
// hop out again once it is done. The fighter follows the root bone's steps but drops
// any step longer than 200 as a jump back, so the hops move it by nothing, and every
// animation starts from the same far place: the step into a new animation is a hop
// too, wherever the one before stopped.
Json::Value rootMotionKeys(const RootMotion& motion) {
    // For a whole-pass distance of 300 in a 1 s animation the x keys are 1000 at 0, 0 at 0.06, 0
    // at 0.12, 300 at 0.88 and 1000 at 0.94. The keys before each hop are stepped, so the bone
    // jumps; interpolated, it would slide there in small steps that could count as real movement.
    Json::Value keys(Json::arrayValue);
    keys.append(translateKey(0, kRootRestX, 0, true));
    if (!motion.moves()) return keys;
    keys.append(translateKey(kRootHopIn, 0, 0, true));
    keys.append(translateKey(motion.start, 0, 0, false));
    if (motion.arc != 0) {
        // A jump's arc, as short straight segments.
        const int segments = std::max(2, static_cast<int>((motion.end - motion.start) / 0.04f));
        // Only the inner points are made here, since the keys at the start and the end are written
        // outside the loop. A span of 0.5 s gives 12 segments and so 11 keys; the minimum of 2
        // leaves even the shortest jump a key at its peak.
        for (int i = 1; i < segments; ++i) {
            float p = static_cast<float>(i) / segments;
            // 4p(1 - p) is 0 at both ends and 1 halfway, so `arc` is the height above the straight
            // line to `rise` at mid-move. With rise 150 and arc 60, the halfway point is at 75 +
            // 60 = 135.
            keys.append(translateKey(motion.start + (motion.end - motion.start) * p, motion.distance * p,
                                     motion.rise * p + motion.arc * 4 * p * (1 - p), false));
        }
    }
    keys.append(translateKey(motion.end, motion.distance, motion.rise, true));
    keys.append(translateKey(motion.end + kRootHopOut, kRootRestX, 0, false));
    return keys;
}

Json::Value buildSetup() {
    Json::Value root;
    Json::Value& bones = root["bones"] = Json::Value(Json::arrayValue);
    for (const RigBone& b : rigBones()) {
        Json::Value bone;
        bone["name"] = b.name;
        if (b.parent) bone["parent"] = b.parent;
        if (b.x != 0) bone["x"] = b.x;
        if (b.y != 0) bone["y"] = b.y;
        if (b.rotation != 0) bone["rotation"] = b.rotation;
        if (b.length != 0) bone["length"] = b.length;
        if (!b.crossFade) bone["crossFade"] = false;
        bones.append(bone);
    }
    Json::Value& slots = root["slots"] = Json::Value(Json::arrayValue);
    Json::Value& skin = root["skins"]["default"];
    std::map<std::string, const RigRegion*> regions;
    for (const RigRegion& r : rigRegions())
        regions[r.name] = &r;
    for (const RigSlot& s : rigSlots()) {
        Json::Value slot;
        slot["name"] = s.name;
        slot["bone"] = s.bone;
        // A slot hidden in the setup pose still gets its skin entry below. The attachment bears
        // the slot's name in both places, and the two must match.
        if (s.shownInSetupPose) slot["attachment"] = s.name;
        slots.append(slot);
        // at() throws when a slot names a region that is not in the table, so rigSlots and
        // rigRegions must agree.
        const RigRegion& region = *regions.at(s.region);
        Json::Value& attachment = skin[s.name][s.name];
        // The path is written only when the image's name differs from the slot's, which lets
        // several slots draw the same region.
        if (std::string(s.name) != s.region) attachment["path"] = s.region;
        attachment["x"] = region.centre();
        attachment["width"] = region.width();
        attachment["height"] = region.height();
    }
    // The weapon's reach as a hit outline.
    Json::Value& box = skin["weapon"]["weaponBox"];
    box["type"] = "boundingbox";
    // Four x, y corners: a box reaching 90 along x and 6 to either side of it.
    for (float v : {0.0f, -6.0f, 90.0f, -6.0f, 90.0f, 6.0f, 0.0f, 6.0f})
        box["vertices"].append(v);
    return root;
}

// Regions are listed untrimmed and unrotated, which is why "orig" repeats "size" and the offset is
// zero.
std::string buildAtlas() {
    std::ostringstream out;
    out << kAtlasPage << "\nsize: " << kAtlasPageSide << ", " << kAtlasPageSide
        << "\nformat: RGBA8888\nfilter: Linear, Linear\nrepeat: none\n";
    for (const PlacedRegion& placed : placeRegions()) {
        const RigRegion& r = *placed.region;
        out << r.name << "\n  rotate: false\n  xy: " << placed.x << ", " << placed.y << "\n  size: " << r.width()
            << ", " << r.height() << "\n  orig: " << r.width() << ", " << r.height()
            << "\n  offset: 0, 0\n  index: -1\n";
    }
    return out.str();
}

Json::Value buildAnimation(const std::string& id, const Json::Value& skill,
                           std::set<std::string>& eventNames) {
    Json::Value animation;
    const float duration = animationDuration(skill);
    animation["duration"] = duration;
    const Json::Value& events = array(skill, "eventArrayInfo");
    const std::vector<float> times = eventKeyTimes(skill, duration);

    // The strike: the first attack start, else halfway.
    float strike = duration / 2;
    const Json::Value* attack = nullptr;
    for (unsigned i = 0; i < events.size(); ++i) {
        if (text(events[i], "name") == "atkStart") {
            strike = times[i];
            attack = &events[i];
            break;
        }
    }
    // Keeps the swing's three keys apart and in order. An attack start at 0 in a 2 s animation
    // swings at 0.1, while its event key below stays at 0.
    strike = std::clamp(strike, duration * 0.05f, duration * 0.95f);

    Json::Value& bones = animation["bones"];
    const int type = at(skill, "type").isInt() ? at(skill, "type").asInt() : 0;
    // Judged by the first "atkStart" event alone; without one there is no kick, and the arms stay
    // still as well.
    bool kick = attack && (mentions(*attack, "usedParts", "Leg") || mentions(*attack, "atkSkels", "jiao"));
    // Every animation keys the same bones, so no pose lingers from the one before.
    bones["Rightshangbi1"]["rotate"] = swing(strike, duration, attack && !kick ? 120 : 0);
    bones["xiaobi1"]["rotate"] = swing(strike, duration, attack && !kick ? -90 : 0);
    bones["Leftshangbi"]["rotate"] = swing(strike, duration, attack ? -30 : 0);
    bones["Rightdatui"]["rotate"] = swing(strike, duration, kick ? 80 : 0);
    bones["xiaotui1"]["rotate"] = swing(strike, duration, kick ? 10 : 0);
    bones["Leftdatui"]["rotate"] = swing(strike, duration, type == 2 ? -15 : 0);
    // The body leans in every animation, by -5 where the type has no lean of its own, so even a
    // skill without an attack shows some movement.
    bones["body1"]["rotate"] = swing(strike, duration, type == 3 ? 20 : (type == 2 || type == 6 ? 8 : -5));
    bones["head2"]["rotate"] = swing(strike, duration, type == 3 ? 15 : 0);

    bones[kRootMotionBone]["translate"] = rootMotionKeys(rootMotion(id, skill, duration));

    Json::Value& keys = animation["events"] = Json::Value(Json::arrayValue);
    for (unsigned i = 0; i < events.size(); ++i) {
        std::string name = text(events[i], "name");
        if (name.empty()) name = "event";
        eventNames.insert(name);
        Json::Value k;
        k["time"] = times[i];
        k["name"] = name;
        // The entry's index in "eventArrayInfo", which tells apart events that share a name. It
        // matches the key's own place, because every entry gets a key.
        k["int"] = static_cast<int>(i);
        keys.append(k);
    }
    return animation;
}

}  // namespace

float animationDuration(const Json::Value& skill) {
    float duration = number(skill, "castTime", 0);
    // The result must be above zero: the strike's clamp and the key order in swing rest on it.
    if (duration <= 0) duration = 1;
    // Only an event's own "time" stretches the animation. A later "castTime" borrowed from an
    // attack list does not, and eventKeyTimes cuts it back to the duration.
    for (const Json::Value& event : array(skill, "eventArrayInfo"))
        duration = std::max(duration, number(event, "time", 0));
    return duration;
}

float bodyMoveDistance(const Json::Value& skill) {
    bool found = false;
    float distance = 0;
    for (const char* key : {"atkStartInfoArray", "atkInfoArray"}) {
        for (const Json::Value& entry : array(skill, key)) {
            const Json::Value& value = at(entry, "bodyMoveDist");
            if (!value.isNumeric()) continue;
            // `found` lets the first value replace the initial 0, so backward moves survive:
            // entries of -50 and -20 give -20, not 0. The comparison is signed, so the largest
            // value wins, not the longest way.
            distance = found ? std::max(distance, value.asFloat()) : value.asFloat();
            found = true;
        }
    }
    return found ? distance : number(skill, "bodyMoveDist", 0);
}

RootMotion rootMotion(const std::string& id, const Json::Value& skill, float duration) {
    RootMotion motion;
    motion.distance = bodyMoveDistance(skill);
    // Moves without a distance of their own get a stride for their kind, so runs, walks,
    // flips and stair climbs travel.
    struct Stride {
        const char* subtype;
        float distance, arc;
    };
    static const Stride strides[] = {
        {"run", 300, 0},          {"walk", 90, 0},    {"moveBack", -70, 0},    {"waitMove", 40, 0},
        {"waitMoveBack", -40, 0}, {"runStop", 30, 0}, {"backFlip", -160, 110}, {"backFlipTwice", -320, 110},
        {"bounceJump", 120, 150}, {"jump", 0, 120},   {"bounceAttack", 0, 80},
    };
    // A move that takes its distance from here covers it over the whole pass; one with
    // attack entries of its own moves by its last entry.
    const bool ownDistance = hasOwnDistance(skill);
    bool wholePass = false;
    // The first match in table order wins, so a skill marked both "run" and "jump" runs. The arc
    // applies even to a skill with its own distance; only the distance and the timing are left to
    // the skill.
    for (const Stride& stride : strides) {
        if (!hasSubtype(skill, stride.subtype)) continue;
        if (!ownDistance) motion.distance = stride.distance;
        motion.arc = stride.arc;
        wholePass = !ownDistance;
        break;
    }
    // The stair moves, by their fixed ids: climbs rise a step per pass, jumps a whole
    // stair; the root drops back at the end of each, which the fighter ignores while it
    // is on a stair.
    struct Stair {
        const char* id;
        float distance, rise, arc;
    };
    static const Stair stairs[] = {{"skill_0147", 60, kStairRise, 0},
                                   {"skill_0148", 60, -kStairRise, 0},
                                   {"skill_0149", 100, kStairRise, 60},
                                   {"skill_0150", 100, -kStairRise, 40}};
    // Runs after the strides so that a stair id overrides the arc, and any stride distance, a
    // subtype has set.
    for (const Stair& stair : stairs) {
        if (id != stair.id) continue;
        if (!ownDistance) motion.distance = stair.distance;
        motion.rise = stair.rise;
        motion.arc = stair.arc;
        wholePass = !ownDistance;
    }
    // At the limit of 700 the hop out to 1000 still spans 300, well over the 200 that would count
    // as a step.
    motion.distance = std::clamp(motion.distance, -kMaxRootDistance, kMaxRootDistance);

    float end = duration - kRootMoveTail;
    if (!wholePass) {
        // The last entry of "atkInfoArray" is asked first, then that of "atkStartInfoArray". If
        // neither has a positive time, the end stays at the duration less the tail.
        for (const char* entries : {"atkInfoArray", "atkStartInfoArray"}) {
            const Json::Value& list_ = array(skill, entries);
            if (list_.empty()) continue;
            float t = number(list_[list_.size() - 1], "castTime", -1);
            if (t > 0) {
                end = t;
                break;
            }
        }
    }
    motion.start = kRootMoveStart;
    // Leaves room for the hop out: in a 1 s animation an attack entry at 0.97 ends the move at
    // 0.94. The inner max matters for very short animations, since std::clamp needs its upper
    // bound not below its lower one.
    motion.end = std::clamp(end, motion.start + kRootMinMove,
                            std::max(motion.start + kRootMinMove, duration - kRootHopOut));
    return motion;
}

// Works in three passes: known times are collected with -1 for the rest, the gaps are filled, and
// the result is clamped and put in order.
std::vector<float> eventKeyTimes(const Json::Value& skill, float duration) {
    const Json::Value& events = array(skill, "eventArrayInfo");
    const unsigned count = events.size();
    std::vector<float> times(count, -1);
    unsigned attackStarts = 0, attackEnds = 0;
    for (unsigned i = 0; i < count; ++i) {
        const Json::Value& event = events[i];
        std::string name = text(event, "name");
        float t = number(event, "time", -1);
        if (name == "atkStart") {
            float fromList = entryTime(skill, "atkStartInfoArray", attackStarts);
            // The nth "atkStart" takes the nth list entry. The counter advances even when the
            // event has its own time, so that later events keep their partners. The skill-wide
            // "atkStartTime" can serve only the first.
            if (t < 0)
                t = fromList >= 0 ? fromList : (attackStarts == 0 ? number(skill, "atkStartTime", -1) : -1);
            ++attackStarts;
        } else if (name == "atkEnd") {
            if (t < 0) t = entryTime(skill, "atkInfoArray", attackEnds);
            ++attackEnds;
        } else if (name == "defStart" && t < 0) {
            t = number(skill, "defStartTime", -1);
        }
        times[i] = t;
    }
    // Untimed events share the span between their timed neighbours evenly.
    for (unsigned i = 0; i < count;) {
        if (times[i] >= 0) {
            ++i;
            continue;
        }
        unsigned end = i;
        while (end < count && times[end] < 0)
            ++end;
        // Gaps are filled from left to right, so the time before a gap is known by now. A gap at
        // the front starts from 0, one at the back runs towards the duration. Times of 0.2, -1,
        // -1, 0.8 become 0.2, 0.4, 0.6, 0.8.
        float from = i == 0 ? 0 : times[i - 1];
        float to = end == count ? duration : times[end];
        for (unsigned j = i; j < end; ++j)
            times[j] = from + (to - from) * (j - i + 1) / (end - i + 1);
        i = end;
    }
    // The fighter handles events by their place in the list, so keys never run ahead of
    // an earlier entry.
    for (unsigned i = 0; i < count; ++i) {
        times[i] = std::clamp(times[i], 0.0f, duration);
        // Times of 0.5, 0.3, 0.7 become 0.5, 0.5, 0.7: the late entry is pulled up to its
        // predecessor, and the list order is kept.
        if (i > 0) times[i] = std::max(times[i], times[i - 1]);
    }
    return times;
}

FighterSkeleton buildFighterSkeleton(const Json::Value& skills) {
    FighterSkeleton result;
    Json::Value root = buildSetup();
    Json::Value& animations = root["animations"] = Json::Value(Json::objectValue);
    std::set<std::string> eventNames;
    std::map<std::string, std::string> owners;  // animation name -> skill id
    // jsoncpp returns the member names sorted as strings, not in file order, and this decides
    // which skill keeps a name that two of them claim.
    for (const std::string& id : skills.getMemberNames()) {
        const Json::Value& skill = skills[id];
        if (!skill.isObject()) {
            result.warnings.push_back("skill \"" + id + "\" is not an object; skipped");
            continue;
        }
        std::string name = text(skill, "chName");
        if (name.empty()) name = id;
        // emplace leaves an existing owner in place, so `it` then points to the earlier skill that
        // the warning names. A skill without a "chName" uses its id and can clash in the same way.
        if (auto [it, fresh] = owners.emplace(name, id); !fresh) {
            result.warnings.push_back("skill \"" + id + "\" has the animation name of \"" + it->second +
                                      "\"; only the first is generated");
            continue;
        }
        // This only reports; the cut itself is made in rootMotion with the same limit.
        if (std::fabs(bodyMoveDistance(skill)) > kMaxRootDistance) {
            result.warnings.push_back("skill \"" + id +
                                      "\" moves farther than the root bone can carry; cut to " +
                                      std::to_string(static_cast<int>(kMaxRootDistance)));
        }
        animations[name] = buildAnimation(id, skill, eventNames);
    }
    Json::Value& events = root["events"] = Json::Value(Json::objectValue);
    for (const std::string& name : eventNames)
        events[name]["string"] = name;

    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    // Six digits hide the noise of widening float to double, so 0.06f is written as 0.06.
    writer["precision"] = 6;
    result.skeletonJson = Json::writeString(writer, root);
    result.atlasText = buildAtlas();
    result.atlasPagePng = paintAtlasPage();
    return result;
}

int runCommandLine(const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() != 2) {
        err << "usage: inkfist_skelgen SKILL_JSON OUT_DIR\n";
        return 1;
    }
    std::ifstream input(args[0], std::ios::binary);
    if (!input) {
        err << "inkfist_skelgen: cannot read " << args[0] << "\n";
        return 1;
    }
    Json::CharReaderBuilder reader;
    Json::Value skills;
    std::string errors;
    bool parsed = false;
    // parseFromStream reports ordinary syntax errors by returning false, but jsoncpp throws on
    // some input, such as nesting beyond its stack limit. Both end in the same message.
    try {
        parsed = Json::parseFromStream(reader, input, &skills, &errors);
    } catch (const std::exception& e) {
        errors = e.what();
    }
    if (!parsed || !skills.isObject()) {
        err << "inkfist_skelgen: " << args[0] << " is not a JSON object of skills " << errors << "\n";
        return 1;
    }
    FighterSkeleton skeleton = buildFighterSkeleton(skills);
    for (const std::string& warning : skeleton.warnings)
        err << "inkfist_skelgen: " << warning << "\n";

    std::error_code ec;
    // A failure here is not reported by itself; it shows when the first file cannot be opened.
    std::filesystem::create_directories(args[1], ec);
    const std::filesystem::path dir(args[1]);
    // Checked before any file is opened, so a failed drawing leaves earlier output files as they
    // were.
    if (skeleton.atlasPagePng.empty()) {
        err << "inkfist_skelgen: cannot draw the atlas page\n";
        return 1;
    }
    std::string page(skeleton.atlasPagePng.begin(), skeleton.atlasPagePng.end());
    for (auto [name, contents] : {std::pair{"totalAnimSL.json", &skeleton.skeletonJson},
                                  std::pair{"common_tex.atlas", &skeleton.atlasText},
                                  std::pair{kAtlasPage, &page}}) {
        std::filesystem::path path = dir / name;
        std::filesystem::path temp = path;
        // Each file is written beside its target and then renamed over it, so a write that fails
        // midway leaves the old file whole. The files are replaced one at a time, with the page
        // last.
        temp += ".tmp";
        {
            // The enclosing block closes the stream before the rename, since Windows may refuse to
            // rename an open file.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << *contents;
            // The flush brings out errors still held in the buffer, such as a full disk, before
            // the target is replaced. A failed open also ends up here.
            if (!out.flush()) {
                err << "inkfist_skelgen: cannot write " << temp << "\n";
                return 1;
            }
        }
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            err << "inkfist_skelgen: cannot write " << path << ": " << ec.message() << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace skelgen
