// The render system: components, cameras in depth order, culling, render hooks, light choice and
// the hand-over of sorted draws to the backend.
//
// Section index
//   1. Construction
//   2. Components
//   3. The frame
//   4. One camera
//   5. Lights
//   6. Read-back

#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture2D.h"
#include "engine/render/backend/GlBackend.h"
#include "engine/render/backend/NullBackend.h"

namespace eng {

namespace {
// Cameras may be nested this many deep, counting the outermost; two mirrors facing each other
// could otherwise recurse without end.
constexpr int kMaxNesting = 8;

float luminance(const Colour& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
// The sRGB transfer curve: a straight line near black, a power above it. 0.5 becomes about 0.214.
float srgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// What culling found for one renderer. The matrix and box are kept from that moment, so a hook
// that moves the object changes later cameras, not this one.
struct Visible {
    MeshRenderer* renderer;
    Mat4 objectToWorld;
    Bounds bounds;
};
}  // namespace

// Per nesting level, so a camera drawn from a render hook does not overwrite its caller's lists.
struct RenderSystem::Scratch {
    std::vector<Visible> visible;
    std::vector<DrawItem> items;
    std::vector<PassLight> lights;
    std::vector<const Light*> sources;
    std::vector<SceneObject*> multiHooked;
};

// ---- 1. Construction ------------------------------------------------------------------------------

RenderSystem::RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend, ColourSpace colourSpace)
    : engine_(&engine),
      backend_(std::move(backend)),
      colourSpace_(colourSpace),
      shaders_([&engine](const std::string& rel) { return engine.assets().resolve(rel); }) {
    // Set before the error shader is requested, so shaders made from here on are announced to the
    // backend.
    shaders_.onMade = [this](const Shader& s) { backend_->shaderMade(s); };
    errorMaterial_ = std::make_shared<Material>(shaders_.errorShader());
    errorMaterial_->name = "error";
    RenderAssets::install(engine, *this);
    // Components made before the renderer joined the engine.
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (auto& root : scene->roots()) adoptExisting(*root);
}

std::unique_ptr<RenderSystem> RenderSystem::createNull(Engine& engine, int width, int height, ColourSpace colourSpace) {
    return std::unique_ptr<RenderSystem>(
        new RenderSystem(engine, std::make_unique<NullBackend>(width, height), colourSpace));
}

std::unique_ptr<RenderSystem> RenderSystem::createGl(Engine& engine, std::unique_ptr<GlContext> context,
                                                     ColourSpace colourSpace, std::string* error) {
    std::string programCache;
    if (!engine.persistentFolder().empty()) programCache = engine.persistentFolder() + "/shader-cache";
    auto backend = GlBackend::create(std::move(context), colourSpace == ColourSpace::Linear, error, programCache);
    if (!backend) return nullptr;
    return std::unique_ptr<RenderSystem>(new RenderSystem(engine, std::move(backend), colourSpace));
}

RenderSystem* RenderSystem::of(Engine& engine) { return engine.system<RenderSystem>(); }

RenderSystem::~RenderSystem() {
    // Components can outlive the renderer; clearing their pointer keeps a mesh renderer's
    // destructor from calling remove() on a dead system.
    for (Camera* c : cameras_) c->setSystem(nullptr);
    for (Light* l : lights_) l->setSystem(nullptr);
    for (MeshRenderer* r : renderers_) r->setSystem(nullptr);
    RenderAssets::uninstall(*engine_);
    // Released in the body, while the backend and shader library members still exist.
    depthTargets_.clear();
    errorMaterial_.reset();
    scratch_.clear();
}

bool RenderSystem::drawsPixels() const { return backend_->drawsPixels(); }
int RenderSystem::screenWidth() const { return backend_->screenWidth(); }
int RenderSystem::screenHeight() const { return backend_->screenHeight(); }
void RenderSystem::setScreenSize(int w, int h) { backend_->setScreenSize(w, h); }
void RenderSystem::invalidateGpuState() { backend_->invalidateState(); }

// ---- 2. Components --------------------------------------------------------------------------------

void RenderSystem::adoptExisting(SceneObject& o) {
    for (auto& c : o.components()) {
        if (auto* cam = dynamic_cast<Camera*>(c.get())) add(cam);
        else if (auto* l = dynamic_cast<Light*>(c.get())) add(l);
        else if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) add(r);
    }
    for (auto& ch : o.children()) adoptExisting(*ch);
}

