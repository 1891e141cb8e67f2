/*
 * Exercises the engine's object tree: searching, parenting, turning, copying, destroying, and
 * finding components by type or name. Each test builds a small tree in an Engine of its own, but
 * the log behind moments() is shared, so a test clears it just before the part it measures. Tests
 * that use Probe call registerProbe first. Destroying only marks its target, which searches then
 * skip; the next engine.frame removes it, so several tests check once before that frame and once
 * after.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Probe.h"

namespace eng::test {
namespace {

TEST(Objects, FindOrderIsDepthFirstAndSkipsInactive) {
    Engine engine;
    SceneObject* a = engine.createObject("A");
    SceneObject* a1 = engine.createObject("X", a);
    a1->setTag("Fish");
    SceneObject* b = engine.createObject("X");
    b->setTag("Fish");
    EXPECT_EQ(engine.find("X"), a1);  // A's child comes before the later root
    EXPECT_EQ(engine.findWithTag("Fish"), a1);
    // a1's own flag is not touched; it drops out of the searches because its parent is inactive.
    // That leaves b as the only "Fish".
    a->setActive(false);
    EXPECT_EQ(engine.find("X"), b);
    EXPECT_EQ(engine.findPath("A/X"), a1);  // paths reach inactive objects
    EXPECT_EQ(engine.findAllWithTag("Fish").size(), 1u);
}

TEST(Objects, ParentingKeepsOrDropsWorldPlacement) {
    Engine engine;
    SceneObject* parent = engine.createObject("P");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    SceneObject* child = engine.createObject("C");
    child->transform().setPosition({10, 0, 4});
    // Keeping the world placement means working out a new local one. The child is 4 along world +z
    // from the parent; the parent's 90° turn makes that its own -x, and its scale of 2 halves it,
    // giving (-2, 0, 0). The world scale stays 1, so the local scale has to become a half.
    child->setParent(parent, true);
    EXPECT_TRUE(glm::length(child->transform().position() - Vec3(10, 0, 4)) < 1e-5f);
    EXPECT_TRUE(glm::length(child->transform().localPosition() - Vec3(-2, 0, 0)) < 1e-5f);
    EXPECT_TRUE(glm::length(child->transform().lossyScale() - Vec3(1)) < 1e-5f);
    SceneObject* other = engine.createObject("O");
    other->transform().setLocalPosition({0, 0, 1});
    other->setParent(parent, false);
    // Local (0, 0, 1) under a parent turned 90° and scaled 2: two units along +x from it.
    EXPECT_TRUE(glm::length(other->transform().position() - Vec3(12, 0, 0)) < 1e-5f);
    // Leaving the parent with the same flag undoes this, and the child is back where it was in the
    // world.
    child->setParent(nullptr, true);
    EXPECT_TRUE(glm::length(child->transform().position() - Vec3(10, 0, 4)) < 1e-5f);
}

TEST(Objects, TransformTurnsAndLooks) {
    Engine engine;
    Transform& t = engine.createObject("T")->transform();
    // Each step starts from the result of the one before. After the turn, forward is +x, so moving
    // 2 along it ends at (2, 0, 0).
    t.rotate(Vec3(0, 1, 0), 90, Space::World);
    EXPECT_TRUE(glm::length(t.forward() - Vec3(1, 0, 0)) < 1e-5f);
    t.translate({0, 0, 2});  // own forward
    EXPECT_TRUE(glm::length(t.position() - Vec3(2, 0, 0)) < 1e-5f);
    // The target is straight along -z from (2, 0, 0), which is a yaw of 180.
    t.lookAt({2, 0, -5});
    EXPECT_TRUE(glm::length(t.forward() - Vec3(0, 0, -1)) < 1e-5f);
    EXPECT_NEAR(t.eulerAngles().y, 180, 1e-3f);
    // A quarter turn about y takes +x to -z, so (2, 0, 0) swings round the origin to (0, 0, -2).
    t.rotateAround({0, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(glm::length(t.position() - Vec3(0, 0, -2)) < 1e-5f);
}

TEST(Objects, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    registerProbe();
    Engine engine;
    SceneObject* outside = engine.createObject("Outside");
    SceneObject* fish = engine.createObject("Fish");
    fish->setTag("Fish");
    SceneObject* hook = engine.createObject("Hook", fish);
    Probe* p = fish->add<Probe>();
    p->counter = 7;
    // This reference points inside the tree to be copied and the one on the hook points out of it,
    // the two cases instantiate has to tell apart.
    p->other = hook;
    Probe* q = hook->add<Probe>();
    q->other = outside;
    // Done before the log is cleared, so that only moments caused by the copy are counted. The
    // copied hook stays inactive and must record nothing.
    hook->setActive(false);
    moments().clear();
    SceneObject* copy = engine.instantiate(*fish, Vec3(5, 0, 0), fromEuler({0, 90, 0}));
    Probe* pc = copy->get<Probe>();
    ASSERT_NE(pc, p);
    EXPECT_EQ(pc->counter, 7);
    EXPECT_EQ(pc->other, copy->child(0));            // inner reference follows the copy
    EXPECT_EQ(copy->child(0)->get<Probe>()->other, outside);  // outer reference stays
    EXPECT_EQ(copy->tag(), "Fish");
    EXPECT_FALSE(copy->child(0)->activeSelf());
    EXPECT_TRUE(glm::length(copy->transform().position() - Vec3(5, 0, 0)) < 1e-5f);
    // Only the active part woke, after placement.
    EXPECT_EQ(moments().lines, (std::vector<std::string>{"create Fish", "enabled Fish"}));
}

TEST(Objects, DestroyIsDeferredAndHidesFromSearch) {
    registerProbe();
    Engine engine;
    SceneObject* a = engine.createObject("A");
    engine.createObject("Child", a)->add<Probe>();
    // Lets the child through its first moments, so that what is logged later comes from the
    // removal alone.
    engine.frame(0.02f);
    a->destroy();
    EXPECT_EQ(engine.find("A"), nullptr);
    EXPECT_EQ(engine.activeScene().roots().size(), 1u);  // still there until the frame ends
    moments().clear();
    engine.frame(0.02f);
    EXPECT_EQ(engine.activeScene().roots().size(), 0u);
    // Only the parent was asked to go, yet the child goes with it, and in its last frame it gets
    // no physics, frame, late or gui moment.
    EXPECT_EQ(moments().lines, (std::vector<std::string>{"disabled Child"}));
}

TEST(Objects, ReferencesReadAsMissingOnceTheirTargetIsGone) {
    registerProbe();
    struct Row {
        const char* how;
        void (*remove)(Engine&, SceneObject& target, Probe& component);
        // Tells the two kinds of row apart: when only the component goes, a reference to its
        // object must stay good.
        bool objectGoes;  // else only the component goes
    };
    const Row rows[] = {
        {"object destroyed", [](Engine& e, SceneObject& t, Probe&) { e.destroy(t); }, true},
        {"parent destroyed", [](Engine& e, SceneObject& t, Probe&) { e.destroy(*t.parent()); }, true},
        {"component destroyed", [](Engine& e, SceneObject&, Probe& p) { e.destroy(p); }, false},
        {"scene unloaded", [](Engine& e, SceneObject&, Probe&) { ASSERT_TRUE(e.loadScene("Other")); }, true},
    };
    for (const Row& r : rows) {
        Engine engine;
        engine.addToBuildList({"Other", "", [](Engine& e) { e.createObject("Elsewhere"); }});
        SceneObject* target = engine.createObject("Target", engine.createObject("Parent"));
        Probe* component = target->add<Probe>();
        // The holder survives the scene change, as an object kept across scenes does.
        SceneObject* keeper = engine.createObject("Keeper");
        engine.keepAcrossScenes(*keeper);
        Probe* holder = keeper->add<Probe>();
        holder->other = target;
        // One reference to the exact class and one to its base are taken from the same pointer,
        // and both must turn null when the component goes, whichever way that happens.
        const Ref<Probe> toComponent = component;
        const Ref<Component> toBase = component;
        engine.frame(0.02f);

        r.remove(engine, *target, *component);
        // All four ways of removal wait for the end of the frame, loading a scene included, so the
        // reference still reads its target here.
        EXPECT_EQ(holder->other, target) << r.how << ": still there until the frame ends";
        engine.frame(0.02f);
        EXPECT_EQ(holder->other == nullptr, r.objectGoes) << r.how;
        // The target went away by itself, so the reference counts as expired and not merely as
        // null.
        EXPECT_EQ(holder->other.expired(), r.objectGoes) << r.how;
        EXPECT_EQ(toComponent, nullptr) << r.how;
        EXPECT_EQ(toBase, nullptr) << r.how;
        // Reads the reference through the registered field instead of the member. A target that is
        // gone must give an empty path there as well.
        const FieldValue read = holder->type()->field("other")->get(*holder);
        EXPECT_EQ(read.ref().path.empty(), r.objectGoes) << r.how << ": what the runner and instantiate read";
    }
}

TEST(Objects, AReferenceSetAgainHoldsWhatItWasLastSetTo) {
    registerProbe();
    Engine engine;
    SceneObject* o = engine.createObject("O");
    Probe* first = o->add<Probe>();
    Ref<Probe> ref = first;
    ref = first;  // the same live target: nothing to take again
    EXPECT_EQ(ref, first);
    // Kept as a number because the component is about to be freed. It only chooses the words of
    // the failure message, so the test holds wherever the second component lands.
    const auto firstAddress = reinterpret_cast<std::uintptr_t>(first);
    engine.destroy(*first);
    engine.frame(0.02f);
    EXPECT_EQ(ref, nullptr);
    // A new component often lands where the old one was freed: set to it, the reference reads it,
    // the address alone never standing for the gone target's lifeline.
    Probe* second = o->add<Probe>();
    ref = second;
    EXPECT_EQ(ref, second) << (reinterpret_cast<std::uintptr_t>(second) == firstAddress ? "at the old address" : "elsewhere");
    ref = nullptr;
    EXPECT_EQ(ref, nullptr);
    // Null set by hand is not expired; that is kept for references whose target has gone.
    EXPECT_FALSE(ref.expired());
}

TEST(Objects, ComponentsByTypeAndRegisteredName) {
    registerProbe();
    Engine engine;
    SceneObject* o = engine.createObject("O");
    Component* c = o->addComponent("Probe");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(o->get<Probe>(), c);
    EXPECT_EQ(o->getComponent("Probe"), c);
    EXPECT_EQ(c->typeName(), "Probe");
    // A name that is not registered gives null, so callers have to check the result.
    EXPECT_EQ(o->addComponent("Nope"), nullptr);
    engine.destroy(*c);
    // No frame has run yet: a component asked to go is skipped by look-ups at once.
    EXPECT_EQ(o->get<Probe>(), nullptr);
}

TEST(Objects, StructureVersionMovesWithEveryChangeOfWhatSitsWhere) {
    registerProbe();
    Engine engine;
    SceneObject* a = engine.createObject("A");
    SceneObject* b = engine.createObject("B");
    engine.frame(0.02f);
    std::uint64_t seen = engine.structureVersion();
    // Compares with the last version seen and then takes the new one, so each call answers only
    // for the change made since the call before.
    auto moved = [&](const char* what) {
        EXPECT_NE(engine.structureVersion(), seen) << what;
        seen = engine.structureVersion();
    };
    // Neither a move, a new name nor a plain frame may touch the version, or whatever relies on it
    // would be redone for nothing.
    a->transform().setPosition({1, 2, 3});
    a->setName("A2");
    engine.frame(0.02f);
    EXPECT_EQ(engine.structureVersion(), seen) << "moving and renaming change nothing";
    Component* probe = a->add<Probe>();
    moved("a component added");
    b->setParent(a);
    moved("a new parent");
    // One removal moves the version twice: when asked for, as look-ups stop finding the component,
    // and again when the frame takes it out.
    engine.destroy(*probe);
    moved("a component asked to go");
    engine.frame(0.02f);
    moved("the component removed");
    b->destroy();
    moved("an object asked to go");
    engine.frame(0.02f);
    moved("the object removed");
    engine.createObject("C");
    moved("an object made");
    engine.keepAcrossScenes(*a);
    moved("an object kept across scenes");
}

// Look-ups by type, where some classes have a kind of their own and some inherit one.
class Hull : public Behaviour {
public:
    ENG_COMPONENT_KIND(Hull);
};
class Raft : public Hull {};  // inherits Hull's kind, has none of its own
class Barge : public Hull {
public:
    ENG_COMPONENT_KIND(Barge);
};
class Buoy : public Behaviour {};  // no kind anywhere above but Behaviour's

TEST(Objects, LookUpsByTypeTellKindsAndTheirDerivedClassesApart) {
    Engine engine;
    SceneObject* o = engine.createObject("O");
    // The order of these three lines matters: get returns the first component added that fits. So
    // Behaviour finds the buoy, and Hull finds the barge before the raft.
    Buoy* buoy = o->add<Buoy>();
    Barge* barge = o->add<Barge>();
    Raft* raft = o->add<Raft>();
    EXPECT_EQ(o->get<Behaviour>(), buoy);
    EXPECT_EQ(o->get<Hull>(), barge);
    // Raft has no kind beyond Hull's, so a look-up going by kind alone would stop at the barge,
    // which was added earlier.
    EXPECT_EQ(o->get<Raft>(), raft) << "a Barge is a Hull but no Raft";
    EXPECT_EQ(o->get<Barge>(), barge);
    EXPECT_EQ(o->get<Buoy>(), buoy);
    EXPECT_EQ(o->getAll<Hull>().size(), 2u);
    EXPECT_TRUE(raft->is<Hull>());
    EXPECT_FALSE(raft->is<Barge>());
    EXPECT_FALSE(buoy->is<Hull>());
    // The cast hides the real class from the compiler, so as<Raft> has to find out at run time
    // that this Hull is no Raft.
    EXPECT_EQ(static_cast<Component*>(barge)->as<Raft>(), nullptr);
    engine.destroy(*barge);
    // With the barge marked, the raft is the next Hull in line, and no frame is needed for that.
    EXPECT_EQ(o->get<Hull>(), raft);
}

}  // namespace
}  // namespace eng::test
