// A shader program as the headless renderer keeps it: the vertex and fragment sources.
// Nothing is compiled; a program without both sources fails to build.
#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace eng {

class GLProgram : public Ref {
  public:
    // Cache names of the built-in programs.
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;

    // Both files found over the search paths and read whole; nullptr and a log line when
    // either is missing or empty.
    static GLProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    // From source texts; nullptr and a log line when either is empty.
    static GLProgram* createWithByteArrays(const std::string& vertexSource,
                                           const std::string& fragmentSource);

    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }
    // The files it was built from; empty for a program built from texts.
    const std::string& getVertexFile() const { return vertexFile_; }
    const std::string& getFragmentFile() const { return fragmentFile_; }

  private:
    GLProgram() = default;

    std::string vertexSource_;
    std::string fragmentSource_;
    std::string vertexFile_;
    std::string fragmentFile_;
};

namespace shaders {
// Vertex sources of the built-in programs, for programs made of a built-in vertex
// shader and a fragment shader of the game's own.
extern const char* const positionTextureColorVert;
extern const char* const positionTextureColorNoMvpVert;
extern const char* const positionTextureColorFrag;
}  // namespace shaders

}  // namespace eng
