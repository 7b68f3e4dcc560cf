#pragma once
// One linked GLSL program with its uniform locations looked up once.
//
// Building starts when the program is made and is waited for when it is first used:
// where the driver compiles in the background (GL_KHR_parallel_shader_compile or
// GL_ARB_parallel_shader_compile) programs made one after the other compile side by
// side. A program built before by the same driver is loaded from the program cache
// instead (see program_cache.h), once PrepareContext found the driver able to.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace hh {

class ProgramCache;

class GlShader {
public:
    // How programs are built on the current context: background compiling where the
    // driver offers it, and the program cache in `cacheDir` (none when empty) where the
    // driver can hand out binaries. Call once the context is current, before programs
    // are made; without it programs are compiled, one at a time.
    static void PrepareContext(const std::string& cacheDir);
    // Programs made since the process started: compiled, loaded from the cache, and
    // the wall time spent making and waiting for them.
    struct BuildCounts {
        int compiled = 0;
        int fromCache = 0;
        double ms = 0.0;
    };
    static BuildCounts Counts();

    // Starts compiling and linking (or loads the cached binary). A failure is reported
    // when the program is first used (or by Finish): std::runtime_error with the
    // driver's log.
    GlShader(const char* vertexSource, const char* fragmentSource, const char* name);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Waits for the build; throws std::runtime_error when it failed. Done by every use.
    void Finish() const;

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
    unsigned Id() const {
        Finish();
        return program_;
    }

private:
    // The last value sent to each uniform: a value that did not change is not sent
    // again, which spares the driver a state change on most draws.
    struct Cached {
        int location = -1;
        float value[16];
        int size = 0;  // floats held; 0: nothing sent yet
    };
    bool Same(Cached& c, const float* v, int n);

    mutable unsigned program_ = 0;
    mutable unsigned vertex_ = 0, fragment_ = 0;  // while the build is pending
    mutable bool pending_ = false;
    mutable std::string failure_;  // why the build failed, once it did
    std::string name_;
    std::shared_ptr<const ProgramCache> cache_;
    std::string cachePath_;
    uint64_t cacheIdentity_ = 0;
    std::unordered_map<std::string, int> slots_;
    std::vector<Cached> uniforms_;
};

}  // namespace hh
