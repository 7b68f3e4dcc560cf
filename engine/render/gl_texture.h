#pragma once
// Texture set-up shared by the renderer's own pictures (the scene's, the interface's,
// the shadow maps, the glyph atlas). Needs a current GL context.

#include "engine/render/gl_api.h"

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

// A picture drawn off the window: a texture in the window's own byte order (blue,
// green, red, alpha: asked for by handing the driver that layout), so putting it onto
// the window needs no reordering of bytes and a software rasteriser copies and blends
// it by its fast path; with a depth buffer when asked.
struct PictureTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;

    // Made anew unless it already is `w` x `h`; `fresh` tells which. False (and
    // nothing made) when the driver refuses it.
    bool Fit(int width, int height, GLint filter, bool withDepth, bool& fresh) {
        fresh = false;
        if (fbo && w == width && h == height) return true;
        Free();
        fresh = true;
        color = NewClampedTexture(filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, gl::kPictureLayout, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            Free();
            return false;
        }
        w = width;
        h = height;
        return true;
    }

    void Free() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        w = h = 0;
    }
};

}  // namespace hh
