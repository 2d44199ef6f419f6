/*
 * Sets up containers that start at window size, and a coloured variant that stores its colour in
 * the node's own colour and opacity. Each create function builds the object, runs its init and
 * returns it autoreleased, or deletes it and returns nullptr. LayerColor's factories all end up in
 * initWithColor, which runs the plain layer's set-up before applying its own values.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Log.h"
#include "engine/scene/NodeHosts.h"

namespace eng {

Layer* Layer::create() {
    auto* layer = new Layer();
    if (!layer->init()) {
        // Nothing else holds the layer yet, so it can be deleted directly.
        delete layer;
        return nullptr;
    }
    return autoreleased(layer);
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(currentWinSize());
    return true;
}

std::string Layer::getDescription() const {
    return formatString("<Layer | tag = %d, name = %s>", getTag(), getName().c_str());
}

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    return autoreleased(layer);
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size size = currentWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    return autoreleased(layer);
}

bool LayerColor::init() {
    Size size = currentWinSize();
    // Alpha 0 makes the default layer fully transparent.
    return initWithColor({0, 0, 0, 0}, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: init is virtual, so a plain init() would reach LayerColor::init,
    // which calls this method again without end.
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    // The alpha goes in separately as opacity: {255, 0, 0, 128} becomes red at opacity 128.
    setOpacity(color.a);
    // Must follow Layer::init, which would otherwise overwrite this size with the window's.
    setContentSize({width, height});
    return true;
}

std::string LayerColor::getDescription() const {
    const Color3B& c = getColor();
    return formatString("<LayerColor | tag = %d, name = %s, color = (%d, %d, %d, %d)>", getTag(),
                        getName().c_str(), c.r, c.g, c.b, getOpacity());
}

}  // namespace eng
