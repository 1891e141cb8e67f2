// Ray casts: the closest hit with its point, distance, normal and collider; masks, lengths and
// triggers; and the texture coordinate of hits on mesh colliders.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"

namespace eng::test {
namespace {

// Along +z from the origin: a trigger at z 1.5..2.5 (layer 0), a ball of radius 1 centred at z 5
// (layer 3), a wall at z 9.5..10.5 (layer 0).
struct RayScene : PhysicsScene {
    RayScene() {
        box("Zone", Vec3(0, 0, 2), Vec3(1), true);
        SceneObject* ball = object("Ball", Vec3(0, 0, 5));
        ball->add<SphereCollider>()->setRadius(1);
        ball->setLayer(3);
        box("Wall", Vec3(0, 0, 10), Vec3(4, 4, 1));
    }
};

TEST(Raycast, ClosestHitByMaskLengthAndTriggers) {
    struct Row {
        const char* name;
        Vec3 origin, dir;
        float length;
        LayerMask mask;
        TriggerHits triggers;
        const char* hit;  // object name, or null for a miss
        float distance;
        Vec3 normal;
    };
    const Vec3 o(0), fwd(0, 0, 1);
    const Row rows[] = {
        {"nearest solid", o, fwd, 100, kAllLayers, TriggerHits::Ignore, "Ball", 4, {0, 0, -1}},
        {"direction not unit length", o, fwd * 7.0f, 100, kAllLayers, TriggerHits::Ignore, "Ball", 4, {0, 0, -1}},
        {"triggers included", o, fwd, 100, kAllLayers, TriggerHits::Include, "Zone", 1.5f, {0, 0, -1}},
        {"ball's layer masked out", o, fwd, 100, ~LayerMask(1u << 3), TriggerHits::Ignore, "Wall", 9.5f, {0, 0, -1}},
        {"only the ball's layer", Vec3(0, 0, 20), -fwd, 100, 1u << 3, TriggerHits::Include, "Ball", 14, {0, 0, 1}},
        {"too short", o, fwd, 3.9f, kAllLayers, TriggerHits::Ignore, nullptr, 0, {}},
        {"pointing away", o, -fwd, 100, kAllLayers, TriggerHits::Include, nullptr, 0, {}},
        {"beside everything", Vec3(5, 0, 0), fwd, 100, kAllLayers, TriggerHits::Include, nullptr, 0, {}},
        {"empty mask", o, fwd, 100, 0, TriggerHits::Include, nullptr, 0, {}},
    };
    // A mask that leaves a few objects has them tried one by one; one that leaves many goes
    // through Bullet's broadphase. Boxes far to the side, on both layers, make it many.
    for (const int crowd : {0, 20}) {
        RayScene s;
        for (int i = 0; i < crowd; ++i) {
            s.box("Far", Vec3(100.0f + 3.0f * static_cast<float>(i), 0, 0), Vec3(1));
            s.box("Far", Vec3(-100.0f - 3.0f * static_cast<float>(i), 0, 0), Vec3(1))->object().setLayer(3);
        }
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (crowd ? ", in a crowd" : ""));
            RayHit hit;
            const bool got = s.world().raycast(row.origin, row.dir, row.length, hit, row.mask, row.triggers);
            ASSERT_EQ(got, row.hit != nullptr);
            if (!got) continue;
            EXPECT_EQ(hit.object->name(), row.hit);
            EXPECT_EQ(hit.collider, hit.object->get<Collider>());
            EXPECT_NEAR(hit.distance, row.distance, 1e-3);
            EXPECT_TRUE(glm::length(hit.point - (row.origin + glm::normalize(row.dir) * row.distance)) < 1e-3f);
            EXPECT_TRUE(glm::length(hit.normal - row.normal) < 1e-3f);
        }
    }
}

// Queries between steps see what game code did since the last step.
TEST(Raycast, SeesChangesMadeSinceTheLastStep) {
    RayScene s;
    s.steps(1);
    RayHit hit;
    SceneObject* ball = s.engine.find("Ball");
    ball->transform().setPosition(Vec3(0, 0, 7));
    ASSERT_TRUE(s.world().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
    EXPECT_NEAR(hit.distance, 6, 1e-3);
    ball->setActive(false);
    ASSERT_TRUE(s.world().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit));
    EXPECT_EQ(hit.object->name(), "Wall");
    ball->setActive(true);
    ball->setLayer(6);
    EXPECT_FALSE(s.world().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit, 1u << 3));
    ASSERT_TRUE(s.world().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit, 1u << 6));
    EXPECT_EQ(hit.object, ball);
}

