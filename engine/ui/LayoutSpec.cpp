/*
 * Reads a JSON layout object into an ElementSpec, calling itself for each child object. The
 * helpers look up a key, test its type and range, and hand back either a converted value or an
 * empty result; parseElement only assigns those results to fields. A faulty value is thus dropped
 * silently while the rest of the element is still read. Particle elements get an additional step
 * that renames layout keys to particle-file keys. Nothing is logged here, and a call depends only
 * on its argument.
 */
#include "engine/ui/LayoutSpec.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng::ui {

namespace {

// Every read checks the JSON type first, so nothing here can make JsonCpp throw.
const Json::Value* member(const Json::Value& object, const char* key) {
    // The guard lets callers pass any JSON value: find must not be called on a list, string or
    // number. What comes back is a pointer into the document, not a copy.
    if (!object.isObject()) return nullptr;
    return object.find(key, key + std::char_traits<char>::length(key));
}

// Accepts real JSON numbers only. Text such as "3" is not converted, a bool does not count as 0 or
// 1, and a non-finite value is reported as absent.
std::optional<float> number(const Json::Value& o, const char* key) {
    const Json::Value* v = member(o, key);
    if (!v || !v->isNumeric() || v->isBool()) return std::nullopt;
    double d = v->asDouble();
    if (!std::isfinite(d)) return std::nullopt;
    return static_cast<float>(d);
}

// Truncates rather than rounds: 9.9 becomes 9 and -0.5 becomes 0.
std::optional<int> integer(const Json::Value& o, const char* key) {
    auto n = number(o, key);
    // Both limits are exact floats. -2147483648 is the lowest int, and 2147483520 is the last
    // float under 2^31, so every value that passes can be cast without leaving the int range.
    if (!n || *n < -2147483648.0f || *n > 2147483520.0f) return std::nullopt;
    return static_cast<int>(*n);
}

// Three outcomes matter to callers: true, false and not given. A number or the string "true"
// counts as not given.
std::optional<bool> boolean(const Json::Value& o, const char* key) {
    const Json::Value* v = member(o, key);
    if (!v || !v->isBool()) return std::nullopt;
    return v->asBool();
}

// Never fails; a value of the wrong type looks the same as a missing one, namely an empty string.
std::string text(const Json::Value& o, const char* key) {
    const Json::Value* v = member(o, key);
    return v && v->isString() ? v->asString() : std::string();
}

// A list of exactly `count` numbers.
std::optional<std::vector<float>> numbers(const Json::Value& o, const char* key, Json::ArrayIndex count) {
    const Json::Value* v = member(o, key);
    // The exact length is required, so a list that is too long is refused just like one that is
    // too short.
    if (!v || !v->isArray() || v->size() != count) return std::nullopt;
    std::vector<float> out;
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& item = (*v)[i];
        // Gives up on the first unusable item, so callers that index the result can rely on all
        // `count` entries being there.
        if (!item.isNumeric() || item.isBool() || !std::isfinite(item.asDouble())) return std::nullopt;
        out.push_back(static_cast<float>(item.asDouble()));
    }
    return out;
}

// Coordinates are passed on unbounded, negative ones included.
std::optional<Vec2> point(const Json::Value& o, const char* key) {
    auto n = numbers(o, key, 2);
    if (!n) return std::nullopt;
    return Vec2((*n)[0], (*n)[1]);
}

// A width or height below zero is set to zero: [40, -1] becomes 40 by 0.
std::optional<Size> size(const Json::Value& o, const char* key) {
    auto n = numbers(o, key, 2);
    if (!n) return std::nullopt;
    return Size(std::max(0.0f, (*n)[0]), std::max(0.0f, (*n)[1]));
}

// Takes the numbers in the order of Rect's constructor arguments and applies no limits to them.
std::optional<Rect> rect(const Json::Value& o, const char* key) {
    auto n = numbers(o, key, 4);
    if (!n) return std::nullopt;
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

// The clamp has to come first, since casting a float outside 0 to 255 to this type is undefined.
// 256 gives 255, -1 gives 0, and 99.9 is cut to 99.
std::uint8_t byte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f)); }

// Each channel is limited separately, so [300, -5, 64] is accepted and becomes (255, 0, 64).
std::optional<Color3B> color(const Json::Value& o, const char* key) {
    auto n = numbers(o, key, 3);
    if (!n) return std::nullopt;
    return Color3B(byte((*n)[0]), byte((*n)[1]), byte((*n)[2]));
}

