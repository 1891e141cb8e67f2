#include "water/Undalia_flowGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaObject.h"

namespace water {

int Undalia_flowGenerator::staggerOffset = 0;
int Undalia_flowGenerator::staggerModulus = 20;

namespace {

// The probe grid spans this many local units of the surface on each side.
constexpr float kGridSpan = 40;

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(eng::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Degrees apart on the circle, 0..180.
float angleApart(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

}  // namespace

eng::Colour Undalia_flowGenerator::texelFor(bool hit, float depth, float waveRange, float shoreRange) {
    if (!hit) return {0, 1, 0, 1};
    // A range of 0 makes any ground at all count as deep: the channel is 0 unless the probe
    // starts on the floor itself.
    auto closeness = [depth](float range) {
        if (range <= 0) return depth <= 0 ? 1.0f : 0.0f;
        return 1.0f - eng::clamp(depth / range, 0.0f, 1.0f);
    };
    return {closeness(waveRange), closeness(shoreRange), 0, 1};
}

void Undalia_flowGenerator::onCreate() {
    // The surface's own mesh collider sits on the water layer; the floor is everything else.
    detectLayers = ~kWaterLayerMask;
}

void Undalia_flowGenerator::onFirstFrame() {
    eng::SceneObject* parent = object().parent();
    parentObject = parent ? parent->get<UndaliaObject>() : nullptr;
    // The surface's own main mesh; a lone generator takes the first one in the scene.
    renderObject = parent ? parent->findChild("Undalia_Object") : nullptr;
    if (!renderObject) renderObject = engine().find("Undalia_Object");
    rendererComponent = renderObject ? renderObject->get<eng::MeshRenderer>() : nullptr;
    parentMesh = rendererComponent ? rendererComponent->mesh : nullptr;
    if (generateOnStart) Generate2();

    staggerOffset += 1;
    stagger_ = static_cast<float>(staggerOffset) * 0.05f;
    if (staggerModulus == -1) staggerOffset = 0;
    else if (staggerModulus != 0) staggerOffset %= staggerModulus;
    callRepeating("SetUpdate", stagger_ + 0.1f, 0.1f);
}

void Undalia_flowGenerator::SetUpdate() {
    // 1. the auto timer gathers one frame's time per update, not the 0.1 s between updates
    if (autoGenerateFPS > 0) {
        autoTimer += engine().time().frameDuration();
        if (autoTimer >= autoGenerateFPS) {
            autoTimer = 0;
            generateMap = true;
        }
    }

    // 2. a requested rebuild
    if (generateMap) {
        shoreRange = eng::clamp(shoreRange, 0.0f, kMaxRange);
        waveRange = eng::clamp(waveRange, 0.0f, kMaxRange);
        generateMap = false;
        eng::SceneObject* parent = object().parent();
        if (parentObject && parent && parentObject->typeIndex == 0) {
            const eng::Vec3 e = parent->transform().eulerAngles();
            if (angleApart(e.y, kOceanYaw) > 1e-3f) parent->transform().setEulerAngles({e.x, kOceanYaw, e.z});
        }
        Generate2();
    }

    // 3. the map onto the material
    if (!rendererComponent || isGenerating || !shoreMapTex) return;
    const std::shared_ptr<eng::Material>& m = rendererComponent->sharedMaterial();
    if (!m) return;
    if (shoreMapTex->wrapMode() != eng::WrapMode::Clamp) shoreMapTex->setWrapMode(eng::WrapMode::Clamp);
    if (m->getTexture("_FlowMap") != shoreMapTex) m->setTexture("_FlowMap", shoreMapTex);
    if (m->textureScale("_FlowMap") != eng::Vec2(1, 1)) m->setTextureScale("_FlowMap", {1, 1});
    if (!m->hasProperty("_FlowMapRect") || m->getVector("_FlowMapRect") != mapRect_) m->setVector("_FlowMapRect", mapRect_);
}

void Undalia_flowGenerator::Generate2() {
    if (!parentMesh) return;
    eng::SceneObject* parent = object().parent();
    if (!parent) return;
    isGenerating = true;

    const int res = std::max(resolutionScale, 1);
    if (!shoreMapTex || shoreMapTex->width() != res || shoreMapTex->height() != res) {
        shoreMapTex = std::make_shared<eng::Texture2D>(res, res, true);
        shoreMapTex->name = "_FlowMap";
        shoreMapTex->setSrgb(false);
    }

    const eng::Vec3 P = parent->transform().position();
    const eng::Vec3 S = parent->transform().localScale();
    startPos = {P.x - kGridSpan * 0.5f * S.x, P.y, P.z - kGridSpan * 0.5f * S.z};
    scaleAmtX = S.x * kGridSpan / static_cast<float>(res);
    scaleAmtY = S.z * kGridSpan / static_cast<float>(res);
    const float w = std::max(std::fabs(S.x) * kGridSpan, 1e-4f), d = std::max(std::fabs(S.z) * kGridSpan, 1e-4f);
    mapRect_ = {startPos.x, startPos.z, 1.0f / w, 1.0f / d};

    // The grid has one probe more than the map has texels on each side: the last probe of each
    // row and column lands on texel 0 (the map's texels run against world x and z), so the map
    // holds the probes of indices 1..res.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(res) * res * 4, 0);
    eng::PhysicsWorld& world = eng::PhysicsWorld::of(engine());
    const eng::Vec3 down(0, -1, 0);
    for (xP = 0; xP <= res; ++xP) {
        for (yP = 0; yP <= res; ++yP) {
            // At the surface's own height in the world: a surface under a holder object
            // probes from where its water is.
            testPos = {startPos.x + static_cast<float>(xP) * scaleAmtX, P.y, startPos.z + static_cast<float>(yP) * scaleAmtY};
            const bool hit = world.raycast(testPos, down, kProbeLength, ht, detectLayers);
            const eng::Colour c = texelFor(hit, ht.distance, waveRange, shoreRange);
            setDistance = c.r;
            setDistance2 = c.g;
            const int tx = (res - xP) % res, ty = (res - yP) % res;
            std::uint8_t* px = &rgba[(static_cast<std::size_t>(ty) * res + tx) * 4];
            px[0] = toByte(setDistance);
            px[1] = toByte(setDistance2);
            px[2] = 0;
            px[3] = 255;
        }
    }
    shoreMapTex->setPixels(std::move(rgba));
    shoreMapTex->apply();
    ++builds;
    isGenerating = false;
}

void Undalia_flowGenerator::describe(eng::TypeBuilder<Undalia_flowGenerator>& type) {
    type.field("generateOnStart", &Undalia_flowGenerator::generateOnStart)
        .field("generateMap", &Undalia_flowGenerator::generateMap)
        .field("autoGenerateFPS", &Undalia_flowGenerator::autoGenerateFPS)
        .field("resolutionScale", &Undalia_flowGenerator::resolutionScale)
        .field("shoreRange", &Undalia_flowGenerator::shoreRange)
        .field("waveRange", &Undalia_flowGenerator::waveRange)
        .field("detectLayers", &Undalia_flowGenerator::detectLayers)
        .field("shoreMapTex", &Undalia_flowGenerator::shoreMapTex)
        .field("parentMesh", &Undalia_flowGenerator::parentMesh)
        .field("parentObject", &Undalia_flowGenerator::parentObject)
        .field("renderObject", &Undalia_flowGenerator::renderObject)
        .field("rendererComponent", &Undalia_flowGenerator::rendererComponent)
        .field("autoTimer", &Undalia_flowGenerator::autoTimer)
        .field("isGenerating", &Undalia_flowGenerator::isGenerating)
        .field("startPos", &Undalia_flowGenerator::startPos)
        .field("scaleAmtX", &Undalia_flowGenerator::scaleAmtX)
        .field("scaleAmtY", &Undalia_flowGenerator::scaleAmtY)
        .field("testPos", &Undalia_flowGenerator::testPos)
        .field("setDistance", &Undalia_flowGenerator::setDistance)
        .field("setDistance2", &Undalia_flowGenerator::setDistance2)
        .field("xP", &Undalia_flowGenerator::xP)
        .field("yP", &Undalia_flowGenerator::yP)
        .handler("SetUpdate", &Undalia_flowGenerator::SetUpdate)
        .handler("ReGenerate", &Undalia_flowGenerator::ReGenerate)
        .handler("Generate2", &Undalia_flowGenerator::Generate2)
        .global("staggerOffset", &Undalia_flowGenerator::staggerOffset)
        .global("staggerModulus", &Undalia_flowGenerator::staggerModulus);
}

}  // namespace water
