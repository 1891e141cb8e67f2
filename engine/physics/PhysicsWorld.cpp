// The physics world over Bullet.
//
// Section index
//   1. Pair filter
//   2. Construction, registration
//   3. Structure: shapes, placement, bodies
//   4. Poses: game code → Bullet before a step, Bullet → transforms after it
//   5. The step
//   6. Contacts: gathering and hand-out
//   7. Ray casts
//   8. The public face

#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/WorldImpl.h"

namespace eng {

using physics::BodyState;
using physics::ColliderState;
using physics::PairEvent;
using physics::PairKey;
using physics::PairRecord;
using physics::Placement;

namespace {

// A solid pair counts as touching below this separation (metres), so that a body resting on
// the ground does not flicker in and out of contact.
constexpr float kSolidTouch = 0.01f;
// A trigger pair counts only while the shapes overlap.
constexpr float kTriggerTouch = 0.0f;
// Rays longer than this are cut short: float precision is gone well before it anyway.
constexpr float kMaxRayLength = 1e6f;

int layerBit(int layer) { return static_cast<int>(1u << (layer & 31)); }

std::string objectName(const Component& c) { return "object '" + c.object().path() + "'"; }

std::string typeLabel(const Component& c) {
    std::string_view n = c.typeName();
    return n.empty() ? std::string("collider") : std::string(n);
}

// The collider's placement relative to the body object: from local values only, so that a
// body moving in the world does not make its children look moved.
void relativePose(const Collider& col, const SceneObject& bodyObject, Vec3& pos, Quat& rot) {
    Mat4 m(1.0f);
    Quat q(1, 0, 0, 0);
    for (const SceneObject* o = &col.object(); o && o != &bodyObject; o = o->parent()) {
        m = o->transform().localMatrix() * m;
        q = o->transform().localRotation() * q;
    }
    const Vec3 bodyScale = bodyObject.transform().lossyScale();
    pos = bodyScale * Vec3(m * Vec4(col.center(), 1.0f));
    rot = glm::normalize(q);
}

}  // namespace

// ---- 1. Pair filter ------------------------------------------------------------------------

namespace physics {

namespace {
struct Side {
    const BodyState* owner = nullptr;
    int layer = 0;
    bool trigger = false;
    bool dynamic = false;
};

Side sideOf(const btBroadphaseProxy* p) {
    const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    Side s;
    if (o->getUserIndex() == kBodyObject) {
        const auto* b = static_cast<const BodyState*>(o->getUserPointer());
        s.owner = b;
        s.layer = b->layer;
        s.dynamic = !b->builtKinematic;
    } else {
        const auto* c = static_cast<const ColliderState*>(o->getUserPointer());
        s.owner = c->owner;
        s.layer = c->layer;
        s.trigger = c->builtTrigger;
        s.dynamic = c->owner && !c->owner->builtKinematic;
    }
    return s;
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Side a = sideOf(p0), b = sideOf(p1);
    // Two static colliders, or two parts of one body, never meet.
    if (a.owner == b.owner) return false;
    if (!(collides_[a.layer] & (1u << b.layer))) return false;
    // Solid contacts need something that responds; triggers only need something that moves.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return true;
}

}  // namespace physics

// ---- 2. Construction, registration -----------------------------------------------------------

PhysicsWorld::Impl::Impl()
    : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    std::fill(std::begin(collides), std::end(collides), 0xFFFFFFFFu);
    filter.setMatrix(collides);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(physics::toBt(gravity));
    // Static objects are kept asleep and their bounds refreshed only when game code moves them.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& c : colliders) {
        if (c->place == Placement::Standalone) world.removeCollisionObject(c->object.get());
        c->collider->state_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->rb.get());
        b->body->state_ = nullptr;
    }
}

ColliderState* PhysicsWorld::Impl::add(Collider& c) {
    auto s = std::make_unique<ColliderState>();
    s->collider = &c;
    s->object_ = &c.object();
    s->isMesh = dynamic_cast<MeshCollider*>(&c) != nullptr;
    s->serial = ++nextSerial;
    if (!engine) engine = &c.engine();
    colliders.push_back(std::move(s));
    structureDirty = true;
    return colliders.back().get();
}

