// The software renderer: draws a scene graph into a picture the way the screen would show
// it: the design resolution fitted show-all into the picture (letterboxed in black), every
// node with its transform, anchor, flip, colour, opacity and order. Used for screen
// captures and snapshots, never on the frame path.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Color.h"
#include "engine/render/Canvas.h"

namespace eng {

class Node;
class GLProgramState;

struct RenderTarget {
    Size designSize;  // the design resolution the scene is laid out in
    int width = 0;    // the picture, in pixels
    int height = 0;
};

// The picture of `root` and its descendants; nothing, with the reason in `error`, for a
// design size or picture size that is zero, negative or above Canvas::kMaxSide.
std::optional<Canvas> renderScene(Node* root, const RenderTarget& target, std::string& error);

// The renderer runs no fragment program. Where a skeleton's program tints what it draws
// by its uniforms, the layer that owns the program says by what colour: the skeleton's
// pictures are multiplied by the colour returned, or drawn as they are for nothing. An
// empty function (the default) tints nothing.
using ProgramTint = std::function<std::optional<Color4F>(const GLProgramState& state)>;
void setProgramTint(ProgramTint tint);

// The picture of the director's running scene at the given size (zero: the director's
// frame size, else its design size); nothing and a log line when there is none to draw.
std::optional<Canvas> renderRunningScene(int width = 0, int height = 0);

}  // namespace eng
