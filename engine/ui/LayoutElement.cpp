/*
 * Turns one JSON layout object into a LayoutElement tree. parseElement walks a fixed set of keys
 * with small typed readers; those that return an optional leave it empty when the key is missing
 * or its value unusable, so a bad value costs one field and not the whole element. Strings come
 * back empty instead, and a few integers fall back to a default. Emitters take a further pass that
 * fills a map under particle-file keys, and child objects are parsed by recursion in list order.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng::ui {

namespace {

// Every read checks the JSON type first, so nothing here can make JsonCpp throw.
const Json::Value* member(const Json::Value& object, const char* key) {
    // JsonCpp's find accepts only an object or null, so a list or a string has to be turned away
    // first. The pointer returned refers into `object` and is valid only as long as that value is.
    if (!object.isObject()) return nullptr;
    return object.find(key, key + std::char_traits<char>::length(key));
}

// No conversion takes place: the string "12" is refused, and so is true, which must not pass for
// 1. NaN and infinity are treated like a missing key.
std::optional<float> number(const Json::Value& o, const char* key) {
    const Json::Value* v = member(o, key);
    if (!v || !v->isNumeric() || v->isBool()) return std::nullopt;
    double d = v->asDouble();
    if (!std::isfinite(d)) return std::nullopt;
    return static_cast<float>(d);
}

// Goes through number, so a fraction is cut toward zero: 2.7 gives 2 and -2.7 gives -2.
std::optional<int> integer(const Json::Value& o, const char* key) {
    auto n = number(o, key);
    // The upper bound is the largest float below 2^31. The next float, 2147483648, does not fit an
    // int and casting it would be undefined; a JSON 2147483647 rounds up to that float and is
    // therefore refused.
    if (!n || *n < -2147483648.0f || *n > 2147483520.0f) return std::nullopt;
    return static_cast<int>(*n);
}

// Only true and false count, so 0 or 1 leaves the field absent. The optional keeps "not set" apart
// from an explicit false.
std::optional<bool> boolean(const Json::Value& o, const char* key) {
    const Json::Value* v = member(o, key);
    if (!v || !v->isBool()) return std::nullopt;
    return v->asBool();
}

// A missing key, a value of another type and an empty string all give the same empty result, so
// callers cannot tell them apart.
std::string text(const Json::Value& o, const char* key) {
    const Json::Value* v = member(o, key);
    return v && v->isString() ? v->asString() : std::string();
}

// A list of exactly `count` numbers.
std::optional<std::vector<float>> numbers(const Json::Value& o, const char* key, Json::ArrayIndex count) {
    const Json::Value* v = member(o, key);
    // Checking the length up front keeps every index in the loop below within the list.
    if (!v || !v->isArray() || v->size() != count) return std::nullopt;
    std::vector<float> out;
    for (Json::ArrayIndex i = 0; i < count; ++i) {
        const Json::Value& item = (*v)[i];
        // One bad item discards the whole list: [1, "2"] gives nothing, not a half-filled result.
        if (!item.isNumeric() || item.isBool() || !std::isfinite(item.asDouble())) return std::nullopt;
        out.push_back(static_cast<float>(item.asDouble()));
    }
    return out;
}

std::optional<Vec2> point(const Json::Value& o, const char* key) {
    auto n = numbers(o, key, 2);
    if (!n) return std::nullopt;
    return Vec2((*n)[0], (*n)[1]);
}

// Negative sides are raised to zero, so [-5, 20] becomes 0 by 20; the list is still accepted.
std::optional<Size> size(const Json::Value& o, const char* key) {
    auto n = numbers(o, key, 2);
    if (!n) return std::nullopt;
    return Size(std::max(0.0f, (*n)[0]), std::max(0.0f, (*n)[1]));
}

// The four numbers go to Rect in list order and, unlike those of size, are not clamped.
std::optional<Rect> rect(const Json::Value& o, const char* key) {
    auto n = numbers(o, key, 4);
    if (!n) return std::nullopt;
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

// Clamps before the cast, because converting an out-of-range float to an integer is undefined. The
// fraction is dropped: 300 gives 255, -3 gives 0 and 127.9 gives 127.
std::uint8_t byte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

// Needs exactly three numbers; a list with a fourth for alpha is refused as a whole.
std::optional<Color3B> color(const Json::Value& o, const char* key) {
    auto n = numbers(o, key, 3);
    if (!n) return std::nullopt;
    return Color3B(byte((*n)[0]), byte((*n)[1]), byte((*n)[2]));
}

// The scale is 0 to 255, not 0 to 1: a value of 0.5 is truncated to 0.
std::optional<std::uint8_t> opacity(const Json::Value& o, const char* key) {
    auto n = number(o, key);
    if (!n) return std::nullopt;
    return byte(*n);
}

// The match is exact and case-sensitive, so "sprite" ends as Unknown. A new element type needs a
// row here as well as its enum value.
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
void readParticleValues(const Json::Value& o, LayoutElement& element) {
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
    // A key is written only when the layout supplies a usable number, so the map holds just the
    // values that were set and absence stays visible to its reader.
    for (const auto& [key, plistKey] : kNumbers) {
        if (auto n = number(o, key)) element.particleValues[plistKey] = *n;
    }
    static const std::pair<const char*, const char*> kPoints[] = {{"posVar", "sourcePositionVariance"},
                                                                  {"gravity", "gravity"}};
    // Each pair is split into two entries by suffix: "posVar": [10, 5] becomes
    // sourcePositionVariancex = 10 and sourcePositionVariancey = 5.
    for (const auto& [key, plistKey] : kPoints) {
        if (auto p = point(o, key)) {
            element.particleValues[std::string(plistKey) + "x"] = p->x;
            element.particleValues[std::string(plistKey) + "y"] = p->y;
        }
    }
    static const std::pair<const char*, const char*> kColors[] = {{"startColor", "startColor"},
                                                                  {"startColorVar", "startColorVariance"},
                                                                  {"endColor", "finishColor"},
                                                                  {"endColorVar", "finishColorVariance"}};
    for (const auto& [key, plistKey] : kColors) {
        // Emitter colors need four numbers and are stored as floats just as given, without the
        // clamping that color does. For example, "endColor": [1, 0.5, 0, 1] sets finishColorRed to
        // 1 and finishColorGreen to 0.5.
        if (auto c = numbers(o, key, 4)) {
            const char* parts[] = {"Red", "Green", "Blue", "Alpha"};
            for (std::size_t i = 0; i < 4; ++i)
                element.particleValues[std::string(plistKey) + parts[i]] = (*c)[i];
        }
    }
    if (std::string texture = text(o, "texture"); !texture.empty())
        element.particleValues["textureFileName"] = texture;
    // Any other word, or none, leaves the positionType entry out of the map.
    std::string positionType = text(o, "positionType");
    if (positionType == "free") element.particleValues["positionType"] = 0;
    if (positionType == "relative") element.particleValues["positionType"] = 1;
    if (positionType == "grouped") element.particleValues["positionType"] = 2;
    element.particleFile = text(o, "file");
    element.autoRemove = boolean(o, "autoRemove");
}

}  // namespace

// An `o` that is not an object yields an element with default fields, since each reader then finds
// nothing. The result owns copies of its values and does not depend on the JSON afterwards.
LayoutElement parseElement(const Json::Value& o) {
    LayoutElement element;
    element.typeName = text(o, "type");
    // A missing type means a plain Node, while an unrecognised one becomes Unknown; typeName keeps
    // the original word for that case.
    element.type = element.typeName.empty() ? ElementType::Node : typeOf(element.typeName);
    element.name = text(o, "name");
    element.tag = integer(o, "tag").value_or(-1);
    element.position = point(o, "position");
    element.anchor = point(o, "anchor");
    element.size = size(o, "size");
    // The scale may be one number or a pair: 1.5 gives (1.5, 1.5), and [1, 2] fails the number
    // read and is taken as a point.
    if (auto uniform = number(o, "scale")) {
        element.scale = Vec2(*uniform, *uniform);
    } else {
        element.scale = point(o, "scale");
    }
    element.rotation = number(o, "rotation");
    element.visible = boolean(o, "visible");
    element.opacity = opacity(o, "opacity");
    element.color = color(o, "color");
    element.zOrder = integer(o, "zOrder").value_or(0);
    element.cascadeOpacity = boolean(o, "cascadeOpacity");
    element.cascadeColor = boolean(o, "cascadeColor");

    element.touchEnabled = boolean(o, "touchEnabled");
    element.enabled = boolean(o, "enabled");
    element.bright = boolean(o, "bright");
    element.swallowTouches = boolean(o, "swallowTouches");

    element.image = text(o, "image");
    element.pressedImage = text(o, "pressedImage");
    element.disabledImage = text(o, "disabledImage");
    element.plist = text(o, "plist");
    element.backgroundImage = text(o, "backgroundImage");
    element.text = text(o, "text");
    element.title = text(o, "title");
    element.font = text(o, "font");
    element.titleFont = text(o, "titleFont");
    element.startChar = text(o, "startChar");
    element.flipX = boolean(o, "flipX");
    element.flipY = boolean(o, "flipY");
    element.scale9 = boolean(o, "scale9");
    element.backgroundScale9 = boolean(o, "backgroundScale9");
    element.clipping = boolean(o, "clipping");
    element.pressedActionEnabled = boolean(o, "pressedActionEnabled");
    element.capInsets = rect(o, "capInsets");
    element.fontSize = number(o, "fontSize");
    element.titleFontSize = number(o, "titleFontSize");
    element.zoomScale = number(o, "zoomScale");
    element.percent = number(o, "percent");
    // "percentage" is a second spelling, read only when "percent" gives no usable number; with
    // both present "percent" wins.
    if (!element.percent) element.percent = number(o, "percentage");
    element.textColor = color(o, "textColor");
    element.titleColor = color(o, "titleColor");
    element.backgroundColor = color(o, "backgroundColor");
    element.backgroundOpacity = opacity(o, "backgroundOpacity");
    // Alignment and layout words are stored unchecked, so a misspelt one passes through to
    // whatever reads the element.
    element.hAlign = text(o, "hAlign");
    element.vAlign = text(o, "vAlign");
    element.layoutType = text(o, "layoutType");
    element.clippingType = text(o, "clippingType");
    element.itemWidth = integer(o, "itemWidth").value_or(0);
    element.itemHeight = integer(o, "itemHeight").value_or(0);

    element.direction = text(o, "direction");
    // An emitter uses the same key for a pair of numbers. Text and list exclude each other, so
    // such a pair leaves this string empty and is picked up by readParticleValues.
    element.gravity = text(o, "gravity");
    element.barType = text(o, "barType");
    element.innerSize = size(o, "innerSize");
    element.bounce = boolean(o, "bounce");
    element.inertia = boolean(o, "inertia");
    element.scrollBar = boolean(o, "scrollBar");
    element.reverse = boolean(o, "reverse");
    element.itemsMargin = number(o, "itemsMargin");
    element.midpoint = point(o, "midpoint");
    element.barChangeRate = point(o, "barChangeRate");

    // Must follow the assignment of type above, which decides whether emitter keys are read at
    // all.
    if (element.type == ElementType::Particle) readParticleValues(o, element);

    if (const Json::Value* children = member(o, "children"); children && children->isArray()) {
        // The list size is an upper bound, as entries that are not objects are skipped below.
        element.children.reserve(children->size());
        for (const Json::Value& child : *children) {
            // Recursion goes as deep as the JSON is nested, so the depth limit of the reader that
            // produced it also bounds the stack used here.
            if (child.isObject()) element.children.push_back(parseElement(child));
        }
    }
    return element;
}

}  // namespace eng::ui
