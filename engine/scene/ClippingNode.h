// Shows its children only where its stencil node would draw (or, inverted, only where
// it would not). The stencil is drawn in the clipping node's space but is not a child.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil) { stencil_ = stencil; }
    Node* getStencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // Stencil pixels with an alpha above the threshold clip; 1 uses the stencil's shape.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    std::string getDescription() const override;

  protected:
    ClippingNode() = default;

  private:
    RefPtr<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace eng
