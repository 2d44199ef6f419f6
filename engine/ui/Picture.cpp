/*
 * Hands the name to the renderer as a sprite-frame name for PLIST and as a texture name otherwise.
 */
#include "engine/ui/Picture.h"

namespace eng::ui {

bool loadPicture(Scale9Sprite* renderer, const std::string& name, Widget::TextureResType type) {
    if (name.empty()) {
        // The cast selects the overload that takes a texture pointer, not the one that takes a
        // name.
        renderer->setTexture(static_cast<Texture2D*>(nullptr));
        return true;
    }
    return type == Widget::TextureResType::PLIST ? renderer->setSpriteFrame(name)
                                                 : renderer->setTexture(name);
}

}  // namespace eng::ui
