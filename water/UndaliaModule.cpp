/*
 * Ties the scene's camera, effect objects and effect shaders to the water and keeps them current
 * on two clocks. The first frame does the searches by name and starts the repeating camera
 * refresh. Each physics step then renews what may have changed: camera component, layer
 * collisions, shader choice, ripple renderer and the forward-rendering global. On its own timer,
 * StoreSurfaceHeight passes the camera position to the installed height query, copies four results
 * into fields and lets the underwater effects react.
 */
#include "water/UndaliaModule.h"

#include <cmath>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "water/UndaliaModuleFX.h"
#include "water/UndaliaModuleLib.h"
#include "water/WaterShaders.h"

namespace water {

// Static, so one pointer serves every module. It starts at the wave query, so a refresh works
// before setHeightQuery is ever called; a null pointer makes StoreSurfaceHeight return and keep
// the old values.
UndaliaModule::HeightQuery UndaliaModule::heightQuery_ = &WaveHeightQuery::fillFor;

namespace {

std::shared_ptr<eng::Shader> shaderNamed(eng::Engine& engine, std::string_view name) {
    return WaterShaders::find(engine, name);
}

eng::MeshRenderer* rendererOf(eng::SceneObject* o) { return o ? o->get<eng::MeshRenderer>() : nullptr; }

}  // namespace

UndaliaModule* UndaliaModule::find(eng::Engine& engine) {
    eng::SceneObject* o = engine.find("UNDALIA_Module");
    return o ? o->get<UndaliaModule>() : nullptr;
}

// Order matters: the camera is settled before the direct StoreSurfaceHeight call, which returns at
// once without one, and the effect objects are found before their renderers are read from them.
void UndaliaModule::onFirstFrame() {
    eng::Engine& e = engine();
    undaliaVersionNumber = "2.0.05";
    undaliaModuleLibrary = object().get<UndaliaModuleLib>();
    fxObject = object().get<UndaliaModuleFX>();

    underwaterRefractPlane = e.find("effect_refract_plane");
    if (underwaterRefractPlane) underwaterRefractPlane->setActive(true);
    waterTransitionPlane = e.find("effect_dropletsParticle");
    waterTransitionPlane2 = e.find("effect_water_fade");
    soundEffectsObject = e.find("_sound_effects");
    underwaterDebrisObject = e.find("effect_underwater_debris");
    effectBubblesObject = e.find("effect_fx_bubbles");

    fallBackToMainCamera();

    underwaterRefractRendererComponent = rendererOf(underwaterRefractPlane);
    waterTransitionRenderer = rendererOf(waterTransitionPlane);
    waterTransitionRenderer2 = rendererOf(waterTransitionPlane2);
    setUpUnderwaterView();

    shader_effectPlaneBasic = shaderNamed(e, "Undalia2/effect_refractPlane_basic");
    shader_effectRefractMobile = shaderNamed(e, "Undalia2/effect_refraction_mobile");
    shader_particle = shaderNamed(e, "Undalia2/particle_Alpha_4");
    shader_effectPlaneProDX11 = shaderNamed(e, "Undalia2/effect_refractPlane");
    shader_effectRefractPro = shaderNamed(e, "Undalia2/effect_refraction");
    shader_effectPlanePro = shaderNamed(e, "Undalia2/effect_refractPlane");

    // First call after 0.5 s, then every 0.1 s. The method is reached by its text name, which has
    // to match the handler registered in describe().
    callRepeating("StoreSurfaceHeight", 0.5f, 0.1f);
    // Once now: before the first scheduled refresh the camera values read 0, which is under water.
    StoreSurfaceHeight();
}


// Fills only empty links, so a camera or tracked object named by the scene stays. Without a main
// camera they can remain empty, and the next physics step tries again.
void UndaliaModule::fallBackToMainCamera() {
    if (!setCamera) {
        if (eng::Camera* main = eng::Camera::main(engine())) setCamera = &main->object();
    }
    if (!setTrack) setTrack = setCamera;
}

// Copies the tier's two shaders into the fields in use. The table holds pointers to members, so
// the shaders are read from this module at each call. Running every physics step, it follows a
// changed platformTierIndex. Tier 3, for example, takes shader_effectPlaneProDX11 and
// shader_effectRefractPro.
void UndaliaModule::chooseEffectShaders() {
    using Slot = std::shared_ptr<eng::Shader> UndaliaModule::*;
    struct TierShaders {
        Slot underwaterFX, dropletsFX;
    };
    // By tier: 0 basic, 1 basic DX11, 2 pro, 3 pro DX11, 4 iOS, 5 Android.
    static constexpr TierShaders kByTier[] = {
        {&UndaliaModule::shader_effectPlaneBasic, &UndaliaModule::shader_effectRefractMobile},
        {&UndaliaModule::shader_effectPlaneBasic, &UndaliaModule::shader_effectRefractMobile},
        {&UndaliaModule::shader_effectPlanePro, &UndaliaModule::shader_effectRefractPro},
        {&UndaliaModule::shader_effectPlaneProDX11, &UndaliaModule::shader_effectRefractPro},
        {&UndaliaModule::shader_effectPlaneBasic, &UndaliaModule::shader_effectRefractMobile},
        {&UndaliaModule::shader_effectPlaneBasic, &UndaliaModule::shader_effectRefractMobile},
    };
    // Six rows make 0 to 5 valid; -1 or 6 would read outside the table. The early return leaves
    // debrisShaderFX as it was too.
    if (platformTierIndex < 0 || platformTierIndex >= static_cast<int>(std::size(kByTier)))
        return;  // an unknown tier keeps what was chosen before
    shaderUnderwaterFX = this->*kByTier[platformTierIndex].underwaterFX;
    shaderDropletsFX = this->*kByTier[platformTierIndex].dropletsFX;
    debrisShaderFX = shader_particle;
}

// The ripple rings come and go with splashes, and a scene may have none: a search of the whole
// scene by name is made again only once objects came or went since the last one. A renderer found
// here is searched for again then too, so it is never read after it went.
void UndaliaModule::findRipples() {
    eng::Engine& e = engine();
    // A renderer that differs from the last search's result was assigned elsewhere and wins over
    // the search. An empty ringsSystem, or one found here, goes on to the version test.
    if (ringsSystem && ringsSystem != ripplesFound_) return;  // named by the scene: kept as it is
    const std::uint64_t structure = e.structureVersion();
    // The flag is needed because ripplesStructure_ starts at 0: without it an engine version of 0
    // would pass for one already searched. After a search at version 7, steps return here until
    // the version changes.
    if (ripplesSearched_ && structure == ripplesStructure_) return;
    ripplesSearched_ = true;
    ripplesStructure_ = structure;
    ringsSystem = rendererOf(e.find("fx_ripples(Clone)"));
    ripplesFound_ = ringsSystem;
    // The rings keep their own particle material. The droplets' shader draws over everything, as
    // a drop on the lens must; on the rings it showed them through the hull and the islands.
}

void UndaliaModule::onPhysicsStep() {
    eng::Engine& e = engine();
    underwaterSoundUpkeep();

    // Read anew each step, so a different setCamera is followed. An object without a Camera gives
    // null, hence the test below.
    if (setCamera) setCameraComponent = setCamera->get<eng::Camera>();
    if (setCameraComponent && setCameraComponent->renderingPath == eng::RenderingPath::Forward)
        setCameraComponent->depthTextureMode = eng::DepthTextureMode::Depth;

    eng::PhysicsWorld& physics = eng::PhysicsWorld::of(e);
    // Stops collisions between the water layer and layers 0 to 19, its own layer 4 included;
    // layers from 20 up keep their settings. Repeating it puts back a pair that was switched on in
    // between.
    for (int layer = 0; layer < 20; ++layer) physics.ignoreLayerCollision(kWaterLayer, layer, true);

    chooseEffectShaders();

    findRipples();

    fallBackToMainCamera();
    // Covers a camera that fallBackToMainCamera has just supplied; without it _isForward would be
    // 0 for this step even on a forward camera.
    if (!setCameraComponent && setCamera) setCameraComponent = setCamera->get<eng::Camera>();

    if (eng::RenderSystem* rs = eng::RenderSystem::of(e)) {
        const bool forward = setCameraComponent && setCameraComponent->renderingPath == eng::RenderingPath::Forward;
        rs->globals().setFloat("_isForward", forward ? 1.0f : 0.0f);
    }
}

// Despite the name, takes degrees and gives a direction. Each half of the circle runs its own t
// from 0 to 1. For 90, t is 0.5 and the result about (1, 0); for 270, t is again 0.5, from the
// opposite start, and the x mirror gives about (-1, 0). At 180 the halves meet at (0, -1).
eng::Vec2 UndaliaModule::UndaliaConvertAngleToDegrees(float a) {
    // The half-turn between opposite vectors goes round the vertical axis, always through +x, so
    // the two halves (the second mirrored in x) join into one continuous compass circle.
    auto halfTurn = [](const eng::Vec3& from, float t) {
        // Angles outside 0 to 360 stop at the ends and do not wrap: -90 gives the same as 0, and
        // 450 the same as 360, both about (0, 1).
        t = eng::clamp01(t);
        const float theta = t * 3.14159265358979f;
        return from * std::cos(theta) + eng::axis::right * std::sin(theta);
    };
    flow_dir = {0, 0};
    tempAngle = {0, 0, 0};
    if (a <= 180.0f) {
        tempAngle = halfTurn({0, 0, 1}, a / 180.0f);
        flow_dir = {tempAngle.x, tempAngle.z};
    } else {
        tempAngle = halfTurn({0, 0, -1}, (a - 180.0f) / 180.0f);
        // The half-turn passes through +x, so the x sign is flipped to bring angles above 180 to
        // the -x side.
        flow_dir = {-tempAngle.x, tempAngle.z};
    }
    return flow_dir;
}

void UndaliaModule::StoreSurfaceHeight() {
    if (!setCamera || !heightQuery_) return;
    heightQuery_(*this, setCamera->transform().position(), heightValues);
    // Index 9 is read below, so ten values are the minimum. A shorter answer keeps the previous
    // camera values and skips the underwater effects for this round.
    if (heightValues.size() < 10) return;
    currentSurfaceLevel = heightValues[1];
    currentObjectDepth = heightValues[3];
    currentObjectIsOver = heightValues[4];
    currentTransitionDepth = heightValues[9];
    // Comes last so that checkUnderwaterEffects and then checkWaterTransition start from the
    // values just stored.
    underwaterEffectsAfterRefresh();
}

// StoreSurfaceHeight must stay registered under this exact text, since callRepeating asks for it
// by name.
void UndaliaModule::describe(eng::TypeBuilder<UndaliaModule>& type) {
    type.field("undaliaVersionNumber", &UndaliaModule::undaliaVersionNumber)
        .field("platformTierIndex", &UndaliaModule::platformTierIndex)
        .field("includePresetsInBuild", &UndaliaModule::includePresetsInBuild)
        .field("useUVReversal", &UndaliaModule::useUVReversal)
        .field("setCamera", &UndaliaModule::setCamera)
        .field("setTrack", &UndaliaModule::setTrack)
        .field("setCameraComponent", &UndaliaModule::setCameraComponent)
        .field("enableUnderwaterFX", &UndaliaModule::enableUnderwaterFX)
        .field("enableInteraction", &UndaliaModule::enableInteraction)
        .field("enableUnderwaterPhysics", &UndaliaModule::enableUnderwaterPhysics)
        .field("enableUnderwaterDeferred", &UndaliaModule::enableUnderwaterDeferred)
        .field("enableRefraction", &UndaliaModule::enableRefraction)
        .field("enableDynamicReflections", &UndaliaModule::enableDynamicReflections)
        .field("blurSamples", &UndaliaModule::blurSamples)
        .field("etherealScroll", &UndaliaModule::etherealScroll)
        .field("enableBlur", &UndaliaModule::enableBlur)
        .field("underwaterColor", &UndaliaModule::underwaterColor)
        .field("enableTransition", &UndaliaModule::enableTransition)
        .field("blurAmount", &UndaliaModule::blurAmount)
        .field("refractionAmount", &UndaliaModule::refractionAmount)
        .field("cameraPlane_offset", &UndaliaModule::cameraPlane_offset)
        .field("transition_offset", &UndaliaModule::transition_offset)
        .field("underTrans", &UndaliaModule::underTrans)
        .field("causticsOnMobile", &UndaliaModule::causticsOnMobile)
        .field("causticObjectNum", &UndaliaModule::causticObjectNum)
        .field("playSounds", &UndaliaModule::playSounds)
        .field("maxVolume", &UndaliaModule::maxVolume)
        .field("maxSounds", &UndaliaModule::maxSounds)
        .field("maxEmission", &UndaliaModule::maxEmission)
        .field("setvolumetarget", &UndaliaModule::setvolumetarget)
        .field("setvolume", &UndaliaModule::setvolume)
        .field("hitAmt", &UndaliaModule::hitAmt)
        .field("origDepthAmt", &UndaliaModule::origDepthAmt)
        .field("effectBubblesNum", &UndaliaModule::effectBubblesNum)
        .field("currentSurfaceLevel", &UndaliaModule::currentSurfaceLevel)
        .field("currentObjectDepth", &UndaliaModule::currentObjectDepth)
        .field("currentObjectIsOver", &UndaliaModule::currentObjectIsOver)
        .field("currentTransitionDepth", &UndaliaModule::currentTransitionDepth)
        .field("heightValues", &UndaliaModule::heightValues)
        .field("undaliaModuleLibrary", &UndaliaModule::undaliaModuleLibrary)
        .field("underwaterRefractPlane", &UndaliaModule::underwaterRefractPlane)
        .field("waterTransitionPlane", &UndaliaModule::waterTransitionPlane)
        .field("waterTransitionPlane2", &UndaliaModule::waterTransitionPlane2)
        .field("soundEffectsObject", &UndaliaModule::soundEffectsObject)
        .field("underwaterDebrisObject", &UndaliaModule::underwaterDebrisObject)
        .field("effectBubblesObject", &UndaliaModule::effectBubblesObject)
        .field("underwaterRefractRendererComponent", &UndaliaModule::underwaterRefractRendererComponent)
        .field("waterTransitionRenderer", &UndaliaModule::waterTransitionRenderer)
        .field("waterTransitionRenderer2", &UndaliaModule::waterTransitionRenderer2)
        .field("ringsSystem", &UndaliaModule::ringsSystem)
        .field("soundObject", &UndaliaModule::soundObject)
        .field("underSoundObject", &UndaliaModule::underSoundObject)
        .field("currentSound", &UndaliaModule::currentSound)
        .field("doTransitionTimer", &UndaliaModule::doTransitionTimer)
        .field("reflectColor", &UndaliaModule::reflectColor)
        .field("underLightAmt", &UndaliaModule::underLightAmt)
        .field("underFogDist", &UndaliaModule::underFogDist)
        .field("underFogSpread", &UndaliaModule::underFogSpread)
        .field("refractAmt", &UndaliaModule::refractAmt)
        .field("refractSpd", &UndaliaModule::refractSpd)
        .field("refractScl", &UndaliaModule::refractScl)
        .field("useRefract", &UndaliaModule::useRefract)
        .field("setpitch", &UndaliaModule::setpitch)
        .field("waitTime", &UndaliaModule::waitTime)
        .field("dropletRuns", &UndaliaModule::dropletRuns)
        .field("dropletCount", &UndaliaModule::dropletCount)
        .field("setDegrees", &UndaliaModule::setDegrees)
        .field("flow_dir", &UndaliaModule::flow_dir)
        .field("tempAngle", &UndaliaModule::tempAngle)
        .field("fxObject", &UndaliaModule::fxObject)
        .handler("StoreSurfaceHeight", &UndaliaModule::StoreSurfaceHeight)
        .field("showDebug", &UndaliaModule::showDebug);
}

}  // namespace water
