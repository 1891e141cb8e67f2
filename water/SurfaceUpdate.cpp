/*
 * Runs the late-frame update of one water object: it turns the object's settings into material
 * values, keeps an ocean mesh near the camera and scrolls the wave, foam and flow patterns. The
 * steps hand results to each other through fields of the UndaliaObject, so their order in
 * lateFrame matters: scaleBlock leaves tiling factors, placeOcean turns camera snaps into uv
 * shifts with them, and scroll adds those shifts to running sums. Fields named current* mostly
 * hold the value last sent, so that an unchanged setting costs no write. The far mesh's material
 * is refilled from the main one in placeOcean, and whatever must differ on it is written after
 * that.
 */
#include "water/SurfaceUpdate.h"
// Section index (steps of one late frame, in order)
//    1. visibility gate              11. every-frame shape properties
//    2. tier bookkeeping             12. colour copies
//    3. materials                    13. reflection plane
//    4. above or below water         14. refraction switch
//    5. directions                   15. the property table
//    6. blur samples                 16. uv reversal
//    7. speeds                       17. direction clamps
//    8. wave scroll                  18. ocean placement (placeOcean)
//    9. default textures             19. scrolling (scroll)
//   10. scale block                  20. final properties

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyName.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/CubeMap.h"
#include "engine/render/Texture2D.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleLib.h"
#include "water/UndaliaObject.h"
#include "water/WaterShaders.h"

