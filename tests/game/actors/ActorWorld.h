#pragma once
// A headless engine for the actors: physics, the UI and its GUI pass, tweens, animations, a null
// renderer and the sandbox ad networks, with frames of exactly one physics step each, an
// 800 × 480 screen, and an empty stand-in for the game-over scene so that a requested end of
// level can be seen taking effect.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/PathMover.h"
#include "engine/anim/WaypointPath.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/TweenSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/Services.h"
#include "engine/services/sandbox/SandboxNetworkB.h"
#include "engine/services/sandbox/SandboxNetworkC.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/state/StaticVariables.h"

namespace game::test {

class ActorWorld : public ::testing::Test {
public:
    static constexpr float kFrame = 0.02f;  // one frame = one physics step

    ActorWorld() {
        eng::EngineConfig cfg;
        cfg.dataFolder = std::string(SEA_SOURCE_DIR) + "/assets";
        cfg.headless = true;
        engine = std::make_unique<eng::Engine>(cfg);
        eng::Engine& e = *engine;
        eng::registerRenderTypes();
        eng::installPhysics(e);
        e.addSystem(eng::RenderSystem::createNull(e));
        ui = &eng::installUi(e);
        eng::TweenSystem::install(e);
        eng::AnimationSystem::install(e);
        eng::Services::install(e);
        registerGameTypes();
        e.time().setFixedStep(kFrame);
        e.input().setScreenSize(800, 480);
        e.addToBuildList({"Actors", "", [](eng::Engine&) {}});
        e.addToBuildList({"GameOver", "", [](eng::Engine&) {}});
        e.loadSceneNow("Actors");
        StaticVariables::reset();
        StaticVariables::LevelCounter = 1;
        setVideos(false, false);
    }

    std::unique_ptr<eng::Engine> engine;
    eng::UiSystem* ui = nullptr;

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
    // Whole frames covering s seconds of play.
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
    bool gameOverShown() const { return engine->activeScene().name() == "GameOver"; }
    int stored(const char* key) const { return engine->prefs().getInt(key); }

    // Whether the two rewarded-video networks have a video ready (starting them first).
    void setVideos(bool networkC, bool networkB) {
        eng::Services* s = eng::Services::of(*engine);
        if (!s->sandboxC()->isInitialized()) s->sandboxC()->initialize("1234", true);
        if (!s->sandboxB()->started()) s->sandboxB()->start("actors", "test");
        for (int i = 0; i < 300 && !(s->sandboxC()->isInitialized() && s->sandboxB()->started()); ++i)
            engine->frame(kFrame);
        s->sandboxC()->setReady("rewardedVideo", networkC);
        s->sandboxB()->setReady(eng::AdKindB::RewardedVideo, "Default", networkB);
    }

    eng::SceneObject* object(const std::string& name, const eng::Vec3& pos = eng::Vec3(0),
                             eng::SceneObject* parent = nullptr) {
        eng::SceneObject* o = engine->createObject(name, parent);
        o->transform().setLocalPosition(pos);
        return o;
    }
    // A box collider; triggers carry the tag of the zone they stand for.
    eng::BoxCollider* box(const std::string& name, const std::string& tag, const eng::Vec3& pos,
                          const eng::Vec3& size, bool trigger, eng::SceneObject* parent = nullptr) {
        eng::SceneObject* o = object(name, pos, parent);
        o->setTag(tag);
        auto* c = o->add<eng::BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return c;
    }
    // A body that only moves when the test moves it.
    eng::RigidBody* floatingBody(eng::SceneObject& o, float mass = 1) {
        auto* rb = o.add<eng::RigidBody>();
        rb->setMass(mass);
        rb->setUseGravity(false);
        rb->setDrag(0);
        rb->setAngularDrag(0);
        return rb;
    }
    // An animation with empty looping clips of these names.
    eng::Animation* clips(eng::SceneObject& o, std::initializer_list<const char*> names) {
        auto* anim = o.add<eng::Animation>();
        for (const char* n : names) {
            auto clip = std::make_shared<eng::AnimationClip>();
            clip->name = n;
            clip->length = 1;
            clip->wrap = eng::AnimWrap::Loop;
            clip->finish();
            anim->clips.push_back(clip);
        }
        return anim;
    }
};

}  // namespace game::test
