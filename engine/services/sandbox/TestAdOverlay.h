#pragma once
// The sandbox networks' full-screen ads drawn as test ads in the game's own UI: a dimmed screen
// with a card naming the network and the ad ("Test ad - ad network C", "rewarded video"), and a
// Close button, or for a rewarded video Skip and Finish, Finish waiting for a countdown as if the
// video had to play to its end.
//
// The ad is a canvas on top of every other one, so it takes every pointer that reaches the UI:
// buttons of the game beneath get nothing while it is up. It also holds the engine's input, so
// game code reading keys, the mouse or touches directly (a camera turned by dragging) sees none. It is made of ordinary widgets, so it
// draws through the UI's draw list and works headless as well, where tests and the runner press
// its buttons by path ("TestAdOverlay/Card/Finish").
//
//   auto* overlay = engine.addSystem(std::make_unique<TestAdOverlay>(engine));
//   Services::of(engine)->sandbox()->setPresenter(overlay);
//
// The engine owns it as a system. At shut-down it ends an ad still up, as closed, while the
// sandbox still exists, so that neither is left holding the other. Taking it out of an engine
// that keeps running: remove it from the sandbox (setPresenter(nullptr)) first.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/services/AdPresenter.h"

namespace eng {

class Button;
class Canvas;
class Engine;
class SceneObject;
class Text;

class TestAdOverlay : public EngineSystem, public AdPresenter {
public:
    // The name of the overlay's root object; its children are "Card/Title", "Card/Kind",
    // "Card/Countdown" (rewarded videos) and the buttons "Card/Close", "Card/Skip", "Card/Finish".
    static constexpr const char* kRootName = "TestAdOverlay";

    // countdownSeconds: unscaled seconds a rewarded video plays before Finish can be pressed, >= 0.
    explicit TestAdOverlay(Engine& engine, double countdownSeconds = 5);
    ~TestAdOverlay() override;
    TestAdOverlay(const TestAdOverlay&) = delete;
    TestAdOverlay& operator=(const TestAdOverlay&) = delete;

    // Unscaled seconds, >= 0 (negative counts as 0); an ad already up keeps its own countdown.
    void setCountdownSeconds(double seconds);
    double countdownSeconds() const { return countdown_; }

    void present(const PresentedAd& ad, std::function<void(AdOutcome)> done) override;
    void dismiss() override;

    bool showing() const { return root_ != nullptr; }
    // The ad's root object while one is up, else null.
    SceneObject* root() const { return root_; }
    // Unscaled seconds until Finish can be pressed; 0 once it can and for an ad that is not rewarded.
    double secondsLeft() const;

    // Runs the countdown and fits the card to the screen before the UI routes this frame's pointers.
    void frameStart(Engine& engine) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;
    // After the services (-90), which may start an ad as they deliver, before the UI (100).
    int order() const override { return 95; }

private:
    void build(const PresentedAd& ad);
    void refresh();
    void tearDown();
    void viewerChose(AdOutcome outcome);
    bool rootAlive() const;

    Engine& engine_;
    double countdown_ = 5;
    // The ad up now: its objects (owned by the persistent scene), when it started and its done.
    SceneObject* root_ = nullptr;
    std::uint64_t rootId_ = 0;
    Canvas* canvas_ = nullptr;
    Text* countdownText_ = nullptr;
    Button* finish_ = nullptr;
    bool rewarded_ = false;
    double startedAt_ = 0;
    double adCountdown_ = 0;
    std::function<void(AdOutcome)> done_;
};

}  // namespace eng