// Expects 0 to 255; a fraction meant as a share of one, such as 0.8, would end as 0.
std::optional<std::uint8_t> opacity(const Json::Value& o, const char* key) {
    auto n = number(o, key);
    if (!n) return std::nullopt;
    return byte(*n);
}

// Compares whole names, including case, against a short table. A name without a row gives Unknown,
// so the table has to grow along with the enum.
ElementType typeOf(const std::string& name) {
    static const std::pair<const char*, ElementType> kTypes[] = {
        {"Node", ElementType::Node},
        {"Sprite", ElementType::Sprite},
        {"Scale9Sprite", ElementType::Scale9Sprite},
        {"Particle", ElementType::Particle},
        {"ProgressTimer", ElementType::ProgressTimer},
        {"Layout", ElementType::Layout},
        {"Button", ElementType::Button},
        {"ImageView", ElementType::ImageView},
        {"Text", ElementType::Text},
        {"TextBMFont", ElementType::TextBMFont},
        {"TextAtlas", ElementType::TextAtlas},
        {"LoadingBar", ElementType::LoadingBar},
        {"ScrollView", ElementType::ScrollView},
        {"ListView", ElementType::ListView},
    };
    for (const auto& [typeName, type] : kTypes) {
        if (name == typeName) return type;
    }
    return ElementType::Unknown;
}

// Layout keys of an emitter and the particle-file keys they stand for.
void readParticleValues(const Json::Value& o, ElementSpec& spec) {
    static const std::pair<const char*, const char*> kNumbers[] = {
        {"totalParticles", "maxParticles"},
        {"duration", "duration"},
        {"emissionRate", "emissionRate"},
        {"life", "particleLifespan"},
        {"lifeVar", "particleLifespanVariance"},
        {"angle", "angle"},
        {"angleVar", "angleVariance"},
        {"speed", "speed"},
        {"speedVar", "speedVariance"},
        {"startSize", "startParticleSize"},
        {"startSizeVar", "startParticleSizeVariance"},
        {"endSize", "finishParticleSize"},
        {"endSizeVar", "finishParticleSizeVariance"},
    };
    // Writes an entry only for keys that hold a usable number; the others are left out instead of
    // being set to zero.
    for (const auto& [key, plistKey] : kNumbers) {
        if (auto n = number(o, key)) spec.particleValues[plistKey] = *n;
    }
    static const std::pair<const char*, const char*> kPoints[] = {{"posVar", "sourcePositionVariance"},
                                                                  {"gravity", "gravity"}};
    // The suffix is a lower-case letter added directly to the name: "gravity": [0, -98] is stored
    // as gravityx = 0 and gravityy = -98.
    for (const auto& [key, plistKey] : kPoints) {
        if (auto p = point(o, key)) {
            spec.particleValues[std::string(plistKey) + "x"] = p->x;
            spec.particleValues[std::string(plistKey) + "y"] = p->y;
        }
    }
    static const std::pair<const char*, const char*> kColors[] = {{"startColor", "startColor"},
                                                                  {"startColorVar", "startColorVariance"},
                                                                  {"endColor", "finishColor"},
                                                                  {"endColorVar", "finishColorVariance"}};
    for (const auto& [key, plistKey] : kColors) {
        // Unlike color, this wants four channels and keeps them as unclamped floats. "startColor":
        // [1, 0, 0, 0.5] is stored as startColorRed = 1 through startColorAlpha = 0.5, and a
        // three-channel list is ignored.
        if (auto c = numbers(o, key, 4)) {
            const char* parts[] = {"Red", "Green", "Blue", "Alpha"};
            for (std::size_t i = 0; i < 4; ++i) spec.particleValues[std::string(plistKey) + parts[i]] = (*c)[i];
        }
    }
    if (std::string texture = text(o, "texture"); !texture.empty()) spec.particleValues["textureFileName"] = texture;
    // The three known words are turned into numbers; an unknown one adds no entry.
    std::string positionType = text(o, "positionType");
    if (positionType == "free") spec.particleValues["positionType"] = 0;
    if (positionType == "relative") spec.particleValues["positionType"] = 1;
    if (positionType == "grouped") spec.particleValues["positionType"] = 2;
    // The file name and the removal flag are fields of their own and do not go into the value map.
    spec.particleFile = text(o, "file");
    spec.autoRemove = boolean(o, "autoRemove");
}

}  // namespace

