// Our skeleton JSON format; SkeletonFormat.md describes every key.
#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "engine/base/JsonFields.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

namespace {

using json::array;
using json::at;
using json::dictionary;
using json::flag;
using json::integer;
using json::number;
using json::text;

// "RRGGBBAA"; anything else is white.
Color4F color(const Json::Value& object, const char* key) {
    // Checks every character first, because strtol alone would also take signs and spaces or stop
    // early. "FF800000" gives 1, 128/255 (about 0.502), 0 and 0, so the last pair makes it fully
    // transparent.
    std::string hex = text(object, key);
    if (hex.size() != 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return {};
    auto channel = [&](int i) {
        return static_cast<float>(std::strtol(hex.substr(i * 2, 2).c_str(), nullptr, 16)) / 255;
    };
    return {channel(0), channel(1), channel(2), channel(3)};
}

// Reads a key's optional "curve". Anything other than "stepped" or an array of exactly four
// numbers leaves the default Curve and is not an error.
Curve curve(const Json::Value& key) {
    Curve result;
    const Json::Value& value = at(key, "curve");
    if (value.isString() && value.asString() == "stepped") {
        result.type = Curve::Type::Stepped;
    } else if (value.isArray() && value.size() == 4 && value[0].isNumeric() && value[1].isNumeric() &&
               value[2].isNumeric() && value[3].isNumeric()) {
        result.type = Curve::Type::Bezier;
        // The two x values are held to 0..1 so that time along the curve cannot run backwards. The
        // y values stay free, so a curve may overshoot: [1.2, 1.2, 0.5, 1] keeps 1.2 as its first
        // y but gets 1 as its first x.
        result.cx1 = std::clamp(value[0].asFloat(), 0.0f, 1.0f);
        result.cy1 = value[1].asFloat();
        result.cx2 = std::clamp(value[2].asFloat(), 0.0f, 1.0f);
        result.cy2 = value[3].asFloat();
    }
    return result;
}

// Lets the file list keys in any order. The sort is stable, so keys with equal times keep the
// order in which they were listed.
template <class Key>
void sortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

// Reads bones, slots, skins, events and animations in that order, because each section resolves
// names against the ones before it. The first bad reference ends the parse, and the partly built
// data is dropped with the atlas it took over, so a caller gets a complete skeleton or nullptr.
std::shared_ptr<SkeletonData> SkeletonJson::parse(const std::string& source, std::unique_ptr<Atlas> atlas,
                                                  float scale, std::string& error) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    Json::Value root;
    std::string parseErrors;
    bool parsed = false;
    // JsonCpp throws on some input, such as nesting beyond its stack limit. Catching that here
    // turns it into the same error result as an ordinary syntax error.
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        parsed = reader->parse(source.data(), source.data() + source.size(), &root, &parseErrors);
    } catch (const std::exception& e) {
        parseErrors = e.what();
    }
    if (!parsed || !root.isObject()) {
        error = parsed ? "the skeleton is not a JSON object" : "not JSON: " + parseErrors;
        return nullptr;
    }
    if (!atlas) {
        error = "no atlas";
        return nullptr;
    }

    auto data = std::make_shared<SkeletonData>();
    data->atlas_ = std::move(atlas);
    // Returns a null that converts to the function's result type, so each check can set the
    // message and leave in one statement.
    auto fail = [&](const std::string& what) {
        error = what;
        return nullptr;
    };

    // Bones: a parent is listed before its children.
    for (const Json::Value& entry : array(root, "bones")) {
        BoneData bone;
        bone.name = text(entry, "name");
        if (bone.name.empty()) return fail("a bone without a name");
        if (data->boneIndex_.count(bone.name)) return fail("bone \"" + bone.name + "\" listed twice");
        std::string parent = text(entry, "parent");
        if (!parent.empty()) {
            // Only bones already read are in the index, so a parent's index is always smaller than
            // its child's. This rules out cycles and a bone that names itself, and lets one
            // forward pass over the list meet parents first.
            auto found = data->boneIndex_.find(parent);
            if (found == data->boneIndex_.end()) {
                return fail("bone \"" + bone.name + "\" names parent \"" + parent + "\" before it is listed");
            }
            bone.parent = found->second;
        }
        bone.index = static_cast<int>(data->bones_.size());
        // The load scale applies to lengths and positions, not to angles or scale factors. At
        // scale 0.5 an x of 120 becomes 60, while a scaleX of 2 stays 2.
        bone.length = number(entry, "length", 0) * scale;
        bone.x = number(entry, "x", 0) * scale;
        bone.y = number(entry, "y", 0) * scale;
        bone.rotation = number(entry, "rotation", 0);
        bone.scaleX = number(entry, "scaleX", 1);
        bone.scaleY = number(entry, "scaleY", 1);
        bone.inheritRotation = flag(entry, "inheritRotation", true);
        bone.inheritScale = flag(entry, "inheritScale", true);
        bone.crossFade = flag(entry, "crossFade", true);
        // The name is copied into the index before the bone is moved into the list. The stored
        // index must equal the bone's position there.
        data->boneIndex_[bone.name] = bone.index;
        data->bones_.push_back(std::move(bone));
    }
    if (data->bones_.empty()) return fail("the skeleton has no bones");

