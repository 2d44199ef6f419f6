// The fighter's skin colour in drawn pictures: the mixing shader tints a fighter by its
// skin's start colour, and the software renderer, which runs no shader, is told to do the
// same for skeletons drawn with that program.
#pragma once

#include <optional>

#include "engine/base/Color.h"

namespace eng {
class GLProgramState;
}

// The start colour ("sColor") of a state of the mixing program; nothing for any other
// program or a state without the colour.
std::optional<eng::Color4F> skinTintOf(const eng::GLProgramState& state);

// Has the renderer tint skeletons by skinTintOf; once is enough, again is harmless.
void installSkinTint();
