// The water module's underwater view and water sounds.
//
//   1. set-up: the effect objects' parts, the splash voices and the ambience source
//   2. checkUnderwaterEffects: the refraction plane rides the camera below the transition depth
//   3. the transition routine: under water (tint, fog, refraction, debris) or above (droplets once
//      after a dive)
//   4. the ambience loop at the tracked object
//   5. splash and interaction sounds through the pool of voices
//   6. quit: the planes go back under the module
//
// Every effect object is optional: a scene without one skips its effect (one log line at set-up).

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/render/ParticleRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "water/UndaliaModule.h"
#include "water/UndaliaObject.h"
#include "water/WaterDataHolders.h"

namespace water {

// Raised by each underwater run of the transition routine and cleared when the droplets play, so
// one dive gives one burst.
bool UndaliaModule::doWaterTransition = false;

namespace {

// More voices than this are a designer's slip: each is a scene object with a source.
constexpr int kMostSounds = 64;

eng::ParticleSystem* particlesOf(eng::SceneObject* o) { return o ? o->get<eng::ParticleSystem>() : nullptr; }
eng::ParticleRenderer* particleRendererOf(eng::SceneObject* o) { return o ? o->get<eng::ParticleRenderer>() : nullptr; }

// Does nothing if the renderer, its material or the shader is missing, and sets the shader only
// when it differs, as the routine calls this again on later runs.
void setShaderOf(eng::ParticleRenderer* r, const std::shared_ptr<eng::Shader>& shader) {
    if (r && r->material && shader && r->material->shader() != shader) r->material->setShader(shader);
}

void setShaderOf(eng::MeshRenderer* r, const std::shared_ptr<eng::Shader>& shader) {
    if (r && r->sharedMaterial() && shader && r->sharedMaterial()->shader() != shader) r->sharedMaterial()->setShader(shader);
}

void switchOn(eng::ParticleRenderer* r, bool on) {
    if (r) r->setEnabled(on);
}

void switchOn(eng::MeshRenderer* r, bool on) {
    if (r) r->setEnabled(on);
}

// Hangs an effect on the camera at a fixed local pose. Values already in place are not written
// again, so repeated calls leave the transform untouched.
void placeOn(eng::SceneObject* effect, eng::SceneObject& camera, const eng::Vec3& localPos, const eng::Vec3& localEuler) {
    if (!effect) return;
    if (effect->parent() != &camera) effect->setParent(&camera, false);
    eng::Transform& t = effect->transform();
    if (t.localPosition() != localPos) t.setLocalPosition(localPos);
    const eng::Quat q = eng::fromEuler(localEuler);
    // The quaternions q and -q describe the same turn, so the absolute dot product is compared:
    // close to 1 means the rotation is already right.
    if (std::abs(glm::dot(t.localRotation(), q)) < 1 - 1e-6f) t.setLocalRotation(q);
}

}  // namespace

// ---- 1. Set-up --------------------------------------------------------------------------------

void UndaliaModule::setUpUnderwaterView() {
    eng::Engine& e = engine();
    // The flag is shared by every module; a camera that left the last scene under water has not
    // dived in this one.
    doWaterTransition = false;
    struct Named {
        const eng::Ref<eng::SceneObject>& object;
        const char* name;
        const char* skipped;
    };
    // The entries hold references to the module's own links, so the check below reads them as they
    // are now. A missing object costs one warning and leaves its component links null, which the
    // later steps test for.
    const Named named[] = {
        {underwaterRefractPlane, "effect_refract_plane", "the underwater view"},
        {waterTransitionPlane, "effect_dropletsParticle", "the droplets on surfacing"},
        {waterTransitionPlane2, "effect_water_fade", "the wash on surfacing"},
        {underwaterDebrisObject, "effect_underwater_debris", "the underwater debris"},
        {soundEffectsObject, "_sound_effects", "the water sounds"},
    };
    for (const Named& n : named)
        if (!n.object) eng::logWarning(std::string("UNDALIA: no \"") + n.name + "\" in the scene; " + n.skipped + " is skipped");

    waterTransitionParticleComponent = particlesOf(waterTransitionPlane);
    waterTransitionParticleRenderComponent = particleRendererOf(waterTransitionPlane);
    waterTransition2ParticleComponent = particlesOf(waterTransitionPlane2);
    waterTransition2ParticleRenderComponent = particleRendererOf(waterTransitionPlane2);
    underwaterDebris = particlesOf(underwaterDebrisObject);
    underwaterDebrisRendererComponent = particleRendererOf(underwaterDebrisObject);
    // The planes wait hidden until the camera first needs them.
    switchOn(underwaterRefractRendererComponent.get(), false);
    switchOn(underwaterDebrisRendererComponent.get(), false);
    if (underwaterDebris) underwaterDebris->emissionEnabled = false;

    // Both sound paths depend on this link. When it stays null, PlayUnderwaterSound, AddSoundFX
    // and AddSound return without playing.
    sndparentobj = soundEffectsObject ? soundEffectsObject->get<fx_soundModule>() : nullptr;
    if (soundEffectsObject && !sndparentobj)
        eng::logWarning("UNDALIA: \"_sound_effects\" has no fx_soundModule; the water sounds are skipped");
    if (!sndparentobj) return;

    // A setting of 100 gives 64 voices and a negative one gives none. With none, playSplash finds
    // an empty pool and returns.
    maxSounds = std::clamp(sndparentobj->maxSounds, 0, kMostSounds);
    eng::SceneObject& holder = sndparentobj->object();
    // Makes one voice under the sound holder, from the soundObject template if there is one, else
    // from an empty object. A source the template brings keeps its own spatial blend; one added
    // here is set to 1, fully positional. Either way the voice has a source on return, which the
    // ambience set-up below relies on.
    auto voice = [&](std::string name) -> eng::SceneObject* {
        eng::SceneObject* o = soundObject ? e.instantiate(*soundObject, transform().position(), transform().rotation(), &holder)
                                          : e.createObject(name, &holder);
        if (!o) return nullptr;
        o->setName(std::move(name));
        eng::AudioSource* src = o->get<eng::AudioSource>();
        if (!src) {
            src = o->add<eng::AudioSource>();
            src->spatialBlend = 1;
        }
        src->playOnAwake = false;
        return o;
    };
    sndObjects.clear();
    for (int i = 0; i < maxSounds; ++i) sndObjects.emplace_back(voice("Splash Sound " + std::to_string(i)));
    if (sndparentobj->underwaterSound) {
        underSoundObject = voice("Underwater Sound");
        // The ambience is all around the listener, not at a point.
        if (underSoundObject) underSoundObject->get<eng::AudioSource>()->spatialBlend = 0;
    }
}

// ---- 2. The refraction plane on the camera ------------------------------------------------------

void UndaliaModule::checkUnderwaterEffects() {
    // Without a renderer for the refraction plane there is nothing to drive. The blur values are
    // written before the depth test, so the material is up to date when the plane appears.
    eng::MeshRenderer* plane = underwaterRefractRendererComponent.get();
    if (!plane) return;
    if (eng::Material* m = plane->sharedMaterial().get()) {
        m->setFloat("_BlurSpread", enableBlur ? blurAmount : 0.0f);
        m->setFloat("_blurSamples", static_cast<float>(blurSamples));
    }
    // A depth of exactly 0 counts as above water, here as in the transition routine, so both agree
    // on when the plane is hidden.
    if (currentTransitionDepth <= 0) {
        plane->setEnabled(false);
        return;
    }
    eng::Camera* cam = setCamera ? setCamera->get<eng::Camera>() : nullptr;
    if (enableUnderwaterFX && currentObjectIsOver == 1 && cam) {
        setShaderOf(plane, shaderUnderwaterFX);
        // The plane sits just beyond the near clip so that it is not cut away. With nearClip 0.3
        // and no offset it lies at 0.35, behind the droplets at 0.32 and the wash at 0.31.
        placeOn(underwaterRefractPlane.get(), cam->object(), {0, 0, cam->nearClip + cameraPlane_offset + 0.05f}, {270, 0, 0});
        if (underwaterRefractPlane->transform().localScale() != eng::Vec3(0.4f, 1, 0.3f))
            underwaterRefractPlane->transform().setLocalScale({0.4f, 1, 0.3f});
        plane->setEnabled(true);
    }
}

// Takes an effect back from the camera to the module's object. A null effect, or one already
// there, is left alone, so callers need no test of their own.
void UndaliaModule::park(eng::SceneObject* effect) {
    if (effect && effect->parent() != &object()) effect->setParent(&object(), true);
}

// ---- 3. The transition routine ----------------------------------------------------------------

void UndaliaModule::checkWaterTransition() { startRoutine(waterTransition()); }

// Takes one of four ways: effects switched off, under water, just surfaced, or settled above
// water. Only the just surfaced way waits; the others finish in the same run.
eng::Routine UndaliaModule::waterTransition() {
    eng::Engine& e = engine();
    const float dt = e.time().frameDuration();
    // Seconds since the last run: the timer counts the time since the droplets played.
    const double now = e.time().gameTime();
    // The timer grows by the time between runs rather than by one frame, so it stays right however
    // often the routine is started. The max keeps it from shrinking if the game time has gone
    // back.
    doTransitionTimer += static_cast<float>(std::max(0.0, now - lastTransitionRun_));
    lastTransitionRun_ = now;
    reflectColor = {0.827f, 0.941f, 1, 1};

    eng::MeshRenderer* plane = underwaterRefractRendererComponent.get();
    eng::Material* m = plane ? plane->sharedMaterial().get() : nullptr;
    eng::SceneObject* cameraObject = setCamera.get();
    eng::Camera* cam = cameraObject ? cameraObject->get<eng::Camera>() : nullptr;

    // Switching the effects off in the middle of a dive must also take the plane off the camera
    // and hide the debris, since the branches below are not reached.
    if (!enableUnderwaterFX) {
        park(underwaterRefractPlane.get());
        switchOn(plane, false);
        switchOn(underwaterDebrisRendererComponent.get(), false);
        co_return;
    }

    if (currentTransitionDepth > 0 && currentObjectIsOver == 1) {
        doWaterTransition = true;
        // Eases the tint's transition value from the 1 set above water towards 0. The step grows
        // with the frame time: a frame of 0.02 s gives a factor of 0.25, and one of 0.08 s reaches
        // 1.
        if (underTrans >= 0) {
            if (m) m->setFloat("_transition", underTrans);
            underTrans = eng::smoothStep(underTrans, 0, dt * 12.5f);
        }
        // The look under water comes from the surface that the last wave query found. Without a
        // surface or a camera the plane is hidden instead of showing old values.
        UndaliaObject* surface = waveQuery.undaliaObject.get();
        if (surface && cam) {
            if (surface->enableUnderDebris && underwaterDebris) {
                setShaderOf(underwaterDebrisRendererComponent.get(), debrisShaderFX);
                eng::Transform& t = underwaterDebris->transform();
                t.setPosition(cameraObject->transform().position());
                t.setRotation(cameraObject->transform().rotation());
                t.translate({0, 0, 40});
                switchOn(underwaterDebrisRendererComponent.get(), true);
                underwaterDebris->emissionEnabled = true;
                // Starting only a stopped system lets the debris drift on between runs instead of
                // beginning again each time.
                if (!underwaterDebris->isPlaying()) underwaterDebris->play();
            }
            // Copied on every underwater run, so edits to the surface or a move to another one
            // show at once. The blurAmount stored here is also what checkUnderwaterEffects reads.
            underwaterColor = surface->underwaterColor;
            refractionAmount = surface->underRefractionAmount;
            blurAmount = surface->underBlurAmount;
            underFogSpread = surface->underwaterFogSpread;
            underFogDist = surface->underwaterFogDist;
            underLightAmt = surface->reflectDistUnderAmt;
            refractAmt = surface->underRefractionAmount;
            refractSpd = surface->underRefractionSpeed * 10;
            refractScl = surface->underRefractionScale;
            // Acts as a factor of 0 or 1 on the refraction strength, its speed and the blur
            // spread. The values _AnimSpeed and _Strength are sent without it and so keep the
            // surface's settings when refraction is off.
            useRefract = enableRefraction ? 1.0f : 0.0f;
            if (m) {
                m->setFloat("_UnderReflDist", underLightAmt);
                m->setFloat("_blurSamples", static_cast<float>(blurSamples));
                m->setFloat("_RefrStrength", refractAmt * useRefract);
                m->setFloat("_RefrSpeed", refractSpd * useRefract);
                m->setFloat("_AnimSpeed", refractSpd);
                m->setFloat("_MasterScale", refractScl);
                m->setFloat("_underFogStart", underFogDist);
                m->setFloat("_underFogStretch", underFogSpread);
                m->setFloat("_BlurSpread", blurAmount * useRefract);
                m->setColour("_DepthColorB", underwaterColor);
                m->setFloat("_DepthAmt", 0.001f);
                m->setFloat("_Strength", refractionAmount);
            }
            if (underwaterRefractPlane) {
                if (underwaterRefractPlane->parent() != cameraObject) underwaterRefractPlane->setParent(cameraObject, true);
                static const eng::Quat kFacing = eng::fromEuler({270, 0, 0});
                eng::Transform& pt = underwaterRefractPlane->transform();
                // Only the parent and the rotation are set here. The distance from the camera and
                // the scale come from checkUnderwaterEffects.
                if (std::abs(glm::dot(pt.localRotation(), kFacing)) < 1 - 1e-6f) pt.setLocalRotation(kFacing);
            }
            switchOn(plane, true);
        } else {
            switchOn(plane, false);
        }
        // Going under ends any droplets still on the lens. They are parked, hidden and cleared, so
        // that old drops do not reappear at the next surfacing.
        for (eng::SceneObject* p : {waterTransitionPlane.get(), waterTransitionPlane2.get()}) park(p);
        switchOn(waterTransitionParticleRenderComponent.get(), false);
        switchOn(waterTransition2ParticleRenderComponent.get(), false);
        if (waterTransitionParticleComponent) waterTransitionParticleComponent->clear();
        if (waterTransition2ParticleComponent) waterTransition2ParticleComponent->clear();
        co_return;
    }

    // Above water.
    if (underwaterDebris) {
        // Emission is stopped as well as the renderer hidden; otherwise particles would go on
        // gathering out of sight.
        park(&underwaterDebris->object());
        underwaterDebris->emissionEnabled = false;
    }
    switchOn(underwaterDebrisRendererComponent.get(), false);
    park(underwaterRefractPlane.get());
    switchOn(plane, false);
    if (!enableTransition) co_return;

    // The flag is still up from the last underwater run, so this is the first run above water that
    // can play the droplets. Without a camera the flag stays up and the burst waits for a run that
    // has one.
    if (doWaterTransition && cam) {
        // The camera has just come up: water runs off the lens.
        doTransitionTimer = 0;
        // Both effects are placed from the near clip distance, the wash 0.01 closer to the camera
        // than the droplets.
        const float near = cam->nearClip + cameraPlane_offset;
        setShaderOf(waterTransitionParticleRenderComponent.get(), shaderDropletsFX);
        switchOn(waterTransitionParticleRenderComponent.get(), true);
        placeOn(waterTransitionPlane.get(), *cameraObject, {0, 0, near + 0.02f}, {270, 262.9f, 0});
        if (eng::ParticleSystem* ps = waterTransitionParticleComponent.get()) {
            ps->play();
            dropletCount = ps->emit(e.random().range(60, 120));
        }
        dropletRuns += 1;
        setShaderOf(waterTransition2ParticleRenderComponent.get(), shaderDropletsFX);
        switchOn(waterTransition2ParticleRenderComponent.get(), true);
        placeOn(waterTransitionPlane2.get(), *cameraObject, {0, 0, near + 0.01f}, {270, 262.9f, 0});
        if (eng::ParticleSystem* ps = waterTransition2ParticleComponent.get()) ps->emit(1);
        // Has to be cleared before the wait. Runs started during those 12 seconds would otherwise
        // find it set and play the burst again.
        doWaterTransition = false;
        // Local pointers such as cam and cameraObject may be out of date after this wait, so the
        // code below goes back to the module's own links.
        co_await eng::WaitSeconds{12};
        // A second surfacing sets the timer back to 0, and the earlier run then leaves the planes
        // to the later one. If the camera surfaces at 0 s and again at 5 s, the first run wakes at
        // 12 s with the timer at about 7 and parks nothing.
        if (doTransitionTimer >= 12) {
            park(waterTransitionPlane.get());
            park(waterTransitionPlane2.get());
        }
        co_return;
    }

    // Settled above water: the tint is set back to its full starting value, ready for the next
    // dive, and the droplet system is stopped while its renderers stay on.
    underTrans = 1;
    setShaderOf(waterTransitionParticleRenderComponent.get(), shaderDropletsFX);
    setShaderOf(waterTransition2ParticleRenderComponent.get(), shaderDropletsFX);
    switchOn(waterTransitionParticleRenderComponent.get(), true);
    switchOn(waterTransition2ParticleRenderComponent.get(), true);
    if (waterTransitionParticleComponent) waterTransitionParticleComponent->stop();
}

// ---- 4. The ambience loop -----------------------------------------------------------------------

void UndaliaModule::PlayUnderwaterSound() {
    if (!underSoundObject || !sndparentobj) return;
    eng::AudioSource* src = underSoundObject->get<eng::AudioSource>();
    if (!src) return;
    // Follows the tracked object, and writes the position only when it has changed.
    if (setTrack) {
        const eng::Vec3 at = setTrack->transform().position();
        if (underSoundObject->transform().position() != at) underSoundObject->transform().setPosition(at);
    }
    // Under water the loop plays at full maxVolume, above it at 35 percent, so a maxVolume of 0.8
    // gives 0.28. With no clip for above water, the clip and volume in use are kept.
    if (currentTransitionDepth > 0) {
        src->setClip(sndparentobj->underwaterSound);
        src->volume = maxVolume;
    } else if (sndparentobj->abovewaterSound) {
        src->setClip(sndparentobj->abovewaterSound);
        src->volume = maxVolume * 0.35f;
    }
    // Comes after the clip and volume are set, so when sounds are switched on again the loop
    // starts with the right ones for the current depth.
    if (!playSounds) {
        if (src->isPlaying()) src->stop();
        return;
    }
    if (!src->isPlaying()) {
        src->loop = true;
        src->play();
    }
}

// ---- 5. Splash and interaction sounds ---------------------------------------------------------

void UndaliaModule::playSplash(const std::shared_ptr<eng::AudioClip>* sndClip, const eng::Vec3& soundPos, float pitch,
                               float volume) {
    const auto& splashes = sndparentobj->defaultSplashSound;
    // The last clip of the list is kept out of the draw when there are two or more.
    const int count = static_cast<int>(splashes.size());
    setstep = splashes[static_cast<size_t>(engine().random().range(0, count - 1))];
    setpitch = pitch;
    setvolume = volume;
    // The object's depth decides this, not the camera's transition depth. A splash with pitch 1
    // and volume 0.8 is played at 0.25 and 0.4.
    if (currentObjectDepth > 0) {
        // Heard from under the water: low and muffled.
        setpitch *= 0.25f;
        setvolume *= 0.5f;
    }
    const int pool = static_cast<int>(sndObjects.size());
    if (pool == 0) return;
    // Brings the index back into range in case the pool is smaller than it was when the index was
    // last moved.
    if (currentSound < 0 || currentSound >= pool) currentSound = 0;
    eng::SceneObject* o = sndObjects[static_cast<size_t>(currentSound)].get();
    eng::AudioSource* src = o ? o->get<eng::AudioSource>() : nullptr;
    if (src) {
        useSoundAudioComponent = src;
        if (sndClip) src->setClip(*sndClip);
        // A voice that is still sounding is not cut off. This splash is then dropped, but the turn
        // moves on below, so the next one tries another voice.
        if (!src->isPlaying()) {
            o->transform().setPosition(soundPos);
            src->volume = setvolume;
            src->pitch = setpitch;
            src->minDistance = 4;
            src->maxDistance = 20;
            src->setClip(setstep);
            src->loop = false;
            src->play();
        }
    }
    // The last voice stays free, as it always has.
    currentSound += 1;
    // With 4 voices the turn goes 0, 1, 2 and back to 0. The max keeps a single voice in use: the
    // limit is then 1, and the index returns to 0 each time.
    if (currentSound >= std::max(maxSounds - 1, 1)) currentSound = 0;
}

// The velocity argument carries sound settings: y is the pitch and z the volume, where 0.5 gives
// 0.5. The x part is not used.
void UndaliaModule::AddSoundFX(const std::shared_ptr<eng::AudioClip>& sndClip, const eng::Vec3& soundPos,
                               const eng::Vec3& sndVelocity) {
    setpitch = 1;
    waitTime = 0.4f;
    setvolume = 1;
    if (!playSounds || !sndparentobj || sndparentobj->defaultSplashSound.empty()) return;
    playSplash(&sndClip, soundPos, sndVelocity.y, eng::lerp(0.0f, 1.0f, sndVelocity.z));
}

void UndaliaModule::AddSound(int /*sndMode*/, const eng::Vec3& soundPos, const eng::Vec3& sndVelocity) {
    if (!enableInteraction) return;
    setpitch = 1;
    waitTime = 0.4f;
    setvolume = 1;
    if (!playSounds || !sndparentobj || sndparentobj->defaultSplashSound.empty()) return;
    playSplash(nullptr, soundPos, sndVelocity.y, eng::lerp(0.0f, 10.0f, sndVelocity.z));
}

// ---- 6. Quit ----------------------------------------------------------------------------------

void UndaliaModule::onQuit() {
    // These three are the effects that get hung on the camera, so they are handed back to the
    // module here. The debris is only moved to the camera's position and never becomes its child.
    park(underwaterRefractPlane.get());
    park(waterTransitionPlane.get());
    park(waterTransitionPlane2.get());
}

}  // namespace water