// Accepts any JSON value; one that is not an object produces a spec with nothing read from it.
// Apart from type and percent, fields do not influence one another, so their order is free.
ElementSpec parseElement(const Json::Value& o) {
    ElementSpec spec;
    spec.typeName = text(o, "type");
    // No type, or one that is not a string, selects Node. A word missing from the table selects
    // Unknown, and typeName still holds that word.
    spec.type = spec.typeName.empty() ? ElementType::Node : typeOf(spec.typeName);
    spec.name = text(o, "name");
    // -1 stands for a tag that is missing or out of range, so a layout that writes -1 itself
    // cannot be told from one without a tag.
    spec.tag = integer(o, "tag").value_or(-1);
    spec.position = point(o, "position");
    spec.anchor = point(o, "anchor");
    spec.size = size(o, "size");
    // One number scales both axes: 2 gives (2, 2). Anything else is tried as a pair, so [2, 1]
    // scales the axes separately.
    if (auto uniform = number(o, "scale")) {
        spec.scale = Vec2(*uniform, *uniform);
    } else {
        spec.scale = point(o, "scale");
    }
    spec.rotation = number(o, "rotation");
    spec.visible = boolean(o, "visible");
    spec.opacity = opacity(o, "opacity");
    spec.color = color(o, "color");
    spec.zOrder = integer(o, "zOrder").value_or(0);
    spec.cascadeOpacity = boolean(o, "cascadeOpacity");
    spec.cascadeColor = boolean(o, "cascadeColor");

    spec.touchEnabled = boolean(o, "touchEnabled");
    spec.enabled = boolean(o, "enabled");
    spec.bright = boolean(o, "bright");
    spec.swallowTouches = boolean(o, "swallowTouches");

    spec.image = text(o, "image");
    spec.pressedImage = text(o, "pressedImage");
    spec.disabledImage = text(o, "disabledImage");
    spec.plist = text(o, "plist");
    spec.backgroundImage = text(o, "backgroundImage");
    spec.text = text(o, "text");
    spec.title = text(o, "title");
    spec.font = text(o, "font");
    spec.titleFont = text(o, "titleFont");
    spec.startChar = text(o, "startChar");
    spec.flipX = boolean(o, "flipX");
    spec.flipY = boolean(o, "flipY");
    spec.scale9 = boolean(o, "scale9");
    spec.backgroundScale9 = boolean(o, "backgroundScale9");
    spec.clipping = boolean(o, "clipping");
    spec.pressedActionEnabled = boolean(o, "pressedActionEnabled");
    spec.capInsets = rect(o, "capInsets");
    spec.fontSize = number(o, "fontSize");
    spec.titleFontSize = number(o, "titleFontSize");
    spec.zoomScale = number(o, "zoomScale");
    spec.percent = number(o, "percent");
    // The longer key is a fallback and cannot override a usable "percent", even one of 0, because
    // the test is for presence and not for value.
    if (!spec.percent) spec.percent = number(o, "percentage");
    spec.textColor = color(o, "textColor");
    spec.titleColor = color(o, "titleColor");
    spec.backgroundColor = color(o, "backgroundColor");
    spec.backgroundOpacity = opacity(o, "backgroundOpacity");
    // These words are copied as they stand; no check is made here that they name a known alignment
    // or layout.
    spec.hAlign = text(o, "hAlign");
    spec.vAlign = text(o, "vAlign");
    spec.layoutType = text(o, "layoutType");
    spec.itemWidth = integer(o, "itemWidth").value_or(0);
    spec.itemHeight = integer(o, "itemHeight").value_or(0);

    spec.direction = text(o, "direction");
    // Stays empty when an emitter gives gravity as a pair of numbers; readParticleValues reads
    // that form under the same key.
    spec.gravity = text(o, "gravity");
    spec.barType = text(o, "barType");
    spec.innerSize = size(o, "innerSize");
    spec.bounce = boolean(o, "bounce");
    spec.inertia = boolean(o, "inertia");
    spec.scrollBar = boolean(o, "scrollBar");
    spec.reverse = boolean(o, "reverse");
    spec.itemsMargin = number(o, "itemsMargin");
    spec.midpoint = point(o, "midpoint");
    spec.barChangeRate = point(o, "barChangeRate");

    // Depends on spec.type being set already, and keeps emitter keys on other elements from being
    // read.
    if (spec.type == ElementType::Particle) readParticleValues(o, spec);

    if (const Json::Value* children = member(o, "children"); children && children->isArray()) {
        spec.children.reserve(children->size());
        for (const Json::Value& child : *children) {
            // Entries such as null or a string are skipped without a trace, so a child's index may
            // be lower than its place in the JSON list. The order of the remaining children is
            // kept.
            if (child.isObject()) spec.children.push_back(parseElement(child));
        }
    }
    return spec;
}

}  // namespace eng::ui
