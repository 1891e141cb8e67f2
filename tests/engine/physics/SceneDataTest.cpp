// Physics components built from scene data through the registry.

#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/SceneLoader.h"

namespace eng::test {
namespace {

// Reads the fields back from the components, then casts rays to show that the values shaped the
// colliders too. No step is run, so the queries alone must pick up the loaded objects.
TEST(SceneData, ComponentsAndFieldsFromASceneFile) {
    PhysicsScene s;
    const char* text = R"({"objects": [
      {"name": "Boat", "position": [0, 2, 0], "components": [
         {"type": "RigidBody", "fields": {"mass": 4, "drag": 0.5, "angularDrag": 2, "useGravity": false,
                                         "isKinematic": false, "constraints": 2}},
         {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 3, "direction": 2, "center": [0, 0, 1]}}]},
      {"name": "Zone", "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 4], "isTrigger": true}}]},
      {"name": "Buoy", "position": [3, 0, 0], "components": [
         {"type": "SphereCollider", "fields": {"radius": 0.5, "enabled": false}}]}
    ]})";
    std::string error;
    ASSERT_TRUE(SceneLoader::loadText(s.engine, s.engine.activeScene(), text, "physics.json", error)) << error;
    SceneObject* boat = s.engine.find("Boat");
    auto* rb = boat->get<RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass(), 4.0f);
    EXPECT_EQ(rb->drag(), 0.5f);
    EXPECT_EQ(rb->angularDrag(), 2.0f);
    EXPECT_FALSE(rb->useGravity());
    EXPECT_EQ(rb->constraints(), freeze::PositionY);
    // Looked up by the base type's name, then cast, so null means no collider or one of another
    // shape.
    auto* cap = dynamic_cast<CapsuleCollider*>(boat->getComponent("Collider"));
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->direction(), 2);
    auto* zone = dynamic_cast<BoxCollider*>(s.engine.find("Zone")->getComponent("Collider"));
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->isTrigger());
    EXPECT_FALSE(s.engine.find("Buoy")->get<Collider>()->enabled());

    // The capsule lies along z, 3 m end to end, centred 1 m ahead of the boat.
    RayHit hit;
    // Coming from z = 10, the ray meets the near end at 0 + 1 + 3 / 2 = 2.5.
    ASSERT_TRUE(s.world().raycast(Vec3(0, 2, 10), Vec3(0, 0, -1), 20, hit));
    EXPECT_EQ(hit.object, boat);
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-3);
    // The collider's offset moves the centre of mass: (0, 2, 0) plus (0, 0, 1).
    EXPECT_TRUE(approxEqual(rb->worldCenterOfMass(), Vec3(0, 2, 1)));
    // At x = 3 the ray clears the zone, which ends at x = 2, so only the buoy could be hit.
    EXPECT_FALSE(s.world().raycast(Vec3(3, 5, 0), Vec3(0, -1, 0), 20, hit));  // the buoy is disabled
}

// The JSON is well formed; the load fails because mass holds text instead of a number.
TEST(SceneData, BadFieldValuesAreRefusedByTheLoader) {
    PhysicsScene s;
    const char* text = R"({"objects": [{"name": "Boat", "components": [
         {"type": "RigidBody", "fields": {"mass": "heavy"}}]}]})";
    std::string error;
    EXPECT_FALSE(SceneLoader::loadText(s.engine, s.engine.activeScene(), text, "bad.json", error));
    // The message must name the field; "bad.json" does not contain the word, so the file name
    // cannot satisfy the search.
    EXPECT_NE(error.find("mass"), std::string::npos) << error;
}

}  // namespace
}  // namespace eng::test
