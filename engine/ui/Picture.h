// Loads a widget's picture into its renderer, from a file or a sprite-frame name.
#pragma once

#include <string>

#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

// False (and the loader's log line) when the picture cannot be found; the renderer then
// keeps what it showed. An empty name clears the picture.
bool loadPicture(Scale9Sprite* renderer, const std::string& name, Widget::TextureResType type);

}  // namespace eng::ui
