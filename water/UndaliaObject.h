#pragma once
// A body of water ("UNDALIA_Surface_..."): owns the water's look. Its four children are the main
// surface mesh, the far (horizon) mesh, the reflection plane and the shoreline object; it chooses
// its shaders by the module's platform tier and, late in every frame, turns its designer
// parameters into material and shader properties (SurfaceUpdate.h). Presets set the same fields.
//
// Surface types (typeIndex): 0 "Infinite 3D Ocean" follows the camera in steps with a far mesh on
// the horizon; 1 "3D Waves" is a fixed mesh with waves; 2 "Flat Plane" is like 1 and has no waves
// for the height query.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {
class Material;
class MeshRenderer;
class SceneObject;
class Shader;
class Texture;
}  // namespace eng

namespace water {

class UndaliaModule;
class UndaliaModuleLib;

// The change caches of a surface: the value last sent to the material, so that an unchanged
// parameter is not sent again. F(name) is a float cache that starts at -1, C(name) a colour cache
// that starts at 0; resetChangeCaches() puts them all back, which sends everything again.
#define SEA_SURFACE_CHANGE_CACHES(F, C)                                                           \
    F(currentXScale) F(currentWaveScale) F(currentDetailWaveScale) F(currentNormalShore)          \
    F(currentWaveBreakAmt) F(currentUseRefraction) F(currentRefractScale) F(currentLightRefract)  \
    F(currentRefractShft) F(currentUseReflection) F(currentReflectDistAmount)                     \
    F(currentReflectSpreadAmount) F(currentReflectAmount) F(currentReflectDistUnderAmt)           \
    F(currentBlurSpread) F(currentSurfaceSmooth) F(currentWaveFactor) F(currentWaveHeight)        \
    F(currentDetailHeight) F(currentWaveShoreHeight) F(currentWaveShoreScale)                     \
    F(currentOverallBright) F(currentOverallTransparency) F(currentAbsorbAmt) F(currentShadowAmt) \
    F(currentUnderwaterFogDist) F(currentSpecScatterWidth) F(currentSpecScatterAmount)            \
    F(currentTideAmount) F(currentTideSpread) F(currentFoamScale) F(currentShallowFoamAmount)     \
    F(currentFoamMoveSpeed) F(currenthFoamHeight) F(currenthFoamAmount) F(currenthFoamSpread)     \
    F(currentEdgeBlend) F(currentUvReversal) F(currentProjectHeight) F(currentDetailScale)        \
    C(currentColorDynReflect) C(currentColorSurfHigh) C(currentColorSurfLow)                      \
    C(currentUseDepthColor) C(currentDepthColorR) C(currentDepthColorG) C(currentDepthColorB)     \
    C(currentUnderwaterColor) C(currentSpecColorH) C(currentSpecColorL) C(currentTideColor)       \
    C(currentUseFoamColor) C(currentUseEdgeColor)

// Rotation every infinite ocean faces: the far mesh, the snap amounts and the scroll offsets are
// laid out for it.
inline constexpr float kOceanYaw = 183.2475f;

class UndaliaObject : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<UndaliaObject>& type);

    // ---- Children and links (found before the first frame) ---------------------------------
    eng::Ref<eng::SceneObject> thisUndaliaObject;  // "Undalia_Object": main surface mesh
    eng::Ref<eng::SceneObject> undaliaScaleObject;  // "Undalia_ObjectScale": far mesh
    eng::Ref<eng::SceneObject> reflectionObject;  // "Undalia_reflectionObject": reflection plane
    eng::Ref<eng::SceneObject> shorelineObject;  // "Undalia_shorelineObject": flow map generator
    eng::Ref<eng::Component> shorelineComponent;  // the flow map generator on shorelineObject
    eng::Ref<eng::MeshRenderer> thisrendererComponent;
    eng::Ref<eng::MeshRenderer> scalerendererComponent;
    eng::Ref<eng::MeshRenderer> reflectrendererComponent;
    std::shared_ptr<eng::Material> thisRenderMaterial;  // main material, re-read every late frame
    std::shared_ptr<eng::Material> scaleRenderMaterial;  // far material, re-read every late frame
    std::shared_ptr<eng::Material> tempMaterial;  // made when the main mesh has no material
    std::shared_ptr<eng::Material> tempMaterialScale;  // made when the far mesh has no material
    eng::Ref<eng::SceneObject> undaliaModuleObject;  // the object named "UNDALIA_Module"
    eng::Ref<UndaliaModule> moduleSplashObject;
    eng::Ref<UndaliaModuleLib> undaliaModuleLibrary;
    std::string undaliaVersionNumber;  // copied from the module at start

    // ---- Waves and scale -------------------------------------------------------------------
    float waveHeight = 0;  // large (deep) wave height, 0..10
    float detailHeight = 0;  // detail wave height, 0..3
    float waveShoreHeight = 0;  // shore wave height, 0..20
    float waveScale = 0;  // large wave pattern size, times the object's x scale
    float detailScale = 0;  // detail wave pattern size, times the object's x scale
    float waveShoreScale = 0;  // shore wave pattern size, 0..1
    float normalShore = 0;  // shore normal strength
    float waveBreakAmt = 1;  // horizontal tiling of the wave-break texture
    float projectHeight = 1;  // height projection factor (multiplies the wave heights)
    float overallScale = 1;  // scale multiplier of the infinite ocean, > 0
    float waveFac = 1;  // wave factor; reset to 1 every late frame
    float waveTessAmt = 8;  // detail amount near the camera, >= 1
    float waveTessMin = 0;  // detail fall-off start, 0..1
    float waveTessSpread = 0.2f;  // detail fall-off spread, 0..1

    // ---- Flow and animation ----------------------------------------------------------------
    float flowSpeed = 0.1f;  // flow speed, 0..1 (mapped to 0..0.3)
    float shoreSpeed = 0.1f;  // shore flow speed, 0..1 (mapped to 0..2)
    float foamSpeed = 0.1f;  // foam and wave scroll speed factor
    float flow_dir_degrees = 0;  // flow direction, compass degrees (0 = +z, 90 = +x)
    eng::Vec2 flow_dir{0.0015f, 0.0015f};  // flow direction (x, z), recomputed from the degrees
    eng::Vec2 shore_dir{0.0015f, 0.0015f};  // shore flow direction, from the fixed angle 270
    eng::Vec2 wave_dir{0.0015f, 0.0015f};  // copy of flow_dir made every late frame
    eng::Vec2 foam_dir{-0.02f, -0.02f};  // copy of flow_dir made every late frame
    eng::Vec2 wave_speed{0.0015f, 0.0015f};  // derived every late frame
    eng::Vec2 shore_speed{0.0015f, 0.0015f};  // derived every late frame
    float animationSpeed = 1;  // reset to 1 every late frame
    float m_animationSpeed = 1;  // reset to 1 every late frame

    // ---- Colours and light (0..1 per channel) ----------------------------------------------
    eng::Colour colorSurfHigh{0.25f, 0.5f, 1.0f, 0.75f};  // wave crest colour
    eng::Colour colorSurfLow{0, 0, 0, 0};  // wave trough colour
    eng::Colour depthColor{0, 0, 0, 0};  // deep water colour
    eng::Colour depthColorR{0, 0, 0, 0};  // red absorption colour
    eng::Colour depthColorG{0, 0, 0, 0};  // green absorption colour
    eng::Colour depthColorB{0, 0, 0, 0};  // blue absorption colour
    eng::Colour specColorH{0, 0, 0, 0};  // high specular colour
    eng::Colour specColorL{0, 0, 0, 0};  // low specular colour
    float specScatterWidth = 0;  // specular scatter width, 0..1
    float specScatterAmt = 0;  // specular scatter amount, 0..1
    eng::Colour tideColor{0, 0, 0, 0};  // tide line colour
    float tideAmount = 0;  // tide amount; overwritten every late frame by the tide animation
    float tideSpread = 0;  // tide spread
    float overallBright = 1;  // overall brightness, >= 0
    float overallTransparency = 1;  // overall transparency, 0..1
    float lightAbsorb = 0.125f;  // depth light absorption, 0..1
    float shadowAmount = 0.5f;  // shadow strength, 0..1
    float lightRefract = 1;  // light refraction strength, 0..1
    float surfaceSmooth = 1;  // bump strength, 0..1

    // ---- Reflection and refraction ---------------------------------------------------------
    bool enableDynamicReflections = true;  // use the reflection plane (tier and module allowing)
    float reflectDist = 0.2f;  // reflection distance, 0..1
    float reflectDistUnderAmt = 0.2f;  // reflection distance seen from below, 0..1
    float reflectSpread = 0.05f;  // reflection blend, 0..1
    eng::Colour colorDynReflect{1, 1, 1, 0.4f};  // dynamic reflection tint
    float reflectionOffset = 0.35f;  // reflection strength, 0..1
    float refractShift = 1;  // refraction shift, 0..1
    float refractScale = 1;  // refraction scale, 0..1
    float blurSpread = 0.1f;  // blur spread, 0..1

    // ---- Foam and edge ---------------------------------------------------------------------
    float foamScale = 0.5f;  // foam texture size, 0..1
    float foamAmt = 0.3f;  // foam amount (animated around it), 0..1
    eng::Colour foamColor{0.9f, 0.9f, 0.9f, 0.9f};  // foam colour
    float foamMoveSpeed = 1;  // shallow foam speed and foam scroll factor
    float shallowFoamAmt = 1;  // shallow foam amount
    float hFoamHeight = 5.5f;  // crest foam height (acts clamped to 0..1)
    float hFoamAmt = 1;  // crest foam amount, 0..1
    float hFoamSpread = 2;  // crest foam spread (acts clamped to 0..1)
    float edgeBlend = 0.3f;  // shore edge blend, 0..1
    eng::Colour edgeColor{0.9f, 0.9f, 0.9f, 0.9f};  // shore edge colour
    float edgeSpread = 0.3f;  // preset data only

    // ---- Underwater look -------------------------------------------------------------------
    eng::Colour underwaterColor{0.2f, 0.2f, 1, 1};  // underwater fog colour
    float underwaterFogDist = 1;  // underwater fog distance, 0..1
    float underwaterFogSpread = 1;  // fog stretch of the underwater view
    float underRefractionAmount = 1;  // underwater view refraction strength
    float underRefractionScale = 1;  // underwater view refraction scale
    float underRefractionSpeed = 1;  // underwater view refraction speed
    float underBlurAmount = 0.01f;  // underwater view blur
    float etherealShift = 0.1f;  // preset data only
    bool enableUnderDebris = true;  // drifting debris around the camera under water
    float enableUnderDebrisWrite = 1;  // enableUnderDebris as stored in presets, 1 or 0

    // ---- Preset-only data ------------------------------------------------------------------
    float castshadowStrength = 0;
    float castshadowFade = 0;
    eng::Colour castshadowColor{0, 0, 0, 1};
    float rippleSensitivity = 0;
    float splashSensitivity = 0.2f;
    float UpdateSpeed = 0.5f;

    // ---- Surface type and textures ---------------------------------------------------------
    int typeIndex = 0;  // 0 infinite ocean, 1 waves, 2 flat plane
    std::vector<std::string> typeOptions{"Infinite 3D Ocean", "3D Waves", "Flat Plane"};
    bool enableCustomTextures = false;  // false: the library's default textures go on the material

    // ---- Presets ---------------------------------------------------------------------------
    int presetIndex = 0;  // preset line to apply; negative: none
    int presetUseIndex = 0;
    std::vector<std::string> presetOptions;  // names of the loaded preset lines
    int presetFileIndex = 0;
    int presetFileUseIndex = 0;
    std::vector<std::string> presetFiles;
    int presetTransIndexFrm = 0;
    int presetTransIndexTo = 0;
    bool presetStartTransition = false;
    float presetTransitionTime = 3;  // seconds
    float presetTransitionCurrent = 1;  // 0..1
    std::string presetSaveName = "my custom preset";
    bool presetToggleSave = false;
    std::vector<std::string> presetDataArray;  // preset lines currently loaded
    std::string presetDataString;
    std::string presetFile = "/RESOURCES/_PRESETS.txt";
    bool presetsLoaded = false;
    std::string baseDir = "UNDALIA - WATER SYSTEM 2";

    // ---- Shaders (looked up by name before the first frame) --------------------------------
    std::shared_ptr<eng::Shader> shader_SurfaceBasic, shader_SurfaceScaleBasic, shader_SurfaceUnderBasic,
        shader_RefractBasic, shader_SurfaceBasicDX11, shader_UnderBasicDX11, shader_SurfaceIOS, shader_UnderIOS,
        shader_SurfaceAndroid, shader_UnderAndroid, shader_SurfaceProDX11, shader_SurfaceScalePro,
        shader_UnderProDX11, shader_RefractProDX11, shader_SurfacePro, shader_UnderPro, shader_RefractPro;
    // The working shaders chosen by tier.
    std::shared_ptr<eng::Shader> shaderSurface, shaderUnderwater, shaderUnderwaterFX, shaderSurfaceScale;

    // ---- Camera levels (copied from the module every 0.1 s) ---------------------------------
    float currentWaterLevel = 0;  // metres below the wavy surface: positive under water
    float currentSurfaceLevel = 0;  // metres: height of the wavy surface under the camera

    // ---- Shader globals and start flag -----------------------------------------------------
    float isMac = 0;
    float isLin = 0;  // 1 when rendering in linear colour space
    float isHDR = 0;
    bool hasStarted = false;  // true 0.1 s after start (real time: a paused start counts too)
    eng::Vec3 saveScale{1, 1, 1};

    // ---- Derived values (written by the surface update) ------------------------------------
    float setWavScale = 0, setDetScale = 0, setDtScale = 0, setShoreWaveScale = 1, setFlowShoreScale = 1;
    float setflowSpeed = 0.1f, setshoreflowSpeed = 0.1f;
    float setflowOffX = 0, setflowOffY = 0, shoreOffX = 0, shoreOffY = 0;
    eng::Vec2 waveTexVec2{0, 0};
    float usewaveShoreHt = 0, useWaveHt = 0, useDetHt = 0, useDpWvHt = 0, useDtHt = 0;
    float setTessScale = 0, setTessStart = 0, setTessSpread = 0;
    float useRefract = 0, refractScl = 0, useScale = 0;
    float shoreWaveStretch = 0, shoreWaveStretch2 = 0, shoreAmt = 0.85f;
    float absorbAmt = 0, shadowAmt = 0, setSCL = 0, refractAmt = 0, refractShft = 0;
    float reflectDistAmt = 0, reflectSpreadAmt = 0, reflectAmt = 0, reflectUnderDist = 0, blurSprd = 0;
    float surfaceSmoothAmt = 0, useUnderFogDist = 0, _SpecHotAmt = 0, _SpecAmt = 0;
    float undHeight = 0, camHeight = 0;
    float setFoamScale = 0, useFoamScale = 0, foamSpread = 0, setFoamSpread = 0;
    float useFoamHt = 0, useHFoam = 0, useHFoamSpd = 0, useEdgeBlend = 0, setEdgeBlend = 0;
    float useUVR = 0, setDynRef = 0;
    eng::Colour useFoamColor{0, 0, 0, 0}, useEdgeColor{0, 0, 0, 0}, useDepthColor{0, 0, 0, 0};
    float uvMult = 1, uvMult2 = 1, uvMult3 = 1, uvMult4 = 1, uvMult5 = 1, uvMult6 = 1;
    std::shared_ptr<eng::Texture> getTex;  // the reflection plane's texture

    // Infinite ocean.
    bool oceanHasStarted = false;
    float upStep = 0, spacer = 0, spacerUV = 0, setScale = 0;
    float oceanUseScale = 5, currentOceanMult = 1, useSc = 0;
    eng::Vec2 setSc{0, 0};
    float setDpth = 0;
    eng::Vec3 newPos{0, 0, 0}, setUsePos{0, 0, 0};
    float fudgex = 0, fudgey = 0, offamt = 0, offamt2 = 0, offamt3 = 0;
    eng::Vec2 setSpace{0, 0}, setSpace3{0, 0}, setSpace4{0, 0};
    float setScaleX = 0, setScaleY = 0, setScale2X = 0, setScale2Y = 0, setScale3X = 0, setScale3Y = 0;
    eng::Vec2 savePos{0, 0}, savePos2{0, 0}, savePos3{0, 0}, savePos4{0, 0};
    float getRatio = 0;
    eng::Vec2 getScale{0, 0};
    // Scroll values; the wave height query samples with _undalia_uvx to _undalia_uv4y.
    float _undalia_uvx = 0, _undalia_uvy = 0, _undalia_uv2x = 0, _undalia_uv2y = 0, _undalia_uv3x = 0,
          _undalia_uv3y = 0, _undalia_uv4x = 0, _undalia_uv4y = 0, _undalia_uv5x = 0, _undalia_uv5y = 0,
          _undalia_uv6x = 0, _undalia_uv6y = 0, _undalia_uv7x = 0, _undalia_uv7y = 0;

    bool userenderTex = false;  // the reflection plane is used this frame
    bool shaderIsSet = false;  // the far mesh has its shader
    bool texturesWereSet = false;  // the default textures went on the material last frame
    bool xScaleChanged = true;
    bool refractChanged = false;

    // ---- Change caches (SEA_SURFACE_CHANGE_CACHES above) -----------------------------------
