// The parsed form of one layout element: every value already type-checked, so building
// a tree from it needs no JSON.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"

namespace eng::ui {

enum class ElementType {
    Node,
    Sprite,
    Scale9Sprite,
    Particle,
    ProgressTimer,
    Layout,
    Button,
    ImageView,
    Text,
    TextBMFont,
    TextAtlas,
    LoadingBar,
    ScrollView,
    ListView,
    Unknown,
};

struct LayoutElement {
    ElementType type = ElementType::Node;
    std::string typeName;
    std::string name;
    int tag = -1;
    std::optional<Vec2> position, anchor, scale;
    std::optional<Size> size;
    std::optional<float> rotation;
    std::optional<bool> visible, cascadeOpacity, cascadeColor;
    std::optional<std::uint8_t> opacity;
    std::optional<Color3B> color;
    int zOrder = 0;

    // widgets
    std::optional<bool> touchEnabled, enabled, bright, swallowTouches;

    // pictures and texts
    std::string image, pressedImage, disabledImage, plist, backgroundImage, text, title, font, titleFont,
        startChar;
    std::optional<bool> flipX, flipY, scale9, backgroundScale9, clipping, pressedActionEnabled;
    std::optional<Rect> capInsets;
    std::optional<float> fontSize, titleFontSize, zoomScale, percent;
    std::optional<Color3B> textColor, titleColor, backgroundColor;
    std::optional<std::uint8_t> backgroundOpacity;
    std::string hAlign, vAlign, layoutType, clippingType;
    int itemWidth = 0, itemHeight = 0;

    // loading bars, scroll and list views, progress timers
    std::string direction, gravity, barType;
    std::optional<Size> innerSize;
    std::optional<bool> bounce, inertia, scrollBar, reverse;
    std::optional<float> itemsMargin;
    std::optional<Vec2> midpoint, barChangeRate;

    // emitters: a particle file and values in the particle files' own key names
    std::string particleFile;
    ValueMap particleValues;
    std::optional<bool> autoRemove;

    std::vector<LayoutElement> children;
};

// Reads one element and its children. Values of the wrong JSON type are left absent;
// an unknown type is kept as ElementType::Unknown.
LayoutElement parseElement(const Json::Value& object);

}  // namespace eng::ui
