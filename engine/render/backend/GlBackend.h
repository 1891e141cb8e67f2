#pragma once
// The OpenGL ES 3.0 backend: compiles shaders, uploads meshes and textures on first use (and
// again when they change), and draws the passes the render system hands it. GL state is cached
// to skip redundant calls; invalidateState() forgets the cache after other GL code ran.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlContext.h"
#include "engine/render/Shader.h"
#include "engine/render/backend/ProgramCache.h"
#include "engine/render/backend/RenderBackend.h"

namespace eng {

class CubeMap;
class Texture2D;
struct GlProgram;
struct GlMesh;

class GlBackend final : public RenderBackend {
public:
    // Null with error set when the context cannot be made current or lacks GLES 3. Linked
    // programs are kept in programCacheFolder for later runs (none: compiled every time).
    static std::unique_ptr<GlBackend> create(std::unique_ptr<GlContext> context, bool linear, std::string* error,
                                             const std::string& programCacheFolder = {});
    ~GlBackend() override;

    bool drawsPixels() const override { return true; }
    int screenWidth() const override { return context_->drawableWidth(); }
    int screenHeight() const override { return context_->drawableHeight(); }
    void setScreenSize(int w, int h) override { context_->setDrawableSize(w, h); }
    void beginFrame() override;
    void pass(const PassInfo& pass, std::span<const DrawItem> items) override;
    void bindScreen(bool clear) override;
    void showOnScreen(const RenderTarget& target) override;
    Image readPixels(const RenderTarget* target) override;
    void present() override { context_->present(); }
    void invalidateState() override;
    void shaderMade(const Shader& shader) override;
    bool readsDepthTexture(const Shader& shader) override;

private:
    GlBackend(std::unique_ptr<GlContext> context, bool linear);
    bool init(std::string* error, const std::string& programCacheFolder);
    unsigned compileProgram(const Shader& shader, std::string& log);

    GlProgram* program(const Shader& shader);
    GlMesh* mesh(const Mesh& mesh);
    unsigned textureName(const Texture& t, unsigned& target);
    unsigned framebufferOf(const RenderTarget* target);
    void bindFramebuffer(unsigned fbo);
    void useProgram(unsigned p);
    void bindVertexArray(unsigned vao);
    void bindTexture(int unit, unsigned target, unsigned name, const Texture* t);
    void uploadUnit(unsigned target, unsigned name);
    // Texture unit for uploads, above every unit a sampler gets (GLES 3 has at least 32).
    static constexpr int kUploadUnit = 31;
    void applyState(const ShaderState& s, bool invertCulling, bool depthOnly);
    void setColourMask(bool on);
    void setDepthWrite(bool on);
    void draw(const PassInfo& pass, const DrawItem& item, const Shader& shader);
    // eng_SceneColour: the pass's picture so far, copied for a draw that reads it.
    void copySceneColour(const PassInfo& pass);
    const Texture* defaultTexture(unsigned samplerType, const ShaderDefault* d) const;
    unsigned sampler(const Texture& t, bool hasMips);
    Vec4 colourValue(const Vec4& c) const;
    void checkErrors(const char* where);

    std::unique_ptr<GlContext> context_;
    bool linear_;
    std::unique_ptr<ProgramCache> programs_;
    // Every GPU slot made here names this token; slots of a dead backend are left alone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::shared_ptr<Texture2D> white_, black_, grey_, normal_;
    std::shared_ptr<CubeMap> cubeGrey_;
    std::shared_ptr<Shader> errorShader_;
    std::shared_ptr<Mesh> skyCube_;
    std::array<unsigned, 18> samplers_{};

    struct Cache {
        unsigned program = ~0u, vao = ~0u, fbo = ~0u;
        int blend = -1, cull = -1, frontCw = -1, depthWrite = -1, depthTest = -1, colourMask = -1;
        std::array<unsigned, 32> textures{}, targets{}, samplers{};
        int activeUnit = -1;
    } cache_;
    bool warnedErrors_ = false;
    unsigned sceneColour_ = 0;
    int sceneColourW_ = 0, sceneColourH_ = 0;
    unsigned sceneColourFormat_ = 0;
    bool sceneColourReady_ = false;
    // Scratch of one draw's light arrays: position, direction, colour, spot, right.
    std::array<std::array<Vec4, kMaxObjectLights>, 5> lightData_{};
};

}  // namespace eng