namespace water {

namespace {

using eng::Colour;
using eng::lerp;
using eng::Material;
using eng::Vec2;
using eng::Vec3;

// Property ids, interned once so that a cached frame does no string hashing.
struct Ids {
    static int id(const char* n) { return eng::PropertyName::id(n); }
    int blurSamples = id("_blurSamples"), waveTex = id("_WaveTex"), surface1 = id("_Surface1"),
        surface2 = id("_Surface2"), flowMap = id("_FlowMap"), waveLargeTex = id("_WaveLargeTex"),
        foamTex = id("_FoamTex"), foamOverlay = id("_FoamOverlay"), waveRamp = id("_WaveRamp"),
        depthRamp = id("_DepthRamp"), blurRamp = id("_BlurRamp"), foamRamp = id("_FoamRamp"),
        cubeTex = id("_CubeTex"), reflectionTex = id("_ReflectionTex");
    int flowOffX = id("flowOffX"), flowOffY = id("flowOffY"), shoreOffX = id("shoreOffX"),
        shoreOffY = id("shoreOffY"), shoreWaveOffX = id("shoreWaveOffX"), shoreWaveOffY = id("shoreWaveOffY");
    int waveScale = id("waveScale"), dScaleX = id("_dScaleX"), dScaleY = id("_dScaleY"), timeX = id("_TimeX"),
        timeY = id("_TimeY"), detailScale = id("detailScale"), normalShore = id("normalShore"),
        shoreWaveScale = id("shoreWaveScale");
    int phase = id("_Phase"), tess = id("_Tess"), minDist = id("_minDist"), maxDist = id("_maxDist"),
        displacement = id("_Displacement");
    int refrScale = id("_RefrScale"), masterScale = id("_MasterScale"), waveAmt = id("_WaveAmt"),
        normalAmt = id("_NormalAmt"), shoreAmt = id("_ShoreAmt"), tideAmount = id("_TideAmount"),
        waveHeight = id("_WaveHeight"), detailHeight = id("_DetailHeight"),
        waveShoreHeight = id("_WaveShoreHeight"), flowShoreScale = id("_FlowShoreScale"),
        overallBright = id("_OverallBright"), overallTrans = id("_OverallTrans"), depthAmt = id("_DepthAmt"),
        shadowAmt = id("_ShadowAmt"), refrStrength = id("_RefrStrength"), refrShift = id("_RefrShift"),
        useReflection = id("useReflection"), reflDist = id("_ReflDist"), reflBlend = id("_ReflBlend"),
        dynReflColor = id("_DynReflColor"), reflectStrength = id("_ReflectStrength"),
        underReflDist = id("_UnderReflDist"), blurSpread = id("_BlurSpread"), bumpStrength = id("_BumpStrength"),
        highColor = id("_HighColor"), lowColor = id("_LowColor"), depthColor = id("_DepthColor"),
        depthColorR = id("_DepthColorR"), depthColorG = id("_DepthColorG"), depthColorB = id("_DepthColorB"),
        underColor = id("_UnderColor"), underFogDist = id("_UnderFogDist"), specColorH = id("_SpecColorH"),
        specColorL = id("_SpecColorL"), specScatterWidth = id("_SpecScatterWidth"),
        specScatterAmt = id("_SpecScatterAmt"), tideColor = id("_TideColor"), tideSpread = id("_TideSpread"),
        undaliaHeight = id("undaliaHeight"), shallowFoamScale = id("_ShallowFoamScale"),
        shallowFoamAmt = id("_ShallowFoamAmt"), shallowFoamSpeed = id("_ShallowFoamSpeed"),
        foamSpread = id("_FoamSpread"), foamHeight = id("_FoamHeight"), heightFoamAmount = id("_HeightFoamAmount"),
        heightFoamSpread = id("_HeightFoamSpread"), foamColor = id("_FoamColor"), edgeBlend = id("_EdgeBlend"),
        edgeColor = id("_EdgeColor");
    int heightProjection = id("_undalia_HeightProjection"), deepWaveHeight = id("_undalia_DeepWaveHeight"),
        undaliaDetailHeight = id("_undalia_DetailHeight"), detScale = id("_undalia_detScale"),
        useDynamicReflections = id("_useDynamicReflections");
    // The order here must match the values array at the end of scroll, which pairs the two by
    // index. The far material receives the first twelve ids, so the uv7 pair has to stay last.
    int uv[14] = {id("_undalia_uvx"),  id("_undalia_uvy"),  id("_undalia_uv2x"), id("_undalia_uv2y"),
                  id("_undalia_uv3x"), id("_undalia_uv3y"), id("_undalia_uv4x"), id("_undalia_uv4y"),
                  id("_undalia_uv5x"), id("_undalia_uv5y"), id("_undalia_uv6x"), id("_undalia_uv6y"),
                  id("_undalia_uv7x"), id("_undalia_uv7y")};
};

// The table is built on the first call and shared afterwards, which delays the id lookups until
// the first update instead of running them during static initialisation.
const Ids& ids() {
    static const Ids i;
    return i;
}

// A texture slot keeps its tiling in st.x and st.y and its offset in st.z and st.w. A property the
// material does not hold reads as no offset.
Vec2 offsetOf(const Material& m, int id) {
    const eng::ShaderValue* v = m.find(id);
    return v ? Vec2(v->st.z, v->st.w) : Vec2(0, 0);
}
// A missing property reads as a tiling of 1, the neutral factor, so that callers can multiply by
// it without a test.
Vec2 scaleOf(const Material& m, int id) {
    const eng::ShaderValue* v = m.find(id);
    return v ? Vec2(v->st.x, v->st.y) : Vec2(1, 1);
}

// Compares with the value last sent and takes the new one.
template <class T>
bool changed(T& cache, const T& now) {
    // The comparison is exact, with no tolerance for floats. The cache is overwritten before the
    // caller acts, so a caller that gets true must send the value in the same frame or it is lost
    // until the next change.
    if (cache == now) return false;
    cache = now;
    return true;
}

float sxOf(const UndaliaObject& w) { return w.transform().localScale().x; }

// Steps 2 to 9: everything before the scale block.
void prepare(UndaliaObject& w, UndaliaModule* module, Material& m, float t) {
    const Ids& P = ids();
    // 4. above or below water
    if (module) {
        // A negative water level means the camera is above the surface. A null shader leaves the
        // material as it is, and the comparison avoids setting the same shader again each frame.
        const auto& want = w.currentWaterLevel < 0 ? w.shaderSurface : w.shaderUnderwater;
        if (want && m.shader() != want) m.setShader(want);
    }
    // lateFrame clears shaderIsSet when the tier changes, so the far material takes its shader
    // once per tier. The flag stays false while there is no far material, and the step is tried
    // again in later frames.
    if (!w.shaderIsSet && w.scaleRenderMaterial) {
        w.scaleRenderMaterial->setShader(w.shaderSurfaceScale);
        w.shaderIsSet = true;
    }

    // 5. directions: recomputed only while they differ from their cache, so they settle in the
    // second frame after a cache reset.
    if (module) {
        // changed() stores the old vector before the converted one replaces it, so the next frame
        // sees a difference once more and converts again to the same result. The test watches the
        // vector and not flow_dir_degrees, so new degrees count only once vector and cache differ.
        if (changed(w.currentFlow_Dir, w.flow_dir)) w.flow_dir = module->UndaliaConvertAngleToDegrees(w.flow_dir_degrees);
        if (changed(w.currentShore_Dir, w.shore_dir)) w.shore_dir = module->UndaliaConvertAngleToDegrees(270.0f);
    }

    // 6. blur samples
    w.userenderTex = true;
    // userenderTex is set anew each frame and taken back by reflectionPlane if the reflection
    // cannot be drawn. propertyTable reads the outcome, so these steps must keep their order.
    w.waveFac = 1;
    if (module) {
        const int samples = module->blurSamples;
        if (samples != w.blurSamplesCount) {
            m.setFloat(P.blurSamples, w.floatRound(static_cast<float>(samples)));
            w.blurSamplesCount = samples;
        }
    }

    // 7. speeds
    w.m_animationSpeed = 1;
    // A flowSpeed of 0.5 gives 0.15 here. scroll uses the same setflowSpeed for the drift that the
    // uv layers have in common.
    w.setflowSpeed = lerp(0.0f, 0.3f, w.flowSpeed);
    // The minus sign makes the wave texture's offset run against flow_dir, and the shore speed
    // below is turned round in the same way.
    w.wave_speed = -w.setflowSpeed * w.flow_dir;
    w.setshoreflowSpeed = lerp(0.0f, 2.0f, w.shoreSpeed);
    w.shore_speed = -w.setshoreflowSpeed * w.shore_dir;

    // 8. wave scroll
    w.waveTexVec2 = {w.wave_speed.x * t * w.m_animationSpeed, w.wave_speed.y * t * w.m_animationSpeed};
    // The offset is speed times total time and not a running sum, so a new speed moves the pattern
    // at once: at t = 100, going from 0.1 to 0.2 takes the offset from 10 to 20.
    m.setTextureOffset(P.waveTex, w.waveTexVec2);
    // scroll writes this offset later in the frame, so the floats sent here carry the value from
    // the previous update. The same holds for the flowMap offset of an ocean further down.
    const Vec2 flowOff = offsetOf(m, P.surface2);
    w.setflowOffX = flowOff.x;
    w.setflowOffY = flowOff.y;
    m.setFloat(P.flowOffX, w.floatRound(w.setflowOffX));
    m.setFloat(P.flowOffY, w.floatRound(w.setflowOffY));
    const Vec2 shoreOff = offsetOf(m, P.flowMap);
    w.shoreOffX = w.floatRound(shoreOff.x);
    w.shoreOffY = w.floatRound(shoreOff.y);
    m.setFloat(P.shoreOffX, w.shoreOffX);
    m.setFloat(P.shoreOffY, w.shoreOffY);
    m.setFloat(P.shoreWaveOffX, w.floatRound(w.waveTexVec2.x));
    m.setFloat(P.shoreWaveOffY, w.floatRound(w.waveTexVec2.y));

    // 9. default textures, put on every other frame
    if (!w.enableCustomTextures) {
        UndaliaModuleLib* lib = w.undaliaModuleLibrary;
        // The flag flips on each pass: one frame puts the textures on and sets it, the next only
        // clears it. Without a library it stays false, so the textures go on in the first frame
        // that has one.
        if (!lib || w.texturesWereSet) {
            w.texturesWereSet = false;
        } else {
            const std::pair<int, std::shared_ptr<eng::Texture>> slots[] = {
                {P.waveLargeTex, lib->texDisplace}, {P.surface1, lib->texHeight1}, {P.surface2, lib->texHeight2},
                {P.foamTex, lib->texFoam},          {P.waveRamp, lib->texRampWave}, {P.depthRamp, lib->texRampDepth},
                {P.blurRamp, lib->texRampBlur},     {P.foamRamp, lib->texRampFoam}, {P.cubeTex, lib->texCube1},
                {P.waveTex, lib->texWave},
            };
            for (const auto& [pid, tex] : slots)
                if (tex) m.setTexture(pid, tex);
            w.texturesWereSet = true;
        }
    }
}

// Step 10.
void scaleBlock(UndaliaObject& w, Material& m) {
    const Ids& P = ids();
    // Cleared before the early return, so that propertyTable and finalProperties do not act on a
    // scale change left from an earlier frame while the object has not started.
    w.xScaleChanged = false;
    if (!w.hasStarted) return;
    const float sx = sxOf(w);
    w.setWavScale = w.waveScale * sx;
    // With detailScale 0.2 and an x scale of 5 this gives 0.2 * 5 * 10 = 10, and uvMult below then
    // becomes 1, rounding aside.
    w.setDetScale = w.detailScale * sx * 10.0f;
    w.currentXScale = sx;
    // Set in each frame once the object has started, whether or not sx moved. The rows in
    // propertyTable and finalProperties that test it are therefore sent again each time.
    w.xScaleChanged = true;
    // Read before the last line of this function writes a new waveBreakAmt into the same tiling,
    // so shoreWaveScale follows such a change one frame later.
    w.setShoreWaveScale = scaleOf(m, P.waveTex).x;

    m.setFloat(P.waveScale, w.floatRound(w.setWavScale));
    if (changed(w.currentWaveScale, w.setWavScale)) {
        m.setTextureScale(P.surface1, {w.setWavScale, w.setWavScale});
        m.setFloat(P.dScaleX, w.floatRound(w.setWavScale));
        m.setFloat(P.dScaleY, w.floatRound(w.setWavScale));
        m.setFloat(P.timeX, w.setWavScale);
        m.setFloat(P.timeY, w.setWavScale);
        // For a waveScale of 0.5 at x scale 5 this is 2.5 * 0.1 * 0.15 = 0.0375. placeOcean
        // multiplies it by the snap length to shift the uv3 and uv4 layers.
        w.uvMult2 = w.floatRound(w.setWavScale) * 0.1f * 0.15f;
    }
    m.setFloat(P.detailScale, w.floatRound(w.setDetScale));
    if (changed(w.currentDetailWaveScale, w.setDetScale)) {
        m.setTextureScale(P.waveLargeTex, {w.setDetScale, w.setDetScale});
        m.setTextureScale(P.surface2, {w.setDetScale, w.setDetScale});
        const float r = w.floatRound(w.setDetScale);
        w.uvMult = r * 0.1f;
        // The factor 12 matches scroll, where the uv5 and uv6 layers use detailScale * 14.4
        // against 1.2 for the first pair. Change one and the snap shift no longer fits the layer's
        // scale.
        w.uvMult5 = r * 0.1f * 12.0f;
        w.uvMult6 = r * 0.1f;
    }
    if (changed(w.currentNormalShore, w.normalShore)) m.setFloat(P.normalShore, w.floatRound(w.normalShore));
    m.setFloat(P.shoreWaveScale, w.floatRound(w.setShoreWaveScale));
    if (changed(w.currentWaveBreakAmt, w.waveBreakAmt)) m.setTextureScale(P.waveTex, {w.floatRound(w.waveBreakAmt), 0.0f});
}

// Step 11.
void shapeProperties(UndaliaObject& w, Material& m, float t) {
    const Ids& P = ids();
    m.setFloat(P.phase, t);
    // Read back from the material after scaleBlock has set it, so the two scale floats agree with
    // the real tiling even before the object has started or when something else has set it.
    const Vec2 s1 = scaleOf(m, P.surface1);
    m.setFloat(P.dScaleX, w.floatRound(s1.x));
    m.setFloat(P.dScaleY, w.floatRound(s1.y));
    w.setTessScale = w.floatRound(w.waveTessAmt);
    // The tessellation sliders map to distances: 0.5 gives a start of -90 here and a spread of 260
    // in the next line.
    w.setTessStart = w.floatRound(lerp(-180.0f, 0.0f, w.waveTessMin));
    w.setTessSpread = w.floatRound(lerp(20.0f, 500.0f, w.waveTessSpread));
    m.setFloat(P.tess, w.setTessScale);
    m.setFloat(P.minDist, w.setTessStart);
    m.setFloat(P.maxDist, w.setTessSpread);
    m.setFloat(P.displacement, w.floatRound(1.0f));
}

// A surface that covers what lies below it draws before the floor under the water, so that no
// pixel of the floor beneath it is shaded; a see-through one keeps its shader's place after
// everything opaque. The horizon mesh follows the main mesh, as its shader's queue does.
void drawOrder(const UndaliaObject& w, Material& m, Material* horizon) {
    const auto place = [&w](Material& mat, int opaqueQueue) {
        // A material without a shader has no queue to fall back on and is left alone.
        const eng::Shader* s = mat.shader().get();
        if (!s) return;
        const bool opaque = WaterShaders::hidesWhatLiesBelow(*s, w.overallTransparency);
        // Writing -1 gives the place back to the shader's own queue. The comparison with the
        // current queue limits the write to frames in which the water turns opaque or see-through.
        if (mat.renderQueue() != (opaque ? opaqueQueue : s->queue())) mat.setRenderQueue(opaque ? opaqueQueue : -1);
    };
    place(m, kQueueOpaqueWater);
    if (horizon) place(*horizon, kQueueOpaqueWater + 1);
}

// Step 13.
void reflectionPlane(UndaliaObject& w, UndaliaModule* module, Material& m) {
    const int tier = module ? module->platformTierIndex : -1;
    // Clearing the flag here is enough to reach the else branch below, which hides the plane, and
    // to make propertyTable switch the reflection off in the material.
    if (!tierHasRenderTextures(tier)) w.userenderTex = false;
    if (module && module->enableDynamicReflections && w.enableDynamicReflections && w.userenderTex && w.reflectionObject) {
        eng::Transform& rt = w.reflectionObject->transform();
        // For an ocean with a camera, placeOcean replaces this scale later in the same frame with
        // one taken from the far clip. Other water keeps the 4 by 4 plane.
        rt.setLocalScale({4, 1, 4});
        w.reflectionObject->setActive(true);
        // Seen from below, the plane turns over so that its normal faces the camera.
        rt.setEulerAngles(w.currentWaterLevel < 0 ? Vec3(0, 0, 0) : Vec3(0, 0, 180));
        const auto& planeMaterial = w.reflectrendererComponent ? w.reflectrendererComponent->sharedMaterial() : nullptr;
        // The texture is fetched each frame, so a plane material that gets a new target is
        // followed. Without a material, getTex becomes null and the previous texture is not kept
        // in the field.
        w.getTex = planeMaterial ? planeMaterial->getTexture("_ReflectionTex") : nullptr;
        m.setTexture(ids().reflectionTex, w.getTex);
    } else {
        w.userenderTex = false;
        // The activeSelf test avoids switching off a plane that is already off in each frame
        // without reflection.
        if (w.reflectionObject && w.reflectionObject->activeSelf()) w.reflectionObject->setActive(false);
    }
}

// Step 15.
void propertyTable(UndaliaObject& w, UndaliaModule* module, Material& m, float t) {
    const Ids& P = ids();
    const float sx = sxOf(w);
    auto R = [&w](float v) { return w.floatRound(v); };
    // The cache holds the colour as set, before LinearTransfer. A change in the conversion alone
    // is therefore not noticed, and the cache must be made to differ for the colour to be sent
    // again.
    auto colour = [&w, &m](int pid, eng::Colour& cache, const eng::Colour& c) {
        if (changed(cache, c)) m.setColour(pid, w.LinearTransfer(c));
    };

    // changed() has to stand first in these conditions: || stops at the first true operand, so
    // with xScaleChanged in front the cache would not be updated.
    if (changed(w.currentRefractScale, w.refractScale) || w.xScaleChanged) {
        w.refractScl = lerp(0.0f, 2.25f, w.refractScale);
        // With refractScale 0.4 and an x scale of 5, refractScl is 0.9, useScale is 4.5 and the
        // normal amount is 45.
        w.useScale = sx * w.refractScl;
        m.setFloat(P.refrScale, R(w.refractScl));
        m.setFloat(P.masterScale, R(w.useScale));
        m.setFloat(P.waveAmt, R(w.useScale));
        m.setFloat(P.normalAmt, R(w.useScale * 10.0f));
    }

    w.shoreWaveStretch = 4.5f;
    w.shoreWaveStretch2 = 0.0f;
    // The sine swings the shore amount between -8 and 1, with one full swing about every 8.4 units
    // of t.
    w.shoreAmt = std::sin(0.75f * t) * w.shoreWaveStretch - 3.5f;
    m.setFloat(P.shoreAmt, R(w.shoreAmt));

    // The tide stays between 0.1 and 0.5. Its slower sine, one swing in about 14 units of t, keeps
    // it out of step with the shore movement.
    w.tideAmount = std::sin(0.45f * t) * 0.2f + 0.3f;
    m.setFloat(P.tideAmount, R(w.tideAmount));
    w.currentTideAmount = w.tideAmount;

    // One wave-factor test serves every height row of this frame, here and in the final step.
    const bool facChanged = w.waveFac != w.currentWaveFactor;
    // The three results must be taken before the caches below are renewed. waveFac feeds all three
    // heights, so a new factor resends them even if no height was touched.
    const bool waveChanged = w.waveHeight != w.currentWaveHeight || facChanged;
    const bool detailChanged = w.detailHeight != w.currentDetailHeight || facChanged;
    const bool shoreChanged = w.waveShoreHeight != w.currentWaveShoreHeight || facChanged;
    w.currentWaveFactor = w.waveFac;
    w.currentWaveHeight = w.waveHeight;
    w.currentDetailHeight = w.detailHeight;
    w.currentWaveShoreHeight = w.waveShoreHeight;
    if (waveChanged) {
        // A waveHeight of 5 with waveFac 1 lands at 5.00005, so the setting passes almost
        // unchanged. The lower end of 0.0001 keeps useWaveHt above zero when the setting is 0.
        w.useWaveHt = lerp(0.0001f, 10.0f, w.waveHeight / 10.0f * w.waveFac);
        m.setFloat(P.waveHeight, R(w.useWaveHt));
    }
    if (detailChanged) {
        w.useDetHt = lerp(0.0001f, 3.0f, w.detailHeight / 3.0f * w.waveFac);
        m.setFloat(P.detailHeight, R(w.useDetHt));
    }
    if (shoreChanged) {
        w.usewaveShoreHt = lerp(0.0001f, 1.5f, w.waveShoreHeight * w.waveFac / 20.0f);
        m.setFloat(P.waveShoreHeight, R(w.usewaveShoreHt));
    }
    if (changed(w.currentWaveShoreScale, w.waveShoreScale)) {
        w.setFlowShoreScale = lerp(0.1f, 4.0f, w.waveShoreScale);
        m.setFloat(P.flowShoreScale, R(w.setFlowShoreScale));
    }

    m.setFloat(P.overallBright, R(w.overallBright));
    m.setFloat(P.overallTrans, R(w.overallTransparency));
    w.currentOverallBright = w.overallBright;
    w.currentOverallTransparency = w.overallTransparency;

    if (changed(w.currentAbsorbAmt, w.lightAbsorb)) {
        w.absorbAmt = lerp(0.0f, 50.0f, w.lightAbsorb);
        m.setFloat(P.depthAmt, R(w.absorbAmt));
    }
    if (changed(w.currentShadowAmt, w.shadowAmount)) {
        w.shadowAmt = lerp(0.0f, 1.0f, w.shadowAmount);
        m.setFloat(P.shadowAmt, R(w.shadowAmt));
    }
    if (changed(w.currentLightRefract, w.lightRefract) || w.xScaleChanged || w.refractChanged) {
        w.setSCL = sx;
        // The x scale cancels out: with lightRefract 0.5 and sx 5, the inner lerp gives 0.05, the
        // outer one 100 * 0.05 = 5, and 5 * 5 / 10 = 2.5, as for any other size. sx must not be
        // zero, because it divides.
        w.refractAmt = lerp(0.0f, 500.0f / sx, lerp(0.0f, 0.1f, w.lightRefract)) * sx / 10.0f;
        // useRefract is 0 or 1 and blanks the strength when refraction is off. This is why the
        // condition also tests refractChanged: a flipped switch must be sent although lightRefract
        // is the same.
        m.setFloat(P.refrStrength, R(w.refractAmt) * w.useRefract);
    }
    w.refractShft = lerp(0.0f, 0.2f, w.refractShift);
    m.setFloat(P.refrShift, R(w.refractShft) * w.useRefract);
    w.currentRefractShft = w.refractShift;

    // Both are needed: the flag says that the plane is in use this frame, the texture test that
    // the material has something to sample.
    const bool reflecting = w.userenderTex && m.hasTexture("_ReflectionTex");
    if (changed(w.currentUseReflection, reflecting ? 1.0f : 0.0f)) m.setFloat(P.useReflection, w.currentUseReflection);
    if (changed(w.currentReflectDistAmount, w.reflectDist)) {
        w.reflectDistAmt = lerp(-200.0f, 200.0f, w.reflectDist);
        m.setFloat(P.reflDist, R(w.reflectDistAmt));
    }
    if (changed(w.currentReflectSpreadAmount, w.reflectSpread)) {
        // The range runs downwards, so a larger reflectSpread sends a smaller blend: 0 gives 0.015
        // and 1 gives 0.001.
        w.reflectSpreadAmt = lerp(0.015f, 0.001f, w.reflectSpread);
        m.setFloat(P.reflBlend, R(w.reflectSpreadAmt));
    }
    colour(P.dynReflColor, w.currentColorDynReflect, w.colorDynReflect);
    if (changed(w.currentReflectAmount, w.reflectionOffset)) {
        w.reflectAmt = lerp(0.0f, 100.0f, w.reflectionOffset);
        m.setFloat(P.reflectStrength, R(w.reflectAmt));
    }
    if (changed(w.currentReflectDistUnderAmt, w.reflectDistUnderAmt)) {
        w.reflectUnderDist = lerp(-10.0f, 0.0f, w.reflectDistUnderAmt);
        m.setFloat(P.underReflDist, R(w.reflectUnderDist));
    }
    if (changed(w.currentBlurSpread, w.blurSpread) || w.refractChanged) {
        w.blurSprd = lerp(0.0f, 1.0f, w.blurSpread);
        m.setFloat(P.blurSpread, R(w.blurSprd) * w.useRefract);
    }
    if (changed(w.currentSurfaceSmooth, w.surfaceSmooth)) {
        w.surfaceSmoothAmt = lerp(0.0f, 0.45f, w.surfaceSmooth);
        m.setFloat(P.bumpStrength, R(w.surfaceSmoothAmt));
    }
    colour(P.highColor, w.currentColorSurfHigh, w.colorSurfHigh);
    colour(P.lowColor, w.currentColorSurfLow, w.colorSurfLow);
    // useDepthColor is the copy that lateFrame made from depthColor shortly before. The foam and
    // edge colours further down work the same way, so edits belong on the source fields and not on
    // the copies.
    colour(P.depthColor, w.currentUseDepthColor, w.useDepthColor);
    colour(P.depthColorR, w.currentDepthColorR, w.depthColorR);
    colour(P.depthColorG, w.currentDepthColorG, w.depthColorG);
    colour(P.depthColorB, w.currentDepthColorB, w.depthColorB);
    colour(P.underColor, w.currentUnderwaterColor, w.underwaterColor);
    if (changed(w.currentUnderwaterFogDist, w.underwaterFogDist)) {
        w.useUnderFogDist = lerp(-0.1f, 0.2f, w.underwaterFogDist);
        m.setFloat(P.underFogDist, R(w.useUnderFogDist));
    }
    colour(P.specColorH, w.currentSpecColorH, w.specColorH);
    colour(P.specColorL, w.currentSpecColorL, w.specColorL);
    if (changed(w.currentSpecScatterWidth, w.specScatterWidth)) {
        w._SpecHotAmt = R(lerp(0.1f, 10.0f, w.specScatterWidth));
        m.setFloat(P.specScatterWidth, w._SpecHotAmt);
    }
    if (changed(w.currentSpecScatterAmount, w.specScatterAmt)) {
        w._SpecAmt = R(lerp(0.5f, 10.0f, w.specScatterAmt));
        m.setFloat(P.specScatterAmt, w._SpecAmt);
    }
    colour(P.tideColor, w.currentTideColor, w.tideColor);
    if (changed(w.currentTideSpread, w.tideSpread)) m.setFloat(P.tideSpread, R(w.tideSpread));

    // Camera heights.
    w.undHeight = w.transform().position().y;
    const eng::SceneObject* cam = module ? module->setCamera : nullptr;
    // A camera below world height 0 counts as 0, and so does a missing one. With the water at 2, a
    // camera at 10 gives a difference of 8 and one at -5 gives -2.
    w.camHeight = cam ? std::max(0.0f, cam->transform().position().y) : 0.0f;
    m.setFloat(P.undaliaHeight, w.undHeight);
    if (module && module->underwaterRefractRendererComponent && module->underwaterRefractRendererComponent->sharedMaterial())
        module->underwaterRefractRendererComponent->sharedMaterial()->setFloat(P.undaliaHeight, w.undHeight);
    // These are global shader values and not part of this material, so with several water objects
    // the last one updated in a frame sets them for all.
    if (eng::RenderSystem* rs = eng::RenderSystem::of(w.engine())) {
        rs->globals().setFloat("undaliaCameraHeight", w.camHeight);
        rs->globals().setFloat("undaliaDiffHeight", w.camHeight - w.undHeight);
    }

    if (changed(w.currentFoamScale, w.foamScale) || w.xScaleChanged) {
        w.setFoamScale = lerp(0.025f, 1.0f, w.foamScale);
        // With foamScale 0 and an x scale of 5, the tiling is 0.025 * 5 = 0.125 and uvMult3 is
        // 0.0125. scroll later reads this tiling back to derive the far mesh's foam.
        w.useFoamScale = sx * w.setFoamScale;
        m.setTextureScale(P.foamTex, {w.useFoamScale, w.useFoamScale});
        m.setTextureScale(P.foamOverlay, {w.useFoamScale, w.useFoamScale});
        m.setFloat(P.shallowFoamScale, w.useFoamScale);
        w.uvMult3 = w.useFoamScale * 0.1f;
    }
    if (changed(w.currentShallowFoamAmount, w.shallowFoamAmt)) m.setFloat(P.shallowFoamAmt, w.shallowFoamAmt);
    if (changed(w.currentFoamMoveSpeed, w.foamMoveSpeed)) m.setFloat(P.shallowFoamSpeed, w.foamMoveSpeed);
    // The foam edge breathes with time: a foamAmt of 0.6 moves by 0.08 either way, between 0.52
    // and 0.68. It changes constantly, so it is sent without a cache test.
    w.foamSpread = w.foamAmt + std::sin(t) * (w.foamAmt + 1.0f) * 0.05f;
    w.setFoamSpread = lerp(0.02f, 1.0f, w.foamSpread);
    m.setFloat(P.foamSpread, R(w.setFoamSpread));
    if (changed(w.currenthFoamHeight, w.hFoamHeight)) {
        w.useFoamHt = lerp(0.0f, 1.0f, w.hFoamHeight);
        m.setFloat(P.foamHeight, R(w.useFoamHt));
    }
    if (changed(w.currenthFoamAmount, w.hFoamAmt)) {
        w.useHFoam = lerp(0.0f, 5.0f, w.hFoamAmt);
        m.setFloat(P.heightFoamAmount, R(w.useHFoam));
    }
    if (changed(w.currenthFoamSpread, w.hFoamSpread)) {
        w.useHFoamSpd = lerp(0.0f, 15.0f, w.hFoamSpread);
        m.setFloat(P.heightFoamSpread, R(w.useHFoamSpd));
    }
    colour(P.foamColor, w.currentUseFoamColor, w.useFoamColor);
    if (changed(w.currentEdgeBlend, w.edgeBlend)) {
        w.useEdgeBlend = w.edgeBlend;
        // edgeBlend enters twice, as the upper end and as the position in the range. For 0.1 and
        // an x scale of 5, the upper end is 10.5 * 5 = 52.5 and the result is about 5.27.
        w.setEdgeBlend = lerp(0.02f, lerp(1.0f, 20.0f, w.edgeBlend / 0.2f) * sx, w.edgeBlend);
        m.setFloat(P.edgeBlend, R(w.setEdgeBlend));
    }
    colour(P.edgeColor, w.currentUseEdgeColor, w.useEdgeColor);
}

// Step 20.
void finalProperties(UndaliaObject& w, UndaliaModule* module, Material& m, Material* far, bool waveChanged,
                     bool detailChanged) {
    const Ids& P = ids();
    // The far material was copied from the main one back in placeOcean, before this step, and
    // water that is no ocean makes no copy at all. Each value here therefore has to be written to
    // both.
    auto both = [&m, far](int pid, float v) {
        m.setFloat(pid, v);
        if (far) far->setFloat(pid, v);
    };
    both(P.heightProjection, w.floatRound(w.projectHeight));
    w.currentProjectHeight = w.projectHeight;
    if (waveChanged) {
        // The same input as useWaveHt but with an upper end of 15 instead of 10, so the deep wave
        // height comes out about one and a half times as large.
        w.useDpWvHt = lerp(0.0001f, 15.0f, w.waveHeight / 10.0f * w.waveFac);
        both(P.deepWaveHeight, w.floatRound(w.useDpWvHt));
    }
    if (detailChanged) {
        w.useDtHt = lerp(0.0001f, 3.0f, w.detailHeight / 3.0f * w.waveFac);
        both(P.undaliaDetailHeight, w.floatRound(w.useDtHt));
    }
    if (changed(w.currentDetailScale, w.detailScale) || w.xScaleChanged) {
        // The x scale is read again here, after placeOcean may have resized the mesh, so this
        // value fits the new size in the same frame while setDetScale still holds the old one.
        w.setDtScale = w.detailScale * sxOf(w) * 10.0f;
        both(P.detScale, w.floatRound(w.setDtScale));
    }
    // This reports only the switches. Unlike useReflection in propertyTable, it does not ask
    // whether the tier can draw the reflection or whether a texture exists.
    w.setDynRef = module && module->enableDynamicReflections && w.enableDynamicReflections ? 1.0f : 0.0f;
    both(P.useDynamicReflections, w.setDynRef);
}

}  // namespace

void SurfaceUpdate::waitUnderCamera(UndaliaObject& w) {
    // The update runs only once a camera has drawn the main mesh, and a camera that starts far
    // from where the scene put the ocean would never see it there: the sea would never come.
    UndaliaModule* module = w.moduleSplashObject;
    // The wait ends when placeOcean sets oceanHasStarted, and its snapping then moves the mesh.
    // Only x and z follow the camera; the height set in the scene stays.
    if (w.typeIndex == 0 && !w.oceanHasStarted && module && module->setCamera) {
        const Vec3 cam = module->setCamera->transform().position();
        const Vec3 at = w.transform().position();
        w.transform().setPosition({cam.x, at.y, cam.z});
    }
}

// The module may be null throughout: the shader switch and the direction update are then skipped,
// reflection and refraction are off, and an ocean is not placed. A missing or unseen main renderer
// ends the update before any material is touched.
void SurfaceUpdate::lateFrame(UndaliaObject& w) {
    UndaliaModule* module = w.moduleSplashObject;
    waitUnderCamera(w);
    // 1. visibility gate
    if (!w.thisrendererComponent || !w.thisrendererComponent->isVisible()) return;
    // One time value serves the whole frame, so the scroll offsets, tide and foam of a frame all
    // belong to the same moment.
    const float t = static_cast<float>(w.engine().time().gameTime());

    // 2. tier bookkeeping
    if (module) {
        const int tier = module->platformTierIndex;
        if (tier != w.currVersionIndex) {
            // Makes prepare give the far material its shader again for the new tier.
            w.shaderIsSet = false;
            w.currVersionIndex = tier;
        }
        if (tier != w.currentVersionIndex) {
            w.currentVersionIndex = tier;
            // Done before the materials are created below, since those are built from the object's
            // shader fields.
            w.chooseShaders(tier);
        }
    }

    // 3. materials: our own only where the scene gave a mesh none
    if (w.thisrendererComponent && !w.thisrendererComponent->sharedMaterial() && !w.tempMaterial) {
        // This happens once per object. If the renderer loses its material later, the existing
        // tempMaterial prevents a second one and the update stops at the null test below.
        w.tempMaterial = std::make_shared<Material>(w.shaderSurface);
        w.tempMaterial->name = "UndaliaSurface";
        w.thisrendererComponent->setSharedMaterial(w.tempMaterial);
    }
    if (w.scalerendererComponent && !w.scalerendererComponent->sharedMaterial() && !w.tempMaterialScale) {
        w.tempMaterialScale = std::make_shared<Material>(w.shaderSurfaceScale);
        w.tempMaterialScale->name = "UndaliaSurfaceScale";
        w.scalerendererComponent->setSharedMaterial(w.tempMaterialScale);
    }
    w.thisRenderMaterial = w.thisrendererComponent->sharedMaterial();
    w.scaleRenderMaterial = w.scalerendererComponent ? w.scalerendererComponent->sharedMaterial() : nullptr;
    if (!w.thisRenderMaterial) return;
    // The reference stays valid through the frame because thisRenderMaterial owns a share of the
    // material, so no step may reassign that field while m is in use.
    Material& m = *w.thisRenderMaterial;

    // These three build on each other: prepare may put on shader and textures, scaleBlock writes
    // the tilings, and shapeProperties reads the surface1 tiling back.
    prepare(w, module, m, t);  // 4 to 9
    scaleBlock(w, m);          // 10
    shapeProperties(w, m, t);  // 11

    // 12. colour copies
    w.useFoamColor = w.foamColor;
    w.useDepthColor = w.depthColor;
    w.useEdgeColor = w.edgeColor;

    // Must come before propertyTable, which needs the final userenderTex and the reflection
    // texture.
    reflectionPlane(w, module, m);  // 13
    drawOrder(w, m, w.scaleRenderMaterial.get());

    // 14. refraction switch
    w.useRefract = module && module->enableRefraction ? 1.0f : 0.0f;
    // Kept in a field because propertyTable has to resend the refraction strength and the blur
    // spread in the same frame in which the switch flips.
    w.refractChanged = changed(w.currentUseRefraction, w.useRefract);

    // 15. the property table; the height tests are kept for the final step
    const bool waveChanged = w.waveHeight != w.currentWaveHeight || w.waveFac != w.currentWaveFactor;
    // Tested here because propertyTable renews these caches. Asked after that call, both tests
    // would be false and finalProperties would miss the change.
    const bool detailChanged = w.detailHeight != w.currentDetailHeight || w.waveFac != w.currentWaveFactor;
    propertyTable(w, module, m, t);

    // 16. uv reversal
    w.useUVR = module && module->useUVReversal ? 1.0f : 0.0f;
    // A global shader value, so the cache in this object spares the lookup of the render system as
    // long as the module's setting stays the same.
    if (changed(w.currentUvReversal, w.useUVR))
        if (eng::RenderSystem* rs = eng::RenderSystem::of(w.engine())) rs->globals().setFloat("_UVReversal", w.useUVR);

    // 17. direction clamps
    w.animationSpeed = 1;
    // The clamp comes after prepare has used the directions for its speeds, so it acts on scroll
    // in this frame and on prepare from the next one.
    w.flow_dir = glm::clamp(w.flow_dir, Vec2(-1), Vec2(1));
    w.shore_dir = glm::clamp(w.shore_dir, Vec2(-1), Vec2(1));
    w.uvMult4 = 0.1f;
    w.wave_dir = w.flow_dir;
    w.foam_dir = w.flow_dir;

    // 18. ocean placement
    w.setScaleX = w.setScaleY = w.setScale2X = w.setScale2Y = w.setScale3X = w.setScale3Y = 0;
    // scroll adds the setScale shifts zeroed above to its running sums, so a leftover would be
    // added again in each frame. setUsePos starts as the present position, which placeOcean may
    // replace and the setPosition below writes back.
    w.setUsePos = w.transform().position();
    if (w.typeIndex == 1 || w.typeIndex == 2) {
        // Clearing the flag means that an object switched back to type 0 goes through the first
        // ocean frame again and starts under the camera.
        w.oceanHasStarted = false;
        if (w.scalerendererComponent) w.scalerendererComponent->setEnabled(false);
        w.thisrendererComponent->setEnabled(true);
    } else if (w.typeIndex == 0) {
        eng::SceneObject* camObject = module ? module->setCamera : nullptr;
        if (camObject) {
            const Vec3 cam = camObject->transform().position();
            const eng::Camera* camera = module->setCameraComponent;
            // Without a camera component, a far clip of 1000 is assumed, which makes the far
            // mesh's scale 50.
            placeOcean(w, cam.x, cam.z, camera ? camera->farClip : 1000.0f, module->platformTierIndex);
        }
    }
    w.transform().setPosition(w.setUsePos);

    scroll(w, t);  // 19
    finalProperties(w, module, m, w.scaleRenderMaterial.get(), waveChanged, detailChanged);  // 20
}

// Expects setUsePos to hold the present position, the setScale shifts to be zero and the uvMult
// factors to come from scaleBlock. It leaves the new position in setUsePos for lateFrame to apply
// and the uv shifts for scroll.
void SurfaceUpdate::placeOcean(UndaliaObject& w, const float cameraX, const float cameraZ, float farClip, int tier) {
    const Ids& P = ids();
    eng::Transform& tr = w.transform();
    // 1. the ocean's facing
    const Vec3 e = tr.eulerAngles();
    // Only the yaw is forced; pitch and roll stay as the scene set them. The cross-axis
    // corrections at the end of this function belong to this yaw.
    tr.setEulerAngles({e.x, kOceanYaw, e.z});

    // 2. snap distance
    w.upStep = 1;
    // The camera may move this far from the mesh centre on an axis before the mesh follows: at a
    // scale of 5 that is 20 units.
    w.spacer = tr.localScale().x * 4.0f / w.upStep;
    w.spacerUV = 1.0f / w.upStep;

    auto applyOceanScale = [&w, &tr] {
        const float s = w.oceanUseScale * w.overallScale;
        tr.setLocalScale({s, 1, s});
    };
    // 3. first ocean frame: straight under the camera
    if (!w.oceanHasStarted) {
        w.oceanHasStarted = true;
        w.setScale = farClip / 20.0f;
        w.oceanUseScale = 5;
        // Recorded here so that the overall scale test below does not see a change in the first
        // frame.
        w.currentOceanMult = w.overallScale;
        applyOceanScale();
        if (w.undaliaScaleObject) w.undaliaScaleObject->transform().setLocalScale({w.setScale * 0.5f, 1, w.setScale * 0.5f});
        if (tierIsPhone(tier) && w.thisrendererComponent) w.thisrendererComponent->setEnabled(false);
        // Taken as the start position too, so the final placement of the frame keeps it.
        w.setUsePos = {cameraX, tr.position().y, cameraZ};
        // The mesh now sits at the camera's x and z, so neither snap test below fires in this
        // frame and no uv shift is made.
        tr.setPosition(w.setUsePos);
        // The scale has just changed, so the snap distance from the top of the function has to be
        // worked out again.
        w.spacer = tr.localScale().x * 4.0f / w.upStep;
    }
    // 4. a new overall scale
    if (w.overallScale != w.currentOceanMult) {
        w.currentOceanMult = w.overallScale;
        applyOceanScale();
    }
    // 5. the far mesh and the reflection plane reach the far clip
    w.setScale = farClip / 20.0f;
    // A far clip of 1000 gives a scale of 50. Computing it each frame lets the mesh and the plane
    // follow a camera whose far clip changes.
    if (w.undaliaScaleObject) w.undaliaScaleObject->transform().setLocalScale({w.setScale, 1, w.setScale});
    if (w.reflectionObject) w.reflectionObject->transform().setLocalScale({w.setScale, 1, w.setScale});

    // 6. the horizon only from above. The phone tiers hide the main mesh after this one update and
    // draw the whole sea with the far mesh, which therefore stays on whatever the first frame's
    // (not yet measured) water level says.
    if (w.scalerendererComponent)
        w.scalerendererComponent->setEnabled(tierIsPhone(tier) || w.currentWaterLevel < 0);

    // 7. the far material follows the main one at its own scale
    if (w.scaleRenderMaterial && w.thisRenderMaterial) {
        Material& far = *w.scaleRenderMaterial;
        // The copy comes first so that each frame starts from the main material's values.
        // Otherwise the factors below would pile up on the far material from frame to frame.
        far.copyPropertiesFrom(*w.thisRenderMaterial);
        // This works out to setScale, so with 50 a main tiling of 2.5 becomes 125. oceanUseScale
        // must not be zero; the first ocean frame sets it to 5.
        w.useSc = w.oceanUseScale * (w.setScale / w.oceanUseScale);
        for (int pid : {P.waveLargeTex, P.surface1, P.surface2}) {
            w.setSc = scaleOf(far, pid);
            far.setTextureScale(pid, w.setSc * w.useSc);
        }
        const eng::ShaderValue* depth = w.thisRenderMaterial->find(P.depthAmt);
        w.setDpth = depth ? depth->value.x : 0.0f;
        // The depth amount grows by the same factor as the tilings. A main material without the
        // property sends 0.
        far.setFloat(P.depthAmt, w.setDpth * w.useSc);
    }

    // 8 to 13. snapping; own x and z are the position before the snap
    w.newPos = {cameraX, w.setUsePos.y, cameraZ};
    // A copy, because the x test below may already have moved setUsePos when the shifts are
    // computed. newPos takes over the present height, so a snap never changes y.
    const Vec3 own = w.setUsePos;
    bool snapX = false, snapZ = false;
    if (std::fabs(own.x - w.newPos.x) > w.spacer) {
        snapX = true;
        w.setUsePos.x = w.newPos.x;
        // The mesh jumps to the camera's exact x and not to a grid point, so this is seldom whole.
        // With a spacer of 20, own.x 0 and the camera at 30, it is -1.5, and with uvMult 1 the uv
        // shift is -1.5 too.
        w.fudgex = (own.x - w.newPos.x) / w.spacer;
        const float f = w.fudgex * w.spacerUV;
        w.setSpace.x = f * w.uvMult;
        w.setSpace3.x = f * w.uvMult3;
        w.setSpace4.x = f * w.uvMult4;
        // setSpace and setScale get the same amount but are used differently: scroll puts setSpace
        // straight into a texture offset and adds setScale to a lasting sum.
        w.setScaleX = f * w.uvMult;
        w.setScale2X = f * w.uvMult2;
        w.setScale3X = f * w.uvMult5;
    }
    // The axes are tested separately, so a camera moving along x alone leaves z and its shifts
    // untouched.
    if (std::fabs(own.z - w.newPos.z) > w.spacer) {
        snapZ = true;
        w.setUsePos.z = w.newPos.z;
        w.fudgey = (own.z - w.newPos.z) / w.spacer;
        const float f = w.fudgey * w.spacerUV;
        w.setSpace.y = f * w.uvMult;
        w.setSpace3.y = f * w.uvMult3;
        w.setSpace4.y = f * w.uvMult4;
        w.setScaleY = f * w.uvMult;
        w.setScale2Y = f * w.uvMult2;
        w.setScale3Y = f * w.uvMult5;
    }
    // The ocean faces a little off the world axes, so a snap along one axis also slides the
    // pattern a little along the other.
    w.offamt = w.detailScale * 0.28f * w.overallScale;
    // Each of the three amounts belongs to one layer scale, as uvMult, uvMult2 and uvMult5 do
    // above. They are fixed per snap and take only their sign from its direction, not their size
    // from its length.
    w.offamt2 = w.waveScale * 0.0045f * w.overallScale;
    w.offamt3 = w.overallScale * w.detailScale * 3.4f;
    if (snapX) {
        const float sign = own.x > w.newPos.x ? 1.0f : (own.x < w.newPos.x ? -1.0f : 0.0f);
        w.setScaleY += sign * w.offamt;
        w.setScale2Y += sign * w.offamt2;
        w.setScale3Y += sign * w.offamt3;
    }
    if (snapZ) {
        // The sign is opposite to the one for x, as in a small rotation, where one axis adds to
        // the other and the second takes away.
        const float sign = own.z > w.newPos.z ? -1.0f : (own.z < w.newPos.z ? 1.0f : 0.0f);
        w.setScaleX += sign * w.offamt;
        w.setScale2X += sign * w.offamt2;
        w.setScale3X += sign * w.offamt3;
    }
}

// Relies on earlier steps of the frame: the flow speeds from prepare, setFoamScale from
// propertyTable, the clamped directions and the shifts from placeOcean. Running after placeOcean
// also keeps its material copy from overwriting the far values written here.
void SurfaceUpdate::scroll(UndaliaObject& w, float t) {
    const Ids& P = ids();
    if (!w.thisRenderMaterial) return;
    Material& m = *w.thisRenderMaterial;
    Material* far = w.scaleRenderMaterial.get();
    const float g = w.foamSpeed, a = w.animationSpeed, mv = w.foamMoveSpeed, s = w.setflowSpeed;
    const Vec2 F = w.flow_dir, D = w.foam_dir, W = w.wave_dir, S = w.shore_dir;

    m.setTextureOffset(P.foamTex, {D.x * t * a * g * mv * w.setFoamScale + w.setSpace3.x,
                                   D.y * t * a * g * mv * w.setFoamScale + w.setSpace3.y});
    // The overlay moves against the main foam, at half the foam speed and without foamMoveSpeed,
    // so the two layers slide over each other and do not repeat as one pattern.
    m.setTextureOffset(P.foamOverlay, {w.setSpace3.x - D.x * t * a * g * 0.5f, w.setSpace3.y - D.y * t * a * g * 0.5f});
    if (w.typeIndex == 0) m.setTextureOffset(P.flowMap, w.setSpace4);
    // The x part carries the factors -0.5 and 5, the y part -5, so the detail surface moves along
    // x at half the rate of y. prepare reads this offset back in the next frame.
    m.setTextureOffset(P.surface2, {w.setSpace.x + a * S.x * t * w.setshoreflowSpeed * (-0.5f) * s * 5.0f,
                                    w.setSpace.y - w.setshoreflowSpeed * S.y * t * a * s * 5.0f});
    const float mainScaleX = w.thisUndaliaObject ? w.thisUndaliaObject->transform().localScale().x : 1.0f;
    const float farScaleX = w.undaliaScaleObject ? w.undaliaScaleObject->transform().localScale().x : 0.0f;
    // With a far scale of 50 and a main scale of 5, the ratio is 10 and the far foam is tiled ten
    // times as densely. A zero main scale gives 0 instead of a division by zero.
    w.getRatio = mainScaleX != 0 ? farScaleX / mainScaleX : 0.0f;
    w.getScale = scaleOf(m, P.foamTex);
    if (far) {
        far->setTextureOffset(P.foamTex, {D.x * t * a * g * mv + w.setSpace3.x, D.y * t * a * g * mv + w.setSpace3.y});
        far->setTextureScale(P.foamTex, {w.getScale.x * w.getRatio, w.getRatio * w.getScale.y});
    }

    const float c2 = eng::clamp(w.waveScale * 0.18f, 0.01f, 1.0f);
    const float c3 = eng::clamp(w.detailScale * 1.2f, 0.01f, 1.0f);
    // The upper limit is reached early here: a detailScale of 0.2 gives 2.88, cut to 1, while c3
    // stays at 0.24.
    const float c4 = eng::clamp(w.detailScale * 14.4f, 0.01f, 1.0f);
    const float M = W.x * t * a * g, N = W.y * t * a * g;
    const float Fx = F.x * t * a * s, Fy = F.y * t * a * s;

    // The sum keeps the shifts of all past snaps, so the pattern does not jump back after the
    // frame of a snap. In frames without a snap the added shift is zero.
    w.savePos3 += Vec2(w.setScale3X, w.setScale3Y);
    w._undalia_uv5x = c4 * M + (Fx - w.savePos3.x);
    w._undalia_uv5y = c4 * N + (Fy - w.savePos3.y);
    w._undalia_uv6x = Fx + w.savePos3.x - c4 * M;
    w._undalia_uv6y = Fy + w.savePos3.y - c4 * N;
    w.savePos += Vec2(w.setScaleX, w.setScaleY);
    // Each pair of layers shares the drift Fx and moves apart from it in opposite directions. With
    // Fx 1, c3 * M 0.3 and savePos.x 0.5, this layer gets 0.8 and uv2x gets 1.2, which always sum
    // to twice Fx.
    w._undalia_uvx = c3 * M + (Fx - w.savePos.x);
    w._undalia_uvy = c3 * N + (Fy - w.savePos.y);
    w._undalia_uv2x = Fx + w.savePos.x - c3 * M;
    w._undalia_uv2y = Fy + w.savePos.y - c3 * N;
    w.savePos2 += Vec2(w.setScale2X, w.setScale2Y);
    w._undalia_uv3x = c2 * M + (Fx - w.savePos2.x);
    w._undalia_uv3y = c2 * N + (Fy - w.savePos2.y);
    w._undalia_uv4x = Fx + w.savePos2.x - c2 * M;
    w._undalia_uv4y = Fy + w.savePos2.y - c2 * N;
    w.savePos4 += Vec2(w.setScaleX, w.setScaleY);
    // foamMoveSpeed scales the movement but not savePos4, because a snap must be made up for in
    // full however fast the foam moves.
    w._undalia_uv7x = Fx * mv - w.savePos4.x + c3 * (M * mv);
    w._undalia_uv7y = Fy * mv - w.savePos4.y + c3 * (N * mv);

    const float values[14] = {w._undalia_uvx,  w._undalia_uvy,  w._undalia_uv2x, w._undalia_uv2y, w._undalia_uv3x,
                              w._undalia_uv3y, w._undalia_uv4x, w._undalia_uv4y, w._undalia_uv5x, w._undalia_uv5y,
                              w._undalia_uv6x, w._undalia_uv6y, w._undalia_uv7x, w._undalia_uv7y};
    // Sent in each frame without a cache test, since time changes the values anyway.
    for (int i = 0; i < 14; ++i) m.setFloat(P.uv[i], values[i]);
    if (far)
        for (int i = 0; i < 12; ++i) far->setFloat(P.uv[i], values[i]);
}

}  // namespace water
