// The uniform values a node's draw would bind to its program, kept so tests can read
// what the shader would receive.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

namespace eng {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float px, float py, float pz) : x(px), y(py), z(pz) {}
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};

using UniformValue = std::variant<float, int, Vec2, Vec3, RefPtr<Texture2D>>;

class GLProgramState : public Ref {
  public:
    // A new state of its own for `program`; nullptr for no program.
    static GLProgramState* create(GLProgram* program);
    // The one shared state of `program`, from the program-state cache.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // The shared state of a program from the program cache by name; nullptr when none.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);

    GLProgram* getGLProgram() const { return program_.get(); }

    void setUniformFloat(const std::string& name, float value) { uniforms_[name] = value; }
    void setUniformInt(const std::string& name, int value) { uniforms_[name] = value; }
    void setUniformVec2(const std::string& name, const Vec2& value) { uniforms_[name] = value; }
    void setUniformVec3(const std::string& name, const Vec3& value) { uniforms_[name] = value; }
    // The state keeps the texture alive while it is bound; nullptr unbinds it.
    void setUniformTexture(const std::string& name, Texture2D* texture);

    bool hasUniform(const std::string& name) const { return uniforms_.count(name) != 0; }
    // The value when a uniform of that name was set with that type.
    std::optional<float> getUniformFloat(const std::string& name) const;
    std::optional<int> getUniformInt(const std::string& name) const;
    std::optional<Vec2> getUniformVec2(const std::string& name) const;
    std::optional<Vec3> getUniformVec3(const std::string& name) const;
    Texture2D* getUniformTexture(const std::string& name) const;
    std::size_t getUniformCount() const { return uniforms_.size(); }

  private:
    GLProgramState() = default;
    template <class T>
    std::optional<T> get(const std::string& name) const;

    RefPtr<GLProgram> program_;
    std::map<std::string, UniformValue> uniforms_;
};

}  // namespace eng
