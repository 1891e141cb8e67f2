#include "game/screens/LoadingScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/net/NetSystem.h"
#include "engine/ui/UiImage.h"
#include "game/kit/ScreenKit.h"

namespace game {

void LoadingScene::onFrame() {
    eng::NetSystem* net = engine().system<eng::NetSystem>();
    if (!net && !noNetworkSystemLogged_) {
        noNetworkSystemLogged_ = true;
        eng::logWarning("LoadingScene: no network system in this run; the connection reads as absent");
    }
    const bool reachable = net && net->reachability().reachable();
    if (!reachable) {
        // The dialogue pops open the frame it appears and then stays as it is.
        if (nointernetdialogue && !nointernetdialogue->activeSelf()) ScreenKit::scaleIn(engine(), nointernetdialogue, true);
        // Once each time the connection goes, not every frame it stays away.
        if (!offlineLogged_) eng::logInfo("Error. Check internet connection!");
        offlineLogged_ = true;
        return;
    }
    offlineLogged_ = false;
    ScreenKit::show(nointernetdialogue, false);
    // Every connected frame books another change 2 s ahead; the first one to fire wins and the
    // scene change drops the rest, so a connection that drops meanwhile does not hold the game.
    callLater("splashOff", kLeaveDelay);
}

void LoadingScene::splashOff() {
    const int here = engine().activeScene().buildIndex();
    if (here < 0) {
        eng::logWarning("LoadingScene: this scene is not in the build list; there is no next scene to open");
        return;
    }
    engine().loadScene(here + 1);
}

void LoadingScene::CloseButton() { ScreenKit::show(ad, false); }

void LoadingScene::QuitButton() { engine().quit(); }

void LoadingScene::Link() {
    ScreenKit::openLink(engine(), ScreenKit::buildSetting(engine(), "links.otherTitle"), "LoadingScene");
}

void LoadingScene::describe(eng::TypeBuilder<LoadingScene>& type) {
    type.field("nointernetdialogue", &LoadingScene::nointernetdialogue)
        .field("ad", &LoadingScene::ad)
        .field("fill", &LoadingScene::fill)
        .field("loadlevel", &LoadingScene::loadlevel)
        .handler("splashOff", &LoadingScene::splashOff)
        .handler("CloseButton", &LoadingScene::CloseButton)
        .handler("QuitButton", &LoadingScene::QuitButton)
        .handler("Link", &LoadingScene::Link);
}

}  // namespace game
