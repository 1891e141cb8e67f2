#pragma once
// The water module ("UNDALIA_Module"): one per scene. Binds the water to the scene's camera, holds
// the platform tier and the global water switches every surface reads, keeps the camera's depth
// texture, the water layer's collision settings and the effect shaders in order every physics
// step, and turns flow angles into directions. Every water behaviour finds it by object name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "engine/fx/Particle.h"
#include "water/WaveHeightQuery.h"

namespace eng {
class AudioClip;
class AudioSource;
class Camera;
class ParticleRenderer;
class ParticleSystem;
class SceneObject;
class Shader;
class MeshRenderer;
}  // namespace eng

namespace water {

class UndaliaModuleLib;
class fx_soundModule;
class UndaliaModuleFX;

// The layer the water surfaces' mesh colliders sit on, and its bit for ray casts.
inline constexpr int kWaterLayer = 4;
inline constexpr unsigned kWaterLayerMask = 1u << kWaterLayer;
// Platform tiers with render textures (reflection and refraction).
inline bool tierHasRenderTextures(int tier) { return tier == 2 || tier == 3; }
// The phone tiers (4 iOS, 5 Android): their shaders draw no waves and the horizon mesh stands in
// for the surface.
inline bool tierIsPhone(int tier) { return tier == 4 || tier == 5; }

class UndaliaModule : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<UndaliaModule>& type);

    // ---- Designer fields -------------------------------------------------------------------
    std::string undaliaVersionNumber;  // version text; "2.0.05" from start, copied by every surface
    int platformTierIndex = 0;  // 0 basic, 1 basic DX11, 2 pro, 3 pro DX11, 4 iOS, 5 Android
    bool includePresetsInBuild = false;  // presets come from the library's text assets
    bool useUVReversal = false;  // sets the global "_UVReversal"
    eng::Ref<eng::SceneObject> setCamera;  // camera object driving the water; empty: the main camera
    eng::Ref<eng::SceneObject> setTrack;  // tracked object; empty: setCamera
    eng::Ref<eng::Camera> setCameraComponent;  // the camera of setCamera (far clip, rendering path)
    bool enableUnderwaterFX = true;  // underwater view on
    bool enableInteraction = true;  // interaction sounds on
    bool enableUnderwaterPhysics = true;  // stored, not read
    bool enableUnderwaterDeferred = true;  // stored, not read
    bool enableRefraction = true;  // refraction on the surfaces
    bool enableDynamicReflections = true;  // reflection planes allowed
    int blurSamples = 20;  // blur sample count sent to surfaces, >= 0
    float etherealScroll = 0.1f;  // stored, not read
    bool enableBlur = true;  // underwater blur on
    eng::Colour underwaterColor{0.58f, 0.61f, 0.61f, 0.0f};  // underwater effect colour, 0..1
    bool enableTransition = true;  // above/below water transition effect on
    float blurAmount = 0.005f;  // underwater blur amount, 0..1
    float refractionAmount = 20.0f;  // underwater refraction amount, >= 0
    float cameraPlane_offset = 0.1f;  // metres from the camera to its effect planes
    float transition_offset = 0.1f;  // transition depth offset factor
    float underTrans = 0.0f;  // transition depth factor
    bool causticsOnMobile = false;  // caustics allowed on tiers 4 and 5
    int causticObjectNum = 25;  // number of caustic light objects, >= 0
    bool playSounds = true;  // water sounds on
    float maxVolume = 1.0f;  // sound volume limit, 0..1
    int maxSounds = 10;  // pooled sound objects, >= 0
    int maxEmission = 5000;  // stored, not read
    float setvolumetarget = 0.65f;  // underwater sound volume target, 0..1
    float setvolume = 0.65f;  // underwater sound volume now, 0..1
    float hitAmt = 1.0f;  // stored, not read
    float origDepthAmt = 1.0f;  // stored, not read
    int effectBubblesNum = 1;  // stored, not read
    bool showDebug = false;  // show the buoyancy points' marker meshes

    // ---- Camera values (refreshed every 0.1 s by the camera refresh) -----------------------
    float currentSurfaceLevel = 0;  // metres: height of the wavy surface under the camera
    float currentObjectDepth = 0;  // metres: surface minus camera height, positive under water
    float currentObjectIsOver = 0;  // 1 over a water surface, else 0
    float currentTransitionDepth = 0;  // metres
    std::vector<float> heightValues;  // the last camera query's results

    // ---- Links and effect objects found at set-up ------------------------------------------
    eng::Ref<UndaliaModuleLib> undaliaModuleLibrary;
    eng::Ref<eng::SceneObject> underwaterRefractPlane;  // "effect_refract_plane"
    eng::Ref<eng::SceneObject> waterTransitionPlane;  // "effect_dropletsParticle"
    eng::Ref<eng::SceneObject> waterTransitionPlane2;  // "effect_water_fade"
    eng::Ref<eng::SceneObject> soundEffectsObject;  // "_sound_effects"
    eng::Ref<eng::SceneObject> underwaterDebrisObject;  // "effect_underwater_debris"
    eng::Ref<eng::SceneObject> effectBubblesObject;  // "effect_fx_bubbles"
    eng::Ref<eng::MeshRenderer> underwaterRefractRendererComponent;
    eng::Ref<eng::MeshRenderer> waterTransitionRenderer;
    eng::Ref<eng::MeshRenderer> waterTransitionRenderer2;
    eng::Ref<eng::MeshRenderer> ringsSystem;  // renderer of "fx_ripples(Clone)"

    // ---- Underwater view and water sounds (UnderwaterView.cpp) ----------------------------
    eng::Ref<eng::ParticleSystem> waterTransitionParticleComponent;  // droplets on the lens
    eng::Ref<eng::ParticleRenderer> waterTransitionParticleRenderComponent;
    eng::Ref<eng::ParticleSystem> waterTransition2ParticleComponent;  // the one wash over the lens
    eng::Ref<eng::ParticleRenderer> waterTransition2ParticleRenderComponent;
    eng::Ref<eng::ParticleSystem> underwaterDebris;  // drifting specks around the camera under water
    eng::Ref<eng::ParticleRenderer> underwaterDebrisRendererComponent;
    eng::Ref<fx_soundModule> sndparentobj;  // the fx_soundModule on "_sound_effects"
    eng::Ref<eng::SceneObject> soundObject;  // template of one pooled sound source; empty: a plain source
    eng::Ref<eng::SceneObject> underSoundObject;  // "Underwater Sound": the above/below-water loop
    std::vector<eng::Ref<eng::SceneObject>> sndObjects;  // the splash voices
    int currentSound = 0;  // next pool entry
    static bool doWaterTransition;  // under water since the last droplet run
    float doTransitionTimer = 0;  // seconds since the last droplet run
    eng::Colour reflectColor{0.827f, 0.941f, 1, 1};
    float underLightAmt = 0;  // copies of the surface's underwater look, taken while under it
    float underFogDist = 0;
    float underFogSpread = 0;
    float refractAmt = 0;
    float refractSpd = 0;
    float refractScl = 0;
    float useRefract = 0;  // 1 when the surface refracts, else 0
    float setpitch = 1;  // the last splash sound's pitch, volume and clip
    float waitTime = 0.4f;
    std::shared_ptr<eng::AudioClip> setstep;
    eng::Ref<eng::AudioSource> useSoundAudioComponent;  // the pool entry used last
    int dropletRuns = 0;  // times the droplets played since set-up
    int dropletCount = 0;  // droplets the last run put on the lens

    // Every 0.1 s after the camera refresh: the refraction plane's blur and whether it rides the
    // camera under water.
    void checkUnderwaterEffects();
    // Every 0.1 s: one run of the above/below-water transition (a routine; surfacing plays the
    // droplets and holds them 12 s).
    void checkWaterTransition();
    // Every physics step: the above- or below-water loop at the tracked object.
    void PlayUnderwaterSound();
    // A splash at soundPos: pitch from sndVelocity.y, volume 0..1 from sndVelocity.z.
    void AddSoundFX(const std::shared_ptr<eng::AudioClip>& sndClip, const eng::Vec3& soundPos, const eng::Vec3& sndVelocity);
    // An interaction sound: as AddSoundFX with volume 0..10, only while enableInteraction is on.
    void AddSound(int sndMode, const eng::Vec3& soundPos, const eng::Vec3& sndVelocity);
    void onQuit() override;

    // ---- Effect shaders --------------------------------------------------------------------
    std::shared_ptr<eng::Shader> shader_effectPlaneBasic, shader_effectRefractMobile, shader_particle,
        shader_effectPlaneProDX11, shader_effectRefractPro, shader_effectPlanePro;
    std::shared_ptr<eng::Shader> shaderUnderwaterFX, shaderDropletsFX, debrisShaderFX;

    // ---- Angle conversion scratch ----------------------------------------------------------
    float setDegrees = 0;
    eng::Vec2 flow_dir{0, 0};
    eng::Vec3 tempAngle{0, 0, 0};

    // ---- Moments ---------------------------------------------------------------------------
    void onFirstFrame() override;
    void onPhysicsStep() override;

    // Compass angle in degrees (0 = +z, 90 = +x) to a horizontal unit direction (x, z). Left in
    // flow_dir as well.
    eng::Vec2 UndaliaConvertAngleToDegrees(float a);
    eng::Vec2 UndaliaConvertAngleToVector(float a) { return UndaliaConvertAngleToDegrees(a); }

    // The camera refresh, called by name every 0.1 s (first after 0.5 s). The wave height query
    // that fills the camera values lives in its own unit and hooks in through heightQuery.
    void StoreSurfaceHeight();
    // An empty setCamera takes the main camera, an empty setTrack setCamera.
    void fallBackToMainCamera();
    // Fills `out` (10 values) for a world position; installed by the wave height query.
    using HeightQuery = void (*)(UndaliaModule&, const eng::Vec3&, std::vector<float>& out);
    static void setHeightQuery(HeightQuery q) { heightQuery_ = q; }

    // The wave height query (WaveHeightQuery.h); its state lives in waveQuery.
    const std::vector<float>& UndaliaGetHeightAll(const eng::Vec3& p) { return waveQuery.UndaliaGetHeightAll(*this, p); }
    float UndaliaGetHeight(const eng::Vec3& p, std::string_view mode) { return waveQuery.UndaliaGetHeight(*this, p, mode); }
    void CalculateHeights(const eng::Vec3& p) { waveQuery.CalculateHeights(*this, p); }
    WaveHeightQuery waveQuery;

    // ---- Splash effects (UndaliaModuleFX.cpp) ----------------------------------------------
    eng::Ref<UndaliaModuleFX> fxObject;  // the effects manager beside the module
    std::vector<eng::Particle> setParticles;  // AddFX's particle buffer
    // Emits addRate particles into the manager's system fxSystem (counted from 0) and gives the
    // newest of them this position (world, metres), size (metres), rotation (degrees), spin
    // (degrees/s) and velocity (m/s); their colour is multiplied by addCol.
    void AddFX(int fxSystem, const eng::Vec3& effectPos, int addRate, float addSize, float addRot, float addARot,
               const eng::Vec3& addVeloc, const eng::Colour& addCol);

    // The module of the scene: the UndaliaModule on the object named "UNDALIA_Module", or null.
    static UndaliaModule* find(eng::Engine& engine);

private:
    void chooseEffectShaders();
    void findRipples();
    // The underwater view's share of the set-up, upkeep and camera refresh (UnderwaterView.cpp).
    void setUpUnderwaterView();
    void underwaterSoundUpkeep() { PlayUnderwaterSound(); }
    void underwaterEffectsAfterRefresh() {
        checkUnderwaterEffects();
        checkWaterTransition();
    }
    eng::Routine waterTransition();
    void playSplash(const std::shared_ptr<eng::AudioClip>* sndClip, const eng::Vec3& soundPos, float pitch, float volume);
    // The effect object goes back under the module, its place on the camera kept for nothing.
    void park(eng::SceneObject* effect);
    static HeightQuery heightQuery_;
    double lastTransitionRun_ = 0;  // game time of the transition routine's last run
    bool ripplesSearched_ = false;
    const eng::MeshRenderer* ripplesFound_ = nullptr;  // what the last search found (compared, never read)
    std::uint64_t ripplesStructure_ = 0;  // the engine's structure version at the last search
};

}  // namespace water
