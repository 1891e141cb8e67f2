#include "water/WaveHeightQuery.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// The y of the rotation's Euler angles (z, then x, then y), 0..360, from where it turns forward:
// the same angle for any tilt under 90 degrees, without the full decomposition.
float yawOf(const eng::Quat& q) {
    const eng::Vec3 f = q * eng::axis::forward;
    float deg = std::atan2(f.x, f.z) * eng::kRadToDeg;
    if (deg < 0) deg += 360.0f;
    return deg;
}

// Truncation toward zero, as the shader's ivec2() does, kept inside int range (NaN reads as the
// lower limit).
inline int texelIndex(float f) {
    f = f > -1.0e9f ? f : -1.0e9f;
    f = f < 1.0e9f ? f : 1.0e9f;
    return static_cast<int>(f);
}

// Branch-free: the sums of two texels fall either side of 1 in no order a branch could learn.
inline float clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

}  // namespace

inline bool WaveHeightQuery::prepareTexels(const std::shared_ptr<eng::Texture>& texture, bool linear) {
    const HeightTexels& t = texels_;
    if (t.texture.get() == texture.get() && t.version == texture->contentVersion() &&
        t.wrap == static_cast<int>(texture->wrapMode()) && t.linear == linear)
        return !t.red.empty();
    return rebuildTexels(texture, linear);
}

bool WaveHeightQuery::rebuildTexels(const std::shared_ptr<eng::Texture>& texture, bool linear) {
    HeightTexels& t = texels_;
    t.texture = std::static_pointer_cast<eng::Texture2D>(texture);
    t.version = texture->contentVersion();
    t.wrap = static_cast<int>(texture->wrapMode());
    t.linear = linear;
    t.red.clear();
    // Without a CPU copy the texture's own read logs once and gives 0.
    if (!t.texture->readable()) return false;
    t.width = t.texture->width();
    t.height = t.texture->height();
    const bool repeat = texture->wrapMode() == eng::WrapMode::Repeat;
    auto pow2 = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
    t.maskX = repeat && pow2(t.width) ? t.width - 1 : -1;
    t.maskY = repeat && pow2(t.height) ? t.height - 1 : -1;
    t.rowShift = 0;
    while (t.maskX >= 0 && (1 << t.rowShift) < t.width) ++t.rowShift;
    const std::vector<std::uint8_t>& px = t.texture->pixels();
    t.red.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height));
    for (size_t i = 0; i < t.red.size(); ++i) t.red[i] = px[i * 4];
    for (int b = 0; b < 256; ++b) {
        const float c = static_cast<float>(b) / 255.0f;  // as the texture reads a byte
        t.value[b] = linear ? gammaToLinear(c) : c * 0.4545f;
    }
    return true;
}

float WaveHeightQuery::texelWrapped(int x, int y) const {
    const HeightTexels& t = texels_;
    auto wrap = [&t](int i, int n) {
        switch (static_cast<eng::WrapMode>(t.wrap)) {
            case eng::WrapMode::Clamp: return std::clamp(i, 0, n - 1);
            case eng::WrapMode::Mirror: {
                const int period = 2 * n;
                const int m = ((i % period) + period) % period;
                return m < n ? m : period - 1 - m;
            }
            default: {
                const int m = i % n;
                return m < 0 ? m + n : m;
            }
        }
    };
    const size_t i = static_cast<size_t>(wrap(y, t.height)) * static_cast<size_t>(t.width) +
                     static_cast<size_t>(wrap(x, t.width));
    return t.value[t.red[i]];
}

inline void WaveHeightQuery::findTextures(const eng::Material* m, const eng::ShaderValue*& s1,
                                          const eng::ShaderValue*& large) {
    // Properties sit in one sorted vector: while it holds the same storage and length, the two
    // entries found last time are where they were (their ids say so).
    const MaterialSlots& c = materialSlots_;
    if (!m) return;
    const auto& props = m->properties();
    if (c.material != m || c.data != props.data() || c.size != props.size() ||
        (c.surface1 && c.surface1->first != c.surface1Id) || (c.waveLarge && c.waveLarge->first != c.waveLargeId))
        refreshMaterialSlots(m);
    s1 = c.surface1 ? &c.surface1->second : nullptr;
    large = c.waveLarge ? &c.waveLarge->second : nullptr;
}

void WaveHeightQuery::refreshMaterialSlots(const eng::Material* m) {
    MaterialSlots& c = materialSlots_;
    const auto& props = m->properties();
    c.material = m;
    c.data = props.data();
    c.size = props.size();
    c.surface1Id = surface1Id();
    c.waveLargeId = waveLargeTexId();
    c.surface1 = c.waveLarge = nullptr;
    for (const auto& e : props) {
        if (e.first == c.surface1Id) c.surface1 = &e;
        if (e.first == c.waveLargeId) c.waveLarge = &e;
    }
}