namespace {
template <class T>
void addTo(std::vector<T*>& list, T* item, RenderSystem* rs) {
    // Null and repeated items are ignored, so a component that is both adopted and attached is
    // listed once.
    if (!item || std::find(list.begin(), list.end(), item) != list.end()) return;
    list.push_back(item);
    item->setSystem(rs);
}
template <class T>
void removeFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    item->setSystem(nullptr);
}
}  // namespace

void RenderSystem::add(Camera* c) { addTo(cameras_, c, this); }
void RenderSystem::add(Light* l) { addTo(lights_, l, this); }
void RenderSystem::add(MeshRenderer* r) { addTo(renderers_, r, this); }
void RenderSystem::remove(Camera* c) {
    removeFrom(cameras_, c);
    // The map is keyed by address; a stale entry could pass to a new camera made at the same
    // place, and would keep its target alive.
    depthTargets_.erase(c);
}
void RenderSystem::remove(Light* l) { removeFrom(lights_, l); }
void RenderSystem::remove(MeshRenderer* r) { removeFrom(renderers_, r); }

// ---- 3. The frame ---------------------------------------------------------------------------------

void RenderSystem::render(Engine&) {
    // A new number per frame; renderers that survive culling are marked with it, and isVisible()
    // hands that mark back to the system.
    ++stamp_;
    inRender_ = true;
    stats_ = {};
    backend_->beginFrame();
    std::vector<Camera*> cams;
    for (Camera* c : cameras_)
        if (c->enabled() && c->object().activeInHierarchy() && !c->object().destroyRequested()) cams.push_back(c);
    // Lower depth draws first. The stable sort keeps cameras of equal depth in the order they
    // joined.
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // A clean screen each frame for partial viewports and the GUI, unless the first camera on the
    // screen clears all of it anyway.
    const auto first = std::find_if(cams.begin(), cams.end(), [](const Camera* c) { return !c->targetTexture; });
    const bool firstClearsAll = first != cams.end() && (*first)->rect == Vec4(0, 0, 1, 1) &&
                                ((*first)->clearFlags == ClearFlags::Skybox || (*first)->clearFlags == ClearFlags::SolidColour);
    if (!firstClearsAll) backend_->bindScreen(true);
    screenTarget_ = scaledScreenFor(settings_.renderScale);
    if (screenTarget_ && !firstClearsAll) {
        // The reduced picture is reused between frames, so it is cleared to black by a pass with
        // no draws.
        PassInfo clear;
        clear.target = screenTarget_;
        clear.viewportW = screenTarget_->width();
        clear.viewportH = screenTarget_->height();
        clear.clear = ClearFlags::SolidColour;
        clear.background = Colour(0, 0, 0, 1);
        backend_->pass(clear, {});
    }
    for (Camera* c : cams) renderCamera(*c);
    // Stretched over the screen once the last camera is done; the pointer is then dropped so
    // nothing outside this frame draws into it.
    if (screenTarget_) backend_->showOnScreen(*screenTarget_);
    screenTarget_ = nullptr;
    backend_->bindScreen(false);
    inRender_ = false;
}

RenderTarget* RenderSystem::scaledScreenFor(float scale) {
    // Written as a negated comparison so that a NaN scale also means full size.
    if (!backend_->drawsPixels() || !(scale < 1.0f)) return nullptr;
    scale = std::max(scale, kMinRenderScale);
    // With a 1920 by 1080 screen, 0.5 gives 960 by 540, while 0.1 is first raised to 0.4 and gives
    // 768 by 432.
    const int w = std::max(1, static_cast<int>(static_cast<float>(screenWidth()) * scale + 0.5f));
    const int h = std::max(1, static_cast<int>(static_cast<float>(screenHeight()) * scale + 0.5f));
    if (!scaledScreen_) {
        scaledScreen_ = std::make_shared<RenderTarget>(w, h, 24, false);
        scaledScreen_->name = "scaled screen";
        scaledScreen_->setFilterMode(FilterMode::Bilinear);
        scaledScreen_->setWrapMode(WrapMode::Clamp);
    }
    // One target serves frame after frame and is resized only when the screen or the scale
    // changes.
    if (scaledScreen_->width() != w || scaledScreen_->height() != h) scaledScreen_->resize(w, h);
    return scaledScreen_.get();
}

