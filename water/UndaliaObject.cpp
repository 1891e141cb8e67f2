/*
 * Sets up one water surface at scene start and then passes every late frame on to SurfaceUpdate.
 * onCreate gives the collider its mesh early; onFirstFrame finds the children, module and library,
 * takes the first water levels, applies the stored preset, starts the timers and looks up the
 * shaders. The timers reach their methods by name, so describe has to register those names.
 * chooseShaders copies from the fields that lookUpShaders fills, so it depends on that lookup
 * having run. Setup checks for a missing module, mesh or render system and skips the steps that
 * need it.
 */
#include "water/UndaliaObject.h"

#include <cmath>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "water/SurfaceUpdate.h"
#include "water/WaterShaders.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaModuleLib.h"

namespace water {

// Each name sits at the index of its field in the table in lookUpShaders: index 6,
// Undalia2/water_ios, goes to shader_SurfaceIOS, and index 11, Undalia2/waterscale_pro, to
// shader_SurfaceScalePro. Moving a name without its field would put a shader into the wrong slot,
// and the compiler would not notice.
const char* const UndaliaObject::kShaderNames[17] = {
    "Undalia2/water_basic",          "Undalia2/waterscale_basic",       "Undalia2/water_under_basic",
    "Undalia2/effect_refractPlane_basic", "Undalia2/water_basic_dx11",   "Undalia2/water_under_basic_dx11",
    "Undalia2/water_ios",            "Undalia2/water_under_ios",        "Undalia2/water_android",
    "Undalia2/water_under_android",  "Undalia2/water_pro_dx11",         "Undalia2/waterscale_pro",
    "Undalia2/water_under_pro_dx11", "Undalia2/effect_refractPlane_dx11", "Undalia2/water_pro",
    "Undalia2/water_under_pro",      "Undalia2/effect_refractPlane",
};

namespace {
// A null object gives a null renderer, so the result of a failed child search can be passed
// straight in.
eng::MeshRenderer* rendererOf(eng::SceneObject* o) { return o ? o->get<eng::MeshRenderer>() : nullptr; }
}  // namespace

float UndaliaObject::floatRound(float v) {
    // In float on purpose: 0.0005f is a hair above a half in double and would round up.
    const float scaled = v * 1000.0f;
    // nearbyint follows the current rounding mode, by default halves to even: 0.0005 scales to 0.5
    // and gives 0, while 0.0015 scales to 1.5 and gives 0.002. std::round would turn the first
    // into 0.001.
    retFloat = std::nearbyint(scaled) / 1000.0f;
    return LinearVal(retFloat);
}

void UndaliaObject::onCreate() {
    // Type 0 gets its whole rotation replaced, so a tilt or heading set in the scene is lost; the
    // other types keep theirs.
    if (typeIndex == 0) transform().setEulerAngles({0, kOceanYaw, 0});
    // The collider takes the surface's mesh before physics first looks at it, which would
    // otherwise find it empty and say so; the first frame tries again if the child came later.
    thisUndaliaObject = object().findChild("Undalia_Object");
    // The renderer has to be known before the next call, which reads the mesh through this field.
    // A missing child leaves it null, and the call then does nothing.
    thisrendererComponent = rendererOf(thisUndaliaObject);
    giveColliderTheSurfaceMesh();
}

// Completes the setup in an order that later steps rely on: the child and module references first,
// then the water levels read through the module, then the stored preset, then the timers, shaders
// and render globals.
void UndaliaObject::onFirstFrame() {
    eng::Engine& e = engine();
    baseDir = "Resources/";
    // A failed search leaves the field as it was, so a module assigned in the designer can still
    // serve the lookups below.
    if (eng::SceneObject* m = e.find("UNDALIA_Module")) undaliaModuleObject = m;

    thisUndaliaObject = object().findChild("Undalia_Object");
    undaliaScaleObject = object().findChild("Undalia_ObjectScale");
    reflectionObject = object().findChild("Undalia_reflectionObject");
    shorelineObject = object().findChild("Undalia_shorelineObject");
    shorelineComponent = shorelineObject ? shorelineObject->getComponent("Undalia_flowGenerator") : nullptr;

    if (undaliaModuleObject) {
        moduleSplashObject = undaliaModuleObject->get<UndaliaModule>();
        undaliaModuleLibrary = undaliaModuleObject->get<UndaliaModuleLib>();
    } else {
        eng::logWarning("UNDALIA: Warning... UNDALIA_Module game object cannot be found!");
    }

    saveScale.x = transform().localScale().x;
    thisrendererComponent = rendererOf(thisUndaliaObject);
    giveColliderTheSurfaceMesh();
    // The camera levels now rather than at the first scheduled copy: until then a level of 0
    // reads as under water and the first frames would draw the sea from below.
    if (moduleSplashObject) {
        moduleSplashObject->fallBackToMainCamera();
        SurfaceUpdate::waitUnderCamera(*this);
        // The module's StoreSurfaceHeight goes before this object's, because the latter copies the
        // module's currentObjectDepth and currentSurfaceLevel as they stand at that moment.
        moduleSplashObject->StoreSurfaceHeight();
        StoreSurfaceHeight();
    }
    scalerendererComponent = rendererOf(undaliaScaleObject);
    reflectrendererComponent = rendererOf(reflectionObject);

    applyStoredPreset();

    // The first run comes after 0.1 s and then one every 0.1 s, so the copied levels can lag the
    // module's by about that long. The string has to match a handler name registered in describe,
    // because the call is made by name.
    callRepeating("StoreSurfaceHeight", 0.1f, 0.1f);
    callLater("MarkAsStarted", 0.1f);
    // Start of the 0.1 s that onLateFrame measures itself. It is unscaled time, so the count goes
    // on while the game is paused and the delayed call above is held back.
    setUpAt_ = e.time().unscaledTime();
    presetStartTransition = false;

    undaliaModuleObject = e.find("UNDALIA_Module");
    undaliaModuleLibrary = undaliaModuleObject ? undaliaModuleObject->get<UndaliaModuleLib>() : nullptr;

    // Fills the seventeen source fields that chooseShaders copies from. A tier chosen earlier than
    // this would copy empty pointers unless the fields were already filled.
    lookUpShaders();

    isMac = 0;
    isHDR = 0;
    eng::RenderSystem* rs = eng::RenderSystem::of(e);
    isLin = rs && rs->colourSpace() == eng::ColourSpace::Linear ? 1.0f : 0.0f;
    if (rs) {
        // These globals belong to the whole render system, so each surface writes the same three
        // names. The values do not depend on the surface, so the order in which surfaces start
        // makes no difference.
        rs->globals().setFloat("_isMac", isMac);
        rs->globals().setFloat("_UndaliaIsLinear", isLin);
        rs->globals().setFloat("_isHDR", isHDR);
    }
    if (moduleSplashObject) undaliaVersionNumber = moduleSplashObject->undaliaVersionNumber;
}

// Called from onCreate and again from onFirstFrame; both have to set thisrendererComponent
// beforehand. Once the collider has been given a mesh, later calls return at once.
void UndaliaObject::giveColliderTheSurfaceMesh() {
    // A mesh collider left without a mesh takes the main mesh's, so the height query's ray hits
    // report the surface's own texture coordinates.
    eng::MeshCollider* collider = thisUndaliaObject ? thisUndaliaObject->get<eng::MeshCollider>() : nullptr;
    // Four reasons to leave: no collider, a collider with its own mesh, which is kept, no
    // renderer, or a renderer without a mesh. The order of the tests matters, since each pointer
    // is checked before it is followed.
    if (!collider || collider->mesh() || !thisrendererComponent || !thisrendererComponent->mesh) return;
    const eng::Mesh& mesh = *thisrendererComponent->mesh;
    // Positions and uvs are matched by index and the triangle indices point into both, so all
    // three lists have to come from the same mesh.
    auto physical = std::make_shared<eng::PhysicsMesh>();
    physical->positions = mesh.positions();
    physical->uvs = mesh.uvs();
    physical->indices = mesh.indices();
    collider->setMesh(physical);
}

// Finds the seventeen shaders by name and stores each in its own field through a table of
// pointers, so one loop serves them all. The table, kShaderNames and the loop bound share the
// length 17: a new shader needs all three changed, and a field left out of the table would be a
// null pointer that the loop writes through.
void UndaliaObject::lookUpShaders() {
    std::shared_ptr<eng::Shader>* fields[17] = {
        &shader_SurfaceBasic,    &shader_SurfaceScaleBasic, &shader_SurfaceUnderBasic, &shader_RefractBasic,
        &shader_SurfaceBasicDX11, &shader_UnderBasicDX11,   &shader_SurfaceIOS,        &shader_UnderIOS,
        &shader_SurfaceAndroid,  &shader_UnderAndroid,      &shader_SurfaceProDX11,    &shader_SurfaceScalePro,
        &shader_UnderProDX11,    &shader_RefractProDX11,    &shader_SurfacePro,        &shader_UnderPro,
        &shader_RefractPro,
    };
    eng::RenderSystem* rs = eng::RenderSystem::of(engine());
    if (!rs) return;
    for (int i = 0; i < 17; ++i) *fields[i] = WaterShaders::find(engine(), kShaderNames[i]);
}

// Copies the four shaders of a tier into this surface's current slots, then hands the same four to
// the library. An empty source field is passed on as it is. Tier 3 picks water_pro_dx11,
// waterscale_pro, water_under_pro_dx11 and effect_refractPlane_dx11, while tier 1 shares
// waterscale_basic and effect_refractPlane_basic with tier 0.
void UndaliaObject::chooseShaders(int tier) {
    using Slot = std::shared_ptr<eng::Shader> UndaliaObject::*;
    // Holds pointers to members instead of shaders, so the table below can be a compile-time
    // constant shared by all surfaces; each is resolved against this object when a row is used.
    struct TierShaders {
        Slot surface, horizon, underwater, underwaterFX;
    };
    // By tier: 0 basic, 1 basic DX11, 2 pro, 3 pro DX11, 4 iOS, 5 Android. The phone tiers draw the
    // horizon with the surface shader itself.
    static constexpr TierShaders kByTier[] = {
        {&UndaliaObject::shader_SurfaceBasic, &UndaliaObject::shader_SurfaceScaleBasic,
         &UndaliaObject::shader_SurfaceUnderBasic, &UndaliaObject::shader_RefractBasic},
        {&UndaliaObject::shader_SurfaceBasicDX11, &UndaliaObject::shader_SurfaceScaleBasic,
         &UndaliaObject::shader_UnderBasicDX11, &UndaliaObject::shader_RefractBasic},
        {&UndaliaObject::shader_SurfacePro, &UndaliaObject::shader_SurfaceScalePro, &UndaliaObject::shader_UnderPro,
         &UndaliaObject::shader_RefractPro},
        {&UndaliaObject::shader_SurfaceProDX11, &UndaliaObject::shader_SurfaceScalePro,
         &UndaliaObject::shader_UnderProDX11, &UndaliaObject::shader_RefractProDX11},
        {&UndaliaObject::shader_SurfaceIOS, &UndaliaObject::shader_SurfaceIOS, &UndaliaObject::shader_UnderIOS,
         &UndaliaObject::shader_RefractBasic},
        {&UndaliaObject::shader_SurfaceAndroid, &UndaliaObject::shader_SurfaceAndroid,
         &UndaliaObject::shader_UnderAndroid, &UndaliaObject::shader_RefractBasic},
    };
    // A tier outside 0 to 5 selects nothing and keeps the previous four shaders, which are still
    // handed to the library below. The bound comes from the table, so a new row extends the range
    // by itself.
    if (tier >= 0 && tier < static_cast<int>(std::size(kByTier))) {
        const TierShaders& t = kByTier[tier];
        shaderSurface = this->*t.surface;
        shaderSurfaceScale = this->*t.horizon;
        shaderUnderwater = this->*t.underwater;
        shaderUnderwaterFX = this->*t.underwaterFX;
    }
    if (undaliaModuleLibrary) {
        // The library numbers its slots in another order than the table: 2 is the underwater
        // shader, 3 the underwater effect and 4 the horizon. Surfaces that use the same library
        // overwrite one another here, so it holds the choice of the last call.
        undaliaModuleLibrary->shader1 = shaderSurface;
        undaliaModuleLibrary->shader2 = shaderUnderwater;
        undaliaModuleLibrary->shader3 = shaderUnderwaterFX;
        undaliaModuleLibrary->shader4 = shaderSurfaceScale;
    }
}

// Sets hasStarted itself once 0.1 s of unscaled time has passed since setUpAt_, whether or not the
// delayed call has come. The margin of a millionth of a second absorbs rounding in the
// subtraction: 0.0999995 s already counts, 0.09 s does not.
void UndaliaObject::onLateFrame() {
    // The delayed MarkAsStarted runs in scaled time and never comes in a scene that opens paused;
    // the wave scales must not wait for the player to unpause.
    if (!hasStarted && engine().time().unscaledTime() - setUpAt_ >= 0.1 - 1e-6) hasStarted = true;
    // Comes after the hasStarted test, so the frame in which the delay ends already updates as
    // started.
    SurfaceUpdate::lateFrame(*this);
}

void UndaliaObject::onQuit() {
    if (reflectionObject) reflectionObject->setActive(true);
}

// Copies the module's levels into this object, where currentWaterLevel takes the module's
// currentObjectDepth. onFirstFrame calls it once directly and then by timer. Without a module both
// levels keep their last values.
void UndaliaObject::StoreSurfaceHeight() {
    if (!moduleSplashObject) return;
    currentWaterLevel = moduleSplashObject->currentObjectDepth;
    currentSurfaceLevel = moduleSplashObject->currentSurfaceLevel;
}

// Puts the change caches back to fixed start values: -1 for floats, all zero for colours.
// SEA_SURFACE_CHANGE_CACHES lists the names once and applies the first macro to the floats and the
// second to the colours. A cache added to that list is reset here and registered in describe
// without further edits.
void UndaliaObject::resetChangeCaches() {
#define SEA_RESET_FLOAT_CACHE(name) name = -1;
#define SEA_RESET_COLOUR_CACHE(name) name = {0, 0, 0, 0};
    // No semicolon follows, because each of the two macros brings its own.
    SEA_SURFACE_CHANGE_CACHES(SEA_RESET_FLOAT_CACHE, SEA_RESET_COLOUR_CACHE)
#undef SEA_RESET_FLOAT_CACHE
#undef SEA_RESET_COLOUR_CACHE
    blurSamplesCount = -1;
    // The fields from here down and blurSamplesCount stand outside the macro list, so a new one of
    // this kind has to be added by hand here and in describe.
    currentVersionIndex = -1;
    // The two version indices get different values, -1 and 50, so they do not match after a reset.
    currVersionIndex = 50;
    currentFlow_Dir = {-1, -1};
    currentShore_Dir = {-1, -1};
    xScaleChanged = true;
}

// Registers fields and handlers under text names. Timers go by these strings, so a changed name in
// callRepeating or callLater needs the same change here, while a renamed member can keep its old
// string. The seventeen shader_ fields, the four chosen shaders and setUpAt_ are not registered;
// they are worked out again at run time.
void UndaliaObject::describe(eng::TypeBuilder<UndaliaObject>& type) {
    type.field("thisUndaliaObject", &UndaliaObject::thisUndaliaObject)
        .field("undaliaScaleObject", &UndaliaObject::undaliaScaleObject)
        .field("reflectionObject", &UndaliaObject::reflectionObject)
        .field("shorelineObject", &UndaliaObject::shorelineObject)
        .field("shorelineComponent", &UndaliaObject::shorelineComponent)
        .field("thisrendererComponent", &UndaliaObject::thisrendererComponent)
        .field("scalerendererComponent", &UndaliaObject::scalerendererComponent)
        .field("reflectrendererComponent", &UndaliaObject::reflectrendererComponent)
        .field("undaliaModuleObject", &UndaliaObject::undaliaModuleObject)
        .field("moduleSplashObject", &UndaliaObject::moduleSplashObject)
        .field("undaliaModuleLibrary", &UndaliaObject::undaliaModuleLibrary)
        .field("undaliaVersionNumber", &UndaliaObject::undaliaVersionNumber)
        .field("waveHeight", &UndaliaObject::waveHeight)
        .field("detailHeight", &UndaliaObject::detailHeight)
        .field("waveShoreHeight", &UndaliaObject::waveShoreHeight)
        .field("waveScale", &UndaliaObject::waveScale)
        .field("detailScale", &UndaliaObject::detailScale)
        .field("waveShoreScale", &UndaliaObject::waveShoreScale)
        .field("normalShore", &UndaliaObject::normalShore)
        .field("waveBreakAmt", &UndaliaObject::waveBreakAmt)
        .field("projectHeight", &UndaliaObject::projectHeight)
        .field("overallScale", &UndaliaObject::overallScale)
        .field("waveFac", &UndaliaObject::waveFac)
        .field("waveTessAmt", &UndaliaObject::waveTessAmt)
        .field("waveTessMin", &UndaliaObject::waveTessMin)
        .field("waveTessSpread", &UndaliaObject::waveTessSpread)
        .field("flowSpeed", &UndaliaObject::flowSpeed)
        .field("shoreSpeed", &UndaliaObject::shoreSpeed)
        .field("foamSpeed", &UndaliaObject::foamSpeed)
        .field("flow_dir_degrees", &UndaliaObject::flow_dir_degrees)
        .field("flow_dir", &UndaliaObject::flow_dir)
        .field("shore_dir", &UndaliaObject::shore_dir)
        .field("wave_dir", &UndaliaObject::wave_dir)
        .field("foam_dir", &UndaliaObject::foam_dir)
        .field("wave_speed", &UndaliaObject::wave_speed)
        .field("shore_speed", &UndaliaObject::shore_speed)
        .field("animationSpeed", &UndaliaObject::animationSpeed)
        .field("m_animationSpeed", &UndaliaObject::m_animationSpeed)
        .field("colorSurfHigh", &UndaliaObject::colorSurfHigh)
        .field("colorSurfLow", &UndaliaObject::colorSurfLow)
        .field("depthColor", &UndaliaObject::depthColor)
        .field("depthColorR", &UndaliaObject::depthColorR)
        .field("depthColorG", &UndaliaObject::depthColorG)
        .field("depthColorB", &UndaliaObject::depthColorB)
        .field("specColorH", &UndaliaObject::specColorH)
        .field("specColorL", &UndaliaObject::specColorL)
        .field("specScatterWidth", &UndaliaObject::specScatterWidth)
        .field("specScatterAmt", &UndaliaObject::specScatterAmt)
        .field("tideColor", &UndaliaObject::tideColor)
        .field("tideAmount", &UndaliaObject::tideAmount)
        .field("tideSpread", &UndaliaObject::tideSpread)
        .field("overallBright", &UndaliaObject::overallBright)
        .field("overallTransparency", &UndaliaObject::overallTransparency)
        .field("lightAbsorb", &UndaliaObject::lightAbsorb)
        .field("shadowAmount", &UndaliaObject::shadowAmount)
        .field("lightRefract", &UndaliaObject::lightRefract)
        .field("surfaceSmooth", &UndaliaObject::surfaceSmooth)
        .field("enableDynamicReflections", &UndaliaObject::enableDynamicReflections)
        .field("reflectDist", &UndaliaObject::reflectDist)
        .field("reflectDistUnderAmt", &UndaliaObject::reflectDistUnderAmt)
        .field("reflectSpread", &UndaliaObject::reflectSpread)
        .field("colorDynReflect", &UndaliaObject::colorDynReflect)
        .field("reflectionOffset", &UndaliaObject::reflectionOffset)
        .field("refractShift", &UndaliaObject::refractShift)
        .field("refractScale", &UndaliaObject::refractScale)
        .field("blurSpread", &UndaliaObject::blurSpread)
        .field("foamScale", &UndaliaObject::foamScale)
        .field("foamAmt", &UndaliaObject::foamAmt)
        .field("foamColor", &UndaliaObject::foamColor)
        .field("foamMoveSpeed", &UndaliaObject::foamMoveSpeed)
        .field("shallowFoamAmt", &UndaliaObject::shallowFoamAmt)
        .field("hFoamHeight", &UndaliaObject::hFoamHeight)
        .field("hFoamAmt", &UndaliaObject::hFoamAmt)
        .field("hFoamSpread", &UndaliaObject::hFoamSpread)
        .field("edgeBlend", &UndaliaObject::edgeBlend)
        .field("edgeColor", &UndaliaObject::edgeColor)
        .field("edgeSpread", &UndaliaObject::edgeSpread)
        .field("underwaterColor", &UndaliaObject::underwaterColor)
        .field("underwaterFogDist", &UndaliaObject::underwaterFogDist)
        .field("underwaterFogSpread", &UndaliaObject::underwaterFogSpread)
        .field("underRefractionAmount", &UndaliaObject::underRefractionAmount)
        .field("underRefractionScale", &UndaliaObject::underRefractionScale)
        .field("underRefractionSpeed", &UndaliaObject::underRefractionSpeed)
        .field("underBlurAmount", &UndaliaObject::underBlurAmount)
        .field("etherealShift", &UndaliaObject::etherealShift)
        .field("enableUnderDebris", &UndaliaObject::enableUnderDebris)
        .field("enableUnderDebrisWrite", &UndaliaObject::enableUnderDebrisWrite)
        .field("castshadowStrength", &UndaliaObject::castshadowStrength)
        .field("castshadowFade", &UndaliaObject::castshadowFade)
        .field("castshadowColor", &UndaliaObject::castshadowColor)
        .field("rippleSensitivity", &UndaliaObject::rippleSensitivity)
        .field("splashSensitivity", &UndaliaObject::splashSensitivity)
        .field("UpdateSpeed", &UndaliaObject::UpdateSpeed)
        .field("typeIndex", &UndaliaObject::typeIndex)
        .field("typeOptions", &UndaliaObject::typeOptions)
        .field("enableCustomTextures", &UndaliaObject::enableCustomTextures)
        .field("presetIndex", &UndaliaObject::presetIndex)
        .field("presetUseIndex", &UndaliaObject::presetUseIndex)
        .field("presetOptions", &UndaliaObject::presetOptions)
        .field("presetFileIndex", &UndaliaObject::presetFileIndex)
        .field("presetFileUseIndex", &UndaliaObject::presetFileUseIndex)
        .field("presetFiles", &UndaliaObject::presetFiles)
        .field("presetTransIndexFrm", &UndaliaObject::presetTransIndexFrm)
        .field("presetTransIndexTo", &UndaliaObject::presetTransIndexTo)
        .field("presetStartTransition", &UndaliaObject::presetStartTransition)
        .field("presetTransitionTime", &UndaliaObject::presetTransitionTime)
        .field("presetTransitionCurrent", &UndaliaObject::presetTransitionCurrent)
        .field("presetSaveName", &UndaliaObject::presetSaveName)
        .field("presetToggleSave", &UndaliaObject::presetToggleSave)
        .field("presetDataArray", &UndaliaObject::presetDataArray)
        .field("presetDataString", &UndaliaObject::presetDataString)
        .field("presetFile", &UndaliaObject::presetFile)
        .field("presetsLoaded", &UndaliaObject::presetsLoaded)
        .field("baseDir", &UndaliaObject::baseDir)
        .field("currentWaterLevel", &UndaliaObject::currentWaterLevel)
        .field("currentSurfaceLevel", &UndaliaObject::currentSurfaceLevel)
        .field("isMac", &UndaliaObject::isMac)
        .field("isLin", &UndaliaObject::isLin)
        .field("isHDR", &UndaliaObject::isHDR)
        .field("hasStarted", &UndaliaObject::hasStarted)
        .field("saveScale", &UndaliaObject::saveScale)
        .field("setWavScale", &UndaliaObject::setWavScale)
        .field("setDetScale", &UndaliaObject::setDetScale)
        .field("setDtScale", &UndaliaObject::setDtScale)
        .field("setShoreWaveScale", &UndaliaObject::setShoreWaveScale)
        .field("setFlowShoreScale", &UndaliaObject::setFlowShoreScale)
        .field("setflowSpeed", &UndaliaObject::setflowSpeed)
        .field("setshoreflowSpeed", &UndaliaObject::setshoreflowSpeed)
        .field("setflowOffX", &UndaliaObject::setflowOffX)
        .field("setflowOffY", &UndaliaObject::setflowOffY)
        .field("shoreOffX", &UndaliaObject::shoreOffX)
        .field("shoreOffY", &UndaliaObject::shoreOffY)
        .field("waveTexVec2", &UndaliaObject::waveTexVec2)
        .field("usewaveShoreHt", &UndaliaObject::usewaveShoreHt)
        .field("useWaveHt", &UndaliaObject::useWaveHt)
        .field("useDetHt", &UndaliaObject::useDetHt)
        .field("useDpWvHt", &UndaliaObject::useDpWvHt)
        .field("useDtHt", &UndaliaObject::useDtHt)
        .field("setTessScale", &UndaliaObject::setTessScale)
        .field("setTessStart", &UndaliaObject::setTessStart)
        .field("setTessSpread", &UndaliaObject::setTessSpread)
        .field("useRefract", &UndaliaObject::useRefract)
        .field("refractScl", &UndaliaObject::refractScl)
        .field("useScale", &UndaliaObject::useScale)
        .field("shoreWaveStretch", &UndaliaObject::shoreWaveStretch)
        .field("shoreWaveStretch2", &UndaliaObject::shoreWaveStretch2)
        .field("shoreAmt", &UndaliaObject::shoreAmt)
        .field("absorbAmt", &UndaliaObject::absorbAmt)
        .field("shadowAmt", &UndaliaObject::shadowAmt)
        .field("setSCL", &UndaliaObject::setSCL)
        .field("refractAmt", &UndaliaObject::refractAmt)
        .field("refractShft", &UndaliaObject::refractShft)
        .field("reflectDistAmt", &UndaliaObject::reflectDistAmt)
        .field("reflectSpreadAmt", &UndaliaObject::reflectSpreadAmt)
        .field("reflectAmt", &UndaliaObject::reflectAmt)
        .field("reflectUnderDist", &UndaliaObject::reflectUnderDist)
        .field("blurSprd", &UndaliaObject::blurSprd)
        .field("surfaceSmoothAmt", &UndaliaObject::surfaceSmoothAmt)
        .field("useUnderFogDist", &UndaliaObject::useUnderFogDist)
        .field("_SpecHotAmt", &UndaliaObject::_SpecHotAmt)
        .field("_SpecAmt", &UndaliaObject::_SpecAmt)
        .field("undHeight", &UndaliaObject::undHeight)
        .field("camHeight", &UndaliaObject::camHeight)
        .field("setFoamScale", &UndaliaObject::setFoamScale)
        .field("useFoamScale", &UndaliaObject::useFoamScale)
        .field("foamSpread", &UndaliaObject::foamSpread)
        .field("setFoamSpread", &UndaliaObject::setFoamSpread)
        .field("useFoamHt", &UndaliaObject::useFoamHt)
        .field("useHFoam", &UndaliaObject::useHFoam)
        .field("useHFoamSpd", &UndaliaObject::useHFoamSpd)
        .field("useEdgeBlend", &UndaliaObject::useEdgeBlend)
        .field("setEdgeBlend", &UndaliaObject::setEdgeBlend)
        .field("useUVR", &UndaliaObject::useUVR)
        .field("setDynRef", &UndaliaObject::setDynRef)
        .field("useFoamColor", &UndaliaObject::useFoamColor)
        .field("useEdgeColor", &UndaliaObject::useEdgeColor)
        .field("useDepthColor", &UndaliaObject::useDepthColor)
        .field("uvMult", &UndaliaObject::uvMult)
        .field("uvMult2", &UndaliaObject::uvMult2)
        .field("uvMult3", &UndaliaObject::uvMult3)
        .field("uvMult4", &UndaliaObject::uvMult4)
        .field("uvMult5", &UndaliaObject::uvMult5)
        .field("uvMult6", &UndaliaObject::uvMult6)
        .field("oceanHasStarted", &UndaliaObject::oceanHasStarted)
        .field("upStep", &UndaliaObject::upStep)
        .field("spacer", &UndaliaObject::spacer)
        .field("spacerUV", &UndaliaObject::spacerUV)
        .field("setScale", &UndaliaObject::setScale)
        .field("oceanUseScale", &UndaliaObject::oceanUseScale)
        .field("currentOceanMult", &UndaliaObject::currentOceanMult)
        .field("useSc", &UndaliaObject::useSc)
        .field("setSc", &UndaliaObject::setSc)
        .field("setDpth", &UndaliaObject::setDpth)
        .field("newPos", &UndaliaObject::newPos)
        .field("setUsePos", &UndaliaObject::setUsePos)
        .field("fudgex", &UndaliaObject::fudgex)
        .field("fudgey", &UndaliaObject::fudgey)
        .field("offamt", &UndaliaObject::offamt)
        .field("offamt2", &UndaliaObject::offamt2)
        .field("offamt3", &UndaliaObject::offamt3)
        .field("setSpace", &UndaliaObject::setSpace)
        .field("setSpace3", &UndaliaObject::setSpace3)
        .field("setSpace4", &UndaliaObject::setSpace4)
        .field("setScaleX", &UndaliaObject::setScaleX)
        .field("setScaleY", &UndaliaObject::setScaleY)
        .field("setScale2X", &UndaliaObject::setScale2X)
        .field("setScale2Y", &UndaliaObject::setScale2Y)
        .field("setScale3X", &UndaliaObject::setScale3X)
        .field("setScale3Y", &UndaliaObject::setScale3Y)
        .field("savePos", &UndaliaObject::savePos)
        .field("savePos2", &UndaliaObject::savePos2)
        .field("savePos3", &UndaliaObject::savePos3)
        .field("savePos4", &UndaliaObject::savePos4)
        .field("getRatio", &UndaliaObject::getRatio)
        .field("getScale", &UndaliaObject::getScale)
        .field("_undalia_uvx", &UndaliaObject::_undalia_uvx)
        .field("_undalia_uvy", &UndaliaObject::_undalia_uvy)
        .field("_undalia_uv2x", &UndaliaObject::_undalia_uv2x)
        .field("_undalia_uv2y", &UndaliaObject::_undalia_uv2y)
        .field("_undalia_uv3x", &UndaliaObject::_undalia_uv3x)
        .field("_undalia_uv3y", &UndaliaObject::_undalia_uv3y)
        .field("_undalia_uv4x", &UndaliaObject::_undalia_uv4x)
        .field("_undalia_uv4y", &UndaliaObject::_undalia_uv4y)
        .field("_undalia_uv5x", &UndaliaObject::_undalia_uv5x)
        .field("_undalia_uv5y", &UndaliaObject::_undalia_uv5y)
        .field("_undalia_uv6x", &UndaliaObject::_undalia_uv6x)
        .field("_undalia_uv6y", &UndaliaObject::_undalia_uv6y)
        .field("_undalia_uv7x", &UndaliaObject::_undalia_uv7x)
        .field("_undalia_uv7y", &UndaliaObject::_undalia_uv7y)
        .field("userenderTex", &UndaliaObject::userenderTex)
        .field("shaderIsSet", &UndaliaObject::shaderIsSet)
        .field("texturesWereSet", &UndaliaObject::texturesWereSet)
        .field("xScaleChanged", &UndaliaObject::xScaleChanged)
        .field("refractChanged", &UndaliaObject::refractChanged);
// The macro makes the text name from the member's own name, so renaming a cache renames its
// registered field as well; the fields above have a separate string.
#define SEA_DESCRIBE_CACHE(name) type.field(#name, &UndaliaObject::name);
    // Both macro arguments are the same here: field works out the member's type from the pointer,
    // so floats and colours need no separate form.
    SEA_SURFACE_CHANGE_CACHES(SEA_DESCRIBE_CACHE, SEA_DESCRIBE_CACHE)
#undef SEA_DESCRIBE_CACHE
    type.field("blurSamplesCount", &UndaliaObject::blurSamplesCount)
        .field("currentVersionIndex", &UndaliaObject::currentVersionIndex)
        .field("currVersionIndex", &UndaliaObject::currVersionIndex)
        .field("currentFlow_Dir", &UndaliaObject::currentFlow_Dir)
        .field("currentShore_Dir", &UndaliaObject::currentShore_Dir)
        .field("outColor", &UndaliaObject::outColor)
        .field("outValue", &UndaliaObject::outValue)
        .field("retFloat", &UndaliaObject::retFloat)
        .handler("MarkAsStarted", &UndaliaObject::MarkAsStarted)
        .handler("StoreSurfaceHeight", &UndaliaObject::StoreSurfaceHeight)
        .handler("PresetSetFileBuild", &UndaliaObject::PresetSetFileBuild)
        .handler("PresetGetDataBuild", &UndaliaObject::PresetGetDataBuild)
        .handler("PresetSetFile", &UndaliaObject::PresetSetFile)
        .handler("PresetGetData", &UndaliaObject::PresetGetData)
        .handler("PresetLoad", &UndaliaObject::PresetLoad)
        .handler("PresetSave", &UndaliaObject::PresetSave)
        .handler("PresetDelete", &UndaliaObject::PresetDelete)
        .handler("PresetUpdate", &UndaliaObject::PresetUpdate)
        .handler("PresetDoTransition", &UndaliaObject::PresetDoTransition)
        .handler("ResetFlagVariables", &UndaliaObject::ResetFlagVariables);
}

}  // namespace water