void PhysicsWorld::Impl::remove(Collider& col) {
    ColliderState* c = col.state_;
    if (!c) return;
    unplace(*c);
    // Its trigger pairs end now, while the collider can still be handed to the other side.
    std::vector<PairEvent> exits;
    for (auto it = pendingExits.begin(); it != pendingExits.end();) {
        if (it->a == c || it->b == c) {
            exits.push_back(std::move(*it));
            it = pendingExits.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(active, [&](const PairRecord& rec) {
        if (rec.a != c && rec.b != c) return false;
        if (rec.trigger) exits.push_back(PairEvent{PairEvent::Kind::TriggerExit, rec.a, rec.b, {}, {}});
        return true;
    });
    if (delivering) deliver(exits);
    std::erase_if(colliders, [c](const auto& p) { return p.get() == c; });
    col.state_ = nullptr;
    structureDirty = true;
}

BodyState* PhysicsWorld::Impl::add(RigidBody& b) {
    auto s = std::make_unique<BodyState>();
    s->body = &b;
    s->world = this;
    s->serial = ++nextSerial;
    if (!engine) engine = &b.engine();
    bodies.push_back(std::move(s));
    structureDirty = true;
    return bodies.back().get();
}

void PhysicsWorld::Impl::remove(RigidBody& rb) {
    BodyState* b = rb.state_;
    if (!b) return;
    removeBody(*b);
    // Its colliders become static (or follow another body) at the next structure pass.
    for (auto& c : colliders)
        if (c->owner == b) unplace(*c);
    std::erase_if(bodies, [b](const auto& p) { return p.get() == b; });
    rb.state_ = nullptr;
    structureDirty = true;
}

// ---- 3. Structure: shapes, placement, bodies -------------------------------------------------

void PhysicsWorld::Impl::cook(ColliderState& c, const Vec3& scale, bool hull) {
    Collider& col = *c.collider;
    c.ownedShape.reset();
    c.mesh.reset();
    c.volume = 0;
    c.shapeDirty = false;
    c.builtScale = scale;
    c.builtTrigger = col.isTrigger();
    c.builtHull = hull;

    ShapeDesc d;
    col.describe(d, scale);
    constexpr float kPi = 3.14159265358979f;
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            const Vec3 h = d.halfExtents;
            auto box = std::make_unique<btBoxShape>(physics::toBt(h));
            // Bullet keeps its margin inside the box; a thin box needs a thinner one.
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            c.volume = 8 * h.x * h.y * h.z;
            c.ownedShape = std::move(box);
            break;
        }
        case ShapeDesc::Kind::Sphere:
            c.ownedShape = std::make_unique<btSphereShape>(d.radius);
            c.volume = 4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
            break;
        case ShapeDesc::Kind::Capsule: {
            const float r = d.radius;
            const float cylinder = std::max(0.0f, d.height - 2 * r);
            if (cylinder <= 0)
                c.ownedShape = std::make_unique<btSphereShape>(r);
            else if (d.axis == 0)
                c.ownedShape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (d.axis == 2)
                c.ownedShape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                c.ownedShape = std::make_unique<btCapsuleShape>(r, cylinder);
            c.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            std::string error, warning;
            if (!d.mesh) {
                error = "mesh is missing";
            } else if (hull) {
                c.ownedShape = physics::cookConvexHull(*d.mesh, d.meshScale, error);
            } else {
                c.mesh = physics::cookTriangleMesh(*d.mesh, d.meshScale, error, warning);
            }
            if (!error.empty()) {
                logWarning(objectName(col) + ": " + typeLabel(col) + ": " + error + "; it takes no part in physics");
                return;
            }
            if (!warning.empty()) logWarning(objectName(col) + ": " + typeLabel(col) + ": " + warning);
            btVector3 lo, hi;
            c.shape()->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 size = hi - lo;
            c.volume = size.x() * size.y() * size.z();
            break;
        }
        case ShapeDesc::Kind::None:
            logWarning(objectName(col) + ": " + typeLabel(col) +
                       " has no usable shape (a size or radius that is zero, negative or not a number); it takes no "
                       "part in physics");
            return;
    }
}

void PhysicsWorld::Impl::place(ColliderState& c, Placement where, BodyState* owner) {
    Collider& col = *c.collider;
    c.owner = owner;
    c.layer = col.object().layer();
    if (where == Placement::Child) {
        c.place = Placement::Child;
        owner->rebuild = true;
        relativePose(col, owner->body->object(), c.childPos, c.childRot);
        c.poseVersion = col.transform().version();
        return;
    }
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shape());
    int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setUserIndex(physics::kColliderObject);
    o->setUserPointer(&c);
    o->setActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    Transform& t = col.transform();
    const Vec3 p = t.transformPoint(col.center());
    const Quat r = t.rotation();
    if (physics::finite(p) && physics::finite(r)) {
        o->setWorldTransform(physics::toBt(p, r));
    } else {
        logWarning(objectName(col) + ": placement is not a finite number; the collider waits at the origin");
        c.badPoseVersion = t.version();
    }
    c.poseVersion = t.version();
    world.addCollisionObject(o.get(), layerBit(c.layer), -1);
    ++placements;
    c.object = std::move(o);
    c.place = Placement::Standalone;
}

void PhysicsWorld::Impl::unplace(ColliderState& c) {
    if (c.place == Placement::Standalone) {
        world.removeCollisionObject(c.object.get());
        c.object.reset();
        ++placements;
    } else if (c.place == Placement::Child) {
        // The compound refers to this collider's shape: take the body out before the shape goes.
        removeBody(*c.owner);
        c.owner->rebuild = true;
    }
    c.place = Placement::None;
    c.owner = nullptr;
    c.childIndex = -1;
}

