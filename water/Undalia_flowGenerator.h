#pragma once
// The shore map of a water surface that lies over a floor. It sits on the surface's child
// "Undalia_shorelineObject" and probes the ground under the water on a regular grid, one ray
// straight down per probe, and writes how close the floor is to the surface into a small map:
//   red   = 1 - clamp(depth / waveRange, 0, 1)   where shore waves build up
//   green = 1 - clamp(depth / shoreRange, 0, 1)  where the water breaks into shore foam
// A probe that finds no ground within 1000 m (it starts inside an island, or the floor is far
// below) reads (0, 1): land, so that foam gathers along its edges. The map covers a square of
// 40 x 40 local units of the surface centred on it, mirrored in x and z as the surface mesh's
// texture coordinates are, and goes on the surface material as "_FlowMap" together with the
// world rectangle it covers ("_FlowMapRect": x, z of its corner, 1 / its width, 1 / its depth).
//
// The map is built at start (generateOnStart), when generateMap is set (by a designer, by
// ReGenerate or by the auto timer), and is handed to the material every 0.1 s.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"
#include "engine/physics/RayHit.h"

namespace eng {
class Mesh;
class MeshRenderer;
class SceneObject;
class Texture2D;
}  // namespace eng

namespace water {

class UndaliaObject;

class Undalia_flowGenerator : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<Undalia_flowGenerator>& type);

    // Metres a probe looks down for ground.
    static constexpr float kProbeLength = 1000;
    // The largest range a designer may set, metres.
    static constexpr float kMaxRange = 1000;

    // ---- Designer fields -------------------------------------------------------------------
    bool generateOnStart = true;  // build the map once at start
    bool generateMap = false;  // rebuild at the next update
    float autoGenerateFPS = 0;  // > 0: rebuild whenever this much frame time has gathered, seconds
    int resolutionScale = 50;  // the map is resolutionScale x resolutionScale texels, >= 1
    float shoreRange = 3;  // metres of depth at which green reaches 0, 0..1000
    float waveRange = 10;  // metres of depth at which red reaches 0, 0..1000
    std::uint32_t detectLayers = 0;  // layers that count as ground; set at creation to all but water

    // ---- Links -----------------------------------------------------------------------------
    std::shared_ptr<eng::Texture2D> shoreMapTex;  // the map
    std::shared_ptr<eng::Mesh> parentMesh;  // the surface mesh; without it no map is built
    eng::Ref<UndaliaObject> parentObject;  // the surface on the parent object
    eng::Ref<eng::SceneObject> renderObject;  // the surface's "Undalia_Object"
    eng::Ref<eng::MeshRenderer> rendererComponent;  // its renderer, whose material takes the map

    // ---- State -----------------------------------------------------------------------------
    float autoTimer = 0;  // frame time gathered towards the next automatic rebuild, seconds
    bool isGenerating = false;  // a rebuild is running
    eng::Vec3 startPos{0};  // world corner of the probe grid
    float scaleAmtX = 0, scaleAmtY = 0;  // probe spacing in x and z, metres
    eng::Vec3 testPos{0};  // the current probe's start
    float setDistance = 0, setDistance2 = 1;  // red and green of the current texel
    int xP = 0, yP = 0;  // grid indices of the current probe
    eng::RayHit ht;  // the last probe's hit
    int builds = 0;  // maps built so far

    // Shared by all generators: start-delay steps taken so far, and after how many they repeat.
    static int staggerOffset;
    static int staggerModulus;

    // ---- Moments and handlers --------------------------------------------------------------
    void onCreate() override;
    void onFirstFrame() override;
    // The 0.1 s update: the auto timer, a requested rebuild, and the map onto the material.
    void SetUpdate();
    // Asks for a rebuild at the next update.
    void ReGenerate() { generateMap = true; }
    // Builds the map now.
    void Generate2();

    // The texel of one probe at the given ground depth (metres), or of a probe that found none.
    static eng::Colour texelFor(bool hit, float depth, float waveRange, float shoreRange);

private:
    float stagger_ = 0;
    eng::Vec4 mapRect_{0};  // the world rectangle of the last map, as the shader reads it
};

}  // namespace water
