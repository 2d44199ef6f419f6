/*
 * Creates and describes clipping nodes; the stencil is optional and is already in place when init
 * runs, so an override could read it.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/scene/Initialized.h"

namespace eng {

ClippingNode* ClippingNode::create() {
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->stencil_ = stencil;
    return initialized(node, node->init());
}

std::string ClippingNode::getDescription() const {
    return "<ClippingNode | tag = " + std::to_string(getTag()) + ">";
}

}  // namespace eng
