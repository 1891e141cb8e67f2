#pragma once
// The wave height query of the water module: where the wavy surface is above or below a point,
// and how the water moves there. A ray from 5000 m above the point straight down finds the
// surface's mesh collider on the water layer; the hit's texture coordinate then reads the wave
// height from the surface's "_Surface1" height texture with the same scroll values the surface
// sends its shader, texel for texel as the shader displaces its vertices, so that floating bodies
// ride the waves the player sees.
//
// Results of UndaliaGetHeightAll (one array, overwritten by every query; copy what you keep):
//   0 height           wave height offset above the surface mesh, metres
//   1 surface level    height of the wavy surface, metres
//   2 base level       height of the undisturbed surface mesh, metres
//   3 object depth     surface level − the point's y: positive below the surface
//   4 over water       1 when the ray hit a surface, else 0
//   5 at surface       1 when −0.25 < object depth < 0.25, else 0
//   6 direction        the surface's flow direction + its world y rotation, degrees, 0..365
//   7 speed            the surface's foamSpeed
//   8 wave height ratio  height / (waveHeight + detailHeight); not finite for a calm surface
//   9 transition depth surface level − (y − transition_offset × underTrans)
// Entries 6 to 8 keep describing the last surface hit when a later ray misses.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Maths.h"
#include "engine/core/Ref.h"
#include "engine/physics/RayHit.h"

namespace eng {
class Engine;
class Material;
struct ShaderValue;
class MeshRenderer;
class PhysicsWorld;
class RenderSystem;
class SceneObject;
class Texture;
class Texture2D;
}  // namespace eng

namespace water {

class UndaliaModule;
class UndaliaObject;

class WaveHeightQuery {
public:
    // ---- Query state (overwritten by every query) -------------------------------------------
    float getheight = -1;   // wave height offset at the point, metres; −1 when unknown
    float getheightW = -1;  // deep wave part, metres
    float getheightD1 = -1; // detail wave part, metres
    float getheight1 = 0;   // first texture sample of a part, 0..1
    float getheight2 = 0;   // second texture sample of a part, 0..1
    bool isOverWater = false;
    float surfaceLevel = -1;  // height of the surface mesh at the hit, metres
    int layer = 4;            // the water layer
    unsigned layermask = 16;  // only the water layer
    eng::RayHit hit;
    eng::Ref<eng::MeshRenderer> hitRender;
    eng::Vec3 testpos{0, 0, 0};  // ray origin
    eng::Vec2 pixelUV{0, 0}, pixelUV2{0, 0};  // sample positions, texels
    eng::Texture2D* checktex = nullptr;  // the hit material's "_Surface1"
    float twfMult = 0;
    eng::Vec2 waveSpd{0, 0}, waveSpdb{0, 0}, tscaleN{0, 0};
    eng::Ref<eng::SceneObject> targetSurface;
    eng::Ref<UndaliaObject> undaliaObject;  // surface hit by this query; read it only right after
    float returnValue = 0;
    std::vector<float> returnValueAll;  // the shared result array
    float h1 = 0;

    // Fills the query state for a world position (metres).
    void CalculateHeights(UndaliaModule& module, const eng::Vec3& p);
    // The ten results above; the same array every call.
    const std::vector<float>& UndaliaGetHeightAll(UndaliaModule& module, const eng::Vec3& p);
    // One result by name: "height", "surfaceLevel", "baseLevel", "object depth", "isOverWater",
    // "isAtSurface", "direction" (flow degrees without the rotation), "speed" (the surface's
    // flow speed), "wave height", "transitionDepth"; 0 for any other text.
    float UndaliaGetHeight(UndaliaModule& module, const eng::Vec3& p, std::string_view mode);

    // What the module's camera refresh calls: the ten results copied into out.
    static void fillFor(UndaliaModule& module, const eng::Vec3& p, std::vector<float>& out);

private:
    // What entries 6 to 8 need of the last surface hit, copied at the hit: a later miss may come
    // after that surface was destroyed.
    struct LastSurface {
        bool known = false;
        float flowDegrees = 0, yaw = 0, foamSpeed = 0, heights = 0, heightsInverse = 0, flowSpeed = 0;
    };
    LastSurface last_;
    // The red channel of the height texture, one byte a texel, read from the texture's CPU copy
    // whenever that changes: a quarter of the memory the four samples would otherwise touch.
    struct HeightTexels {
        std::shared_ptr<eng::Texture2D> texture;  // held, so its address is not reused
        std::uint64_t version = 0;
        int width = 0, height = 0;
        int maskX = -1, maskY = -1;  // width − 1 and height − 1 when repeating powers of two
        int rowShift = 0;            // log2 of the width, with the masks
        int wrap = 0;
        bool linear = false;
        std::vector<std::uint8_t> red;
        float value[256] = {};  // a red byte in the query's colour space
    };
    HeightTexels texels_;
    // The surface and the renderer of the last collider hit. A floating body asks about the same
    // surface again and again; they are looked up again whenever the scene's objects or
    // components have changed since.
    struct HitObjects {
        const void* collider = nullptr;
        std::uint64_t structure = 0;
        eng::SceneObject* parent = nullptr;
        UndaliaObject* surface = nullptr;
        eng::MeshRenderer* renderer = nullptr;
    };
    HitObjects hitObjects_;
    eng::Engine* engine_ = nullptr;
    eng::PhysicsWorld* physics_ = nullptr;
    const eng::RenderSystem* render_ = nullptr;
    void calculate(UndaliaModule& module, const eng::Vec3& p);
    void lookUpHitObjects();
    void refreshHitObjects();
    // The surface's turn, worked out again only when its rotation changes.
    eng::Quat yawOf_{0, 0, 0, 0};
    float yaw_ = 0;
    // Where the hit material keeps "_Surface1" and "_WaveLargeTex".
    struct MaterialSlots {
        const eng::Material* material = nullptr;
        const void* data = nullptr;
        size_t size = 0;
        int surface1Id = -1, waveLargeId = -1;
        const std::pair<int, eng::ShaderValue>* surface1 = nullptr;
        const std::pair<int, eng::ShaderValue>* waveLarge = nullptr;
    };
    MaterialSlots materialSlots_;
    void findTextures(const eng::Material* m, const eng::ShaderValue*& s1, const eng::ShaderValue*& large);
    void refreshMaterialSlots(const eng::Material* m);
    bool prepareTexels(const std::shared_ptr<eng::Texture>& texture, bool linear);
    bool rebuildTexels(const std::shared_ptr<eng::Texture>& texture, bool linear);
    float texelWrapped(int x, int y) const;
    // The four samples of a query, as the texels give them.
    struct Heights {
        float deepAhead = 0, deepBehind = 0, detailAhead = 0, detailBehind = 0;
    };
    Heights readOtherTexels(const int texel[8], bool linear) const;
};

}  // namespace water