void RenderSystem::frameEnd(Engine&) { backend_->present(); }

// ---- 4. One camera --------------------------------------------------------------------------------

std::shared_ptr<RenderTarget> RenderSystem::depthTargetFor(const Camera& cam, int w, int h) {
    auto& t = depthTargets_[&cam];
    if (!t) {
        t = std::make_shared<RenderTarget>(w, h, 24, true);
        t->name = "camera depth";
    }
    t->resize(w, h);
    return t;
}

// Builds the pass description, culls, runs the hooks, then gathers lights, sorts the draws and
// hands them over. The order matters: hooks may change materials and light settings, so these are
// read after them. A hook may call back into this method, hence the nesting level and the separate
// lists for each level.
void RenderSystem::renderCamera(Camera& cam) {
    // depth_ is 0 for the outermost camera, so levels 0 to 7 draw and a ninth is skipped, with one
    // warning per render system.
    if (depth_ >= kMaxNesting) {
        if (!warnedDepth_) logWarning("render hooks nest cameras more than " + std::to_string(kMaxNesting) + " deep; the deepest is skipped");
        warnedDepth_ = true;
        return;
    }
    // Held by unique_ptr, so s stays valid when a nested call adds a level and the vector moves
    // its pointers.
    if (scratch_.size() <= static_cast<size_t>(depth_)) scratch_.push_back(std::make_unique<Scratch>());
    Scratch& s = *scratch_[static_cast<size_t>(depth_)];
    struct Nest {
        int& d;
        explicit Nest(int& x) : d(x) { ++d; }
        ~Nest() { --d; }
    } nest(depth_);

    int tw = 0, th = 0;
    cam.targetSize(tw, th);
    PassInfo pass;
    pass.target = cam.targetTexture.get();
    if (!pass.target && screenTarget_) {
        // The screen at the render scale: the same view, fewer pixels.
        pass.target = screenTarget_;
        tw = screenTarget_->width();
        th = screenTarget_->height();
    }
    const Vec4 r = glm::clamp(cam.rect, Vec4(0), Vec4(1));
    pass.viewportX = static_cast<int>(r.x * static_cast<float>(tw) + 0.5f);
    pass.viewportY = static_cast<int>(r.y * static_cast<float>(th) + 0.5f);
    // Clipped to what is left of the target and never below one pixel: x 0.75 with width 0.5 on
    // 800 pixels gives a start of 600 and a width of 200.
    pass.viewportW = std::max(1, static_cast<int>(std::min(r.z, 1.0f - r.x) * static_cast<float>(tw) + 0.5f));
    pass.viewportH = std::max(1, static_cast<int>(std::min(r.w, 1.0f - r.y) * static_cast<float>(th) + 0.5f));
    pass.clear = cam.clearFlags;
    pass.background = cam.background;
    pass.view = cam.worldToCameraMatrix();
    pass.projection = cam.projectionMatrix();
    pass.viewProjection = pass.projection * pass.view;
    pass.cameraPosition = Vec3(glm::inverse(pass.view)[3]);
    // Near, far, 1 / far (0 when far is not positive, avoiding a division by zero) and a flag that
    // is 1 for orthographic.
    pass.clipPlanes = {cam.nearClip, cam.farClip, cam.farClip > 0 ? 1.0f / cam.farClip : 0.0f, cam.orthographic ? 1.0f : 0.0f};
    // Pointers, so changes that hooks make to globals and settings still reach this pass.
    pass.globals = &globals_;
    pass.settings = &settings_;
    pass.time = static_cast<float>(engine_->time().gameTime());
    pass.deltaTime = engine_->time().frameDuration();
    const Frustum frustum(pass.viewProjection);

    // Cull. No game code runs in this loop, so the renderer list stays put.
    s.visible.clear();
    for (MeshRenderer* mr : renderers_) {
        if (!mr->enabled() || !mr->mesh || !mr->object().activeInHierarchy() || mr->object().destroyRequested()) continue;
        const int layer = mr->layer();
        if (!(cam.cullingMask & (1u << static_cast<unsigned>(layer & 31)))) {
            ++stats_.culled;
            continue;
        }
        const Mat4 m = mr->transform().localToWorld();
        const Bounds b = mr->boundsOverride() ? *mr->boundsOverride() : mr->mesh->bounds().transformed(m);
        if (!frustum.intersects(b)) {
            ++stats_.culled;
            continue;
        }
        mr->markSeen(stamp_);
        s.visible.push_back({mr, m, b});
    }

    // Render hooks, once per object; they may draw other cameras (a mirror) or change materials.
    s.multiHooked.clear();
    for (size_t i = 0; i < s.visible.size(); ++i) {
        SceneObject& o = s.visible[i].renderer->object();
        int renderersHere = 0;
        for (size_t c = 0; c < o.components().size(); ++c)
            if (dynamic_cast<MeshRenderer*>(o.components()[c].get())) ++renderersHere;
        // Only an object with several renderers can turn up twice, so the common single one skips
        // the search. With two visible renderers the second finds the object listed and moves on.
        if (renderersHere > 1) {
            if (std::find(s.multiHooked.begin(), s.multiHooked.end(), &o) != s.multiHooked.end()) continue;
            s.multiHooked.push_back(&o);
        }
        // Walked by index with the size read each time, since a hook may add components to its
        // object.
        for (size_t c = 0; c < o.components().size(); ++c)
            if (auto* b = dynamic_cast<Behaviour*>(o.components()[c].get()); b && b->runnable() && b->started())
                b->onWillDraw(cam);
    }

    // Lights are read after the hooks: a mirror's hook changes the pixel light count.
    gatherLights(s.lights, s.sources, colourSpace_ == ColourSpace::Linear);
    pass.lights = s.lights;
    pass.invertCulling = invertCulling_;

    s.items.clear();
    for (size_t i = 0; i < s.visible.size(); ++i) {
        const Visible& v = s.visible[i];
        if (!v.renderer->enabled() || !v.renderer->mesh) continue;  // a hook may have switched it off
        DrawItem item;
        item.renderer = v.renderer;
        item.mesh = v.renderer->mesh.get();
        // A missing material, or one without a shader, is replaced by the error material, so the
        // object is still submitted.
        const Material* mat = v.renderer->sharedMaterial() ? v.renderer->sharedMaterial().get() : errorMaterial_.get();
        if (!mat->shader()) mat = errorMaterial_.get();
        item.material = mat;
        item.shader = mat->shader().get();
        item.objectToWorld = v.objectToWorld;
        item.queue = mat->renderQueue();
        const Vec3 d = v.bounds.center - pass.cameraPosition;
        // Squared distance is enough for ordering and saves a root: an offset of (3, 0, 4) gives
        // 25.
        item.distance = glm::dot(d, d);
        item.order = static_cast<int>(i);
        chooseLights(item, v.bounds, v.renderer->layer(), s.lights, s.sources);
        s.items.push_back(item);
    }
    // Queues ascend. Transparent draws go far to near so blending builds up from the back; opaque
    // ones are grouped by shader and material to cut state changes, then near to far so hidden
    // pixels can be rejected early. Pointer order only forms the groups. The final order test
    // makes ties repeatable, as std::sort is not stable.
    std::sort(s.items.begin(), s.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue >= kQueueTransparent) {
            if (a.distance != b.distance) return a.distance > b.distance;
        } else {
            if (a.shader != b.shader) return a.shader < b.shader;
            if (a.material != b.material) return a.material < b.material;
            if (a.distance != b.distance) return a.distance < b.distance;
        }
        return a.order < b.order;
    });

    // The depth pre-pass costs a draw of every opaque object: only when something drawn reads it,
    // and at the size the camera asks for.
    bool depthRead = false;
    if (cam.depthTextureMode == DepthTextureMode::Depth && backend_->drawsPixels())
        for (const DrawItem& it : s.items)
            if (it.shader && backend_->readsDepthTexture(*it.shader)) {
                depthRead = true;
                break;
            }
    if (depthRead) {
        // A 1280 by 720 viewport at scale 0.5 gives a 640 by 360 depth target; the scale is held
        // to 0.25..1.
        const float scale = std::clamp(cam.depthTextureScale, 0.25f, 1.0f);
        const int dw = std::max(1, static_cast<int>(static_cast<float>(pass.viewportW) * scale + 0.5f));
        const int dh = std::max(1, static_cast<int>(static_cast<float>(pass.viewportH) * scale + 0.5f));
        auto target = depthTargetFor(cam, dw, dh);
        // A copy of the main pass with its own target, so both use the same view; its viewport
        // starts at 0 because the target holds just this camera's picture.
        PassInfo depthPass = pass;
        depthPass.target = target.get();
        depthPass.viewportX = depthPass.viewportY = 0;
        depthPass.viewportW = dw;
        depthPass.viewportH = dh;
        depthPass.depthOnly = true;
        depthPass.clear = ClearFlags::DepthOnly;
        // The list is sorted by queue, so the opaque draws are a prefix that ends at the first
        // transparent one.
        const auto opaqueEnd = std::find_if(s.items.begin(), s.items.end(),
                                            [](const DrawItem& it) { return it.queue >= kQueueTransparent; });
        backend_->pass(depthPass, std::span<const DrawItem>(s.items.data(), static_cast<size_t>(opaqueEnd - s.items.begin())));
        ++stats_.passes;
        // Set after the depth pass has been submitted, so that pass is not given the texture it
        // writes. The map keeps the target alive when the local pointer goes.
        pass.depthTexture = target->depthTexture().get();
    }

    if (pass.clear == ClearFlags::Skybox) {
        const Skybox* own = cam.object().get<Skybox>();
        // The camera's own sky wins when its component is enabled and has a material; otherwise
        // the scene-wide one is used, which may be null.
        const Material* sky = own && own->enabled() && own->material ? own->material.get() : settings_.skybox.get();
        pass.skybox = sky;
    }
    backend_->pass(pass, s.items);
    ++stats_.passes;
    stats_.draws += static_cast<int>(s.items.size());
}

