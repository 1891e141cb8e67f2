// Passengers: the shared walk (speed, arrival, the flag lowered for all), boarding (the swap of
// the run-time objects, a list too short for it, the craft released) and leaving (the win, the
// destination untagged so that a second arrival changes nothing, a harbour run's stage clear).

#include "HarbourRig.h"
#include "game/actors/Charactermoveend.h"
#include "game/actors/CharactermoveendLeaving.h"
#include "game/play/RuntimeLevls.h"

namespace game::test {
namespace {

struct Passengers : HarbourRig {
    eng::SceneObject* craft = nullptr;
    eng::SceneObject* door = nullptr;

    // A craft frozen at its stop, with its door trigger on the port side.
    void craftAtStop() {
        craft = object("Craft", {0, 0, 0});
        craft->setTag("Player");
        floatingBody(*craft)->setConstraints(eng::freeze::All);
        craft->add<eng::BoxCollider>()->setSize({2, 1, 5});
        door = object("Door", {-1.5f, 0, 0}, craft);
        door->setTag("BusDoor");
        auto* c = door->add<eng::BoxCollider>();
        c->setSize({0.6f, 2, 1});
        c->setTrigger(true);
    }
    template <class T>
    T* passenger(const std::string& name, const eng::Vec3& at, float speed = 2) {
        eng::SceneObject* o = object(name, at);
        o->setActive(false);  // fields in before its first frame
        clips(*o, {"Walk", "Idle"});
        auto* c = o->add<eng::BoxCollider>();
        c->setSize({0.5f, 1.8f, 0.5f});
        c->setTrigger(true);
        T* p = o->add<T>();
        p->speed = speed;
        o->setActive(true);
        return p;
    }
    const char* clipOf(eng::SceneObject& o) {
        const eng::AnimationClip* c = o.get<eng::Animation>()->current();
        return c ? c->name.c_str() : "none";
    }
};

TEST_F(Passengers, WalkAtTheirSpeedAndTheFirstOnTheSpotStopsThemAll) {
    eng::SceneObject* dest = object("Station", {0, 0, 10});
    dest->setTag("Destination");
    dest->transform().setEulerAngles({0, 90, 0});
    auto* near = passenger<CharactermoveendLeaving>("Near", {0, 0, 6});
    auto* far = passenger<CharactermoveendLeaving>("Far", {0, 0, 0});
    frames(2);
    EXPECT_STREQ(clipOf(near->object()), "none");  // idle until the signal
    StaticVariables::isPessengerLeaving = true;
    seconds(1);
    EXPECT_NEAR(far->object().transform().position().z, 2, 0.05f);
    EXPECT_STREQ(clipOf(far->object()), "Walk");
    seconds(1.1f);
    EXPECT_FALSE(StaticVariables::isPessengerLeaving);
    EXPECT_TRUE(eng::approxEqual(near->object().transform().position(), {0, 0, 10}));
    EXPECT_NEAR(near->object().transform().eulerAngles().y, 90, 0.01f);
    EXPECT_STREQ(clipOf(near->object()), "Idle");
    const float stoppedAt = far->object().transform().position().z;
    seconds(1);
    EXPECT_EQ(far->object().transform().position().z, stoppedAt);
}

TEST_F(Passengers, OneAlreadyOnItsSpotLowersTheSignalInTheSameFrame) {
    eng::SceneObject* dest = object("Station", {3, 0, 3});
    dest->setTag("Destination");
    auto* p = passenger<CharactermoveendLeaving>("Waiting", {3, 0, 3});
    frames(1);
    StaticVariables::isPessengerLeaving = true;
    frames(1);
    EXPECT_FALSE(StaticVariables::isPessengerLeaving);
    EXPECT_STREQ(clipOf(p->object()), "Idle");
}

struct SwapCase {
    int listSize;     // -1: no run-time object list at all
    bool swapped;
};

class Boarding : public Passengers, public ::testing::WithParamInterface<SwapCase> {};

TEST_P(Boarding, AtTheDoorTheStopGivesWayTheCraftGoesAndThePassengerIsAboard) {
    LogTap log;
    craftAtStop();
    eng::SceneObject* levelObjects = object("Ferry");
    std::vector<eng::SceneObject*> entries;
    for (int i = 0; i < std::max(0, GetParam().listSize); ++i) entries.push_back(object("Leg" + std::to_string(i), {}, levelObjects));
    if (entries.size() > 1) entries[1]->setActive(false);
    RuntimeLevls* list = nullptr;
    if (GetParam().listSize >= 0) {
        list = object("Levels")->add<RuntimeLevls>();
        list->LevelObject = levelObjects;
    }
    auto* p = passenger<Charactermoveend>("Rider", {-6, 0, 0}, 3);
    p->_runtimechilds = list;
    frames(2);
    StaticVariables::isPessengerEntering = true;
    seconds(2);

    EXPECT_FALSE(p->object().activeSelf());
    EXPECT_EQ(log.count("collided"), 1);
    EXPECT_EQ(craft->get<eng::RigidBody>()->constraints(), eng::freeze::None);
    if (GetParam().swapped) {
        EXPECT_FALSE(entries[0]->activeSelf());
        EXPECT_TRUE(entries[1]->activeSelf());
        EXPECT_EQ(log.containing("needed for the swap"), 0);
    } else {
        for (eng::SceneObject* e : entries) EXPECT_TRUE(e->activeSelf() || e == entries[1]);
        EXPECT_EQ(log.containing("needed for the swap"), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(ListSizes, Boarding,
                         ::testing::Values(SwapCase{3, true}, SwapCase{2, true}, SwapCase{1, false}, SwapCase{0, false},
                                           SwapCase{-1, false}));

// Keeps the last tag its object had in a frame's late moment, after the frame's arrivals.
class TagWatcher : public eng::Behaviour {
public:
    void onLateFrame() override { seen = object().tag(); }
    static inline std::string seen;
};

TEST_F(Passengers, TheDestinationTakesOneArrivalAndTheGameOverScreenFollows) {
    LogTap log;
    eng::SceneObject* dest = &box("Station", "Destination", {0, 0, 5}, {2, 2, 2}, true)->object();
    // Two passengers side by side reach the destination in the same physics step.
    for (float x : {-0.5f, 0.5f}) {
        auto* p = passenger<CharactermoveendLeaving>(x < 0 ? "Left" : "Right", {x, 0, 0}, 2);
        eng::SceneObject& o = p->object();
        floatingBody(o)->setKinematic(true);
    }
    frames(1);
    StaticVariables::isPessengerLeaving = true;
    // The game-over screen is asked for on the frame of the arrival, so the destination goes with
    // its scene at that frame's end: a watcher reads its tag in the frame's late moment.
    TagWatcher::seen.clear();
    dest->add<TagWatcher>();
    seconds(3);
    const std::string tagOnArrival = TagWatcher::seen;
    EXPECT_EQ(tagOnArrival, "Untagged");
    EXPECT_EQ(log.count("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), 1);
    EXPECT_EQ(stored("LevelSuccess"), 1);
    EXPECT_TRUE(gameOverShown());
}

TEST_F(Passengers, InAHarbourRunTheArrivalClearsTheRun) {
    openRun(4);
    engine->prefs().setInt("LevelIndex", 1);
    box("Station", "Destination", {0, 0, 5}, {2, 2, 2}, true);
    auto* p = passenger<CharactermoveendLeaving>("Rider", {0, 0, 0}, 2);
    floatingBody(p->object())->setKinematic(true);
    frames(1);
    StaticVariables::isPessengerLeaving = true;
    seconds(3);
    EXPECT_TRUE(shown("StageClear"));
    EXPECT_EQ(stored("LevelIndex"), 2);
    EXPECT_EQ(timeScale(), 0);
    frames(2);
    EXPECT_FALSE(gameOverShown());
}

}  // namespace
}  // namespace game::test