void PhysicsWorld::Impl::removeBody(BodyState& b) {
    if (!b.inWorld) return;
    // Keep the motion so that a body put back (rebuilt, reactivated) carries on. A kinematic
    // body's velocity in Bullet is only the sweep of its last move by game code: what it is to do
    // once it is released is what game code set since, or rest.
    if (!b.builtKinematic) {
        b.body->velocity_ = physics::toEng(b.rb->getLinearVelocity());
        b.body->angularVelocity_ = physics::toEng(b.rb->getAngularVelocity());
    }
    world.removeRigidBody(b.rb.get());
    ++placements;
    b.inWorld = false;
    b.rebuild = true;
}

void PhysicsWorld::Impl::warnBadChildPose(ColliderState& c) {
    // The body moving makes the child look moved every step: one line until it is good again.
    if (!c.badChildPose)
        logWarning(objectName(*c.collider) + ": placement under its rigid body is not a finite number; the collider "
                   "keeps its last one");
    c.badChildPose = true;
}

void PhysicsWorld::Impl::buildBody(BodyState& b) {
    const bool wasDynamic = b.inWorld && !b.builtKinematic;
    removeBody(b);
    RigidBody& body = *b.body;
    const bool kinematic = body.isKinematic();

    b.members.clear();
    for (auto& c : colliders)
        if (c->place == Placement::Child && c->owner == &b) b.members.push_back(c.get());

    // Centre of mass: the volume centre of the solid colliders.
    float volume = 0;
    Vec3 com(0);
    for (ColliderState* c : b.members) {
        Vec3 p;
        Quat r;
        relativePose(*c->collider, body.object(), p, r);
        if (physics::finite(p) && physics::finite(r)) {
            c->childPos = p;
            c->childRot = r;
            c->badChildPose = false;
        } else {
            warnBadChildPose(*c);
        }
        volume += c->volume;
        com += c->childPos * c->volume;
    }
    com = volume > 0 ? com / volume : Vec3(0);
    b.com = com;

    b.compound.reset();
    btCollisionShape* shape = nullptr;
    if (b.members.empty()) {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
        // A body without colliders still turns: give it the inertia of a 1 m ball.
        b.unitInertia = Vec3(0.1f);
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
        glm::mat3 inertia(0.0f);
        for (size_t i = 0; i < b.members.size(); ++i) {
            ColliderState* c = b.members[i];
            c->childIndex = static_cast<int>(i);
            b.compound->addChildShape(physics::toBt(c->childPos - com, c->childRot), c->shape());
            // Each part's own inertia turned into the body's axes, moved to the centre of mass.
            const float share = volume > 0 ? c->volume / volume : 1.0f / static_cast<float>(b.members.size());
            btVector3 local(0, 0, 0);
            c->shape()->calculateLocalInertia(share, local);
            const glm::mat3 rot = glm::mat3_cast(c->childRot);
            const glm::mat3 diag(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0), glm::vec3(0, 0, local.z()));
            const Vec3 d = c->childPos - com;
            const glm::mat3 shift = share * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
            inertia += rot * diag * glm::transpose(rot) + shift;
        }
        // Off-diagonal terms are dropped: the body frame keeps the object's axes.
        b.unitInertia = Vec3(inertia[0][0], inertia[1][1], inertia[2][2]);
        shape = b.compound.get();
        // A single collider lies at the centre of mass by definition; unless it is turned
        // against the body it can be the body's shape itself, which saves Bullet the compound.
        if (b.members.size() == 1 && b.members[0]->childRot == Quat(1, 0, 0, 0)) {
            shape = b.members[0]->shape();
            b.compound.reset();
        }
    }

    const float mass = kinematic ? 0.0f : body.mass();
    const btVector3 inertia = kinematic ? btVector3(0, 0, 0) : physics::toBt(b.unitInertia * mass);
    if (!b.rb) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_friction = 0.6f;
        b.rb = std::make_unique<btRigidBody>(info);
    } else {
        b.rb->setCollisionShape(shape);
        b.rb->setMassProps(mass, inertia);
    }
    btRigidBody& rb = *b.rb;
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setUserIndex(physics::kBodyObject);
    rb.setUserPointer(&b);
    rb.setActivationState(DISABLE_DEACTIVATION);
    b.builtKinematic = kinematic;

    Transform& t = body.transform();
    const Vec3 p = t.position();
    const Quat r = t.rotation();
    if (physics::finite(p) && physics::finite(r)) {
        rb.setCenterOfMassTransform(physics::toBt(p + r * com, r));
    } else if (b.badPoseVersion != t.version()) {
        logWarning(objectName(body) + ": placement is not a finite number; the rigid body keeps its last one");
        b.badPoseVersion = t.version();
    }
    rb.setLinearVelocity(kinematic ? btVector3(0, 0, 0) : physics::toBt(body.velocity_));
    rb.setAngularVelocity(kinematic ? btVector3(0, 0, 0) : physics::toBt(body.angularVelocity_));
    if (kinematic && wasDynamic) {
        // The motion it had as a dynamic body ends here; a later release starts from rest unless
        // game code sets a velocity meanwhile.
        body.velocity_ = Vec3(0);
        body.angularVelocity_ = Vec3(0);
    }
    b.layer = body.object().layer();
    b.poseVersion = t.version();
    world.addRigidBody(&rb, layerBit(b.layer), -1);
    ++placements;
    b.inWorld = true;
    b.rebuild = false;
    applyBodyParams(b);
}

