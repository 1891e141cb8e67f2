#include "game/kit/ScreenKit.h"
#include "game/play/MainScript.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/TweenSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdManager.h"
#include "game/ads/RewardedVideo.h"
#include "game/audio/AudioScript.h"
#include "game/play/LevelTable.h"
#include "game/state/LossCause.h"
#include "game/state/StaticVariables.h"
#include "game/state/StoredKeys.h"

// Section index
//   1. Moments: creation, first frame, physics step, frame
//   2. Level set-up
//   3. Clock texts
//   4. Buttons of the play screen
//   5. Store and pause
//   6. End of a lost level
//   7. A landed fish
//   8. Helpers

namespace game {

namespace {

// Shown as the player sees it: the panel and everything above it active.
bool shown(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }

// Whole seconds toward zero, kept inside int so that a wild clock value cannot overflow.
int wholePart(float v) {
    if (!std::isfinite(v)) return 0;
    constexpr float lo = static_cast<float>(std::numeric_limits<int>::min());
    constexpr float hi = 2147483520.0f;  // the largest float below 2^31
    if (v <= lo) return std::numeric_limits<int>::min();
    if (v >= hi) return static_cast<int>(hi);
    return static_cast<int>(v);
}

AdManager* ads() {
    if (!AdManager::instance) eng::logWarning("MainScript: no ad manager in this run; the ad is skipped");
    return AdManager::instance;
}

}  // namespace

// ---- 1. Moments -----------------------------------------------------------------------------

void MainScript::onCreate() {
    changeSky();
    showVehicleVariant();
}

void MainScript::showVehicleVariant() {
    eng::SceneObject* craft = engine().findWithTag("Player");
    if (!craft) {
        eng::logWarning("MainScript: no object tagged \"Player\"; the vehicle variant is not shown");
        return;
    }
    switch (StaticVariables::selectedBus) {
        case 0:
            if (auto* mesh = craft->get<eng::MeshRenderer>()) mesh->setEnabled(true);
            break;
        case 1:
            if (eng::SceneObject* c = craft->child(2)) c->setActive(true);
            break;
        case 2:
            if (eng::SceneObject* c = craft->child(3)) c->setActive(true);
            break;
        default:
            break;
    }
    // The sea's mask over the first hull's deck goes with that hull; the other two carry their own.
    if (eng::SceneObject* mask = craft->findChild("DeckMask")) mask->setActive(StaticVariables::selectedBus == 0);
}

void MainScript::onFirstFrame() {
    ScreenKit::show(Objective, true);
    StoredKeys::clearLevelResult(engine().prefs());
    if (BlackBg) {
        eng::TweenOptions fade;
        fade.delay = 1.0f;
        fade.unscaledTime = true;  // a screen transition: it does not wait on a paused game
        eng::TweenSystem::install(engine()).fadeAlpha(*BlackBg, 0.0f, 2.0f, fade);
    }
    Player = engine().findWithTag("Player");
    engine().time().setTimeScale(1);
    StaticVariables::reset();
    InitializeLevel();

    if (eng::SceneObject* camera = engine().find("Camera")) {
        mAudioScript = camera->get<AudioScript>();
        if (mAudioScript) {
            mAudioScript->playMusic(-1);
            if (auto* music = camera->get<eng::AudioSource>()) music->volume = 0.2f;
        }
    }
    if (!mAudioScript) eng::logWarning("MainScript: no sound player on an object named \"Camera\"; play is silent");
    if (!FuelFilling) eng::logWarning("MainScript: no fuel gauge; fuel does not run out");
}

// The clock and the fuel run while the player drives or fishes; the store, like the objective and
// pause panels, holds them.
void MainScript::onPhysicsStep() {
    if (!shown(Gameplaybuttons) || shown(store) || ending_) return;
    targetTime -= engine().time().frameDuration();
    TotalTime += engine().time().frameDuration();
    if (FuelFilling) setFuel(fuel() - kFuelPerStep);
}

void MainScript::onFrame() {
    eng::Engine& e = engine();
    if (ScreenKit::backPressed(e)) backKey();
    if (e.input().pressed("space") && ScreenKit::shown(Gameplaybuttons) && !ScreenKit::shown(PauseScreen)) CameraChange();
    if (TotalEarning) TotalEarning->text = "$" + std::to_string(balance());

    // The objective panel freezes play once per level, until its OK button.
    if (shown(Objective) && !StaticVariables::ExitNow) {
        eng::logInfo("aaaaaaaaaaaaaaa");
        StaticVariables::ExitNow = true;
        ScreenKit::show(Gameplaybuttons, false);
        e.time().setTimeScale(0);
    }
    // Play runs again unless the pause panel is up. Behind the objective panel the world goes
    // on (the sea settles, the camera finds the boat) while the clock and the fuel wait for OK.
    // (Raising the scale unless the objective and pause panels were both up, as this rule once
    // read, undid the pause within the frame: the dolphin swam on behind the pause panel and
    // could end the level there.)
    // The store holds the world as well: a rescue offered after a rock strike must not be
    // answered with the dolphin still swimming.
    if (!shown(PauseScreen) && !shown(store) && !ending_) e.time().setTimeScale(1);
    // A landed fish has won the level: the clock and the tank can no longer lose it.
    if (ending_ || caught_) return;

    if (shown(store)) offerWhatCanBePaid();
    if (TimeText) TimeText->text = ToHourseMinutesSeconds(targetTime);
    if (targetTime <= 0) targetTime = 0;

    if (targetTime <= 0 || fuel() <= 0) {
        if (RewardedVideo::available(e)) {
            Store();
            if (targetTime <= 0 && balance() > kCoinButtonThreshold) ScreenKit::setPressable(moretimebutton, true);
            if (fuel() <= 0 && balance() > kCoinButtonThreshold) ScreenKit::setPressable(morefuelbutton, true);
        } else {
            eng::logInfo("timeeesssssssssssssssssssssssssssssssssssuppp");
            loseLevel(targetTime <= 0 ? StaticVariables::kLostTime : StaticVariables::kLostFuel);
            return;
        }
    }
    rateRun();
}

// The bands leave gaps on purpose (39..40 and 69..70 hundredths of the level time): a frame in a
// gap keeps the rating of the band before it.
void MainScript::rateRun() {
    eng::Preferences& prefs = engine().prefs();
    const float d = a / 100.0f;
    if (TotalTime >= d * 70) {
        ScreenKit::show(star1, true);
        ScreenKit::show(star2, false);
        ScreenKit::show(star3, false);
        StoredKeys::writeStarGroup(prefs, 1);
    }
    if (d * 40 <= TotalTime && TotalTime <= d * 69) {
        ScreenKit::show(star1, true);
        ScreenKit::show(star2, true);
        ScreenKit::show(star3, false);
        StoredKeys::writeStarGroup(prefs, 2);
    }
    if (d <= TotalTime && TotalTime <= d * 39) {
        StoredKeys::writeStarGroup(prefs, 3);
        ScreenKit::show(star1, true);
        ScreenKit::show(star2, true);
        ScreenKit::show(star3, true);
    }
}

// ---- 2. Level set-up --------------------------------------------------------------------------

void MainScript::InitializeLevel() {
    eng::Preferences& prefs = engine().prefs();
    if (prefs.getInt(StoredKeys::Steering) == 1) eng::logInfo("steering");
    if (prefs.getInt(StoredKeys::Tilt) == 2) eng::logInfo("tilt");

    const int level = StaticVariables::LevelCounter;
    const size_t index = static_cast<size_t>(level - 1);
    for (size_t i = 0; i < Objectives.size(); ++i) ScreenKit::show(Objectives[i], level >= 1 && i == index);

    if (level >= 1 && index < Positions.size() && Positions[index] && Player) {
        const eng::Transform& pose = Positions[index]->transform();
        Player->transform().setPosition(pose.position());
        Player->transform().setRotation(pose.rotation());
    } else {
        eng::logWarning("MainScript: no start pose or player for level " + std::to_string(level) +
                        "; the boat stays where the scene put it");
    }

    const LevelSetup* setup = LevelTable::find(level);
    if (!setup) return;  // the clock, the text and the sky stay as they were
    if (ObjText) ObjText->text = std::string(LevelTable::kObjective);
    targetTime = setup->seconds;
    if (int* played = StaticVariables::levelPlayedFlag(level)) *played = 1;
    a = targetTime;
    if (setup->collisionCount != 0) StaticVariables::collisioncount = setup->collisionCount;
}

void MainScript::changeSky() {
    const int level = StaticVariables::LevelCounter;
    const LevelSetup* setup = LevelTable::find(level);
    if (!setup) return;
    const size_t entry = static_cast<size_t>(setup->skybox);
    if (entry < skyboxes.size() && skyboxes[entry]) {
        if (eng::RenderSystem* renderer = eng::RenderSystem::of(engine())) renderer->settings().skybox = skyboxes[entry];
    } else {
        eng::logWarning("MainScript: no skybox " + std::to_string(entry) + " for level " + std::to_string(level));
    }
    if (setup->skybox == 0) eng::logInfo("1 skybox");
}

// ---- 3. Clock texts ---------------------------------------------------------------------------

std::string MainScript::ToDualDigit(int value) {
    if (value > 9) return std::to_string(value);
    return "0" + std::to_string(value);
}

std::string MainScript::ToHourseMinutesSeconds(float seconds) {
    const int minutes = wholePart(seconds) / 60;
    const int rest = wholePart(std::fmod(seconds, 60.0f));
    return ToDualDigit(minutes) + ":" + ToDualDigit(rest);
}

std::string MainScript::ToMinutesSeconds(float seconds) {
    const int minutes = wholePart(seconds) / 60;
    const int rest = wholePart(std::fmod(seconds, 60.0f));
    if (ToDualDigit(rest) == "00") return ToDualDigit(minutes) + "Minutes";
    return ToDualDigit(minutes) + "Min, " + ToDualDigit(rest) + "Sec";
}

// ---- 4. Buttons of the play screen ------------------------------------------------------------

void MainScript::OkButton() {
    click();
    ScreenKit::show(Objective, false);
    ScreenKit::show(Gameplaybuttons, true);
}

// Leaving the level ends its pause: the pause panel's buttons lead out with play frozen, and the
// next scene must not start at a time scale of 0.
void MainScript::leaveTo(std::string_view scene) {
    click();
    engine().time().setTimeScale(1);
    if (scene.empty()) engine().reloadScene();
    else engine().loadScene(scene);
}

void MainScript::Restart() { leaveTo(""); }
void MainScript::HomeButton() { leaveTo("MainMenu"); }
void MainScript::nextlevel() { leaveTo("LevelSelection"); }

// Esc: the pause panel resumes, the objective panel starts the level, play pauses. The store
// waits for an answer of its own.
void MainScript::backKey() {
    if (ending_ || ScreenKit::shown(store)) return;
    if (ScreenKit::shown(PauseScreen)) resume();
    else if (ScreenKit::shown(Objective)) OkButton();
    else if (ScreenKit::shown(Gameplaybuttons)) PauseButton();
}

void MainScript::CameraChange() {
    click();
    StaticVariables::PivotChange += 1;
}

// ---- 5. Store and pause -----------------------------------------------------------------------
// Rewards are granted at the press, before and whatever the video does. A coin purchase never
// takes the balance below zero: more time and fuel are normally only pressable above 50 coins,
// but a button left pressable from an earlier opening must not buy on credit.

void MainScript::Store() {
    engine().time().setTimeScale(0);
    ScreenKit::show(store, true);
    offerWhatCanBePaid();
}

// Called on every opening and every frame the store is up: a balance that changed shows on the
// rod button at once. The video buttons follow the networks by themselves (VideoAdsButton).
void MainScript::offerWhatCanBePaid() { ScreenKit::setPressable(fishrodbutton, balance() >= kRodPrice); }

void MainScript::PauseButton() {
    engine().time().setTimeScale(0);
    if (AdManager* m = ads()) m->ShowNetworkBOnly();
    click();
    ScreenKit::show(Gameplaybuttons, false);
    ScreenKit::show(PauseScreen, true);
}

void MainScript::resume() {
    engine().time().setTimeScale(1);
    click();
    eng::logInfo("aaa");
    if (AdManager* m = ads()) m->HideBanner();
    ScreenKit::show(Gameplaybuttons, true);
    ScreenKit::show(PauseScreen, false);
}

void MainScript::MoreTime() {
    click();
    if (balance() >= kMoreTimePrice) {
        setBalance(balance() - kMoreTimePrice);
        targetTime += kMoreTimeSeconds;
    } else {
        eng::logInfo("MainScript: more time needs " + std::to_string(kMoreTimePrice) + " coins, the balance is " +
                     std::to_string(balance()));
    }
    ScreenKit::show(store, false);
    ScreenKit::setPressable(moretimebutton, false);
    closeStore();
}

void MainScript::MoreTimeWatchAdd() {
    click();
    if (RewardedVideo::available(engine()))
        if (AdManager* m = ads()) m->ShowRewardedAd();
    targetTime += kMoreTimeSeconds;
    ScreenKit::setPressable(moretimebutton, false);
    closeStore();
}

// No repair without the coins: the button is only pressable when they are there, and a press
// that slips through leaves the store open for the video or the way out.
void MainScript::RepairBoat() {
    click();
    if (balance() < kRepairPrice) {
        eng::logInfo("MainScript: a repair needs " + std::to_string(kRepairPrice) + " coins, the balance is " +
                     std::to_string(balance()));
        ScreenKit::setPressable(repairboatbutton, false);
        return;
    }
    setBalance(balance() - kRepairPrice);
    ScreenKit::setPressable(repairboatbutton, false);
    closeStore();
}

void MainScript::RepairBoatWacthAd() {
    click();
    if (RewardedVideo::available(engine()))
        if (AdManager* m = ads()) m->ShowRewardedAd();
    ScreenKit::setPressable(repairboatbutton, false);
    closeStore();
}

void MainScript::BuyRod() {
    click();
    if (balance() >= kRodPrice) {
        setBalance(balance() - kRodPrice);
        if (FishingRod) FishingRod->setColour("_Color", rod);
    }
    closeStore();
}

void MainScript::BuyRodWatchAd() {
    click();
    if (FishingRod) FishingRod->setColour("_Color", rod);
    if (RewardedVideo::available(engine()))
        if (AdManager* m = ads()) m->ShowRewardedAd();
    closeStore();
}

void MainScript::BuyFuel() {
    click();
    if (balance() >= kFuelPrice) {
        setFuel(fuel() + kFuelRefill);
        setBalance(balance() - kFuelPrice);
    } else {
        eng::logInfo("MainScript: fuel needs " + std::to_string(kFuelPrice) + " coins, the balance is " +
                     std::to_string(balance()));
    }
    ScreenKit::show(store, false);
    ScreenKit::setPressable(morefuelbutton, false);
    closeStore();
}

void MainScript::DeclineStore() {
    click();
    ScreenKit::show(store, false);
    // What opened the store is what lost the level: an empty clock or tank, else the rock.
    if (targetTime <= 0) loseLevel(StaticVariables::kLostTime);
    else if (fuel() <= 0) loseLevel(StaticVariables::kLostFuel);
    else loseLevel(StaticVariables::kLostRock);
}

void MainScript::BuyFuelWatchAd() {
    click();
    setFuel(fuel() + kFuelRefill);
    if (RewardedVideo::available(engine()))
        if (AdManager* m = ads()) m->ShowRewardedAd();
    ScreenKit::show(store, false);
    ScreenKit::setPressable(morefuelbutton, false);
    closeStore();
}

// ---- 6. End of a lost level -------------------------------------------------------------------

std::string_view MainScript::lossLine(int cause) { return LossCause::line(cause); }

void MainScript::loseLevel(int cause) {
    if (ending_ || caught_) return;
    ending_ = true;
    StaticVariables::lossCause = cause;
    engine().prefs().setInt(StoredKeys::TimesUp, StoredKeys::kLevelLost);
    // Play stops where it is; the panels go so that nothing hides the cause.
    engine().time().setTimeScale(0);
    ScreenKit::show(store, false);
    ScreenKit::show(Gameplaybuttons, false);
    if (LossBanner) {
        LossBanner->text = std::string(lossLine(cause));
        ScreenKit::show(&LossBanner->object(), true);
    }
    if (mAudioScript) mAudioScript->playFailSound();
    startRoutine(showLoss());
}

eng::Routine MainScript::showLoss() {
    // A red flash on the cover that goes as it came, then the game-over screen.
    startRoutine(flashCover(eng::Colour(0.75f, 0.05f, 0.02f, 1), 0.45f));
    co_await eng::WaitUnscaledSeconds{kLossMoment};
    engine().time().setTimeScale(1);
    engine().loadScene("GameOver");
}

eng::Routine MainScript::flashCover(eng::Colour colour, float alpha) {
    eng::UiImage* cover = BlackBg;
    if (!cover) co_return;
    const eng::Colour before = cover->colour;
    cover->colour = eng::Colour(colour.r, colour.g, colour.b, before.a);
    eng::TweenOptions flash;
    flash.unscaledTime = true;
    eng::TweenSystem& tweens = eng::TweenSystem::install(engine());
    tweens.fadeAlpha(*cover, alpha, 0.15f, flash);
    flash.delay = 0.2f;
    tweens.fadeAlpha(*cover, 0.0f, 0.6f, flash);
    co_await eng::WaitUnscaledSeconds{0.85f};
    // The cover is black again for whatever fade comes next.
    if (BlackBg) BlackBg->colour = eng::Colour(before.r, before.g, before.b, BlackBg->colour.a);
}

// ---- 7. A landed fish -------------------------------------------------------------------------

std::string MainScript::catchLine(int points) {
    return points > 0 ? "FISH IN THE BOAT! +" + std::to_string(points) : "FISH IN THE BOAT!";
}

void MainScript::celebrateCatch(int points) {
    if (caught_ || ending_) return;
    caught_ = true;
    ScreenKit::show(Gameplaybuttons, false);
    if (CatchBanner) {
        CatchBanner->text = catchLine(points);
        ScreenKit::show(&CatchBanner->object(), true);
    }
    if (mAudioScript) mAudioScript->playCompleteSound();
    startRoutine(flashCover(eng::Colour(1.0f, 0.82f, 0.25f, 1), 0.35f));
}

// ---- 8. Helpers -------------------------------------------------------------------------------

void MainScript::click() {
    if (mAudioScript) mAudioScript->playButtonClickSound();
}

void MainScript::closeStore() {
    ScreenKit::show(store, false);
    engine().time().setTimeScale(1);
}

int MainScript::balance() const { return engine().prefs().getInt(StoredKeys::ToatlEarning); }

void MainScript::setBalance(int coins) { engine().prefs().setInt(StoredKeys::ToatlEarning, coins); }

// Without a gauge the fuel never runs out.
float MainScript::fuel() const { return FuelFilling ? FuelFilling->fillAmount() : 1.0f; }

void MainScript::setFuel(float amount) {
    if (FuelFilling) FuelFilling->setFillAmount(amount);
}

void MainScript::describe(eng::TypeBuilder<MainScript>& type) {
    type.field("Positions", &MainScript::Positions)
        .field("Objectives", &MainScript::Objectives)
        .field("PauseScreen", &MainScript::PauseScreen)
        .field("Objective", &MainScript::Objective)
        .field("store", &MainScript::store)
        .field("Gameplaybuttons", &MainScript::Gameplaybuttons)
        .field("repairboatbutton", &MainScript::repairboatbutton)
        .field("morefuelbutton", &MainScript::morefuelbutton)
        .field("moretimebutton", &MainScript::moretimebutton)
        .field("TimeText", &MainScript::TimeText)
        .field("ObjText", &MainScript::ObjText)
        .field("BlackBg", &MainScript::BlackBg)
        .field("TotalEarning", &MainScript::TotalEarning)
        .field("star1", &MainScript::star1)
        .field("star2", &MainScript::star2)
        .field("star3", &MainScript::star3)
        .field("skyboxes", &MainScript::skyboxes)
        .field("rod", &MainScript::rod)
        .field("FishingRod", &MainScript::FishingRod)
        .field("FuelFilling", &MainScript::FuelFilling)
        .field("TotalTime", &MainScript::TotalTime)
        .field("LossBanner", &MainScript::LossBanner)
        .field("CatchBanner", &MainScript::CatchBanner)
        .field("Vehicles", &MainScript::Vehicles)
        .field("fishrodbutton", &MainScript::fishrodbutton)
        .field("collision", &MainScript::collision)
        .field("player", &MainScript::player)
        .field("levelcount", &MainScript::levelcount)
        .field("levelScore", &MainScript::levelScore)
        .handler("InitializeLevel", &MainScript::InitializeLevel)
        .handler("changeSky", &MainScript::changeSky)
        .handler("OkButton", &MainScript::OkButton)
        .handler("Restart", &MainScript::Restart)
        .handler("HomeButton", &MainScript::HomeButton)
        .handler("nextlevel", &MainScript::nextlevel)
        .handler("CameraChange", &MainScript::CameraChange)
        .handler("ObjectiveSuccessFun", &MainScript::ObjectiveSuccessFun)
        .handler("Calladd", &MainScript::Calladd)
        .handler("ObjectivefailFun", &MainScript::ObjectivefailFun)
        .handler("Store", &MainScript::Store)
        .handler("PauseButton", &MainScript::PauseButton)
        .handler("resume", &MainScript::resume)
        .handler("MoreTime", &MainScript::MoreTime)
        .handler("MoreTimeWatchAdd", &MainScript::MoreTimeWatchAdd)
        .handler("RepairBoat", &MainScript::RepairBoat)
        .handler("RepairBoatWacthAd", &MainScript::RepairBoatWacthAd)
        .handler("BuyRod", &MainScript::BuyRod)
        .handler("BuyRodWatchAd", &MainScript::BuyRodWatchAd)
        .handler("BuyFuel", &MainScript::BuyFuel)
        .handler("BuyFuelWatchAd", &MainScript::BuyFuelWatchAd)
        .handler("DeclineStore", &MainScript::DeclineStore)
        .global("targetTime", &MainScript::targetTime)
        .global("a", &MainScript::a);
}

}  // namespace game
