/*
 * Fills the engine's registry with the screen behaviours. Each entry ties a scene name to a C++
 * type, then ties text names to pointers to its fields and handler methods. The strings are the
 * names that scenes and calls by name use, so their odd spellings are part of the contract and
 * must match character for character. The entries do not depend on one another, and one flag
 * guards the whole list against a second pass.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Registry.h"
#include "engine/ui/HandlerBinding.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/screens/AudioScript.h"
#include "game/screens/GameControllerExample.h"
#include "game/screens/GameOverScript.h"
#include "game/screens/LevelSelection.h"
#include "game/screens/LoadingScene.h"
#include "game/screens/MainMenu.h"
#include "game/screens/SceneLoadButton.h"
#include "game/screens/ScreenStartCalls.h"
#include "game/screens/SelectionMenu.h"
#include "game/screens/SplashHandler.h"
#include "game/screens/VehicleSelection.h"

namespace game {

// A new screen type needs its own add chain in this function as well as an include above.
void registerScreenTypes() {
    static bool done = false;
    if (done) return;
    // Set before the first add, so a call made while the list is still being filled also returns
    // at once instead of adding the types twice.
    done = true;
    // Held by reference, so the entries land in the shared registry and not in a local copy.
    eng::Registry& r = eng::Registry::get();

    // The splash schedules its scene change with callLater("k", ...), so k has to be registered as
    // a handler although no button needs it. The field lets a scene replace the default of 3
    // seconds.
    r.add<SplashHandler>("SplashHandler").field("secToLoadMenu", &SplashHandler::secToLoadMenu).handler("k", &SplashHandler::k);
    // The compiler checks the member pointers but not the strings. Renaming a member in the class
    // breaks the build here, while a changed string still compiles and no longer matches scenes
    // that use the old name.
    r.add<LoadingScene>("LoadingScene")
        .field("nointernetdialogue", &LoadingScene::nointernetdialogue)
        .field("ad", &LoadingScene::ad)
        .field("fill", &LoadingScene::fill)
        .field("loadlevel", &LoadingScene::loadlevel)
        .handler("splashOff", &LoadingScene::splashOff)
        .handler("CloseButton", &LoadingScene::CloseButton)
        .handler("QuitButton", &LoadingScene::QuitButton)
        .handler("Link", &LoadingScene::Link);

    // A type may register handlers alone; this one offers a scene no field to fill in.
    r.add<GameControllerExample>("GameControllerExample").handler("Pushhhhh", &GameControllerExample::Pushhhhh);
    // Field and handler names are easy to mix up here. MusicOnButton, MusicOffButton,
    // Steeringcontrol and Tiltcontrol are fields, while the methods a button can call are MusicOn,
    // MusicOff, Steering and Tilt. PlayButton and SettingsButton, in spite of the same ending, are
    // handlers.
    r.add<MainMenu>("MainMenu")
        .field("PlayNextScene", &MainMenu::PlayNextScene)
        .field("Steeringcontrol", &MainMenu::Steeringcontrol)
        .field("Tiltcontrol", &MainMenu::Tiltcontrol)
        .field("MusicOnButton", &MainMenu::MusicOnButton)
        .field("MusicOffButton", &MainMenu::MusicOffButton)
        .field("LoadingImg", &MainMenu::LoadingImg)
        .field("SettingDialogue", &MainMenu::SettingDialogue)
        .field("ExitDialogue", &MainMenu::ExitDialogue)
        .field("camera", &MainMenu::camera)
        .field("Fadingbg", &MainMenu::Fadingbg)
        .handler("PlayButton", &MainMenu::PlayButton)
        .handler("SettingsButton", &MainMenu::SettingsButton)
        .handler("CloseSettingsButton", &MainMenu::CloseSettingsButton)
        .handler("Steering", &MainMenu::Steering)
        .handler("Tilt", &MainMenu::Tilt)
        .handler("MusicOn", &MainMenu::MusicOn)
        .handler("MusicOff", &MainMenu::MusicOff)
        .handler("closeApp", &MainMenu::closeApp)
        .handler("closeAppNoButton", &MainMenu::closeAppNoButton)
        .handler("closeAppYesButton", &MainMenu::closeAppYesButton)
        .handler("MoreAppsButton", &MainMenu::MoreAppsButton)
        .handler("RateUsButton", &MainMenu::RateUsButton)
        .handler("Privacy", &MainMenu::Privacy);

    // Case matters: WatchAd is a field and Watchad is a handler. The stars of the ten levels are
    // ten separate members, so an eleventh level would need both a new member and a new line here.
    // Having starshandling as a handler lets a ScreenStartCalls list name it at scene start.
    r.add<LevelSelection>("LevelSelection")
        .field("Levels", &LevelSelection::Levels)
        .field("NextSeneName", &LevelSelection::NextSeneName)
        .field("PreviousSeneName", &LevelSelection::PreviousSeneName)
        .field("WatchAd", &LevelSelection::WatchAd)
        .field("LoadingImg", &LevelSelection::LoadingImg)
        .field("page1", &LevelSelection::page1)
        .field("page2", &LevelSelection::page2)
        .field("left", &LevelSelection::left)
        .field("right", &LevelSelection::right)
        .field("Level1Stars", &LevelSelection::Level1Stars)
        .field("Level2Stars", &LevelSelection::Level2Stars)
        .field("Level3Stars", &LevelSelection::Level3Stars)
        .field("Level4Stars", &LevelSelection::Level4Stars)
        .field("Level5Stars", &LevelSelection::Level5Stars)
        .field("Level6Stars", &LevelSelection::Level6Stars)
        .field("Level7Stars", &LevelSelection::Level7Stars)
        .field("Level8Stars", &LevelSelection::Level8Stars)
        .field("Level9Stars", &LevelSelection::Level9Stars)
        .field("Level10Stars", &LevelSelection::Level10Stars)
        .field("Fadingbg", &LevelSelection::Fadingbg)
        .handler("LevelNumber", &LevelSelection::LevelNumber)
        .handler("NextScene", &LevelSelection::NextScene)
        .handler("BackButton", &LevelSelection::BackButton)
        .handler("rightbutton", &LevelSelection::rightbutton)
        .handler("leftbutton", &LevelSelection::leftbutton)
        .handler("Watchad", &LevelSelection::Watchad)
        .handler("starshandling", &LevelSelection::starshandling);
    // DisableLocketdLevel must stay registered under exactly this spelling, because OnClickLevel
    // schedules it by that string to take the locked notice down. OnClickLevel takes an int, so a
    // button's binding has to supply the level number.
    r.add<SelectionMenu>("SelectionMenu")
        .field("levels", &SelectionMenu::levels)
        .field("lockedDialog", &SelectionMenu::lockedDialog)
        .field("loadingScreen", &SelectionMenu::loadingScreen)
        .handler("OnClickLevel", &SelectionMenu::OnClickLevel)
        .handler("FreeMode", &SelectionMenu::FreeMode)
        .handler("DisableLocketdLevel", &SelectionMenu::DisableLocketdLevel)
        .handler("k", &SelectionMenu::k);

    // The chain is a single statement that ends at the last handler, so new fields and handlers go
    // before that semicolon.
    r.add<GameOverScript>("GameOverScript")
        .field("LevelSuccess", &GameOverScript::LevelSuccess)
        .field("Timesup", &GameOverScript::Timesup)
        .field("LevelFail", &GameOverScript::LevelFail)
        .field("loading", &GameOverScript::loading)
        .field("starone", &GameOverScript::starone)
        .field("startwo", &GameOverScript::startwo)
        .field("starthree", &GameOverScript::starthree)
        .field("RateUs", &GameOverScript::RateUs)
        .field("Earning", &GameOverScript::Earning)
        .field("BlacBg", &GameOverScript::BlacBg)
        .field("amount", &GameOverScript::amount)
        .handler("Next", &GameOverScript::Next)
        .handler("Restart", &GameOverScript::Restart)
        .handler("HomeButton", &GameOverScript::HomeButton)
        .handler("RateNowButton", &GameOverScript::RateNowButton)
        .handler("RateLaterButton", &GameOverScript::RateLaterButton)
        .handler("PromoTitleA", &GameOverScript::PromoTitleA)
        .handler("PromoTitleB", &GameOverScript::PromoTitleB)
        .handler("PromoTitleC", &GameOverScript::PromoTitleC);

    // Names that differ only in case are separate fields: price is the text label, Price a plain
    // int. The selectedBus field belongs to the component and is not StaticVariables::selectedBus,
    // which the screen reads and writes, so setting it in a scene does not change the chosen
    // vehicle.
    r.add<VehicleSelection>("VehicleSelection")
        .field("List", &VehicleSelection::List)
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

    // onStart is itself a list of handler bindings, so the calls are set up in the scene, and the
    // Run handler lets a button repeat them.
    r.add<ScreenStartCalls>("ScreenStartCalls").field("onStart", &ScreenStartCalls::onStart).handler("Run", &ScreenStartCalls::Run);
    // LoadScene takes a string, so each button's binding carries the name of its target scene.
    r.add<SceneLoadButton>("SceneLoadButton")
        .field("loading", &SceneLoadButton::loading)
        .field("sound", &SceneLoadButton::sound)
        .handler("LoadScene", &SceneLoadButton::LoadScene);
}

}  // namespace game
