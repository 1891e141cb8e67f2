#pragma once
// The renderer of an engine. In the frame's render hook it draws every enabled camera in the
// order of their depth, each into its target texture or the screen; the GUI pass draws on top
// afterwards, and the frame is shown at the frame's end.
//
// A camera's draw: cull the mesh renderers of its layers against its view, mark them visible,
// call onWillDraw(camera) on the runnable behaviours of each object about to be drawn (they may
// render other cameras then, as a mirror does), then clear, draw the sky and the objects by
// queue: opaque ones front to back, transparent ones back to front, each with its most important
// lights.
//
//   engine.addSystem(eng::RenderSystem::createNull(engine));          // headless
//   engine.addSystem(eng::RenderSystem::createGl(engine, std::move(context)));

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/Bounds.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/ShaderLibrary.h"

namespace eng {

class Camera;
class Engine;
class GlContext;
class Light;
class Material;
class SceneObject;
class MeshRenderer;
class RenderBackend;
class RenderTarget;
struct DrawItem;
struct PassLight;

class RenderSystem : public EngineSystem {
public:
    // Draws nothing; width × height is the screen size cameras see (pixels, >= 1).
    static std::unique_ptr<RenderSystem> createNull(Engine& engine, int width = 800, int height = 480,
                                                    ColourSpace colourSpace = ColourSpace::Gamma);
    // Draws with OpenGL ES 3 through the context; null with error set when the context cannot
    // be made current or is not GLES 3. Linked programs are kept in "shader-cache" under the
    // engine's persistent folder, when it has one, for the next start.
    static std::unique_ptr<RenderSystem> createGl(Engine& engine, std::unique_ptr<GlContext> context,
                                                  ColourSpace colourSpace = ColourSpace::Gamma,
                                                  std::string* error = nullptr);
    // The engine's renderer, or null.
    static RenderSystem* of(Engine& engine);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    Engine& engine() const { return *engine_; }
    bool drawsPixels() const;
    ColourSpace colourSpace() const { return colourSpace_; }
    RenderSettings& settings() { return settings_; }
    ShaderGlobals& globals() { return globals_; }
    ShaderLibrary& shaders() { return shaders_; }
    std::shared_ptr<Shader> findShader(std::string_view name) { return shaders_.find(name); }

    // While set, front and back faces swap (a mirrored view flips the winding).
    bool invertCulling() const { return invertCulling_; }
    void setInvertCulling(bool on) { invertCulling_ = on; }

    int screenWidth() const;
    int screenHeight() const;
    // The window's drawable changed size (pixels).
    void setScreenSize(int w, int h);

    // Draws one camera now into its target or the screen (nested calls from render hooks work).
    void renderCamera(Camera& camera);
    // Pixels of a target, or of the screen for null; bottom row first. Empty on the null backend.
    Image readPixels(const RenderTarget* target = nullptr);
    // The screen as it was last drawn, as a PNG; false with one log line on failure.
    bool saveScreenshot(const std::string& path);
    // Other GL code (the UI) changed GL state behind the renderer's back.
    void invalidateGpuState();

    struct Stats {
        int passes = 0;  // camera and depth passes drawn
        int draws = 0;  // objects submitted
        int culled = 0;  // renderers left out by culling or layer
    };
    // Totals of the last frame's render hook (and of renderNow calls since).
    const Stats& stats() const { return stats_; }

    // ---- EngineSystem --------------------------------------------------------------------------
    void render(Engine&) override;
    void frameEnd(Engine&) override;
    int order() const override { return 100; }

    // ---- Components (they register themselves) -------------------------------------------------
    void add(Camera* c);
    void add(Light* l);
    void add(MeshRenderer* r);
    void remove(Camera* c);
    void remove(Light* l);
    void remove(MeshRenderer* r);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    // True for a renderer marked with this stamp in the last frame drawn or the current one.
    bool seenRecently(std::uint64_t stamp) const {
        return stamp != 0 && (stamp == stamp_ || (inRender_ && stamp + 1 == stamp_));
    }

private:
    RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend, ColourSpace colourSpace);
    void adoptExisting(SceneObject& o);
    void gatherLights(std::vector<PassLight>& out, std::vector<const Light*>& sources, bool linear);
    void chooseLights(DrawItem& item, const Bounds& bounds, int layer, const std::vector<PassLight>& lights,
                      const std::vector<const Light*>& sources);
    std::shared_ptr<RenderTarget> depthTargetFor(const Camera& cam, int w, int h);
    // The picture screen cameras draw into this frame: null at full resolution.
    RenderTarget* scaledScreenFor(float scale);

    Engine* engine_;
    std::unique_ptr<RenderBackend> backend_;
    ColourSpace colourSpace_;
    RenderSettings settings_;
    ShaderGlobals globals_;
    ShaderLibrary shaders_;
    std::shared_ptr<Material> errorMaterial_;
    bool invertCulling_ = false;
    std::shared_ptr<RenderTarget> scaledScreen_;  // kept between frames; made on the first scaled one
    RenderTarget* screenTarget_ = nullptr;  // this frame's scaled picture, or null
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::map<const Camera*, std::shared_ptr<RenderTarget>> depthTargets_;
    struct Scratch;
    std::vector<std::unique_ptr<Scratch>> scratch_;
    std::vector<std::pair<float, std::uint16_t>> pick_;
    std::uint64_t stamp_ = 0;
    bool inRender_ = false;
    int depth_ = 0;  // nesting of renderCamera
    bool warnedDepth_ = false;
    Stats stats_;
};

}  // namespace eng