void PhysicsWorld::Impl::applyBodyParams(BodyState& b) {
    if (!b.rb) return;
    btRigidBody& rb = *b.rb;
    const RigidBody& body = *b.body;
    // Bullet's damping keeps pow(1 − d, dt) of the speed per step; this d gives e^(−drag × dt).
    rb.setDamping(1.0f - std::exp(-body.drag()), 1.0f - std::exp(-body.angularDrag()));
    const int f = body.constraints();
    rb.setLinearFactor(btVector3(f & freeze::PositionX ? 0 : 1, f & freeze::PositionY ? 0 : 1, f & freeze::PositionZ ? 0 : 1));
    rb.setAngularFactor(btVector3(f & freeze::RotationX ? 0 : 1, f & freeze::RotationY ? 0 : 1, f & freeze::RotationZ ? 0 : 1));
    if (!b.builtKinematic) {
        rb.setMassProps(body.mass(), physics::toBt(b.unitInertia * body.mass()));
        rb.updateInertiaTensor();
        // Stop what a newly frozen axis was doing.
        rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
        rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    }
    // Bullet stores gravity as a force, so it is set again after any change of mass.
    if (body.useGravity()) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(physics::toBt(gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::syncStructure() {
    ENG_PROFILE_SCOPE("physics structure");
    structureDirty = false;
    for (auto& b : bodies) {
        const bool live = b->body->isLive();
        if (!live) {
            removeBody(*b);
        } else if (!b->inWorld || b->layer != b->body->object().layer()) {
            b->rebuild = true;
        }
    }
    for (auto& cs : colliders) {
        ColliderState& c = *cs;
        Collider& col = *c.collider;
        const bool live = col.isLive();
        c.syncedLive = live;
        c.syncedLayer = col.object().layer();
        if (!live) {
            unplace(c);
            continue;
        }
        BodyState* owner = nullptr;
        if (RigidBody* rb = col.attachedBody(); rb && rb->isLive()) owner = rb->state_;
        Vec3 scale = col.transform().lossyScale();
        // A scale that is not a number keeps the shape it had (the placement says why, once).
        if (!physics::finite(scale)) scale = c.shape() ? c.builtScale : Vec3(1);
        // Mesh triggers and meshes on moving bodies collide as their convex hull.
        const bool hull = c.isMesh &&
                          (col.isTrigger() || (owner && !owner->body->isKinematic()));
        if (c.shapeDirty || scale != c.builtScale || col.isTrigger() != c.builtTrigger || hull != c.builtHull) {
            unplace(c);
            cook(c, scale, hull);
        }
        if (!c.shape()) {
            unplace(c);
            continue;
        }
        const Placement want = owner && !c.builtTrigger ? Placement::Child : Placement::Standalone;
        if (c.place != want || c.owner != owner) unplace(c);
        if (c.place == Placement::None) {
            place(c, want, owner);
        } else if (c.place == Placement::Standalone && c.layer != col.object().layer()) {
            unplace(c);
            place(c, want, owner);
        } else if (c.place == Placement::Child && c.object_ != &owner->body->object() &&
                   col.transform().version() != c.poseVersion) {
            // Moved relative to its body by game code: the compound is laid out again.
            Vec3 p;
            Quat r;
            relativePose(col, owner->body->object(), p, r);
            c.poseVersion = col.transform().version();
            if (!physics::finite(p) || !physics::finite(r))
                warnBadChildPose(c);
            else if (p != c.childPos || r != c.childRot || c.badChildPose)
                owner->rebuild = true;
        }
    }
    for (auto& b : bodies)
        if (b->rebuild && b->body->isLive()) buildBody(*b);
    endUnplacedPairs();
}

// ---- 4. Poses --------------------------------------------------------------------------------

void PhysicsWorld::Impl::syncBodyPose(BodyState& b) {
    Transform& t = b.body->transform();
    const std::uint64_t v = t.version();
    if (v == b.poseVersion) return;
    b.poseVersion = v;
    const Vec3 p = t.position();
    const Quat r = t.rotation();
    if (!physics::finite(p) || !physics::finite(r)) {
        if (b.badPoseVersion != v)
            logWarning(objectName(*b.body) + ": placement is not a finite number; the rigid body keeps its last one");
        b.badPoseVersion = v;
        return;
    }
    const btTransform xf = physics::toBt(p + r * b.com, r);
    if (b.builtKinematic) {
        // Only the target moves: Bullet takes the kinematic body's velocity from the sweep.
        b.rb->setWorldTransform(xf);
    } else {
        b.rb->setCenterOfMassTransform(xf);
    }
    world.updateSingleAabb(b.rb.get());
}

void PhysicsWorld::Impl::syncColliderPose(ColliderState& c) { syncColliderPose(c, c.object_->transform().version()); }

void PhysicsWorld::Impl::syncColliderPose(ColliderState& c, std::uint64_t v) {
    if (v == c.poseVersion) return;
    Transform& t = c.object_->transform();
    c.poseVersion = v;
    const Vec3 p = t.transformPoint(c.collider->center());
    const Quat r = t.rotation();
    if (!physics::finite(p) || !physics::finite(r)) {
        if (c.badPoseVersion != v)
            logWarning(objectName(*c.collider) + ": placement is not a finite number; the collider keeps its last one");
        c.badPoseVersion = v;
        return;
    }
    c.object->setWorldTransform(physics::toBt(p, r));
    world.updateSingleAabb(c.object.get());
}

void PhysicsWorld::Impl::writeBack() {
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.inWorld || b.builtKinematic) continue;
        btRigidBody& rb = *b.rb;
        RigidBody& body = *b.body;
        const btTransform& xf = rb.getCenterOfMassTransform();
        Quat r = physics::toEng(xf.getRotation());
        Vec3 p = physics::toEng(xf.getOrigin()) - r * b.com;
        if (!physics::finite(p) || !physics::finite(r)) {
            logWarning(objectName(body) + ": the simulation produced a placement that is not a finite number; the rigid "
                       "body is put back and stopped");
            rb.setCenterOfMassTransform(physics::toBt(b.prePos + b.preRot * b.com, b.preRot));
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        const int f = body.constraints();
        if (f != freeze::None) {
            // Frozen axes keep the exact values they had, not a value rebuilt through the centre
            // of mass and a quaternion round trip.
            if (f & freeze::PositionX) p.x = b.prePos.x;
            if (f & freeze::PositionY) p.y = b.prePos.y;
            if (f & freeze::PositionZ) p.z = b.prePos.z;
            if ((f & freeze::Rotation) == freeze::Rotation) r = b.preRot;
            rb.setCenterOfMassTransform(physics::toBt(p + r * b.com, r));
            rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
            rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
        }
        Transform& t = body.transform();
        if (p != b.prePos || r != b.preRot) {
            t.setPosition(p);
            t.setRotation(r);
        }
        b.poseVersion = t.version();
    }
}

// ---- 5. The step -------------------------------------------------------------------------------

void PhysicsWorld::Impl::step(float dt) {
    ENG_PROFILE_SCOPE("physics step");
    delivering = true;
    syncStructure();
    for (auto& c : colliders)
        if (c->place == Placement::Standalone) syncColliderPose(*c);
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        RigidBody& body = *b.body;
        if (!b.inWorld) {
            body.pendingForce_ = Vec3(0);
            body.pendingTorque_ = Vec3(0);
            continue;
        }
        syncBodyPose(b);
        btRigidBody& rb = *b.rb;
        const Transform& t = body.transform();
        b.prePos = t.position();
        b.preRot = t.rotation();
        if (!physics::finite(b.prePos) || !physics::finite(b.preRot)) {
            const btTransform& xf = rb.getCenterOfMassTransform();
            b.preRot = physics::toEng(xf.getRotation());
            b.prePos = physics::toEng(xf.getOrigin()) - b.preRot * b.com;
        }
        b.preVelocity = physics::toEng(rb.getLinearVelocity());
        if (!b.builtKinematic) {
            if (body.pendingForce_ != Vec3(0)) rb.applyCentralForce(physics::toBt(body.pendingForce_));
            if (body.pendingTorque_ != Vec3(0)) rb.applyTorque(physics::toBt(body.pendingTorque_));
        }
        body.pendingForce_ = Vec3(0);
        body.pendingTorque_ = Vec3(0);
    }
    // Bullet keeps manifold points from earlier steps and drops them only once they part by a
    // margin; a shape deep inside a trigger keeps stale points long after it has passed through.
    // Trigger pairs push nothing, so their points are thrown away and found afresh every step.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()) m->clearManifold();
    }
    // Exactly one step of the engine's length: no sub-steps, no interpolation.
    world.stepSimulation(dt, 0);
    writeBack();
    deliver(gatherEvents());
}

