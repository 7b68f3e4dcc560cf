#pragma once
// One linked GLSL program with its uniform locations looked up once.

#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

namespace hh {

class GlShader {
public:
    // Compiles and links; throws std::runtime_error with the driver's log on failure.
    GlShader(const char* vertexSource, const char* fragmentSource, const char* name);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    void Use() const;
    int Uniform(const char* uniformName);
    void Set(const char* n, int v);
    void Set(const char* n, float v);
    void Set(const char* n, const glm::vec2& v);
    void Set(const char* n, const glm::vec3& v);
    void Set(const char* n, const glm::vec4& v);
    void Set(const char* n, const glm::mat4& v);
    unsigned Id() const { return program_; }

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> uniforms_;
};

}  // namespace hh
