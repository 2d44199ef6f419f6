/*
 * Holds the sources of the built-in shaders and makes program objects that carry source text.
 * createWithFilenames checks and reads two files, passes their texts to createWithByteArrays and
 * then records the file names on the result. Programs come back autoreleased, so a caller that
 * wants to keep one must retain it.
 */
#include "engine/render/GLProgram.h"

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace eng {

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";

namespace shaders {
// Takes vertices in model space: u_MVPMatrix does the whole transformation. The names of the
// varyings must match those in the fragment source below.
const char* const positionTextureColorVert = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";
// Differs from the source above only in its matrix. It applies just u_PMatrix, so the vertices
// must already have gone through the model-view transformation.
const char* const positionTextureColorNoMvpVert = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_PMatrix;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";
// Multiplies the texel by the vertex colour, channel by channel: white leaves the texture as it
// is, and a colour of 0.5 in all channels halves it.
const char* const positionTextureColorFrag = R"(varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";
}  // namespace shaders

GLProgram* GLProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile) {
    FileUtils* files = FileUtils::getInstance();
    // Both names are checked before either file is read, so the log line can name the one that is
    // missing.
    for (const std::string* name : {&vertexFile, &fragmentFile}) {
        if (files->fullPathForFilename(*name).empty()) {
            log("GLProgram: shader file %s not found", name->c_str());
            return nullptr;
        }
    }
    GLProgram* program =
        createWithByteArrays(files->getStringFromFile(vertexFile), files->getStringFromFile(fragmentFile));
    // Reached when a file exists but its text is empty. createWithByteArrays has logged which
    // source it was; this line adds the file names it does not know.
    if (!program) {
        log("GLProgram: cannot build from %s and %s", vertexFile.c_str(), fragmentFile.c_str());
        return nullptr;
    }
    program->vertexFile_ = vertexFile;
    program->fragmentFile_ = fragmentFile;
    return program;
}

GLProgram* GLProgram::createWithByteArrays(const std::string& vertexSource,
                                           const std::string& fragmentSource) {
    // When both sources are empty, the log names only the vertex one.
    if (vertexSource.empty() || fragmentSource.empty()) {
        log("GLProgram: a %s shader source is empty", vertexSource.empty() ? "vertex" : "fragment");
        return nullptr;
    }
    auto* program = new GLProgram();
    program->vertexSource_ = vertexSource;
    program->fragmentSource_ = fragmentSource;
    return autoreleased(program);
}

}  // namespace eng
