/*
 * Opens a GL context, gives it a framebuffer of a fixed size and reads the drawn pixels back for
 * tests. create() leaves the new context current; clear() and read() bind the framebuffer but not
 * the context, so it must still be current when they run. The object owns the context and both GL
 * names and releases them when destroyed.
 */
#pragma once
// A GL ES 3 context without a display for pixel checks: EGL on Mesa's surfaceless platform with
// an RGBA framebuffer standing for the screen. create() returns null where EGL cannot give one.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <memory>
#include <vector>

namespace eng::test {

class OffscreenGl {
public:
    static std::unique_ptr<OffscreenGl> create(int width, int height) {
        // An extension entry point, so it is looked up at run time and may be null.
        auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getDisplay) return nullptr;
        EGLDisplay d = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) return nullptr;
        if (!eglBindAPI(EGL_OPENGL_ES_API)) return nullptr;
        const EGLint attrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        // No config and no surface: drawing goes to the framebuffer object made below.
        EGLContext ctx = eglCreateContext(d, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attrs);
        if (ctx == EGL_NO_CONTEXT || !eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) return nullptr;
        // From here on a return of null runs the destructor, which frees what has been stored so
        // far; the private constructor rules out make_unique.
        auto gl = std::unique_ptr<OffscreenGl>(new OffscreenGl);
        gl->display_ = d;
        gl->context_ = ctx;
        gl->width_ = width;
        gl->height_ = height;
        glGenRenderbuffers(1, &gl->colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, gl->colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &gl->fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl->colour_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return nullptr;
        return gl;
    }
    ~OffscreenGl() {
        // The GL names go first, as deleting them needs the context current.
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colour_);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    unsigned framebuffer() const { return fbo_; }
    void clear(float r, float g, float b) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glViewport(0, 0, width_, height_);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // RGBA bytes, bottom row first.
    std::vector<unsigned char> read() const {
        std::vector<unsigned char> px(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        // Packs rows without padding, to match the size of px; an alignment of 8 would stretch a
        // 3-pixel row from 12 to 16 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        return px;
    }

private:
    OffscreenGl() = default;
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
    unsigned fbo_ = 0, colour_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace eng::test