    for (const Json::Value& entry : array(root, "slots")) {
        SlotData slot;
        slot.name = text(entry, "name");
        if (slot.name.empty()) return fail("a slot without a name");
        if (data->slotIndex_.count(slot.name)) return fail("slot \"" + slot.name + "\" listed twice");
        // A missing "bone" reads as an empty name, which no bone can have, so it fails like an
        // unknown one.
        int bone = data->findBoneIndex(text(entry, "bone"));
        if (bone < 0) return fail("slot \"" + slot.name + "\" names an unknown bone");
        slot.index = static_cast<int>(data->slots_.size());
        slot.bone = bone;
        slot.attachmentName = text(entry, "attachment");
        slot.color = color(entry, "color");
        data->slotIndex_[slot.name] = slot.index;
        data->slots_.push_back(std::move(slot));
    }

    const Json::Value& skins = dictionary(root, "skins");
    // JsonCpp returns member names sorted, so skins, events and animations are stored in name
    // order rather than file order.
    for (const std::string& skinName : skins.getMemberNames()) {
        Skin skin;
        skin.name = skinName;
        const Json::Value& slots = skins[skinName];
        if (!slots.isObject()) continue;
        for (const std::string& slotName : slots.getMemberNames()) {
            int slot = data->findSlotIndex(slotName);
            // An unknown slot fails the parse even when its value is not an object, since that is
            // tested only afterwards.
            if (slot < 0) return fail("skin \"" + skinName + "\" names unknown slot \"" + slotName + "\"");
            const Json::Value& attachments = slots[slotName];
            if (!attachments.isObject()) continue;
            for (const std::string& attachmentName : attachments.getMemberNames()) {
                const Json::Value& entry = attachments[attachmentName];
                if (!entry.isObject()) continue;
                Attachment attachment;
                // The JSON key stays the lookup name, while "name" only changes the attachment's
                // own name and the default region path. A key "sword" with the name "sword_big"
                // and no path is found as "sword" but uses the region "sword_big".
                attachment.name = text(entry, "name", attachmentName);
                std::string type = text(entry, "type", "region");
                if (type == "region") {
                    attachment.type = Attachment::Type::Region;
                    attachment.path = text(entry, "path", attachment.name);
                    // Points to a region of the atlas that the data itself owns, so the two share
                    // a lifetime.
                    attachment.region = data->atlas_->findRegion(attachment.path);
                    if (!attachment.region)
                        return fail("the atlas has no region \"" + attachment.path + "\"");
                } else if (type == "boundingbox") {
                    attachment.type = Attachment::Type::BoundingBox;
                    for (const Json::Value& v : array(entry, "vertices")) {
                        // A value that is not a number becomes 0 instead of being skipped, which
                        // would shift every later x, y pair.
                        attachment.vertices.push_back(v.isNumeric() ? v.asFloat() * scale : 0.0f);
                    }
                    // Drops a trailing x without its y: five values leave two points.
                    if (attachment.vertices.size() % 2 != 0) attachment.vertices.pop_back();
                } else {
                    return fail("attachment \"" + attachmentName + "\" has unknown type \"" + type + "\"");
                }
                attachment.x = number(entry, "x", 0) * scale;
                attachment.y = number(entry, "y", 0) * scale;
                attachment.rotation = number(entry, "rotation", 0);
                attachment.scaleX = number(entry, "scaleX", 1);
                attachment.scaleY = number(entry, "scaleY", 1);
                attachment.width = number(entry, "width", 0) * scale;
                attachment.height = number(entry, "height", 0) * scale;
                skin.attachments[{slot, attachmentName}] = std::move(attachment);
            }
        }
        // Taken before the push, so the size is the position this skin is about to get.
        if (skinName == "default") data->defaultSkin_ = static_cast<int>(data->skins_.size());
        data->skins_.push_back(std::move(skin));
    }

    const Json::Value& events = dictionary(root, "events");
    for (const std::string& name : events.getMemberNames()) {
        const Json::Value& entry = events[name];
        EventData event;
        event.name = name;
        event.intValue = integer(entry, "int", 0);
        event.floatValue = number(entry, "float", 0);
        event.stringValue = text(entry, "string");
        data->events_.push_back(std::move(event));
    }

