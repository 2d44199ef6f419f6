// Full-window containers: a plain layer and one filled with a colour.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
    std::string getDescription() const override;

  protected:
    Layer() = default;
};

// A rectangle of one colour; its colour and opacity are the node's.
class LayerColor : public Layer {
  public:
    static LayerColor* create();
    // Window-sized.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);
    std::string getDescription() const override;

  protected:
    LayerColor() = default;
};

}  // namespace eng
