#pragma once
// The OpenGL the renderer draws with: desktop OpenGL 3.3 core through libepoxy, or, in
// the browser, OpenGL ES 3.0 (WebGL 2). The renderer is written against 3.3 core; the
// few places where the two differ ask here.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace hh::gl {

#if defined(__EMSCRIPTEN__)
inline constexpr bool kEs = true;
// ES reads and writes pictures only as red, green, blue, alpha.
inline constexpr GLenum kPictureLayout = GL_RGBA;
#else
inline constexpr bool kEs = false;
// The window's own byte order (blue, green, red, alpha), so a software rasteriser
// copies and blends a picture onto the window by its fast path.
inline constexpr GLenum kPictureLayout = GL_BGRA;
#endif

// A shader written for GLSL 3.30 core, made right for the context: for OpenGL ES
// (`es`) its "#version 330 core" line becomes "#version 300 es" with the default
// precisions ES asks for; for desktop GL it is handed back as it is.
std::string ShaderForContext(const std::string& source, bool es = kEs);

// The context's OpenGL version times ten (33 for 3.3); for ES, 30 and up.
int ContextVersion();
// Whether the context offers the extension `name` (always false on ES: the renderer
// asks only for desktop ones).
bool HasExtension(const char* name);

}  // namespace hh::gl