// ---- 6. Contacts ---------------------------------------------------------------------------

ColliderState* PhysicsWorld::Impl::colliderAt(const btCollisionObject* o, int childIndex) const {
    if (o->getUserIndex() == physics::kColliderObject) return static_cast<ColliderState*>(o->getUserPointer());
    const auto* b = static_cast<const BodyState*>(o->getUserPointer());
    if (b->members.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(b->members.size()))
        return b->members[static_cast<size_t>(childIndex)];
    return b->members.front();
}

void PhysicsWorld::Impl::endUnplacedPairs() {
    std::erase_if(active, [&](const PairRecord& rec) {
        if (rec.a->place != Placement::None && rec.b->place != Placement::None) return false;
        if (rec.trigger) pendingExits.push_back(PairEvent{PairEvent::Kind::TriggerExit, rec.a, rec.b, {}, {}});
        return true;
    });
}

std::vector<PairEvent> PhysicsWorld::Impl::gatherEvents() {
    ENG_PROFILE_SCOPE("physics contacts");
    // Every manifold point of every pair, as a pair of colliders in a fixed order.
    touches.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderState* c0 = colliderAt(m->getBody0(), pt.m_index0);
            ColliderState* c1 = colliderAt(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->builtTrigger || c1->builtTrigger;
            if (pt.getDistance() >= (trigger ? kTriggerTouch : kSolidTouch)) continue;
            const bool flip = c0->serial > c1->serial;
            physics::Touch t;
            t.a = flip ? c1 : c0;
            t.b = flip ? c0 : c1;
            t.key = PairKey{t.a->serial, t.b->serial};
            t.trigger = trigger;
            t.order = static_cast<int>(touches.size());
            if (!trigger) {
                // Bullet's normal points from body 1 towards body 0.
                t.point.normal = physics::toEng(pt.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
                t.point.point = physics::toEng((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                t.point.separation = pt.getDistance();
            }
            touches.push_back(t);
        }
    }
    std::sort(touches.begin(), touches.end(), [](const physics::Touch& x, const physics::Touch& y) {
        return x.key != y.key ? x.key < y.key : x.order < y.order;
    });

    // Walk this step's pairs and the last step's together, both in key order.
    auto velocityOf = [](const ColliderState* c) {
        if (!c->owner || !c->owner->rb) return Vec3(0);
        return c->owner->builtKinematic ? physics::toEng(c->owner->rb->getLinearVelocity()) : c->owner->preVelocity;
    };
    std::vector<PairEvent> events = std::move(pendingExits);
    pendingExits.clear();
    std::vector<PairEvent> begins, stays;
    nextActive.clear();
    size_t i = 0, j = 0;
    while (i < touches.size() || j < active.size()) {
        if (j < active.size() && (i == touches.size() || active[j].key < touches[i].key)) {
            if (active[j].trigger) events.push_back(PairEvent{PairEvent::Kind::TriggerExit, active[j].a, active[j].b, {}, {}});
            ++j;
            continue;
        }
        const physics::Touch& first = touches[i];
        size_t end = i;
        while (end < touches.size() && touches[end].key == first.key) ++end;
        const bool began = !(j < active.size() && active[j].key == first.key);
        if (!began) ++j;
        nextActive.push_back(PairRecord{first.key, first.a, first.b, first.trigger});
        if (first.trigger) {
            if (began) begins.push_back(PairEvent{PairEvent::Kind::TriggerEnter, first.a, first.b, {}, {}});
            stays.push_back(PairEvent{PairEvent::Kind::TriggerStay, first.a, first.b, {}, {}});
        } else if (began) {
            PairEvent e{PairEvent::Kind::Collision, first.a, first.b, {}, velocityOf(first.a) - velocityOf(first.b)};
            for (size_t k = i; k < end; ++k) e.contacts.push_back(touches[k].point);
            begins.push_back(std::move(e));
        }
        i = end;
    }
    std::swap(active, nextActive);
    for (auto& e : begins) events.push_back(std::move(e));
    for (auto& e : stays) events.push_back(std::move(e));
    return events;
}

namespace {

// The objects told about a collider's contacts: its own, and its body's when that is another.
void receiversOf(const Collider& c, SceneObject* out[2]) {
    out[0] = &c.object();
    out[1] = nullptr;
    if (RigidBody* b = c.attachedBody(); b && &b->object() != out[0]) out[1] = &b->object();
}

template <class F>
void tellBehaviours(const Collider& self, F&& call) {
    SceneObject* objects[2];
    receiversOf(self, objects);
    for (SceneObject* o : objects) {
        if (!o) continue;
        // A copy: a handler may add components to this very object.
        std::vector<Behaviour*> list;
        for (const auto& comp : o->components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get())) list.push_back(b);
        for (Behaviour* b : list)
            if (b->runnable()) call(*b);
    }
}

Collision collisionFor(const PairEvent& e, bool forA) {
    Collision c;
    Collider* self = forA ? e.a->collider : e.b->collider;
    Collider* other = forA ? e.b->collider : e.a->collider;
    c.collider = other;
    c.object = &other->object();
    c.body = other->attachedBody();
    c.thisCollider = self;
    c.contacts = e.contacts;
    c.relativeVelocity = forA ? e.relativeVelocity : -e.relativeVelocity;
    if (!forA)
        for (auto& p : c.contacts) p.normal = -p.normal;
    return c;
}

}  // namespace

void PhysicsWorld::Impl::deliver(const std::vector<PairEvent>& events) {
    if (!delivering) return;
    for (const PairEvent& e : events) {
        Collider& a = *e.a->collider;
        Collider& b = *e.b->collider;
        switch (e.kind) {
            case PairEvent::Kind::TriggerEnter:
                tellBehaviours(a, [&](Behaviour& x) { x.onTriggerEnter(b); });
                tellBehaviours(b, [&](Behaviour& x) { x.onTriggerEnter(a); });
                break;
            case PairEvent::Kind::TriggerStay:
                tellBehaviours(a, [&](Behaviour& x) { x.onTriggerStay(b); });
                tellBehaviours(b, [&](Behaviour& x) { x.onTriggerStay(a); });
                break;
            case PairEvent::Kind::TriggerExit:
                tellBehaviours(a, [&](Behaviour& x) { x.onTriggerExit(b); });
                tellBehaviours(b, [&](Behaviour& x) { x.onTriggerExit(a); });
                break;
            case PairEvent::Kind::Collision: {
                const Collision forA = collisionFor(e, true);
                const Collision forB = collisionFor(e, false);
                tellBehaviours(a, [&](Behaviour& x) { x.onCollision(forA); });
                tellBehaviours(b, [&](Behaviour& x) { x.onCollision(forB); });
                break;
            }
        }
    }
}

// ---- 7. Ray casts ----------------------------------------------------------------------------

const std::vector<btCollisionObject*>* PhysicsWorld::Impl::fewObjectsIn(LayerMask mask) {
    // A handful: a direct test of each beats the broadphase walk up to about this many.
    constexpr size_t kFew = 8;
    MaskIndex& m = maskIndex;
    if (m.mask != mask || m.placements != placements) {
        m.mask = mask;
        m.placements = placements;
        m.objects.clear();
        const btCollisionObjectArray& all = world.getCollisionObjectArray();
        for (int i = 0; i < all.size() && m.objects.size() <= kFew; ++i) {
            const btBroadphaseProxy* proxy = all[i]->getBroadphaseHandle();
            if (proxy && (static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask)) m.objects.push_back(all[i]);
        }
        m.few = m.objects.size() <= kFew;
    }
    return m.few ? &m.objects : nullptr;
}

bool PhysicsWorld::Impl::inSync(LayerMask mask) const {
    return !structureDirty && (mask & ~synced.layers) == 0 && synced.transforms == Transform::clock() &&
           synced.states == SceneObject::stateClock() && (!engine || synced.structure == engine->structureVersion());
}

void PhysicsWorld::Impl::noteSynced(LayerMask mask) {
    const Synced now{Transform::clock(), SceneObject::stateClock(), engine ? engine->structureVersion() : 0, 0};
    const bool same = now.transforms == synced.transforms && now.states == synced.states && now.structure == synced.structure;
    synced = now;
    synced.layers = same ? synced.layers | mask : mask;
}

void PhysicsWorld::Impl::syncForQuery(LayerMask mask) {
    // Queries come in runs (every buoyancy point of every floating body, one after another) with
    // nothing moving in between: only the first of a run looks at the colliders.
    if (inSync(mask)) return;
    if (!structureDirty) {
        // Only what the ray can see needs to be current: colliders in the mask.
        for (auto& cs : colliders) {
            ColliderState& c = *cs;
            const int layerNow = c.object_->layer();
            if (layerNow != c.syncedLayer) {
                structureDirty = true;
                break;
            }
            const bool inMask = ((1u << layerNow) | (c.owner ? 1u << c.owner->layer : 0u)) & mask;
            if (!inMask) continue;
            if (c.collider->isLive() != c.syncedLive) {
                structureDirty = true;
                break;
            }
            if (c.place == Placement::Standalone)
                syncColliderPose(c, c.object_->transform().version());
            else if (c.place == Placement::Child && c.owner->inWorld)
                syncBodyPose(*c.owner);
        }
    }
    const bool structurePass = structureDirty;
    if (structureDirty) {
        syncStructure();
        for (auto& c : colliders)
            if (c->place == Placement::Standalone) syncColliderPose(*c);
        for (auto& b : bodies)
            if (b->inWorld) syncBodyPose(*b);
    }
    noteSynced(structurePass ? kAllLayers : mask);
}

namespace {

struct RayCallback : btCollisionWorld::RayResultCallback {
    bool includeTriggers = false;
    btVector3 normal{0, 0, 0};
    int shapePart = -1;
    int triangle = -1;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
        if (includeTriggers) return true;
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        shapePart = r.m_localShapeInfo ? r.m_localShapeInfo->m_shapePart : -1;
        triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return r.m_hitFraction;
    }
};

}  // namespace

