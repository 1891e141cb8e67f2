#pragma once
// The Bullet side of the physics world: what each collider and rigid body has become in Bullet,
// and the world that steps them. Only the physics library's own .cpp files include this.
//
// Layout in Bullet:
//   - a rigid body is one btRigidBody whose shape is a compound of the solid colliders on its
//     object and below it; the body's frame sits at the centre of mass;
//   - every other collider (static ones, and triggers, which follow their object every step) is
//     a btCollisionObject of its own.
// Contacts are tracked per pair of colliders, keyed by their serial numbers (the order they were
// added), so that hand-out order does not depend on memory addresses.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/MeshCooker.h"

namespace eng {
class Collider;
class Engine;
class RigidBody;
class SceneObject;
}  // namespace eng

namespace eng::physics {

struct BodyState;

enum class Placement { None, Standalone, Child };

// What the user pointer of a Bullet collision object is, told by its user index.
enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

struct ColliderState {
    Collider* collider = nullptr;
    SceneObject* object_ = nullptr;  // the collider's object (a component never changes object)
    bool isMesh = false;
    std::uint64_t serial = 0;

    // ---- Shape (rebuilt when marked dirty or when the scale, trigger flag or body kind changes)
    bool shapeDirty = true;
    std::unique_ptr<btCollisionShape> ownedShape;
    std::unique_ptr<CookedMesh> mesh;  // set when the shape is the mesh's triangles
    Vec3 builtScale{0};
    bool builtTrigger = false;
    bool builtHull = false;
    float volume = 0;  // cubic metres, for its body's centre of mass
    btCollisionShape* shape() const { return mesh ? static_cast<btCollisionShape*>(mesh->shape.get()) : ownedShape.get(); }

    // ---- Placement
    Placement place = Placement::None;
    BodyState* owner = nullptr;  // the body it moves with (a standalone trigger may have one too)
    std::unique_ptr<btCollisionObject> object;  // when standalone
    int childIndex = -1;         // when a child of owner's compound
    Vec3 childPos{0};            // when a child: in the body object's frame, metres
    Quat childRot{1, 0, 0, 0};
    int layer = 0;               // the layer Bullet knows it by
    std::uint64_t poseVersion = 0;
    std::uint64_t badPoseVersion = 0;
    bool badChildPose = false;
    // What the last structure pass saw, so that queries notice changes made since.
    bool syncedLive = false;
    int syncedLayer = -1;
};

struct BodyState {
    RigidBody* body = nullptr;
    PhysicsWorld::Impl* world = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;  // shape of a body without solid colliders
    std::vector<ColliderState*> members;  // compound child order
    bool rebuild = true;
    bool inWorld = false;
    bool builtKinematic = false;
    Vec3 com{0};          // centre of mass in the object's frame, metres (scale applied)
    Vec3 unitInertia{1};  // principal inertia per kilogram
    int layer = 0;
    std::uint64_t poseVersion = 0;
    std::uint64_t badPoseVersion = 0;
    // Before the step: object placement and velocity.
    Vec3 prePos{0};
    Quat preRot{1, 0, 0, 0};
    Vec3 preVelocity{0};
};

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct PairRecord {
    PairKey key;
    ColliderState* a = nullptr;  // the lower serial
    ColliderState* b = nullptr;
    bool trigger = false;
};

// One manifold point, turned into a pair of colliders.
struct Touch {
    PairKey key;
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    bool trigger = false;
    int order = 0;       // position in Bullet's manifold list, to break ties
    ContactPoint point;  // as a sees it (solid pairs)
};

struct PairEvent {
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, Collision };
    Kind kind = Kind::TriggerStay;
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    std::vector<ContactPoint> contacts;  // as a sees them
    Vec3 relativeVelocity{0};            // a's minus b's
};

// Broadphase filter: the layer matrix, and which kinds of objects may meet at all.
class PairFilter : public btOverlapFilterCallback {
public:
    // The layer matrix: bit b of collides[a] set when layers a and b meet.
    void setMatrix(const std::uint32_t* collides) { collides_ = collides; }
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;

private:
    const std::uint32_t* collides_ = nullptr;
};

}  // namespace eng::physics

namespace eng {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // ---- Registration (components call these from onAttached / onDetached)
    physics::ColliderState* add(Collider& c);
    void remove(Collider& c);
    physics::BodyState* add(RigidBody& b);
    void remove(RigidBody& b);

    // ---- Step and queries
    void step(float dt);
    void syncForQuery(LayerMask mask);
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit& hit, LayerMask mask,
                 TriggerHits triggers);
    void applyBodyParams(physics::BodyState& b);
    void setLayersCollide(int a, int b, bool collide);

    // ---- Internals
    void syncStructure();
    void syncBodyPose(physics::BodyState& b);
    void syncColliderPose(physics::ColliderState& c);
    void syncColliderPose(physics::ColliderState& c, std::uint64_t version);
    void cook(physics::ColliderState& c, const Vec3& scale, bool hull);
    void place(physics::ColliderState& c, physics::Placement where, physics::BodyState* owner);
    void unplace(physics::ColliderState& c);
    void buildBody(physics::BodyState& b);
    void warnBadChildPose(physics::ColliderState& c);
    void removeBody(physics::BodyState& b);
    void endUnplacedPairs();
    void writeBack();
    std::vector<physics::PairEvent> gatherEvents();
    void deliver(const std::vector<physics::PairEvent>& events);
    physics::ColliderState* colliderAt(const btCollisionObject* o, int childIndex) const;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::uint32_t collides[32];  // bit b of collides[a]: layers a and b meet
    physics::PairFilter filter;
    Vec3 gravity{0, -9.81f, 0};

    // Whether a query may skip looking at the colliders: while no transform moved, no object
    // changed its activity or layer, nothing came or went and no collider or body was changed,
    // Bullet is as current as the last sync left it for the layers that sync looked at.
    struct Synced {
        std::uint64_t transforms = 0;  // Transform::clock()
        std::uint64_t states = 0;  // SceneObject::stateClock()
        std::uint64_t structure = 0;  // the engine's structure version
        LayerMask layers = 0;  // the layers that were brought up to date
    };
    bool inSync(LayerMask mask) const;
    void noteSynced(LayerMask mask);
    // The objects on the mask's layers when there are only a few of them (else null).
    const std::vector<btCollisionObject*>* fewObjectsIn(LayerMask mask);
    struct MaskIndex {
        LayerMask mask = 0;
        std::uint64_t placements = ~std::uint64_t{0};  // what `placements` was when it was made
        std::vector<btCollisionObject*> objects;
        bool few = false;
    };
    std::uint64_t placements = 0;  // goes up whenever an object enters or leaves the Bullet world
    MaskIndex maskIndex;
    Synced synced;
    Engine* engine = nullptr;  // whose objects these are: known from the first collider or body

    std::vector<std::unique_ptr<physics::ColliderState>> colliders;  // in the order they came
    std::vector<std::unique_ptr<physics::BodyState>> bodies;
    std::uint64_t nextSerial = 0;
    bool structureDirty = true;
    bool delivering = true;  // false while a scene unloads: nothing is told then

    std::vector<physics::PairRecord> active;  // in touch after the last step, sorted by key
    std::vector<physics::PairEvent> pendingExits;
    std::vector<physics::Touch> touches;       // scratch of the contact pass, kept for its memory
    std::vector<physics::PairRecord> nextActive;
};

}  // namespace eng
