// Until the operation hints exist, the manual-operation hint is an empty hidden node, so
// the pieces that show and hide it have something to hold.
#pragma once

#include "engine/scene/Node.h"

namespace hudinterim {

inline eng::Node* makeOpHintNode() {
    eng::Node* node = eng::Node::create();
    node->setVisible(false);
    return node;
}

}  // namespace hudinterim
