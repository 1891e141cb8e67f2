#pragma once
// What every screen of the game (menus, the play scene's panels, the rig's canvases) does the same
// way: find the scene's sound player by its object's name, show and hide objects, open panels by
// scaling, switch a button's pressability, reach the ad manager and open the build's links. A missing piece is one log line naming the screen, and
// the screen goes on without it.

#include <string>
#include <string_view>

#include "engine/core/Maths.h"

namespace eng {
class Engine;
class SceneObject;
}  // namespace eng

namespace game {

class AdManager;
class AudioScript;

namespace ScreenKit {

// Panels open and close over this many seconds.
inline constexpr float kPanelSeconds = 0.5f;

// The sound player on the object of that name, or null (logged, naming `who`).
AudioScript* soundPlayer(eng::Engine& engine, std::string_view objectName, std::string_view who);
// The click of a sound player that may be missing.
void click(AudioScript* sound);

// Activates or deactivates; null does nothing.
void show(eng::SceneObject* object, bool on);
bool shown(const eng::SceneObject* object);
// A dialogue that opens by scaling is open while it is shown and not scaled down to nothing.
bool open(const eng::SceneObject* object);
// Esc on a desktop, the back key on a phone: went down this frame.
bool backPressed(eng::Engine& engine);
// Scales the object to `to` over half a second. Scaled time holds the tween while the game is
// paused; menus pass unscaled so their dialogues open whatever the last scene left the clock at.
void scaleTo(eng::Engine& engine, eng::SceneObject* object, const eng::Vec3& to, bool unscaledTime);
// Activates the object and scales it to (1, 1, 1); a hidden object starts from scale 0.
void scaleIn(eng::Engine& engine, eng::SceneObject* object, bool unscaledTime);
// The object's button (any selectable) can be pressed or not; an object without one is logged.
void setPressable(eng::SceneObject* object, bool on);

// The run's ad manager, or null (logged, naming `who`).
AdManager* ads(std::string_view who);

// Opens a link of the build in the system browser; an empty or refused link is logged.
void openLink(eng::Engine& engine, const std::string& link, std::string_view who);
// A link setting of the build ("links.storePage"), empty when the build has none.
std::string buildSetting(eng::Engine& engine, std::string_view key);

// A stored count plus an amount, held inside the int range instead of wrapping.
int saturatingAdd(int balance, long long amount);

}  // namespace ScreenKit

}  // namespace game
