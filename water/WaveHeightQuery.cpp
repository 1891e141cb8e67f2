#include "water/WaveHeightQuery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyName.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaObject.h"

namespace water {

namespace {

constexpr float kRayHeight = 5000.0f;
constexpr float kRayLength = 10000.0f;

int surface1Id() {
    static const int id = eng::PropertyName::id("_Surface1");
    return id;
}
int waveLargeTexId() {
    static const int id = eng::PropertyName::id("_WaveLargeTex");
    return id;
}

float gammaToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Truncation toward zero, as the shader's ivec2() does, kept inside int range.
int texelIndex(float f) {
    if (!std::isfinite(f)) return 0;
    return static_cast<int>(std::clamp(f, -1.0e9f, 1.0e9f));
}

}  // namespace

float WaveHeightQuery::samplePair(const eng::Vec2& uv, float mult, const eng::Vec2& spd, const eng::Vec2& spdb,
                                  bool linear) {
    const float w = static_cast<float>(checktex->width());
    const float h = static_cast<float>(checktex->height());
    pixelUV = {(uv.x * tscaleN.x * mult + spd.x) * w, (uv.y * tscaleN.y * mult + spd.y) * h};
    pixelUV2 = {(uv.x * tscaleN.x * mult - spdb.x - 0.5f) * w, (uv.y * tscaleN.y * mult - spdb.y - 0.5f) * h};
    getheight1 = checktex->pixel(texelIndex(pixelUV.x), texelIndex(pixelUV.y)).r;
    getheight2 = checktex->pixel(texelIndex(pixelUV2.x), texelIndex(pixelUV2.y)).r;
    if (linear) {
        getheight1 = gammaToLinear(getheight1);
        getheight2 = gammaToLinear(getheight2);
    } else {
        getheight1 *= 0.4545f;
        getheight2 *= 0.4545f;
    }
    return eng::clamp01(getheight1 + getheight2);
}

void WaveHeightQuery::CalculateHeights(UndaliaModule& module, const eng::Vec3& p) {
    // 1. a clean state
    getheight = getheightW = getheightD1 = -1;
    getheight1 = getheight2 = 0;
    isOverWater = false;
    surfaceLevel = -1;
    layer = kWaterLayer;
    layermask = kWaterLayerMask;

    // 2. straight down onto the water layer
    eng::Engine& engine = module.engine();
    testpos = {p.x, p.y + kRayHeight, p.z};
    if (!eng::PhysicsWorld::of(engine).raycast(testpos, {0, -1, 0}, kRayLength, hit, layermask)) return;

    // 3. the surface is the water object above the hit mesh
    eng::SceneObject* parent = hit.object ? hit.object->parent() : nullptr;
    undaliaObject = parent ? parent->get<UndaliaObject>() : nullptr;
    last_.known = undaliaObject != nullptr;
    if (!undaliaObject) return;
    last_.flowDegrees = undaliaObject->flow_dir_degrees;
    last_.yaw = undaliaObject->transform().eulerAngles().y;
    last_.foamSpeed = undaliaObject->foamSpeed;
    last_.heights = undaliaObject->waveHeight + undaliaObject->detailHeight;
    last_.flowSpeed = undaliaObject->setflowSpeed;

    // 4. over water, at the mesh's height
    if (hit.collider) {
        targetSurface = hit.object;
        isOverWater = true;
        surfaceLevel = hit.point.y;
    }

    // 5. flat surfaces, and the phone tiers whose shaders draw no waves
    const int tier = module.platformTierIndex;
    if (undaliaObject->typeIndex == 2 || tier == 4 || tier == 5) {
        getheight = 0;
        return;
    }

    // 6. the height texture
    hitRender = hit.object->get<eng::MeshRenderer>();
    const eng::Material* material = hitRender ? hitRender->sharedMaterial().get() : nullptr;
    const eng::ShaderValue* s1 = material ? material->find(surface1Id()) : nullptr;
    checktex = s1 && s1->texture && s1->texture->kind() == eng::TextureKind::Texture2D
                   ? static_cast<eng::Texture2D*>(s1->texture.get())
                   : nullptr;
    if (!checktex || checktex->width() <= 0 || checktex->height() <= 0) return;

    const eng::RenderSystem* rs = eng::RenderSystem::of(engine);
    const bool linear = rs && rs->colourSpace() == eng::ColourSpace::Linear;
    const eng::Vec2 uv = hit.textureCoord;
    const UndaliaObject& w = *undaliaObject;

    // 7. deep waves
    twfMult = 0.15f;
    waveSpd = {w._undalia_uv3x, w._undalia_uv3y};
    waveSpdb = {w._undalia_uv4x, w._undalia_uv4y};
    tscaleN = {s1->st.x, s1->st.y};
    getheightW = eng::lerp(0.0f, w.useDpWvHt, samplePair(uv, twfMult, waveSpd, waveSpdb, linear));

    // 8. detail waves, from the same texture at the detail scale
    twfMult = 1;
    waveSpd = {w._undalia_uvx, w._undalia_uvy};
    waveSpdb = {w._undalia_uv2x, w._undalia_uv2y};
    const eng::ShaderValue* large = material->find(waveLargeTexId());
    tscaleN = large ? eng::Vec2(large->st.x, large->st.y) : eng::Vec2(1, 1);
    getheightD1 = eng::lerp(0.0f, w.useDtHt, samplePair(uv, twfMult, waveSpd, waveSpdb, linear));

    // 9.
    getheight = (getheightW + getheightD1) * w.projectHeight;
}

const std::vector<float>& WaveHeightQuery::UndaliaGetHeightAll(UndaliaModule& module, const eng::Vec3& p) {
    CalculateHeights(module, p);
    if (returnValueAll.size() != 10) returnValueAll.assign(10, 0.0f);
    std::vector<float>& r = returnValueAll;
    const float level = surfaceLevel + getheight;
    r[0] = getheight;
    r[1] = level;
    r[2] = surfaceLevel;
    r[3] = level - p.y;
    r[4] = isOverWater ? 1.0f : 0.0f;
    r[5] = r[3] > -0.25f && r[3] < 0.25f ? 1.0f : 0.0f;
    if (last_.known) {
        // The wrap is at 365, not 360: a flow of 350 on a surface turned by 20 reads 5.
        module.setDegrees = last_.flowDegrees + last_.yaw;
        if (module.setDegrees < 0) module.setDegrees += 365.0f;
        if (module.setDegrees > 365.0f) module.setDegrees -= 365.0f;
        r[6] = module.setDegrees;
        r[7] = last_.foamSpeed;
        h1 = last_.heights;
        r[8] = getheight / h1;
    }
    r[9] = level - (p.y - module.transition_offset * module.underTrans);
    return r;
}

float WaveHeightQuery::UndaliaGetHeight(UndaliaModule& module, const eng::Vec3& p, std::string_view mode) {
    CalculateHeights(module, p);
    returnValue = 0;
    const float level = surfaceLevel + getheight;
    const float depth = level - p.y;
    if (mode == "height") returnValue = getheight;
    else if (mode == "surfaceLevel") returnValue = level;
    else if (mode == "baseLevel") returnValue = surfaceLevel;
    else if (mode == "object depth") returnValue = depth;
    else if (mode == "isOverWater") returnValue = isOverWater ? 1.0f : 0.0f;
    else if (mode == "isAtSurface") returnValue = depth > -0.25f && depth < 0.25f ? 1.0f : 0.0f;
    else if (mode == "transitionDepth") returnValue = level - (p.y - module.transition_offset * module.underTrans);
    else if (last_.known) {
        if (mode == "direction") returnValue = last_.flowDegrees;
        else if (mode == "speed") returnValue = last_.flowSpeed;
        else if (mode == "wave height") {
            h1 = last_.heights;
            returnValue = getheight / h1;
        }
    }
    return returnValue;
}

void WaveHeightQuery::fillFor(UndaliaModule& module, const eng::Vec3& p, std::vector<float>& out) {
    out = module.UndaliaGetHeightAll(p);
}

}  // namespace water
