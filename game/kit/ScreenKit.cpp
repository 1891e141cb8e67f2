/*
 * Gives the screens null-tolerant helpers for sounds, panels, buttons, ads and links, keeping no
 * state between calls. A panel opens through scaleIn, which activates it and hands over to scaleTo
 * for the tween; open then reads the result back from the active flag and the scale. Lookups
 * return null or an empty string when a piece is missing, and click and openLink accept such a
 * result, so callers can pass it on without a check.
 */
#include "game/kit/ScreenKit.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/TweenSystem.h"
#include "engine/services/Services.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioScript.h"
#include "game/kit/Toast.h"

namespace game {

AudioScript* ScreenKit::soundPlayer(eng::Engine& engine, std::string_view objectName, std::string_view who) {
    eng::SceneObject* holder = engine.find(objectName);
    AudioScript* sound = holder ? holder->get<AudioScript>() : nullptr;
    if (!sound)
        eng::logWarning(std::string(who) + ": no sound player on an object named \"" + std::string(objectName) +
                        "\"; the screen is silent");
    return sound;
}

void ScreenKit::click(AudioScript* sound) {
    if (sound) sound->playButtonClickSound();
}

void ScreenKit::show(eng::SceneObject* object, bool on) {
    if (object) object->setActive(on);
}

// Reads the object's own flag, so one that is switched on beneath an inactive parent still counts
// as shown.
bool ScreenKit::shown(const eng::SceneObject* object) { return object && object->activeSelf(); }

bool ScreenKit::open(const eng::SceneObject* object) {
    // A dialogue scaled to 0 stays active, so the flag alone does not tell. Only x is tested: 0.5,
    // halfway through a tween, is open, while 0.005 is closed.
    return shown(object) && object->transform().localScale().x > 0.01f;
}

bool ScreenKit::backPressed(eng::Engine& engine) { return engine.input().pressed("escape"); }

void ScreenKit::scaleTo(eng::Engine& engine, eng::SceneObject* object, const eng::Vec3& to, bool unscaledTime) {
    if (!object) return;
    eng::TweenOptions options;
    options.unscaledTime = unscaledTime;
    eng::TweenSystem& tweens = eng::TweenSystem::install(engine);
    // A panel pressed open and shut in quick succession ends where the last press sends it.
    tweens.cancelAll(*object);
    tweens.scaleTo(*object, to, kPanelSeconds, options);
}

void ScreenKit::scaleIn(eng::Engine& engine, eng::SceneObject* object, bool unscaledTime) {
    if (!object) return;
    // Something hidden pops open from nothing; something already up grows from where it is.
    if (!object->activeSelf()) object->transform().setLocalScale({0, 0, 0});
    // Has to follow the test above, which would otherwise find the object active and leave its
    // scale alone.
    object->setActive(true);
    scaleTo(engine, object, {1, 1, 1}, unscaledTime);
}

void ScreenKit::setPressable(eng::SceneObject* object, bool on) {
    if (!object) return;
    if (auto* button = object->get<eng::Selectable>()) button->setInteractable(on);
}

AdManager* ScreenKit::ads(std::string_view who) {
    if (!AdManager::instance) eng::logWarning(std::string(who) + ": no ad manager in this run; the ad is skipped");
    return AdManager::instance;
}

void ScreenKit::openLink(eng::Engine& engine, const std::string& link, std::string_view who) {
    eng::Services* services = eng::Services::of(engine);
    // Checked before the link, so without services even an empty link gets a log line and no
    // toast.
    if (!services) {
        eng::logWarning(std::string(who) + ": no link opener in this run; the link is not opened");
        return;
    }
    if (link.empty()) {
        eng::logWarning(std::string(who) + ": the build sets no link for this button");
        Toast::show(engine, "This page is not available in this build");
        return;
    }
    // The opener refuses anything but web and store links, and says why in the log; the player
    // gets a line on screen.
    if (!services->links().open(link)) Toast::show(engine, "The page could not be opened here");
}

std::string ScreenKit::buildSetting(eng::Engine& engine, std::string_view key) {
    eng::Services* services = eng::Services::of(engine);
    return services ? services->config().get(key) : std::string();
}

int ScreenKit::saturatingAdd(int balance, long long amount) {
    // Widened before adding, so the sum can pass the int range and be clamped: 2147483000 + 1000
    // gives 2147484000, which returns 2147483647.
    long long sum = static_cast<long long>(balance) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace game
