/*
 * Creates the root node, sized to the window as it is when init runs.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Log.h"
#include "engine/scene/NodeHosts.h"

namespace eng {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    return autoreleased(scene);
}

bool Scene::init() {
    // The anchor is centred, but position ignores it, so a scene at (0, 0) still has its
    // bottom-left corner there.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(currentWinSize());
    return true;
}

std::string Scene::getDescription() const {
    return formatString("<Scene | tag = %d, name = %s>", getTag(), getName().c_str());
}

}  // namespace eng
