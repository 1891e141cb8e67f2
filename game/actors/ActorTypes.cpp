/*
 * Binds the play scenes' actors to the engine's registry: for each a name, its designer fields and
 * the handlers that can be reached by name. registerActorTypes is the way in; on its first call it
 * registers the path types, fetches the shared registry and passes it to four helpers in turn. In
 * a helper, each add call starts a chain in which field and handler pair a string with a member
 * pointer. Renaming a member therefore breaks the build, while a changed string goes unnoticed by
 * the compiler.
 */
#include "game/actors/ActorTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PathMover.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/GuiSkin.h"
#include "engine/ui/ScreenRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/actors/AnimationHandler.h"
#include "game/actors/Arrow.h"
#include "game/actors/FisherBoat.h"
#include "game/actors/Floater.h"
#include "game/actors/HookScript.h"
#include "game/actors/LookAt.h"
#include "game/actors/MultiresolutionObject.h"
#include "game/actors/Player.h"
#include "game/actors/PlayerCubeRotate.h"
#include "game/actors/Point.h"
#include "game/actors/Rotate.h"
#include "game/actors/ScriptFish.h"
#include "game/actors/SetAquiraim.h"
#include "game/actors/SmoothFollowCS.h"
#include "game/actors/SmoothFollowOld.h"
#include "game/actors/boat.h"
#include "game/actors/switchMode.h"
#include "game/play/MainScript.h"

// Section index
//   1. Boat and fishing rig
//   2. Hook, fish and fishing boats
//   3. Cameras
//   4. Small scene behaviours

