#pragma once
// The actors' world set up as a harbour run: a build list whose indices match the game's (the
// runs at 3 to 7, the menus they lead to by name), a run manager with its panels and countdown,
// a sound player with short tones, and the player's boat with the finish handler on it.

#include <string>

#include "ActorWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Text.h"
#include "game/actors/ShipColliderHandler.h"
#include "game/actors/boat.h"
#include "game/audio/AudioScript.h"
#include "game/play/GameManger.h"
#include "tests/game/LogTap.h"

namespace game::test {

class HarbourRig : public ActorWorld {
public:
    HarbourRig() {
        eng::AudioSystem::install(*engine);
        for (const char* name : {"MainMenu", "Run1", "Run2", "Run3", "Run4", "Run5", "SelectionMenu", "FreeMode"})
            engine->addToBuildList({name, "", [](eng::Engine&) {}});
    }

    GameManger* gm = nullptr;
    AudioScript* sounds = nullptr;
    eng::SceneObject* boatObject = nullptr;
    ShipColliderHandler* finish = nullptr;

    // Opens the run at this build index with its manager, sound player and boat.
    void openRun(int buildIndex, int timeAllowed = 60, float delay = 3) {
        ASSERT_TRUE(engine->loadSceneNow(buildIndex));
        eng::SceneObject* camera = object("Main Camera");
        camera->setActive(false);  // clips go in before the creation moment
        sounds = camera->add<AudioScript>();
        sounds->bgMusic = tone(30);
        sounds->buttonClick = tone(0.5f);
        sounds->horn = tone(1);
        sounds->Failed = tone(1);
        sounds->Complete = tone(1);
        camera->setActive(true);

        eng::SceneObject* manager = object("GameManager");
        gm = manager->add<GameManger>();
        gm->waitPanel = object("WaitPanel");
        gm->pausePanel = hidden("PausePanel");
        gm->PauseButton = object("PauseButton");
        gm->timesUp = hidden("TimesUp");
        gm->gameoverPanel = hidden("GameOver");
        gm->stageClear = hidden("StageClear");
        gm->timeText = object("Countdown")->add<eng::Text>();
        gm->timeText->text = "";
        gm->timeAllowed = timeAllowed;
        gm->delay = delay;

        boatObject = object("Boat", {0, 0, -20});
        boatObject->setTag("Player");
        floatingBody(*boatObject, 14);
        boatObject->add<eng::BoxCollider>()->setSize({2, 1, 5});
        boatObject->add<game::boat>();
        finish = boatObject->add<ShipColliderHandler>();
        finish->boat = boatObject;
        finish->gm = gm;
    }

    eng::SceneObject* hidden(const std::string& name) {
        eng::SceneObject* o = object(name);
        o->setActive(false);
        return o;
    }
    // Puts the boat where the next physics step finds it.
    void sailTo(const eng::Vec3& p) { boatObject->transform().setPosition(p); }
    bool shown(const char* name) const {
        eng::SceneObject* o = engine->find(name);
        return o && o->activeInHierarchy();
    }
    float timeScale() const { return engine->time().timeScale(); }
    bool canControl() const { return boatObject->get<game::boat>()->canControl; }

    static std::shared_ptr<eng::AudioClip> tone(float seconds) {
        std::vector<std::int16_t> s(static_cast<size_t>(seconds * 8000), 1000);
        return std::make_shared<eng::AudioClip>(std::move(s), 1, 8000);
    }
};

}  // namespace game::test
