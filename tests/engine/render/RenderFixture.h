#pragma once
// An engine with the renderer on an offscreen GL context (or the null backend), and helpers that
// place cameras, lights and meshes. GL tests skip when the machine has no EGL surfaceless GLES 3.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/backend/EglOffscreenContext.h"

namespace eng::test {

inline EngineConfig testConfig() {
    EngineConfig cfg;
    cfg.dataFolder = SEA_SOURCE_DIR "/assets";
    return cfg;
}

class RenderWorld {
public:
    // gl: draw with an offscreen GL context; otherwise the null backend. A linear world draws into
    // an sRGB screen.
    // persistentFolder: the device's data, where the renderer keeps its program cache (none: off).
    RenderWorld(bool gl, int width, int height, EngineConfig cfg = testConfig(), ColourSpace space = ColourSpace::Gamma,
                const std::string& persistentFolder = {}) {
        registerRenderTypes();
        engine = std::make_unique<Engine>(std::move(cfg));
        engine->setPersistentFolder(persistentFolder);
        std::string err;
        if (gl) {
            auto ctx = EglOffscreenContext::create(width, height, space == ColourSpace::Linear, &err);
            if (!ctx) {
                skipReason = "no offscreen GL here: " + err;
                return;
            }
            auto sys = RenderSystem::createGl(*engine, std::move(ctx), space, &err);
            if (!sys) {
                skipReason = "no GLES 3 renderer here: " + err;
                return;
            }
            rs = engine->addSystem(std::move(sys));
        } else {
            rs = engine->addSystem(RenderSystem::createNull(*engine, width, height, space));
        }
        rs->settings().ambient = {0, 0, 0, 1};
    }

    Camera* camera(const Vec3& pos, const Vec3& euler, Colour background = {0, 0, 1, 1}) {
        SceneObject* o = engine->createObject("Camera");
        o->setTag("MainCamera");
        o->transform().setPosition(pos);
        o->transform().setEulerAngles(euler);
        Camera* c = o->add<Camera>();
        c->clearFlags = ClearFlags::SolidColour;
        c->background = background;
        return c;
    }

    std::shared_ptr<Material> material(const std::string& shader, Colour colour) {
        auto m = std::make_shared<Material>(rs->findShader(shader));
        m->setColour("_Color", colour);
        m->setColour("_SpecColor", {0, 0, 0, 1});
        return m;
    }

    MeshRenderer* object(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                         const Vec3& pos, const Vec3& euler = {0, 0, 0}) {
        SceneObject* o = engine->createObject(name);
        o->transform().setPosition(pos);
        o->transform().setEulerAngles(euler);
        MeshRenderer* r = o->add<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->setSharedMaterial(mat);
        return r;
    }

    Light* light(LightType type, const Vec3& pos, const Vec3& euler, float intensity = 1.0f) {
        SceneObject* o = engine->createObject("Light");
        o->transform().setPosition(pos);
        o->transform().setEulerAngles(euler);
        Light* l = o->add<Light>();
        l->type = type;
        l->intensity = intensity;
        return l;
    }

    // One frame drawn, then the screen read back.
    Image frame() {
        engine->frame(1.0f / 60.0f);
        return rs->readPixels();
    }

    std::unique_ptr<Engine> engine;
    RenderSystem* rs = nullptr;
    std::string skipReason;
};

// The colour at a pixel as 0..255 integers, for readable failure messages.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline Rgb rgbAt(const Image& img, int x, int y) {
    const Colour c = img.pixel(x, y);
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}
inline Rgb rgbAt(const Image& img, const Vec3& screen) {
    return rgbAt(img, static_cast<int>(screen.x), static_cast<int>(screen.y));
}
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
// Each channel within tolerance.
inline bool near(const Rgb& a, const Rgb& b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

}  // namespace eng::test

#define SKIP_WITHOUT_GL(world)                                        \
    do {                                                              \
        if (!(world).rs) GTEST_SKIP() << (world).skipReason;          \
    } while (0)