inline void WaveHeightQuery::lookUpHitObjects() {
    const HitObjects& c = hitObjects_;
    if (c.collider && c.collider == hit.collider && c.structure == engine_->structureVersion()) {
        undaliaObject = c.surface;
        hitRender = c.renderer;
        return;
    }
    refreshHitObjects();
}

void WaveHeightQuery::refreshHitObjects() {
    HitObjects& c = hitObjects_;
    eng::SceneObject* object = hit.object;
    eng::SceneObject* parent = object ? object->parent() : nullptr;
    undaliaObject = parent ? parent->get<UndaliaObject>() : nullptr;
    hitRender = object ? object->get<eng::MeshRenderer>() : nullptr;
    c = {};
    if (!object || !parent) return;
    c.collider = hit.collider;
    c.structure = engine_->structureVersion();
    c.parent = parent;
    c.surface = undaliaObject;
    c.renderer = hitRender;
}

// Inlined into each public query, so the results stay in registers on their way to the result
// array: once the ray is back, the rest of a query is one chain of dependent steps.
[[gnu::always_inline]] inline void WaveHeightQuery::calculate(UndaliaModule& module, const eng::Vec3& p) {
    // 1. a clean state
    getheight = getheightW = getheightD1 = -1;
    getheight1 = getheight2 = 0;
    isOverWater = false;
    surfaceLevel = -1;
    layer = kWaterLayer;
    layermask = kWaterLayerMask;

    // 2. straight down onto the water layer
    eng::Engine& engine = module.engine();
    if (engine_ != &engine) {
        engine_ = &engine;
        physics_ = &eng::PhysicsWorld::of(engine);
        render_ = eng::RenderSystem::of(engine);
        hitObjects_ = {};
    }
    testpos = {p.x, p.y + kRayHeight, p.z};
    if (!physics_->raycast(testpos, {0, -1, 0}, kRayLength, hit, layermask)) return;

    // 3. the surface is the water object above the hit mesh. Its Ref says once whether it is
    // still there; nothing below can take it away before the query returns.
    lookUpHitObjects();
    UndaliaObject* const surface = undaliaObject.get();
    last_.known = surface != nullptr;
    if (!surface) return;
    last_.flowDegrees = surface->flow_dir_degrees;
    // The surface's own object is the hit mesh's parent; an ocean at the top of the scene, as
    // they all are, turns by its own rotation alone.
    const eng::Transform& surfaceTransform = hitObjects_.parent->transform();
    const eng::Quat rotation = hitObjects_.parent->parent() ? surfaceTransform.rotation() : surfaceTransform.localRotation();
    if (std::memcmp(&rotation, &yawOf_, sizeof rotation) != 0) {  // the same bits: the same turn
        yawOf_ = rotation;
        yaw_ = yawOf(rotation);
    }
    last_.yaw = yaw_;
    last_.foamSpeed = surface->foamSpeed;
    last_.heights = surface->waveHeight + surface->detailHeight;
    last_.heightsInverse = 1.0f / last_.heights;  // worked out while the texels are read
    last_.flowSpeed = surface->setflowSpeed;

    // 4. over water, at the mesh's height
    if (hit.collider) {
        targetSurface = hit.object;
        isOverWater = true;
        surfaceLevel = hit.point.y;
    }

    // 5. flat surfaces, and the phone tiers whose shaders draw no waves
    const int tier = module.platformTierIndex;
    if (surface->typeIndex == 2 || tierIsPhone(tier)) {
        getheight = 0;
        return;
    }

    // 6. the height texture
    const eng::MeshRenderer* const renderer = hitRender.get();
    const eng::Material* material = renderer ? renderer->sharedMaterial().get() : nullptr;
    const eng::ShaderValue* s1 = nullptr;
    const eng::ShaderValue* large = nullptr;
    findTextures(material, s1, large);
    checktex = s1 && s1->texture && s1->texture->kind() == eng::TextureKind::Texture2D
                   ? static_cast<eng::Texture2D*>(s1->texture.get())
                   : nullptr;
    if (!checktex || checktex->width() <= 0 || checktex->height() <= 0) return;

    const bool linear = render_ && render_->colourSpace() == eng::ColourSpace::Linear;
    prepareTexels(s1->texture, linear);
    const eng::Vec2 uv = hit.textureCoord;
    const UndaliaObject& w = *surface;

    // 7. deep waves, 8. detail waves from the same texture at the detail scale. The four texel
    // positions are worked out before any is read, so the reads overlap.
    twfMult = 0.15f;
    const eng::Vec2 deepScale{s1->st.x, s1->st.y};
    const eng::Vec2 detailScale = large ? eng::Vec2(large->st.x, large->st.y) : eng::Vec2(1, 1);
    const eng::Vec2 deepA{w._undalia_uv3x, w._undalia_uv3y}, deepB{w._undalia_uv4x, w._undalia_uv4y};
    const eng::Vec2 detA{w._undalia_uvx, w._undalia_uvy}, detB{w._undalia_uv2x, w._undalia_uv2y};
    const float tw = static_cast<float>(checktex->width()), th = static_cast<float>(checktex->height());
    const eng::Vec2 deepUv{uv.x * deepScale.x * twfMult, uv.y * deepScale.y * twfMult};
    const eng::Vec2 detUv{uv.x * detailScale.x, uv.y * detailScale.y};
    // The four positions in texels, x and y side by side: deep ahead, deep behind, detail ahead,
    // detail behind. Ahead is (uv + a) × size, behind (uv − b − 0.5) × size, added and
    // subtracted in the shader's order so both round alike at a texel's edge; one sum of three
    // serves both (adding −0 changes nothing, subtracting is adding the negation). Written as
    // plain loops over eight lanes, they become a few vector steps.
    const float base[8] = {deepUv.x, deepUv.y, deepUv.x, deepUv.y, detUv.x, detUv.y, detUv.x, detUv.y};
    const float scroll[8] = {deepA.x, deepA.y, -deepB.x, -deepB.y, detA.x, detA.y, -detB.x, -detB.y};
    const float half[8] = {-0.0f, -0.0f, -0.5f, -0.5f, -0.0f, -0.0f, -0.5f, -0.5f};
    const float size[8] = {tw, th, tw, th, tw, th, tw, th};
    float pos[8];
    for (int i = 0; i < 8; ++i) pos[i] = (base[i] + scroll[i] + half[i]) * size[i];
    int texel[8];
    for (int i = 0; i < 8; ++i) texel[i] = texelIndex(pos[i]);
    const HeightTexels& t = texels_;
    Heights h;
    if (!t.red.empty() && t.maskX >= 0 && t.maskY >= 0) {
        // The usual tile, repeating powers of two: masks, no divisions.
        const unsigned mx = static_cast<unsigned>(t.maskX), my = static_cast<unsigned>(t.maskY);
        auto at = [&t, mx, my](int x, int y) {
            const size_t row = static_cast<size_t>(static_cast<unsigned>(y) & my) << t.rowShift;
            return t.value[t.red[row | (static_cast<unsigned>(x) & mx)]];
        };
        h = {at(texel[0], texel[1]), at(texel[2], texel[3]), at(texel[4], texel[5]), at(texel[6], texel[7])};
    } else {
        h = readOtherTexels(texel, linear);
    }
    getheightW = w.useDpWvHt * clamp01(h.deepAhead + h.deepBehind);
    getheightD1 = w.useDtHt * clamp01(h.detailAhead + h.detailBehind);
    // The state as the second part left it.
    twfMult = 1;
    waveSpd = detA;
    waveSpdb = detB;
    tscaleN = detailScale;
    pixelUV = {pos[4], pos[5]};
    pixelUV2 = {pos[6], pos[7]};
    getheight1 = h.detailAhead;
    getheight2 = h.detailBehind;

    // 9.
    getheight = (getheightW + getheightD1) * w.projectHeight;
}

