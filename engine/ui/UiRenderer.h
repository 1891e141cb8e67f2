#pragma once
// Draws a frame's UI draw list into the current framebuffer. The UI system works without one
// (headless runs keep the list for checks); the window and the offscreen tests install the GL one.

namespace eng {

class UiDrawList;

class UiRenderer {
public:
    virtual ~UiRenderer() = default;
    // width, height: the framebuffer in pixels.
    virtual void render(const UiDrawList& list, int width, int height) = 0;
};

}  // namespace eng