// ---- 5. Lights ------------------------------------------------------------------------------------

void RenderSystem::gatherLights(std::vector<PassLight>& out, std::vector<const Light*>& sources, bool linear) {
    // Both lists grow together, so an index into one fits the other; chooseLights() depends on it.
    out.clear();
    sources.clear();
    for (const Light* l : lights_) {
        if (!l->enabled() || !l->object().activeInHierarchy() || l->object().destroyRequested()) continue;
        const float intensity = std::clamp(l->intensity, 0.0f, kMaxLightIntensity);
        if (intensity <= 0) continue;
        PassLight p;
        const Transform& t = l->transform();
        const Vec3 fwd = glm::normalize(t.forward());
        const Vec3 right = glm::normalize(t.right());
        Colour c = l->colour;
        // Converted before the intensity is applied, since the curve would bend a scaled value.
        if (linear) c = {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b), c.a};
        // Kept above zero because chooseLights() divides by it.
        const float range = std::max(l->range, 1e-3f);
        p.colour = Vec4(c.r * intensity, c.g * intensity, c.b * intensity, range);
        p.direction = Vec4(fwd, -1);
        p.right = Vec4(right, 0);
        // position.w tells the kinds apart: 0 directional, 1 point, 2 spot. chooseLights()
        // branches on it.
        switch (l->type) {
            case LightType::Directional: p.position = Vec4(t.position(), 0); break;
            case LightType::Point: p.position = Vec4(t.position(), 1); break;
            case LightType::Spot: {
                p.position = Vec4(t.position(), 2);
                // A 60 degree cone has a half angle of 30: x is cos 30, about 0.866, y is cos 24,
                // about 0.914, and z is about 1.732. The clamp keeps the tangent finite and above
                // zero.
                const float half = std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * kDegToRad;
                // The edge fades over the outer fifth of the cone.
                p.spot = Vec4(std::cos(half), std::cos(half * 0.8f), 1.0f / std::tan(half), 0);
                p.cookie = l->cookie.get();
                break;
            }
        }
        out.push_back(p);
        sources.push_back(l);
    }
}

