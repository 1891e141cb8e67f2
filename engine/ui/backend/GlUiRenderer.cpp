#include "engine/ui/backend/GlUiRenderer.h"

#include <GLES3/gl3.h>
#include <imgui_impl_opengl3.h>

#include "engine/core/Log.h"
#include "engine/ui/Picture.h"
#include "engine/ui/UiDrawList.h"

namespace eng {

GlUiRenderer::GlUiRenderer() {
    painter_.makeCurrent();
    ready_ = ImGui_ImplOpenGL3_Init("#version 300 es");
    if (!ready_) logError("UI: the GL ES 3 backend did not start; nothing of the UI is drawn");
}

GlUiRenderer::~GlUiRenderer() {
    painter_.makeCurrent();
    for (auto& [p, t] : textures_) glDeleteTextures(1, &t.texture);
    if (ready_) ImGui_ImplOpenGL3_Shutdown();
}

ImTextureID GlUiRenderer::textureFor(const Picture& picture) {
    if (picture.width() <= 0 || picture.height() <= 0) return ImTextureID{};
    Uploaded& u = textures_[&picture];
    u.lastFrame = frame_;
    if (u.texture && u.version == picture.version()) return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(u.texture));
    if (!u.texture) glGenTextures(1, &u.texture);
    glBindTexture(GL_TEXTURE_2D, u.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.pixels().data());
    u.version = picture.version();
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(u.texture));
}

void GlUiRenderer::dropStaleTextures() {
    // Pictures not drawn for a while give their textures back; one that shows again is uploaded
    // again.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastFrame > 120) {
            glDeleteTextures(1, &it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlUiRenderer::render(const UiDrawList& list, int width, int height) {
    if (!ready_) return;
    ++frame_;
    painter_.makeCurrent();
    if (painter_.prepareFonts(list)) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    ImDrawData* data = painter_.paint(
        list, width, height, 0, [this](const Picture& p) { return textureFor(p); },
        [this] {
            ImGui_ImplOpenGL3_NewFrame();
            if (frameHook_) frameHook_();
        });
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    // The UI goes on top of whatever the last camera drew, on the screen.
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
    // The ImGui backend samples on unit 0 without clearing a sampler object there on ES 3 (it
    // does so only on desktop GL): a mipmapping sampler the 3D pass left bound made every UI
    // texture incomplete, and the UI drew black. It draws with its textures' own state, and the
    // renderer finds its sampler where it left it.
    GLint activeUnit = GL_TEXTURE0, unit0Sampler = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeUnit);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_SAMPLER_BINDING, &unit0Sampler);
    glBindSampler(0, 0);
    if (data) ImGui_ImplOpenGL3_RenderDrawData(data);
    glBindSampler(0, static_cast<GLuint>(unit0Sampler));
    glActiveTexture(static_cast<GLenum>(activeUnit));
    dropStaleTextures();
    if (afterDraw_) afterDraw_();
}

}  // namespace eng
