/*
 * Checks how fx_buoyancy points lift, share, push and steady rigid bodies on a simulated sea. Some
 * tests drive points by hand through ManualSea: it stops their schedules and turns gravity off, so
 * the speed gained in one physics step can be compared with a force worked out on paper. Others
 * let the engine run for seconds of frames and judge the outcome, such as height against the
 * surface, drift or tilt. The stagger settings are static members of fx_buoyancy and so outlive a
 * test's sea, which is why tests that change them put values back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/SceneLoader.h"
#include "engine/io/Files.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "water/WaterTypes.h"
#include "tests/water/floating/HeightQueryWorld.h"
#include "water/fx_buoyancy.h"

namespace water::test {

namespace {

// Plain pointers to things made in a sea's engine, so a Box is only of use while that sea is
// alive.
struct Box {
    eng::SceneObject* object = nullptr;
    eng::RigidBody* body = nullptr;
    std::vector<fx_buoyancy*> points;
};

// A box with a buoyancy point at each lower corner (or one at its centre).
Box floatingBox(HeightQueryWorld& sea, const eng::Vec3& at, const eng::Vec3& size, float mass, bool corners = true) {
    Box b;
    b.object = sea.engine->createObject("crate");
    b.object->transform().setPosition(at);
    b.object->add<eng::BoxCollider>()->setSize(size);
    b.body = b.object->add<eng::RigidBody>();
    b.body->setMass(mass);
    b.body->setDrag(1.0f);
    b.body->setAngularDrag(2.0f);
    // Half the size gives the lower corners in the body's local space: a {2, 1, 2} box has its
    // points at x and z of ±1 and y of -0.5. A test that wants a known depth must count from
    // there, not from the box's centre.
    const eng::Vec3 h = size * 0.5f;
    std::vector<eng::Vec3> offsets;
    if (corners) offsets = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}};
    else offsets = {{0, 0, 0}};
    for (const eng::Vec3& o : offsets) {
        eng::SceneObject* p = sea.engine->createObject("buoyancy point", b.object);
        p->transform().setLocalPosition(o);
        auto* f = p->add<fx_buoyancy>();
        // The point object has no body of its own, so its force has to go to the crate's body
        // above it.
        f->applyToParent = true;
        f->engageBuoyancy = true;
        // This is the factor 3 in the forces the tests work out by hand; changing it changes those
        // expected numbers.
        f->buoyancyStrength = 3;
        b.points.push_back(f);
    }
    return b;
}

// Element 1 of the height query is compared directly with world y, so a body's y minus this value
// is its height over the water at its own x and z.
float surfaceUnder(HeightQueryWorld& sea, const eng::Vec3& p) { return sea.module->UndaliaGetHeightAll(p)[1]; }

// Points driven by hand: their schedules are stopped, gravity is off, and one physics step of
// 0.02 s shows what one update applied as a change of speed.
struct ManualSea {
    HeightQueryWorld sea;
    // Tests on the default tier count depth from a surface at y = 0, so a point at y = -1 is 1
    // deep. Tier 0 is passed where real waves are needed.
    explicit ManualSea(int tier = 5) : sea(tierOptions(tier)) {}
    static SeaOptions tierOptions(int tier) {
        SeaOptions o;
        o.tier = tier;
        return o;
    }
    // Settles the sea with the body held where it was put.
    void start(std::initializer_list<Box*> boxes) {
        eng::PhysicsWorld::of(*sea.engine).setGravity({0, 0, 0});
        sea.frames(1);  // the points schedule themselves before their first frame
        for (Box* b : boxes) {
            // Without drag, the speed gained in a step is just force × step / mass, which the
            // expected values rely on.
            b->body->setDrag(0);
            // From here on a point acts only when a test calls SetUpdate itself; a scheduled call
            // left pending would add a second push to the measurement.
            for (fx_buoyancy* p : b->points) p->cancelCall("SetUpdate");
        }
        // Positions are noted before the sea settles and restored afterwards in the same box
        // order, because the bodies are free to move in the meantime. Rotation and both velocities
        // are cleared too, so each measurement starts upright and at rest.
        std::vector<eng::Vec3> at;
        for (Box* b : boxes) at.push_back(b->object->transform().position());
        sea.settle();
        size_t i = 0;
        for (Box* b : boxes) {
            b->object->transform().setPosition(at[i++]);
            b->object->transform().setRotation(eng::Quat(1, 0, 0, 0));
            b->body->setVelocity({0, 0, 0});
            b->body->setAngularVelocity({0, 0, 0});
        }
    }
    void start(Box& b) { start({&b}); }
    // Risen speed after one update of the given points and one physics step.
    float riseAfter(Box& b, const std::vector<fx_buoyancy*>& points) {
        // The difference is taken around the step, so a speed the body already had does not count
        // as lift. The points update first, and the frame then lasts exactly one fixed step, in
        // which physics turns their forces into speed.
        const float before = b.body->velocity().y;
        for (fx_buoyancy* p : points) p->SetUpdate();
        sea.engine->frame(sea.engine->time().fixedStep());
        return b.body->velocity().y - before;
    }
};

}  // namespace

TEST(BuoyancyTest, StaggersStepByAFiftiethAndRepeatAfterTheModulus) {
    struct Row { int modulus; std::vector<float> staggers; };
    // Each row gives the first three staggers. With modulus 0 the count never wraps, so the 21st
    // is 21 × 0.05 = 1.05; with -1 it starts over every time and stays at 0.05.
    const Row rows[] = {
        {20, {0.05f, 0.10f, 0.15f}},  // 17 more, then the 21st starts over
        {0, {0.05f, 0.10f, 0.15f}},
        {-1, {0.05f, 0.05f, 0.05f}},
    };
    for (const Row& r : rows) {
        HeightQueryWorld sea;
        Box b = floatingBox(sea, {0, 5, 0}, {1, 1, 1}, 10, false);
        sea.frames(1);
        fx_buoyancy& p = *b.points[0];
        // The static counters are set only after the first frame, when the point has already
        // scheduled itself once, so the toggles below count from a known zero.
        fx_buoyancy::staggerModulus = r.modulus;
        fx_buoyancy::staggerOffset = 0;
        for (float want : r.staggers) {
            // Disabling must drop the pending update and enabling must take the next stagger and
            // schedule again; otherwise a point switched off and on would run two schedules or
            // none.
            p.setEnabled(false);
            EXPECT_FALSE(p.isCallPending("SetUpdate"));
            p.setEnabled(true);
            EXPECT_NEAR(p.stagger, want, 1e-6) << "modulus " << r.modulus;
            EXPECT_TRUE(p.isCallPending("SetUpdate"));
        }
        // Three toggles are done, so 4 to 21 makes eighteen more and leaves the point holding its
        // 21st stagger.
        for (int i = 4; i <= 21; ++i) {
            p.setEnabled(false);
            p.setEnabled(true);
        }
        const float twentyFirst = r.modulus == 20 ? 0.05f : r.modulus == 0 ? 1.05f : 0.05f;
        EXPECT_NEAR(p.stagger, twentyFirst, 1e-5) << "modulus " << r.modulus;
    }
    // The modulus is shared by every point in the process, and later tests count on 20 steps.
    fx_buoyancy::staggerModulus = 20;
}

TEST(BuoyancyTest, TheSurfaceBandEndsExactlySurfaceRangeBelowTheSurface) {
    struct Row { float y; bool lifts; };
    // The limit itself does not lift: -0.2 stays dry while -0.21, a centimetre lower, gets the
    // full force for its depth, not just for the part beyond the band.
    for (const Row r : {Row{-0.2f, false}, Row{-0.21f, true}, Row{-1.5f, true}, Row{0.3f, false}}) {
        ManualSea m;
        Box b = floatingBox(m.sea, {0, r.y, 0}, {1, 1, 1}, 10, false);
        m.start(b);
        const float rise = m.riseAfter(b, b.points);
        fx_buoyancy& p = *b.points[0];
        EXPECT_EQ(p.isUnder, r.lifts) << r.y;
        if (r.lifts) {
            // For y = -0.21 this is 0.21 × 10 × 3 × 10 = 63, and over a 0.02 s step on a mass of
            // 10 the body gains 0.126 in speed.
            const float force = 1.0f * -r.y * 10.0f * 3.0f * 10.0f;  // split × depth × 10 × strength × mass
            EXPECT_NEAR(p.forceMod, force, 1e-3) << r.y;
            EXPECT_NEAR(rise, force * m.sea.engine->time().fixedStep() / 10.0f, 1e-3) << r.y;
        } else {
            EXPECT_NEAR(rise, 0.0f, 1e-6) << r.y;
        }
    }
}

TEST(BuoyancyTest, FourPointsOfOneBodyShareItsLift) {
    ManualSea m;
    Box one = floatingBox(m.sea, {0, -0.5f, 0}, {1, 1, 1}, 10, false);
    // The centre stands at 0 so that the corners lie at -0.5, as deep as the single point of the
    // other box. One point then carries 0.5 × 10 × 3 × 10 = 150, and each of the four a quarter of
    // it, 37.5.
    Box four = floatingBox(m.sea, {20, 0, 0}, {1, 1, 1}, 10, true);  // corners at -0.5 too
    m.start({&one, &four});
    m.riseAfter(one, one.points);
    m.riseAfter(four, four.points);
    for (fx_buoyancy* p : four.points) {
        EXPECT_FLOAT_EQ(p->splitFac, 0.25f);
        EXPECT_NEAR(p->forceMod, one.points[0]->forceMod / 4, 1e-4);
    }
}

TEST(BuoyancyTest, NoLiftOverLandOnAKinematicBodyOrWhenRisingFast) {
    {
        ManualSea m;
        Box b = floatingBox(m.sea, {0, -1, 0}, {1, 1, 1}, 10, false);
        m.start(b);
        EXPECT_GT(m.riseAfter(b, b.points), 0.0f);
        // The sea moves away: the ray finds no water (its level reads −2), the point is below that.
        m.sea.water->transform().setPosition({5000, 0, 0});
        b.object->transform().setPosition({0, -3, 0});
        b.body->setVelocity({0, 0, 0});
        // This frame runs without an update, so the speed difference measured next belongs only to
        // the update made after the sea has gone.
        m.sea.engine->frame(m.sea.engine->time().fixedStep());
        EXPECT_EQ(m.riseAfter(b, b.points), 0.0f);
        EXPECT_EQ(b.points[0]->isOver, 0.0f);
        EXPECT_TRUE(b.points[0]->isUnderwater) << "the levels are still worked out";
    }
    struct Row { float speed; bool lifts; };
    // The cut-off is exactly 5 upwards: at 4.9 the point still pushes, at 5.0 it adds nothing,
    // which keeps lift from speeding up a body that already rises fast.
    for (const Row r : {Row{4.9f, true}, Row{5.0f, false}, Row{7.0f, false}}) {
        ManualSea m;
        Box b = floatingBox(m.sea, {0, -2, 0}, {1, 1, 1}, 10, false);
        m.start(b);
        b.body->setVelocity({0, r.speed, 0});
        const float rise = m.riseAfter(b, b.points);
        EXPECT_EQ(rise > 1e-3f, r.lifts) << r.speed;
    }
    ManualSea m;
    Box b = floatingBox(m.sea, {0, -2, 0}, {1, 1, 1}, 10, false);
    m.start(b);
    b.body->setKinematic(true);
    b.points[0]->SetUpdate();
    EXPECT_FALSE(b.points[0]->isUnder) << "no force law for a kinematic body";
}

TEST(BuoyancyTest, TheFlowPushIgnoresOrFollowsTheWaveHeightRatio) {
    struct Row { float factor; float want(float ratio) const {
        // The factor is clamped to 0..1 first. Zero means the wave height is ignored and the push
        // stays whole; otherwise factor and ratio multiply, so at a ratio of 0.4 a factor of 0.5
        // gives 0.2, and a factor of 3 counts as 1 and gives 0.4.
        const float f = std::clamp(factor, 0.0f, 1.0f);
        return f == 0 ? 1.0f : f * std::clamp(ratio, 0.0f, 1.0f); } };
    for (const Row r : {Row{0}, Row{1}, Row{0.5f}, Row{3}}) {
        ManualSea m(0);  // real waves: a ratio between 0 and 1
        Box b = floatingBox(m.sea, {3, -2, 3}, {1, 1, 1}, 10, false);
        m.start(b);
        fx_buoyancy& p = *b.points[0];
        p.inheritForce = true;
        p.forceHeightFactor = r.factor;
        m.riseAfter(b, b.points);
        EXPECT_GT(p.waveHt, 0.0f);
        EXPECT_NEAR(p.waveFac, r.want(p.waveHt), 1e-6) << r.factor;
        // The point writes the clamped factor back to its own field, so the 3 set above reads as 1
        // at most after an update.
        EXPECT_LE(p.forceHeightFactor, 1.0f);
    }
}

TEST(BuoyancyTest, AFarPointKeepsItsLastSurfaceAndStillFloats) {
    ManualSea m;
    Box b = floatingBox(m.sea, {0, -1, 0}, {1, 1, 1}, 10, false);
    m.start(b);
    fx_buoyancy& p = *b.points[0];
    m.riseAfter(b, b.points);
    ASSERT_TRUE(p.performHeight);
    m.sea.water->transform().setPosition({0, 3, 0});  // the sea rises, but the point will not look
    // The box is still near y = -1 and rising slowly, so against the remembered level of 0 it
    // remains deep enough to be lifted. A fresh query would have found the sea at 3 instead.
    m.sea.camera->object().transform().setPosition({0, 30, -160});  // 100 m or more away
    m.sea.engine->frame(m.sea.engine->time().fixedStep());
    const float rise = m.riseAfter(b, b.points);
    EXPECT_FALSE(p.performHeight);
    EXPECT_FLOAT_EQ(p.surfaceLevel, 0.0f) << "the last answer";
    EXPECT_GT(rise, 0.0f) << "forces from it";
}

TEST(BuoyancyTest, ABoxDroppedOnTheSeaSettlesAndBobsAtTheSurface) {
    HeightQueryWorld sea;
    Box b = floatingBox(sea, {2, 3, 2}, {2, 1, 2}, 100);
    sea.frames(60 * 4);  // the drop and its first bounces
    float lo = 1e9f, hi = -1e9f, offset = 0;
    const int samples = 60 * 6;
    for (int i = 0; i < samples; ++i) {
        sea.frames(1);
        const eng::Vec3 at = b.object->transform().position();
        // The mean offset is measured from the moving surface, while lo and hi follow world
        // height: the first shows that the box rides at the surface, the other two that it moves
        // with the waves rather than lying still.
        const float y = at.y - surfaceUnder(sea, at);
        lo = std::min(lo, at.y);
        hi = std::max(hi, at.y);
        offset += y / samples;
    }
    EXPECT_NEAR(offset, 0.0f, 0.5f) << "the box rides at the surface";
    EXPECT_GT(hi - lo, 0.02f) << "and bobs with the waves";
    EXPECT_LT(hi - lo, 3.0f);
    EXPECT_LT(std::fabs(b.body->velocity().y), 3.0f);
}

TEST(BuoyancyTest, ABoxReleasedUnderWaterRisesToTheSurface) {
    HeightQueryWorld sea;
    Box b = floatingBox(sea, {-3, -6, 1}, {2, 1, 2}, 100);
    const float start = b.object->transform().position().y;
    sea.frames(30);
    float closest = -1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        sea.frames(1);
        const eng::Vec3 at = b.object->transform().position();
        // Keeps the highest point reached relative to the water, since the box may be in a trough
        // or dipping again when the last frame is checked.
        closest = std::max(closest, at.y - surfaceUnder(sea, at));
    }
    const eng::Vec3 at = b.object->transform().position();
    EXPECT_GT(at.y, start + 4.0f);
    EXPECT_GT(closest, -0.8f) << "it comes up to the surface";
    EXPECT_LT(at.y, surfaceUnder(sea, at) + 1.0f) << "and does not fly off it";
}

TEST(BuoyancyTest, WithInheritForceTheBoxDriftsAlongTheFlow) {
    float along[2], across[2];
    for (int inherit = 0; inherit < 2; ++inherit) {
        HeightQueryWorld sea;
        Box b = floatingBox(sea, {0, 0, 0}, {2, 1, 2}, 20);
        for (fx_buoyancy* p : b.points) {
            p->inheritForce = inherit == 1;
            p->forceAmount = 10;
        }
        sea.frames(60);
        const eng::Vec3 start = b.object->transform().position();
        sea.frames(60 * 8);
        const eng::Vec3 d = b.object->transform().position() - start;
        const eng::Vec2 flow = sea.module->UndaliaConvertAngleToDegrees(sea.surface->flow_dir_degrees);
        // The flow vector's y stands for world z. The dot product gives the drift along the flow
        // and the cross product the drift to its side: with flow (1, 0), a move of 3 in x and 1 in
        // z gives 3 along and 1 across.
        along[inherit] = d.x * flow.x + d.z * flow.y;
        across[inherit] = std::fabs(d.x * flow.y - d.z * flow.x);
    }
    EXPECT_LT(std::fabs(along[0]), 0.3f) << "still water without it";
    EXPECT_GT(along[1], 1.0f);
    EXPECT_LT(across[1], 0.5f * along[1]);
}

namespace {

// Loads scene text into the sea's scene and wakes what it made; the named roots are returned.
eng::SceneObject* loadInto(HeightQueryWorld& sea, const std::string& text, const char* root) {
    std::string error;
    // A load error is recorded as a test failure and gives null, and a root that is not found also
    // gives null, so callers must check the result before using it.
    if (!eng::SceneLoader::loadText(*sea.engine, sea.engine->activeScene(), text, "floating test", error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    eng::SceneObject* o = sea.engine->find(root);
    if (o) sea.engine->wake(*o);
    return o;
}

}  // namespace

TEST(BuoyancyTest, TheBoatsPointsAndTheFloatingPropRideTheSea) {
    HeightQueryWorld sea;
    // The play scene's boat body, its points included under a holder as the scene does.
    eng::SceneObject* hull = loadInto(sea, R"({"objects": [{"name": "Hull", "position": [0, 1, 0],
        "components": [{"type": "RigidBody", "fields": {"mass": 14, "drag": 0.6, "angularDrag": 0.7, "constraints": 40}},
                       {"type": "BoxCollider", "fields": {"size": [2.4, 1.1, 6.6], "center": [0, 0.05, -0.2]}}],
        "children": [{"name": "BuoyancyPoints", "prefab": "scenes/prefabs/boat_buoyancy.json"}]}]})", "Hull");
    ASSERT_TRUE(hull);
    std::vector<fx_buoyancy*> points;
    hull->getAllInChildren(points);
    ASSERT_EQ(points.size(), 4u);

    // The crate is optional: without its mesh file flotsam stays null and only the boat is
    // checked.
    const bool crateMesh = eng::Files::exists(sea.engine->assets().resolve("meshes/crate.mesh"));
    eng::SceneObject* flotsam = crateMesh ? loadInto(sea, R"({"objects": [{"name": "Flotsam", "position": [8, 0.5, 6],
        "prefab": "scenes/prefabs/floating_prop.json"}]})", "Flotsam") : nullptr;

    sea.frames(60 * 8);
    // The points sit under a holder rather than directly under the hull, so this also shows that
    // the share is counted per body and not per direct parent.
    for (fx_buoyancy* p : points) EXPECT_FLOAT_EQ(p->splitFac, 0.25f) << "the four share the boat";
    const eng::Vec3 boat = hull->transform().position();
    EXPECT_NEAR(boat.y, surfaceUnder(sea, boat), 0.6f) << "the boat floats at the surface";
    if (flotsam) {
        const eng::Vec3 crate = flotsam->findChild("FloatingCrate")->transform().position();
        EXPECT_NEAR(crate.y, surfaceUnder(sea, crate), 0.6f) << "and so does the crate";
    }
}

namespace {

// The shipped floating crate dropped on the play scene's sea, its four points starting from the
// given step of the buoyancy stagger. Returns the largest tilt from upright, in degrees, over the
// whole run and over its last three seconds, when the crate only rocks on the waves.
struct Tilt { float worst = 0, settled = 0; };
// Builds its own engine, so that each run starts from a fresh sea. A failed load returns a zero
// Tilt, which would meet both limits, so the recorded failure is what makes the test fail.
Tilt crateTilt(int phase, float seconds, const eng::Vec3& at, const eng::Vec3& euler) {
    eng::registerRenderTypes();
    eng::registerPhysicsTypes();
    registerWaterTypes();
    eng::EngineConfig cfg;
    cfg.dataFolder = SEA_SOURCE_DIR "/assets";
    cfg.extraDataFolders = {SEA_BINARY_DIR "/assets"};
    eng::Engine e(cfg);
    e.assets().addSearchFolder(SEA_BINARY_DIR "/assets");
    readyForSceneContent(e);
    e.addSystem(eng::RenderSystem::createNull(e, 320, 200));
    eng::installPhysics(e);
    if (!e.loadSceneFileNow("scenes/prefabs/sea.json", "Sea")) { ADD_FAILURE() << "no sea"; return {}; }
    eng::SceneObject* cam = e.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({at.x, 8, at.z - 25});
    cam->transform().setEulerAngles({12, 0, 0});
    cam->add<eng::Camera>()->farClip = 1000;
    // Has to be set before the crate is loaded and woken, because its points take their staggers
    // from this counter as they are enabled.
    fx_buoyancy::staggerOffset = phase;
    const std::string text = R"({"objects": [{"name": "Flotsam", "position": [)" + std::to_string(at.x) + "," +
                             std::to_string(at.y) + "," + std::to_string(at.z) + R"(], "rotation": [)" +
                             std::to_string(euler.x) + "," + std::to_string(euler.y) + "," + std::to_string(euler.z) +
                             R"(], "prefab": "scenes/prefabs/floating_prop.json"}]})";
    std::string error;
    if (!eng::SceneLoader::loadText(e, e.activeScene(), text, "crate test", error)) { ADD_FAILURE() << error; return {}; }
    eng::SceneObject* root = e.find("Flotsam");
    e.wake(*root);
    eng::SceneObject* crate = root->findChild("FloatingCrate");
    Tilt t;
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        e.frame(1.0f / 60.0f);
        // For a unit up vector, y is the cosine of the tilt: 0.966 means about 15 degrees.
        // Rounding can take it just past 1, where acos would return NaN, hence the clamp.
        const float up = std::clamp(crate->transform().up().y, -1.0f, 1.0f);
        const float tilt = std::acos(up) * 57.2957795f;
        t.worst = std::max(t.worst, tilt);
        // At 60 frames a second these are the last 180 frames; a ten second run counts from frame
        // 420.
        if (i >= frames - 3 * 60) t.settled = std::max(t.settled, tilt);
    }
    return t;
}

}  // namespace

TEST(BuoyancyTest, TheShippedCrateStaysUprightWhateverStepOfTheStaggerItStartsOn) {
    // Placed as a level places it, a little off upright (about 10 degrees).
    const eng::Vec3 at{4.442f, 0.35f, 27.905f}, euler{5.024f, 295.28f, 8.96f};
    // Covers each starting step once, since the stagger repeats after the modulus.
    for (int phase = 0; phase < fx_buoyancy::staggerModulus; ++phase) {
        const Tilt t = crateTilt(phase, 10, at, euler);
        EXPECT_LT(t.worst, 20.0f) << "stagger step " << phase << ": it tips";
        EXPECT_LT(t.settled, 10.0f) << "stagger step " << phase << ": it settles upright and rocks on the waves";
    }
    // The last run leaves the shared counter advanced, so it is put back to zero for whatever test
    // comes next.
    fx_buoyancy::staggerOffset = 0;
}

TEST(BuoyancyTest, HugeOrNonFiniteSettingsLeaveTheBodysMotionFinite) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* what;
        float fx_buoyancy::*field;
        float value;
    };
    // Each row changes one field through a member pointer and leaves the others at working values,
    // so a failure names the setting behind it.
    const Row rows[] = {
        {"offset -1e30", &fx_buoyancy::buoyancyOffset, -1e30f},
        {"offset +1e30", &fx_buoyancy::buoyancyOffset, 1e30f},
        {"offset NaN", &fx_buoyancy::buoyancyOffset, nan},
        {"strength 1e30", &fx_buoyancy::buoyancyStrength, 1e30f},
        {"strength inf", &fx_buoyancy::buoyancyStrength, inf},
        {"flow push 1e30", &fx_buoyancy::forceAmount, 1e30f},
        {"surface band -inf", &fx_buoyancy::surfaceRange, -inf},
    };
    for (const Row& r : rows) {
        ManualSea m;
        Box b = floatingBox(m.sea, {0, -0.5f, 0}, {1, 1, 2}, 10, true);
        m.start(b);
        // One corner only, so that the lift also turns the box.
        fx_buoyancy& p = *b.points[0];
        // The flow push takes part only with this on; without it the forceAmount row would test
        // nothing.
        p.inheritForce = true;
        p.*(r.field) = r.value;
        // Several updates in a row let a bad speed or position from one step feed into the next,
        // where it would show.
        for (int i = 0; i < 3; ++i) m.riseAfter(b, {&p});
        const eng::Vec3 v = b.body->velocity(), w = b.body->angularVelocity();
        for (float c : {v.x, v.y, v.z, w.x, w.y, w.z}) EXPECT_TRUE(std::isfinite(c)) << r.what;
        EXPECT_TRUE(std::isfinite(p.forceMod)) << r.what;
    }
}

}  // namespace water::test