// A run of queries with nothing changed in between costs no look at the colliders, so a change
// between two queries of a run must still be seen by the second: each row makes one after a
// first query, then casts along +z.
TEST(Raycast, AQueryAfterAnotherSeesWhatChangedInBetween) {
    struct Row {
        const char* name;
        LayerMask firstMask;
        std::function<void(RayScene&)> change;
        LayerMask mask;  // of the second query
        const char* hit;  // null: a miss
        float distance;
    };
    const Row rows[] = {
        {"nothing", kAllLayers, [](RayScene&) {}, kAllLayers, "Ball", 4},
        {"the ball moved", kAllLayers, [](RayScene& s) { s.engine.find("Ball")->transform().setPosition({0, 0, 7}); },
         kAllLayers, "Ball", 6},
        {"the ball's holder moved",
         kAllLayers,
         [](RayScene& s) { s.engine.find("Holder")->transform().setPosition({0, 0, 3}); }, kAllLayers, "Ball", 7},
        {"the ball deactivated", kAllLayers, [](RayScene& s) { s.engine.find("Ball")->setActive(false); }, kAllLayers, "Wall", 9.5f},
        {"the ball's collider switched off", kAllLayers,
         [](RayScene& s) { s.engine.find("Ball")->get<Collider>()->setEnabled(false); }, kAllLayers, "Wall", 9.5f},
        {"the ball asked to go", kAllLayers, [](RayScene& s) { s.engine.destroy(*s.engine.find("Ball")); }, kAllLayers, "Wall", 9.5f},
        {"the ball moved to another layer", 1u << 3, [](RayScene& s) { s.engine.find("Ball")->setLayer(6); }, 1u << 3,
         nullptr, 0},
        {"the wall moved before a query that skipped its layer", 1u << 3,
         [](RayScene& s) {
             s.engine.find("Wall")->transform().setPosition({0, 0, 3});
             RayHit ignored;
             s.world().raycast(Vec3(0), Vec3(0, 0, 1), 100, ignored, 1u << 3);
         },
         kAllLayers, "Wall", 2.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RayScene s;
        SceneObject* holder = s.object("Holder", Vec3(0));
        s.engine.find("Ball")->setParent(holder, true);
        s.steps(1);
        RayHit hit;
        s.world().raycast(Vec3(0, 0, -1), Vec3(0, 0, 1), 100, hit, row.firstMask);
        row.change(s);
        const bool got = s.world().raycast(Vec3(0), Vec3(0, 0, 1), 100, hit, row.mask);
        ASSERT_EQ(got, row.hit != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.object->name(), row.hit);
        EXPECT_NEAR(hit.distance, row.distance, 1e-3);
    }
}

// A body made of several colliders reports the one the ray met.
TEST(Raycast, HitOnABodyNamesTheChildCollider) {
    PhysicsScene s;
    SceneObject* boat = s.object("Boat", Vec3(0, 0, 5));
    boat->add<RigidBody>()->setUseGravity(false);
    SceneObject* left = s.object("Left", Vec3(-1, 0, 0), boat);
    auto* leftBox = left->add<BoxCollider>();
    SceneObject* right = s.object("Right", Vec3(1, 0, 0), boat);
    auto* rightBall = right->add<SphereCollider>();
    for (auto [x, want] : {std::pair{-1.0f, static_cast<Collider*>(leftBox)}, {1.0f, rightBall}}) {
        RayHit hit;
        ASSERT_TRUE(s.world().raycast(Vec3(x, 0, 0), Vec3(0, 0, 1), 100, hit));
        EXPECT_EQ(hit.collider, want);
        EXPECT_EQ(hit.object, &want->object());
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    }
}

TEST(Raycast, BadInputIsRefusedWithOneLine) {
    RayScene s;
    LogCapture log;
    RayHit hit;
    EXPECT_FALSE(s.world().raycast(Vec3(0), Vec3(0), 100, hit));
    EXPECT_FALSE(s.world().raycast(Vec3(NAN, 0, 0), Vec3(0, 0, 1), 100, hit));
    EXPECT_FALSE(s.world().raycast(Vec3(0), Vec3(0, 0, 1), -1, hit));
    EXPECT_EQ(log.count("raycast refused", true), 3);
}

// ---- Texture coordinates ---------------------------------------------------------------------

// A flat n × n grid over [−1, 1]² in x and z at height 0. With tile set, every quad has its own
// four vertices with texture coordinates 0..1 across it; otherwise the vertices are shared and
// the coordinates run u = (x + 1) / 2 × 3, v = (z + 1) / 2 × 5 + 0.25 over the whole grid.
std::shared_ptr<PhysicsMesh> grid(int n, bool tile) {
    auto m = std::make_shared<PhysicsMesh>();
    auto at = [n](int i) { return -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n); };
    auto uvOf = [](float x, float z) { return Vec2((x + 1) / 2 * 3, (z + 1) / 2 * 5 + 0.25f); };
    if (!tile) {
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                m->positions.push_back({at(i), 0, at(j)});
                m->uvs.push_back(uvOf(at(i), at(j)));
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                std::uint32_t a = std::uint32_t(j * (n + 1) + i), b = a + 1, c = a + std::uint32_t(n) + 1, d = c + 1;
                m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
            }
        return m;
    }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            auto base = static_cast<std::uint32_t>(m->positions.size());
            m->positions.insert(m->positions.end(), {{at(i), 0, at(j)}, {at(i + 1), 0, at(j)}, {at(i), 0, at(j + 1)}, {at(i + 1), 0, at(j + 1)}});
            m->uvs.insert(m->uvs.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
            m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
        }
    return m;
}

