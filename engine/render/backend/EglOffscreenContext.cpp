/*
 * Sets up an EGL context that has no surface and gives it a framebuffer made of two renderbuffers,
 * colour and depth, to act as the screen. create() goes through display, API, context,
 * makeCurrent() and makeFramebuffer() in that order, since each step needs the one before, and
 * gives null with a message when one fails. The GL names belong to the context, so it must be
 * current whenever they are made, resized or deleted. The destructor undoes the context and
 * framebuffer but leaves the display initialised.
 */
#include "engine/render/backend/EglOffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>

namespace eng {

namespace {
// Callers may pass null when they don't want the message.
void setError(std::string* error, const std::string& what) {
    if (error) *error = what;
}
}  // namespace

std::unique_ptr<EglOffscreenContext> EglOffscreenContext::create(int width, int height, bool srgb, std::string* error) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // An extension function has to be looked up at run time and may be absent.
    if (!getPlatformDisplay) {
        setError(error, "EGL has no eglGetPlatformDisplayEXT");
        return nullptr;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        setError(error, "EGL surfaceless display cannot be initialised");
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound on this thread, so this comes first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        setError(error, "EGL cannot bind the OpenGL ES API");
        return nullptr;
    }
    const EGLint configAttrs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttrs, &config, 1, &count);
    const EGLint contextAttrs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // Surfaceless contexts need no config when EGL_KHR_no_config_context is there.
    EGLContext context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttrs);
    if (context == EGL_NO_CONTEXT) {
        setError(error, "EGL cannot create an OpenGL ES 3 context");
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. From here ctx owns the context, so
    // the early returns below clean up through the destructor.
    std::unique_ptr<EglOffscreenContext> ctx(new EglOffscreenContext());
    ctx->display_ = display;
    ctx->context_ = context;
    ctx->srgb_ = srgb;
    // The size and srgb_ must be set before makeFramebuffer(), which reads them for its storage.
    ctx->width_ = std::max(1, width);
    ctx->height_ = std::max(1, height);
    if (!ctx->makeCurrent()) {
        setError(error, "EGL cannot make the context current");
        return nullptr;
    }
    ctx->makeFramebuffer();
    // Checks the framebuffer that makeFramebuffer() left bound.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        setError(error, "the offscreen framebuffer is incomplete");
        return nullptr;
    }
    return ctx;
}

EglOffscreenContext::~EglOffscreenContext() {
    if (!display_) return;
    auto display = static_cast<EGLDisplay>(display_);
    if (context_) {
        // Without a current context the delete calls would not reach this context's objects.
        if (makeCurrent()) freeFramebuffer();
        // EGL puts off destroying a context while it is current, so it is released first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(context_));
    }
    // The display stays initialised: other contexts of this process may share it.
}

bool EglOffscreenContext::makeCurrent() {
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

// Leaves fbo_ bound, which create() relies on for its completeness check. The attachments refer to
// the renderbuffers by name, so setDrawableSize() can change their storage later.
void EglOffscreenContext::makeFramebuffer() {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, srgb_ ? GL_SRGB8_ALPHA8 : GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

void EglOffscreenContext::freeFramebuffer() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names make a second call do nothing.
    fbo_ = colour_ = depth_ = 0;
}

void EglOffscreenContext::setDrawableSize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    // An unchanged size, after clamping to 1, keeps the picture. A real change gives new storage
    // with undefined contents, so the next frame has to draw it afresh.
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    // Same framebuffer name, new storage: the renderer keeps drawing into screenFramebuffer().
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, srgb_ ? GL_SRGB8_ALPHA8 : GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // The framebuffer binding is not touched here, so a renderer that remembers what it bound
    // stays right.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
}

}  // namespace eng