// Any other wrap or size, and textures without a CPU copy (whose own read logs once and gives 0).
WaveHeightQuery::Heights WaveHeightQuery::readOtherTexels(const int texel[8], bool linear) const {
    float h[4];
    for (int i = 0; i < 4; ++i) {
        const int x = texel[2 * i], y = texel[2 * i + 1];
        if (!texels_.red.empty()) {
            h[i] = texelWrapped(x, y);
        } else {
            const float r = checktex->pixel(x, y).r;
            h[i] = linear ? gammaToLinear(r) : r * 0.4545f;
        }
    }
    return {h[0], h[1], h[2], h[3]};
}

void WaveHeightQuery::CalculateHeights(UndaliaModule& module, const eng::Vec3& p) { calculate(module, p); }

const std::vector<float>& WaveHeightQuery::UndaliaGetHeightAll(UndaliaModule& module, const eng::Vec3& p) {
    calculate(module, p);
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
        r[8] = getheight * last_.heightsInverse;
    }
    r[9] = level - (p.y - module.transition_offset * module.underTrans);
    return r;
}

float WaveHeightQuery::UndaliaGetHeight(UndaliaModule& module, const eng::Vec3& p, std::string_view mode) {
    calculate(module, p);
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
            returnValue = getheight * last_.heightsInverse;
        }
    }
    return returnValue;
}

void WaveHeightQuery::fillFor(UndaliaModule& module, const eng::Vec3& p, std::vector<float>& out) {
    out = module.UndaliaGetHeightAll(p);
}

}  // namespace water
