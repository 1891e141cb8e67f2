#pragma once
// The vehicle-choice screen. It sits on the camera, which glides to the vehicle being looked at;
// the player pages through the vehicles, buys locked ones with coins and picks one before level
// selection. The chosen index goes to the game state for the play scene.
//
// Vehicles 1 and 2 open by purchase ("Player1", "Player2") and are held shut by progress until 3
// and 6 levels are unlocked. A purchase costs the price the screen shows and never takes the
// balance below zero.

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Maths.h"

namespace eng {
class AudioClip;
class SceneObject;
class Text;
class UiImage;
}  // namespace eng

namespace game {

class AudioScript;

class VehicleSelection : public eng::Behaviour {
public:
    // Registers the designer fields and handlers under the type's scene name.
    static void describe(eng::TypeBuilder<VehicleSelection>& type);

    // Coins a vehicle costs by index; 0 for one that is not for sale.
    static int priceOf(int vehicle);
    // Unlocked levels that open vehicles 1 and 2 to selection.
    static constexpr int kLevelsForVehicle1 = 3;
    static constexpr int kLevelsForVehicle2 = 6;
    // The unlocked-levels count that opens a vehicle (0 for one that is always open).
    static int opensAtLevel(int vehicle);
    // Coins the watch-a-video button gives.
    static constexpr int kVideoCoins = 50;

    struct Pose {
        eng::Vec3 position;  // metres
        eng::Vec3 euler;     // degrees
    };
    // Where the camera looks at each vehicle; an index beyond the table keeps the camera still.
    static const std::vector<Pose>& cameraPoses();

    // ---- Designer fields ------------------------------------------------------------------
    std::vector<eng::Ref<eng::SceneObject>> List;          // the vehicles, in index order
    eng::Ref<eng::SceneObject> leftButton;       // paging buttons
    eng::Ref<eng::SceneObject> rightButton;
    eng::Ref<eng::SceneObject> selectButton;
    eng::Ref<eng::SceneObject> buybutton;
    eng::Ref<eng::SceneObject> Lockimage;        // lock over a vehicle that cannot be chosen
    eng::Ref<eng::Text> LockReason;              // what opens a vehicle progress has not opened yet
    eng::Ref<eng::SceneObject> buyingdialogue;   // purchase confirmation
    eng::Ref<eng::SceneObject> insufficientcash;  // not-enough-coins dialogue
    eng::Ref<eng::SceneObject> WatchAd;          // watch-a-video button
    eng::Ref<eng::SceneObject> loading;          // loading overlay
    eng::Ref<eng::Text> price;                   // price of the vehicle looked at
    eng::Ref<eng::Text> TotalEarning;            // the coin balance
    float speed = 2;                              // glide rate of the camera, per second, >= 0
    // Declared for the scene's sake; nothing uses them.
    eng::Ref<eng::SceneObject> backButton;
    eng::Ref<eng::UiImage> BlackBg;
    int Price = 0;
    int selectedBus = 0;
    std::shared_ptr<eng::AudioClip> selectSound;
    std::shared_ptr<eng::AudioClip> clickSound;

    void onFirstFrame() override;
    void onFrame() override;

    // ---- Buttons ----------------------------------------------------------------------------
    void Left();
    void Right();
    void Select();
    void Back();
    void BuyButton();
    void BuyYesButton();
    void BuyNoButton();
    void InsufficientOkButton();
    void Watchad();

    AudioScript* audioScript() const { return _mAudioScript; }

private:
    bool openedByProgress(int vehicle) const;
    void page(int step);
    void showPaging(int index);
    void showPurchaseLocks(int index);
    void glide(int index);
    void showProgressLocks(int index);
    bool bought(int vehicle) const;

    eng::Ref<AudioScript> _mAudioScript;
};

}  // namespace game
