#pragma once
// Texture set-up shared by the renderer's own pictures (the scene's, the shadow maps,
// the glyph atlas). Needs a current GL context.

#include <epoxy/gl.h>

namespace hh {

// A new 2D texture, bound to the active unit, clamped at its edges and read with
// `filter` both when shrunk and when enlarged. Its storage is still to be given.
inline GLuint NewClampedTexture(GLint filter) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    return tex;
}

}  // namespace hh
