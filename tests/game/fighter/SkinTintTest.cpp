// The fighter's skin colour as the software renderer draws it: the mixing program's start
// colour, and nothing for any other program.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "support/GameTestSupport.h"
#include "fighter/SkinTint.h"

namespace {

class SkinTint : public gametest::GameTest {};

TEST_F(SkinTint, IsTheMixingProgramsStartColourClampedAndNothingElse) {
    for (const char* file : {"shader/normal.vsh", "shader/mix.fsh", "shader/gameItem.fsh"})
        writeResource(file, "void main() {}\n");
    eng::GLProgram* mix = eng::GLProgram::createWithByteArrays("v", "f");
    ASSERT_NE(mix, nullptr);
    // Built from texts, a program has no file: the tint goes by the mixing shader's file.
    EXPECT_FALSE(skinTintOf(*eng::GLProgramState::create(mix)));
    struct Case {
        const char* name;
        const char* fragmentFile;
        std::optional<eng::Vec3> colour;
        std::optional<eng::Color4F> tint;
    };
    const Case cases[] = {
        {"enemy brown", "shader/mix.fsh", eng::Vec3(140.0f / 255, 58.0f / 255, 4.0f / 255),
         eng::Color4F(140.0f / 255, 58.0f / 255, 4.0f / 255, 1)},
        {"black", "shader/mix.fsh", eng::Vec3(0, 0, 0), eng::Color4F(0, 0, 0, 1)},
        {"out of range", "shader/mix.fsh", eng::Vec3(-1, 0.5f, 3), eng::Color4F(0, 0.5f, 1, 1)},
        {"no colour set", "shader/mix.fsh", std::nullopt, std::nullopt},
        {"an item's brightening", "shader/gameItem.fsh", eng::Vec3(0, 0, 0.5f), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::GLProgram* program = eng::GLProgram::createWithFilenames("shader/normal.vsh", c.fragmentFile);
        ASSERT_NE(program, nullptr);
        eng::GLProgramState* state = eng::GLProgramState::create(program);
        if (c.colour) state->setUniformVec3("sColor", *c.colour);
        EXPECT_EQ(skinTintOf(*state), c.tint);
    }
}

}  // namespace