// A square pyramid over [−1, 1]² with its apex 1 above the centre: base corners carry (0, 0) to
// (1, 1) and the apex (0.5, 0.5), so seen from above the coordinate is ((x + 1) / 2, (z + 1) / 2).
std::shared_ptr<PhysicsMesh> pyramid() {
    auto m = std::make_shared<PhysicsMesh>();
    m->positions = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1, 0}};
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    m->indices = {0, 4, 1, 1, 4, 2, 2, 4, 3, 3, 4, 0};
    return m;
}

TEST(Raycast, TextureCoordinateOfHitsOnMeshes) {
    struct Row {
        const char* name;
        std::shared_ptr<PhysicsMesh> mesh;
        std::function<Vec2(float x, float z)> uv;  // expected, at a local point
        std::function<float(float x, float z)> height;
    };
    auto frac = [](float v) { return v - std::floor(v); };
    const Row rows[] = {
        {"shared grid", grid(8, false), [](float x, float z) { return Vec2((x + 1) / 2 * 3, (z + 1) / 2 * 5 + 0.25f); },
         [](float, float) { return 0.0f; }},
        {"tiled grid", grid(4, true), [&](float x, float z) { return Vec2(frac((x + 1) * 2), frac((z + 1) * 2)); },
         [](float, float) { return 0.0f; }},
        {"pyramid", pyramid(), [](float x, float z) { return Vec2((x + 1) / 2, (z + 1) / 2); },
         [](float x, float z) { return 1 - std::max(std::fabs(x), std::fabs(z)); }},
    };
    const Vec2 points[] = {{0.1f, 0.2f}, {-0.73f, 0.41f}, {0.62f, -0.88f}, {-0.33f, -0.12f}, {0.9f, 0.05f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Placed, turned a quarter about y and scaled, to check that hits are read in mesh space.
        PhysicsScene s;
        SceneObject* surface = s.object("Surface", Vec3(10, 2, -5));
        surface->transform().setLocalEulerAngles(Vec3(0, 90, 0));
        surface->transform().setLocalScale(Vec3(3, 2, 3));
        surface->setLayer(4);
        surface->add<MeshCollider>()->setMesh(row.mesh);
        for (const Vec2& p : points) {
            const Vec3 world = surface->transform().transformPoint(Vec3(p.x, 0, p.y));
            RayHit hit;
            ASSERT_TRUE(s.world().raycast(world + Vec3(0, 5000, 0), Vec3(0, -1, 0), 10000, hit, 1u << 4));
            EXPECT_NEAR(hit.point.y, 2 + 2 * row.height(p.x, p.y), 2e-3);
            const Vec2 want = row.uv(p.x, p.y);
            EXPECT_NEAR(hit.textureCoord.x, want.x, 2e-4) << p.x << ", " << p.y;
            EXPECT_NEAR(hit.textureCoord.y, want.y, 2e-4) << p.x << ", " << p.y;
        }
        RayHit miss;
        EXPECT_FALSE(s.world().raycast(Vec3(10, 5000, 10), Vec3(0, -1, 0), 10000, miss, 1u << 4));
    }
}

// A flat mesh that does not cover its whole rectangle keeps its triangles: rays through the gap
// miss.
TEST(Raycast, FlatMeshWithAHoleIsNotFilledIn) {
    PhysicsScene s;
    auto mesh = grid(4, false);
    mesh->indices.erase(mesh->indices.begin() + 6 * 5, mesh->indices.begin() + 6 * 6);  // quad (1, 1)
    s.object("Lake")->add<MeshCollider>()->setMesh(mesh);
    RayHit hit;
    // Quad (1, 1) spans x and z in (−0.5, 0).
    EXPECT_FALSE(s.world().raycast(Vec3(-0.25f, 5, -0.25f), Vec3(0, -1, 0), 10, hit));
    ASSERT_TRUE(s.world().raycast(Vec3(0.25f, 5, -0.25f), Vec3(0, -1, 0), 10, hit));
    EXPECT_NEAR(hit.textureCoord.x, 1.25f / 2 * 3, 1e-4);
}

TEST(Raycast, NonMeshHitsHaveNoTextureCoordinate) {
    RayScene s;
    RayHit hit;
    ASSERT_TRUE(s.world().raycast(Vec3(0.1f, 0.2f, 0), Vec3(0, 0, 1), 100, hit));
    EXPECT_EQ(hit.textureCoord, Vec2(0));
}

}  // namespace
}  // namespace eng::test
