#pragma once
// One linked GLSL program with its uniform locations looked up once.

#include <string>
#include <unordered_map>
#include <vector>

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
    // A uniform's slot, looked up once: setting by slot costs no name look-up, which
    // matters for the values set on every draw.
    int Slot(const char* uniformName);
    void Set(int slot, int v);
    void Set(int slot, float v);
    void Set(int slot, const glm::vec2& v);
    void Set(int slot, const glm::vec3& v);
    void Set(int slot, const glm::vec4& v);
    void Set(int slot, const glm::mat4& v);
    void Set(const char* n, int v);
    void Set(const char* n, float v);
    void Set(const char* n, const glm::vec2& v);
    void Set(const char* n, const glm::vec3& v);
    void Set(const char* n, const glm::vec4& v);
    void Set(const char* n, const glm::mat4& v);
    unsigned Id() const { return program_; }

private:
    // The last value sent to each uniform: a value that did not change is not sent
    // again, which spares the driver a state change on most draws.
    struct Cached {
        int location = -1;
        float value[16];
        int size = 0;  // floats held; 0: nothing sent yet
    };
    bool Same(Cached& c, const float* v, int n);

    unsigned program_ = 0;
    std::unordered_map<std::string, int> slots_;
    std::vector<Cached> uniforms_;
};

}  // namespace hh
