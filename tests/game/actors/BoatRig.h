#pragma once
// The player's boat as the play scene builds it, in code: a floating hull tagged "Player" with the
// fishing rig, its second child the fisherman with his clips, the wire and the hook under him,
// the catch zone and the drop point, the rod, the two control panels, the fish group and the black
// cover; and a level controller, switched off, that owns the store panel and its repair button.

#include "ActorWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/actors/HookScript.h"
#include "game/actors/Player.h"
#include "game/play/MainScript.h"

namespace game::test {

class BoatRig : public ActorWorld {
public:
    BoatRig() {
        hull = object("Boat");
        hull->setTag("Player");
        hull->add<eng::BoxCollider>()->setSize({2, 1, 4});
        body = floatingBody(*hull);
        object("Mesh", {0, 0, 0}, hull);  // child 0: the craft's looks
        fisherman = object("Fisherman", {0, 0.5f, 0}, hull);
        fishermanClips = clips(*fisherman, {"action1", "action2", "action6", "emote8"});
        // The wire hangs from the rod tip with its own y axis pointing ahead; the hook sits at its
        // end, so a shorter wire pulls the hook in (5 m × the length: 1.5 m to 4.5 m ahead).
        wire = object("Wire", {0, 1, 0}, fisherman);
        wire->transform().setLocalEulerAngles({90, 0, 0});
        wire->transform().setLocalScale({1, 0.6f, 1});
        hook = object("Hook", {0, 5, 0}, wire);
        auto* hookShape = hook->add<eng::SphereCollider>();
        hookShape->setRadius(0.3f);
        hookShape->setTrigger(true);
        hookScript = hook->add<HookScript>();
        catchZone = box("SmallFishTarget", "SmallFishTarget", {0, 1.5f, 1.5f}, {1.5f, 1.5f, 1.5f}, true, hull);
        dropPoint = object("DropPoint", {0, 0.6f, -1}, hull);

        rod = object("Rod");
        boatCanvas = object("BoatCanvas");
        rodCanvas = object("FishingRodCanvas");
        fishGroup = object("Fishes");
        cover = object("BlackBg")->add<eng::UiImage>();
        cover->setAlpha(0);
        rod->setActive(false);
        rodCanvas->setActive(false);
        fishGroup->setActive(false);

        eng::SceneObject* level = object("Level");
        controller = level->add<MainScript>();
        controller->setEnabled(false);  // only its store is wanted here
        controller->store = object("Store");
        controller->store->setActive(false);
        controller->repairboatbutton = object("RepairButton", {0, 0, 0}, controller->store);
        repairButton = controller->repairboatbutton->add<eng::Button>();
        repairButton->setInteractable(false);

        rig = hull->add<Player>();
        rig->BlackBg = cover;
        rig->Fishingrod = rod;
        rig->BoatCanvas = boatCanvas;
        rig->FishingRodCanvas = rodCanvas;
        rig->fishingwire = wire;
        rig->fishes = fishGroup;
        rig->_MainScript = controller;
    }

    // Puts the boat at a place at once (the body follows at the next step).
    void moveBoat(const eng::Vec3& p) { hull->transform().setPosition(p); }
    // Frames until the zone has been switched off by a completed hold; seconds, or -1 after max.
    float secondsUntilDone(eng::SceneObject& zone, float maxSeconds) {
        for (int i = 1; i <= static_cast<int>(maxSeconds / kFrame); ++i) {
            frames(1);
            if (!zone.activeSelf()) return static_cast<float>(i) * kFrame;
        }
        return -1;
    }

    eng::SceneObject* hull = nullptr;
    eng::RigidBody* body = nullptr;
    eng::SceneObject* fisherman = nullptr;
    eng::Animation* fishermanClips = nullptr;
    eng::SceneObject* wire = nullptr;
    eng::SceneObject* hook = nullptr;
    HookScript* hookScript = nullptr;
    eng::BoxCollider* catchZone = nullptr;
    eng::SceneObject* dropPoint = nullptr;
    eng::SceneObject* rod = nullptr;
    eng::SceneObject* boatCanvas = nullptr;
    eng::SceneObject* rodCanvas = nullptr;
    eng::SceneObject* fishGroup = nullptr;
    eng::UiImage* cover = nullptr;
    MainScript* controller = nullptr;
    eng::Button* repairButton = nullptr;
    Player* rig = nullptr;
};

}  // namespace game::test
