#include "engine/render/gl_shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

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

int GlShader::Uniform(const char* n) {
    auto it = uniforms_.find(n);
    if (it != uniforms_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, n);
    uniforms_.emplace(n, loc);
    return loc;
}

void GlShader::Set(const char* n, int v) { glUniform1i(Uniform(n), v); }
void GlShader::Set(const char* n, float v) { glUniform1f(Uniform(n), v); }
void GlShader::Set(const char* n, const glm::vec2& v) { glUniform2fv(Uniform(n), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* n, const glm::vec3& v) { glUniform3fv(Uniform(n), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* n, const glm::vec4& v) { glUniform4fv(Uniform(n), 1, glm::value_ptr(v)); }
void GlShader::Set(const char* n, const glm::mat4& v) {
    glUniformMatrix4fv(Uniform(n), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace hh
