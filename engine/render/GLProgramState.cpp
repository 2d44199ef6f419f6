/*
 * Ties a program to a set of named uniform values. create makes a separate state at each call,
 * while the getOrCreate methods go through the caches, so users of one program share a state and
 * see each other's uniform changes. Reads of float, int, vector and texture uniforms all go
 * through get.
 */
#include "engine/render/GLProgramState.h"

#include "engine/render/GLProgramCache.h"

namespace eng {

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    auto* state = new GLProgramState();
    state->program_ = program;
    return autoreleased(state);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    return GLProgramStateCache::getInstance()->getGLProgramState(program);
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    // A name the program cache does not know gives a null program, which comes back as a null
    // state.
    return getOrCreateWithGLProgram(GLProgramCache::getInstance()->getGLProgram(name));
}

// The stored RefPtr keeps the texture alive for as long as the entry stands. Passing null removes
// the entry, whatever type of value it held.
void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    if (texture) {
        uniforms_[name] = RefPtr<Texture2D>(texture);
    } else {
        uniforms_.erase(name);
    }
}

// The stored type must match exactly and nothing is converted: a uniform held as an int reads as
// nothing through getUniformFloat, just like one that was never set.
template <class T>
std::optional<T> GLProgramState::get(const std::string& name) const {
    auto it = uniforms_.find(name);
    if (it == uniforms_.end()) return std::nullopt;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return std::nullopt;
}

std::optional<float> GLProgramState::getUniformFloat(const std::string& name) const {
    return get<float>(name);
}
std::optional<int> GLProgramState::getUniformInt(const std::string& name) const {
    return get<int>(name);
}
std::optional<Vec2> GLProgramState::getUniformVec2(const std::string& name) const {
    return get<Vec2>(name);
}
std::optional<Vec3> GLProgramState::getUniformVec3(const std::string& name) const {
    return get<Vec3>(name);
}

// The RefPtr copied here is gone on return, so the pointer is borrowed from the stored entry. A
// caller that needs it after the uniform changes must hold its own reference.
Texture2D* GLProgramState::getUniformTexture(const std::string& name) const {
    auto texture = get<RefPtr<Texture2D>>(name);
    return texture ? texture->get() : nullptr;
}

}  // namespace eng
