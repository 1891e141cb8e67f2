#pragma once
// The level controller of the play scene. It sets the scene up for the chosen level (objective,
// start pose, clock, skybox, vehicle variant), runs the level clock and the fuel gauge while the
// driving controls are shown, shows the coin balance, rates the run in one to three stars as it
// goes, and ends a level whose time or fuel ran out when no rewarded video can rescue it. It also
// carries the play screen's buttons, the in-level store's purchases and the pause panel.
//
// The actors decide success and most failures; they reach this controller through a reference
// set in the scene (the fishing rig opens the store on a rock strike).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {
class Material;
class SceneObject;
class Text;
class UiImage;
}  // namespace eng

namespace game {

class AudioScript;

class MainScript : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<MainScript>& type);

    // ---- Level clock, shared with the store ----------------------------------------------
    static inline float targetTime = 0;  // seconds left; set at level set-up, >= 0 after each frame
    static inline float a = 0;           // the level's full time in seconds; star thresholds are fractions of it

    // Prices and effects of the in-level store.
    static constexpr int kMoreTimePrice = 50;
    static constexpr float kMoreTimeSeconds = 30;
    static constexpr int kRepairPrice = 100;
    static constexpr int kRodPrice = 50;
    static constexpr int kFuelPrice = 50;
    static constexpr float kFuelRefill = 0.3f;  // of a full gauge
    static constexpr float kFuelPerStep = 0.0001f;  // of a full gauge per physics step
    // A balance above this makes the more-time and more-fuel coin buttons pressable.
    static constexpr int kCoinButtonThreshold = 50;

    // ---- Designer fields ------------------------------------------------------------------
    std::vector<eng::Ref<eng::SceneObject>> Positions;   // boat start pose per level: entry i for level i+1
    std::vector<eng::Ref<eng::SceneObject>> Objectives;  // objective object per level: entry i for level i+1
    eng::Ref<eng::SceneObject> PauseScreen;    // pause panel
    eng::Ref<eng::SceneObject> Objective;      // objective panel shown at the start of every level
    eng::Ref<eng::SceneObject> store;          // in-level store panel
    eng::Ref<eng::SceneObject> Gameplaybuttons;  // driving controls; clock and fuel run only while shown
    eng::Ref<eng::SceneObject> repairboatbutton;  // store buttons whose pressability is switched
    eng::Ref<eng::SceneObject> morefuelbutton;
    eng::Ref<eng::SceneObject> moretimebutton;
    eng::Ref<eng::Text> TimeText;      // the level clock, mm:ss
    eng::Ref<eng::Text> ObjText;       // objective text of the panel
    eng::Ref<eng::UiImage> BlackBg;    // black overlay faded out at level start
    eng::Ref<eng::Text> TotalEarning;  // the coin balance, "$" and the number
    eng::Ref<eng::SceneObject> star1;  // the three rating stars
    eng::Ref<eng::SceneObject> star2;
    eng::Ref<eng::SceneObject> star3;
    std::vector<std::shared_ptr<eng::Material>> skyboxes;  // four skyboxes by level group
    eng::Colour rod{1, 1, 1, 1};                 // colour a rod purchase gives the rod, 0..1
    std::shared_ptr<eng::Material> FishingRod;   // the rod's material
    eng::Ref<eng::UiImage> FuelFilling;  // fuel gauge: its fill amount 0..1 is the fuel left
    // Seconds the level clock has run in this run, from the scene's value: the rating counts only
    // time on the clock, not the objective panel, the store, ads or a pause.
    float TotalTime = 0;
    eng::Ref<eng::Text> LossBanner;  // the line that says why the level was just lost; hidden until then
    eng::Ref<eng::Text> CatchBanner; // the line that greets a fish landed in the boat; hidden until then
    // The store's coin rod button: pressable only while the balance pays for a rod.
    eng::Ref<eng::SceneObject> fishrodbutton;
    // Declared for the scene's sake; nothing uses them.
    std::vector<eng::Ref<eng::SceneObject>> Vehicles;
    bool collision = false;
    eng::Ref<eng::SceneObject> player;
    int levelcount = 0;
    int levelScore = 0;

    // ---- Moments --------------------------------------------------------------------------
    void onCreate() override;
    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onFrame() override;

    // ---- Level set-up ---------------------------------------------------------------------
    void InitializeLevel();
    void changeSky();

    // ---- Clock texts ----------------------------------------------------------------------
    // "mm:ss" from seconds: 125.7 gives "02:05".
    static std::string ToHourseMinutesSeconds(float seconds);
    // Two digits for 0..9 ("07"); a "0" in front of negatives too ("0-3").
    static std::string ToDualDigit(int value);
    // "02Minutes" on a whole minute, else "02Min, 05Sec".
    static std::string ToMinutesSeconds(float seconds);

    // ---- Buttons of the play screen -------------------------------------------------------
    void OkButton();
    void Restart();
    void HomeButton();
    void nextlevel();
    void CameraChange();
    void ObjectiveSuccessFun() {}
    void Calladd() {}
    void ObjectivefailFun() {}

    // ---- Store and pause ------------------------------------------------------------------
    // Freezes play and shows the store.
    void Store();
    void PauseButton();
    void resume();
    void MoreTime();
    void MoreTimeWatchAdd();
    void RepairBoat();
    void RepairBoatWacthAd();
    void BuyRod();
    void BuyRodWatchAd();
    void BuyFuel();
    void BuyFuelWatchAd();
    // The store's way out: the player takes no rescue and the level is lost for what opened it.
    void DeclineStore();

    // ---- End of a lost level ----------------------------------------------------------------
    // Seconds of real time the loss is shown in the play scene before the game-over screen.
    static constexpr float kLossMoment = 1.5f;
    // Ends the level as lost for cause (a StaticVariables::kLost* value): the result is stored at
    // once, play stops, the cause is shown with the failure sound and a flash, and the game-over
    // screen follows kLossMoment later. Later calls while the level is ending, or once a fish is
    // in the boat, change nothing.
    void loseLevel(int cause);
    bool levelEnding() const { return ending_; }

    // ---- A landed fish ----------------------------------------------------------------------
    // The catch wins the level a few seconds later; until then the play scene marks the moment:
    // the completion sound, a golden flash on the cover and a line with the fish's points. The
    // driving and rod controls go. A second call changes nothing.
    void celebrateCatch(int points);
    static std::string catchLine(int points);
    // The text the play scene and the game-over screen give a cause.
    static std::string_view lossLine(int cause);

    eng::SceneObject* playerObject() const { return Player; }
    AudioScript* audioScript() const { return mAudioScript; }

private:
    void leaveTo(std::string_view scene);  // "" reloads this one
    void click();
    void closeStore();
    void offerWhatCanBePaid();
    void backKey();
    int balance() const;
    void setBalance(int coins);
    float fuel() const;
    void setFuel(float amount);
    void rateRun();
    void showVehicleVariant();
    eng::Routine showLoss();
    eng::Routine flashCover(eng::Colour colour, float alpha);

    eng::Ref<eng::SceneObject> Player;
    eng::Ref<AudioScript> mAudioScript;
    bool caught_ = false;
    bool ending_ = false;  // a loss is being shown; the game-over screen is on its way
};

}  // namespace game
