/*
 * Reads a fighter's skin colour out of its shader state and registers that reader with the
 * renderer as its tint function.
 */
#include "fighter/SkinTint.h"

#include <algorithm>

#include "engine/draw/Renderer.h"
#include "engine/render/GLProgramState.h"

namespace {
constexpr const char* kMixShader = "shader/mix.fsh";
}

std::optional<eng::Color4F> skinTintOf(const eng::GLProgramState& state) {
    const eng::GLProgram* program = state.getGLProgram();
    // Other programs are turned away by their fragment file, even if they carry an "sColor".
    if (!program || program->getFragmentFile() != kMixShader) return std::nullopt;
    const std::optional<eng::Vec3> colour = state.getUniformVec3("sColor");
    if (!colour) return std::nullopt;
    // Holds each channel to 0..1, so 1.2 becomes 1.
    auto channel = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    return eng::Color4F(channel(colour->x), channel(colour->y), channel(colour->z), 1);
}

void installSkinTint() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    eng::setProgramTint(skinTintOf);
}
