// Particles drawn offscreen and checked by pixels: where they land, how they blend and sort, which
// way their quads face, and that an empty system draws nothing.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/render/ParticleRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace eng::test {
namespace {

constexpr int kW = 128, kH = 96;
const Rgb kBlue{0, 0, 255};

Particle particle(const Vec3& pos, Colour32 colour, float size = 1) {
    Particle p;
    p.position = pos;
    p.size = size;
    p.colour = colour;
    p.remainingLifetime = p.startLifetime = 100;
    return p;
}

// A system that only holds the particles it is given (no emission, no motion).
struct Emitter {
    ParticleSystem* system;
    ParticleRenderer* renderer;
};
Emitter emitter(RenderWorld& w, const std::vector<Particle>& ps, bool worldSpace = false,
                const Vec3& pos = {0, 0, 0}, const Vec3& euler = {0, 0, 0}, const Vec3& scale = {1, 1, 1}) {
    SceneObject* o = w.engine->createObject("Particles");
    o->transform().setPosition(pos);
    o->transform().setEulerAngles(euler);
    o->transform().setLocalScale(scale);
    auto* sys = o->add<ParticleSystem>();
    sys->playOnAwake = false;
    sys->emissionEnabled = false;
    sys->worldSpace = worldSpace;
    sys->setParticles(ps);
    return {sys, o->add<ParticleRenderer>()};
}

std::shared_ptr<Material> particleMaterial(RenderWorld& w, const char* shader) {
    return std::make_shared<Material>(w.rs->findShader(shader));
}

bool allBlue(const Image& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (rgbAt(img, x, y) != kBlue) return false;
    return true;
}

TEST(ParticleRender, QuadsLandWhereTheirParticlesProjectInTheFirstFrame) {
    const Colour32 red{255, 0, 0, 255};
    struct Row {
        const char* name;
        bool worldSpace;
        Vec3 objectPos, objectEuler, objectScale;
        Vec3 particlePos;  // in the system's space
        Vec3 expectWorld;
    };
    const Row rows[] = {
        {"object space at the origin", false, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},
        // Turned a quarter right and scaled: local +z becomes world +x, twice as far.
        {"object space on a moved, turned and scaled object", false, {1, 0.5f, 0}, {0, 90, 0}, {2, 2, 2},
         {0, 0, 0.5f}, {2, 0.5f, 0}},
        // The object itself sits behind the camera: culling must go by the particles, not the object.
        {"world space left behind by its object", true, {0, 0, -50}, {0, 0, 0}, {1, 1, 1}, {-1, -0.5f, 1},
         {-1, -0.5f, 1}},
        {"object space far from an object behind the camera", false, {0, 0, -20}, {0, 180, 0}, {1, 1, 1},
         {1.5f, 0, -20}, {-1.5f, 0, 0}},
    };
    for (const Row& row : rows) {
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        Camera* cam = w.camera({0, 0, -5}, {0, 0, 0});
        emitter(w, {particle(row.particlePos, red)}, row.worldSpace, row.objectPos, row.objectEuler, row.objectScale);
        const Image img = w.frame();
        ASSERT_EQ(img.width(), kW);
        EXPECT_EQ(rgbAt(img, cam->worldToScreenPoint(row.expectWorld)), (Rgb{255, 0, 0})) << row.name;
        // Quads keep their size in world units whatever the object's scale: 0.5 across each way.
        for (const Vec3& off : {Vec3(0.7f, 0, 0), Vec3(-0.7f, 0, 0), Vec3(0, 0.7f, 0), Vec3(0, -0.7f, 0)})
            EXPECT_EQ(rgbAt(img, cam->worldToScreenPoint(row.expectWorld + off)), kBlue) << row.name;
    }
}

TEST(ParticleRender, ParticlesBehindTheCameraOrEmptySystemsDrawNothing) {
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    w.camera({0, 0, -5}, {0, 0, 0});
    Log::get().startCapture();
    Log::get().clearCapture();
    Emitter behind = emitter(w, {particle({0, 0, -8}, {255, 0, 0, 255}, 3)});
    Emitter empty = emitter(w, {});
    const Image img = w.frame();
    EXPECT_TRUE(allBlue(img));
    EXPECT_EQ(w.rs->stats().draws, 0) << "neither the particle behind nor the empty system is submitted";

    // The empty one starts and stops drawing as particles come and go.
    behind.system->clear();
    empty.system->setParticles({particle({0, 0, 0}, {255, 0, 0, 255})});
    EXPECT_EQ(rgbAt(w.frame(), kW / 2, kH / 2), (Rgb{255, 0, 0}));
    EXPECT_EQ(w.rs->stats().draws, 1);
    empty.system->clear();
    EXPECT_TRUE(allBlue(w.frame()));
    EXPECT_EQ(w.rs->stats().draws, 0);

    const auto logged = Log::get().captured();
    Log::get().stopCapture();
    for (const LogEntry& e : logged) EXPECT_LT(e.level, LogLevel::Warning) << e.text;
}

TEST(ParticleRender, ParticleColoursBlendByTheMaterial) {
    struct Row {
        const char* shader;  // null: the renderer's default material
        std::uint8_t alpha;
        Rgb expect;  // over the blue background, at the sprite's centre
    };
    const Row rows[] = {
        {nullptr, 255, {255, 0, 0}},
        {"Particles/AlphaBlended", 255, {255, 0, 0}},
        {"Particles/AlphaBlended", 128, {128, 0, 127}},
        {"Particles/Additive", 255, {255, 0, 255}},
        {"Particles/Additive", 128, {128, 0, 255}},
    };
    for (const Row& row : rows) {
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        Camera* cam = w.camera({0, 0, -5}, {0, 0, 0});
        Emitter e = emitter(w, {particle({0, 0, 0}, {255, 0, 0, row.alpha}, 2)});
        if (row.shader) e.renderer->material = particleMaterial(w, row.shader);
        const Image img = w.frame();
        const std::string name = std::string(row.shader ? row.shader : "default") + " alpha " + std::to_string(row.alpha);
        EXPECT_TRUE(near(rgbAt(img, kW / 2, kH / 2), row.expect)) << name << " shows " << rgbAt(img, kW / 2, kH / 2);
        // The sprite is round: near a corner of its 2 x 2 quad only the background shows.
        EXPECT_EQ(rgbAt(img, cam->worldToScreenPoint({0.9f, 0.9f, 0})), kBlue) << name;
    }
}

TEST(ParticleRender, DistanceSortDrawsTheNearestLast) {
    struct Row {
        ParticleSortMode mode;
        Rgb expect;
    };
    // The near red particle is the oldest: in emission order the far green one covers it.
    const Row rows[] = {{ParticleSortMode::None, {0, 255, 0}}, {ParticleSortMode::Distance, {255, 0, 0}}};
    for (const Row& row : rows) {
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        w.camera({0, 0, -5}, {0, 0, 0});
        Emitter e = emitter(w, {particle({0, 0, 0}, {255, 0, 0, 255}), particle({0, 0, 2}, {0, 255, 0, 255})});
        e.renderer->sortMode = row.mode;
        EXPECT_EQ(rgbAt(w.frame(), kW / 2, kH / 2), row.expect) << static_cast<int>(row.mode);
    }
}

TEST(ParticleRender, RenderModeChoosesWhichWayQuadsFace) {
    struct Row {
        const char* name;
        ParticleRenderMode mode;
        Vec3 cameraPos, cameraEuler;
        bool seen;  // a point a little above the centre on screen is covered
    };
    const Row rows[] = {
        {"billboard seen level", ParticleRenderMode::Billboard, {0, 0, -5}, {0, 0, 0}, true},
        {"billboard seen from above", ParticleRenderMode::Billboard, {0, 5, 0}, {90, 0, 0}, true},
        {"flat quad seen level is edge on", ParticleRenderMode::HorizontalBillboard, {0, 0, -5}, {0, 0, 0}, false},
        {"flat quad seen from above", ParticleRenderMode::HorizontalBillboard, {0, 5, 0}, {90, 0, 0}, true},
        {"upright quad seen level", ParticleRenderMode::VerticalBillboard, {0, 0, -5}, {0, 30, 0}, true},
        {"upright quad seen from above is edge on", ParticleRenderMode::VerticalBillboard, {0, 5, 0}, {90, 0, 0},
         false},
    };
    for (const Row& row : rows) {
        RenderWorld w(true, kW, kH);
        SKIP_WITHOUT_GL(w);
        Camera* cam = w.camera(row.cameraPos, row.cameraEuler);
        Emitter e = emitter(w, {particle({0, 0, 0}, {255, 0, 0, 255}, 2)});
        e.renderer->renderMode = row.mode;
        const Image img = w.frame();
        const Vec3 probe = cam->worldToScreenPoint(cam->transform().up() * 0.3f);
        EXPECT_EQ(rgbAt(img, probe) == (Rgb{255, 0, 0}), row.seen) << row.name << ": " << rgbAt(img, probe);
    }
}

TEST(ParticleRender, ACopiedSystemDrawsItsOwnParticlesThroughOneRenderer) {
    registerFxTypes();
    RenderWorld w(true, kW, kH);
    SKIP_WITHOUT_GL(w);
    Camera* cam = w.camera({0, 0, -5}, {0, 0, 0});
    Emitter original = emitter(w, {particle({0, 0, 0}, {255, 0, 0, 128})}, false, {-1.5f, 0, 0});
    original.renderer->material = particleMaterial(w, "Particles/Additive");
    w.frame();
    SceneObject* copy = w.engine->instantiate(original.system->object(), Vec3(1.5f, 0, 0), Quat(1, 0, 0, 0));
    copy->get<ParticleSystem>()->setParticles({particle({0, 0, 0}, {0, 255, 0, 128})});
    const Image img = w.frame();
    EXPECT_EQ(copy->getAll<MeshRenderer>().size(), 1u);
    // Half-alpha colours added to the blue: each copy its own colour, both through the material.
    EXPECT_TRUE(near(rgbAt(img, cam->worldToScreenPoint({-1.5f, 0, 0})), {128, 0, 255}));
    EXPECT_TRUE(near(rgbAt(img, cam->worldToScreenPoint({1.5f, 0, 0})), {0, 128, 255}));
}

}  // namespace
}  // namespace eng::test
