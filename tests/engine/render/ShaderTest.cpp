/*
 * Checks that a program is built only from files that exist and hold text, that a program state
 * keeps each uniform under its name together with its type, and that the state cache hands out one
 * state per program. A program comes first in each test, since a state is made for one. The cache
 * keeps a state until a purge finds that nothing else holds it.
 */
#include "engine/render/GLProgramCache.h"
#include "tests/engine/render/UiTestFixture.h"

namespace eng::testing {
namespace {

class ShaderTest : public UiTest {};

TEST_F(ShaderTest, ProgramWithAMissingOrEmptyFileFailsToBuild) {
    writeFile("shader/normal.vsh", "void main() {}");
    writeFile("shader/empty.fsh", "");
    // mix.fsh is not written in this test, so the fragment side is missing; empty.fsh below exists
    // without text, which fails too.
    EXPECT_EQ(GLProgram::createWithFilenames("shader/normal.vsh", "shader/mix.fsh"), nullptr);
    EXPECT_EQ(GLProgram::createWithFilenames("shader/missing.vsh", "shader/normal.vsh"), nullptr);
    EXPECT_EQ(GLProgram::createWithFilenames("shader/normal.vsh", "shader/empty.fsh"), nullptr);
    EXPECT_TRUE(logged("shader/mix.fsh"));
}

TEST_F(ShaderTest, UniformsAreKeptWithTheirTypes) {
    writeFile("shader/normal.vsh", "void main() {}");
    writeFile("shader/mix.fsh", "uniform vec3 sColor; void main() {}");
    writePng("items/weapon/dao.png", 64, 16);
    GLProgram* program = GLProgram::createWithFilenames("shader/normal.vsh", "shader/mix.fsh");
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getFragmentSource(), "uniform vec3 sColor; void main() {}");

    GLProgramState* state = GLProgramState::create(program);
    Texture2D* weapon = TextureCache::getInstance()->addImage("items/weapon/dao.png");
    // The source declares only sColor, yet the other names are kept as well: values are stored by
    // name and not checked against the shader.
    state->setUniformFloat("weaponTexWidth", 64);
    state->setUniformInt("isMuay", 1);
    state->setUniformVec2("p1", {1, 2});
    state->setUniformVec3("sColor", {0.1f, 0.2f, 0.3f});
    state->setUniformTexture("weaponTex", weapon);

    EXPECT_EQ(state->getUniformFloat("weaponTexWidth"), 64.0f);
    EXPECT_EQ(state->getUniformInt("isMuay"), 1);
    EXPECT_EQ(state->getUniformVec2("p1"), Vec2(1, 2));
    EXPECT_EQ(state->getUniformVec3("sColor"), Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(state->getUniformTexture("weaponTex"), weapon);
    // The getters return an optional, empty when another type was stored; an int is not converted
    // to float.
    EXPECT_FALSE(state->getUniformFloat("isMuay").has_value()) << "read with the wrong type";
    state->setUniformFloat("isMuay", 0.5f);
    EXPECT_EQ(state->getUniformFloat("isMuay"), 0.5f) << "a later set may change the type";
}

TEST_F(ShaderTest, ProgramStateCacheSharesOneStatePerProgramAndPurgesUnused) {
    GLProgram* builtIn =
        GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
    ASSERT_NE(builtIn, nullptr);
    GLProgram* custom =
        GLProgram::createWithByteArrays(shaders::positionTextureColorNoMvpVert, "void main(){}");
    ASSERT_NE(custom, nullptr);

    // This reference is what saves the state from the purge below; the one for custom is held by
    // the cache alone, so the count goes from 2 to 1.
    RefPtr<GLProgramState> held = GLProgramState::getOrCreateWithGLProgram(builtIn);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(builtIn), held.get());
    GLProgramState::getOrCreateWithGLProgram(custom);
    runFrames(1);
    EXPECT_EQ(GLProgramStateCache::getInstance()->getGLProgramStateCount(), 2u);

    GLProgramStateCache::getInstance()->removeUnusedGLProgramState();
    EXPECT_EQ(GLProgramStateCache::getInstance()->getGLProgramStateCount(), 1u);
    EXPECT_EQ(GLProgramState::getOrCreateWithGLProgram(builtIn), held.get());
}

}  // namespace
}  // namespace eng::testing
