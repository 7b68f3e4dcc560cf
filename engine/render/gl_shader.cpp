/*
 * Builds GLSL programs in two halves and then sends their uniforms. The constructor either loads a
 * stored binary or starts a compile and link without asking for the outcome; Finish collects that
 * outcome, and Use, Slot and Id go through it, so a build error surfaces there. PrepareContext
 * fills a shared cache pointer that each program copies when it is made, so it must run first for
 * binaries to be reused. Setters write to the program currently in use, so call Use before Set.
 */
#include "engine/render/gl_shader.h"

#include "engine/render/gl_api.h"
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "engine/render/program_cache.h"

namespace hh {
namespace {

using Clock = std::chrono::steady_clock;

// Set by PrepareContext for the context in use.
std::shared_ptr<const ProgramCache> g_cache;
GlShader::BuildCounts g_counts;

// Only time spent inside the constructor and Finish is added. With 2 ms to start a build and 5 ms
// waiting in Finish, ms grows by 7, however long passes in between.
void AddTime(Clock::time_point since) {
    g_counts.ms += std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

GLuint StartCompile(GLenum type, const char* source) {
    // The adapted text must outlive glShaderSource, which copies it; the null length array means
    // the source is read up to its terminator.
    const std::string text = gl::ShaderForContext(source);
    const char* src = text.c_str();
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

// The compile log of a shader that failed, or empty.
std::string CompileFailure(GLuint s, const char* stage, const std::string& name) {
    GLint ok = 0;
    // Asking for the status makes the driver complete a background compile, so this is where the
    // waiting happens.
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    return "shader " + name + " (" + stage + "): " + log;
}

// GL can hold several error flags, and each glGetError call takes one. The cap of 16 ends the loop
// even if errors keep coming.
void ClearGlErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

}  // namespace

void GlShader::PrepareContext(const std::string& cacheDir) {
#if !defined(__EMSCRIPTEN__)
    // As many compiler threads as the driver likes (the browser decides for itself).
    if (epoxy_has_gl_extension("GL_KHR_parallel_shader_compile")) glMaxShaderCompilerThreadsKHR(0xFFFFFFFFu);
    else if (epoxy_has_gl_extension("GL_ARB_parallel_shader_compile")) glMaxShaderCompilerThreadsARB(0xFFFFFFFFu);
#endif
    // Dropped first, so a context that cannot hand out binaries does not inherit the previous
    // one's cache. Programs already made keep theirs through their own pointer.
    g_cache.reset();
    GLint formats = 0;
    // WebGL keeps no program binaries; desktop GL from 4.1 or with the extension does.
    if (!gl::kEs && (gl::ContextVersion() >= 41 || gl::HasExtension("GL_ARB_get_program_binary")))
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    ClearGlErrors();
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Without a binary format (a driver whose own shader cache is off, say) there is
    // nothing to keep.
    if (formats > 0 && !cacheDir.empty() && renderer && version)
        g_cache = std::make_shared<ProgramCache>(cacheDir, std::string(renderer) + "\n" + version);
}

GlShader::BuildCounts GlShader::Counts() { return g_counts; }

GlShader::GlShader(const char* vs, const char* fs, const char* name) : name_(name), cache_(g_cache) {
    const auto t0 = Clock::now();
    program_ = glCreateProgram();
    if (cache_) {
        const ProgramCache::Key key = cache_->KeyFor(vs, fs);
        cachePath_ = key.path;
        cacheIdentity_ = key.identity;
        if (const auto bin = cache_->Load(key)) {
            // The driver has the last word: a binary it does not take (a driver
            // update that kept its version string, a file damaged in a way the
            // checksum missed) fails to link, and the program is compiled instead.
            glProgramBinary(program_, bin->format, bin->bytes.data(), static_cast<GLsizei>(bin->bytes.size()));
            GLint ok = 0;
            glGetProgramiv(program_, GL_LINK_STATUS, &ok);
            ClearGlErrors();
            // Returning here leaves pending_ false and both shader ids 0, so Finish has nothing to
            // wait for or store.
            if (ok) {
                ++g_counts.fromCache;
                AddTime(t0);
                return;
            }
            glDeleteProgram(program_);
            program_ = glCreateProgram();
        }
        // The hint takes effect at the next link, so it has to come before glLinkProgram.
        glProgramParameteri(program_, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
    vertex_ = StartCompile(GL_VERTEX_SHADER, vs);
    fragment_ = StartCompile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program_, vertex_);
    glAttachShader(program_, fragment_);
    glLinkProgram(program_);
    pending_ = true;
    // Counted when the build starts, so a program that later fails is included.
    ++g_counts.compiled;
    AddTime(t0);
}

GlShader::~GlShader() {
    if (vertex_) glDeleteShader(vertex_);
    if (fragment_) glDeleteShader(fragment_);
    if (program_) glDeleteProgram(program_);
}

void GlShader::Finish() const {
    // Tested before pending_, so a failed program throws the same log at every use instead of
    // passing as finished.
    if (!failure_.empty()) throw std::runtime_error(failure_);
    if (!pending_) return;
    const auto t0 = Clock::now();
    pending_ = false;
    std::string failure = CompileFailure(vertex_, "vertex", name_);
    if (failure.empty()) failure = CompileFailure(fragment_, "fragment", name_);
    GLint ok = 0;
    if (failure.empty()) {
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(program_, sizeof log, nullptr, log);
            failure = "shader " + name_ + " (link): " + log;
        }
    }
    // A deleted shader stays alive while attached, so detaching first lets the driver free it now.
    // Zeroing the ids afterwards keeps the destructor from deleting them again.
    glDetachShader(program_, vertex_);
    glDetachShader(program_, fragment_);
    glDeleteShader(vertex_);
    glDeleteShader(fragment_);
    vertex_ = fragment_ = 0;
    if (!failure.empty()) {
        glDeleteProgram(program_);
        program_ = 0;
        failure_ = failure;
        AddTime(t0);
        throw std::runtime_error(failure_);
    }
    if (cache_) {
        GLint length = 0;
        glGetProgramiv(program_, GL_PROGRAM_BINARY_LENGTH, &length);
        if (length > 0 && static_cast<size_t>(length) <= ProgramCache::kMaxBinaryBytes) {
            ProgramBinary bin;
            bin.bytes.resize(static_cast<size_t>(length));
            GLsizei written = 0;
            GLenum format = 0;
            glGetProgramBinary(program_, length, &written, &format, bin.bytes.data());
            // The driver may write fewer bytes than it announced: with length 5000 and written
            // 4800, the buffer is cut to 4800 before it is stored.
            if (written > 0 && written <= length) {
                bin.bytes.resize(static_cast<size_t>(written));
                bin.format = format;
                cache_->Store(ProgramCache::Key{cachePath_, cacheIdentity_}, bin);
            }
        }
        // Failing to fetch a binary does not fail the program, so its GL errors are discarded.
        ClearGlErrors();
    }
    AddTime(t0);
}

void GlShader::Use() const {
    Finish();
    glUseProgram(program_);
}

// A slot is an index into uniforms_, so it stays valid when the vector grows. A name the linked
// program does not use gets location -1, which glUniform calls silently ignore.
int GlShader::Slot(const char* n) {
    auto it = slots_.find(n);
    if (it != slots_.end()) return it->second;
    Finish();
    Cached c;
    c.location = glGetUniformLocation(program_, n);
    uniforms_.push_back(c);
    return slots_.emplace(n, static_cast<int>(uniforms_.size() - 1)).first->second;
}

int GlShader::Uniform(const char* n) { return uniforms_[Slot(n)].location; }

// Compares bits, not numbers. Size 0 matches no setter, so the first value is sent even if it is
// zero. Uniform values belong to the program, so the copy still holds after other programs were in
// use.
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
