#pragma once
// The fishing rig on the player's boat: target zones that must be held, the switch from driving
// to fishing, the rod buttons, and the hazards.
//
// Zones: the boat must stay inside a "BoatTarget", "LeavePessenger" or "Level4Destination"
// trigger for `time` seconds. A held fishing spot stops the boat and swaps the driving controls
// for the rod controls behind a fade; a held destination wins levels 4, 6, 8 and 10; a held
// leaving spot stops the boat and lets passengers walk off. Leaving any zone resets the hold to
// three seconds.
//
// Rig: four hold buttons lengthen or shorten the wire and turn the fisherman; these steps are a
// fixed amount per frame, so they work even while the game is paused. While the rod panel is up
// the keys work it too: down lets the line out, up reels in, left and right turn (a game
// controller's stick and buttons arrive as those keys).
//
// Hazards: a solid hit on a "Rock1" object sounds the horn and opens the store with the repair
// offered when the player can pay for it (coins or a rewarded video), else ends the level; a
// trigger tagged "Enemy" ends the level at once.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"

namespace eng {
class Animation;
class SceneObject;
class UiImage;
}  // namespace eng

namespace game {

class MainScript;

class Player : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<Player>& type);

    static constexpr float kFirstHold = 4;      // seconds of the first hold of a level (and after fishing starts)
    static constexpr float kLaterHold = 3;      // seconds of every hold after leaving a zone
    static constexpr float kWireStep = 0.01f;   // wire length change per 60th of a second a button is held
    static constexpr float kWireLongest = 0.9f;
    static constexpr float kWireShortest = 0.3f;
    static constexpr float kWireThickness = 0.6f;  // x and z of the wire whenever a clamp acts
    static constexpr float kTurnStep = 2;       // added to the boat rotation's y component per 60th of a second
    static constexpr float kSwitchDelay = 1.5f; // seconds from a held zone to the panel switch
    static constexpr int kRepairCoins = 100;    // balance that pays for a repair after a rock strike

    // ---- Designer fields ------------------------------------------------------------------
    float time = kFirstHold;              // seconds the boat must still stay in the current zone
    float speed = 0;                      // kept for the scene; not used
    eng::Ref<eng::UiImage> BlackBg;      // full-screen black cover faded around the switch and a win
    eng::Ref<eng::SceneObject> Fishingrod;       // the rod, shown when fishing starts
    eng::Ref<eng::SceneObject> BoatCanvas;       // driving controls, hidden when fishing starts
    eng::Ref<eng::SceneObject> FishingRodCanvas; // rod controls, shown when fishing starts
    eng::Ref<eng::SceneObject> fishingwire;      // the wire; its local y scale is its length, 0.3..0.9
    eng::Ref<eng::SceneObject> fishes;           // the catchable fish, shown when fishing starts
    eng::Ref<eng::UiImage> health;       // kept for the scene; not used
    eng::Ref<MainScript> _MainScript;    // the level controller: sounds, the store, the repair button

    // ---- Moments --------------------------------------------------------------------------
    void onFrame() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerStay(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
    void onCollision(const eng::Collision& contact) override;

    // ---- Rod buttons ----------------------------------------------------------------------
    void ScaleBigDown();
    void ScaleBigUp();
    void ScaleSamllDown();
    void ScaleSamllUp();
    void RotateRightDown();
    void RotateRightUp();
    void RotateLeftDown();
    void RotateLeftUp();

    // ---- Staged routines ------------------------------------------------------------------
    // Fishing starts 1.5 s after a held fishing spot: panels swap, the rod and the fish appear.
    eng::Routine abc(eng::Ref<eng::SceneObject> zone);
    // Passengers may leave 1.5 s after a held leaving spot.
    eng::Routine abcLeaving(eng::Ref<eng::SceneObject> zone);

    // Read-outs for the runner and tests.
    bool holdTimerRunning() const { return isteimer; }
    bool lengthening() const { return scalebig; }
    bool shortening() const { return scalesmall; }
    bool turningRight() const { return rotateright; }
    bool turningLeft() const { return rotateleft; }

private:
    // The fisherman is the boat's second child; he carries the rig's animations and turns with it.
    eng::SceneObject* fisherman() const;
    eng::Animation* fishermanAnimation() const;
    void rodKeys();
    void rigPressed(bool& flag);
    void rigReleased(bool& flag);
    float rigFrames() const;
    void stepWire();
    void stepTurn();
    void screenFade();
    void fadeCover(float to, float seconds, float delay);
    void freezeBoat();
    bool canPayForRepair();
    // Through the level controller, which shows the cause before the game-over screen.
    void endLevelLost(int cause);

    bool isteimer = false;
    bool fadeagain = false;      // kept for the scene's sake
    bool decreasehealth = false; // kept for the scene's sake
    bool scalebig = false;
    bool scalesmall = false;
    bool rotateright = false;
    bool rotateleft = false;
    bool rodKeysHeld_[4] = {};  // line out, reel in, turn left, turn right, as the keys last held them
    bool levelEnding_ = false;   // the destination win was requested; the scene is on its way out
    std::vector<std::uint64_t> fades_;  // tweens on the cover started by the last fade
};

}  // namespace game
