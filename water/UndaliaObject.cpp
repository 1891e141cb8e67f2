#include "water/UndaliaObject.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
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

const char* const UndaliaObject::kShaderNames[17] = {
    "Undalia2/water_basic",          "Undalia2/waterscale_basic",       "Undalia2/water_under_basic",
    "Undalia2/effect_refractPlane_basic", "Undalia2/water_basic_dx11",   "Undalia2/water_under_basic_dx11",
    "Undalia2/water_ios",            "Undalia2/water_under_ios",        "Undalia2/water_android",
    "Undalia2/water_under_android",  "Undalia2/water_pro_dx11",         "Undalia2/waterscale_pro",
    "Undalia2/water_under_pro_dx11", "Undalia2/effect_refractPlane_dx11", "Undalia2/water_pro",
    "Undalia2/water_under_pro",      "Undalia2/effect_refractPlane",
};

namespace {
eng::MeshRenderer* rendererOf(eng::SceneObject* o) { return o ? o->get<eng::MeshRenderer>() : nullptr; }
}  // namespace

float UndaliaObject::floatRound(float v) {
    // In float on purpose: 0.0005f is a hair above a half in double and would round up.
    const float scaled = v * 1000.0f;
    retFloat = std::nearbyint(scaled) / 1000.0f;
    return LinearVal(retFloat);
}

void UndaliaObject::onCreate() {
    if (typeIndex == 0) transform().setEulerAngles({0, kOceanYaw, 0});
}

void UndaliaObject::onFirstFrame() {
    eng::Engine& e = engine();
    baseDir = "Resources/";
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
    scalerendererComponent = rendererOf(undaliaScaleObject);
    reflectrendererComponent = rendererOf(reflectionObject);

    applyStoredPreset();

    callRepeating("StoreSurfaceHeight", 0.1f, 0.1f);
    callLater("MarkAsStarted", 0.1f);
    presetStartTransition = false;

    undaliaModuleObject = e.find("UNDALIA_Module");
    undaliaModuleLibrary = undaliaModuleObject ? undaliaModuleObject->get<UndaliaModuleLib>() : nullptr;

    lookUpShaders();

    isMac = 0;
    isHDR = 0;
    eng::RenderSystem* rs = eng::RenderSystem::of(e);
    isLin = rs && rs->colourSpace() == eng::ColourSpace::Linear ? 1.0f : 0.0f;
    if (rs) {
        rs->globals().setFloat("_isMac", isMac);
        rs->globals().setFloat("_UndaliaIsLinear", isLin);
        rs->globals().setFloat("_isHDR", isHDR);
    }
    if (moduleSplashObject) undaliaVersionNumber = moduleSplashObject->undaliaVersionNumber;
}

void UndaliaObject::giveColliderTheSurfaceMesh() {
    // A mesh collider left without a mesh takes the main mesh's, so the height query's ray hits
    // report the surface's own texture coordinates.
    eng::MeshCollider* collider = thisUndaliaObject ? thisUndaliaObject->get<eng::MeshCollider>() : nullptr;
    if (!collider || collider->mesh() || !thisrendererComponent || !thisrendererComponent->mesh) return;
    const eng::Mesh& mesh = *thisrendererComponent->mesh;
    auto physical = std::make_shared<eng::PhysicsMesh>();
    physical->positions = mesh.positions();
    physical->uvs = mesh.uvs();
    physical->indices = mesh.indices();
    collider->setMesh(physical);
}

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