    const Json::Value& animations = dictionary(root, "animations");
    for (const std::string& name : animations.getMemberNames()) {
        const Json::Value& entry = animations[name];
        AnimationClip animation;
        animation.name_ = name;
        // Grows to the latest key time seen in any timeline or event of this clip.
        float duration = 0;

        const Json::Value& bones = dictionary(entry, "bones");
        for (const std::string& boneName : bones.getMemberNames()) {
            int bone = data->findBoneIndex(boneName);
            if (bone < 0) return fail("animation \"" + name + "\" names unknown bone \"" + boneName + "\"");
            const Json::Value& timelines = bones[boneName];
            struct Kind {
                const char* key;
                BoneTimeline::Kind kind;
                float fallback;
                float factor;
            };
            // Each row gives the value for an absent axis and the factor for a present one. At
            // load scale 0.5 a translate x of 40 becomes 20, and a scale key with only x 2 becomes
            // (2, 1). Rotate keys use neither column, as they read a single "angle" into x.
            const Kind kinds[] = {{"rotate", BoneTimeline::Kind::Rotate, 0, 1},
                                  {"translate", BoneTimeline::Kind::Translate, 0, scale},
                                  {"scale", BoneTimeline::Kind::Scale, 1, 1}};
            for (const Kind& kind : kinds) {
                const Json::Value& keys = array(timelines, kind.key);
                if (keys.empty()) continue;
                BoneTimeline timeline;
                timeline.kind = kind.kind;
                timeline.bone = bone;
                for (const Json::Value& k : keys) {
                    if (!k.isObject()) continue;
                    TimelineKey key;
                    // A negative time is moved to the start of the clip, so -0.5 becomes 0.
                    key.time = std::max(0.0f, number(k, "time", 0));
                    if (kind.kind == BoneTimeline::Kind::Rotate) {
                        key.x = number(k, "angle", 0);
                    } else {
                        key.x = number(k, "x", kind.fallback) * kind.factor;
                        key.y = number(k, "y", kind.fallback) * kind.factor;
                    }
                    key.curve = curve(k);
                    duration = std::max(duration, key.time);
                    timeline.keys.push_back(key);
                }
                // Entries that are not objects were skipped, so the list can still be empty here.
                // Every stored timeline has at least one key.
                if (timeline.keys.empty()) continue;
                sortByTime(timeline.keys);
                animation.boneTimelines_.push_back(std::move(timeline));
            }
        }

        const Json::Value& slots = dictionary(entry, "slots");
        for (const std::string& slotName : slots.getMemberNames()) {
            int slot = data->findSlotIndex(slotName);
            if (slot < 0) return fail("animation \"" + name + "\" names unknown slot \"" + slotName + "\"");
            AttachmentTimeline timeline;
            timeline.slot = slot;
            for (const Json::Value& k : array(slots[slotName], "attachment")) {
                if (!k.isObject()) continue;
                AttachmentKey key;
                key.time = std::max(0.0f, number(k, "time", 0));
                // A key without a name is kept with an empty one, not refused.
                key.name = text(k, "name");
                duration = std::max(duration, key.time);
                timeline.keys.push_back(std::move(key));
            }
            if (timeline.keys.empty()) continue;
            sortByTime(timeline.keys);
            animation.attachmentTimelines_.push_back(std::move(timeline));
        }

        for (const Json::Value& k : array(entry, "events")) {
            if (!k.isObject()) continue;
            std::string eventName = text(k, "name");
            const EventData* eventData = data->findEvent(eventName);
            if (!eventData)
                return fail("animation \"" + name + "\" keys unknown event \"" + eventName + "\"");
            AnimationEvent event;
            // Points into the data's own event list, which is complete by now. Adding events after
            // this point could reallocate the list and leave these pointers dangling.
            event.data = eventData;
            event.time = std::max(0.0f, number(k, "time", 0));
            // Fields the key omits come from the event's definition: with "int" 5 there and none
            // here, the key carries 5.
            event.intValue = integer(k, "int", eventData->intValue);
            event.floatValue = number(k, "float", eventData->floatValue);
            event.stringValue = text(k, "string", eventData->stringValue);
            duration = std::max(duration, event.time);
            animation.events_.push_back(std::move(event));
        }
        sortByTime(animation.events_);

        // An explicit "duration" can lengthen the clip but never cut off keys. With the last key
        // at 1.2, a duration of 2 gives 2 and a duration of 1 gives 1.2.
        animation.duration_ = std::max(duration, number(entry, "duration", 0));
        // Recorded before the push, so the number matches the clip's position, which findAnimation
        // uses to index the list.
        data->animationIndex_[name] = static_cast<int>(data->animations_.size());
        data->animations_.push_back(std::move(animation));
    }
    return data;
}

}  // namespace eng