namespace game {

namespace {

// ---- 1. Boat and fishing rig -------------------------------------------------------------------

void registerCraft(eng::Registry& r) {
    // The "engine" string is bound to engineObject, the one entry here whose two names differ. The
    // fields up, down, l and r are members of their own beside forward, backward, right and left,
    // so the two sets are not interchangeable. Handlers come as a Down and an Up for each of the
    // four directions.
    r.add<boat>("boat")
        .field("up", &boat::up)
        .field("down", &boat::down)
        .field("l", &boat::l)
        .field("r", &boat::r)
        .field("speed", &boat::speed)
        .field("turnSpeed", &boat::turnSpeed)
        .field("accellerateSpeed", &boat::accellerateSpeed)
        .field("forward", &boat::forward)
        .field("backward", &boat::backward)
        .field("right", &boat::right)
        .field("left", &boat::left)
        .field("canControl", &boat::canControl)
        .field("engine", &boat::engineObject)
        .handler("ForwardDown", &boat::ForwardDown)
        .handler("ForwardUp", &boat::ForwardUp)
        .handler("BackwardDown", &boat::BackwardDown)
        .handler("BackwardUp", &boat::BackwardUp)
        .handler("RightDown", &boat::RightDown)
        .handler("RightUp", &boat::RightUp)
        .handler("LeftDown", &boat::LeftDown)
        .handler("LeftUp", &boat::LeftUp);
    // ScaleSamllDown and ScaleSamllUp follow the spelling of the class; anything that refers to
    // these handlers by name has to use the same letters.
    r.add<Player>("Player")
        .field("time", &Player::time)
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

// ---- 2. Hook, fish and fishing boats -----------------------------------------------------------

void registerCatch(eng::Registry& r) {
    // The label type first: the hook's field refers to it.
    r.add<Point>("Point")
        .field("Point", &Point::value)
        .field("Cam", &Point::Cam)
        .field("PointSkin", &Point::PointSkin)
        .field("PointSkinShadow", &Point::PointSkinShadow);
    // "Point" has three uses in this function: the name of a type, that type's field bound to
    // value, and this field bound to the lower-case member point. Changing one does not change the
    // others.
    r.add<HookScript>("HookScript").field("Point", &HookScript::point);
    // Field names belong to the type they are chained to. FISHINGROD here and Fishingrod on Player
    // are separate entries, and player appears again on switchMode with a member of its own.
    r.add<ScriptFish>("ScriptFish")
        .field("NeonTarget", &ScriptFish::NeonTarget)
        .field("arrow", &ScriptFish::arrow)
        .field("player", &ScriptFish::player)
        .field("canvas2", &ScriptFish::canvas2)
        .field("FISHINGROD", &ScriptFish::FISHINGROD)
        .field("cube", &ScriptFish::cube);
    r.add<FisherBoat>("FisherBoat").field("force", &FisherBoat::force);
}

// ---- 3. Cameras --------------------------------------------------------------------------------

void registerCameras(eng::Registry& r) {
    // Shares target, distance, height, heightDamping and rotationDamping with SmoothFollowOld by
    // name only. Each class binds its own members, so a change to a common field has to be made in
    // both chains.
    r.add<SmoothFollowCS>("SmoothFollowCS")
        .field("target", &SmoothFollowCS::target)
        .field("distance", &SmoothFollowCS::distance)
        .field("height", &SmoothFollowCS::height)
        .field("heightDamping", &SmoothFollowCS::heightDamping)
        .field("rotationDamping", &SmoothFollowCS::rotationDamping)
        .field("speed", &SmoothFollowCS::speed);
    // The only camera type here with a handler: SetTarget can be reached by name, in addition to
    // the target field.
    r.add<SmoothFollowOld>("SmoothFollowOld")
        .field("target", &SmoothFollowOld::target)
        .field("distance", &SmoothFollowOld::distance)
        .field("height", &SmoothFollowOld::height)
        .field("heightDamping", &SmoothFollowOld::heightDamping)
        .field("rotationDamping", &SmoothFollowOld::rotationDamping)
        .field("angle_offsetX", &SmoothFollowOld::angle_offsetX)
        .field("FirstHeightVal", &SmoothFollowOld::FirstHeightVal)
        .field("platform", &SmoothFollowOld::platform)
        .field("rect1", &SmoothFollowOld::rect1)
        .field("rect2", &SmoothFollowOld::rect2)
        .field("rect3", &SmoothFollowOld::rect3)
        .handler("SetTarget", &SmoothFollowOld::SetTarget);
    r.add<LookAt>("LookAt").field("target", &LookAt::target);
}

// ---- 4. Small scene behaviours -----------------------------------------------------------------

void registerProps(eng::Registry& r) {
    // With no fields or handlers to offer, add alone is enough to make the name known;
    // MultiresolutionObject below is the same.
    r.add<Rotate>("Rotate");
    r.add<PlayerCubeRotate>("PlayerCubeRotate").field("speed", &PlayerCubeRotate::speed);
    r.add<Arrow>("Arrow").field("target", &Arrow::target);
    r.add<SetAquiraim>("SetAquiraim").field("speed", &SetAquiraim::speed).field("getMove", &SetAquiraim::getMove);
    // AnimationHandler::describe binds this field as well, so the two lists need to be kept in
    // step.
    r.add<AnimationHandler>("AnimationHandler").field("aClip", &AnimationHandler::aClip);
    r.add<MultiresolutionObject>("MultiresolutionObject");
    // The "boat" field is a member of switchMode and has nothing to do with the type registered as
    // "boat", even though the strings are equal.
    r.add<switchMode>("switchMode")
        .field("boat", &switchMode::boat)
        .field("boatCamera", &switchMode::boatCamera)
        .field("player", &switchMode::player)
        .field("playerStartPos", &switchMode::playerStartPos);
    r.add<Floater>("Floater")
        .field("waterLevel", &Floater::waterLevel)
        .field("floatHeight", &Floater::floatHeight)
        .field("buoyancyCentreOffset", &Floater::buoyancyCentreOffset)
        .field("bounceDamp", &Floater::bounceDamp);
}

}  // namespace

// This flag is separate from the one in registerGameTypes, so one function having run does not
// stop the other. It is set before the helpers run, so a nested call returns at once.
void registerActorTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::registerPathTypes();
    eng::Registry& r = eng::Registry::get();
    // Types whose order matters to each other belong in the same helper, as Point and HookScript
    // do, so that the order can be seen in one place.
    registerCraft(r);
    registerCatch(r);
    registerCameras(r);
    registerProps(r);
}

}  // namespace game
