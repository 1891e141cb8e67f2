/*
 * Fills the engine's type registry with the game's behaviours, tying each C++ class to the string
 * that names it. The first call does all the work in one pass: path types, then the globals of
 * StaticVariables, then one describe call per class. Fields and handlers are listed beside the
 * types themselves, as in AnimationHandler::describe, so a type that gains a field needs no change
 * here. Everything lands in the registry returned by Registry::get(), which registerActorTypes
 * fills too.
 */
#include "game/kit/DesktopOnly.h"
#include "game/kit/DevMenu.h"
#include "game/kit/PhoneOnly.h"
#include "game/kit/Toast.h"
#include "game/GameTypes.h"

#include "engine/anim/PathMover.h"
#include "engine/core/Registry.h"
#include "game/actors/AnimationHandler.h"
#include "game/actors/Arrow.h"
#include "game/actors/Charactermoveend.h"
#include "game/actors/CharactermoveendLeaving.h"
#include "game/actors/FisherBoat.h"
#include "game/actors/Floater.h"
#include "game/actors/HookScript.h"
#include "game/actors/LookAt.h"
#include "game/actors/MultiresolutionObject.h"
#include "game/actors/Ninja.h"
#include "game/actors/Player.h"
#include "game/actors/PlayerJoyStick.h"
#include "game/actors/PlayerJoyStickMouse.h"
#include "game/actors/PlayerCubeRotate.h"
#include "game/actors/PlayerScript.h"
#include "game/actors/Point.h"
#include "game/actors/Rotate.h"
#include "game/actors/ScriptFish.h"
#include "game/actors/SetAquiraim.h"
#include "game/actors/ShipColliderHandler.h"
#include "game/actors/SmoothFollowCS.h"
#include "game/actors/SmoothFollowOld.h"
#include "game/actors/TrafficCarScript.h"
#include "game/actors/TrafficChild.h"
#include "game/actors/boat.h"
#include "game/actors/switchMode.h"
#include "game/actors/touchrace.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdNetworkBSetup.h"
#include "game/ads/TestAd.h"
#include "game/ads/VideoAdsButton.h"
#include "game/audio/AudioScript.h"
#include "game/play/GameManger.h"
#include "game/play/MainScript.h"
#include "game/promo/InHouseAdScrollController.h"
#include "game/promo/InHouseFullAdSetter.h"
#include "game/promo/InHouseHandler.h"
#include "game/promo/ItemLoader.h"
#include "game/promo/ItemView.h"
#include "game/play/RuntimeLevls.h"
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
#include "game/state/StaticVariables.h"

namespace game {

// The flag is set before the work starts, so a call made during registration returns at once
// instead of recursing. It is a plain bool without a lock, so the first call belongs on one thread
// at start-up.
void registerGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::registerPathTypes();  // the actors ride on the engine's paths
    eng::Registry& r = eng::Registry::get();
    // StaticVariables has no describe line below; its state enters as globals through its own
    // function.
    StaticVariables::registerGlobals(r);

    // Screens
    r.describe<SplashHandler>("SplashHandler");
    // The compiler checks the class but not the string, so a misspelt name still builds. When a
    // class is renamed, the string has to stay what the scenes use.
    r.describe<LoadingScene>("LoadingScene");
    r.describe<GameControllerExample>("GameControllerExample");
    r.describe<MainMenu>("MainMenu");
    r.describe<LevelSelection>("LevelSelection");
    r.describe<SelectionMenu>("SelectionMenu");
    r.describe<GameOverScript>("GameOverScript");
    r.describe<VehicleSelection>("VehicleSelection");
    r.describe<ScreenStartCalls>("ScreenStartCalls");
    r.describe<SceneLoadButton>("SceneLoadButton");
    r.describe<DesktopOnly>("DesktopOnly");
    r.describe<PhoneOnly>("PhoneOnly");
    r.describe<DevMenu>("DevMenu");
    r.describe<Toast>("Toast");
    r.describe<AudioScript>("AudioScript");

    // Level play
    r.describe<MainScript>("MainScript");
    // This name and RuntimeLevls below are spelt as their classes are; correcting the string alone
    // would change the registered name.
    r.describe<GameManger>("GameManger");
    r.describe<RuntimeLevls>("RuntimeLevls");

    // Advertising
    r.describe<AdNetworkBSetup>("AdNetworkBSetup");
    r.describe<AdManager>("AdManager");
    r.describe<TestAd>("TestAd");
    r.describe<VideoAdsButton>("VideoAdsButton");

    // Cross-promotion
    r.describe<InHouseHandler>("InHouseHandler");
    r.describe<InHouseAdScrollController>("InHouseAdScrollController");
    r.describe<ItemView>("ItemView");
    r.describe<ItemLoader>("ItemLoader");
    r.describe<InHouseFullAdSetter>("InHouseFullAdSetter");

    // Actors: boat, fishing rig, hook and fish, cameras, props
    r.describe<boat>("boat");
    r.describe<Player>("Player");
    r.describe<Point>("Point");
    r.describe<HookScript>("HookScript");
    r.describe<ScriptFish>("ScriptFish");
    r.describe<FisherBoat>("FisherBoat");
    // SmoothFollowCS and SmoothFollowOld are separate classes with different field sets, so
    // neither name can replace the other in a scene.
    r.describe<SmoothFollowCS>("SmoothFollowCS");
    r.describe<SmoothFollowOld>("SmoothFollowOld");
    r.describe<LookAt>("LookAt");
    r.describe<Rotate>("Rotate");
    r.describe<PlayerCubeRotate>("PlayerCubeRotate");
    r.describe<Arrow>("Arrow");
    r.describe<SetAquiraim>("SetAquiraim");
    r.describe<AnimationHandler>("AnimationHandler");
    r.describe<MultiresolutionObject>("MultiresolutionObject");
    r.describe<switchMode>("switchMode");
    r.describe<Floater>("Floater");
    // The actors from boat to Floater are also listed by registerActorTypes, in the same order. Of
    // the two functions, only this one registers ShipColliderHandler and the types after it.
    r.describe<ShipColliderHandler>("ShipColliderHandler");
    r.describe<PlayerScript>("PlayerScript");
    r.describe<Charactermoveend>("Charactermoveend");
    r.describe<CharactermoveendLeaving>("CharactermoveendLeaving");

    // Actors of the harbour levels: the runner and its pedal, the traffic, the joystick riders
    r.describe<Ninja>("Ninja");
    r.describe<touchrace>("touchrace");
    r.describe<TrafficCarScript>("TrafficCarScript");
    r.describe<TrafficChild>("TrafficChild");
    r.describe<PlayerJoyStickMouse>("PlayerJoyStickMouse");
    r.describe<PlayerJoyStick>("PlayerJoyStick");
}

}  // namespace game