// Scores the lights for one object, sets the brightest directional light aside as the sun, and
// fills item.lights with the sun first and then the best of the others, strongest first.
void RenderSystem::chooseLights(DrawItem& item, const Bounds& bounds, int layer, const std::vector<PassLight>& lights,
                                const std::vector<const Light*>& sources) {
    item.lightCount = 0;
    if (lights.empty()) return;
    const int limit = std::clamp(settings_.pixelLightCount, 0, kMaxObjectLights);
    const std::uint32_t bit = 1u << static_cast<unsigned>(layer & 31);
    int sun = -1;
    float sunScore = -1;
    // No game code runs while lights are chosen, so one scratch list serves every nesting level.
    auto& picked = pick_;
    picked.clear();
    const float radius = glm::length(bounds.extents);
    for (size_t i = 0; i < lights.size(); ++i) {
        if (!(sources[i]->cullingMask & bit)) continue;
        const PassLight& l = lights[i];
        const float strength = luminance(sources[i]->colour) * std::clamp(sources[i]->intensity, 0.0f, kMaxLightIntensity);
        float score;
        if (l.position.w == 0) {
            // The brightest directional light always comes; any other competes with the rest.
            if (strength > sunScore) {
                // The displaced sun joins the rest: with strengths 1, 3 and 2 in turn, 3 ends as
                // the sun while 1 and 2 compete.
                if (sun >= 0) picked.emplace_back(sunScore, static_cast<std::uint16_t>(sun));
                sun = static_cast<int>(i);
                sunScore = strength;
                continue;
            }
            score = strength;
        } else {
            const Vec3 pos(l.position);
            const float range = l.colour.w;
            const float d = bounds.distanceTo(pos);
            if (d >= range) continue;
            if (l.position.w == 2) {
                // Out of the cone when the bounding sphere lies wholly outside it.
                const Vec3 to = bounds.center - pos;
                const float dist = glm::length(to);
                // A light within the bounding sphere is kept without a cone test, which also
                // avoids dividing by a zero distance.
                if (dist > radius) {
                    const float cosToCentre = glm::dot(Vec3(l.direction), to / dist);
                    const float angle = std::acos(std::clamp(cosToCentre, -1.0f, 1.0f));
                    // The sphere's apparent half width seen from the light. At distance 10 and
                    // radius 5 it is 30 degrees, so a cone of half angle 30 drops objects whose
                    // centre is more than 60 degrees off its axis.
                    const float spread = std::asin(std::clamp(radius / dist, 0.0f, 1.0f));
                    if (angle - spread > std::acos(std::clamp(l.spot.x, -1.0f, 1.0f))) continue;
                }
            }
            // The score falls with the square: at half the range a light counts for a quarter of
            // its strength.
            const float fall = 1.0f - d / range;
            score = strength * fall * fall;
        }
        picked.emplace_back(score, static_cast<std::uint16_t>(i));
    }
    if (sun >= 0) item.lights[static_cast<size_t>(item.lightCount++)] = static_cast<std::uint16_t>(sun);
    // The sun does not use up the limit: with 8 allowed the object can get 9. At 32 the array size
    // decides and leaves 31 beside the sun.
    const size_t take = std::min(picked.size(), static_cast<size_t>(std::min(limit, kMaxObjectLights - item.lightCount)));
    // Only the first take entries need ordering. Equal scores go to the lower index, so the choice
    // is repeatable.
    std::partial_sort(picked.begin(), picked.begin() + static_cast<std::ptrdiff_t>(take), picked.end(),
                      [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    for (size_t i = 0; i < take; ++i) item.lights[static_cast<size_t>(item.lightCount++)] = picked[i].second;
}

// ---- 6. Read-back ---------------------------------------------------------------------------------

Image RenderSystem::readPixels(const RenderTarget* target) { return backend_->readPixels(target); }

bool RenderSystem::saveScreenshot(const std::string& path) {
    Image img = backend_->readPixels(nullptr);
    // An empty picture leaves nothing to save, so no file is written.
    if (img.empty()) {
        logWarning("screenshot '" + path + "': the renderer draws no pixels here");
        return false;
    }
    return img.savePng(path);
}

}  // namespace eng
