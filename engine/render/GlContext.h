#pragma once
// The OpenGL ES 3 context the renderer draws with. The window code (SDL) wraps its own context in
// an ExternalGlContext; tests and tools use an EglOffscreenContext. The renderer never includes a
// window library.

namespace eng {

class GlContext {
public:
    virtual ~GlContext() = default;
    // Makes the context current on this thread; false when it cannot.
    virtual bool makeCurrent() = 0;
    // Pixels the screen pass draws into.
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // The window (or the offscreen surface) changed size.
    virtual void setDrawableSize(int w, int h) = 0;
    // The framebuffer that stands for the screen: 0 for a window, an offscreen one otherwise.
    virtual unsigned screenFramebuffer() const { return 0; }
    // Shows the finished frame (swaps a window's buffers).
    virtual void present() {}
};

}  // namespace eng
