#include "game/actors/Player.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/TweenSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/Services.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "game/ads/RewardedVideo.h"
#include "game/audio/AudioScript.h"
#include "game/kit/ScreenKit.h"
#include "game/play/LevelTable.h"
#include "game/play/MainScript.h"
#include "game/state/StaticVariables.h"
#include "game/state/StoredKeys.h"

// Section index
//   1. Per-frame rig steps
//   2. Target zones
//   3. Hazards
//   4. Rod buttons
//   5. Staged routines
//   6. Helpers

namespace game {

namespace {

constexpr std::string_view kBoatTarget = "BoatTarget";
constexpr std::string_view kLeavePessenger = "LeavePessenger";
constexpr std::string_view kLevel4Destination = "Level4Destination";

bool winsAtDestination(int level) {
    const LevelSetup* setup = LevelTable::find(level);
    return setup && setup->winsAtDestination;
}

}  // namespace

// ---- 1. Per-frame rig steps -------------------------------------------------------------------
// The rig's steps are set for a frame of a 60 Hz screen and scaled by the frame's real length, so
// the line runs as fast on a 120 Hz phone as on a 30 Hz one. They follow real time, not game time:
// the buttons keep working while the game is paused, and only the hold timer follows the clock.

void Player::onFrame() {
    rodKeys();
    stepWire();
    stepTurn();
    if (isteimer) time -= engine().time().frameDuration();
}

void Player::rodKeys() {
    if (!FishingRodCanvas || !FishingRodCanvas->activeInHierarchy()) return;
    const eng::Input& in = engine().input();
    struct RodKey {
        const char* arrow;
        const char* letter;
        bool Player::*flag;
    };
    static constexpr RodKey kKeys[] = {{"down", "s", &Player::scalebig},
                                       {"up", "w", &Player::scalesmall},
                                       {"left", "a", &Player::rotateleft},
                                       {"right", "d", &Player::rotateright}};
    // A control follows its keys' edges, so a button pressed on the screen is not let go by a
    // key that was never touched.
    for (int i = 0; i < 4; ++i) {
        const bool held = in.held(kKeys[i].arrow) || in.held(kKeys[i].letter);
        if (held && !rodKeysHeld_[i]) rigPressed(this->*kKeys[i].flag);
        if (!held && rodKeysHeld_[i]) rigReleased(this->*kKeys[i].flag);
        rodKeysHeld_[i] = held;
    }
}

float Player::rigFrames() const {
    // The share of a 60th of a second this frame lasted; a stall counts as a tenth of a second.
    const float dt = engine().time().unscaledFrameDuration();
    return std::clamp(dt, 0.0f, 0.1f) * 60.0f;
}

void Player::stepWire() {
    if (!fishingwire) return;
    const float step = kWireStep * rigFrames();
    eng::Transform& wire = fishingwire->transform();
    const eng::Vec3 own = transform().localScale();
    if (scalebig) {
        wire.setLocalScale({own.x, wire.localScale().y + step, own.z});
        if (wire.localScale().y >= kWireLongest) wire.setLocalScale({kWireThickness, kWireLongest, kWireThickness});
    }
    if (scalesmall) {
        wire.setLocalScale({own.x, wire.localScale().y - step, own.z});
        if (wire.localScale().y < kWireShortest) wire.setLocalScale({kWireThickness, kWireShortest, kWireThickness});
    }
}

void Player::stepTurn() {
    if (!rotateright && !rotateleft) return;
    eng::SceneObject* man = fisherman();
    if (!man) return;
    // The raw quaternion components of the boat, taken as degrees: with the boat level this yaws
    // the fisherman by 1 to 3 degrees a frame, depending on the heading.
    const eng::Quat q = transform().rotation();
    const float f = rigFrames();
    if (rotateright) man->transform().rotate(eng::Vec3(q.x, q.y + kTurnStep, q.z) * f, eng::Space::Self);
    if (rotateleft) man->transform().rotate(eng::Vec3(q.x, q.y - kTurnStep, q.z) * f, eng::Space::Self);
}

// ---- 2. Target zones --------------------------------------------------------------------------

void Player::onTriggerStay(eng::Collider& other) {
    eng::SceneObject& zone = other.object();
    // Several colliders of the boat may touch one zone in the same step; a zone finished by the
    // first of them (and so switched off) must not finish again.
    if (!zone.activeInHierarchy()) return;

    if (zone.hasTag(kBoatTarget)) {
        isteimer = true;
        if (time <= 0) {
            zone.setActive(false);
            screenFade();
            isteimer = false;
            startRoutine(abc(&zone));
            freezeBoat();
            StaticVariables::parkingcounter += 1;
        }
    }
    if (zone.hasTag(kLeavePessenger)) {
        isteimer = true;
        if (time <= 0) {
            screenFade();
            startRoutine(abcLeaving(&zone));
            freezeBoat();
        }
    }
    if (zone.hasTag(kLevel4Destination)) {
        isteimer = true;
        if (winsAtDestination(StaticVariables::LevelCounter) && time <= 0 && !levelEnding_) {
            levelEnding_ = true;
            engine().prefs().setInt(StoredKeys::LevelSuccess, StoredKeys::kLevelWon);
            fadeCover(1, 0.5f, 0);
            engine().loadScene("GameOver");
        }
    }
}

void Player::onTriggerExit(eng::Collider& other) {
    const eng::SceneObject& zone = other.object();
    for (std::string_view tag : {kBoatTarget, kLeavePessenger, kLevel4Destination}) {
        if (zone.hasTag(tag)) {
            isteimer = false;
            time = kLaterHold;
        }
    }
}

// ---- 3. Hazards -------------------------------------------------------------------------------

void Player::onTriggerEnter(eng::Collider& other) {
    if (!other.object().hasTag("Enemy")) return;
    endLevelLost(StaticVariables::kLostDolphin);
}

void Player::onCollision(const eng::Collision& contact) {
    if (!contact.object || !contact.object->hasTag("Rock1")) return;
    if (_MainScript) {
        if (AudioScript* sounds = _MainScript->audioScript()) sounds->playHornClickSound();
    }
    if (_MainScript && _MainScript->levelEnding()) return;  // already lost; the horn is enough
    if (!canPayForRepair()) {
        endLevelLost(StaticVariables::kLostRock);
        return;
    }
    if (!_MainScript) {
        eng::logWarning("Player: no level controller; the store cannot open after a rock strike");
        return;
    }
    engine().time().setTimeScale(0);
    _MainScript->Store();
    // The coin repair is offered only when the coins are there; a video alone opens the store
    // with the video repair.
    if (eng::SceneObject* repair = _MainScript->repairboatbutton) {
        if (auto* button = repair->get<eng::Selectable>())
            button->setInteractable(engine().prefs().getInt(StoredKeys::ToatlEarning) >= kRepairCoins);
    }
}

bool Player::canPayForRepair() {
    // In this order, stopping at the first that holds: video network C, the coins, then network B.
    eng::Services* services = eng::Services::of(engine());
    if (services && services->networkC().isReady(RewardedVideo::kPlacement)) return true;
    if (engine().prefs().getInt(StoredKeys::ToatlEarning) >= kRepairCoins) return true;
    return services && services->networkB().hasRewardedVideo(std::string(eng::AdNetworkB::kDefaultLocation));
}

void Player::endLevelLost(int cause) {
    if (_MainScript && _MainScript->isActiveAndEnabled()) {
        _MainScript->loseLevel(cause);
        return;
    }
    StaticVariables::lossCause = cause;
    engine().prefs().setInt(StoredKeys::TimesUp, StoredKeys::kLevelLost);
    engine().loadScene("GameOver");
}

// ---- 4. Rod buttons ---------------------------------------------------------------------------
// While a button is held the fisherman works the rod ("action6"); on release he goes back to his
// idle ("action2").

void Player::ScaleBigDown() { rigPressed(scalebig); }
void Player::ScaleBigUp() { rigReleased(scalebig); }
void Player::ScaleSamllDown() { rigPressed(scalesmall); }
void Player::ScaleSamllUp() { rigReleased(scalesmall); }
void Player::RotateRightDown() { rigPressed(rotateright); }
void Player::RotateRightUp() { rigReleased(rotateright); }
void Player::RotateLeftDown() { rigPressed(rotateleft); }
void Player::RotateLeftUp() { rigReleased(rotateleft); }

void Player::rigPressed(bool& flag) {
    flag = true;
    if (eng::Animation* anim = fishermanAnimation()) {
        anim->stop("action2");
        anim->play("action6");
    }
}

void Player::rigReleased(bool& flag) {
    flag = false;
    // Landing a fish hides the rod panel, and a button held at that moment lets go by itself:
    // that release must not cut the fisherman's cheer short.
    if (FishingRodCanvas && !FishingRodCanvas->activeInHierarchy()) return;
    if (eng::Animation* anim = fishermanAnimation()) {
        anim->play("action2");
        anim->stop("action6");
    }
}

// ---- 5. Staged routines -----------------------------------------------------------------------
// The panel switch falls inside the black part of the fade started with the routine.

eng::Routine Player::abc(eng::Ref<eng::SceneObject> zone) {
    co_await eng::WaitSeconds{kSwitchDelay};
    if (zone) zone->setTag("Untagged");
    StaticVariables::isPessengerEntering = true;
    time = kFirstHold;
    // The spot's ring and beacon have done their job; they would only stand between the camera
    // and the fisherman now.
    for (std::string_view tag : {"ring", "Beacon"})
        for (eng::SceneObject* marker : engine().findAllWithTag(tag)) marker->setActive(false);
    ScreenKit::show(Fishingrod, true);
    ScreenKit::show(BoatCanvas, false);
    ScreenKit::show(FishingRodCanvas, true);
    ScreenKit::show(fishes, true);
}

eng::Routine Player::abcLeaving(eng::Ref<eng::SceneObject> zone) {
    co_await eng::WaitSeconds{kSwitchDelay};
    if (zone) zone->setTag("Untagged");
    StaticVariables::isPessengerLeaving = true;
}

// ---- 6. Helpers -------------------------------------------------------------------------------

eng::SceneObject* Player::fisherman() const { return object().child(1); }

eng::Animation* Player::fishermanAnimation() const {
    eng::SceneObject* man = fisherman();
    return man ? man->get<eng::Animation>() : nullptr;
}

void Player::screenFade() {
    for (std::uint64_t id : fades_) eng::TweenSystem::install(engine()).cancel(id);
    fades_.clear();
    fadeCover(1, 0.5f, 0);
    fadeCover(0, 2, kSwitchDelay);
}

void Player::fadeCover(float to, float seconds, float delay) {
    if (!BlackBg) return;
    eng::UiImage* cover = BlackBg;
    eng::TweenOptions options;
    options.delay = delay;
    fades_.push_back(eng::TweenSystem::install(engine()).tweenFloat(
        [cover] { return cover->alpha(); }, [cover](float a) { cover->setAlpha(a); }, to, seconds, options,
        &cover->object()));
}

void Player::freezeBoat() {
    if (auto* body = object().get<eng::RigidBody>()) body->setConstraints(eng::freeze::All);
}

void Player::describe(eng::TypeBuilder<Player>& type) {
    type.field("time", &Player::time)
        .field("speed", &Player::speed)
        .field("BlackBg", &Player::BlackBg)
        .field("Fishingrod", &Player::Fishingrod)
        .field("BoatCanvas", &Player::BoatCanvas)
        .field("FishingRodCanvas", &Player::FishingRodCanvas)
        .field("fishingwire", &Player::fishingwire)
        .field("fishes", &Player::fishes)
        .field("health", &Player::health)
        .field("_MainScript", &Player::_MainScript)
        .handler("ScaleBigDown", &Player::ScaleBigDown)
        .handler("ScaleBigUp", &Player::ScaleBigUp)
        .handler("ScaleSamllDown", &Player::ScaleSamllDown)
        .handler("ScaleSamllUp", &Player::ScaleSamllUp)
        .handler("RotateRightDown", &Player::RotateRightDown)
        .handler("RotateRightUp", &Player::RotateRightUp)
        .handler("RotateLeftDown", &Player::RotateLeftDown)
        .handler("RotateLeftUp", &Player::RotateLeftUp);
}

}  // namespace game
