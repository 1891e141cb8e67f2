/*
 * Folds the engine's state into one 64-bit hash and counts what went in. digestState passes a
 * single running hash through the active scene, the persistent scene, the registered globals and
 * the stored keys, so the order of these passes is part of the result. Adding, dropping or
 * reordering a hashed value makes new digests incomparable with earlier ones.
 */
#include "app/runner/StateDigest.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace app {

namespace {

class Fnv1a {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            // FNV-1a order: xor first, then multiply; the product wraps modulo 2^64.
            h_ ^= p[i];
            h_ *= 0x100000001b3ull;
        }
    }
    // Length first, so that "ab" + "c" and "a" + "bc" differ.
    void text(std::string_view s) {
        number(static_cast<std::uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    // Hashes the value's bytes as they lie in memory, so the width of T counts and 0.0 differs
    // from -0.0. T must have no padding.
    template <class T>
    void number(T v) {
        bytes(&v, sizeof v);
    }
    void vec(const eng::Vec3& v) {
        number(v.x);
        number(v.y);
        number(v.z);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

void digestScene(const eng::Scene& scene, Fnv1a& h, StateDigest& d) {
    h.text(scene.name());
    // An explicit stack gives a parent-first walk without recursion; pushing in reverse makes the
    // first sibling pop first.
    std::vector<const eng::SceneObject*> stack;
    for (auto it = scene.roots().rbegin(); it != scene.roots().rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        const eng::SceneObject* o = stack.back();
        stack.pop_back();
        ++d.objects;
        h.text(o->name());
        h.number(static_cast<std::uint8_t>(o->activeSelf()));
        // The child count keeps tree shapes apart: A holding B gives counts 1, 0, while A beside B
        // gives 0, 0.
        h.number(static_cast<std::uint32_t>(o->children().size()));
        const eng::Transform& t = o->transform();
        h.vec(t.localPosition());
        const eng::Quat& q = t.localRotation();
        h.number(q.w);
        h.number(q.x);
        h.number(q.y);
        h.number(q.z);
        h.vec(t.localScale());
        for (const auto& c : o->components()) {
            if (const auto* body = dynamic_cast<const eng::RigidBody*>(c.get())) {
                ++d.bodies;
                h.vec(body->velocity());
                h.vec(body->angularVelocity());
            }
        }
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
    }
}

}  // namespace

std::string StateDigest::describe() const {
    // Sixteen hex digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(hex) + " (" + std::to_string(objects) + " objects, " + std::to_string(bodies) + " bodies, " +
           std::to_string(stateFields) + " state fields, " + std::to_string(keys) + " keys)";
}

StateDigest digestState(eng::Engine& engine) {
    StateDigest d;
    Fnv1a h;
    digestScene(engine.activeScene(), h, d);
    digestScene(engine.persistentScene(), h, d);
    for (const eng::GlobalField* g : eng::Registry::get().globals()) {
        ++d.stateFields;
        h.text(g->name);
        const eng::FieldValue v = g->get();
        if (v.isNumber()) h.number(v.number());
        else h.text(v.toString());
    }
    for (const eng::StoredKey& k : engine.prefs().storedKeys()) {
        ++d.keys;
        h.text(k.key);
        // The type flag goes in before the value, so a float and an integer with the same bits
        // still differ.
        h.number(static_cast<std::uint8_t>(k.isFloat));
        if (k.isFloat) h.number(k.f);
        else h.number(k.i);
    }
    d.hash = h.value();
    return d;
}

}  // namespace app