void UndaliaObject::chooseShaders(int tier) {
    switch (tier) {
        case 0:
            shaderSurface = shader_SurfaceBasic; shaderSurfaceScale = shader_SurfaceScaleBasic;
            shaderUnderwater = shader_SurfaceUnderBasic; shaderUnderwaterFX = shader_RefractBasic;
            break;
        case 1:
            shaderSurface = shader_SurfaceBasicDX11; shaderSurfaceScale = shader_SurfaceScaleBasic;
            shaderUnderwater = shader_UnderBasicDX11; shaderUnderwaterFX = shader_RefractBasic;
            break;
        case 2:
            shaderSurface = shader_SurfacePro; shaderSurfaceScale = shader_SurfaceScalePro;
            shaderUnderwater = shader_UnderPro; shaderUnderwaterFX = shader_RefractPro;
            break;
        case 3:
            shaderSurface = shader_SurfaceProDX11; shaderSurfaceScale = shader_SurfaceScalePro;
            shaderUnderwater = shader_UnderProDX11; shaderUnderwaterFX = shader_RefractProDX11;
            break;
        case 4:
            // The phone tiers draw the horizon with the surface shader itself.
            shaderSurface = shader_SurfaceIOS; shaderSurfaceScale = shader_SurfaceIOS;
            shaderUnderwater = shader_UnderIOS; shaderUnderwaterFX = shader_RefractBasic;
            break;
        case 5:
            shaderSurface = shader_SurfaceAndroid; shaderSurfaceScale = shader_SurfaceAndroid;
            shaderUnderwater = shader_UnderAndroid; shaderUnderwaterFX = shader_RefractBasic;
            break;
        default: break;
    }
    if (undaliaModuleLibrary) {
        undaliaModuleLibrary->shader1 = shaderSurface;
        undaliaModuleLibrary->shader2 = shaderUnderwater;
        undaliaModuleLibrary->shader3 = shaderUnderwaterFX;
        undaliaModuleLibrary->shader4 = shaderSurfaceScale;
    }
}

void UndaliaObject::onLateFrame() { SurfaceUpdate::lateFrame(*this); }

void UndaliaObject::onQuit() {
    if (reflectionObject) reflectionObject->setActive(true);
}

void UndaliaObject::StoreSurfaceHeight() {
    if (!moduleSplashObject) return;
    currentWaterLevel = moduleSplashObject->currentObjectDepth;
    currentSurfaceLevel = moduleSplashObject->currentSurfaceLevel;
}

void UndaliaObject::resetChangeCaches() {
    for (float* f : {&currentXScale, &currentWaveScale, &currentDetailWaveScale, &currentNormalShore,
                     &currentWaveBreakAmt, &currentUseRefraction, &currentRefractScale, &currentLightRefract,
                     &currentRefractShft, &currentUseReflection, &currentReflectDistAmount,
                     &currentReflectSpreadAmount, &currentReflectAmount, &currentReflectDistUnderAmt,
                     &currentBlurSpread, &currentSurfaceSmooth, &currentWaveFactor, &currentWaveHeight,
                     &currentDetailHeight, &currentWaveShoreHeight, &currentWaveShoreScale, &currentOverallBright,
                     &currentOverallTransparency, &currentAbsorbAmt, &currentShadowAmt, &currentUnderwaterFogDist,
                     &currentSpecScatterWidth, &currentSpecScatterAmount, &currentTideAmount, &currentTideSpread,
                     &currentFoamScale, &currentShallowFoamAmount, &currentFoamMoveSpeed, &currenthFoamHeight,
                     &currenthFoamAmount, &currenthFoamSpread, &currentEdgeBlend, &currentUvReversal,
                     &currentProjectHeight, &currentDetailScale})
        *f = -1;
    for (eng::Colour* c : {&currentColorDynReflect, &currentColorSurfHigh, &currentColorSurfLow,
                           &currentUseDepthColor, &currentDepthColorR, &currentDepthColorG, &currentDepthColorB,
                           &currentUnderwaterColor, &currentSpecColorH, &currentSpecColorL, &currentTideColor,
                           &currentUseFoamColor, &currentUseEdgeColor})
        *c = {0, 0, 0, 0};
    blurSamplesCount = -1;
    currentVersionIndex = -1;
    currVersionIndex = 50;
    currentFlow_Dir = {-1, -1};
    currentShore_Dir = {-1, -1};
    xScaleChanged = true;
}

}  // namespace water
