#include "engine/render/gl_shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <stdexcept>

namespace hh {
namespace {

GLuint Compile(GLenum type, const char* src, const char* name) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader ") + name +
                                 (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + ": " + log);
    }
    return s;
}

}  // namespace

GlShader::GlShader(const char* vs, const char* fs, const char* name) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name);
    GLuint f = 0;
    try {
        f = Compile(GL_FRAGMENT_SHADER, fs, name);
    } catch (...) {
        glDeleteShader(v);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, v);
    glAttachShader(program_, f);
    glLinkProgram(program_);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        glDeleteProgram(program_);
        throw std::runtime_error(std::string("shader ") + name + " (link): " + log);
    }
}

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

void GlShader::Use() const { glUseProgram(program_); }

int GlShader::Slot(const char* n) {
    auto it = slots_.find(n);
    if (it != slots_.end()) return it->second;
    Cached c;
    c.location = glGetUniformLocation(program_, n);
    uniforms_.push_back(c);
    return slots_.emplace(n, static_cast<int>(uniforms_.size() - 1)).first->second;
}

int GlShader::Uniform(const char* n) { return uniforms_[Slot(n)].location; }

bool GlShader::Same(Cached& c, const float* v, int n) {
    if (c.size == n && std::memcmp(c.value, v, sizeof(float) * n) == 0) return true;
    std::memcpy(c.value, v, sizeof(float) * n);
    c.size = n;
    return false;
}

void GlShader::Set(int slot, int v) {
    Cached& c = uniforms_[slot];
    const float f[1] = {static_cast<float>(v)};
    if (!Same(c, f, 1)) glUniform1i(c.location, v);
}
void GlShader::Set(int slot, float v) {
    Cached& c = uniforms_[slot];
    if (!Same(c, &v, 1)) glUniform1f(c.location, v);
}
void GlShader::Set(int slot, const glm::vec2& v) {
    Cached& c = uniforms_[slot];
    if (!Same(c, glm::value_ptr(v), 2)) glUniform2fv(c.location, 1, glm::value_ptr(v));
}
void GlShader::Set(int slot, const glm::vec3& v) {
    Cached& c = uniforms_[slot];
    if (!Same(c, glm::value_ptr(v), 3)) glUniform3fv(c.location, 1, glm::value_ptr(v));
}
void GlShader::Set(int slot, const glm::vec4& v) {
    Cached& c = uniforms_[slot];
    if (!Same(c, glm::value_ptr(v), 4)) glUniform4fv(c.location, 1, glm::value_ptr(v));
}
void GlShader::Set(int slot, const glm::mat4& v) {
    Cached& c = uniforms_[slot];
    if (!Same(c, glm::value_ptr(v), 16)) glUniformMatrix4fv(c.location, 1, GL_FALSE, glm::value_ptr(v));
}

void GlShader::Set(const char* n, int v) { Set(Slot(n), v); }
void GlShader::Set(const char* n, float v) { Set(Slot(n), v); }
void GlShader::Set(const char* n, const glm::vec2& v) { Set(Slot(n), v); }
void GlShader::Set(const char* n, const glm::vec3& v) { Set(Slot(n), v); }
void GlShader::Set(const char* n, const glm::vec4& v) { Set(Slot(n), v); }
void GlShader::Set(const char* n, const glm::mat4& v) { Set(Slot(n), v); }

}  // namespace hh
