#include "engine/render/gl_api.h"

namespace hh::gl {

std::string ShaderForContext(const std::string& source, bool es) {
    if (!es) return source;
    static constexpr const char kDesktop[] = "#version 330 core";
    // Everything at high precision: positions in metres across the town and the
    // shadow lookups need it, and every WebGL 2 device has it.
    static constexpr const char kEsPrelude[] =
        "#version 300 es\n"
        "precision highp float;\n"
        "precision highp int;\n"
        "precision highp sampler2D;\n"
        "precision highp sampler2DShadow;\n";
    const size_t at = source.find(kDesktop);
    if (at == std::string::npos) return kEsPrelude + source;
    size_t end = source.find('\n', at);
    end = end == std::string::npos ? source.size() : end + 1;
    return source.substr(0, at) + kEsPrelude + source.substr(end);
}

int ContextVersion() {
#if defined(__EMSCRIPTEN__)
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    return major * 10 + minor;
#else
    return epoxy_gl_version();
#endif
}

bool HasExtension(const char* name) {
#if defined(__EMSCRIPTEN__)
    (void)name;
    return false;
#else
    return epoxy_has_gl_extension(name);
#endif
}

}  // namespace hh::gl
