#include "engine/scene/ClippingNode.h"

#include "engine/scene/Initialized.h"

namespace eng {

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->stencil_ = stencil;
    return initialized(node, node->init());
}

bool ClippingNode::isPointVisible(const Vec2& worldPoint) const {
    bool inside = false;
    if (stencil_) {
        Vec2 local = convertToNodeSpace(worldPoint);
        inside = stencil_->getBoundingBox().containsPoint(local);
    }
    return inverted_ ? !inside : inside;
}

std::string ClippingNode::getDescription() const {
    return "<ClippingNode | tag = " + std::to_string(getTag()) + ">";
}

}  // namespace eng