bool PhysicsWorld::Impl::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit& hit,
                                 LayerMask mask, TriggerHits triggers) {
    const float len = glm::length(direction);
    if (!physics::finite(origin) || !std::isfinite(len) || !(len > 0) || !(maxDistance > 0)) {
        logWarning("raycast refused: origin, direction or length is not usable (the direction must be non-zero and "
                   "the length above 0)");
        return false;
    }
    if (mask == 0) return false;
    syncForQuery(mask);
    const float dist = std::min(maxDistance, kMaxRayLength);
    const btVector3 from = physics::toBt(origin);
    const btVector3 to = physics::toBt(origin + direction * (dist / len));
    RayCallback cb;
    cb.m_collisionFilterGroup = -1;
    cb.m_collisionFilterMask = static_cast<int>(mask);
    cb.includeTriggers = triggers == TriggerHits::Include;
    if (const std::vector<btCollisionObject*>* few = fewObjectsIn(mask)) {
        // Bullet's ray walks its broadphase tree past every object in the world; when the mask
        // leaves only a handful (the water layer's surfaces), each of them is tried on its own,
        // with the same bounds test, so the ray costs the same in a crowded world as in an empty one.
        const btTransform fromXf(btQuaternion::getIdentity(), from), toXf(btQuaternion::getIdentity(), to);
        for (btCollisionObject* o : *few) {
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            if (!proxy || !cb.needsCollision(proxy)) continue;
            btScalar lambda = cb.m_closestHitFraction;
            btVector3 normal;
            if (!btRayAabb(from, to, proxy->m_aabbMin, proxy->m_aabbMax, lambda, normal)) continue;
            btCollisionWorld::rayTestSingle(fromXf, toXf, o, o->getCollisionShape(), o->getWorldTransform(), cb);
        }
    } else {
        world.rayTest(from, to, cb);
    }
    if (!cb.hasHit()) return false;

    const btCollisionObject* o = cb.m_collisionObject;
    ColliderState* c = nullptr;
    btTransform shapeXf = o->getWorldTransform();
    if (o->getUserIndex() == physics::kColliderObject) {
        c = static_cast<ColliderState*>(o->getUserPointer());
    } else {
        const auto* b = static_cast<const BodyState*>(o->getUserPointer());
        // Inside a compound Bullet reports a convex child by its index as a triangle with no
        // part; a mesh child reports its own triangle, so the mesh is found by elimination.
        if (cb.shapePart < 0) {
            c = colliderAt(o, cb.triangle);
            cb.triangle = -1;
        } else {
            for (ColliderState* m : b->members)
                if (m->mesh && cb.triangle < m->mesh->triangleCount()) { c = m; break; }
        }
        if (c && b->compound && c->childIndex >= 0) shapeXf = shapeXf * b->compound->getChildTransform(c->childIndex);
    }
    if (!c) return false;

    const btVector3 point = from.lerp(to, cb.m_closestHitFraction);
    hit.point = physics::toEng(point);
    hit.distance = cb.m_closestHitFraction * dist;
    Vec3 n = physics::toEng(cb.normal);
    const float nl = glm::length(n);
    hit.normal = nl > 0 ? n / nl : -direction / len;
    hit.collider = c->collider;
    hit.object = &c->collider->object();
    hit.textureCoord = c->mesh && cb.triangle >= 0 ? c->mesh->uvAt(cb.triangle, shapeXf.invXform(point)) : Vec2(0);
    return true;
}

