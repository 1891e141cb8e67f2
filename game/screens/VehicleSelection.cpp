/*
 * Runs the vehicle-choice screen by setting its controls afresh on each frame. The index in
 * StaticVariables::selectedBus links the parts: paging changes it, buying acts on it, and onFrame
 * reads it to set the buttons, locks and camera. Coins, purchases and unlocked levels live in the
 * stored preferences, so a purchase shows up when the next frame reads them. The order of the
 * frame's steps matters, because showPurchaseLocks and showProgressLocks both write the lock image
 * and the select button, and the later one stands.
 */
#include "game/screens/VehicleSelection.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdManager.h"
#include "game/audio/AudioScript.h"
#include "game/kit/ScreenKit.h"
#include "game/state/StaticVariables.h"
#include "game/state/StoredKeys.h"

// Section index
//   1. Prices and poses
//   2. Moments
//   3. The frame's steps
//   4. Buttons

namespace game {

namespace {
constexpr const char* kWho = "VehicleSelection";

// Maps a vehicle index to the preference key that records its purchase. Vehicle 0 and unknown
// indices have no key and get an empty view, which bought() tests before it looks anything up.
std::string_view boughtKey(int vehicle) {
    switch (vehicle) {
        case 1: return StoredKeys::Player1;
        case 2: return StoredKeys::Player2;
        case 3: return StoredKeys::Player3;
        default: return {};
    }
}
}  // namespace

// ---- 1. Prices and poses ----------------------------------------------------------------------

int VehicleSelection::priceOf(int vehicle) {
    // The price label, the check in BuyButton and the charge in BuyYesButton all take their figure
    // from here, so the price shown and the price paid agree.
    switch (vehicle) {
        case 1: return 1000;
        case 2: return 1500;
        case 3: return 1800;  // no screen shows it yet; it keeps the step of the other two
        default: return 0;
    }
}

const std::vector<VehicleSelection::Pose>& VehicleSelection::cameraPoses() {
    // Built on the first call and kept for the rest of the run, which makes the returned reference
    // lasting. The order of the rows is the vehicle index.
    static const std::vector<Pose> poses = {
        {{8.638548f, 1.768324f, 2.277421f}, {14.476f, 166.304f, 0.002f}},
        {{4.439384f, 1.823262f, 1.640546f}, {12.242f, -130.785f, 0.0f}},
        // Raised from eye height, so the trawler's wheelhouse stands under the screen's title.
        {{-1.79f, 3.4f, 6.75f}, {18.773f, -160.349f, -0.0025f}},
    };
    return poses;
}

bool VehicleSelection::bought(int vehicle) const {
    std::string_view key = boughtKey(vehicle);
    // Only a stored 1 counts as bought, the value BuyYesButton writes.
    return !key.empty() && engine().prefs().getInt(key) == 1;
}

// ---- 2. Moments -------------------------------------------------------------------------------

void VehicleSelection::onFirstFrame() {
    if (AdManager* a = ScreenKit::ads(kWho)) a->ShowBanner();
    eng::logInfo(std::to_string(engine().prefs().getInt(StoredKeys::ToatlEarning)));
    // Each visit starts at the first vehicle, whatever was chosen before.
    StaticVariables::selectedBus = 0;
    // Looked up on this component's own object, so the sound player has to sit beside it; without
    // one the screen carries on after a warning.
    _mAudioScript = object().get<AudioScript>();
    if (_mAudioScript) _mAudioScript->playMusic(-1);
    else eng::logWarning("VehicleSelection: no sound player on the camera; the screen is silent");
}

void VehicleSelection::onFrame() {
    // One press closes one thing: an open purchase dialogue first, then the not-enough-coins
    // dialogue, and only with both closed does it leave the screen.
    if (ScreenKit::backPressed(engine())) {
        if (ScreenKit::shown(buyingdialogue)) BuyNoButton();
        else if (ScreenKit::shown(insufficientcash)) InsufficientOkButton();
        else Back();
    }
    // Read after the back press is handled, because Back() may have set the index to 0.
    const int index = StaticVariables::selectedBus;
    showPaging(index);
    showPurchaseLocks(index);
    if (TotalEarning) TotalEarning->text = "$" + std::to_string(engine().prefs().getInt(StoredKeys::ToatlEarning));
    glide(index);
    // Has to follow showPurchaseLocks: for vehicles 1 and 2 it overwrites the select button that
    // step has just set.
    showProgressLocks(index);
}

// ---- 3. The frame's steps ---------------------------------------------------------------------

void VehicleSelection::showPaging(int index) {
    // With three vehicles last is 2, so index 1 shows both paging buttons, index 0 only the right
    // one and index 2 only the left one.
    const int last = static_cast<int>(List.size()) - 1;
    if (index > 0 && index < last) {
        ScreenKit::show(rightButton, true);
        ScreenKit::show(leftButton, true);
    }
    if (index == 0) {
        ScreenKit::show(leftButton, false);
        ScreenKit::show(rightButton, true);
    }
    // With a single vehicle this rule comes last and wins.
    if (index == last) {
        ScreenKit::show(rightButton, false);
        ScreenKit::show(leftButton, true);
    }
}

void VehicleSelection::showPurchaseLocks(int index) {
    if (index == 0) {
        ScreenKit::show(selectButton, true);
        ScreenKit::show(Lockimage, false);
        ScreenKit::show(buybutton, false);
        return;
    }
    // Only vehicles 1 and 2 have purchase controls; for a higher index the controls stay as they
    // were.
    if (index != 1 && index != 2) return;
    if (!bought(index)) {
        ScreenKit::show(selectButton, false);
        ScreenKit::show(buybutton, true);
        ScreenKit::show(Lockimage, true);
        if (price) {
            price->setEnabled(true);
            price->text = std::to_string(priceOf(index));
        }
    } else {
        eng::logInfo("i am in");
        ScreenKit::show(selectButton, true);
        ScreenKit::show(buybutton, false);
        ScreenKit::show(Lockimage, false);
        if (price) price->setEnabled(false);
    }
}

void VehicleSelection::glide(int index) {
    const auto& poses = cameraPoses();
    if (index < 0 || index >= static_cast<int>(poses.size())) return;
    const Pose& pose = poses[static_cast<size_t>(index)];
    // The share of the remaining way covered in this frame, so the camera slows as it nears the
    // pose. At speed 2 a frame of 0.02 s gives 0.04, or 4 percent. A frame of 0.6 s would give
    // 1.2, which the clamp cuts to 1, so the camera lands on the pose instead of passing it.
    const float t = eng::clamp01(speed * engine().time().frameDuration());
    eng::Transform& cam = transform();
    cam.setPosition(eng::lerp(cam.position(), pose.position, t));
    // Slerp turns along the arc between the two rotations, so the Euler degrees of the table are
    // converted first.
    cam.setRotation(eng::slerp(cam.rotation(), eng::fromEuler(pose.euler), t));
}

int VehicleSelection::opensAtLevel(int vehicle) {
    switch (vehicle) {
        case 1: return kLevelsForVehicle1;
        case 2: return kLevelsForVehicle2;
        default: return 0;
    }
}

bool VehicleSelection::openedByProgress(int vehicle) const {
    // The threshold itself counts as open: vehicle 1 opens at exactly 3 unlocked levels.
    return engine().prefs().getInt(StoredKeys::UnlockedLevels) >= opensAtLevel(vehicle);
}

void VehicleSelection::showProgressLocks(int index) {
    const int unlocked = engine().prefs().getInt(StoredKeys::UnlockedLevels);
    // A boat that progress has not opened yet says what opens it and is not for sale: coins would
    // buy a boat that still cannot be sailed.
    const bool waiting = (index == 1 || index == 2) && !openedByProgress(index) && !bought(index);
    // With 5 levels unlocked and vehicle 2 not bought, waiting is true: the buy button stays but
    // cannot be pressed, and the text reads OPENS AT LEVEL 6. Once waiting ends, the button works
    // again and the text is hidden.
    ScreenKit::setPressable(buybutton, !waiting);
    if (LockReason) {
        if (waiting) LockReason->text = "OPENS AT LEVEL " + std::to_string(opensAtLevel(index));
        ScreenKit::show(&LockReason->object(), waiting);
    }
    if (index == 1) {
        // Progress outranks purchase here: with 2 levels unlocked, a vehicle 1 that is already
        // bought still shows the lock and loses its select button.
        if (unlocked < kLevelsForVehicle1) {
            ScreenKit::show(Lockimage, true);
            ScreenKit::show(selectButton, false);
        } else {
            ScreenKit::show(selectButton, true);
        }
    } else if (index == 2) {
        if (unlocked < kLevelsForVehicle2) {
            ScreenKit::show(Lockimage, true);
            ScreenKit::show(selectButton, false);
        } else {
            ScreenKit::show(Lockimage, false);
            ScreenKit::show(selectButton, true);
        }
    }
}

// ---- 4. Buttons -------------------------------------------------------------------------------

// Paging never leaves the list: the buttons are hidden at its ends, and a press that slips
// through is ignored rather than showing a vehicle that is not there.
void VehicleSelection::page(int step) {
    // The index is tested before it is stored, so a refused step leaves the shared index valid.
    // From 0, Left gives -1 and is refused.
    const int next = StaticVariables::selectedBus + step;
    if (next < 0 || next >= static_cast<int>(List.size())) {
        eng::logWarning("VehicleSelection: no vehicle at index " + std::to_string(next) + "; the page stays");
        return;
    }
    StaticVariables::selectedBus = next;
    ScreenKit::show(List[static_cast<size_t>(next)], true);
}

void VehicleSelection::Left() { page(-1); }
void VehicleSelection::Right() { page(+1); }

void VehicleSelection::Select() {
    ScreenKit::show(loading, true);
    // The choice is not passed along; it stays in StaticVariables::selectedBus for later scenes to
    // read.
    engine().loadScene("LevelSelection");
}

// Uses the visible select button as the sign that the vehicle may be taken. When called from
// onFrame it runs before that frame's steps, so it sees the button as the previous frame left it.
void VehicleSelection::Back() {
    // Paging chooses as it goes; leaving on a vehicle the player may not take (not bought, or not
    // yet opened by progress) leaves the boat that needs neither.
    if (!ScreenKit::shown(selectButton)) StaticVariables::selectedBus = 0;
    engine().loadScene("MainMenu");
}

void VehicleSelection::BuyButton() {
    const int index = StaticVariables::selectedBus;
    if (index != 1 && index != 2) return;
    // Progress is tested before coins, so a vehicle that is still held shut opens neither
    // dialogue.
    if (!openedByProgress(index)) {
        eng::logInfo("VehicleSelection: vehicle " + std::to_string(index) + " opens at level " +
                     std::to_string(opensAtLevel(index)) + "; it is not for sale yet");
        return;
    }
    const int balance = engine().prefs().getInt(StoredKeys::ToatlEarning);
    // This only opens a dialogue; no coins move until BuyYesButton. A balance equal to the price
    // is enough.
    if (balance >= priceOf(index)) ScreenKit::scaleIn(engine(), buyingdialogue, true);
    else ScreenKit::scaleIn(engine(), insufficientcash, true);
}

// Repeats the checks of BuyButton instead of relying on them, since this handler can be called by
// name on its own. The dialogue closes first, so it is gone on every early return.
void VehicleSelection::BuyYesButton() {
    ScreenKit::show(buyingdialogue, false);
    const int index = StaticVariables::selectedBus;
    // The range is wider than in BuyButton because vehicle 3 also has a price and a key. Vehicle 0
    // is never sold.
    if (index < 1 || index > 3) return;
    if (bought(index)) return;  // paid for once already
    if ((index == 1 || index == 2) && !openedByProgress(index)) return;  // not for sale yet
    eng::Preferences& prefs = engine().prefs();
    const int balance = prefs.getInt(StoredKeys::ToatlEarning);
    const int cost = priceOf(index);
    if (balance < cost) {
        // The balance fell since the dialogue opened (or it was opened some other way).
        ScreenKit::scaleIn(engine(), insufficientcash, true);
        return;
    }
    // The check above keeps the result at zero or more: a balance of 1600 less 1500 for vehicle 2
    // leaves 100.
    prefs.setInt(StoredKeys::ToatlEarning, balance - cost);
    ScreenKit::show(selectButton, true);
    ScreenKit::show(buybutton, false);
    if (price) price->setEnabled(false);
    // From the next frame on, bought() returns true for this vehicle, which keeps the buy button
    // hidden and makes a second purchase return early.
    prefs.setInt(boughtKey(index), 1);
}

void VehicleSelection::BuyNoButton() { ScreenKit::show(buyingdialogue, false); }

void VehicleSelection::InsufficientOkButton() { ScreenKit::show(insufficientcash, false); }

// The coins come with the press, whatever becomes of the video.
void VehicleSelection::Watchad() {
    if (AdManager* a = ScreenKit::ads(kWho)) a->ShowRewardedAd();
    eng::Preferences& prefs = engine().prefs();
    // The balance is read at the moment of the press, so repeated presses add up: 980 becomes
    // 1030, enough for vehicle 1 at 1000.
    prefs.setInt(StoredKeys::ToatlEarning, ScreenKit::saturatingAdd(prefs.getInt(StoredKeys::ToatlEarning), kVideoCoins));
}

void VehicleSelection::describe(eng::TypeBuilder<VehicleSelection>& type) {
    // The buttons of the screen reach its methods through these handler names, so a renamed method
    // can keep its old string and the scene's bindings still match.
    type.field("List", &VehicleSelection::List)
        .field("leftButton", &VehicleSelection::leftButton)
        .field("rightButton", &VehicleSelection::rightButton)
        .field("selectButton", &VehicleSelection::selectButton)
        .field("buybutton", &VehicleSelection::buybutton)
        .field("Lockimage", &VehicleSelection::Lockimage)
        .field("buyingdialogue", &VehicleSelection::buyingdialogue)
        .field("insufficientcash", &VehicleSelection::insufficientcash)
        .field("WatchAd", &VehicleSelection::WatchAd)
        .field("loading", &VehicleSelection::loading)
        .field("price", &VehicleSelection::price)
        .field("TotalEarning", &VehicleSelection::TotalEarning)
        .field("speed", &VehicleSelection::speed)
        .field("LockReason", &VehicleSelection::LockReason)
        .field("backButton", &VehicleSelection::backButton)
        .field("BlackBg", &VehicleSelection::BlackBg)
        .field("Price", &VehicleSelection::Price)
        .field("selectedBus", &VehicleSelection::selectedBus)
        .field("selectSound", &VehicleSelection::selectSound)
        .field("clickSound", &VehicleSelection::clickSound)
        .handler("Left", &VehicleSelection::Left)
        .handler("Right", &VehicleSelection::Right)
        .handler("Select", &VehicleSelection::Select)
        .handler("Back", &VehicleSelection::Back)
        .handler("BuyButton", &VehicleSelection::BuyButton)
        .handler("BuyYesButton", &VehicleSelection::BuyYesButton)
        .handler("BuyNoButton", &VehicleSelection::BuyNoButton)
        .handler("InsufficientOkButton", &VehicleSelection::InsufficientOkButton)
        .handler("Watchad", &VehicleSelection::Watchad);
}

}  // namespace game