#define SEA_DECLARE_FLOAT_CACHE(name) float name = -1;
#define SEA_DECLARE_COLOUR_CACHE(name) eng::Colour name{0, 0, 0, 0};
    SEA_SURFACE_CHANGE_CACHES(SEA_DECLARE_FLOAT_CACHE, SEA_DECLARE_COLOUR_CACHE)
#undef SEA_DECLARE_FLOAT_CACHE
#undef SEA_DECLARE_COLOUR_CACHE
    int blurSamplesCount = -1;
    int currentVersionIndex = -1;  // tier the working shaders were last chosen for
    int currVersionIndex = 50;  // tier last seen (resets shaderIsSet)
    eng::Vec2 currentFlow_Dir{-1, -1}, currentShore_Dir{-1, -1};

    // ---- Rounding scratch ------------------------------------------------------------------
    eng::Colour outColor{0, 0, 0, 0};
    float outValue = 0;
    float retFloat = 0;

    // ---- Moments ---------------------------------------------------------------------------
    void onCreate() override;
    void onFirstFrame() override;
    void onLateFrame() override;
    void onQuit() override;

    // ---- Operations ------------------------------------------------------------------------
    // Called by name 0.1 s after start.
    void MarkAsStarted() { hasStarted = true; }
    // Called by name every 0.1 s: the camera levels from the module.
    void StoreSurfaceHeight();
    // Colour properties pass through here (unchanged).
    eng::Colour LinearTransfer(const eng::Colour& c) { outColor = c; return c; }
    float LinearVal(float v) { outValue = v; return v; }
    // Three decimals, halves to the even thousandth: 0.0015 -> 0.002, 0.0005 -> 0.
    float floatRound(float v);

    // Chooses the four working shaders and fills the library's slots for a tier (0..5); any
    // other tier changes nothing.
    void chooseShaders(int tier);
    // Every change cache back to its start value, so that the next frame sends every property.
    void resetChangeCaches();

    // Presets (PresetFile.h) and preset transitions (PresetTransition.h).
    void UndaliaSetPreset(int fileIndex, int useIndex);
    void PresetSetFileBuild();
    void PresetGetDataBuild();
    void PresetSetFile();
    void PresetGetData();
    void PresetLoad();
    eng::Colour PresetGetColor(int presetCheck, const std::string& presetKey) const;
    float PresetGetFloat(int presetCheck, const std::string& presetKey) const;
    // False, with a log line, when the preset file was left as it was (a refused name included).
    bool PresetSave(const std::string& useName);
    bool PresetRename(const std::string& oldName, const std::string& newName);
    void PresetDelete(const std::string& preName);
    void PresetUpdate();
    void SetPresetTransition(int frmIndex, int toIndex, float setDuration);
    void SetLerpTransition(int frmIndex, int toIndex, float setLerp);
    void PresetDoTransition();
    void ResetFlagVariables();

    // The seventeen shader names, in the order of the shader fields above.
    static const char* const kShaderNames[17];

private:
    void lookUpShaders();
    void giveColliderTheSurfaceMesh();
    // The preset update and the stored preset, before the first frame (PresetFile.cpp).
    void applyStoredPreset();

    double setUpAt_ = 0;  // unscaled seconds at set-up
};

}  // namespace water