void PhysicsWorld::Impl::setLayersCollide(int a, int b, bool collide) {
    const std::uint32_t before = collides[a];
    if (collide) {
        collides[a] |= 1u << b;
        collides[b] |= 1u << a;
    } else {
        collides[a] &= ~(1u << b);
        collides[b] &= ~(1u << a);
    }
    if (collides[a] == before) return;
    // Pairs already found were filtered with the old matrix: objects on the two layers are put
    // back so the broadphase asks again.
    for (auto& c : colliders)
        if (c->place == Placement::Standalone && (c->layer == a || c->layer == b)) {
            BodyState* owner = c->owner;
            unplace(*c);
            place(*c, Placement::Standalone, owner);
        }
    for (auto& bp : bodies)
        if (bp->inWorld && (bp->layer == a || bp->layer == b)) bp->rebuild = true;
    structureDirty = true;
}

// ---- 8. The public face ----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
    if (auto* w = engine.system<PhysicsWorld>()) return *w;
    return *engine.addSystem(std::make_unique<PhysicsWorld>());
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const Vec3& g) {
    if (!physics::finite(g)) {
        logWarning("physics: gravity that is not a finite number refused");
        return;
    }
    impl_->gravity = g;
    impl_->world.setGravity(physics::toBt(g));
    for (auto& b : impl_->bodies)
        if (b->rb) impl_->applyBodyParams(*b);
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        logWarning("physics: layer pair " + std::to_string(layerA) + ", " + std::to_string(layerB) +
                   " is outside 0..31; the collision matrix is unchanged");
        return;
    }
    impl_->setLayersCollide(layerA, layerB, !ignore);
}

bool PhysicsWorld::layerCollisionIgnored(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !(impl_->collides[layerA] & (1u << layerB));
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RayHit& hit, LayerMask mask,
                           TriggerHits triggers) {
    return impl_->raycast(origin, direction, maxDistance, hit, mask, triggers);
}

void PhysicsWorld::physicsStep(Engine&, float step) {
    if (step > 0) impl_->step(step);
}

void PhysicsWorld::sceneUnloading(Engine&, Scene&) { impl_->delivering = false; }
void PhysicsWorld::sceneLoaded(Engine&, Scene&) { impl_->delivering = true; }

}  // namespace eng
