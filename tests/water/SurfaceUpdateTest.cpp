/*
 * Checks what the surface's update sends to its materials from frame to frame, and how the ocean
 * object follows the camera. A sea's first frame draws the main mesh and the second is the first
 * update, so tests step two frames before reading a material, then change a field, step again and
 * compare. Many values are sent only when they differ from a cached copy, and the helpers below
 * find which floats a single frame wrote. The last tests move or place the camera far away and
 * check that the ocean keeps up without a visible jump.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/PropertyName.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "tests/water/SeaWorld.h"
#include "water/SurfaceUpdate.h"
#include "water/WaterShaders.h"

namespace water::test {

namespace {

// Marks a float as not written. If the update ever sent exactly this number, the helpers would
// count it as untouched.
constexpr float kSentinel = -12345.0f;

// Overwrites every float property of the material, so the next frame shows which it wrote.
void markFloats(eng::Material& m) {
    // The ids are gathered first so that nothing is set while the property map is being walked.
    std::vector<int> ids;
    for (const auto& [id, value] : m.properties())
        if (value.type == eng::PropertyType::Float) ids.push_back(id);
    for (int id : ids) m.setFloat(id, kSentinel);
}
// Names the floats that no longer hold the sentinel, including any added since markFloats ran.
// Colours and textures are not looked at.
std::set<std::string> writtenFloats(const eng::Material& m) {
    std::set<std::string> out;
    for (const auto& [id, value] : m.properties())
        if (value.type == eng::PropertyType::Float && value.value.x != kSentinel) out.insert(eng::PropertyName::name(id));
    return out;
}

// Properties the update writes in every frame (and the scroll values): not change-driven.
const std::set<std::string> kEveryFrame = {
    "flowOffX", "flowOffY", "shoreOffX", "shoreOffY", "shoreWaveOffX", "shoreWaveOffY", "waveScale", "detailScale",
    "shoreWaveScale", "_Phase", "_dScaleX", "_dScaleY", "_Tess", "_minDist", "_maxDist", "_Displacement",
    "_RefrScale", "_MasterScale", "_WaveAmt", "_NormalAmt", "_ShoreAmt", "_TideAmount", "_OverallBright",
    "_OverallTrans", "_RefrStrength", "_RefrShift", "undaliaHeight", "_ShallowFoamScale", "_FoamSpread",
    "_undalia_HeightProjection", "_undalia_detScale", "_useDynamicReflections", "_undalia_uvx", "_undalia_uvy",
    "_undalia_uv2x", "_undalia_uv2y", "_undalia_uv3x", "_undalia_uv3y", "_undalia_uv4x", "_undalia_uv4y",
    "_undalia_uv5x", "_undalia_uv5y", "_undalia_uv6x", "_undalia_uv6y", "_undalia_uv7x", "_undalia_uv7y"};

// Takes the names sent in every frame out of the set, so {_Phase, _WaveHeight} leaves
// {_WaveHeight}. A new float that the update sends each frame has to be added to kEveryFrame, or
// the unchanged-frame check fails.
std::set<std::string> changeDriven(const std::set<std::string>& written) {
    std::set<std::string> out;
    for (const auto& n : written)
        if (!kEveryFrame.count(n)) out.insert(n);
    return out;
}

}  // namespace

// A value goes out when it differs from its cache. Float caches start at -1, so the defaults all
// differ from them; colour caches start at zero, so a colour of (0, 0, 0, 0) is taken as already
// sent and the material does not get the property until the colour changes.
TEST(SurfaceUpdateTest, FirstFrameSendsEveryFloatButNotAColourLeftAtZero) {
    SeaWorld sea;
    sea.firstUpdate();
    ASSERT_TRUE(sea.surface->thisRenderMaterial);
    eng::Material& m = *sea.surface->thisRenderMaterial;
    EXPECT_TRUE(m.hasProperty("_ReflDist")) << "float caches start at -1";
    EXPECT_TRUE(m.hasProperty("_ShadowAmt"));
    EXPECT_TRUE(m.hasProperty("_HighColor"));
    EXPECT_FALSE(m.hasProperty("_LowColor")) << "colorSurfLow is (0, 0, 0, 0), like its cache";
    EXPECT_FALSE(m.hasProperty("_TideColor"));
    sea.surface->colorSurfLow = {0.1f, 0.2f, 0.3f, 1};
    sea.frame();
    EXPECT_EQ(m.getColour("_LowColor"), eng::Colour(0.1f, 0.2f, 0.3f, 1));
}

TEST(SurfaceUpdateTest, ShaderSwitchesToTheUnderwaterOneAtLevelZero) {
    struct Row { float level; bool under; };
    // Level 0 itself counts as under water, and -0.01 is still above it.
    for (const Row r : {Row{-0.01f, false}, Row{0.0f, true}, Row{0.5f, true}, Row{-3.0f, false}}) {
        SeaWorld sea(0);
        sea.firstUpdate();
        // Overwritten by hand after the first update, so the next frame has to switch shader, or
        // keep it, from this value alone.
        sea.surface->currentWaterLevel = r.level;
        sea.frame();
        const auto& want = r.under ? sea.surface->shaderUnderwater : sea.surface->shaderSurface;
        EXPECT_EQ(sea.surface->thisRenderMaterial->shader(), want) << r.level;
        EXPECT_EQ(sea.far->get<eng::MeshRenderer>()->enabled(), !r.under) << "the horizon shows only from above";
    }
}

TEST(SurfaceUpdateTest, ASurfaceThatHidesWhatLiesBelowDrawsBeforeTheFloorUnderTheWater) {
    // Opaque: the basic and phone variants at full overall transparency, and every variant seen
    // from below. The pro variants see through to the floor, so they keep their shader's queue.
    struct Row { int tier; float transparency; float level; bool opaque; };
    const Row rows[] = {{0, 1, -3, true},  {1, 1, -3, true},  {0, 0.8f, -3, false}, {2, 1, -3, false},
                        {2, 1, 0.5f, true}, {0, 0.8f, 0.5f, true}, {5, 1, -3, true}};
    for (const Row& r : rows) {
        SeaWorld sea(r.tier);
        sea.surface->overallTransparency = r.transparency;
        sea.firstUpdate();
        sea.surface->currentWaterLevel = r.level;
        sea.frame();
        const eng::Material& m = *sea.surface->thisRenderMaterial;
        const std::string row = "tier " + std::to_string(r.tier) + ", transparency " + std::to_string(r.transparency) +
                                ", level " + std::to_string(r.level);
        EXPECT_EQ(m.renderQueue(), r.opaque ? kQueueOpaqueWater : m.shader()->queue()) << row;
        // For a see-through surface this reads as at most the transparent queue; for an opaque one
        // it must come before whatever lies under the water.
        EXPECT_LT(m.renderQueue(), r.opaque ? kQueueUnderWater : eng::kQueueTransparent + 1) << row;
        // The far mesh is checked only from above, because from below it is switched off.
        if (r.level < 0) {
            const eng::Material& far = *sea.surface->scaleRenderMaterial;
            // One step after the main mesh, so the nearer water is drawn first.
            EXPECT_EQ(far.renderQueue(), r.opaque ? kQueueOpaqueWater + 1 : far.shader()->queue()) << row;
        }
    }
    // A preset that makes the sea see-through puts it back after the floor.
    SeaWorld sea(0);
    sea.firstUpdate();
    // At its default transparency the basic tier counts as opaque, so the change to 0.6 has
    // something to undo.
    ASSERT_EQ(sea.surface->thisRenderMaterial->renderQueue(), kQueueOpaqueWater);
    sea.surface->overallTransparency = 0.6f;
    sea.frame();
    EXPECT_EQ(sea.surface->thisRenderMaterial->renderQueue(), eng::kQueueTransparent);
}

TEST(SurfaceUpdateTest, TheFirstFramesDrawTheSeaFromTheCamerasSideEvenInAPausedStart) {
    struct Row { float cameraY; float timeScale; bool under; };
    for (const Row r : {Row{12, 1, false}, Row{12, 0, false}, Row{-6, 1, true}, Row{-6, 0, true}}) {
        SeaWorld sea(2);
        // At scale 0 game time stands still, so a start delay counted in game time would never run
        // out.
        sea.engine->time().setTimeScale(r.timeScale);
        sea.camera->object().transform().setPosition({0, r.cameraY, -40});
        // The surface updates only after a camera has drawn it. From 6 m below, the camera has to
        // look up or no update would follow.
        sea.camera->object().transform().setEulerAngles({r.under ? -30.0f : 15.0f, 0, 0});  // facing the water
        sea.firstUpdate();
        ASSERT_TRUE(sea.surface->thisRenderMaterial) << "camera at " << r.cameraY << ", scale " << r.timeScale;
        const auto& want = r.under ? sea.surface->shaderUnderwater : sea.surface->shaderSurface;
        EXPECT_EQ(sea.surface->thisRenderMaterial->shader(), want) << "camera at " << r.cameraY << ", scale " << r.timeScale;
        // From below, the reflection plane is turned over.
        EXPECT_EQ(sea.reflection->transform().eulerAngles().z, r.under ? 180.0f : 0.0f) << r.cameraY;
        // With the two frames of firstUpdate this makes 8, or 0.13 s.
        sea.frames(6);  // 0.1 s of real time
        EXPECT_TRUE(sea.surface->hasStarted) << "scale " << r.timeScale;
        EXPECT_TRUE(sea.surface->thisRenderMaterial->hasProperty("waveScale")) << "the wave scales are sent";
    }
}

TEST(SurfaceUpdateTest, ChangingWaveHeightAloneRewritesExactlyItsTwoProperties) {
    SeaWorld sea;
    // The first frame only draws; the two updates after it let the change caches settle.
    sea.frames(3);
    eng::Material& m = *sea.surface->thisRenderMaterial;
    markFloats(m);
    sea.frame();
    EXPECT_EQ(changeDriven(writtenFloats(m)), std::set<std::string>{}) << "an unchanged frame sends nothing on change";

    // Marked again, since the frame before has put real values over some of the sentinels.
    markFloats(m);
    sea.surface->waveHeight = 2.0f;
    sea.frame();
    EXPECT_EQ(changeDriven(writtenFloats(m)), (std::set<std::string>{"_WaveHeight", "_undalia_DeepWaveHeight"}));
    // The height is divided by its range of 10, so 2 gives 0.0001 + 0.2 * 9.9999 = 2.00008, which
    // rounds to 2.
    EXPECT_FLOAT_EQ(m.getFloat("_WaveHeight"), 2.0f);  // Lerp(0.0001, 10, 0.2), rounded
    EXPECT_FLOAT_EQ(m.getFloat("_undalia_DeepWaveHeight"), 3.0f);
    // The far mesh has a material of its own and must get the deep wave height too, or the waves
    // would differ where the meshes meet.
    EXPECT_FLOAT_EQ(sea.surface->scaleRenderMaterial->getFloat("_undalia_DeepWaveHeight"), 3.0f);
}

TEST(SurfaceUpdateTest, ClampedAndRoundedValuesOfTheDefaults) {
    SeaWorld sea;
    sea.firstUpdate();
    const eng::Material& m = *sea.surface->thisRenderMaterial;
    struct Row { const char* property; float expected; };
    // These follow from the surface's default settings, so a changed default needs its row changed
    // too. A factor above 1 gives the upper end: 5.5 on 0 to 1 gives 1. Within range, -200 + 0.2 *
    // 400 = -120 and 50 * 0.125 = 6.25. The rounding keeps three decimals, so 0.0143 becomes
    // 0.014.
    const Row rows[] = {{"_FoamHeight", 1.0f},        // Lerp(0, 1, 5.5) clamps
                        {"_HeightFoamSpread", 15.0f}, // Lerp(0, 15, 2) clamps
                        {"_ReflBlend", 0.014f},       // R(0.0143)
                        {"_ReflDist", -120.0f},       // Lerp(-200, 200, 0.2)
                        {"_DepthAmt", 6.25f},         // Lerp(0, 50, 0.125)
                        {"_minDist", -180.0f},
                        {"_maxDist", 116.0f},
                        {"_blurSamples", 20.0f}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(m.getFloat(r.property), r.expected) << r.property;
}

TEST(SurfaceUpdateTest, TiersWithoutRenderTexturesNeverUseTheReflection) {
    for (int tier : {0, 1, 4, 5}) {
        SeaWorld sea(tier);
        sea.frames(3);
        // SeaWorld creates the reflection object active, so it is the surface that has switched it
        // off.
        EXPECT_FALSE(sea.reflection->activeSelf()) << tier;
        EXPECT_FALSE(sea.surface->userenderTex) << tier;
        EXPECT_EQ(sea.surface->thisRenderMaterial->getFloat("useReflection"), 0.0f) << tier;
    }
    SeaWorld pro(2);
    // Three frames give the mirror time to render and the update time to pass its texture on.
    pro.frames(3);
    EXPECT_TRUE(pro.reflection->activeSelf());
    EXPECT_TRUE(pro.mirror->m_hasRendered);
    // Compares addresses: the material must hold the mirror's own texture, not a copy.
    EXPECT_EQ(pro.surface->thisRenderMaterial->getTexture("_ReflectionTex").get(), static_cast<eng::Texture*>(pro.mirror->m_ReflectionTexture.get()));
    EXPECT_EQ(pro.surface->thisRenderMaterial->getFloat("useReflection"), 1.0f);
}

// An update needs the main mesh to have been drawn. On these tiers the first update switches that
// mesh's renderer off, so no later one runs. _Phase is otherwise written in each update, which
// makes a phase that stays put the sign of it.
TEST(SurfaceUpdateTest, PhoneTiersUpdateAnInfiniteOceanExactlyOnce) {
    for (int tier : {4, 5}) {
        SeaWorld sea(tier);
        sea.firstUpdate();
        const float phase = sea.surface->thisRenderMaterial->getFloat("_Phase");
        EXPECT_FALSE(sea.main->get<eng::MeshRenderer>()->enabled()) << tier;
        sea.frames(5);
        EXPECT_EQ(sea.surface->thisRenderMaterial->getFloat("_Phase"), phase) << "the visibility gate holds, tier " << tier;
    }
}

TEST(SurfaceUpdateTest, DefaultTexturesGoOnInEveryOtherFrame) {
    SeaWorld sea;
    sea.frame();  // drawn, not yet updated
    eng::Material* m = nullptr;
    for (int frame = 1; frame <= 6; ++frame) {
        sea.frame();
        m = sea.surface->thisRenderMaterial.get();
        // Counted from the first update, the odd frames write the textures and the even ones do
        // not.
        const bool expectWritten = frame % 2 == 1;
        EXPECT_EQ(m->hasTexture("_Surface1"), expectWritten) << frame;
        // Cleared after each check, so the next check sees only what that frame itself wrote.
        m->setTexture("_Surface1", nullptr);
    }
    sea.surface->enableCustomTextures = true;
    // Two frames, so that one of them falls on a turn when the default textures would be written.
    sea.frames(2);
    EXPECT_FALSE(m->hasTexture("_Surface1")) << "custom textures are left alone";
}

// A direction is (sin, cos) of its angle: 90 degrees gives (1, 0), 180 gives (0, -1) and 270 gives
// (-1, 0). It is worked out only while it differs from its cached copy, which matches from the
// second update on. Code that changes flow_dir_degrees later must call resetChangeCaches, or the
// old direction stays.
TEST(SurfaceUpdateTest, DirectionsSettleInTheSecondFrameAfterAReset) {
    SeaWorld sea;
    sea.surface->flow_dir_degrees = 90;
    sea.firstUpdate();
    EXPECT_NEAR(sea.surface->flow_dir.x, 1.0f, 1e-5f);
    EXPECT_NEAR(sea.surface->shore_dir.x, -1.0f, 1e-5f) << "shore flow is the fixed 270 degrees";
    sea.frame();
    EXPECT_EQ(sea.surface->currentFlow_Dir, sea.surface->flow_dir);
    sea.surface->flow_dir_degrees = 180;
    sea.frame();
    EXPECT_NEAR(sea.surface->flow_dir.x, 1.0f, 1e-5f) << "not recomputed while equal to its cache";
    sea.surface->resetChangeCaches();
    sea.frame();
    EXPECT_NEAR(sea.surface->flow_dir.y, -1.0f, 1e-5f);
}

// The sample coordinates of the deep and detail layers at a world point, as the height query
// takes them (the ocean meshes put uv (0, 0) at the +x, +z corner of a 40 m grid).
struct Samples { eng::Vec2 deep, detail; };
// Going through the ocean's local space takes in both its position and its yaw. A local x of 20
// gives u = 0 and -20 gives u = 1. A snap changes this uv, and the scroll offsets added at the end
// have to make up for it.
Samples samplesAt(const UndaliaObject& w, const eng::Material& m, const eng::Vec3& world) {
    const eng::Vec3 local = w.thisUndaliaObject->transform().inverseTransformPoint(world);
    const eng::Vec2 uv{0.5f - local.x / 40.0f, 0.5f - local.z / 40.0f};
    const eng::Vec2 s1 = m.textureScale("_Surface1"), s2 = m.textureScale("_WaveLargeTex");
    return {{uv.x * s1.x * 0.15f + w._undalia_uv3x, uv.y * s1.y * 0.15f + w._undalia_uv3y},
            {uv.x * s2.x + w._undalia_uvx, uv.y * s2.y + w._undalia_uvy}};
}

// Walks the camera 1,000 m and, for each step, samples the pattern at one fixed world point before
// and after the frame. With all flow stopped, any difference comes from the ocean object being
// moved.
TEST(SurfaceUpdateTest, AnInfiniteOceanFollowsTheCameraWithoutAJumpInTheScroll) {
    SeaWorld sea(0);
    UndaliaObject& w = *sea.surface;
    w.waveScale = 0.8f;
    w.detailScale = 0.12f;
    w.flowSpeed = 0;  // only the snaps move the pattern
    w.foamSpeed = 0;
    eng::Transform& cam = sea.camera->transform();
    sea.frames(10);  // started: the texture scales are set
    ASSERT_TRUE(w.hasStarted);
    const eng::Material& m = *w.thisRenderMaterial;
    EXPECT_NEAR(w.transform().eulerAngles().y, kOceanYaw, 1e-3f);

    // A snap without compensation would slide the detail pattern by about this much.
    const float bareJump = 0.25f * w.detailScale * w.spacer;
    int snaps = 0;
    float worst = 0;
    const eng::Vec3 dir = glm::normalize(eng::Vec3(0.6f, 0, 0.8f));
    for (int i = 0; i < 2000; ++i) {
        // Worked out before the camera moves and used for both samples; the y term cancels the
        // camera's height, which puts the point at height 0.
        const eng::Vec3 probe = cam.position() + eng::Vec3(7, -cam.position().y, 31);
        const Samples before = samplesAt(w, m, probe);
        const eng::Vec3 oldPos = w.transform().position();
        cam.setPosition(cam.position() + dir * 0.5f);  // 1,000 metres in all
        sea.frame();
        // The ocean moves in steps, so in most frames its position does not change and nothing is
        // counted.
        if (glm::length(w.transform().position() - oldPos) > 1e-3f) ++snaps;
        const Samples after = samplesAt(w, m, probe);
        worst = std::max({worst, glm::length(after.detail - before.detail), glm::length(after.deep - before.deep)});
    }
    EXPECT_GE(snaps, 40) << "the ocean stepped after the camera";
    EXPECT_LT(glm::length(eng::Vec2(w.transform().position().x, w.transform().position().z) -
                          eng::Vec2(cam.position().x, cam.position().z)),
              w.spacer * 1.5f);
    // The largest change over all the steps may be at most 2% of an uncompensated snap.
    EXPECT_LT(worst, bareJump * 0.02f) << "the snap amounts keep the scroll continuous";
    EXPECT_NE(w.savePos, eng::Vec2(0, 0));
}


// A camera that starts far out at sea, looking towards the origin where the ocean object stands
// in the scene or away from it: the ocean must be under it and drawn within the first frames.
TEST(SurfaceUpdateTest, AnInfiniteOceanIsUnderACameraThatStartsFarFromTheOrigin) {
    // The camera starts 500 m from the origin, where the ocean stands at first. Since updates wait
    // for the mesh to be drawn, an ocean left there could stay out of view and never catch up;
    // each yaw tries a different view.
    for (float yaw : {0.0f, 90.0f, 180.0f}) {
        for (int tier : {2, 5}) {
            SeaWorld sea(tier);
            sea.camera->transform().setPosition({300, 5, -400});
            sea.camera->transform().setEulerAngles({10, yaw, 0});
            sea.frames(3);
            const UndaliaObject& w = *sea.surface;
            const eng::Vec3 at = w.transform().position();
            EXPECT_TRUE(w.oceanHasStarted) << "yaw " << yaw << ", tier " << tier;
            EXPECT_NEAR(at.x, 300.0f, 1e-3f) << "yaw " << yaw << ", tier " << tier;
            EXPECT_NEAR(at.z, -400.0f, 1e-3f) << "yaw " << yaw << ", tier " << tier;
            // A far clip of 1,000 gives a scale of 50.
            EXPECT_FLOAT_EQ(sea.far->transform().localScale().x, sea.camera->farClip / 20.0f)
                << "the horizon reaches the far clip, yaw " << yaw << ", tier " << tier;
            // The phone tiers draw the whole sea with the far mesh; the others with the main one.
            const eng::MeshRenderer* drawn = (tier == 5 ? sea.far : sea.main)->get<eng::MeshRenderer>();
            EXPECT_TRUE(drawn->enabled() && drawn->isVisible()) << "yaw " << yaw << ", tier " << tier;
        }
    }
}

}  // namespace water::test
