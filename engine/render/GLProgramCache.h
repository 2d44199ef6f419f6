// Shader programs by name (the built-in ones are always there) and the shared
// program states, one per program.
#pragma once

#include <string>

#include "engine/base/Map.h"
#include "engine/render/GLProgramState.h"

namespace eng {

class GLProgramCache {
  public:
    static GLProgramCache* getInstance();
    static void resetInstance();

    void addGLProgram(GLProgram* program, const std::string& key);
    GLProgram* getGLProgram(const std::string& key) const;

  private:
    GLProgramCache();

    Map<std::string, GLProgram*> programs_;
};

class GLProgramStateCache {
  public:
    static GLProgramStateCache* getInstance();
    static void resetInstance();

    // The shared state of `program`, made on first use; nullptr for no program.
    GLProgramState* getGLProgramState(GLProgram* program);
    void removeGLProgramState(GLProgram* program);
    // Drops the states nothing but the cache holds.
    void removeUnusedGLProgramState();
    void removeAllGLProgramState();
    std::size_t getGLProgramStateCount() const { return states_.size(); }

  private:
    GLProgramStateCache() = default;

    Map<GLProgram*, GLProgramState*> states_;
};

}  // namespace eng
